#include "cli/Placeholders.h"

#include <algorithm>
#include <set>

#include "document/Tokens.h"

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

// A value written into the text of a box text: each line break (LF, CR or
// CR LF) as the two characters "\n", each backslash doubled, so that the
// text shows the value as it is.
void AppendBoxText(std::string_view value, std::string& out) {
    for (size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\r' || c == '\n') {
            out += "\\n";
            if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
        } else {
            out += c;
        }
    }
}

// One line with its placeholders filled, appended to `out`; false with
// `error` (its line number left to the caller). In the text of a box text
// (`boxText`) a value may hold line breaks.
bool FillLine(std::string_view line, const Columns& columns, const std::vector<std::string>& row, bool boxText,
              std::string& out, std::string& error) {
    size_t at = 0;
    for (;;) {
        const size_t open = line.find("{{", at);
        const size_t close = open == std::string_view::npos ? open : line.find("}}", open + 2);
        if (close == std::string_view::npos) break;
        const std::string_view name = line.substr(open + 2, close - open - 2);
        if (name.find('{') != std::string_view::npos) {  // not a placeholder: keep the text
            out.append(line.substr(at, open + 2 - at));
            at = open + 2;
            continue;
        }
        const std::string* value = Value(row, columns.Find(name));
        if (!value) {
            error = "{{" + std::string(name) + "}} names no column of the data file";
            return false;
        }
        const std::string_view refused = boxText ? std::string_view("\0", 1) : std::string_view("\r\n\0", 3);
        if (value->find_first_of(refused) != std::string::npos) {
            error = "the value of \"" + std::string(name) + "\" holds " +
                    (boxText ? "a NUL, which would break the command line"
                             : "a line break or NUL, which would break the command line (only the text of a "
                               "box text takes line breaks)");
            return false;
        }
        out.append(line.substr(at, open - at));
        if (boxText)
            AppendBoxText(*value, out);
        else
            out.append(*value);
        at = close + 2;
    }
    out.append(line.substr(at));
    return true;
}

// The line starting at `at`: its text without its line break, and where
// the next line starts.
struct Line {
    std::string_view Body;
    size_t Next = 0;
};
Line LineAt(std::string_view text, size_t at) {
    const size_t next = LineEnd(text, at);
    return {text.substr(at, std::min(text.find_first_of("\r\n", at), next) - at), next};
}

bool IsComment(std::string_view line) { return line.empty() || line.front() == '#'; }

// The verb of a command line as the template writes it (its first token);
// empty for a comment.
std::string_view VerbOf(std::string_view line) {
    return IsComment(line) ? std::string_view() : line.substr(0, line.find_first_of(std::string_view(" \0", 2)));
}

// Lines that make or select another element: the lines after one, up to
// the next, are about the element it made or selected.
bool StartsAnElement(std::string_view verb) {
    for (const char* starts :
         {"text", "create", "load", "select", "dublicate", "delete", "tofront", "bringclose", "sendfar", "toback"})
        if (verb == starts) return true;
    return false;
}

// Whether the element of a "text" or "select" line flows in a box: the last
// "textbox" line without an index among the lines from `at` (the one after
// it) up to the next line that starts an element, filled, gives a width
// above 0.
bool FlowsInABox(std::string_view text, size_t at, const Columns& columns, const std::vector<std::string>& row) {
    bool box = false;
    std::string filled, unused;
    while (at < text.size()) {
        const Line line = LineAt(text, at);
        at = line.Next;
        const std::string_view verb = VerbOf(line.Body);
        if (StartsAnElement(verb)) break;
        filled.clear();
        // A line that cannot be filled is reported where the lines are filled.
        if (verb != "textbox" || !FillLine(line.Body, columns, row, false, filled, unused)) continue;
        const auto tokens = Tokenize(filled);
        if (tokens.size() == 5) box = ParseInt(tokens[1]) > 0;
    }
    return box;
}

}  // namespace

std::optional<std::string> FillTemplate(std::string_view text, const Columns& columns,
                                        const std::vector<std::string>& row, FillError& error) {
    std::string out;
    out.reserve(text.size());
    bool flows = false;  // the element the lines are about is a box text
    size_t number = 1;
    for (size_t at = 0; at < text.size(); ++number) {
        const Line line = LineAt(text, at);
        const std::string_view verb = VerbOf(line.Body);
        if (StartsAnElement(verb))
            flows = (verb == "text" || verb == "select") && FlowsInABox(text, line.Next, columns, row);
        // A comment is no command: what it says stays as written.
        if (IsComment(line.Body)) {
            out.append(line.Body);
        } else if (!FillLine(line.Body, columns, row, flows && (verb == "text" || verb == "newtext"), out,
                             error.Message)) {
            error.Line = number;
            return std::nullopt;
        }
        out.append(text.substr(at + line.Body.size(), line.Next - at - line.Body.size()));
        at = line.Next;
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
