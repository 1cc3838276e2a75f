#pragma once
// The lexical rules of the command language.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

// Cuts a line at every single space or NUL: no quoting, empty tokens kept
// ("a  b" gives "a", "", "b"). An empty line gives no tokens.
std::vector<std::string_view> Tokenize(std::string_view line);

// The line with every NUL written as the space it stands for, so that a text
// taken from the rest of a line never carries a NUL byte into a file.
std::string NulsAsSpaces(std::string line);

// A token read as a signed 32-bit integer: leading blanks or tabs, an optional
// sign, then decimal digits, or "$", "x", "X", "0x" hexadecimal, "%" binary,
// "&" octal. Anything else, an empty token, or a value outside the 32-bit
// range reads as 0.
int32_t ParseInt(std::string_view token);

// A colour token: "#RRGGBB" (hexadecimal, either case, red first as the web
// writes it) gives the colour number 0xBBGGRR; any other token is read by
// ParseInt.
int32_t ParseColor(std::string_view token);

// True when the first characters of `line` are exactly `word`.
bool BeginsWith(std::string_view line, std::string_view word);

// Removes leading and trailing spaces and control characters.
std::string_view TrimBlanks(std::string_view text);

// The rest of the line from character `start` (0-based), empty when shorter.
std::string_view RestOfLine(std::string_view line, size_t start);

// Font names travel with "_" for each space.
std::string FontNameToToken(const std::string& name);
std::string FontNameFromToken(std::string_view token);

// Splits text at CR, LF or CRLF; a final line break adds no empty line.
std::vector<std::string> SplitLines(std::string_view text);
// The number of lines SplitLines gives, without making them.
size_t CountLines(std::string_view text);

}  // namespace vesk
