/*
 * Pixel-level marks on a Picture. Rectangles can be averaged, filled or outlined, each clipped to
 * the picture, and a black-or-white mark colour is chosen by brightness. MarkPen draws patterned
 * one-pixel lines: MoveTo resets the pattern phase, and each LineTo continues it from the last
 * point, so a polyline keeps one dash rhythm. LineToContrast first picks the colour from the
 * pixels under the segment. Line walks only visit the steps that StepsInside finds can land in the
 * picture.
 */
#include "render/Marks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "canvas/Geometry.h"

namespace vesk {
namespace {

struct Span {
    int64_t first = 0, last = 0;  // last exclusive
    bool empty() const { return first >= last; }
};

// The columns (or rows) of [a, b) that lie inside 0..limit-1, whichever way
// round a and b are.
Span ClipSpan(int64_t a, int64_t b, int64_t limit) {
    // Example: a = 5, b = -3, limit 4 gives {0, 4}; a result whose first is not below its last is
    // empty.
    if (b < a) std::swap(a, b);
    return {std::max<int64_t>(a, 0), std::min<int64_t>(b, limit)};
}

// Steps i of a walk c(i) = start + i * delta / length, 0 <= i < steps, for
// which c(i) can round to a pixel inside 0..limit-1 (one step of slack each
// side; the caller still checks every pixel).
Span StepsInside(double start, double delta, double length, int64_t steps, int64_t limit) {
    if (steps <= 0) return {};
    if (delta == 0) {
        if (start < -1 || start > double(limit)) return {};
        return {0, steps};
    }
    // Solves c(t) = -1 and c(t) = limit for t. Example: start -10, delta 100, length 100, 100
    // steps, limit 50 gives t0 = 9 and t1 = 60, so steps 8..61 are walked instead of 0..99.
    double t0 = (-1.0 - start) * length / delta;
    double t1 = (double(limit) - start) * length / delta;
    if (t1 < t0) std::swap(t0, t1);
    const double lo = std::max(0.0, std::floor(t0) - 1);
    const double hi = std::min(double(steps), std::ceil(t1) + 2);
    if (!(lo < hi)) return {};
    return {int64_t(lo), int64_t(hi)};
}

Span Intersect(Span a, Span b) { return {std::max(a.first, b.first), std::min(a.last, b.last)}; }

}  // namespace

Rgba ContrastColour(double red, double green, double blue) {
    // White only when every channel is below 128, so (200, 10, 10) gives black.
    return red < 128 && green < 128 && blue < 128 ? kMarkWhite : kMarkBlack;
}

ColourAverage AverageArea(const Picture& picture, const TRect& area) {
    const Span xs = ClipSpan(area.Left, area.Right, picture.width());
    const Span ys = ClipSpan(area.Top, area.Bottom, picture.height());
    if (xs.empty() || ys.empty()) return {};
    uint64_t r = 0, g = 0, b = 0;
    for (int64_t y = ys.first; y < ys.last; ++y) {
        const Rgba* row = picture.row(int(y));
        for (int64_t x = xs.first; x < xs.last; ++x) {
            r += row[x].r;
            g += row[x].g;
            b += row[x].b;
        }
    }
    // n is the clipped pixel count, which the empty test above keeps above zero.
    const double n = double((xs.last - xs.first) * (ys.last - ys.first));
    return {double(r) / n, double(g) / n, double(b) / n};
}

void FillArea(Picture& picture, const TRect& area, Rgba colour) {
    const Span xs = ClipSpan(area.Left, area.Right, picture.width());
    const Span ys = ClipSpan(area.Top, area.Bottom, picture.height());
    if (xs.empty() || ys.empty()) return;
    for (int64_t y = ys.first; y < ys.last; ++y)
        std::fill(picture.row(int(y)) + xs.first, picture.row(int(y)) + xs.last, colour);
}

void OutlineArea(Picture& picture, const TRect& area, Rgba colour) {
    const int64_t l = std::min(area.Left, area.Right), r = std::max(area.Left, area.Right);
    const int64_t t = std::min(area.Top, area.Bottom), b = std::max(area.Top, area.Bottom);
    // A zero-width or zero-height area draws nothing; in a one-pixel-wide area the left and right
    // columns are the same column.
    if (l == r || t == b) return;
    auto fill = [&](int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
        const Span xs = ClipSpan(x0, x1, picture.width());
        const Span ys = ClipSpan(y0, y1, picture.height());
        if (xs.empty() || ys.empty()) return;
        for (int64_t y = ys.first; y < ys.last; ++y)
            std::fill(picture.row(int(y)) + xs.first, picture.row(int(y)) + xs.last, colour);
    };
    fill(l, t, r, t + 1);  // top row
    fill(l, b - 1, r, b);  // bottom row
    fill(l, t, l + 1, b);  // left column
    fill(r - 1, t, r, b);  // right column
}

bool MarkPen::PatternOn(int64_t step) const {
    switch (Style) {
    case MarkStyle::Solid: return true;
    case MarkStyle::Dotted: return step % 2 == 0;
    case MarkStyle::DashDotDot: {
        // dash 3, gap 1, dot, gap 1, dot, gap 1
        const int64_t k = step % 8;
        return k <= 2 || k == 4 || k == 6;
    }
    }
    // Reached only for a Style outside the listed cases.
    return true;
}

void MarkPen::MoveTo(TPoint p) {
    pos_ = p;
    phase_ = 0;
}

void MarkPen::LineTo(TPoint p) {
    const TPoint a = pos_;
    pos_ = p;
    const int64_t dx = int64_t(p.X) - a.X, dy = int64_t(p.Y) - a.Y;
    // n, the larger of |dx| and |dy|, gives one step per pixel along the longer axis.
    const int64_t n = std::max(std::abs(dx), std::abs(dy));
    if (n == 0) return;
    const double len = double(n);
    const Span steps = Intersect(StepsInside(a.X, double(dx), len, n, target_.width()),
                                 StepsInside(a.Y, double(dy), len, n, target_.height()));
    // Steps run from 0 to n-1, so the end point is left for the next segment. Example: (0,0) to
    // (3,1) gives n = 3 and pixels (0,0), (1,0), (2,1).
    for (int64_t i = steps.first; i < steps.last; ++i) {
        if (!PatternOn(phase_ + i)) continue;
        const int64_t x = a.X + int64_t(std::nearbyint(double(i) * double(dx) / len));
        const int64_t y = a.Y + int64_t(std::nearbyint(double(i) * double(dy) / len));
        if (x >= 0 && y >= 0 && x < target_.width() && y < target_.height()) target_.at(int(x), int(y)) = Colour;
    }
    // The phase advances by the whole segment, clipped steps included, so the pattern does not
    // shift when part of a line lies off the picture.
    phase_ += n;
}

Rgba LineContrastColour(const Picture& picture, TPoint a, TPoint b) {
    return LineContrastColour(picture, a, b, PixelRect{0, 0, picture.width(), picture.height()});
}

Rgba LineContrastColour(const Picture& picture, TPoint a, TPoint b, const PixelRect& sampled) {
    const int left = std::max(sampled.left, 0), top = std::max(sampled.top, 0);
    const int right = std::min(sampled.right, picture.width()), bottom = std::min(sampled.bottom, picture.height());
    const TPointF fa{float(a.X), float(a.Y)}, fb{float(b.X), float(b.Y)};
    const double length = PointDistance(fa, fb);
    // A zero length, like finding no sample inside the sampled rectangle, gives ContrastColour(0,
    // 0, 0), which is white.
    if (!(length > 0)) return ContrastColour(0, 0, 0);
    const double dx = double(b.X) - a.X, dy = double(b.Y) - a.Y;
    const int64_t samples = int64_t(std::nearbyint(length)) + 1;  // k = 0 .. round(L)
    const Span ks = Intersect(StepsInside(a.X, dx, length, samples, picture.width()),
                              StepsInside(a.Y, dy, length, samples, picture.height()));
    uint64_t r = 0, g = 0, bl = 0, count = 0;
    for (int64_t k = ks.first; k < ks.last; ++k) {
        const int64_t x = int64_t(std::nearbyint(a.X + double(k) * dx / length));
        const int64_t y = int64_t(std::nearbyint(a.Y + double(k) * dy / length));
        // Samples outside `sampled`, already cut to the picture, are skipped and not counted.
        if (x < left || y < top || x >= right || y >= bottom) continue;
        const Rgba p = picture.at(int(x), int(y));
        r += p.r;
        g += p.g;
        bl += p.b;
        ++count;
    }
    if (count == 0) return ContrastColour(0, 0, 0);
    return ContrastColour(double(r) / double(count), double(g) / double(count), double(bl) / double(count));
}

void MarkPen::LineToContrast(TPoint p) {
    // The colour is chosen from the picture before this segment is drawn on it, reading only
    // within sampled_.
    Colour = LineContrastColour(target_, pos_, p, sampled_);
    LineTo(p);
}

}  // namespace vesk
