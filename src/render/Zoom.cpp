#include "render/Zoom.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "raster/Blend.h"
#include "raster/Gamma.h"
#include "raster/Linear.h"
#include "raster/Resample.h"

namespace vesk {
namespace {

constexpr int kFixedShift = 14;
constexpr uint32_t kFixedOne = 1u << kFixedShift;
constexpr uint32_t kFixedHalf = kFixedOne / 2;

// The float weights of each output position in fixed point, rounded so that
// they still add up to exactly one (the largest takes the difference).
void MakeFixed(ZoomResampler::Taps& taps) {
    taps.fixed.assign(taps.weight.size(), 0);
    for (int o = 0; o < taps.count; ++o) {
        const int from = taps.first[size_t(o)], to = taps.first[size_t(o) + 1];
        int64_t sum = 0;
        int largest = from;
        for (int t = from; t < to; ++t) {
            const auto w = uint32_t(std::lrint(double(taps.weight[size_t(t)]) * kFixedOne));
            taps.fixed[size_t(t)] = w;
            sum += w;
            if (taps.weight[size_t(t)] > taps.weight[size_t(largest)]) largest = t;
        }
        if (to > from) taps.fixed[size_t(largest)] = uint32_t(int64_t(taps.fixed[size_t(largest)]) + kFixedOne - sum);
    }
}

// acc[i] := (first ? kFixedHalf : acc[i]) + weight * row[i] for i < n;
// weight at most kFixedOne.
void AccumulateRow(uint32_t* acc, const uint16_t* row, uint32_t weight, size_t n, bool first) {
    size_t i = 0;
#if defined(__SSE2__)
    // 16 x 16 -> 32-bit products from the low and high halves of pmullw/pmulhuw.
    const __m128i w = _mm_set1_epi16(short(weight));
    const __m128i half = _mm_set1_epi32(int(kFixedHalf));
    for (; i + 8 <= n; i += 8) {
        const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
        const __m128i lo = _mm_mullo_epi16(r, w);
        const __m128i hi = _mm_mulhi_epu16(r, w);
        __m128i* a = reinterpret_cast<__m128i*>(acc + i);
        const __m128i a0 = first ? half : _mm_loadu_si128(a);
        const __m128i a1 = first ? half : _mm_loadu_si128(a + 1);
        _mm_storeu_si128(a, _mm_add_epi32(a0, _mm_unpacklo_epi16(lo, hi)));
        _mm_storeu_si128(a + 1, _mm_add_epi32(a1, _mm_unpackhi_epi16(lo, hi)));
    }
#endif
    for (; i < n; ++i) acc[i] = (first ? kFixedHalf : acc[i]) + weight * row[i];
}

bool RowOpaque(const Rgba* row, int n) {
    for (int i = 0; i < n; ++i)
        if (row[i].a != 255) return false;
    return true;
}

}  // namespace

void BuildZoomTaps(ZoomResampler::Taps& taps, int n, int64_t m, int count) {
    if (taps.sourceSize == n && taps.scaledSize == m && taps.count == count) return;
    taps.sourceSize = n;
    taps.scaledSize = m;
    taps.count = count;
    // The resampler's own tap rule, on the storage these taps already have.
    AxisTaps axis;
    axis.first.swap(taps.first);
    axis.index.swap(taps.index);
    axis.weight.swap(taps.weight);
    BuildTaps(axis, n, m, 0, count);
    taps.first.swap(axis.first);
    taps.index.swap(axis.index);
    taps.weight.swap(axis.weight);
    taps.maxIndex = taps.index.empty() ? -1 : *std::max_element(taps.index.begin(), taps.index.end());
    MakeFixed(taps);
}

// --- General path: alpha-weighted float sums, as the resampler does ------

const float* ZoomResampler::Row(const Picture& src, int y) {
    for (int s = 0; s < 2; ++s)
        if (rowIndex_[s] == y) return rows_[s].data();
    const int s = rowIndex_[0] < rowIndex_[1] ? 0 : 1;  // rows only move forward: drop the older
    ResampleRow(src.row(y), tx_.first.data(), tx_.index.data(), tx_.weight.data(), size_t(tx_.count),
                rows_[s].data());
    rowIndex_[s] = y;
    return rows_[s].data();
}

void ZoomResampler::DrawGeneral(const Picture& src, Picture& dst, int w, int h, Rgba background) {
    const size_t width = size_t(w) * 4;
    for (auto& row : rows_)
        if (row.size() != width) row.assign(width, 0.0f);
    if (sum_.size() != width) sum_.assign(width, 0.0f);
    rowIndex_[0] = rowIndex_[1] = -1;
    for (int y = 0; y < h; ++y) {
        std::fill(sum_.begin(), sum_.end(), 0.0f);
        for (int t = ty_.first[size_t(y)]; t < ty_.first[size_t(y) + 1]; ++t) {
            const float* row = Row(src, ty_.index[size_t(t)]);
            const float wy = ty_.weight[size_t(t)];
            for (size_t i = 0; i < width; ++i) sum_[i] += wy * row[i];
        }
        Rgba* d = dst.row(y);
        for (int x = 0; x < w; ++x) {
            const float* s = &sum_[size_t(x) * 4];
            const Rgba p = FinishWeighted(s[0], s[1], s[2], s[3]);
            d[x] = p.a == 255 ? p : BlendOver(background, p);
        }
    }
}

// --- Opaque path: 16-bit linear light in fixed point ----------------------

bool ZoomResampler::SourceOpaque(const Picture& src) const {
    const int columns = tx_.maxIndex + 1;
    for (int y = 0; y <= ty_.maxIndex; ++y)
        if (!RowOpaque(src.row(y), columns)) return false;
    return true;
}

const uint16_t* ZoomResampler::OpaqueRow(const Picture& src, int y) {
    for (int s = 0; s < 2; ++s)
        if (rowIndex_[s] == y) return opaqueRows_[s].data();
    const int s = rowIndex_[0] < rowIndex_[1] ? 0 : 1;
    const uint16_t* expand = GammaExpandTable();
    const Rgba* row = src.row(y);
    const int columns = tx_.maxIndex + 1;
    uint16_t* lin = linear_.data();
    for (int i = 0; i < columns; ++i) {
        lin[3 * i] = expand[row[i].r];
        lin[3 * i + 1] = expand[row[i].g];
        lin[3 * i + 2] = expand[row[i].b];
    }
    uint16_t* out = opaqueRows_[s].data();
    for (int o = 0; o < tx_.count; ++o) {
        uint32_t r = kFixedHalf, g = kFixedHalf, b = kFixedHalf;
        for (int t = tx_.first[size_t(o)]; t < tx_.first[size_t(o) + 1]; ++t) {
            const uint16_t* p = lin + 3 * tx_.index[size_t(t)];
            const uint32_t wt = tx_.fixed[size_t(t)];
            r += wt * p[0];
            g += wt * p[1];
            b += wt * p[2];
        }
        out[3 * o] = uint16_t(r >> kFixedShift);
        out[3 * o + 1] = uint16_t(g >> kFixedShift);
        out[3 * o + 2] = uint16_t(b >> kFixedShift);
    }
    rowIndex_[s] = y;
    return out;
}

void ZoomResampler::DrawOpaque(const Picture& src, Picture& dst, int w, int h) {
    const size_t width = size_t(w) * 3;
    for (auto& row : opaqueRows_)
        if (row.size() != width) row.assign(width, 0);
    if (linear_.size() != size_t(tx_.maxIndex + 1) * 3) linear_.assign(size_t(tx_.maxIndex + 1) * 3, 0);
    rowIndex_[0] = rowIndex_[1] = -1;
    const uint8_t* compress = GammaCompressTable();
    if (accumulator_.size() != width) accumulator_.assign(width, 0);
    uint32_t* acc = accumulator_.data();
    for (int y = 0; y < h; ++y) {
        // Each row is used as soon as it is fetched, so the two-row cache suffices.
        const int from = ty_.first[size_t(y)];
        for (int t = from; t < ty_.first[size_t(y) + 1]; ++t) {
            const uint16_t* row = OpaqueRow(src, ty_.index[size_t(t)]);
            AccumulateRow(acc, row, ty_.fixed[size_t(t)], width, t == from);
        }
        Rgba* d = dst.row(y);
        for (int x = 0; x < w; ++x)
            d[x] = Rgba{compress[acc[3 * size_t(x)] >> kFixedShift], compress[acc[3 * size_t(x) + 1] >> kFixedShift],
                        compress[acc[3 * size_t(x) + 2] >> kFixedShift], 255};
    }
}

void ZoomResampler::Draw(const Picture& src, int64_t scaledW, int64_t scaledH, Picture& dst,
                         Rgba background) {
    if (src.empty() || dst.empty() || scaledW <= 0 || scaledH <= 0 || &src == &dst) return;
    const int w = int(std::min<int64_t>(scaledW, dst.width()));
    const int h = int(std::min<int64_t>(scaledH, dst.height()));
    if (scaledW == src.width() && scaledH == src.height()) {
        for (int y = 0; y < h; ++y) {
            const Rgba* s = src.row(y);
            Rgba* d = dst.row(y);
            for (int x = 0; x < w; ++x) d[x] = s[x].a == 255 ? s[x] : BlendOver(background, s[x]);
        }
        return;
    }
    BuildZoomTaps(tx_, src.width(), scaledW, w);
    BuildZoomTaps(ty_, src.height(), scaledH, h);
    if (SourceOpaque(src))
        DrawOpaque(src, dst, w, h);
    else
        DrawGeneral(src, dst, w, h, background);
}

}  // namespace vesk
