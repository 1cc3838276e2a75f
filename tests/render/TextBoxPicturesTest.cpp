// The pictures of box texts, outlines and letter spacing: where the ink
// goes, what covers what, and that a scaled export draws the lines of 1x.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "CanvasFixture.h"
#include "render/ElementPictures.h"
#include "render/ExportScale.h"
#include "render/TextLayout.h"

namespace vesk {
namespace {

constexpr int32_t kRedColor = 0x0000FF;  // 0x00BBGGRR
constexpr int32_t kGreenColor = 0x00FF00;
constexpr int32_t kBlueColor = 0xFF0000;
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};

// The box of the pixels whose alpha is above `alpha` (Right and Bottom
// exclusive); Left > Right when there are none.
TRect Ink(const Picture& p, int alpha = 0, TRect within = {0, 0, INT32_MAX, INT32_MAX}) {
    TRect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int y = std::max(0, within.Top); y < std::min(p.height(), within.Bottom); ++y)
        for (int x = std::max(0, within.Left); x < std::min(p.width(), within.Right); ++x)
            if (p.at(x, y).a > alpha)
                box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                       std::max(box.Bottom, y + 1)};
    return box;
}

int Count(const Picture& p, Rgba colour) {
    int n = 0;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) n += p.at(x, y) == colour;
    return n;
}

struct TextBoxPictures : ::testing::Test {
    test::NoCodec codec;
    QtElementRenderer renderer;
    RecordingHost host;
    Document doc{Services{codec, renderer, host}};

    int AddText(const std::string& text, int height = 20) {
        const int i = doc.ElementCount++;
        TElement& e = doc.Elements[i];
        e = TElement{};
        e.Kind = kText;
        e.Source = text;
        e.Font = TText{"DejaVu Sans", false, false, false, height, kRedColor};
        return i;
    }
    int AddBox(const std::string& text, int w, int h, int halign = 0, int valign = 0) {
        const int i = AddText(text);
        E(i).Box.Width = w;
        E(i).Box.Height = h;
        E(i).Box.HAlign = halign;
        E(i).Box.VAlign = valign;
        return i;
    }
    TElement& E(int i) { return doc.Elements[i]; }
    const Picture& Base(int i) { return *doc.Elements[i].BaseBitmap; }
    const Picture& Render(int i) {
        renderer.RenderElement(doc, i);
        EXPECT_TRUE(host.Messages.empty()) << host.Messages.front();
        return Base(i);
    }
    // The layout the renderer drew element i from.
    TextBoxLayout Layout(int i) { return LayOutTextBox(BoxTextToQString(E(i).Source), E(i).Font, E(i).Box); }
};

TEST_F(TextBoxPictures, APictureIsItsBoxOrGrowsWithItsLines) {
    const int fixed = AddBox("Wrapped into a box of its own", 90, 70);
    const Picture& p = Render(fixed);
    EXPECT_EQ(p.width(), 90);
    EXPECT_EQ(p.height(), 70);
    EXPECT_EQ(E(fixed).Width, 90);
    EXPECT_EQ(E(fixed).Height, 70);
    EXPECT_EQ(E(fixed).Fitted, Layout(fixed).Fitted());
    EXPECT_EQ(E(fixed).Fitted.LinesNeeded, 3);
    const int grows = AddBox("Wrapped into a box of its own", 90, 0);
    Render(grows);
    const int cell = MeasureText("W", E(grows).Font).Y;
    EXPECT_EQ(E(grows).Height, 3 * cell);
    // Each line's ink lies in its band.
    for (int line = 0; line < 3; ++line)
        EXPECT_LT(Ink(Base(grows), 0, {0, line * cell, 90, (line + 1) * cell}).Left, 90) << line;
}

TEST_F(TextBoxPictures, AlignmentsPlaceTheInk) {
    const struct {
        const char* name;
        int halign, valign;
        std::string text;
    } cases[] = {
        {"left top", 0, 0, "HOH"},
        {"centre middle", 1, 1, "HOH"},
        {"right bottom", 2, 2, "HOH"},
        {"justified", 3, 0, "Spread over the whole width of the box, the last line not"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int i = AddBox(c.text, 200, 100, c.halign, c.valign);
        const Picture& p = Render(i);
        const TRect ink = Ink(p, 64);
        const int left = ink.Left, right = 200 - ink.Right;
        switch (c.halign) {
        case 0:
            EXPECT_LE(left, 3);
            EXPECT_GT(right, 100);
            break;
        case 1: EXPECT_LE(std::abs(left - right), 1) << left << " " << right; break;
        case 2:
            EXPECT_LE(right, 3);
            EXPECT_GT(left, 100);
            break;
        default: {
            const TextBoxLayout layout = Layout(i);
            ASSERT_GE(layout.Lines.size(), 3u);
            const int cell = layout.Font.CellHeight();
            for (size_t line = 0; line < layout.Lines.size(); ++line) {
                const TRect band = Ink(p, 64, {0, layout.Lines[line].Top, 200, layout.Lines[line].Top + cell});
                if (line + 1 < layout.Lines.size())
                    EXPECT_LE(200 - band.Right, 3) << line;  // spread to the right edge
                else
                    EXPECT_GT(200 - band.Right, 40);  // the last line stays left
                EXPECT_LE(band.Left, 3);
            }
        }
        }
        const int top = ink.Top, bottom = 100 - ink.Bottom;
        switch (c.valign) {
        case 0: EXPECT_LE(top, 8); break;
        case 1: EXPECT_LE(std::abs(top - bottom), 6) << top << " " << bottom; break;
        default: EXPECT_LE(bottom, 8);
        }
    }
}

// A glyph larger than its box is cut at the box's edges: on the canvas no
// ink lies outside it, outline included.
TEST_F(TextBoxPictures, TextsLargerThanTheirBoxAreCutAtItsEdges) {
    const int i = AddBox("W", 50, 30);
    E(i).Font.Height = 80;
    E(i).Box.OutlineWidth = 6;
    E(i).Left = 40;
    E(i).Top = 30;
    Render(i);
    EXPECT_EQ(E(i).Fitted, (TTextFitted{80, 1, 1}));
    Picture canvas;
    ASSERT_TRUE(ComposeTransparentArea(doc, {0, 0, 160, 120}, canvas).Ok);
    const TRect ink = Ink(canvas);
    EXPECT_GE(ink.Left, 40);
    EXPECT_GE(ink.Top, 30);
    EXPECT_EQ(ink.Right, 90);
    EXPECT_EQ(ink.Bottom, 60);
}

// The outline runs round the glyphs, under their fill and any gradient, and
// the shadow is the shadow of the outlined text; a one-line text grows by it.
TEST_F(TextBoxPictures, OutlinesLieUnderTheGlyphsAndAboveTheShadow) {
    for (const bool box : {false, true}) {
        SCOPED_TRACE(box ? "box text" : "one-line text");
        doc.ElementCount = 0;
        // Centred in the box, clear of its edges.
        const int plain = box ? AddBox("Outlined", 120, 40, 1, 1) : AddText("Outlined");
        const Picture bare = Render(plain);
        const int outlined = box ? AddBox("Outlined", 120, 40, 1, 1) : AddText("Outlined");
        const int w = 3, shift = box ? 0 : w;
        E(outlined).Box.OutlineWidth = w;
        E(outlined).Box.OutlineColor = kGreenColor;
        E(outlined).ShadowOn = true;
        E(outlined).ShadowBlur = 0;
        E(outlined).ShadowColor = kBlueColor;
        const Picture& p = Render(outlined);
        ASSERT_EQ(p.width(), bare.width() + 2 * shift);
        ASSERT_EQ(p.height(), bare.height() + 2 * shift);
        int outline = 0;
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x) {
                const int bx = x - shift, by = y - shift;
                const bool inside = bx >= 0 && by >= 0 && bx < bare.width() && by < bare.height();
                if (inside && bare.at(bx, by) == kRed) {
                    EXPECT_EQ(p.at(x, y), kRed) << x << "," << y;
                }
                if (p.at(x, y) != kGreen) continue;
                ++outline;
                // Within the outline's width of the bare glyphs.
                const TRect near = Ink(bare, 0, {bx - w - 1, by - w - 1, bx + w + 2, by + w + 2});
                EXPECT_LT(near.Left, near.Right) << x << "," << y;
                EXPECT_EQ(E(outlined).ShadowBitmap->at(x + kShadowMargin, y + kShadowMargin).a, 255);
            }
        EXPECT_GT(outline, 100);
        // The outline grows the ink by its width on every side.
        const TRect a = Ink(bare, 128), b = Ink(p, 128);
        EXPECT_NEAR(a.Left + shift - b.Left, w, 1);
        EXPECT_NEAR(b.Bottom - (a.Bottom + shift), w, 1);
        // A gradient fills the glyphs, not the outline.
        E(outlined).GradientType = 1;
        E(outlined).GradientColor = kBlueColor;
        EXPECT_EQ(Count(Render(outlined), kGreen), outline);
    }
}

TEST_F(TextBoxPictures, LetterSpacingWidensEveryText) {
    const int i = AddText("Spaced");
    Render(i);
    const int plain = E(i).Width;
    EXPECT_EQ(plain, MeasureText("Spaced", E(i).Font).X);
    E(i).Box.LetterSpacing = 25;  // 2.5 pixels after each of 6 letters
    Render(i);
    EXPECT_NEAR(E(i).Width, plain + 15, 1);
    E(i).Box.LetterSpacing = -10;
    const Picture& narrow = Render(i);
    EXPECT_NEAR(E(i).Width, plain - 6, 1);
    EXPECT_LT(Ink(narrow, 64).Right, E(i).Width);
}

// Qt's faces keep an offset from the glyphs last rasterised at fractional
// places (letter spacing, centred lines), which the outlines taken from
// them would carry: an outline is the same whatever was drawn before it.
TEST_F(TextBoxPictures, OutlinesDoNotDependOnWhatWasDrawnBefore) {
    // Sizes of their own, whose glyphs no other test has rasterised.
    for (const int height : {31, 27}) {
        const bool box = height == 27;
        SCOPED_TRACE(box ? "box text" : "one-line text");
        doc.ElementCount = 0;
        const int outlined = box ? AddBox("Hello", 250, 60) : AddText("Hello");
        E(outlined).Font.Height = height;
        E(outlined).Font.Bold = true;
        E(outlined).Box.OutlineWidth = 2;
        E(outlined).Box.OutlineColor = kBlueColor;
        const Picture first = Render(outlined);
        // Drawn before it: the same face letter-spaced, and at another size
        // centred in a box.
        const int other = AddText("Hello");
        E(other).Font.Bold = true;
        for (const int spacing : {-5, 3, 25, 0}) {
            SCOPED_TRACE(spacing);
            E(other).Font.Height = spacing == 0 ? height - 5 : height;
            E(other).Box = TTextBox{};
            E(other).Box.LetterSpacing = spacing;
            if (spacing == 0) {
                E(other).Box.Width = 77;
                E(other).Box.HAlign = 1;
            }
            Render(other);
            EXPECT_EQ(Render(outlined), first);
        }
    }
}

// A one-line text ignores the settings of a box, and a text whose box is
// taken away draws exactly as one that never had one.
TEST_F(TextBoxPictures, OneLineTextsAreDrawnAsTheyAlwaysWere) {
    const int plain = AddText("Just one line");
    const Picture before = Render(plain);
    const int other = AddText("Just one line");
    E(other).Box.HAlign = 2;
    E(other).Box.VAlign = 2;
    E(other).Box.FitMinHeight = 5;
    E(other).Box.MaxLines = 1;
    E(other).Box.LineHeight = 300;
    E(other).Box.OutlineColor = kGreenColor;
    EXPECT_EQ(Render(other), before);
    E(other).Box.Width = 40;
    Render(other);
    EXPECT_NE(E(other).Fitted, TTextFitted{});
    E(other).Box.Width = 0;
    EXPECT_EQ(Render(other), before);
    EXPECT_EQ(E(other).Fitted, TTextFitted{});
    EXPECT_EQ(E(other).Width, E(plain).Width);
}

TEST_F(TextBoxPictures, ABoxTextTakesTheLooksOfAOneLineText) {
    const int i = AddBox("Underlined and turned", 100, 0);
    E(i).Font.Underline = true;
    const Picture& under = Render(i);
    // The underline: a row of ink across most of the first line.
    const TextBoxLayout layout = Layout(i);
    int longest = 0;
    for (int y = 0; y < layout.Font.CellHeight(); ++y) {
        int run = 0;
        for (int x = 0; x < under.width(); ++x) longest = std::max(longest, run = under.at(x, y).a > 128 ? run + 1 : 0);
    }
    EXPECT_GT(longest, 0.8 * (Ink(under, 128, {0, 0, 100, layout.Font.CellHeight()}).Right));
    E(i).GradientType = 1;
    E(i).GradientColor = kBlueColor;
    E(i).Rotation = 30;
    E(i).Opacity = 50;
    E(i).ShadowOn = true;
    renderer.RenderElement(doc, i);
    const Picture& final = *E(i).FinalBitmap;
    EXPECT_EQ(final.width(), RotatedSideFor(100, E(i).Height));
    EXPECT_EQ(Ink(final, 128).Left, INT32_MAX);  // at most half opaque
    EXPECT_EQ(E(i).ShadowBitmap->width(), final.width() + 2 * kShadowMargin);
    int reddish = 0, bluish = 0;
    for (int y = 0; y < Base(i).height(); ++y)
        for (int x = 0; x < Base(i).width(); ++x) {
            const Rgba c = Base(i).at(x, y);
            if (c.a < 255) continue;
            reddish += c.r > 200 && c.b < 60;
            bluish += c.b > 200 && c.r < 60;
        }
    EXPECT_GT(reddish, 20);
    EXPECT_GT(bluish, 20);
}

TEST_F(TextBoxPictures, WhatCannotBeDrawnIsRefusedAndTheOldPicturesKept) {
    const struct {
        const char* name;
        int width, height;
        std::string text;
        const char* says;
    } cases[] = {
        {"a box beyond the picture limits", kMaxPictureSide + 1, 10, "a", "too large"},
        {"a text too long for a box", 100, 100, std::string(kMaxBoxTextCharacters + 1, 'a'), "characters, more than"},
        {"lines growing past the limits", 1, 0, std::string(2000, 'a'), "too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int i = AddBox("fine", 50, 20);
        Render(i);
        const PicturePtr before = E(i).BaseBitmap;
        E(i).Box.Width = c.width;
        E(i).Box.Height = c.height;
        E(i).Source = c.text;
        renderer.RenderElement(doc, i);
        ASSERT_EQ(host.Messages.size(), 1u);
        EXPECT_NE(host.Messages[0].find(c.says), std::string::npos) << host.Messages[0];
        EXPECT_EQ(host.Messages[0].rfind("Element " + std::to_string(i) + ": ", 0), 0u) << host.Messages[0];
        EXPECT_EQ(E(i).BaseBitmap, before);
        host.Messages.clear();
    }
}

// Right edges of the ink of each line, by the lines of the 1x layout.
std::vector<int> LineEnds(const Picture& p, const TextBoxLayout& layout, double scale) {
    std::vector<int> ends;
    for (const LaidOutLine& line : layout.Lines) {
        const int top = int(line.Top * scale), bottom = int((line.Top + layout.Font.CellHeight()) * scale);
        ends.push_back(Ink(p, 64, {0, top, p.width(), bottom}).Right);
    }
    return ends;
}

// The lines break where they do at 1x, at every scale: laid out at the
// scaled size, this text would break elsewhere.
TEST_F(TextBoxPictures, AScaledExportBreaksTheLinesWhere1xDoes) {
    const int i = AddBox("Breaking news: the quick brown fox jumps over the lazy dog near the river bank", 105, 0);
    E(i).Font.Height = 17;
    E(i).GradientType = 1;
    E(i).GradientAngle = 0;
    E(i).GradientColor = kBlueColor;
    doc.CanvasRect = {0, 0, 120, 200};
    const Picture one = Render(i);
    const TextBoxLayout layout = Layout(i);
    ASSERT_GE(layout.Lines.size(), 4u);
    const std::vector<int> ends = LineEnds(one, layout, 1);
    for (const double s : {2.0, 3.0}) {
        SCOPED_TRACE(s);
        TText face = E(i).Font;
        face.Height = ScaleLength(face.Height, s);
        TTextBox box = E(i).Box;
        box.Width = ScaleLength(box.Width, s);
        std::vector<int> own, scaled;
        for (const LaidOutLine& line : layout.Lines) own.push_back(line.Start);
        for (const LaidOutLine& line : LayOutTextBox(layout.Text, face, box).Lines) scaled.push_back(line.Start);
        ASSERT_NE(own, scaled) << "the fixture no longer tells the two ways apart";

        const ScaledDocument copy(doc, s);
        ASSERT_EQ(copy.Error(), "");
        const TElement& e = copy.Get().Elements[i];
        EXPECT_EQ(e.Width, int(105 * s));
        EXPECT_EQ(e.Height, int(E(i).Height * s));
        EXPECT_EQ(e.Fitted, E(i).Fitted);
        const std::vector<int> at = LineEnds(*e.BaseBitmap, layout, s);
        ASSERT_EQ(at.size(), ends.size());
        for (size_t line = 0; line < ends.size(); ++line) EXPECT_NEAR(at[line], ends[line] * s, s + 1) << line;
        // The gradient runs across the scaled picture as across the 1x one.
        double difference = 0;
        int compared = 0;
        for (int y = 0; y < one.height(); ++y)
            for (int x = 0; x < one.width(); ++x) {
                const Rgba a = one.at(x, y), b = e.BaseBitmap->at(int(x * s + s / 2), int(y * s + s / 2));
                if (a.a < 255 || b.a < 255) continue;
                difference += std::abs(a.r - b.r) + std::abs(a.b - b.b);
                ++compared;
            }
        ASSERT_GT(compared, 50);
        EXPECT_LT(difference / compared, 40);
    }
}

}  // namespace
}  // namespace vesk
