/*
 * Pins down the lexical rules the command language rests on: Tokenize splits at each single space
 * or NUL and keeps the empty tokens between them, ParseInt reads one whole signed integer or gives
 * 0, and SplitLines and CountLines break text at CR, LF or CRLF.
 */
#include <gtest/gtest.h>

#include "document/Tokens.h"

using namespace vesk;

TEST(Tokens, SplitsAtEverySingleSpaceAndNul) {
    using V = std::vector<std::string_view>;
    EXPECT_EQ(Tokenize(""), V{});
    EXPECT_EQ(Tokenize("move 1 2"), (V{"move", "1", "2"}));
    // Two spaces give an empty token between them, and a leading or trailing space gives one at
    // that end.
    EXPECT_EQ(Tokenize("a  b"), (V{"a", "", "b"}));
    EXPECT_EQ(Tokenize(" a"), (V{"", "a"}));
    EXPECT_EQ(Tokenize("a "), (V{"a", ""}));
    EXPECT_EQ(Tokenize(std::string_view("a\0b", 3)), (V{"a", "b"}));
}

TEST(Tokens, IntegersReadLikeTheCommandLanguage) {
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {
        {"42", 42},
        {"-42", -42},
        {"+7", 7},
        {"  \t12", 12},
        {"$ff", 255},
        {"xFF", 255},
        {"X10", 16},
        {"0x1f", 31},
        {"-$10", -16},
        {"%101", 5},
        {"&17", 15},
        {"007", 7},
        {"", 0},
        {"-", 0},
        {"$", 0},
        {"0x", 0},
        {"12a", 0},
        {"1 ", 0},
        {"%102", 0},
        {"&8", 0},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", 0},
        {"99999999999999999999999", 0},
        {"1.5", 0},
    };
    // The prefixes $, x, X and 0x mean hex, % binary and & octal, so "&17" is 15, while "007"
    // stays decimal; any stray character, missing digit or value outside int32 gives 0, not a
    // clamped value.
    for (const auto& c : cases) EXPECT_EQ(ParseInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(Tokens, LinesSplitAtCrLfOrBoth) {
    using V = std::vector<std::string>;
    EXPECT_EQ(SplitLines("a\r\nb\nc\rd"), (V{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitLines("a\n"), (V{"a"}));
    EXPECT_EQ(SplitLines("a\n\nb"), (V{"a", "", "b"}));
    EXPECT_EQ(SplitLines(""), V{});
    // A trailing line break adds no empty line, and CountLines must match SplitLines' size for
    // each sample.
    for (const char* text : {"a\r\nb\nc\rd", "a\n", "a\n\nb", "", "\r\r\n\n", "x"})
        EXPECT_EQ(CountLines(text), SplitLines(text).size()) << text;
}

TEST(Tokens, TrimAndFontNames) {
    EXPECT_EQ(TrimBlanks(" \t x y \x01"), "x y");
    EXPECT_EQ(FontNameToToken("Segoe UI Light"), "Segoe_UI_Light");
    EXPECT_EQ(FontNameFromToken("Segoe_UI_Light"), "Segoe UI Light");
}
