/*
 * Checks text measuring, family lookup, byte decoding and drawing against one another. MeasureText
 * gives the extent of a text's cell for a TText face, and FontResolver must answer exactly as
 * ResolveFont, ResolveFamily and MeasureText do however often it is asked. TextToQString decodes
 * bytes before measuring. The drawing tests paint through a DrawContext, read its Result picture
 * back and test where the inked pixels lie and what colour they take.
 */
#include <gtest/gtest.h>

#include <vector>

#include <memory>

#include "render/DrawContext.h"
#include "render/TextFont.h"

namespace vesk {
namespace {

// Sets only name, height and boldness; the drawing tests change Color, Underline and Texture on
// the result afterwards.
TText Face(const std::string& name, int height, bool bold = false) {
    TText t;
    t.Name = name;
    t.Height = height;
    t.Bold = bold;
    return t;
}

TEST(Text, PositiveHeightIsTheCellHeight) {
    // A positive height is measured as the cell, so the extent's Y must be within one pixel of it
    // at every size.
    for (int height : {8, 13, 25, 40, 101}) {
        const TPoint extent = MeasureText("Hello", Face("DejaVu Sans", height));
        EXPECT_NEAR(extent.Y, height, 1) << height;
    }
    const TPoint extent = MeasureText("Hello", Face("DejaVu Sans", 25));
    EXPECT_GT(extent.X, 40);
    EXPECT_LT(extent.X, 70);
}

TEST(Text, NegativeHeightIsTheCharacterHeight) {
    // DejaVu Sans: the cell is about 1.16 em.
    const TPoint extent = MeasureText("Hello", Face("DejaVu Sans", -50));
    // 50 pixels of character height times about 1.16 gives a cell of about 58, allowed 2 pixels
    // either way.
    EXPECT_NEAR(extent.Y, 58, 2);
    // Height 0 is the default character height.
    EXPECT_EQ(MeasureText("Hello", Face("DejaVu Sans", 0)),
              MeasureText("Hello", Face("DejaVu Sans", -kDefaultCharHeight)));
}

TEST(Text, WidthFollowsTextAndStyle) {
    const TPoint one = MeasureText("Hello", Face("DejaVu Sans", 25));
    const TPoint two = MeasureText("HelloHello", Face("DejaVu Sans", 25));
    // Twice the text is about twice as wide; the 2-pixel slack covers rounding in each measure.
    EXPECT_NEAR(two.X, 2 * one.X, 2);
    EXPECT_GT(MeasureText("Hello", Face("DejaVu Sans", 25, true)).X, one.X);
    // An empty text has no width, but a lone space has an advance and so is wider than 0.
    EXPECT_EQ(MeasureText("", Face("DejaVu Sans", 25)).X, 0);
    EXPECT_GT(MeasureText(" ", Face("DejaVu Sans", 25)).X, 0);
}

// The resolver keeps the faces it resolved; whatever it kept or dropped, it
// answers as the font database does.
TEST(Text, ResolverAnswersAsTheFontDatabase) {
    FontResolver fonts;
    std::vector<TText> faces;
    // Families in turn, under other spellings, unknown and unnamed: more
    // faces, and more names, than it keeps.
    const char* const names[] = {
        "DejaVu Sans",      "DejaVu Sans Mono", "dejavu serif",     "No Such Family 123", "",
        "DejaVu Sans Mono", "DEJAVU SANS",      "Noto Sans CJK JP", "DejaVu Serif",       "League Spartan",
        "Lohit Devanagari"};
    // The 22 heights 10 to 31 pick name height % 11, odd heights are cells and even ones
    // characters, bold above 15: height 10 gives "Lohit Devanagari" at -10, not bold.
    for (int height = 10; height < 32; ++height)
        faces.push_back(Face(names[height % std::size(names)], height % 2 ? height : -height, height > 15));
    // The second round asks again for every face, so answers come from whatever the resolver kept
    // after the first.
    for (int round = 0; round < 2; ++round)
        for (const TText& face : faces) {
            const ResolvedFont expected = ResolveFont(face);
            const ResolvedFont& got = fonts.Resolve(face);
            EXPECT_EQ(got.Font, expected.Font);
            EXPECT_EQ(got.Ascent, expected.Ascent);
            EXPECT_EQ(got.Descent, expected.Descent);
            EXPECT_EQ(MeasureText("Hello", got), MeasureText("Hello", face));
            EXPECT_EQ(fonts.Family(face.Name), ResolveFamily(face.Name));
        }
}

TEST(Text, FamilyLookup) {
    const TPoint sans = MeasureText("Hello", Face("DejaVu Sans", 25));
    EXPECT_EQ(MeasureText("Hello", Face("dejavu sans", 25)), sans);
    // Empty and unknown names land on the same family as DejaVu Sans, so they measure identically.
    EXPECT_EQ(MeasureText("Hello", Face("", 25)), sans);
    EXPECT_EQ(MeasureText("Hello", Face("No Such Family 123", 25)), sans);
    EXPECT_NE(MeasureText("Hello", Face("DejaVu Sans Mono", 25)).X, sans.X);
    EXPECT_EQ(ResolveFamily("No Such Family 123"), QString("DejaVu Sans"));
}

TEST(Text, BytesAreUtf8WithLatin1Fallback) {
    EXPECT_EQ(TextToQString("caf\xC3\xA9"), QString::fromUtf8("café"));
    EXPECT_EQ(TextToQString("caf\xE9"), QString::fromUtf8("café"));  // not UTF-8: Latin-1
    EXPECT_EQ(TextToQString("\xC3"), QString(QChar(0xC3)));          // cut sequence
    const TText face = Face("DejaVu Sans", 25);
    // Both byte forms decode to the same string, so they measure the same.
    EXPECT_EQ(MeasureText("caf\xE9", face), MeasureText("caf\xC3\xA9", face));
}

// Bounding box of the pixels with any ink.
struct Ink {
    // The starting values let the first inked pixel set all four edges; with no ink, count stays 0
    // and the edges stay as they start.
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1, count = 0;
};
Ink FindInk(const Picture& p) {
    Ink ink;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            if (p.at(x, y).a > 0) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
                ++ink.count;
            }
    return ink;
}

TEST(Text, DrawnTextStaysInsideItsMeasuredCell) {
    DrawContext dc(200, 80);
    dc.Font.Face = Face("DejaVu Sans", 30);
    dc.Font.Face.Color = 0x000000FF;  // red
    const std::string text = "Hgjy";
    const TPoint extent = dc.TextExtent(text);
    dc.DrawText(10, 20, text);
    const Picture p = dc.Result();
    const Ink ink = FindInk(p);
    ASSERT_GT(ink.count, 0);
    EXPECT_GE(ink.left, 10);
    EXPECT_GE(ink.top, 20);
    // The right edge may reach one pixel past the measured width; the bottom must stay inside the
    // cell.
    EXPECT_LT(ink.right, 10 + extent.X + 1);
    EXPECT_LT(ink.bottom, 20 + extent.Y);
    // The descenders reach into the lower part of the cell, the capitals
    // start near its top.
    EXPECT_GT(ink.bottom, 20 + extent.Y * 3 / 4);
    EXPECT_LT(ink.top, 20 + extent.Y / 3);
    bool solid = false;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            if (p.at(x, y).a == 255) {
                solid = true;
                EXPECT_EQ(p.at(x, y), (Rgba{255, 0, 0, 255}));
            }
    EXPECT_TRUE(solid);
}

TEST(Text, TexturedTextTakesTheTextureColours) {
    // Horizontal stripes: even rows green, odd rows blue.
    auto texture = std::make_shared<Picture>(1, 2);
    texture->at(0, 0) = Rgba{0, 255, 0, 255};
    texture->at(0, 1) = Rgba{0, 0, 255, 255};
    DrawContext dc(120, 50);
    dc.Font.Face = Face("DejaVu Sans", 40, true);
    dc.Font.Face.Color = 0x000000FF;
    dc.Font.Texture = texture;
    dc.DrawText(0, 0, "HIH");
    const Picture p = dc.Result();
    int solid = 0;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            const Rgba c = p.at(x, y);
            if (c.a != 255) continue;
            ++solid;
            // The texture is expected to tile from the picture's origin, one texel a row: row 7
            // must be blue, row 8 green.
            EXPECT_EQ(c, texture->at(0, y % 2)) << x << "," << y;
        }
    // Over 100 opaque pixels keeps the colour check from passing on almost no ink.
    EXPECT_GT(solid, 100);
}

TEST(Text, UnderlineAddsInkBelowTheBaseline) {
    // Each call draws on a fresh context, so the two bottoms differ only by the underline.
    auto inkBottom = [](bool underline) {
        DrawContext dc(120, 40);
        dc.Font.Face = Face("DejaVu Sans", 30);
        dc.Font.Face.Underline = underline;
        dc.DrawText(0, 0, "HH");
        return FindInk(dc.Result()).bottom;
    };
    EXPECT_GT(inkBottom(true), inkBottom(false));
}

}  // namespace
}  // namespace vesk
