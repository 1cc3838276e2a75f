#pragma once
// A batch template: a project (plain text or package) whose command text
// holds placeholders, made into one project per row. A package keeps its
// picture blocks; only the command text changes.
#include <optional>
#include <string>
#include <vector>

#include "cli/Placeholders.h"

namespace vesk::cli {

class TemplateFile {
public:
    // False with `error` when the file cannot be read or is no project.
    bool Read(const std::string& path, std::string& error);
    // The project for one row, or nothing with `error` (see FillTemplate).
    std::optional<std::vector<uint8_t>> ForRow(const Columns& columns, const std::vector<std::string>& row,
                                               FillError& error) const;

private:
    std::vector<uint8_t> header_;  // a package's first block header; empty for plain text
    std::string text_;             // the command text
    std::vector<uint8_t> tail_;    // a package's picture blocks, as they are
};

}  // namespace vesk::cli
