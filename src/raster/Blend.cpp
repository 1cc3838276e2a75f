#include "raster/Blend.h"

#include <algorithm>
#include <cstring>

#include "raster/BlendPixel.h"
#include "raster/BlendRow.h"
#include "raster/Gamma.h"
#include "raster/Reference.h"

namespace vesk {

namespace {

// Area where a w x h block placed at (x, y) meets a picture of size
// limitW x limitH; computed in 64 bits so that no offset can overflow.
struct Span {
    int64_t first, last;  // last exclusive
};
Span Clip(int64_t at, int64_t size, int64_t limit) {
    return Span{std::max<int64_t>(at, 0), std::min<int64_t>(at + size, limit)};
}

// Rows of src placed at (x, y) that fall inside dst and inside `clip`:
// fn(dst pixels, src pixels, n, source row, source column of the first).
template <typename RowFn>
void ForEachClippedRow(Picture& dst, const Picture& src, int x, int y, const PixelRect& clip, RowFn&& fn) {
    Span xs = Clip(x, src.width(), std::min(dst.width(), clip.right));
    Span ys = Clip(y, src.height(), std::min(dst.height(), clip.bottom));
    xs.first = std::max<int64_t>(xs.first, clip.left);
    ys.first = std::max<int64_t>(ys.first, clip.top);
    if (xs.first >= xs.last || ys.first >= ys.last) return;
    const int n = int(xs.last - xs.first), sx = int(xs.first - x);
    for (int64_t dy = ys.first; dy < ys.last; ++dy) {
        const int sy = int(dy - y);
        fn(dst.row(int(dy)) + xs.first, src.row(sy) + sx, n, sy, sx);
    }
}

}  // namespace

Rgba BlendOver(Rgba dst, Rgba src) { return BlendPixel(dst, src, GammaExpandTable(), GammaCompressTable()); }

void DrawPicture(Picture& dst, const Picture& src, int x, int y) {
    DrawPicture(dst, src, x, y, PixelRect{0, 0, dst.width(), dst.height()});
}

void DrawPicture(Picture& dst, const Picture& src, int x, int y, const PixelRect& clip) {
    if (&dst == &src) {            // drawing a picture onto itself: read from a copy
        const Picture copy = src;  // NOLINT(performance-unnecessary-copy-initialization): dst is src
        DrawPicture(dst, copy, x, y, clip);
        return;
    }
    const BlendRowFn row = ChosenBlendRow();
    BlendCache cache;
    ForEachClippedRow(dst, src, x, y, clip, [&](Rgba* d, const Rgba* s, int n, int, int) { row(d, s, n, cache); });
}

std::vector<RowSpan> ContentSpans(const Picture& p) {
    std::vector<RowSpan> spans(size_t(p.height()));
    for (int y = 0; y < p.height(); ++y) {
        const Rgba* row = p.row(y);
        int first = 0, last = p.width();
        while (first < last && row[first].a == 0) ++first;
        while (last > first && row[last - 1].a == 0) --last;
        spans[size_t(y)] = RowSpan{first, last};
    }
    return spans;
}

void DrawPicture(Picture& dst, const Picture& src, int x, int y, const PixelRect& clip,
                 const std::vector<RowSpan>& spans) {
    if (&dst == &src || spans.size() != size_t(src.height())) {
        DrawPicture(dst, src, x, y, clip);
        return;
    }
    const BlendRowFn row = ChosenBlendRow();
    BlendCache cache;
    ForEachClippedRow(dst, src, x, y, clip, [&](Rgba* d, const Rgba* s, int n, int sy, int sx) {
        const RowSpan span = spans[size_t(sy)];
        const int first = std::max(span.first, sx), last = std::min(span.last, sx + n);
        if (first < last) row(d + (first - sx), s + (first - sx), last - first, cache);
    });
}

void DrawPictureReference(Picture& dst, const Picture& src, int x, int y) {
    const Picture copy = src;  // NOLINT(performance-unnecessary-copy-initialization): dst may be src
    ForEachClippedRow(dst, copy, x, y, PixelRect{0, 0, dst.width(), dst.height()},
                      [&](Rgba* d, const Rgba* s, int n, int, int) {
                          for (int i = 0; i < n; ++i) d[i] = BlendOver(d[i], s[i]);
                      });
}

void CopyPixels(Picture& dst, int dx, int dy, const Picture& src, int sx, int sy, int w, int h) {
    if (w <= 0 || h <= 0) return;
    // Trim the block to the source first, then to the destination.
    int64_t x0 = sx, y0 = sy, x1 = int64_t(sx) + w, y1 = int64_t(sy) + h;
    int64_t ox = int64_t(dx) - sx, oy = int64_t(dy) - sy;  // source -> destination offset
    x0 = std::max<int64_t>({x0, 0, -ox});
    y0 = std::max<int64_t>({y0, 0, -oy});
    x1 = std::min<int64_t>({x1, src.width(), dst.width() - ox});
    y1 = std::min<int64_t>({y1, src.height(), dst.height() - oy});
    if (x0 >= x1 || y0 >= y1) return;
    const size_t bytes = size_t(x1 - x0) * sizeof(Rgba);
    // memmove: source and destination may be the same picture.
    if (&dst == &src && oy > 0) {
        for (int64_t y = y1 - 1; y >= y0; --y)
            std::memmove(dst.row(int(y + oy)) + (x0 + ox), src.row(int(y)) + x0, bytes);
    } else {
        for (int64_t y = y0; y < y1; ++y) std::memmove(dst.row(int(y + oy)) + (x0 + ox), src.row(int(y)) + x0, bytes);
    }
}

}  // namespace vesk
