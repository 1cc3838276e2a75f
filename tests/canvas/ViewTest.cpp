/*
 * Checks the view geometry without a window. ComputeViewLayout turns a client size, a palette
 * width, a zoom percent, a canvas rectangle and two scroll positions into scroll bars and picture
 * sizes; ComputeZoomedArea cuts the stretched work picture to the screen; ClientToView and
 * ClientToWork map a mouse point back into the work picture. The tests pin when a bar shows and
 * its range, clamping, truncation toward zero, that every canvas pixel can be reached, and that
 * extreme inputs still give usable sizes.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "canvas/View.h"
#include "raster/Picture.h"

namespace vesk {
namespace {

// Scroll positions go in as given: the layout clamps them itself, and only while a bar shows.
ViewLayout Layout(int clientW, int clientH, int palette, int zoom, TRect canvas, int sx = 0, int sy = 0) {
    return ComputeViewLayout(ViewInput{clientW, clientH, palette, zoom, canvas, sx, sy});
}

TEST(ViewLayout, BarShownOnlyWhenZoomedExtentExceedsSpace) {
    // Client 800 x 600 with a 40-pixel palette: 760 x 600 for the picture.
    struct Case {
        int zoom, right, bottom;
        bool sb1;
        int sb1Max;
        bool vb1;
        int vb1Max;
    };
    // Each pair of rows puts the zoomed canvas exactly at the space, then one pixel past it. At
    // 200 %, 380 x 300 becomes 760 x 600 and fits, while 381 x 301 gives a horizontal Max of 381 +
    // 30 - 380 = 31 and a vertical one of 301 + 100 - 300 = 101.
    const Case cases[] = {
        {100, 760, 600, false, 0, false, 0},  {100, 761, 601, true, 31, true, 101},  // right - W + 30, bottom - H + 100
        {200, 380, 300, false, 0, false, 0},  {200, 381, 301, true, 31, true, 101},  // 381 + 30 - 760 * 100 / 200
        {25, 3040, 2400, false, 0, false, 0}, {25, 3044, 2404, true, 34, true, 104},
        {75, 1014, 800, false, 0, false, 0},  // 760.5 and 600 truncated: not larger
        {75, 1015, 801, true, 32, false, 0},  // 1015 + 30 - 760 * 100 / 75
    };
    for (const Case& c : cases) {
        const ViewLayout v = Layout(800, 600, 40, c.zoom, TRect{0, 0, c.right, c.bottom});
        SCOPED_TRACE(testing::Message() << c.zoom << "% " << c.right << "x" << c.bottom);
        EXPECT_EQ(v.Horizontal.Visible, c.sb1);
        EXPECT_EQ(v.Vertical.Visible, c.vb1);
        // A range is checked only for a shown bar.
        if (v.Horizontal.Visible) {
            EXPECT_EQ(v.Horizontal.Max, c.sb1Max);
        }
        if (v.Vertical.Visible) {
            EXPECT_EQ(v.Vertical.Max, c.vb1Max);
        }
    }
}

// A 1000 x 800 canvas in an 800 x 600 client with no palette at 100 % gives a Max of 1000 + 30 -
// 800 = 230 across and 800 + 100 - 600 = 300 down, so 5000 lands on those; -5 rises to 0, and 17
// stays and shifts the picture by -17.
TEST(ViewLayout, PositionClampedToRangeWhileVisible) {
    const TRect canvas{0, 0, 1000, 800};
    EXPECT_EQ(Layout(800, 600, 0, 100, canvas, 5000, 5000).Horizontal.Position, 230);
    EXPECT_EQ(Layout(800, 600, 0, 100, canvas, 5000, 5000).Vertical.Position, 300);
    const ViewLayout v = Layout(800, 600, 0, 100, canvas, -5, 17);
    EXPECT_EQ(v.Horizontal.Position, 0);
    EXPECT_EQ(v.ViewOffsetY(), -17);
}

// At 200 % the 700 x 500 canvas is 1400 x 1000 and both bars show; at 100 % it fits in 800 x 600
// and both hide.
TEST(ViewLayout, ZoomingOutHidesBarAndDropsItsOffset) {
    const TRect canvas{0, 0, 700, 500};
    const ViewLayout at200 = Layout(800, 600, 0, 200, canvas, 200, 150);
    ASSERT_TRUE(at200.Horizontal.Visible);
    ASSERT_TRUE(at200.Vertical.Visible);
    EXPECT_EQ(at200.ViewOffsetX(), -200);
    EXPECT_EQ(at200.ViewOffsetY(), -150);

    // Feeds the 200 % positions back in, as a change of zoom does.
    const ViewLayout at100 = Layout(800, 600, 0, 100, canvas, at200.Horizontal.Position, at200.Vertical.Position);
    EXPECT_FALSE(at100.Horizontal.Visible);
    EXPECT_FALSE(at100.Vertical.Visible);
    EXPECT_EQ(at100.Horizontal.Position, 200);  // the hidden bar keeps its position...
    EXPECT_EQ(at100.ViewOffsetX(), 0);          // ...but gives no offset
    EXPECT_EQ(at100.ViewOffsetY(), 0);
    // With no palette and no offset, a client point is the work point itself.
    EXPECT_EQ(ClientToWork(at100, 100, 50), (TPoint{100, 50}));
}

// (341 - 40) * 100 / 150 = 200.67 truncates to 200, and 90 * 100 / 150 = 60. The work point adds
// the horizontal position 40 but not the vertical 77: 2000 * 1.5 = 3000 needs a bar, while 300 *
// 1.5 = 450 does not.
TEST(MouseMapping, WorkedExample) {
    // Zoom 150, palette 40, Horizontal visible at 40, Vertical hidden.
    const ViewLayout v = Layout(800, 600, 40, 150, TRect{0, 0, 2000, 300}, 40, 77);
    ASSERT_TRUE(v.Horizontal.Visible);
    ASSERT_FALSE(v.Vertical.Visible);
    EXPECT_EQ(ClientToView(v, 341, 90), (TPoint{200, 60}));
    EXPECT_EQ(ClientToWork(v, 341, 90), (TPoint{240, 60}));
}

// The client x less the palette, times 100 over the zoom: at 75 %, 3 gives 300 / 75 = 4 and 2
// gives 200 / 75 = 2.67, taken to 2.
TEST(MouseMapping, DivisionTruncatesTowardZero) {
    struct Case {
        int clientX, palette, zoom, viewX;
    };
    const Case cases[] = {
        {1, 0, 75, 1},     {2, 0, 75, 2},
        {3, 0, 75, 4},     {0, 40, 75, -53},  // -4000 / 75 = -53.3: toward zero, not down
        {39, 40, 150, 0},                     // -100 / 150
        {100, 0, 25, 400}, {101, 0, 200, 50},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClientToView(c.clientX, 0, c.palette, c.zoom).X, c.viewX)
            << c.clientX << " P " << c.palette << " at " << c.zoom << "%";
}

// Every canvas pixel, up to its far edges, can be brought under some client
// pixel inside the stretched picture by a scroll position in the bar's range.
void ExpectCanvasReachable(int zoom) {
    // A client of 640 less the 40 palette leaves 600 x 480, and 4000 x 2400 exceeds that even at
    // 25 % (1000 x 600), so both bars show.
    const TRect canvas{0, 0, 4000, 2400};
    const int clientW = 640, clientH = 480, palette = 40;
    const ViewLayout base = Layout(clientW, clientH, palette, zoom, canvas);
    ASSERT_TRUE(base.Horizontal.Visible);
    ASSERT_TRUE(base.Vertical.Visible);
    // One flag per coordinate from 0 through the far edge, so the right and bottom edges must be
    // reached too.
    std::vector<bool> seenX(size_t(canvas.Right) + 1), seenY(size_t(canvas.Bottom) + 1);
    // Every horizontal position in the bar's range, with the vertical one at 0; the second loop
    // does the same downward.
    for (int pos = 0; pos <= base.Horizontal.Max; ++pos) {
        const ViewLayout v = Layout(clientW, clientH, palette, zoom, canvas, pos, 0);
        const ZoomedArea area = ComputeZoomedArea(v);
        // Only the client columns the stretched picture covers, from the palette's edge to its
        // target width.
        for (int x = palette; x < palette + area.Target.Right; ++x) {
            const int wx = ClientToWork(v, x, 0).X;
            if (wx >= 0 && wx <= canvas.Right) seenX[size_t(wx)] = true;
        }
    }
    for (int pos = 0; pos <= base.Vertical.Max; ++pos) {
        const ViewLayout v = Layout(clientW, clientH, palette, zoom, canvas, 0, pos);
        const ZoomedArea area = ComputeZoomedArea(v);
        for (int y = 0; y < area.Target.Bottom; ++y) {
            const int wy = ClientToWork(v, palette, y).Y;
            if (wy >= 0 && wy <= canvas.Bottom) seenY[size_t(wy)] = true;
        }
    }
    for (size_t x = 0; x < seenX.size(); ++x) ASSERT_TRUE(seenX[x]) << "x " << x << " at " << zoom;
    for (size_t y = 0; y < seenY.size(); ++y) ASSERT_TRUE(seenY[y]) << "y " << y << " at " << zoom;
}

TEST(ViewLayout, WholeCanvasReachableAtEveryZoom) {
    for (int zoom : kZoomLevels) ExpectCanvasReachable(zoom);
}

// The screen is the client less the palette: 800 - 40 = 760 by 600. The work sizes here are 730 +
// 300 = 1030 and 187 + 200 = 387.
TEST(ViewLayout, PictureSizes) {
    const ViewLayout v = Layout(800, 600, 40, 100, TRect{-20, 12, 730, 187});
    EXPECT_EQ(v.ScreenWidth, 760);
    EXPECT_EQ(v.ScreenHeight, 600);
    EXPECT_EQ(v.WorkWidth, 1030);
    EXPECT_EQ(v.WorkHeight, 387);
}

// Every canvas, zoom and client size is combined with scroll positions at the int extremes. Sizes
// must stay positive and allowed, ranges non-negative, the zoom positive and the zoomed area
// inside its bitmaps.
TEST(ViewLayout, HostileSizesStayValid) {
    constexpr int kMax = std::numeric_limits<int32_t>::max();
    constexpr int kMin = std::numeric_limits<int32_t>::min();
    const TRect canvases[] = {
        {0, 0, 0, 0},       {0, 0, -500, -300},   {kMin, kMin, kMin, kMin},
        {0, 0, kMax, kMax}, {0, 0, 16384, 16384}, {0, 0, 100000, 10},
    };
    const int zooms[] = {25, 200, 0, -50, kMax};
    for (const TRect& c : canvases) {
        for (int zoom : zooms) {
            for (int client : {-100, 0, 800, kMax}) {
                const ViewLayout v = Layout(client, client, 40, zoom, c, kMax, kMin);
                SCOPED_TRACE(testing::Message() << c.Right << " zoom " << zoom << " client " << client);
                EXPECT_GE(v.WorkWidth, 1);
                EXPECT_GE(v.WorkHeight, 1);
                EXPECT_GE(v.ScreenWidth, 1);
                EXPECT_GE(v.ScreenHeight, 1);
                EXPECT_TRUE(PictureSizeAllowed(v.WorkWidth, v.WorkHeight));
                EXPECT_TRUE(PictureSizeAllowed(v.ScreenWidth, v.ScreenHeight));
                EXPECT_GE(v.Horizontal.Max, 0);
                EXPECT_GE(v.Vertical.Max, 0);
                EXPECT_GT(v.ZoomPercent, 0);
                const ZoomedArea a = ComputeZoomedArea(v);
                EXPECT_LE(a.Target.Right, v.ScreenWidth);
                EXPECT_LE(a.Source.Bottom, v.WorkHeight);
                // Its result is not checked: the call at the extremes only has to complete.
                ClientToWork(v, kMin, kMax);
            }
        }
    }
    // An empty canvas still gets a width of 300, and a canvas ending at -300 gets the floor of 1.
    EXPECT_EQ(Layout(800, 600, 0, 100, TRect{0, 0, 0, 0}).WorkWidth, 300);
    EXPECT_EQ(Layout(800, 600, 0, 100, TRect{0, 0, -500, -300}).WorkHeight, 1);
}

// Scaled sizes truncate: 1030 * 25 / 100 = 257.5 gives 257. Target is the scaled picture cut to
// the screen; Source is the work part it needs, one pixel more than fits (760 / 2 + 1 = 381 at 200
// %), but no more than the bitmap, as 387 at 150 % shows.
TEST(ZoomedArea, ScreenShowsOnlyWhatFits) {
    struct Case {
        int zoom;
        ZoomedArea expected;
    };
    // WorkBitmap 1030 x 387 into a 760 x 600 screen.
    const Case cases[] = {
        {25, {257, 96, {0, 0, 257, 96}, {0, 0, 1030, 387}}},
        {100, {1030, 387, {0, 0, 760, 387}, {0, 0, 760, 387}}},
        {150, {1545, 580, {0, 0, 760, 580}, {0, 0, 508, 387}}},  // ceil(760 / 1.5) + 1
        {200, {2060, 774, {0, 0, 760, 600}, {0, 0, 381, 301}}},
    };
    for (const Case& c : cases) {
        const ZoomedArea a = ComputeZoomedArea(1030, 387, 760, 600, c.zoom);
        EXPECT_EQ(a.ScaledWidth, c.expected.ScaledWidth) << c.zoom;
        EXPECT_EQ(a.ScaledHeight, c.expected.ScaledHeight) << c.zoom;
        EXPECT_EQ(a.Target, c.expected.Target) << c.zoom;
        EXPECT_EQ(a.Source, c.expected.Source) << c.zoom;
    }
}

// Only the listed percentages are levels; a value between two, such as 125, is not.
TEST(Zoom, Levels) {
    for (int z : {25, 50, 75, 100, 150, 200}) EXPECT_TRUE(IsZoomLevel(z));
    EXPECT_FALSE(IsZoomLevel(0));
    EXPECT_FALSE(IsZoomLevel(125));
}

}  // namespace
}  // namespace vesk
