#pragma once
// Where a rendered picture goes: the format from the name's extension (or
// --format for standard output), and the export itself.
#include <optional>
#include <string>

#include "document/Document.h"

namespace vesk::cli {

enum class OutputFormat { Png, Jpeg };

// ".png", ".jpg" or ".jpeg" at the end of the name, any letter case.
std::optional<OutputFormat> FormatOfName(const std::string& name);
// "png", "jpg" or "jpeg", any letter case.
std::optional<OutputFormat> FormatOfWord(const std::string& word);

// Renders the document to `out` ("-": standard output) as the editor's
// export does: the canvas, or with `transparent` the elements alone, cropped,
// on transparency (a file gets its HTML page beside it). Files are replaced
// only when complete. Returns the error, empty on success.
std::string WriteExport(const Document& doc, const std::string& out, OutputFormat format, bool transparent);

}  // namespace vesk::cli
