/*
 * Resamples pictures one axis at a time. For each output column or row, BuildTaps lists the source
 * pixels it reads and their weights. ResampleRow applies the column taps to one source row,
 * weighting colours by alpha in linear light. ResampleRegion then sums those rows with the row
 * taps, reading them through a two-row RowCache, and FinishWeighted turns each sum back into a
 * pixel. StretchPicture resamples only the part of its rectangle that falls inside the destination
 * and the clip, then draws that part.
 */
#include "raster/Resample.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "raster/Blend.h"
#include "raster/Linear.h"

namespace vesk {

// Output positions o0 .. o1-1 of an axis of n source pixels stretched to m.
void BuildTaps(AxisTaps& taps, int n, int64_t m, int64_t o0, int64_t o1) {
    taps.first.clear();
    taps.index.clear();
    taps.weight.clear();
    taps.first.reserve(size_t(o1 - o0) + 1);
    auto add = [&](int64_t i, double w) {
        taps.index.push_back(int(i));
        taps.weight.push_back(float(w));
    };
    for (int64_t o = o0; o < o1; ++o) {
        taps.first.push_back(int(taps.index.size()));
        if (m == n) {
            add(o, 1.0);
        } else if (m > n) {
            // Enlarging: centre of the output pixel in source pixel-centre units.
            const double sx = (double(o) + 0.5) * double(n) / double(m) - 0.5;
            const double fl = std::floor(sx);
            const int64_t i0 = std::clamp<int64_t>(int64_t(fl), 0, n - 1);
            const int64_t i1 = std::clamp<int64_t>(int64_t(fl) + 1, 0, n - 1);
            // At the edges the clamp makes both neighbours the same pixel, which then takes the
            // whole weight.
            if (i0 == i1) {
                add(i0, 1.0);
            } else {
                const double w1 = HalfCosineWeight(sx - fl);
                add(i0, 1.0 - w1);
                add(i1, w1);
            }
        } else {
            // Reducing: the output pixel covers [o*n, (o+1)*n) in units of
            // 1/m source pixels; each source pixel counts by its overlap.
            const int64_t lo = o * n, hi = (o + 1) * n;
            // Example n = 3, m = 2, o = 0: the range is [0, 3), so source pixel 0 overlaps 2 units
            // (weight 2/3) and pixel 1 overlaps 1 unit (weight 1/3).
            for (int64_t k = lo / m; k * m < hi; ++k) {
                const int64_t overlap = std::min(hi, (k + 1) * m) - std::max(lo, k * m);
                if (overlap > 0) add(k, double(overlap) / double(n));
            }
        }
    }
    taps.first.push_back(int(taps.index.size()));
}

void ResampleRow(const Rgba* row, const int* first, const int* index, const float* weight, size_t n, float* out) {
    const float* lin = LinearFloatTable();
    for (size_t o = 0; o < n; ++o) {
        float a = 0, r = 0, g = 0, b = 0;
        for (int t = first[o]; t < first[o + 1]; ++t) {
            const Rgba p = row[index[t]];
            // Colour is summed weighted by tap weight times alpha, so a transparent pixel adds
            // nothing to the colour; lin maps each byte to linear light.
            const float wa = weight[t] * float(p.a);
            a += wa;
            r += wa * lin[p.r];
            g += wa * lin[p.g];
            b += wa * lin[p.b];
        }
        out[4 * o] = a;
        out[4 * o + 1] = r;
        out[4 * o + 2] = g;
        out[4 * o + 3] = b;
    }
}

namespace {

// The two most recent horizontally resampled rows: enough for both
// directions, since the rows an output row reads only move forward.
class RowCache {
public:
    RowCache(const Picture& src, const AxisTaps& tx, size_t width)
        : src_(src), tx_(tx), rows_{std::vector<float>(4 * width), std::vector<float>(4 * width)} {}

    const float* get(int y) {
        for (int s = 0; s < 2; ++s)
            if (index_[s] == y) return rows_[s].data();
        // Both slots start at -1 and fill first. After that, the smaller index is the older row,
        // since the rows an output row reads never go back.
        const int s = index_[0] < index_[1] ? 0 : 1;  // drop the older row
        ResampleRow(src_.row(y), tx_.first.data(), tx_.index.data(), tx_.weight.data(), tx_.first.size() - 1,
                    rows_[s].data());
        index_[s] = y;
        return rows_[s].data();
    }

private:
    const Picture& src_;
    const AxisTaps& tx_;
    std::vector<float> rows_[2];
    int index_[2] = {-1, -1};
};

}  // namespace

double HalfCosineWeight(double t) {
    // Example t = 0.75: s = 1 - 2 * 0.0625 = 0.875, so the weight is (0.75 + 0.875) / 2 = 0.8125,
    // mirroring 0.1875 at t = 0.25.
    const double s = t <= 0.5 ? 2.0 * t * t : 1.0 - 2.0 * (1.0 - t) * (1.0 - t);
    return (t + s) / 2.0;
}

Picture ResampleRegion(const Picture& src, int64_t w, int64_t h, int64_t left, int64_t top, int partW, int partH) {
    Picture out(partW, partH);
    // out starts transparent, so every early return still gives a part of the requested size.
    if (out.empty() || src.empty() || w <= 0 || h <= 0) return out;
    // Output columns and rows of the part that exist in the w x h result.
    const int64_t x0 = std::max<int64_t>(left, 0), x1 = std::min<int64_t>(left + partW, w);
    const int64_t y0 = std::max<int64_t>(top, 0), y1 = std::min<int64_t>(top + partH, h);
    if (x0 >= x1 || y0 >= y1) return out;

    AxisTaps tx, ty;
    BuildTaps(tx, src.width(), w, x0, x1);
    BuildTaps(ty, src.height(), h, y0, y1);
    const size_t width = size_t(x1 - x0);
    RowCache cache(src, tx, width);
    std::vector<float> sum(4 * width);
    for (int64_t y = y0; y < y1; ++y) {
        const size_t o = size_t(y - y0);
        std::fill(sum.begin(), sum.end(), 0.0f);
        // Each output row is the weighted sum of the horizontally resampled source rows its taps
        // name.
        for (int t = ty.first[o]; t < ty.first[o + 1]; ++t) {
            const float* row = cache.get(ty.index[t]);
            const float wy = ty.weight[t];
            for (size_t i = 0; i < 4 * width; ++i) sum[i] += wy * row[i];
        }
        // Result row y is row y - top of the part, and result column x0 is column x0 - left.
        Rgba* dst = out.row(int(y - top)) + (x0 - left);
        for (size_t i = 0; i < width; ++i)
            dst[i] = FinishWeighted(sum[4 * i], sum[4 * i + 1], sum[4 * i + 2], sum[4 * i + 3]);
    }
    return out;
}

Picture Resample(const Picture& src, int w, int h) {
    // A negative size becomes an empty picture, which ResampleRegion returns at once.
    return ResampleRegion(src, w, h, 0, 0, std::max(w, 0), std::max(h, 0));
}

void StretchPicture(Picture& dst, const Picture& src, PixelRect rect) {
    StretchPicture(dst, src, rect, PixelRect{0, 0, dst.width(), dst.height()});
}

void StretchPicture(Picture& dst, const Picture& src, PixelRect rect, const PixelRect& clip) {
    const int64_t w = int64_t(rect.right) - rect.left, h = int64_t(rect.bottom) - rect.top;
    if (w <= 0 || h <= 0 || src.empty()) return;
    // A rectangle the size of the source needs no resampling, so the source is drawn as it is.
    if (w == src.width() && h == src.height()) {
        DrawPicture(dst, src, rect.left, rect.top, clip);
        return;
    }
    // Only the part of the rectangle inside dst and the clip is resampled.
    const int64_t x0 = std::max<int64_t>({rect.left, 0, clip.left});
    const int64_t x1 = std::min<int64_t>({rect.right, dst.width(), clip.right});
    const int64_t y0 = std::max<int64_t>({rect.top, 0, clip.top});
    const int64_t y1 = std::min<int64_t>({rect.bottom, dst.height(), clip.bottom});
    if (x0 >= x1 || y0 >= y1) return;
    // The part is the piece of the full w x h result that starts at (x0 - rect.left, y0 -
    // rect.top), so drawing it at (x0, y0) puts it in place.
    const Picture part = ResampleRegion(src, w, h, x0 - rect.left, y0 - rect.top, int(x1 - x0), int(y1 - y0));
    DrawPicture(dst, part, int(x0), int(y0));
}

}  // namespace vesk
