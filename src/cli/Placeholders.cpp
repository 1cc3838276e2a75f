#include "cli/Placeholders.h"

#include <algorithm>
#include <set>

namespace vesk::cli {

int Columns::Find(std::string_view name) const {
    const auto it = std::find(names_.begin(), names_.end(), name);
    return it == names_.end() ? -1 : int(it - names_.begin());
}

std::optional<std::string> Columns::Repeated() const {
    std::set<std::string> seen;
    for (const std::string& name : names_)
        if (!seen.insert(name).second) return name;
    return std::nullopt;
}

namespace {

const std::string* Value(const std::vector<std::string>& row, int column) {
    return column >= 0 && size_t(column) < row.size() ? &row[size_t(column)] : nullptr;
}

// The end of the line that starts at `at`, its line break included (LF, CR or CR LF).
size_t LineEnd(std::string_view text, size_t at) {
    const size_t brk = text.find_first_of("\r\n", at);
    if (brk == std::string_view::npos) return text.size();
    return text.compare(brk, 2, "\r\n") == 0 ? brk + 2 : brk + 1;
}

// One line with its placeholders filled, appended to `out`; false with
// `error` (its line number left to the caller).
bool FillLine(std::string_view line, const Columns& columns, const std::vector<std::string>& row, std::string& out,
              std::string& error) {
    size_t at = 0;
    for (;;) {
        const size_t open = line.find("{{", at);
        const size_t close = open == std::string_view::npos ? open : line.find("}}", open + 2);
        if (close == std::string_view::npos) break;
        const std::string_view name = line.substr(open + 2, close - open - 2);
        if (name.find_first_of("\r\n{") != std::string_view::npos) {  // not a placeholder: keep the text
            out.append(line.substr(at, open + 2 - at));
            at = open + 2;
            continue;
        }
        const std::string* value = Value(row, columns.Find(name));
        if (!value) {
            error = "{{" + std::string(name) + "}} names no column of the data file";
            return false;
        }
        if (value->find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
            error = "the value of \"" + std::string(name) +
                    "\" holds a line break or NUL, which would break the command line";
            return false;
        }
        out.append(line.substr(at, open - at));
        out.append(*value);
        at = close + 2;
    }
    out.append(line.substr(at));
    return true;
}

}  // namespace

std::optional<std::string> FillTemplate(std::string_view text, const Columns& columns,
                                        const std::vector<std::string>& row, FillError& error) {
    std::string out;
    out.reserve(text.size());
    size_t number = 1;
    for (size_t at = 0; at < text.size(); ++number) {
        const size_t end = LineEnd(text, at);
        const std::string_view line = text.substr(at, end - at);
        at = end;
        // A comment is no command: what it says stays as written.
        if (line.front() == '#') {
            out.append(line);
        } else if (!FillLine(line, columns, row, out, error.Message)) {
            error.Line = number;
            return std::nullopt;
        }
    }
    return out;
}

bool OutputPattern::Parse(const std::string& pattern, const Columns& columns, std::string& error) {
    pieces_.clear();
    size_t at = 0;
    while (at < pattern.size()) {
        const size_t open = pattern.find('{', at);
        size_t close = open == std::string::npos ? open : pattern.find('}', open + 1);
        if (close == std::string::npos) {
            pieces_.push_back({pattern.substr(at), -2});
            break;
        }
        if (open > at) pieces_.push_back({pattern.substr(at, open - at), -2});
        // "{{name}}" as a template writes it: the same field as "{name}".
        size_t braces = 1;
        if (pattern.compare(open, 2, "{{") == 0) {
            const size_t doubled = pattern.find("}}", open + 2);
            if (doubled != std::string::npos && pattern.find_first_of("{}", open + 2) == doubled) {
                braces = 2;
                close = doubled;
            }
        }
        const std::string name = pattern.substr(open + braces, close - open - braces);
        const int column = name == "row" ? -1 : columns.Find(name);
        if (column == -1 && name != "row") {
            error = "{" + name + "} in the output pattern names no column of the data file";
            return false;
        }
        pieces_.push_back({name, column});
        at = close + braces;
    }
    return true;
}

std::optional<std::string> OutputPattern::Name(size_t row, size_t rowCount, const std::vector<std::string>& values,
                                               std::string& error) const {
    std::string name;
    const std::string number = std::to_string(row), widest = std::to_string(rowCount);
    for (const Piece& piece : pieces_) {
        if (piece.Column == -2) {
            name += piece.Text;
        } else if (piece.Column == -1) {
            name += std::string(widest.size() > number.size() ? widest.size() - number.size() : 0, '0') + number;
        } else {
            const std::string* value = Value(values, piece.Column);
            if (!value) {
                error = "the row has no value for \"" + piece.Text + "\"";
                return std::nullopt;
            }
            if (*value == "." || *value == ".." ||
                value->find_first_of(std::string_view("/\r\n\0", 4)) != std::string::npos) {
                error = "the value of \"" + piece.Text +
                        "\" cannot be part of a file name (it is \".\" or \"..\", "
                        "or holds a /, a line break or NUL)";
                return std::nullopt;
            }
            name += *value;
        }
    }
    return name;
}

}  // namespace vesk::cli
