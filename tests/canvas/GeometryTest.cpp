/*
 * Tests the geometry of the canvas: turning points and element corners about a centre, hit tests
 * against elements, selection frames and the canvas border, rounding that saturates at the ends of
 * the 32-bit range, distance to a segment, handle edge deltas and the handle squares. The fixture
 * wraps one Document, built from a codec, renderer and host that do nothing, and its Box helper
 * rewrites element 0 in place for each case. Free tests check the pure helpers without a document.
 * The expected values are worked out in the comments and cases, so a change to rounding,
 * tolerances or the order of hit tests shows up here as a concrete number.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "NoCodec.h"
#include "canvas/Geometry.h"
#include "document/Document.h"
#include "support/NullRenderer.h"

namespace vesk {
namespace {

// Box only sets the fields it is given and sets ElementCount to 1, so index 0 is the only valid
// element and fields left from an earlier case, such as Rotation, are always overwritten.
class GeometryTest : public ::testing::Test {
protected:
    NoCodec codec;
    NullRenderer renderer;
    RecordingHost host;
    Document doc{Services{codec, renderer, host}};

    // Element 0: a box at (left, top) of w x h turned by rotation degrees.
    TElement& Box(int left, int top, int w, int h, int rotation) {
        doc.ElementCount = 1;
        TElement& e = doc.Elements[0];
        e.Left = left;
        e.Top = top;
        e.Width = w;
        e.Height = h;
        e.Rotation = rotation;
        return e;
    }
};

// A positive angle takes (10, 0) to (0, 10): y grows downward, so positive turns look clockwise on
// screen and the x and y of the point become (-y, x) at 90 degrees.
TEST(RotatePoint, PositiveAngleTurnsXAxisDownward) {
    const TPointF p = RotatePoint({10, 0}, DegreesToRadians(90));
    EXPECT_NEAR(p.x, 0, 1e-5);
    EXPECT_NEAR(p.y, 10, 1e-5);
    const TPointF q = RotatePoint({10, 0}, DegreesToRadians(-90));
    EXPECT_NEAR(q.x, 0, 1e-5);
    EXPECT_NEAR(q.y, -10, 1e-5);
}

// Local (0, 0) lies (-50, -25) from the centre; turned by 90 this becomes (25, -50), so the corner
// lands at (275, 75). Each corner moves the same way to the next place round the turned frame.
TEST_F(GeometryTest, CornersOfBoxTurnedBy90) {
    Box(200, 100, 100, 50, 90);  // centre (250, 125)
    struct Case {
        TPoint local, expected;
    };
    const Case cases[] = {
        {{0, 0}, {275, 75}},
        {{100, 0}, {275, 175}},
        {{100, 50}, {225, 175}},
        {{0, 50}, {225, 75}},
    };
    for (const Case& c : cases) {
        const TPointF q = ElementCorner(doc, 0, c.local.X, c.local.Y);
        EXPECT_NEAR(q.x, float(c.expected.X), 1e-4) << c.local.X << "," << c.local.Y;
        EXPECT_NEAR(q.y, float(c.expected.Y), 1e-4) << c.local.X << "," << c.local.Y;
        EXPECT_EQ(RoundPoint(q), c.expected);
    }
}

// With no turn the corner is just left + x, top + y, even for local points outside the box: (13,
// -2) gives (-7 + 13, 3 - 2) = (6, 1). The centre of 101 x 51 is truncated to (50, 25), so a half
// turn sends (0, 0), 50 and 25 away from it, to (100, 50).
TEST_F(GeometryTest, UnrotatedCornerIsExactAndOddSizesUseTruncatedCentre) {
    Box(-7, 3, 101, 51, 0);
    EXPECT_EQ(ElementCorner(doc, 0, 101, 51), (TPointF{94.0f, 54.0f}));
    EXPECT_EQ(ElementCorner(doc, 0, 13, -2), (TPointF{6.0f, 1.0f}));
    // Turned half-way round the centre (50, 25): (0, 0) lands on local (100, 50), not (101, 51).
    Box(0, 0, 101, 51, 180);
    EXPECT_EQ(RoundPoint(ElementCorner(doc, 0, 0, 0)), (TPoint{100, 50}));
    // The explicit angle overrides the element's own rotation.
    EXPECT_EQ(ElementCorner(doc, 0, 5, 6, 0), (TPointF{5.0f, 6.0f}));
    EXPECT_EQ(ElementCentre(doc.Elements[0]), (TPoint{50, 25}));
}

// Indices outside the element table, and a selection outside it, give a zero point, false or an
// empty rectangle instead of reading past the table.
TEST_F(GeometryTest, IndexOutsideTableIsHarmless) {
    EXPECT_EQ(ElementCorner(doc, 53, 1, 1), TPointF{});
    EXPECT_FALSE(InsideElement(doc, -3, 0, 0));
    doc.Selected = 99;
    EXPECT_FALSE(NearSelectionFrame(doc, 0, 0));
    EXPECT_EQ(SelectionHandleRect(doc, 0, 100, 0, 0), TRect{});
}

// Only the last check compares a value; the calls in the loop have their results ignored and are
// run with fields at both ends of the 32-bit range and a rotation of INT32_MIN, to run the code
// paths that must not overflow. A point at (0, 0) inside a canvas spanning the whole range is far
// from every edge.
TEST_F(GeometryTest, ExtremeFieldsDoNotOverflow) {
    constexpr int kMax = std::numeric_limits<int32_t>::max();
    constexpr int kMin = std::numeric_limits<int32_t>::min();
    for (int rotation : {0, 90, kMin}) {
        Box(kMax, kMin, kMax, kMin, rotation);
        doc.Selected = 0;
        InsideElement(doc, 0, kMin, kMax);
        NearSelectionFrame(doc, kMax, kMin);
        for (int k = 0; k < kHandleCount; ++k) SelectionHandleRect(doc, k, 25, kMax, kMin);
        ElementCentre(doc.Elements[0]);
    }
    EXPECT_EQ(CanvasBorderHit(TRect{kMin, kMin, kMax, kMax}, {0, 0}), -1);
}

// Rounding sends halves to the even neighbour: 2.5 gives 2, 2.51 gives 3. OffsetRound rounds and
// then adds the base: 10 + round(2.5) = 12 and -10 + round(3.5) = -6; a sum beyond INT32_MAX stays
// at INT32_MAX.
TEST(RoundPoint, HalvesGoToEvenAndHugeValuesSaturate) {
    EXPECT_EQ(RoundPoint({0.5f, 1.5f}), (TPoint{0, 2}));
    EXPECT_EQ(RoundPoint({-0.5f, -1.5f}), (TPoint{0, -2}));
    EXPECT_EQ(RoundPoint({2.5f, 2.51f}), (TPoint{2, 3}));
    EXPECT_EQ(OffsetRound(10, -10, {2.5f, 3.5f}), (TPoint{12, -6}));
    EXPECT_EQ(RoundPoint({1e20f, -1e20f}),
              (TPoint{std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()}));
    EXPECT_EQ(OffsetRound(std::numeric_limits<int32_t>::max(), 0, {10.0f, 0.0f}).X,
              std::numeric_limits<int32_t>::max());
}

// Each case is a 3-4-5 triangle or a straight offset, so the distance is exact: (5, 5) has its
// foot at (5, 0) on the segment, while (-3, 4) lies before a and is measured to a itself.
TEST(PointToSegmentDistance, FootOrEndPoint) {
    struct Case {
        TPointF p, a, b;
        float distance;
        TPointF nearest;
    };
    const Case cases[] = {
        {{5, 5}, {0, 0}, {10, 0}, 5, {5, 0}},         // foot inside the segment
        {{-3, 4}, {0, 0}, {10, 0}, 5, {0, 0}},        // before a
        {{13, 4}, {0, 0}, {10, 0}, 5, {10, 0}},       // past b
        {{4, 5}, {1, 1}, {1, 1}, 5, {1, 1}},          // a = b
        {{4, 5}, {1, 1}, {1, 1.000001f}, 5, {1, 1}},  // shorter than 0.00001: the point a
        {{0, 10}, {10, 0}, {0, 0}, 10, {0, 0}},       // reversed segment, foot at b
    };
    for (const Case& c : cases) {
        const SegmentDistance d = PointToSegmentDistance(c.p, c.a, c.b);
        EXPECT_FLOAT_EQ(d.Distance, c.distance) << c.p.x << "," << c.p.y;
        EXPECT_EQ(d.Nearest, c.nearest) << c.p.x << "," << c.p.y;
    }
}

// Edges are left, top, right, bottom; a delta of (3, -4) moves only the edges each handle owns, so
// Left adds 3 to the left edge and Bottom takes 4 from the bottom one, while None leaves the box
// as it is.
TEST(ApplyHandleDelta, EachHandleMovesItsEdges) {
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    const Edges box{10, 20, 110, 70};
    const struct {
        Handle handle;
        Edges moved;
    } cases[] = {
        {Handle::Left, {13, 20, 110, 70}},       {Handle::Right, {10, 20, 113, 70}},
        {Handle::Bottom, {10, 20, 110, 66}},     {Handle::Top, {10, 16, 110, 70}},
        {Handle::TopLeft, {13, 16, 110, 70}},    {Handle::BottomRight, {10, 20, 113, 66}},
        {Handle::BottomLeft, {13, 20, 110, 66}}, {Handle::TopRight, {10, 16, 113, 70}},
        {Handle::None, {10, 20, 110, 70}},
    };
    for (const auto& c : cases) EXPECT_EQ(ApplyHandleDelta(box, c.handle, 3, -4), c.moved) << int(c.handle);
    // Past the opposite edge, and beyond the 32-bit range, nothing wraps.
    EXPECT_EQ(ApplyHandleDelta(box, Handle::Left, 500, 0), (Edges{510, 20, 110, 70}));
    EXPECT_EQ(ApplyHandleDelta({0, 0, kMax, kMax}, Handle::BottomRight, kMax, 1), (Edges{0, 0, 2 * kMax, kMax + 1}));
    // HandleNumbered keeps 0 .. kHandleCount - 1 and maps both -1 and kHandleCount to -1, the
    // number of Handle::None.
    for (int k = -1; k <= kHandleCount; ++k) EXPECT_EQ(int(HandleNumbered(k)), k < kHandleCount ? k : -1) << k;
}

// The canvas rectangle here is left, top, right, bottom. Hits use the handle numbers: 0 left, 1
// right, 2 bottom, 3 top, 4 top-left, 5 bottom-right, 6 bottom-left, 7 top-right. Corners reach 2
// away and edges less than 1, and the cases fix the order: (110, 20) is the top-right corner
// rather than the top edge, while (10, 20) is the top edge rather than corner 4.
TEST(CanvasBorderHit, CornersBeforeTheirEdges) {
    const TRect canvas{10, 20, 110, 70};
    struct Case {
        TPointF p;
        int hit;
    };
    const Case cases[] = {
        {{110, 20}, 7},                                        // top-right corner, not the top edge
        {{111, 21}, 7},                                        // within 2 of the corner
        {{50, 20}, 3},    {{50, 20.9f}, 3},   {{50, 21}, -1},  // edge tolerance is < 1
        {{110, 70}, 5},   {{110, 40}, 1},     {{10, 70}, 6},
        {{50, 70}, 2},    {{10, 40}, 0},      {{8.5f, 20}, 4},  // 1.5 outside the top-left corner along the top line
        {{10, 18.5f}, 4}, {{10, 20}, 3},                        // on the top edge, which is tried before corner 4
        {{50, 40}, -1},   {{-100, -100}, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(CanvasBorderHit(canvas, c.p), c.hit) << c.p.x << "," << c.p.y;
}

// The document form reads doc.CanvasRect, so (730, 0) is its top-right corner and hit 7.
TEST_F(GeometryTest, CanvasBorderHitOnDocument) {
    doc.CanvasRect = TRect{-20, 0, 730, 175};
    EXPECT_EQ(CanvasBorderHit(doc, 730, 0), 7);
    EXPECT_EQ(CanvasBorderHit(doc, 0, 100), -1);
}

// Both far edges count as inside: x 300 and y 150 are inside the box 200..300 x 100..150, while
// 301 and 151 are not. At 45 degrees the centre stays inside and the unturned corner (200, 100)
// falls outside.
TEST_F(GeometryTest, InsideElementIncludesFarEdgesAndFollowsRotation) {
    struct Case {
        int rotation, x, y;
        bool inside;
    };
    // Box 100 x 50 at (200, 100); turned by 90 it covers x 225..275, y 75..175.
    const Case cases[] = {
        {0, 200, 100, true},   {0, 300, 150, true},  {0, 301, 150, false}, {0, 300, 151, false},  {0, 199, 120, false},
        {0, 210, 110, true},   {0, 230, 80, false},  {90, 230, 80, true},  {90, 210, 110, false}, {90, 275, 175, true},
        {90, 276, 175, false}, {-90, 230, 80, true}, {45, 250, 125, true}, {45, 200, 100, false},
    };
    for (const Case& c : cases) {
        Box(200, 100, 100, 50, c.rotation);
        EXPECT_EQ(InsideElement(doc, 0, c.x, c.y), c.inside)
            << "rotation " << c.rotation << " at " << c.x << "," << c.y;
    }
}

// Only points on the turned frame count: 2 pixels inside the edge, at (227, 125), is already too
// far, and the unturned box's corner (200, 100) is no longer on the frame.
TEST_F(GeometryTest, NearSelectionFrameFollowsRotatedFrame) {
    Box(200, 100, 100, 50, 90);
    doc.Selected = 0;
    struct Case {
        int x, y;
        bool near;
    };
    const Case cases[] = {
        {225, 125, true},   // left edge of the turned frame
        {275, 80, true},    // right edge
        {250, 175, true},   // bottom edge
        {260, 75, true},    // top edge
        {227, 125, false},  // inside, 2 away from the edge
        {250, 125, false},  // centre
        {200, 100, false},  // corner of the unturned box
        {210, 150, false},
    };
    for (const Case& c : cases) EXPECT_EQ(NearSelectionFrame(doc, c.x, c.y), c.near) << c.x << "," << c.y;
}

// The half size shrinks as the zoom grows (16 at 25 %, 4 at 100 %, 2 from 150 %), and HandleRect
// puts the point at the centre: (10, 20) at 100 % gives 10 - 4 .. 10 + 4 by 20 - 4 .. 20 + 4. Zoom
// 0 still gives a positive size.
TEST(Handles, HalfSizePerZoomLevel) {
    const std::array<std::array<int, 2>, 6> cases{{{25, 16}, {50, 8}, {75, 5}, {100, 4}, {150, 2}, {200, 2}}};
    for (const auto& c : cases) EXPECT_EQ(HandleHalfSize(c[0]), c[1]) << c[0];
    EXPECT_EQ(HandleRect({10, 20}, 100), (TRect{6, 16, 14, 24}));
    EXPECT_GT(HandleHalfSize(0), 0);  // no division by zero
}

// For 101 x 51 the middles use the truncated halves 50 and 25. The order is left, right, bottom
// and top middles, then top-left, bottom-right, bottom-left and top-right corners; a handle number
// outside 0..7 gives (0, 0).
TEST(Handles, LocalPointsUseTruncatedHalves) {
    const TPoint expected[8] = {{0, 25}, {101, 25}, {50, 51}, {50, 0}, {0, 0}, {101, 51}, {0, 51}, {101, 0}};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(HandlePoint(101, 51, k), expected[k]) << k;
    EXPECT_EQ(HandlePoint(101, 51, 8), TPoint{});
}

// The view offset is added to the turned point: handle 4 at (275, 75) becomes (265, 80) and then 4
// either way at 100 %, giving (261, 76, 269, 84). HandleAt counts the square's edges as inside and
// returns the lowest index that matches.
TEST_F(GeometryTest, SelectionHandlesFollowRotationAndViewOffset) {
    Box(200, 100, 100, 50, 90);
    doc.Selected = 0;
    std::array<TRect, kHandleCount> rects;
    for (int k = 0; k < kHandleCount; ++k) rects[size_t(k)] = SelectionHandleRect(doc, k, 100, -10, 5);
    // Handle 4, local (0, 0), sits at (275, 75), shifted by the view offset.
    EXPECT_EQ(rects[4], (TRect{261, 76, 269, 84}));
    // Handle 0, local (0, 25), sits at (250, 75).
    EXPECT_EQ(rects[0], (TRect{236, 76, 244, 84}));
    // Edges are part of the square.
    EXPECT_EQ(HandleAt(rects, 269, 84), 4);
    EXPECT_EQ(HandleAt(rects, 244, 76), 0);
    EXPECT_EQ(HandleAt(rects, 270, 84), -1);
    // A tiny box puts all handles on one spot: 0 is tried first.
    Box(50, 50, 2, 2, 0);
    for (int k = 0; k < kHandleCount; ++k) rects[size_t(k)] = SelectionHandleRect(doc, k, 25, 0, 0);
    EXPECT_EQ(HandleAt(rects, 52, 52), 0);
}

}  // namespace
}  // namespace vesk
