// Texts in every script: colour emoji (faces, ZWJ sequences, flags, skin
// tones, variation selectors) as one coloured glyph each, at 1x and 2x, in
// one-line and box texts and under an outline; CJK, Arabic, Hebrew,
// combining marks and Devanagari shaped and ordered; characters no font has
// found and reported once.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "CanvasFixture.h"
#include "render/ElementPictures.h"
#include "render/EmojiText.h"
#include "render/ExportScale.h"
#include "render/MissingGlyphs.h"

namespace vesk {
namespace {

constexpr int32_t kBlack = 0;
constexpr int32_t kWhite = 0xFFFFFF;
constexpr int kEm = 40;  // the em size of the texts drawn here

// Pixels that are clearly coloured: opaque enough, and far from grey.
int Chroma(const Picture& p) {
    int n = 0;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            const Rgba c = p.at(x, y);
            n += c.a >= 200 && std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 60;
        }
    return n;
}

// The columns holding ink, and how many runs of them there are (glyphs apart
// from each other are separate runs).
struct Columns {
    int Left = INT_MAX, Right = -1, Runs = 0;
    int Width() const { return Right - Left + 1; }
};
Columns InkColumns(const Picture& p, int alpha = 0) {
    Columns c;
    bool in = false;
    for (int x = 0; x < p.width(); ++x) {
        bool ink = false;
        for (int y = 0; y < p.height() && !ink; ++y) ink = p.at(x, y).a > alpha;
        if (ink) {
            c.Left = std::min(c.Left, x);
            c.Right = x;
            if (!in) ++c.Runs;
        }
        in = ink;
    }
    return c;
}

int InkTop(const Picture& p) {
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            if (p.at(x, y).a > 0) return y;
    return INT_MAX;
}

int CountColour(const Picture& p, Rgba colour) {
    int n = 0;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) n += p.at(x, y) == colour;
    return n;
}

bool Installed(const char* family) { return QFontDatabase::hasFamily(QString::fromLatin1(family)); }

#define NEEDS_FAMILY(family) \
    if (!Installed(family)) GTEST_SKIP() << family << " is not installed (scripts/install-deps.sh installs it)"

struct Scripts : ::testing::Test {
    test::NoCodec codec;
    QtElementRenderer renderer;
    RecordingHost host;
    Document doc{Services{codec, renderer, host}};

    // A black text of em size kEm in DejaVu Sans, one-line or in a box.
    int Add(const std::string& text, int boxWidth = 0, int halign = 0) {
        const int i = doc.ElementCount++;
        TElement& e = doc.Elements[i];
        e = TElement{};
        e.Kind = kText;
        e.Source = text;
        e.Font = TText{"DejaVu Sans", false, false, false, -kEm, kBlack};
        e.Box.Width = boxWidth;
        e.Box.HAlign = halign;
        return i;
    }
    TElement& E(int i) { return doc.Elements[i]; }
    const Picture& Render(int i) {
        renderer.RenderElement(doc, i);
        EXPECT_TRUE(host.Messages.empty()) << host.Messages.front();
        return *E(i).BaseBitmap;
    }
    const Picture& Draw(const std::string& text, int boxWidth = 0, int halign = 0) {
        return Render(Add(text, boxWidth, halign));
    }
};

TEST(EmojiRanges, TheClustersUnicodeShowsAsEmoji) {
    struct Case {
        const char* text;
        std::vector<CharacterRange> ranges;
    } cases[] = {
        {"Hello", {}},
        {"\u4E2D\u6587", {}},                                    // CJK: text
        {"A\U0001F600B", {{1, 2}}},                              // a face
        {"\U0001F600\U0001F600 \U0001F600", {{0, 4}, {5, 2}}},   // neighbours joined
        {"\u2708", {}},                                          // ✈ is text by default
        {"\u2708\uFE0F", {{0, 2}}},                              // ✈️ asks for emoji
        {"\U0001F600\uFE0E", {}},                                // the text selector wins
        {"\U0001F469\u200D\U0001F4BB", {{0, 5}}},                // 👩‍💻, one cluster
        {"\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA", {{0, 8}}},  // 🇫🇷🇩🇪
        {"\U0001F44D\U0001F3FD", {{0, 4}}},                      // 👍🏽
        {"\u261D\U0001F3FD", {{0, 3}}},                          // ☝ takes a skin tone
        {"#\uFE0F\u20E3", {{0, 3}}},                             // a keycap
    };
    for (const Case& c : cases) EXPECT_EQ(EmojiRanges(QString::fromUtf8(c.text)), c.ranges) << c.text;
}

// Each emoji is one coloured glyph (not a monochrome one, not two, not an
// empty box), one-line and in a box, at 1x and in a 2x export.
TEST_F(Scripts, EmojiAreOneColouredGlyphEach) {
    NEEDS_FAMILY(kEmojiFamily);
    const char* emoji[] = {"\U0001F600", "\U0001F469\u200D\U0001F4BB", "\U0001F1EB\U0001F1F7", "\U0001F44D\U0001F3FD",
                           "\u2708\uFE0F"};
    for (const char* text : emoji)
        for (const int box : {0, 200}) {
            SCOPED_TRACE(std::string(text) + (box ? " in a box" : " on one line"));
            const int i = Add(text, box);
            const Picture& one = Render(i);
            EXPECT_TRUE(E(i).MissingGlyphs.empty());
            const Columns ink = InkColumns(one, 64);
            EXPECT_EQ(ink.Runs, 1);
            EXPECT_LT(ink.Width(), kEm * 3 / 2);  // two glyphs would be twice as wide
            EXPECT_GT(ink.Width(), kEm / 2);
            const int chroma = Chroma(one);
            EXPECT_GT(chroma, kEm * kEm / 8);
            const ScaledDocument twice(doc, 2);
            ASSERT_EQ(twice.Error(), "");
            const Picture& two = *twice.Get().Elements[i].BaseBitmap;
            EXPECT_NEAR(InkColumns(two, 64).Width(), 2 * ink.Width(), 4);
            EXPECT_NEAR(Chroma(two), 4 * chroma, chroma);
        }
}

// An outline strokes the letters, never a colour glyph: the emoji keeps its
// colours and its ink, with or without the outline.
TEST_F(Scripts, OutlinesLeaveColourGlyphsOut) {
    NEEDS_FAMILY(kEmojiFamily);
    constexpr int kOutline = 4;
    for (const int box : {0, 300}) {
        SCOPED_TRACE(box ? "box" : "one line");
        const int plain = Add("\U0001F600", box), outlined = Add("H \U0001F600", box);
        E(outlined).Font.Color = kWhite;
        E(outlined).Box.OutlineWidth = kOutline;
        E(outlined).Box.OutlineColor = kBlack;
        const Picture emoji = Render(plain);
        const Picture& both = Render(outlined);  // the outline drawn first
        // Right of "H " (a one-line text is drawn its outline's width in):
        // the emoji's columns of ink and as much colour as the emoji alone has.
        const int from = (box ? 0 : kOutline) + MeasureText("H ", E(outlined).Font).X;
        Picture right(both.width() - from, both.height());
        CopyPixels(right, 0, 0, both, from, 0, right.width(), right.height());
        EXPECT_EQ(InkColumns(right).Runs, 1);
        EXPECT_NEAR(InkColumns(right, 64).Width(), InkColumns(emoji, 64).Width(), 1);
        EXPECT_NEAR(Chroma(right), Chroma(emoji), Chroma(emoji) / 20);
        // The H has its outline: black ink left of the white letter.
        Picture left(from, both.height());
        CopyPixels(left, 0, 0, both, 0, 0, from, both.height());
        EXPECT_GT(CountColour(left, Rgba{0, 0, 0, 255}), 4 * kEm);
        // Drawn again after the outline, the emoji is still in colour.
        EXPECT_EQ(Chroma(Render(plain)), Chroma(emoji));
    }
}

// The picture cut to its ink.
Picture Cropped(const Picture& p) {
    const Columns c = InkColumns(p);
    int top = INT_MAX, bottom = -1;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            if (p.at(x, y).a > 0) top = std::min(top, y), bottom = y;
    if (c.Runs == 0) return Picture();
    Picture out(c.Width(), bottom - top + 1);
    CopyPixels(out, 0, 0, p, c.Left, top, out.width(), out.height());
    return out;
}

// Chinese falls back to a CJK face: drawn as that face draws it.
TEST_F(Scripts, CjkIsDrawnByACjkFace) {
    NEEDS_FAMILY("Noto Sans CJK JP");
    const char* text = "\u4E2D\u6587\u5B57";
    const int i = Add(text);
    const Picture fallen = Cropped(Render(i));
    EXPECT_TRUE(E(i).MissingGlyphs.empty());
    bool matched = false;
    for (const char* family :
         {"Noto Sans CJK JP", "Noto Sans CJK SC", "Noto Sans CJK TC", "Noto Sans CJK KR", "Noto Sans CJK HK"}) {
        if (!Installed(family)) continue;
        const int own = Add(text);
        E(own).Font.Name = family;
        matched = matched || Cropped(Render(own)) == fallen;
    }
    EXPECT_TRUE(matched);
    EXPECT_EQ(InkColumns(fallen).Runs, 3);
}

// Arabic letters join: one stroke across the word, unless a zero-width
// non-joiner keeps them apart.
TEST_F(Scripts, ArabicLettersJoin) {
    const int joined = Add("\u0628\u0628\u0628"), apart = Add("\u0628\u200C\u0628\u200C\u0628");
    EXPECT_EQ(InkColumns(Render(joined)).Runs, 1);
    EXPECT_EQ(InkColumns(Render(apart)).Runs, 3);
    EXPECT_TRUE(E(joined).MissingGlyphs.empty());
}

// A right-to-left run inside a left-to-right line is reordered: alef then
// vav is drawn vav (narrow) on the left, alef (wide) on the right.
TEST_F(Scripts, HebrewRunsRightToLeftInsideALatinLine) {
    const int alef = InkColumns(Draw("\u05D0")).Width(), vav = InkColumns(Draw("\u05D5")).Width();
    ASSERT_GT(alef, 2 * vav) << "the fixture needs a wide and a narrow letter";
    const Picture& line = Draw("I \u05D0\u05D5");
    std::vector<int> widths;
    for (int x = 0, start = -1; x <= line.width(); ++x) {
        bool ink = false;
        for (int y = 0; x < line.width() && y < line.height() && !ink; ++y) ink = line.at(x, y).a > 0;
        if (ink && start < 0) start = x;
        if (!ink && start >= 0) widths.push_back(x - start), start = -1;
    }
    ASSERT_EQ(widths.size(), 3u);
    EXPECT_NEAR(widths[1], vav, 1);
    EXPECT_NEAR(widths[2], alef, 1);
}

// A right-to-left paragraph in a box: its words run from the right, and
// each line lies where the box's alignment says; justified lines fill the
// box, the last one at the paragraph's start, on the right.
TEST_F(Scripts, ARightToLeftParagraphInABoxAlignsAsItsAlignmentSays) {
    // Hebrew first: the paragraph runs right to left, the I is left of it.
    const Picture& order = Draw("\u05D0\u05D0\u05D0 I", 300);
    Picture first(InkColumns(order).Left + 8, order.height());
    CopyPixels(first, 0, 0, order, 0, 0, first.width(), first.height());
    EXPECT_EQ(InkColumns(first).Runs, 1) << "the I (narrow) comes first";

    const std::string text =
        "\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD \u05E9\u05DC\u05D5\u05DD "
        "\u05E2\u05D5\u05DC\u05DD";
    constexpr int kBox = 250;
    for (const int align : {0, 1, 2, 3}) {
        SCOPED_TRACE(align);
        const int i = Add(text, kBox, align);
        const Picture& p = Render(i);
        const int cell = ResolveFont(E(i).Font).CellHeight();
        ASSERT_EQ(E(i).Fitted.LinesShown, 2);
        for (int line = 0; line < 2; ++line) {
            Picture band(kBox, cell);
            CopyPixels(band, 0, 0, p, 0, line * cell, kBox, cell);
            const Columns ink = InkColumns(band);
            if (align == 0) {
                EXPECT_LE(ink.Left, 4);
            }
            if (align == 1) {
                EXPECT_NEAR(ink.Left, kBox - 1 - ink.Right, 3);
            }
            if (align >= 2) {
                EXPECT_GE(ink.Right, kBox - 4);  // justified: the last line at the start
            }
            if (align == 3 && line == 0) {
                EXPECT_LE(ink.Left, 4);
            }
        }
    }
}

// A combining mark sits on its letter, as the precomposed letter does.
TEST_F(Scripts, CombiningMarksSitOnTheirLetter) {
    const int e = Add("e"), combined = Add("e\u0301"), precomposed = Add("\u00E9");
    const Picture plain = Render(e);
    const Picture& marked = Render(combined);
    EXPECT_EQ(E(combined).Width, E(e).Width);
    EXPECT_LT(InkTop(marked), InkTop(plain) - kEm / 8);
    EXPECT_EQ(InkColumns(marked).Runs, 1);
    EXPECT_EQ(Cropped(marked).width(), Cropped(Render(precomposed)).width());
}

// Devanagari is shaped: ka, virama, ssa make one conjunct, narrower than
// the two letters a zero-width non-joiner keeps apart.
TEST_F(Scripts, DevanagariFormsConjuncts) {
    NEEDS_FAMILY("Lohit Devanagari");
    const int conjunct = Add("\u0915\u094D\u0937"), apart = Add("\u0915\u094D\u200C\u0937");
    Render(conjunct);
    Render(apart);
    EXPECT_TRUE(E(conjunct).MissingGlyphs.empty());
    EXPECT_LT(E(conjunct).Width, E(apart).Width * 3 / 4);
}

// A character no font here has is found, named once when a drawing first
// meets it, and forgotten when the text no longer holds it.
TEST_F(Scripts, CharactersNoFontHasAreFoundAndToldOnce) {
    const QFont any(QStringLiteral("DejaVu Sans"));
    if (!MissingCharacters(QString::fromUtf8("\U0001FBC5"), any).size()) GTEST_SKIP() << "a font here has U+1FBC5";
    const int i = Add("A\U0001FBC5 \uE000");
    Render(i);
    EXPECT_EQ(E(i).MissingGlyphs, (std::vector<char32_t>{0x1FBC5, 0xE000}));
    ASSERT_EQ(host.Warnings.size(), 1u);
    EXPECT_EQ(host.Warnings[0], "no font here has U+1FBC5, U+E000: install one or embed a font with \"font\"");
    E(i).Font.Bold = true;
    Render(i);  // the same characters: nothing new to tell
    EXPECT_EQ(host.Warnings.size(), 1u);
    E(i).Source = "\U0001FBC6\U0001FBC5";
    Render(i);
    ASSERT_EQ(host.Warnings.size(), 2u);
    EXPECT_EQ(host.Warnings[1], "no font here has U+1FBC6: install one or embed a font with \"font\"");
    E(i).Source = "fine";
    Render(i);
    EXPECT_TRUE(E(i).MissingGlyphs.empty());
    // Box texts too; what draws nothing by itself is not missing.
    const int box = Add("\U0001F469\u200D\U0001F4BB \u2708\uFE0F\\n\u200F\u00AD\t\U000E0041", 300);
    Render(box);
    EXPECT_TRUE(E(box).MissingGlyphs.empty());
    E(box).Source += "\U0001FBC7";
    Render(box);
    EXPECT_EQ(E(box).MissingGlyphs, std::vector<char32_t>{0x1FBC7});
    EXPECT_EQ(MissingGlyphsMessage({1, 2, 3, 4, 5, 6, 7}),
              "no font here has U+0001, U+0002, U+0003, U+0004, U+0005 and 2 more: install one or embed a font "
              "with \"font\"");
}

}  // namespace
}  // namespace vesk
