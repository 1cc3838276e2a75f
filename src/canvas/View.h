#pragma once
// The view: zoom, scroll bars, the sizes of the work and screen pictures and
// the mapping from window pixels to picture coordinates. Plain C++, no Qt:
// the main window feeds in its sizes and scroll positions and applies the
// result to its widgets.
//
// Spaces, from the picture to the screen:
//  - work-bitmap coordinates: CanvasRect and every element box, 100 % scale;
//  - WorkBitmap pixels: point (x, y) is painted at (x + ViewOffsetX, y + ViewOffsetY);
//  - ScreenBitmap pixels: (s, t) shows WorkBitmap pixel (s * 100 / Z, t * 100 / Z);
//  - client pixels: ScreenBitmap sits at (P, 0), P being the palette width.
#include <array>
#include <cstdint>

#include "document/Element.h"

namespace vesk {

inline constexpr std::array<int, 6> kZoomLevels{25, 50, 75, 100, 150, 200};
inline constexpr int kDefaultZoom = 100;
bool IsZoomLevel(int percent);

struct ViewInput {
    int ClientWidth = 0;  // the main window's client area, palette included
    int ClientHeight = 0;
    int PaletteWidth = 0;  // the tool palette docked at the left edge; 0 before it exists
    int ZoomPercent = kDefaultZoom;
    TRect CanvasRect;
    int ScrollX = 0;  // current Horizontal position
    int ScrollY = 0;  // current Vertical position
};

// A scroll bar: minimum 0, page size 0, position in work-bitmap pixels.
struct ScrollBarState {
    bool Visible = false;
    int Max = 0;
    int Position = 0;  // kept as it was while the bar is hidden
    // The shift it gives the picture: -Position while visible, else 0.
    int Offset() const { return Visible ? -Position : 0; }
};

struct ViewLayout {
    int ZoomPercent = kDefaultZoom;  // always positive
    int PaletteWidth = 0;
    ScrollBarState Horizontal;  // horizontal, along the bottom edge
    ScrollBarState Vertical;    // vertical, along the right edge
    int ScreenWidth = 1;        // ScreenBitmap: client width - P by client height
    int ScreenHeight = 1;
    int WorkWidth = 1;  // WorkBitmap: (CanvasRect.Right + 300) x (CanvasRect.Bottom + 200)
    int WorkHeight = 1;

    int ViewOffsetX() const { return Horizontal.Offset(); }
    int ViewOffsetY() const { return Vertical.Offset(); }
};

// Lays the view out for the given window, zoom, canvas and scroll positions.
// Picture sizes are at least 1 x 1 and within the picture limits.
ViewLayout ComputeViewLayout(const ViewInput& in);

// A w x h picture size brought within the picture limits, each side at least 1
// (the height gives way when the area is too large).
TPoint ClampPictureSize(int64_t w, int64_t h);

// Mouse mapping, with division truncating toward zero. The view pixel is in
// WorkBitmap pixels of the current view (what the handle squares use); the
// work-bitmap point has the view offsets removed.
TPoint ClientToView(int clientX, int clientY, int paletteWidth, int zoomPercent);
TPoint ClientToView(const ViewLayout& view, int clientX, int clientY);
TPoint ViewToWork(const ViewLayout& view, TPoint viewPixel);
TPoint ClientToWork(const ViewLayout& view, int clientX, int clientY);

// What of WorkBitmap the screen shows. WorkBitmap is stretched, anchored at
// the top-left, to ScaledWidth x ScaledHeight = work size * zoom / 100;
// Target is the part of that which falls inside ScreenBitmap (the rest of
// the screen stays silver) and Source the WorkBitmap pixels that feed Target,
// including one pixel of margin for interpolation when the size changes.
struct ZoomedArea {
    int ScaledWidth = 0;
    int ScaledHeight = 0;
    TRect Target;  // ScreenBitmap pixels, Right and Bottom exclusive
    TRect Source;  // WorkBitmap pixels, Right and Bottom exclusive
};
ZoomedArea ComputeZoomedArea(int workWidth, int workHeight, int screenWidth, int screenHeight, int zoomPercent);
ZoomedArea ComputeZoomedArea(const ViewLayout& view);

}  // namespace vesk
