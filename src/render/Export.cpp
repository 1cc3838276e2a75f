/*
 * Builds the pictures that exports write: the canvas on white, a white copy of the canvas area
 * taken from a work picture, or the elements alone on transparency, cropped to where they are
 * drawn. Every path first gets its picture from MakeExportPicture, which rejects empty or
 * over-limit sizes and turns allocation failure into an error before anything is drawn.
 * DrawElements then draws with an offset that moves the area's top-left corner to 0,0.
 * TransparentCropRect computes the area that ComposeTransparent hands to ComposeTransparentArea.
 */
#include "render/Export.h"

#include <algorithm>
#include <exception>

#include "raster/Blend.h"
#include "render/Compositor.h"

namespace vesk {
namespace {

// 64-bit sides keep sums such as Left + Width from overflowing 32 bits.
struct Box {
    int64_t left = 0, top = 0, right = 0, bottom = 0;
    int64_t width() const { return right - left; }
    int64_t height() const { return bottom - top; }
};

Box CanvasBox(const TRect& c) { return {c.Left, c.Top, c.Right, c.Bottom}; }

// A transparent or white picture for an export of `box`'s size, or why not.
ExportResult MakeExportPicture(const Box& box, Rgba fill, Picture& out) {
    ExportResult result;
    const int64_t w = box.width(), h = box.height();
    // The checks go in order: no area first, then the size limits, then allocation.
    if (w < 1 || h < 1) {
        result.Error = "The canvas is empty (" + std::to_string(w) + " x " + std::to_string(h) +
                       " pixels): there is nothing to export.";
        return result;
    }
    if (!PictureSizeAllowed(w, h)) {
        result.Error = "The picture is too large to export: " + std::to_string(w) + " x " + std::to_string(h) +
                       " pixels (at most " + std::to_string(kMaxPictureSide) + " pixels a side and " +
                       std::to_string(kMaxPictureBytes >> 20) + " MiB).";
        return result;
    }
    // An allocation that throws is reported with the exception's text.
    try {
        out.reset(int(w), int(h), fill);
    } catch (const std::exception& error) {
        result.Error = error.what();
        return result;
    }
    result.Ok = true;
    return result;
}

}  // namespace

ExportResult ComposeCanvasForExport(const Document& doc, Picture& out) {
    const Box canvas = CanvasBox(doc.CanvasRect);
    ExportResult result = MakeExportPicture(canvas, kCanvasWhite, out);
    // With Left = 100 and Top = 50, an element at 100,50 is drawn at 0,0 of the export.
    if (result) DrawElements(doc, out, -canvas.left, -canvas.top);
    return result;
}

ExportResult CopyCanvasArea(const Picture& work, const TRect& c, Picture& out) {
    const Box canvas = CanvasBox(c);
    ExportResult result = MakeExportPicture(canvas, kCanvasWhite, out);
    if (!result) return result;
    // CopyPixels clips to both pictures: a canvas reaching past the work
    // picture keeps its white there.
    CopyPixels(out, 0, 0, work, c.Left, c.Top, out.width(), out.height());
    return result;
}

TRect TransparentCropRect(const Document& doc) {
    const TRect& c = doc.CanvasRect;
    // Starting the minimum above the maximum means that, when no element qualifies, the clamped
    // extent is at most zero for a canvas inside ±2000, and the whole canvas is returned.
    int64_t minX = 2000, minY = 2000, maxX = -2000, maxY = -2000;
    bool shadow = false;
    // The count is clamped to the table so a bad ElementCount cannot index past it.
    const int count = std::clamp(doc.ElementCount, 0, kLastIndex + 1);
    for (int i = 0; i < count; ++i) {
        const TElement& e = doc.Elements[i];
        if (e.Deleted || !e.Visible) continue;
        const int64_t l = e.Left, t = e.Top, w = e.Width, h = e.Height;
        // The test is inclusive, so an element whose edge lies exactly on the canvas edge still
        // counts.
        if (!(l <= c.Right && t <= c.Bottom && l + w >= c.Left && t + h >= c.Top)) continue;
        Box r{l, t, l + w, t + h};
        // A rotated element takes the square of side RotatedSide centred on its box: with w = 100,
        // h = 40 and d = 108, the square starts 4 left of and 34 above the box.
        if (e.Rotation != 0) {
            const int64_t d = e.RotatedSide;
            r.left = l - (d - w) / 2;
            r.top = t - (d - h) / 2;
            r.right = r.left + d;
            r.bottom = r.top + d;
        }
        minX = std::min(minX, r.left);
        minY = std::min(minY, r.top);
        maxX = std::max(maxX, r.right);
        maxY = std::max(maxY, r.bottom);
        if (e.ShadowOn) shadow = true;
    }
    // The margin grows only the right and bottom edges, and those are then clipped to the canvas.
    const int64_t margin = shadow ? kExportShadowMargin : kExportPlainMargin;
    maxX = std::min<int64_t>(maxX + margin, c.Right);
    maxY = std::min<int64_t>(maxY + margin, c.Bottom);
    minX = std::max<int64_t>(minX, c.Left);
    minY = std::max<int64_t>(minY, c.Top);
    if (maxX - minX < 1 || maxY - minY < 1) return c;
    return TRect{int32_t(minX), int32_t(minY), int32_t(maxX), int32_t(maxY)};
}

ExportResult ComposeTransparent(const Document& doc, Picture& out) {
    return ComposeTransparentArea(doc, TransparentCropRect(doc), out);
}

ExportResult ComposeTransparentArea(const Document& doc, const TRect& crop, Picture& out) {
    // Rgba{} fills the picture before drawing, giving the transparent background the export keeps.
    ExportResult result = MakeExportPicture(CanvasBox(crop), Rgba{}, out);
    if (result) DrawElements(doc, out, -int64_t(crop.Left), -int64_t(crop.Top));
    return result;
}

}  // namespace vesk
