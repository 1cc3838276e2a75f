#pragma once
// Batch placeholders: "{{column}}" in a template's command lines and
// "{column}" / "{row}" in the output pattern, filled from one CSV row.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::cli {

// The columns of the data file, by name from its header row.
class Columns {
public:
    explicit Columns(std::vector<std::string> names) : names_(std::move(names)) {}
    // Index of a column, or -1.
    int Find(std::string_view name) const;
    size_t Count() const { return names_.size(); }
    // The first name that appears twice, or nothing.
    std::optional<std::string> Repeated() const;

private:
    std::vector<std::string> names_;
};

struct FillError {
    size_t Line = 0;  // the template line (from 1) holding the placeholder
    std::string Message;
};

// The template text with every "{{name}}" replaced by that column's value;
// comment lines (starting with "#", which no verb does) stay as they are.
// In the text of a box text (a "text" or "newtext" line after a "text" or
// "select" line whose lines, up to the next line that makes or selects an
// element, hold "textbox" lines without an index, the last of them with a
// width above 0) a value's line breaks are
// written "\n" and its backslashes doubled, so the text shows the value as
// it is. A placeholder naming no column, or a value holding a NUL or, outside
// such a text, a line break (it would break its command line), gives nothing
// and `error`.
std::optional<std::string> FillTemplate(std::string_view text, const Columns& columns,
                                        const std::vector<std::string>& row, FillError& error);

// The output pattern: literal text, "{row}" and "{column}" fields.
class OutputPattern {
public:
    // False with `error` when a field names no column. "{{name}}", the
    // template's way of writing a field, is read as "{name}".
    bool Parse(const std::string& pattern, const Columns& columns, std::string& error);
    // The name for one row; `rowCount` sets the width {row} is padded to.
    // Nothing with `error` when a value cannot be part of a file name.
    std::optional<std::string> Name(size_t row, size_t rowCount, const std::vector<std::string>& values,
                                    std::string& error) const;

private:
    struct Piece {
        std::string Text;  // literal text, or the field's name
        int Column = -2;   // -2 literal, -1 {row}, else the column
    };
    std::vector<Piece> pieces_;
};

}  // namespace vesk::cli
