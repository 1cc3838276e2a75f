#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "raster/Angle.h"
#include "raster/Blend.h"
#include "raster/Linear.h"
#include "raster/Reference.h"
#include "raster/Transform.h"

namespace vesk {

namespace {

// The smallest box holding every pixel of a picture that is not fully
// transparent (empty when there is none).
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return left >= right || top >= bottom; }
};

Box ContentBox(const Picture& p) {
    Box box{p.width(), p.height(), 0, 0};
    const std::vector<RowSpan> spans = ContentSpans(p);
    for (int y = 0; y < p.height(); ++y) {
        const RowSpan r = spans[size_t(y)];
        if (r.first >= r.last) continue;
        box.left = std::min(box.left, r.first);
        box.right = std::max(box.right, r.last);
        box.top = std::min(box.top, y);
        box.bottom = y + 1;
    }
    return box;
}

// The columns of a result row (py: its centre's offset from cy) whose
// sample can touch the content box: the sample (fx, fy) takes the source
// pixels floor(fx) .. floor(fx) + 1 across, so it reads content only for fx
// in [left - 1, right) and fy in [top - 1, bottom). Both are linear in the
// column; the range is widened by two columns against rounding, and every
// column in it is still checked pixel by pixel.
RowSpan Sampling(const Box& content, int w, double s, double c, double cx, double cy, double py) {
    double lo = 0, hi = w;
    // fx = ax + c * x, fy = ay - s * x
    const double ax = cx + c * (0.5 - cx) + s * py - 0.5;
    const double ay = cy - s * (0.5 - cx) + c * py - 0.5;
    auto narrow = [&](double a, double slope, double from, double to) {
        if (std::fabs(slope) < 1e-12) {
            if (!(a >= from && a < to)) hi = lo;  // constant: every column or none
            return;
        }
        double x0 = (from - a) / slope, x1 = (to - a) / slope;
        if (x0 > x1) std::swap(x0, x1);
        lo = std::max(lo, x0);
        hi = std::min(hi, x1);
    };
    narrow(ax, c, content.left - 1.0, double(content.right));
    narrow(ay, -s, content.top - 1.0, double(content.bottom));
    if (!(lo < hi)) return {};
    const int first = int(std::clamp(std::floor(lo) - 2.0, 0.0, double(w)));
    const int last = int(std::clamp(std::ceil(hi) + 2.0, 0.0, double(w)));
    return {first, last};
}

// The turned picture's pixel x of a row whose centre lies py below cy:
// the result pixel centre p reads the source at R(-angle)(p - c) + c, in
// pixel-centre coordinates of the source, from its four nearest pixels in
// linear light weighted by alpha. Transparent where they all are.
Rgba TurnedPixel(const Picture& src, const float* lin, double s, double c, double cx, double cy, double py, int x) {
    const int w = src.width(), h = src.height();
    const double px = x + 0.5 - cx;
    const double fx = cx + c * px + s * py - 0.5;
    const double fy = cy - s * px + c * py - 0.5;
    if (!(fx > -1.0 && fx < w && fy > -1.0 && fy < h)) return Rgba{};  // all four outside
    // fx, fy > -1 here, so truncating the value shifted by one floors it
    // (without a library call on a plain x86-64 build).
    const int x0 = int(fx + 1.0) - 1, y0 = int(fy + 1.0) - 1;
    const double flx = x0, fly = y0;
    const float tx = float(fx - flx), ty = float(fy - fly);
    // The four source pixels around the sample; outside ones are transparent.
    auto at = [&](int sx, int sy) { return (sx < 0 || sy < 0 || sx >= w || sy >= h) ? Rgba{} : src.at(sx, sy); };
    const Rgba p00 = at(x0, y0), p10 = at(x0 + 1, y0), p01 = at(x0, y0 + 1), p11 = at(x0 + 1, y0 + 1);
    if ((p00.a | p10.a | p01.a | p11.a) == 0) return Rgba{};  // nothing to sample
    float a = 0, r = 0, g = 0, b = 0;
    auto tap = [&](Rgba p, float weight) {
        const float wa = weight * float(p.a);
        a += wa;
        r += wa * lin[p.r];
        g += wa * lin[p.g];
        b += wa * lin[p.b];
    };
    tap(p00, (1 - tx) * (1 - ty));
    tap(p10, tx * (1 - ty));
    tap(p01, (1 - tx) * ty);
    tap(p11, tx * ty);
    return FinishWeighted(a, r, g, b);
}

// The turn; `everyColumn` visits every result pixel, as the reference does,
// instead of only the columns whose samples can reach the content.
Picture Turn(const Picture& src, double degrees, double cx, double cy, bool everyColumn) {
    Picture out(src.width(), src.height());
    if (src.empty() || !std::isfinite(degrees) || !std::isfinite(cx) || !std::isfinite(cy)) return out;
    double s, c;
    SinCosDegrees(degrees, s, c);
    const int w = src.width(), h = src.height();
    const float* lin = LinearFloatTable();
    const Box content = everyColumn ? Box{0, 0, w, h} : ContentBox(src);
    if (content.empty()) return out;
    for (int y = 0; y < h; ++y) {
        const double py = y + 0.5 - cy;
        Rgba* dst = out.row(y);
        const RowSpan xs = everyColumn ? RowSpan{0, w} : Sampling(content, w, s, c, cx, cy, py);
        for (int x = xs.first; x < xs.last; ++x) dst[x] = TurnedPixel(src, lin, s, c, cx, cy, py, x);
    }
    return out;
}

}  // namespace

Picture RotatePicture(const Picture& src, double degrees, double cx, double cy) {
    return Turn(src, degrees, cx, cy, false);
}

Picture RotatePictureReference(const Picture& src, double degrees, double cx, double cy) {
    return Turn(src, degrees, cx, cy, true);
}

}  // namespace vesk
