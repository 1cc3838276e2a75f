/*
 * Maps box-local points of an element to work-bitmap points by turning them about the box centre,
 * and builds the hit tests on that mapping. InsideElement calls ElementCorner with the negated
 * angle to turn a point back into the unturned box, NearSelectionFrame maps the four corners to
 * test the frame's sides, and SelectionHandleRect maps a handle's local point before making its
 * square. The float vector helpers and PointToSegmentDistance serve the frame and canvas border
 * tests. The handle numbering of HandlePoint is shared with CanvasBorderHit, HandleAt and
 * ApplyHandleDelta through the Handle enum.
 */
#include "canvas/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "document/Saturate.h"

namespace vesk {
namespace {

// The vector helpers: each result is stored as a float.
TPointF Sub(TPointF b, TPointF a) { return {float(double(b.x) - a.x), float(double(b.y) - a.y)}; }
float Dot(TPointF a, TPointF b) { return float(double(a.x) * b.x + double(a.y) * b.y); }
TPointF Blend(TPointF a, TPointF b, float t) {
    return {float(a.x * (1.0 - t) + double(b.x) * t), float(a.y * (1.0 - t) + double(b.y) * t)};
}

// Selected must lie in 0..kLastIndex before Elements is indexed; any other value makes the callers
// return false or an empty rect.
bool ValidSelection(const Document& doc) { return doc.Selected >= 0 && doc.Selected <= kLastIndex; }

}  // namespace

TPointF RotatePoint(TPointF p, float theta) {
    const double c = std::cos(double(theta));
    const double s = std::sin(double(theta));
    return {float(p.x * c - p.y * s), float(p.x * s + p.y * c)};
}

float DegreesToRadians(double degrees) { return float(degrees / 180.0 * std::numbers::pi); }

TPointF ElementCorner(const TElement& e, double lx, double ly, double angleDegrees) {
    TPointF q;
    if (angleDegrees == 0) {
        q = {float(lx), float(ly)};
    } else {
        const float theta = DegreesToRadians(angleDegrees);
        // The centre uses integer halves: a box 101 wide turns about local x 50, not 50.5.
        const int32_t cx = e.Width / 2;
        const int32_t cy = e.Height / 2;
        const TPointF d{float(lx - cx), float(ly - cy)};
        const TPointF r = RotatePoint(d, theta);
        q = {float(cx + double(r.x)), float(cy + double(r.y))};
    }
    return {float(e.Left + double(q.x)), float(e.Top + double(q.y))};
}

TPointF ElementCorner(const TElement& e, int lx, int ly) {
    return ElementCorner(e, double(lx), double(ly), double(e.Rotation));
}

TPointF ElementCorner(const Document& doc, int index, int lx, int ly) {
    if (!ArrElements::InTable(index)) return {};
    return ElementCorner(doc.Elements[index], lx, ly);
}

TPointF ElementCorner(const Document& doc, int index, int lx, int ly, double angleDegrees) {
    if (!ArrElements::InTable(index)) return {};
    return ElementCorner(doc.Elements[index], double(lx), double(ly), angleDegrees);
}

TPoint ElementCentre(const TElement& e) {
    return {SaturatingAdd(e.Left, e.Width / 2), SaturatingAdd(e.Top, e.Height / 2)};
}

int32_t RoundCoord(float v) {
    const double r = std::nearbyint(double(v));
    // NaN gives 0; values beyond the int32 range clamp to its ends, so the cast below never
    // overflows.
    if (std::isnan(r)) return 0;
    if (r <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (r >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return int32_t(r);
}

TPoint RoundPoint(TPointF q) { return {RoundCoord(q.x), RoundCoord(q.y)}; }

TPoint OffsetRound(int dx, int dy, TPointF q) {
    return {SaturatingAdd(RoundCoord(q.x), dx), SaturatingAdd(RoundCoord(q.y), dy)};
}

float PointDistance(TPointF a, TPointF b) {
    const double dx = double(a.x) - b.x;
    const double dy = double(a.y) - b.y;
    return float(std::sqrt(dx * dx + dy * dy));
}

SegmentDistance PointToSegmentDistance(TPointF p, TPointF a, TPointF b) {
    const float len = PointDistance(a, b);
    float t = 0;
    TPointF nearest = a;
    // Below 0.00001 the divisions by len below would blow up, so the nearest point stays a.
    if (!(len < 0.00001)) {
        // t: signed distance of the foot point from a along ab.
        t = float(double(Dot(Sub(b, a), Sub(p, a))) / len);
        // Dividing t by len turns the distance along ab into the fraction Blend takes; a at (0,0),
        // b at (10,0) and p at (4,3) give t 4, nearest (4,0) and distance 3.
        nearest = Blend(a, b, float(double(t) / len));
        if (t < 0)
            nearest = a;
        else if (t > len)
            nearest = b;
    }
    return {PointDistance(p, nearest), nearest};
}

bool InsideElement(const TElement& e, int x, int y) {
    // Turn the point back into the unrotated box.
    const TPoint q = RoundPoint(ElementCorner(e, double(x) - e.Left, double(y) - e.Top, -double(e.Rotation)));
    // Edges count as inside: for a box at Left 10, Top 20, 100 by 50 and no turn, the point (110,
    // 70) gives qx 100 and qy 50 and is inside.
    const int64_t qx = int64_t(q.X) - e.Left;
    const int64_t qy = int64_t(q.Y) - e.Top;
    return qx >= 0 && qx <= e.Width && qy >= 0 && qy <= e.Height;
}

bool InsideElement(const Document& doc, int index, int x, int y) {
    return ArrElements::InTable(index) && InsideElement(doc.Elements[index], x, y);
}

bool NearSelectionFrame(const Document& doc, int x, int y) {
    if (!ValidSelection(doc)) return false;
    const TElement& e = doc.Elements[doc.Selected];
    // The fifth point repeats the first, so four steps test the four sides of the turned frame and
    // close the loop.
    const TPoint local[5] = {{0, 0}, {e.Width, 0}, {e.Width, e.Height}, {0, e.Height}, {0, 0}};
    const TPointF p{float(x), float(y)};
    TPointF from = ElementCorner(e, local[0].X, local[0].Y);
    for (int i = 1; i < 5; ++i) {
        const TPointF to = ElementCorner(e, local[i].X, local[i].Y);
        if (PointToSegmentDistance(p, from, to).Distance < 1) return true;
        from = to;
    }
    return false;
}

int CanvasBorderHit(const TRect& c, TPointF p) {
    const TPointF tl{float(c.Left), float(c.Top)};
    const TPointF tr{float(c.Right), float(c.Top)};
    const TPointF br{float(c.Right), float(c.Bottom)};
    const TPointF bl{float(c.Left), float(c.Bottom)};
    struct Step {
        TPointF corner;
        int cornerHit;
        TPointF from, to;
        int edgeHit;
    };
    const Step steps[4] = {
        {tr, 7, tl, tr, 3},
        {br, 5, tr, br, 1},
        {bl, 6, br, bl, 2},
        {tl, 4, bl, tl, 0},
    };
    for (const Step& s : steps) {
        if (PointDistance(p, s.corner) < 2) return s.cornerHit;
        if (PointToSegmentDistance(p, s.from, s.to).Distance < 1) return s.edgeHit;
    }
    return -1;
}

int CanvasBorderHit(const Document& doc, int x, int y) {
    return CanvasBorderHit(doc.CanvasRect, TPointF{float(x), float(y)});
}

TPoint HandlePoint(int w, int h, int k) {
    switch (k) {
    case 0: return {0, h / 2};
    case 1: return {w, h / 2};
    case 2: return {w / 2, h};
    case 3: return {w / 2, 0};
    case 4: return {0, 0};
    case 5: return {w, h};
    case 6: return {0, h};
    case 7: return {w, 0};
    default: return {};
    }
}

// Zoom 100 gives 4, zoom 50 gives 8, zoom 300 gives 1 by integer division; zoom 0 or below is
// taken as 1, giving 400.
int HandleHalfSize(int zoomPercent) { return 400 / std::max(zoomPercent, 1); }

TRect HandleRect(TPoint centre, int zoomPercent) {
    // Held in 64 bits so that centre plus or minus the half size cannot overflow before Saturate
    // brings it back to the int32 range.
    const int64_t e = HandleHalfSize(zoomPercent);
    return {Saturate(centre.X - e), Saturate(centre.Y - e), Saturate(centre.X + e), Saturate(centre.Y + e)};
}

TRect SelectionHandleRect(const Document& doc, int k, int zoomPercent, int ox, int oy) {
    if (!ValidSelection(doc)) return {};
    const TElement& e = doc.Elements[doc.Selected];
    const TPoint local = HandlePoint(e.Width, e.Height, k);
    // The handle's local point is turned with the element, rounded to whole pixels, then shifted
    // by the view offsets.
    return HandleRect(OffsetRound(ox, oy, ElementCorner(e, local.X, local.Y)), zoomPercent);
}

Edges ApplyHandleDelta(Edges r, Handle h, int64_t dx, int64_t dy) {
    using enum Handle;
    // Corners take two of these branches, sides one; None matches none and returns the box
    // unchanged.
    if (h == Left || h == TopLeft || h == BottomLeft) r.Left += dx;
    if (h == Right || h == BottomRight || h == TopRight) r.Right += dx;
    if (h == Top || h == TopLeft || h == TopRight) r.Top += dy;
    if (h == Bottom || h == BottomRight || h == BottomLeft) r.Bottom += dy;
    return r;
}

int HandleAt(const std::array<TRect, kHandleCount>& rects, int x, int y) {
    // Squares are tried in handle order and the first wins, so where the squares of a small box
    // overlap, the lower number takes the press, e.g. the left middle handle 0 before corner 4.
    for (int k = 0; k < kHandleCount; ++k) {
        const TRect& r = rects[size_t(k)];
        if (x >= r.Left && x <= r.Right && y >= r.Top && y <= r.Bottom) return k;
    }
    return -1;
}

}  // namespace vesk
