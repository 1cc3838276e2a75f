/*
 * Small text helpers for command lines: splitting a line into tokens and text into lines, parsing
 * integers in several bases and "#RRGGBB" colours, trimming and prefix tests, and swapping spaces
 * and underscores in font names. Tokens are string_views into the caller's line, valid only while
 * it lives.
 */
#include "document/Tokens.h"

#include <algorithm>

namespace vesk {

// Spaces and NULs both separate, and runs of separators give empty tokens: "a  b" yields "a", "",
// "b", and a trailing space adds a final "". An empty line gives no tokens.
std::vector<std::string_view> Tokenize(std::string_view line) {
    std::vector<std::string_view> tokens;
    if (line.empty()) return tokens;
    size_t start = 0;
    for (size_t i = 0; i <= line.size(); ++i) {
        if (i == line.size() || line[i] == ' ' || line[i] == '\0') {
            tokens.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    return tokens;
}

std::string NulsAsSpaces(std::string line) {
    std::replace(line.begin(), line.end(), '\0', ' ');
    return line;
}

namespace {

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // 99 exceeds every base, so ParseInt's `d >= base` test rejects the character.
    return 99;
}

}  // namespace

// Leading blanks, an optional sign, then an optional prefix: "$", "x" or "0x" for hex, "%" for
// binary, "&" for octal. Any other character, trailing blanks included, a missing digit, or
// overflow gives 0.
int32_t ParseInt(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    int base = 10;
    if (i < s.size()) {
        const char c = s[i];
        if (c == '$' || c == 'x' || c == 'X') {
            base = 16;
            ++i;
        } else if (c == '0' && i + 1 < s.size() && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
            base = 16;
            i += 2;
        } else if (c == '%') {
            base = 2;
            ++i;
        } else if (c == '&') {
            base = 8;
            ++i;
        }
    }
    if (i >= s.size()) return 0;  // no digits at all
    // The negative limit allows INT32_MIN: "-$80000000" reaches value 2147483648, equal to the
    // limit, and returns -2147483648.
    const int64_t limit = negative ? int64_t(INT32_MAX) + 1 : INT32_MAX;
    int64_t value = 0;
    for (; i < s.size(); ++i) {
        const int d = DigitValue(s[i]);
        if (d >= base) return 0;
        value = value * base + d;
        if (value > limit) return 0;
    }
    return int32_t(negative ? -value : value);
}

// "#RRGGBB" is stored with red in the low byte: "#112233" gives 0x332211. Any other form, or a
// non-hex digit, falls back to ParseInt.
int32_t ParseColor(std::string_view s) {
    if (s.size() != 7 || s[0] != '#') return ParseInt(s);
    int32_t rgb = 0;
    for (size_t i = 1; i < 7; ++i) {
        const int d = DigitValue(s[i]);
        if (d >= 16) return ParseInt(s);
        rgb = rgb * 16 + d;
    }
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

bool BeginsWith(std::string_view line, std::string_view word) {
    return line.size() >= word.size() && line.substr(0, word.size()) == word;
}

std::string_view TrimBlanks(std::string_view text) {
    // Every byte up to and including space counts as blank, control characters among them.
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

std::string_view RestOfLine(std::string_view line, size_t start) {
    return start < line.size() ? line.substr(start) : std::string_view();
}

// Spaces and underscores are swapped both ways, so a family name that already contains '_' comes
// back with a space.
std::string FontNameToToken(const std::string& name) {
    std::string out = name;
    std::replace(out.begin(), out.end(), ' ', '_');
    return out;
}

std::string FontNameFromToken(std::string_view token) {
    std::string out(token);
    std::replace(out.begin(), out.end(), '_', ' ');
    return out;
}

// CR, LF and CRLF each end a line: "a\r\n\nb" gives "a", "", "b". A last line without a terminator
// is kept, and a trailing terminator adds no empty line.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

// Gives the same count as SplitLines(text).size() without building the strings.
size_t CountLines(std::string_view text) {
    size_t count = 0, start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            ++count;
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    return count + (start < text.size() ? 1 : 0);
}

}  // namespace vesk
