// The layout of box texts: where lines break, where they go, how the face
// is fitted and the lines clamped. DejaVu Sans Mono at 20 pixels is 12.03
// pixels a character with a 24-pixel cell, so 85 pixels hold 7 characters.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QRawFont>
#include <string>
#include <vector>

#include "render/TextLayout.h"

namespace vesk {
namespace {

constexpr int kCell = 24;   // the mono face's cell at 20 pixels
constexpr int kSeven = 85;  // seven characters wide
const char* const kEllipsisUtf8 = "\xE2\x80\xA6";

TText Mono(int height = -20) { return TText{"DejaVu Sans Mono", false, false, false, height, 0}; }

TTextBox Box(int width, int height = 0, int halign = 0, int valign = 0) {
    TTextBox box;
    box.Width = width;
    box.Height = height;
    box.HAlign = halign;
    box.VAlign = valign;
    return box;
}

// Each shown line's text without what ends it, "…" where it was cut.
std::vector<std::string> Shown(const TextBoxLayout& layout) {
    std::vector<std::string> out;
    for (const LaidOutLine& line : layout.Lines) {
        QString text = layout.Text.mid(line.Start, line.Length);
        while (!text.isEmpty() && (text.back().isSpace() || text.back() == QChar::LineSeparator)) text.chop(1);
        out.push_back(text.toStdString() + (line.Ellipsis ? kEllipsisUtf8 : ""));
    }
    return out;
}

TextBoxLayout Lay(const std::string& text, const TTextBox& box, const TText& face = Mono()) {
    return LayOutTextBox(BoxTextToQString(text), face, box);
}

bool Covered(char16_t c) {
    for (const QString& family : QFontDatabase::families())
        if (QRawFont::fromFont(QFont(family)).supportsCharacter(c)) return true;
    return false;
}

struct BreakCase {
    const char* name;
    std::string text;
    TTextBox box;
    std::vector<std::string> lines;
    int needed;
    bool needsFace = false;  // skipped when no installed face covers the text
};

TEST(TextLayout, LinesBreakAndClamp) {
    TTextBox twoLines = Box(kSeven);
    twoLines.MaxLines = 2;
    TTextBox spaced = Box(kSeven);
    spaced.LetterSpacing = 20;  // 2 pixels more a character: 7 are 98 pixels
    TTextBox tight = Box(95);
    tight.LetterSpacing = -30;  // 3 pixels less: 10 are 90 pixels
    TTextBox shortBox = Box(kSeven, 2 * kCell + 5);
    const BreakCase cases[] = {
        {"at spaces", "aaa bbb ccc dd", Box(kSeven), {"aaa bbb", "ccc dd"}, 2},
        {"explicit breaks, an empty line among them", "aa\\nbb\\n\\ncc", Box(kSeven), {"aa", "bb", "", "cc"}, 4},
        {"a backslash before n", "a\\\\nb", Box(kSeven), {"a\\nb"}, 1},
        {"other backslashes as written", "a\\tb\\", Box(kSeven), {"a\\tb\\"}, 1},
        {"a word wider than the box breaks inside itself", "abcdefghijk", Box(49), {"abcd", "efgh", "ijk"}, 3},
        {"after a hyphen", "well-known", Box(73), {"well-", "known"}, 2},
        {"a zero-width space of the text's own is a line", "\xE2\x80\x8B", Box(kSeven), {"\xE2\x80\x8B"}, 1},
        {"an empty text is one empty line", "", Box(kSeven), {""}, 1},
        {"the line limit ends the last line in an ellipsis",
         "aaa bbb ccc ddd eee",
         twoLines,
         {"aaa bbb", "ccc dd\xE2\x80\xA6"},
         3},
        {"so does the box's height", "aaa bbb ccc ddd eee", shortBox, {"aaa bbb", "ccc dd\xE2\x80\xA6"}, 3},
        {"the ellipsis follows a line that has room", "aa\\nbb\\ncc", twoLines, {"aa", "bb\xE2\x80\xA6"}, 3},
        {"letter spacing widens the lines", "aaa bbb", spaced, {"aaa", "bbb"}, 2},
        {"and narrows them", "aaa bbb cc", tight, {"aaa bbb cc"}, 1},
        {"between CJK characters",
         "\u4E2D\u6587\u5B57\u4F53\u6362\u884C",
         Box(45),
         {"\u4E2D\u6587", "\u5B57\u4F53", "\u6362\u884C"},
         3,
         true},
    };
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsFace && !Covered(QString::fromStdString(c.text)[0].unicode())) {
            std::printf("[ SKIPPED  ] %s: no installed face covers its characters\n", c.name);
            continue;
        }
        const TextBoxLayout layout = Lay(c.text, c.box);
        EXPECT_EQ(Shown(layout), c.lines);
        EXPECT_EQ(layout.LinesNeeded, c.needed);
        EXPECT_EQ(layout.Fitted(), (TTextFitted{-20, c.needed, int(c.lines.size())}));
        EXPECT_EQ(layout.FontHeight, -20);  // no fitting asked for
    }
}

TEST(TextLayout, OneLineTextsKeepEveryCharacter) {
    EXPECT_EQ(BoxTextToQString("a\\nb\\\\c\\"), QString("a") + QChar::LineSeparator + "b\\c\\");
    EXPECT_EQ(BoxTextToQString("caf\xE9"), QString::fromUtf8("caf\xC3\xA9"));  // Latin-1 as for any text
}

TEST(TextLayout, LinesArePlacedByTheAlignments) {
    const double wide = QFontMetricsF(ResolveFont(Mono()).Font).horizontalAdvance("aaa bbb");
    const double narrow = QFontMetricsF(ResolveFont(Mono()).Font).horizontalAdvance("ccc");
    const struct {
        int halign, valign;
        double x0, x1;  // where the two lines start
        int top;        // the first line's top in a box 100 high (the lines take 48)
    } cases[] = {
        {0, 0, 0, 0, 0},
        {1, 1, (100 - wide) / 2, (100 - narrow) / 2, 26},
        {2, 2, 100 - wide, 100 - narrow, 52},
        {3, 0, 0, 0, 0},  // justified lines start at the left; Qt spreads them
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.halign);
        const TextBoxLayout layout = Lay("aaa bbb ccc", Box(100, 100, c.halign, c.valign));
        ASSERT_EQ(Shown(layout), (std::vector<std::string>{"aaa bbb", "ccc"}));
        EXPECT_NEAR(layout.Lines[0].X, c.x0, 0.01);
        EXPECT_NEAR(layout.Lines[1].X, c.x1, 0.01);
        EXPECT_EQ(layout.Lines[0].Top, c.top);
        EXPECT_EQ(layout.Lines[1].Top, c.top + kCell);
        EXPECT_EQ(layout.Height, 100);
    }
    // A box of height 0 takes the lines' height; a taller text than its box stays at its top.
    EXPECT_EQ(Lay("aaa bbb ccc", Box(100, 0, 0, 2)).Height, 2 * kCell);
    EXPECT_EQ(Lay("aaa bbb ccc", Box(100, 20, 0, 2)).Lines[0].Top, 0);
}

TEST(TextLayout, LineHeightIsAShareOfTheFacesLineSpacing) {
    const struct {
        int percent;
        std::vector<int> tops;
        int height;
    } cases[] = {{100, {0, 24, 48}, 72}, {150, {0, 36, 72}, 96}, {55, {0, 13, 26}, 50}, {0, {0, 0, 0}, 24}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        TTextBox box = Box(kSeven);
        box.LineHeight = c.percent;
        const TextBoxLayout layout = Lay("a\\nb\\nc", box);
        std::vector<int> tops;
        for (const LaidOutLine& line : layout.Lines) tops.push_back(line.Top);
        EXPECT_EQ(tops, c.tops);
        EXPECT_EQ(layout.Height, c.height);
    }
    // The box holds the lines whose cells end inside it.
    TTextBox box = Box(kSeven, 3 * kCell - 1);
    EXPECT_EQ(Lay("a\\nb\\nc\\nd", box).Lines.size(), 2u);
    box.Height = 3 * kCell;
    EXPECT_EQ(Lay("a\\nb\\nc\\nd", box).Lines.size(), 3u);
}

// Fitting takes the largest height down to the smallest allowed at which
// the text fits, keeping the height's sign, in boxes of every shape.
TEST(TextLayout, FittingShrinksToTheLargestFaceThatFits) {
    const std::string words = "aaa bbb ccc ddd eee fff";
    const std::string prose =
        "Fitting finds the largest face at which every line of this text fits into its box, whatever its shape";
    const struct {
        const char* name;
        std::string text;
        TText face;
        int width, height, maxLines;
    } cases[] = {
        {"character height", words, Mono(-20), kSeven, 2 * kCell, 0},
        {"cell height", words, Mono(24), kSeven, 2 * kCell, 0},
        {"default height", words, Mono(0), kSeven, 2 * kCell, 0},
        {"a wide low box", prose, TText{"DejaVu Sans", false, false, false, 60, 0}, 400, 50, 0},
        {"a narrow tall box", prose, TText{"DejaVu Sans", true, false, false, -48, 0}, 90, 400, 0},
        {"a line limit in a box that grows", prose, TText{"DejaVu Serif", false, true, false, 40, 0}, 300, 0, 2},
        {"both limits", prose, TText{"DejaVu Sans", false, false, false, -70, 0}, 250, 200, 3},
        {"a single long word", std::string(60, 'x'), Mono(-30), 120, 100, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTextBox box = Box(c.width, c.height);
        box.MaxLines = c.maxLines;
        box.FitMinHeight = c.face.Height > 0 ? 4 : -4;
        const TextBoxLayout fitted = Lay(c.text, box, c.face);
        ASSERT_FALSE(fitted.Fitted().Cut()) << fitted.LinesNeeded;
        ASSERT_LT(std::abs(fitted.FontHeight), c.face.Height == 0 ? 16 : std::abs(c.face.Height));
        EXPECT_EQ(fitted.FontHeight > 0, c.face.Height > 0);
        TText at = c.face;
        at.Height = fitted.FontHeight;
        EXPECT_EQ(fitted.Font.Font, ResolveFont(at).Font);
        // One step larger does not fit.
        TTextBox fixed = box;
        fixed.FitMinHeight = 0;
        at.Height += c.face.Height > 0 ? 1 : -1;
        EXPECT_TRUE(Lay(c.text, fixed, at).Fitted().Cut());
    }
    // Without a smallest height the face never shrinks; with one too large
    // to fit, it shrinks that far and the text is clamped there.
    TTextBox box = Box(kSeven, 2 * kCell);
    const TextBoxLayout kept = Lay("aaa bbb ccc ddd", box);
    EXPECT_EQ(kept.Fitted(), (TTextFitted{-20, 2, 2}));
    box.FitMinHeight = -19;
    const TextBoxLayout floor = Lay("aaa bbb ccc ddd eee", box);
    EXPECT_EQ(floor.FontHeight, -19);
    EXPECT_TRUE(floor.Fitted().Cut());
    EXPECT_TRUE(floor.Lines.back().Ellipsis);
    // The line limit is fitted to as well, in a box that grows.
    box = Box(kSeven);
    box.MaxLines = 1;
    box.FitMinHeight = -5;
    const TextBoxLayout oneLine = Lay("aaa bbb ccc", box);
    EXPECT_EQ(oneLine.Fitted().LinesShown, 1);
    EXPECT_FALSE(oneLine.Fitted().Cut());
}

TEST(TextLayout, ABoxTooSmallForAnythingStillShowsOneCutLine) {
    TTextBox box = Box(1, 1);
    const TextBoxLayout layout = Lay("abc def", box);
    ASSERT_EQ(layout.Lines.size(), 1u);
    EXPECT_EQ(Shown(layout), (std::vector<std::string>{kEllipsisUtf8}));
    EXPECT_EQ(layout.LinesNeeded, 6);  // the space stays at the end of "c"
}

// A hostile text ends in bounded time: one grapheme a line in a box one
// pixel wide, fitted; beyond the limit it is refused.
TEST(TextLayout, LongTextsInTinyBoxesEnd) {
    std::string text;
    for (int i = 0; i < kMaxBoxTextCharacters; ++i) text += char('a' + i % 26);
    TTextBox box = Box(1, 30);
    box.FitMinHeight = -1;
    const TextBoxLayout layout = Lay(text, box);
    EXPECT_EQ(layout.LinesNeeded, kMaxBoxTextCharacters);
    EXPECT_TRUE(layout.Fitted().Cut());
    box = Box(1);
    const TextBoxLayout all = Lay(text, box);
    ASSERT_EQ(all.Lines.size(), size_t(kMaxBoxTextCharacters));
    // Every character is on its line, once.
    QString shown;
    for (const LaidOutLine& line : all.Lines) shown += all.Text.mid(line.Start, line.Length);
    EXPECT_EQ(shown.remove(QChar(0x200B)), QString::fromStdString(text));
    EXPECT_THROW(Lay(text + "a", box), std::length_error);
}

}  // namespace
}  // namespace vesk
