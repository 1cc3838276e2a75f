#pragma once
// Geometry of rotated element boxes: turning vectors, mapping box-local points
// to work-bitmap coordinates, the eight handles and the hit tests.
// Plain arithmetic, no Qt. Every intermediate result is kept as a 32-bit
// float; only the trigonometry and the additions inside one formula are done
// in double, so results match the editor's float arithmetic bit for bit.
#include <array>
#include <cstdint>

#include "document/Document.h"

namespace vesk {

struct TPointF {
    float x = 0;
    float y = 0;
    friend bool operator==(const TPointF&, const TPointF&) = default;
};

// (p.x cos t - p.y sin t, p.x sin t + p.y cos t); y grows downward, so a
// positive angle turns clockwise on the screen.
TPointF RotatePoint(TPointF p, float theta);

// Degrees to radians as the editor stores it: angle / 180 * pi, as a float.
float DegreesToRadians(double degrees);

// Work-bitmap point of the box-local point (lx, ly) of an element, turned by
// `angleDegrees` (default: the element's Rotation) about the box centre
// (Left + Width / 2, Top + Height / 2).
TPointF ElementCorner(const TElement& e, double lx, double ly, double angleDegrees);
TPointF ElementCorner(const TElement& e, int lx, int ly);
// Same for entry `index` of the table; (0, 0) for an index outside the table.
TPointF ElementCorner(const Document& doc, int index, int lx, int ly);
TPointF ElementCorner(const Document& doc, int index, int lx, int ly, double angleDegrees);

// Centre of an element's box, a whole-pixel point.
TPoint ElementCentre(const TElement& e);

// Round to nearest, halves to even; saturates at the 32-bit range.
int32_t RoundCoord(float v);
TPoint RoundPoint(TPointF q);
// (dx + round(q.x), dy + round(q.y)).
TPoint OffsetRound(int dx, int dy, TPointF q);

float PointDistance(TPointF a, TPointF b);

struct SegmentDistance {
    float Distance = 0;
    TPointF Nearest;  // the point of the segment nearest to p
};
// Distance from p to the segment ab; a segment shorter than 0.00001 is the point a.
SegmentDistance PointToSegmentDistance(TPointF p, TPointF a, TPointF b);

// The work-bitmap point lies in the element's rotated box, edges included.
bool InsideElement(const TElement& e, int x, int y);
// False for an index outside the table.
bool InsideElement(const Document& doc, int index, int x, int y);

// The point is within 1 pixel of the selected element's rotated frame
// (false when nothing valid is selected).
bool NearSelectionFrame(const Document& doc, int x, int y);

// -1, or the number of the canvas corner (distance < 2) or edge (distance < 1)
// under the point, numbered like the handles: corners 7, 5, 6, 4 are each
// tried before the edge that ends at them (top 3, right 1, bottom 2, left 0).
int CanvasBorderHit(const TRect& canvas, TPointF p);
int CanvasBorderHit(const Document& doc, int x, int y);

// Handles 0..7: middles of left, right, bottom, top edge, then the corners
// top-left, bottom-right, bottom-left, top-right.
inline constexpr int kHandleCount = 8;
// Box-local point of handle k of a W x H box; (0, 0) for k outside 0..7.
TPoint HandlePoint(int w, int h, int k);
// Half the side of a handle square in work-bitmap pixels: 400 / zoom.
int HandleHalfSize(int zoomPercent);
// The square (px - e, py - e, px + e, py + e) around a handle centre.
TRect HandleRect(TPoint centre, int zoomPercent);
// Square of handle k of the selected element in work-bitmap pixels of the
// view (shifted by the view offsets ox, oy). Empty rect when nothing valid is selected.
TRect SelectionHandleRect(const Document& doc, int k, int zoomPercent, int ox, int oy);
// First handle (0..7) whose square holds the view pixel (x, y), edges
// included; -1 for none.
int HandleAt(const std::array<TRect, kHandleCount>& rects, int x, int y);

// The handles by name; each is its number above, None is -1. The canvas
// edges and corners (CanvasBorderHit) use the same names.
enum class Handle { None = -1, Left, Right, Bottom, Top, TopLeft, BottomRight, BottomLeft, TopRight };
inline Handle HandleNumbered(int k) { return k >= 0 && k < kHandleCount ? Handle(k) : Handle::None; }

// A box by its edges, wide enough that moving an edge never overflows.
struct Edges {
    int64_t Left = 0;
    int64_t Top = 0;
    int64_t Right = 0;
    int64_t Bottom = 0;
    friend bool operator==(const Edges&, const Edges&) = default;
};
// The edges a handle drags moved by (dx, dy): a side handle moves its edge,
// a corner the two edges that meet there. None moves nothing.
Edges ApplyHandleDelta(Edges box, Handle handle, int64_t dx, int64_t dy);

}  // namespace vesk
