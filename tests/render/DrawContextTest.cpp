/*
 * Checks DrawContext's pen, brush, texture and text drawing against exact or tolerant pixel
 * expectations. Each test builds a DrawContext of a given size, sets its public Pen, Brush or Font
 * fields, issues MoveTo/LineTo or shape calls, then inspects the Picture returned by Result(). The
 * helpers ExpectInk and ExpectClear allow a few units of slack for anti-aliasing, while AllClear
 * demands exactly zero alpha everywhere.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "render/DrawContext.h"

namespace vesk {
namespace {

constexpr int32_t kColour = 0x00336699;  // red 0x99, green 0x66, blue 0x33
// Default expected colour for ExpectInk, so checks compare channels rather than the packed
// integer.
const Rgba kOpaque = ColorToRgba(kColour);

// Fully drawn in the pen/brush colour (anti-aliasing may leave tiny slack).
void ExpectInk(const Picture& p, int x, int y, Rgba colour = kOpaque) {
    // Attaches the coordinate to any failure among the four checks below.
    SCOPED_TRACE(testing::Message() << "ink at (" << x << ", " << y << ")");
    const Rgba c = p.at(x, y);
    // Alpha of at least 250 and channels within 3 of the target count as full ink.
    EXPECT_GE(c.a, 250);
    EXPECT_NEAR(c.r, colour.r, 3);
    EXPECT_NEAR(c.g, colour.g, 3);
    EXPECT_NEAR(c.b, colour.b, 3);
}

void ExpectClear(const Picture& p, int x, int y) {
    // Alpha up to 5 counts as empty, the mirror of ExpectInk's slack.
    EXPECT_LE(p.at(x, y).a, 5) << "expected transparency at (" << x << ", " << y << ")";
}

// Stricter than ExpectClear: any nonzero alpha fails, and an empty picture passes.
bool AllClear(const Picture& p) {
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            if (p.at(x, y).a != 0) return false;
    return true;
}

// A 5-wide pen centred on row 2 covers rows 2-2 to 2+2, that is 0..4; rows 5..8 must stay empty.
TEST(DrawContext, WideLineCoversExactlyItsWidthAroundPixelCentres) {
    DrawContext dc(100, 9);
    dc.Pen = {kColour, 5, PenStyle::Solid};
    dc.MoveTo(2, 2);
    // The end at x 102 lies past the 100-wide picture, so every checked column up to 99 is inked.
    dc.LineTo(102, 2);
    const Picture p = dc.Result();
    for (int x : {3, 50, 99})
        for (int y = 0; y <= 4; ++y) ExpectInk(p, x, y);
    for (int x : {0, 50, 99})
        for (int y = 5; y < 9; ++y) ExpectClear(p, x, y);
    // The round cap reaches back to column 0 on the middle row only.
    EXPECT_GT(p.at(0, 2).a, 200);
    // The threshold of 64 tolerates partial anti-aliased coverage from the cap's curve.
    EXPECT_LT(p.at(0, 0).a, 64);
}

// A Clear pen and a Clear brush together must leave every pixel at exactly zero alpha, whatever
// the primitive.
TEST(DrawContext, ClearPenAndClearBrushDrawNothing) {
    DrawContext dc(30, 30);
    dc.Pen = {kColour, 4, PenStyle::Clear};
    dc.Brush.Style = BrushStyle::Clear;
    dc.MoveTo(0, 0);
    dc.LineTo(29, 29);
    dc.Rectangle(2, 2, 28, 28);
    dc.RoundRect(2, 2, 28, 28, 10, 10);
    dc.Ellipse(2, 2, 28, 28);
    EXPECT_TRUE(AllClear(dc.Result()));
}

TEST(DrawContext, RectangleOutlineIsSymmetricAndStaysInside) {
    // Pen 3 on the area (1, 1, 19, 19) of a 20 x 20 picture: columns and rows
    // 0..2 and 17..19 are the outline, the inside stays empty.
    DrawContext dc(20, 20);
    dc.Pen = {kColour, 3, PenStyle::Solid};
    dc.Brush.Style = BrushStyle::Clear;
    dc.Rectangle(1, 1, 19, 19);
    const Picture p = dc.Result();
    for (int i : {0, 2, 17, 19}) {
        ExpectInk(p, i, 10);
        ExpectInk(p, 10, i);
    }
    // Column 3 is just inside the outline band and column 16 is its last empty neighbour.
    for (int i : {3, 10, 16}) ExpectClear(p, i, 10);
}

// Rectangle(0, 0, 10, 10) without a pen fills columns and rows 0..9 only, so the right and bottom
// coordinates are exclusive; exact equality shows no anti-aliased edge.
TEST(DrawContext, FillWithoutPenCoversWholePixelsOnly) {
    DrawContext dc(12, 12);
    dc.Pen.Style = PenStyle::Clear;
    dc.Brush = {kColour, BrushStyle::Solid, nullptr};
    dc.Rectangle(0, 0, 10, 10);
    const Picture p = dc.Result();
    EXPECT_EQ(p.at(0, 0), kOpaque);
    EXPECT_EQ(p.at(9, 9), kOpaque);
    EXPECT_EQ(p.at(10, 5).a, 0);
    EXPECT_EQ(p.at(5, 10).a, 0);
}

TEST(DrawContext, TexturedFillTakesTheTextureColoursFromTheOrigin) {
    auto texture = std::make_shared<Picture>(2, 1);
    texture->at(0, 0) = Rgba{255, 0, 0, 255};
    texture->at(1, 0) = Rgba{0, 0, 255, 255};
    DrawContext dc(10, 6);
    dc.Pen.Style = PenStyle::Clear;
    dc.Brush = {kColour, BrushStyle::Solid, texture};
    dc.Rectangle(1, 1, 9, 5);
    const Picture p = dc.Result();
    // Colours follow x % 2 of the picture, not of the rectangle: column 1 takes the texture's blue
    // pixel. The brush colour kColour does not appear.
    for (int x = 1; x < 9; ++x)
        for (int y = 1; y < 5; ++y) EXPECT_EQ(p.at(x, y), texture->at(x % 2, 0)) << x << "," << y;
    EXPECT_EQ(p.at(0, 0).a, 0);
}

TEST(DrawContext, FilledShapesWithOutlineUseBothColours) {
    const Rgba fill = ColorToRgba(0x00FF0000);  // blue
    struct Case {
        const char* name;
        void (*draw)(DrawContext&);
        // The plain rectangle inks its corner, while the rounded shapes leave (0, 0) clear.
        bool cornerEmpty;
    };
    const Case cases[] = {
        {"rectangle", [](DrawContext& dc) { dc.Rectangle(0, 0, 40, 30); }, false},
        {"round rect", [](DrawContext& dc) { dc.RoundRect(0, 0, 40, 30, 16, 16); }, true},
        {"ellipse", [](DrawContext& dc) { dc.Ellipse(0, 0, 40, 30); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawContext dc(40, 30);
        dc.Pen = {kColour, 3, PenStyle::Solid};
        dc.Brush = {0x00FF0000, BrushStyle::Solid, nullptr};
        c.draw(dc);
        const Picture p = dc.Result();
        ExpectInk(p, 20, 15, fill);
        ExpectInk(p, 20, 0);  // top edge, pen centred on row 0's centre
        ExpectInk(p, 20, 1);
        ExpectInk(p, 39, 15);  // right edge, inside the picture
        if (c.cornerEmpty)
            ExpectClear(p, 0, 0);
        else
            ExpectInk(p, 0, 0);
    }
}

TEST(DrawContext, DottedPenLeavesGaps) {
    DrawContext dc(40, 3);
    dc.Pen = {kColour, 1, PenStyle::Dotted};
    dc.MoveTo(0, 1);
    dc.LineTo(39, 1);
    const Picture p = dc.Result();
    int inked = 0, empty = 0;
    // Endpoints 0 and 39 are skipped so that only the dash pattern is counted.
    for (int x = 1; x < 39; ++x) {
        inked += p.at(x, 1).a >= 200;
        empty += p.at(x, 1).a <= 50;
    }
    // Of the 38 counted pixels, at least 15 must be clearly inked and 15 clearly empty.
    EXPECT_GE(inked, 15);
    EXPECT_GE(empty, 15);
}

TEST(DrawContext, LoadKeepsStraightAlphaAndDrawsOver) {
    Picture start(4, 4, Rgba{10, 200, 30, 128});
    DrawContext dc(start);
    dc.Pen = {kColour, 1, PenStyle::Solid};
    dc.MoveTo(0, 0);
    dc.LineTo(3, 0);
    const Picture p = dc.Result();
    ExpectInk(p, 1, 0);
    // (2, 3) is off the line on row 0, so it must keep the loaded half-transparent colour,
    // unpremultiplied, within 2.
    const Rgba kept = p.at(2, 3);
    EXPECT_EQ(kept.a, 128);
    EXPECT_NEAR(kept.r, 10, 2);
    EXPECT_NEAR(kept.g, 200, 2);
    EXPECT_NEAR(kept.b, 30, 2);
}

// A zero-width target turns drawing into no-ops and keeps its 0 x 7 size; Reset to an oversized
// area throws.
TEST(DrawContext, EmptyAndOversizedTargets) {
    DrawContext dc(0, 7);
    dc.Rectangle(0, 0, 5, 5);
    dc.DrawText(0, 0, "x");
    const Picture p = dc.Result();
    EXPECT_EQ(p.width(), 0);
    EXPECT_EQ(p.height(), 7);
    EXPECT_THROW(dc.Reset(100000, 100000), PictureTooLarge);
}

TEST(DrawContext, HostileValuesDoNotCrash) {
    DrawContext dc(50, 50);
    dc.Pen = {kColour, INT_MAX, PenStyle::Solid};
    dc.Brush.Style = BrushStyle::Solid;
    dc.MoveTo(INT_MIN, INT_MIN);
    dc.LineTo(INT_MAX, INT_MAX);
    dc.Rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    dc.RoundRect(INT_MAX, 0, INT_MIN, 10, INT_MIN, INT_MAX);
    dc.Ellipse(-1000000000, -1000000000, 1000000000, 1000000000);
    dc.Pen = {kColour, 3, PenStyle::DashDotDot};
    dc.MoveTo(-2000000000, 25);
    dc.LineTo(2000000000, 25);
    // Each font height, including both integer extremes, must still measure a positive text
    // height.
    for (int height : {INT_MIN, INT_MAX, 1}) {
        dc.Font.Face = TText{"", true, true, true, height, kColour};
        const TPoint extent = dc.TextExtent("W");
        EXPECT_GT(extent.Y, 0);
        dc.DrawText(-5, -5, "W");
    }
    EXPECT_EQ(dc.Result().width(), 50);
}

}  // namespace
}  // namespace vesk
