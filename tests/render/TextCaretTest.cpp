// Where the caret of a text edited in place stands: over the characters as
// the element draws them, one line or flowing in a box.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "render/TextCaret.h"
#include "render/TextFont.h"

namespace vesk {
namespace {

TElement TextElement(int height) {
    TElement e;
    e.Kind = kText;
    e.Font.Name = "DejaVu Sans";
    e.Font.Height = height;
    return e;
}

TEST(TextCaret, OneLineStopsRunAlongTheDrawnText) {
    FontResolver fonts;
    TElement e = TextElement(30);
    const int cell = ResolveFont(e.Font).CellHeight();
    const std::vector<CaretStop> plain = CaretStopsOf(e, U"Hello", fonts);
    ASSERT_EQ(plain.size(), 6u);
    EXPECT_EQ(plain.front(), (CaretStop{0, 0, cell}));
    for (size_t i = 1; i < plain.size(); ++i) EXPECT_GT(plain[i].X, plain[i - 1].X) << i;
    EXPECT_NEAR(plain.back().X, MeasureText("Hello", e.Font).X, 1);
    // The outline moves the glyphs in from the picture's edges; letter
    // spacing widens every step.
    e.Box.OutlineWidth = 5;
    e.Box.LetterSpacing = 40;
    const std::vector<CaretStop> spaced = CaretStopsOf(e, U"Hello", fonts);
    EXPECT_EQ(spaced.front(), (CaretStop{5, 5, 5 + cell}));
    EXPECT_NEAR(spaced.back().X - 5, plain.back().X + 5 * 4, 2);
}

TEST(TextCaret, BoxStopsFollowItsLines) {
    FontResolver fonts;
    TElement e = TextElement(30);
    e.Box.Width = 300;
    const std::vector<CaretStop> left = CaretStopsOf(e, U"aa\nbb", fonts);
    ASSERT_EQ(left.size(), 6u);
    EXPECT_EQ(left[0].Top, left[2].Top);
    EXPECT_GT(left[3].Top, left[2].Top);  // after the break, on the next line
    EXPECT_EQ((std::pair{left[3].X, left[5].Top}), (std::pair{0, left[3].Top}));
    EXPECT_EQ(left[0].X, 0);
    e.Box.HAlign = 2;  // right: each line ends at the box's right edge
    const std::vector<CaretStop> right = CaretStopsOf(e, U"aa\nbb", fonts);
    EXPECT_NEAR(right[2].X, 300, 1);
    EXPECT_NEAR(right[5].X, 300, 1);
    // A long text wraps: its stops go down line by line, never back up.
    e.Box.HAlign = 0;
    const std::u32string words = U"one two three four five six seven eight nine ten eleven twelve";
    const std::vector<CaretStop> wrapped = CaretStopsOf(e, words, fonts);
    ASSERT_EQ(wrapped.size(), words.size() + 1);
    std::set<int32_t> tops;
    for (size_t i = 0; i < wrapped.size(); ++i) {
        tops.insert(wrapped[i].Top);
        if (i > 0) {
            EXPECT_GE(wrapped[i].Top, wrapped[i - 1].Top) << i;
        }
        EXPECT_LE(wrapped[i].X, 300) << i;
    }
    EXPECT_GT(tops.size(), 2u);
}

}  // namespace
}  // namespace vesk
