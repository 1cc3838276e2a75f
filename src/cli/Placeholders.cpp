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

// Line breaks as the command text counts them: LF, CR, CRLF.
size_t LineAt(std::string_view text, size_t at) {
    size_t line = 1;
    for (size_t i = 0; i < at; ++i)
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) ++line;
    return line;
}

const std::string* Value(const std::vector<std::string>& row, int column) {
    return column >= 0 && size_t(column) < row.size() ? &row[size_t(column)] : nullptr;
}

}  // namespace

std::optional<std::string> FillTemplate(std::string_view text, const Columns& columns,
                                        const std::vector<std::string>& row, FillError& error) {
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    for (;;) {
        const size_t open = text.find("{{", at);
        const size_t close = open == std::string_view::npos ? open : text.find("}}", open + 2);
        if (close == std::string_view::npos) break;
        const std::string_view name = text.substr(open + 2, close - open - 2);
        if (name.find_first_of("\r\n{") != std::string_view::npos) {  // not a placeholder: keep the text
            out.append(text.substr(at, open + 2 - at));
            at = open + 2;
            continue;
        }
        const std::string* value = Value(row, columns.Find(name));
        if (!value) {
            error = {LineAt(text, open), "{{" + std::string(name) + "}} names no column of the data file"};
            return std::nullopt;
        }
        if (value->find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
            error = {LineAt(text, open), "the value of \"" + std::string(name) +
                                             "\" holds a line break or NUL, which would break the command line"};
            return std::nullopt;
        }
        out.append(text.substr(at, open - at));
        out.append(*value);
        at = close + 2;
    }
    out.append(text.substr(at));
    return out;
}

bool OutputPattern::Parse(const std::string& pattern, const Columns& columns, std::string& error) {
    pieces_.clear();
    size_t at = 0;
    while (at < pattern.size()) {
        const size_t open = pattern.find('{', at);
        const size_t close = open == std::string::npos ? open : pattern.find('}', open + 1);
        if (close == std::string::npos) {
            pieces_.push_back({pattern.substr(at), -2});
            break;
        }
        if (open > at) pieces_.push_back({pattern.substr(at, open - at), -2});
        const std::string name = pattern.substr(open + 1, close - open - 1);
        const int column = name == "row" ? -1 : columns.Find(name);
        if (column == -1 && name != "row") {
            error = "{" + name + "} in the output pattern names no column of the data file";
            return false;
        }
        pieces_.push_back({name, column});
        at = close + 1;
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
