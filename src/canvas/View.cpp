#include "canvas/View.h"

#include <algorithm>

#include "document/Saturate.h"
#include "raster/Picture.h"

namespace vesk {
namespace {

int SafeZoom(int percent) { return percent > 0 ? percent : kDefaultZoom; }

// One scroll bar. `extent` is the canvas's far edge (Right or Bottom),
// `space` the screen pixels available, `margin` the room left past the edge.
//
// The bar is shown when the zoomed extent, extent * Z / 100, is larger than
// the space. Its range maximum is in work-bitmap pixels (100 % scale): the
// screen shows space * 100 / Z work pixels, so the maximum
//     M = extent + margin - space * 100 / Z   (at least 0)
// lets the view reach the canvas's far edge plus the margin at every zoom
// level. At 100 % it is extent - space + margin.
ScrollBarState LayoutScrollBar(int64_t extent, int64_t space, int64_t margin, int zoom, int position) {
    ScrollBarState bar;
    bar.Position = position;
    bar.Visible = extent * zoom / 100 > space;
    if (bar.Visible) {
        bar.Max = Saturate(std::max<int64_t>(0, extent + margin - space * 100 / zoom));
        bar.Position = std::clamp(position, 0, bar.Max);
    }
    return bar;
}

// One axis of ComputeZoomedArea: scaled size, target extent, source extent.
struct Axis {
    int scaled, target, source;
};
Axis ZoomAxis(int work, int screen, int zoom) {
    work = std::max(work, 0);
    screen = std::max(screen, 0);
    const int64_t scaled = int64_t(work) * zoom / 100;
    const int target = int(std::min<int64_t>(screen, scaled));
    int source = 0;
    if (scaled == work) {
        source = target;
    } else if (scaled > 0) {
        const int64_t covered = (int64_t(target) * work + scaled - 1) / scaled;  // ceil
        source = int(std::min<int64_t>(work, covered + 1));
    }
    return {Saturate(scaled), target, source};
}

}  // namespace

bool IsZoomLevel(int percent) {
    return std::find(kZoomLevels.begin(), kZoomLevels.end(), percent) != kZoomLevels.end();
}

TPoint ClampPictureSize(int64_t w, int64_t h) {
    w = std::clamp<int64_t>(w, 1, kMaxPictureSide);
    h = std::clamp<int64_t>(h, 1, kMaxPictureSide);
    const int64_t maxPixels = kMaxPictureBytes / 4;
    if (w * h > maxPixels) h = maxPixels / w;
    return {int32_t(w), int32_t(h)};
}

ViewLayout ComputeViewLayout(const ViewInput& in) {
    ViewLayout v;
    v.ZoomPercent = SafeZoom(in.ZoomPercent);
    v.PaletteWidth = in.PaletteWidth;
    const int64_t w = std::max<int64_t>(0, int64_t(in.ClientWidth) - in.PaletteWidth);
    const int64_t h = std::max<int64_t>(0, in.ClientHeight);
    v.Horizontal = LayoutScrollBar(in.CanvasRect.Right, w, 30, v.ZoomPercent, in.ScrollX);
    v.Vertical = LayoutScrollBar(in.CanvasRect.Bottom, h, 100, v.ZoomPercent, in.ScrollY);
    const TPoint screen = ClampPictureSize(w, h);
    v.ScreenWidth = screen.X;
    v.ScreenHeight = screen.Y;
    const TPoint work = ClampPictureSize(int64_t(in.CanvasRect.Right) + 300, int64_t(in.CanvasRect.Bottom) + 200);
    v.WorkWidth = work.X;
    v.WorkHeight = work.Y;
    return v;
}

TPoint ClientToView(int clientX, int clientY, int paletteWidth, int zoomPercent) {
    const int z = SafeZoom(zoomPercent);
    return {Saturate((int64_t(clientX) - paletteWidth) * 100 / z), Saturate(int64_t(clientY) * 100 / z)};
}

TPoint ClientToView(const ViewLayout& view, int clientX, int clientY) {
    return ClientToView(clientX, clientY, view.PaletteWidth, view.ZoomPercent);
}

TPoint ViewToWork(const ViewLayout& view, TPoint p) {
    return {SaturatingSub(p.X, view.ViewOffsetX()), SaturatingSub(p.Y, view.ViewOffsetY())};
}

TPoint ClientToWork(const ViewLayout& view, int clientX, int clientY) {
    return ViewToWork(view, ClientToView(view, clientX, clientY));
}

ZoomedArea ComputeZoomedArea(int workWidth, int workHeight, int screenWidth, int screenHeight, int zoomPercent) {
    const int z = SafeZoom(zoomPercent);
    const Axis x = ZoomAxis(workWidth, screenWidth, z);
    const Axis y = ZoomAxis(workHeight, screenHeight, z);
    return {x.scaled, y.scaled, TRect{0, 0, x.target, y.target}, TRect{0, 0, x.source, y.source}};
}

ZoomedArea ComputeZoomedArea(const ViewLayout& v) {
    return ComputeZoomedArea(v.WorkWidth, v.WorkHeight, v.ScreenWidth, v.ScreenHeight, v.ZoomPercent);
}

}  // namespace vesk
