#pragma once
// Layout of the Layers list and the arithmetic of its row drag: plain
// functions of the element count and pointer positions, no widgets.
#include <cstdint>

namespace vesk {

class Document;

// Rows and columns of the list.
inline constexpr int kRowHeight = 50;
inline constexpr int kNumberX = 5;   // row number, at row top + 16
inline constexpr int kHideX = 20;    // "Hide" word; its click area is 20 < x <= 50
inline constexpr int kLockX = 50;    // "Lock" word; its click area is 50 < x <= 80
inline constexpr int kThumbX = 80;   // thumbnail or text label
inline constexpr int kWordDy = 4;    // "Hide" and "Lock" below the row top
inline constexpr int kLabelDy = 16;  // number, text label and slider below the row top
inline constexpr int kThumbDy = 6;   // thumbnail below the row top
inline constexpr double kThumbHeight = 42.0;
inline constexpr int kThumbRightMargin = 5;
inline constexpr int kListMargin = 4;  // the rows end 4 pixels before the list's right edge
inline constexpr int kInitialListRight = 226;

// The opacity slider on the selected row.
inline constexpr int kSliderX = 18;
inline constexpr int kSliderWidth = 60;
inline constexpr int kSliderHeight = 25;

// The window and its scroll box.
inline constexpr int kFormClientWidth = 229;
inline constexpr int kFormClientHeight = 431;
inline constexpr int kScrollBoxWidth = 230;

// Colours (red, green, blue).
struct ListColour {
    int r, g, b;
};
inline constexpr ListColour kSelectedRowColour{222, 232, 245};
inline constexpr ListColour kInactiveWordColour{212, 222, 222};

// Top of the row of element `index`: the front-most element is the top row.
inline int RowTop(int elementCount, int index) { return (elementCount - 1 - index) * kRowHeight; }
// The number shown on the row of element `index` (the top row is 1).
inline int RowNumber(int elementCount, int index) { return elementCount - index; }

// The element whose row holds y strictly inside (top < y < top + 50), or -1.
int HitRow(int elementCount, int y);

enum class RowColumn { Hide, Lock, Select };
RowColumn ColumnAt(int x);

// Size of a thumbnail for an element box of width x height, 42 high unless
// that would be wider than `listRight` - 85; the result is unrounded.
// Zero for a box with no area or no room.
struct ThumbSize {
    double w = 0, h = 0;
};
ThumbSize ThumbnailSize(int32_t width, int32_t height, int listRight);
// The size as drawn: both sides rounded to nearest (halves to even).
struct ThumbPixels {
    int w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
};
ThumbPixels RoundThumbnail(ThumbSize size);

// A row drag of element `dragged`, pressed at pressY and now at y.
struct DragPosition {
    int top = 0;    // the floating row's top, following the pointer
    int under = 0;  // the element under the floating row's top (may lie outside the table)
    int markY = 0;  // the insertion mark: the boundary below the row of `under`
};
DragPosition DragAt(int elementCount, int dragged, int pressY, int y);

// How many places a release at y moves the dragged element: positive toward
// the front, negative toward the back. An upward drag must pass a whole row
// per place while the floating row is still below the list's top edge.
int DragSteps(int elementCount, int dragged, int pressY, int y);

// Moves element `dragged` by `steps` live places, one swap at a time over the
// deleted entries in its way, keeping it selected; stops at either end of the
// table. Returns the element's new index (dragged itself when nothing moved).
int MoveByDrag(Document& doc, int dragged, int steps);

}  // namespace vesk
