/*
 * Hit-tests the Layers list, sizes its thumbnails and turns a row drag into list positions and
 * into swaps in the document's element table. Every function works from the element count, the row
 * height and pointer coordinates; only MoveByDrag touches the document.
 */
#include "toolboxes/LayersGeometry.h"

#include <cmath>

#include "document/Document.h"

namespace vesk {

// A y on a row boundary hits no row: with 3 elements, y = 50 is inside neither element 1 (50..100)
// nor element 2 (0..50), so the result is -1.
int HitRow(int elementCount, int y) {
    for (int i = 0; i < elementCount; ++i) {
        const int top = RowTop(elementCount, i);
        if (top < y && y < top + kRowHeight) return i;
    }
    return -1;
}

RowColumn ColumnAt(int x) {
    if (x > kHideX && x <= kLockX) return RowColumn::Hide;
    if (x > kLockX && x <= kThumbX) return RowColumn::Lock;
    return RowColumn::Select;
}

ThumbSize ThumbnailSize(int32_t width, int32_t height, int listRight) {
    if (int64_t(width) * height == 0) return {};
    double h = kThumbHeight;
    double w = kThumbHeight * double(width) / double(height);
    // Example: a 400 x 100 box wants a width of 168; with listRight 226 the limit is 141, so the
    // thumbnail becomes 141 x 35.25.
    const double limit = double(listRight) - kThumbX - kThumbRightMargin;
    if (w > limit) {
        w = limit;
        h = double(height) / double(width) * w;
    }
    if (!(w > 0 && h > 0)) return {};
    return {w, h};
}

ThumbPixels RoundThumbnail(ThumbSize size) {
    // nearbyint rounds halves to even in the default rounding mode.
    return {int(std::nearbyint(size.w)), int(std::nearbyint(size.h))};
}

DragPosition DragAt(int elementCount, int dragged, int pressY, int y) {
    DragPosition d;
    d.top = RowTop(elementCount, dragged) - (pressY - y);
    d.under = elementCount - 1 - d.top / kRowHeight;  // truncates toward zero
    d.markY = (elementCount - d.under) * kRowHeight;
    return d;
}

int DragSteps(int elementCount, int dragged, int pressY, int y) {
    const int top = RowTop(elementCount, dragged) - (pressY - y);
    int steps = (elementCount - 1 - top / kRowHeight) - dragged;
    // While the floating row is below the top edge, an upward drag loses one place: with count 3,
    // dragged 0 and top 40, steps is 2 - 0 = 2, cut to 1.
    if (top > 0 && steps > 0) --steps;
    return steps;
}

int MoveByDrag(Document& doc, int dragged, int steps) {
    const int count = doc.ElementCount;
    if (steps == 0 || dragged < 0 || dragged >= count) return dragged;
    const int dir = steps > 0 ? 1 : -1;
    const int target = dragged + steps;
    int p = dragged;
    for (;;) {
        int q = p + dir;
        while (q > 0 && q < count - 1 && doc.Elements[q].Deleted) q += dir;
        if (q < 0 || q >= count) break;  // already at the end of the table
        SwapElements(doc, p, q);
        doc.Selected = q;
        doc.EditedWithoutHistory = true;  // a reorder records no command line
        p = q;
        const bool reached = dir > 0 ? q >= target : q <= target;
        if (reached || q == 0 || q == count - 1) break;
    }
    return p;
}

}  // namespace vesk
