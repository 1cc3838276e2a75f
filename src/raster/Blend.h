#pragma once
// Compositing: gamma-correct source-over, drawing at a point, stretching with
// the half-cosine resampler, and plain copies.
#include <vector>

#include "raster/Picture.h"

namespace vesk {

struct PixelRect {  // left, top inclusive; right, bottom exclusive
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Source over destination at full strength: colours mixed in linear light
// (gamma-expanded, weighted by alpha), alpha mixed linearly, straight alpha
// out. See BlendPixel.h for the exact integer formula.
Rgba BlendOver(Rgba dst, Rgba src);

// Where a row of a picture has pixels that are not fully transparent:
// columns first .. last - 1 (first == last for a row with none).
struct RowSpan {
    int first = 0, last = 0;
    friend bool operator==(const RowSpan&, const RowSpan&) = default;
};
// The spans of every row of `p`.
std::vector<RowSpan> ContentSpans(const Picture& p);

// Draws `src` onto `dst` with its top-left corner at (x, y), clipped to dst;
// every pixel as BlendOver gives it. Transparent and opaque stretches of the
// source are skipped and copied in blocks.
void DrawPicture(Picture& dst, const Picture& src, int x, int y);
// The same, drawing only inside `clip` (dst pixels, right and bottom exclusive).
void DrawPicture(Picture& dst, const Picture& src, int x, int y, const PixelRect& clip);
// The same, reading of each row only its span (ContentSpans of src): the
// fully transparent rest would leave dst as it is anyway.
void DrawPicture(Picture& dst, const Picture& src, int x, int y, const PixelRect& clip,
                 const std::vector<RowSpan>& spans);

// Resamples `src` to w x h with the half-cosine filter: enlarging interpolates
// the two nearest source pixels with weight (t + s(t))/2, reducing averages
// the covered source area weighted by coverage. Each axis enlarges or reduces
// on its own; colours are mixed in linear light weighted by alpha, so
// transparent pixels do not darken edges. Sizes <= 0 give an empty picture.
Picture Resample(const Picture& src, int w, int h);

// Stretches `src` into `rect` of `dst` (resample, then DrawPicture); when the
// size already matches it is drawn directly.
void StretchPicture(Picture& dst, const Picture& src, PixelRect rect);
// The same, drawing (and resampling) only inside `clip` (dst pixels).
void StretchPicture(Picture& dst, const Picture& src, PixelRect rect, const PixelRect& clip);

// Copies pixels without blending: the w x h area of src at (sx, sy) to dst at
// (dx, dy), clipped to both pictures.
void CopyPixels(Picture& dst, int dx, int dy, const Picture& src, int sx, int sy, int w, int h);

}  // namespace vesk
