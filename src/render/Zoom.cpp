#include "render/Zoom.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "raster/Blend.h"
#include "raster/Gamma.h"
#include "raster/Linear.h"
#include "raster/LinearMix.h"
#include "raster/Resample.h"

namespace vesk {
namespace {

constexpr int kFixedShift = 14;
constexpr uint32_t kFixedOne = 1u << kFixedShift;
constexpr uint32_t kFixedHalf = kFixedOne / 2;
static_assert(kFixedShift == kMixShift, "two-row mixing takes the taps' fixed weights");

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

// Recognises the doubled pattern in two-tap taps (see Taps::doubled).
void MakeDoubled(ZoomResampler::Taps& taps) {
    taps.doubled = false;
    const int n = taps.sourceSize;
    if (taps.scaledSize != 2 * int64_t(n) || n < 2 || taps.count < 3) return;
    taps.evenA = taps.weight0[2];
    taps.evenB = taps.weight1[2];
    taps.oddA = taps.weight0[1];
    taps.oddB = taps.weight1[1];
    if (taps.evenA + taps.evenB != kFixedOne || taps.oddA + taps.oddB != kFixedOne) return;
    for (int o = 0; o < taps.count; ++o) {
        const int k = o / 2, lead = taps.lead[size_t(o)];
        const uint32_t a = taps.weight0[size_t(o)], b = taps.weight1[size_t(o)];
        const bool edge = lead == k && a == kFixedOne && b == 0;  // the first or last position
        const bool ok = o % 2 == 0 ? (k == 0 ? edge : lead == k - 1 && a == taps.evenA && b == taps.evenB)
                                   : (lead == k && a == taps.oddA && b == taps.oddB) || (k == n - 1 && edge);
        if (!ok) return;
    }
    taps.doubled = true;
}

// The two-tap form of the taps, when every position reads at most two
// neighbouring pixels (always so when enlarging).
void MakeTwoTap(ZoomResampler::Taps& taps) {
    taps.twoTap = false;
    taps.lead.assign(size_t(taps.count), 0);
    taps.weight0.assign(size_t(taps.count), 0);
    taps.weight1.assign(size_t(taps.count), 0);
    for (int o = 0; o < taps.count; ++o) {
        const int from = taps.first[size_t(o)], n = taps.first[size_t(o) + 1] - from;
        if (n < 1 || n > 2) return;
        if (n == 2 && taps.index[size_t(from) + 1] != taps.index[size_t(from)] + 1) return;
        taps.lead[size_t(o)] = taps.index[size_t(from)];
        taps.weight0[size_t(o)] = taps.fixed[size_t(from)];
        taps.weight1[size_t(o)] = n == 2 ? taps.fixed[size_t(from) + 1] : 0;
    }
    taps.twoTap = true;
    MakeDoubled(taps);
}

// All alphas 255: one AND over the whole row's pixels (no early way out),
// which the compiler turns into vector code.
bool RowOpaque(const Rgba* row, int n) {
    uint32_t all = ~0u;
    for (int i = 0; i < n; ++i) all &= std::bit_cast<uint32_t>(row[i]);
    return std::bit_cast<Rgba>(all).a == 255;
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
    MakeTwoTap(taps);
}

void SetZoomFastPath(ZoomResampler& zoom, bool on) { zoom.fastPath_ = on; }

// --- General path: alpha-weighted float sums, as the resampler does ------

const float* ZoomResampler::Row(const Picture& src, int y) {
    for (int s = 0; s < 2; ++s)
        if (rowIndex_[s] == y) return rows_[s].data();
    const int s = rowIndex_[0] < rowIndex_[1] ? 0 : 1;  // rows only move forward: drop the older
    ResampleRow(src.row(y), tx_.first.data(), tx_.index.data(), tx_.weight.data(), size_t(tx_.count), rows_[s].data());
    rowIndex_[s] = y;
    return rows_[s].data();
}

void ZoomResampler::DrawGeneral(const Picture& src, Picture& dst, int w, Rgba background) {
    const size_t width = size_t(w) * 4;
    for (auto& row : rows_)
        if (row.size() != width) row.assign(width, 0.0f);
    if (sum_.size() != width) sum_.assign(width, 0.0f);
    rowIndex_[0] = rowIndex_[1] = -1;
    for (int y = region_.top; y < region_.bottom; ++y) {
        std::fill(sum_.begin(), sum_.end(), 0.0f);
        for (int t = ty_.first[size_t(y)]; t < ty_.first[size_t(y) + 1]; ++t) {
            const float* row = Row(src, ty_.index[size_t(t)]);
            const float wy = ty_.weight[size_t(t)];
            for (size_t i = 0; i < width; ++i) sum_[i] += wy * row[i];
        }
        Rgba* d = dst.row(y);
        for (int x = region_.left; x < region_.right; ++x) {
            const float* s = &sum_[size_t(x) * 4];
            const Rgba p = FinishWeighted(s[0], s[1], s[2], s[3]);
            d[x] = p.a == 255 ? p : BlendOver(background, p);
        }
    }
}

// --- Opaque path: 16-bit linear light in fixed point ----------------------

// Whether every source pixel the region's rows read is opaque.
bool ZoomResampler::SourceOpaque(const Picture& src) const {
    const int columns = tx_.maxIndex + 1;
    const int from = ty_.first[size_t(region_.top)], to = ty_.first[size_t(region_.bottom)];
    if (from >= to) return true;
    const auto [low, high] = std::minmax_element(ty_.index.begin() + from, ty_.index.begin() + to);
    for (int y = *low; y <= *high; ++y)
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
    uint16_t* lin = linear_.data() + 3;  // one spare pixel before the row and one after it
    for (int i = 0; i < columns; ++i) {
        lin[3 * i] = expand[row[i].r];
        lin[3 * i + 1] = expand[row[i].g];
        lin[3 * i + 2] = expand[row[i].b];
    }
    uint16_t* out = opaqueRows_[s].data();
    rowIndex_[s] = y;
    if (doubledRows_) {
        // The edge pixels repeated stand for the one-tap first and last
        // positions: their weights add up to one, giving the pixel itself.
        std::copy(lin, lin + 3, lin - 3);
        std::copy(lin + 3 * (columns - 1), lin + 3 * columns, lin + 3 * columns);
        const size_t even = size_t(tx_.count + 1) / 2, odd = size_t(tx_.count) / 2;
        const MixRowsFn mix = ChosenMixRows();
        mix(out, lin - 3, lin, tx_.evenA, tx_.evenB, 3 * even);
        mix(out + 3 * even, lin, lin + 3, tx_.oddA, tx_.oddB, 3 * odd);
        return out;
    }
    if (fastPath_ && tx_.twoTap) {
        // The same sums as below with the taps' indirection unrolled; the
        // second pixel of a one-tap position has weight 0 (linear_ has a
        // spare pixel at its end for the last position).
        const int* lead = tx_.lead.data();
        const uint32_t* w0 = tx_.weight0.data();
        const uint32_t* w1 = tx_.weight1.data();
        for (int o = 0; o < tx_.count; ++o) {
            const uint16_t* p = lin + 3 * lead[o];
            const uint32_t a = w0[o], b = w1[o];
            out[3 * o] = uint16_t((kFixedHalf + a * p[0] + b * p[3]) >> kFixedShift);
            out[3 * o + 1] = uint16_t((kFixedHalf + a * p[1] + b * p[4]) >> kFixedShift);
            out[3 * o + 2] = uint16_t((kFixedHalf + a * p[2] + b * p[5]) >> kFixedShift);
        }
        return out;
    }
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
    return out;
}

void ZoomResampler::PrepareOpaque(int w) {
    const size_t width = size_t(w) * 3;
    for (auto& row : opaqueRows_)
        if (row.size() != width) row.assign(width, 0);
    // A spare pixel before the first and after the last one read.
    const size_t linear = size_t(tx_.maxIndex + 3) * 3;
    if (linear_.size() != linear) linear_.assign(linear, 0);
    rowIndex_[0] = rowIndex_[1] = -1;
}

// Enlarging: each output row mixes at most two neighbouring source rows, so
// the vertical sum, the shift and the gamma compression run in one pass
// without an accumulator row. Exactly the sums of DrawOpaque.
void ZoomResampler::DrawOpaqueEnlarged(const Picture& src, Picture& dst, int w) {
    PrepareOpaque(w);
    doubledRows_ = tx_.doubled;
    const size_t width = size_t(w) * 3;
    if (mixed_.size() != width) mixed_.assign(width, 0);
    uint16_t* mixed = mixed_.data();
    const uint8_t* compress = GammaCompressTable();
    const MixRowsFn mixRows = ChosenMixRows();
    for (int y = region_.top; y < region_.bottom; ++y) {
        const int lead = ty_.lead[size_t(y)];
        const uint32_t a = ty_.weight0[size_t(y)], b = ty_.weight1[size_t(y)];
        const uint16_t* r0 = OpaqueRow(src, lead);
        const uint16_t* r1 = b != 0 ? OpaqueRow(src, lead + 1) : r0;  // keeps r0: rows only move forward
        mixRows(mixed, r0, r1, a, b, width);
        Rgba* d = dst.row(y);
        if (doubledRows_) {
            const uint16_t* even = mixed;
            const uint16_t* odd = mixed + 3 * (size_t(w + 1) / 2);
            // Even and odd columns in turn, each a plain run of its half.
            for (int parity = 0; parity < 2; ++parity) {
                const uint16_t* half = parity == 0 ? even : odd;
                for (int x = region_.left + ((region_.left + parity) & 1); x < region_.right; x += 2) {
                    const uint16_t* m = half + 3 * size_t(x / 2);
                    d[x] = Rgba{compress[m[0]], compress[m[1]], compress[m[2]], 255};
                }
            }
        } else {
            for (int x = region_.left; x < region_.right; ++x) {
                const uint16_t* m = mixed + 3 * size_t(x);
                d[x] = Rgba{compress[m[0]], compress[m[1]], compress[m[2]], 255};
            }
        }
    }
}

void ZoomResampler::DrawOpaque(const Picture& src, Picture& dst, int w) {
    PrepareOpaque(w);
    doubledRows_ = false;
    const size_t width = size_t(w) * 3;
    const uint8_t* compress = GammaCompressTable();
    if (accumulator_.size() != width) accumulator_.assign(width, 0);
    uint32_t* acc = accumulator_.data();
    for (int y = region_.top; y < region_.bottom; ++y) {
        // Each row is used as soon as it is fetched, so the two-row cache suffices.
        const int from = ty_.first[size_t(y)];
        for (int t = from; t < ty_.first[size_t(y) + 1]; ++t) {
            const uint16_t* row = OpaqueRow(src, ty_.index[size_t(t)]);
            AccumulateRow(acc, row, ty_.fixed[size_t(t)], width, t == from);
        }
        Rgba* d = dst.row(y);
        for (int x = region_.left; x < region_.right; ++x)
            d[x] = Rgba{compress[acc[3 * size_t(x)] >> kFixedShift], compress[acc[3 * size_t(x) + 1] >> kFixedShift],
                        compress[acc[3 * size_t(x) + 2] >> kFixedShift], 255};
    }
}

void ZoomResampler::Draw(const Picture& src, int64_t scaledW, int64_t scaledH, Picture& dst, Rgba background) {
    Draw(src, scaledW, scaledH, dst, background, PixelRect{0, 0, dst.width(), dst.height()});
}

void ZoomResampler::Draw(const Picture& src, int64_t scaledW, int64_t scaledH, Picture& dst, Rgba background,
                         const PixelRect& region) {
    if (src.empty() || dst.empty() || scaledW <= 0 || scaledH <= 0 || &src == &dst) return;
    const int w = int(std::min<int64_t>(scaledW, dst.width()));
    const int h = int(std::min<int64_t>(scaledH, dst.height()));
    region_ = PixelRect{std::clamp(region.left, 0, w), std::clamp(region.top, 0, h), std::clamp(region.right, 0, w),
                        std::clamp(region.bottom, 0, h)};
    if (region_.left >= region_.right || region_.top >= region_.bottom) return;
    if (scaledW == src.width() && scaledH == src.height()) {
        for (int y = region_.top; y < region_.bottom; ++y) {
            const Rgba* s = src.row(y);
            Rgba* d = dst.row(y);
            for (int x = region_.left; x < region_.right; ++x)
                d[x] = s[x].a == 255 ? s[x] : BlendOver(background, s[x]);
        }
        return;
    }
    BuildZoomTaps(tx_, src.width(), scaledW, w);
    BuildZoomTaps(ty_, src.height(), scaledH, h);
    if (!SourceOpaque(src))
        DrawGeneral(src, dst, w, background);
    else if (fastPath_ && ty_.twoTap)
        DrawOpaqueEnlarged(src, dst, w);
    else
        DrawOpaque(src, dst, w);
}

}  // namespace vesk
