#include "raster/Orient.h"

#include <algorithm>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vesk {

namespace {

// Where the source pixel of destination (dx, dy) lies, as an affine map:
// sx = x0 + xx * dx + xy * dy, sy = y0 + yx * dx + yy * dy.
struct SourceMap {
    int64_t x0, xx, xy, y0, yx, yy;
};

SourceMap MapFor(int bits, int w, int h) {
    const bool mirror = bits & kOrientMirror, flip = bits & kOrientFlip;
    // After mirroring and flipping, m(x, y) = src(mx0 + mxs * x, my0 + mys * y).
    const int64_t mx0 = mirror ? w - 1 : 0, mxs = mirror ? -1 : 1;
    const int64_t my0 = flip ? h - 1 : 0, mys = flip ? -1 : 1;
    if (!(bits & kOrientRotate90)) return {mx0, mxs, 0, my0, 0, mys};
    // A quarter turn clockwise: dst(dx, dy) = m(dy, h - 1 - dx).
    return {mx0, 0, mxs, my0 + mys * (h - 1), -mys, 0};
}

// One pixel of `order` as R G B A.
template <ByteOrder order>
void CopyPixel(Rgba* d, const uint8_t* s) {
    uint32_t p;
    std::memcpy(&p, s, 4);
    if constexpr (order == ByteOrder::Bgra) p = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
    std::memcpy(static_cast<void*>(d), &p, 4);
}

#if defined(__SSE2__)
// A quarter-turned 4 x 4 block: destination column i reads four neighbouring
// source pixels (one source row, walking left or right), which a transpose
// lays along the destination rows. The same pixels as CopyPixel.
template <ByteOrder order>
void CopyBlockTurned(Rgba* const d[4], int dx, const uint8_t* s, int64_t step, bool backwards) {
    __m128i c[4];
    for (int i = 0; i < 4; ++i, s += step) {
        if (backwards) {
            c[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s - 12));
            c[i] = _mm_shuffle_epi32(c[i], _MM_SHUFFLE(0, 1, 2, 3));
        } else {
            c[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        }
    }
    const __m128i t0 = _mm_unpacklo_epi32(c[0], c[1]), t1 = _mm_unpacklo_epi32(c[2], c[3]);
    const __m128i t2 = _mm_unpackhi_epi32(c[0], c[1]), t3 = _mm_unpackhi_epi32(c[2], c[3]);
    __m128i r[4] = {_mm_unpacklo_epi64(t0, t1), _mm_unpackhi_epi64(t0, t1), _mm_unpacklo_epi64(t2, t3),
                    _mm_unpackhi_epi64(t2, t3)};
    for (int j = 0; j < 4; ++j) {
        if constexpr (order == ByteOrder::Bgra) {
            const __m128i p = r[j], low = _mm_set1_epi32(0xFF);
            r[j] = _mm_or_si128(_mm_or_si128(_mm_and_si128(p, _mm_set1_epi32(int(0xFF00FF00u))),
                                             _mm_and_si128(_mm_srli_epi32(p, 16), low)),
                                _mm_slli_epi32(_mm_and_si128(p, low), 16));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d[j] + dx), r[j]);
    }
}
#endif

template <ByteOrder order>
void CopyTurned(Picture& out, const uint8_t* pixels, int w, int h, int64_t strideBytes, int bits,
                const ToSrgbTransform* colours) {
    const int ow = out.width(), oh = out.height();
    if ((bits & 7) == 0) {
        for (int y = 0; y < h; ++y) {
            Rgba* d = out.row(y);
            const uint8_t* s = pixels + y * strideBytes;
            if constexpr (order == ByteOrder::Rgba)
                std::memcpy(d, s, size_t(out.stride()));
            else
                for (int x = 0; x < w; ++x) CopyPixel<order>(d + x, s + x * 4);
            if (colours) ConvertToSrgb(*colours, d, size_t(w));
        }
        return;
    }
    const SourceMap m = MapFor(bits, w, h);
    const int64_t step = m.xx * 4 + m.yx * strideBytes;
    // In tiles, so that a quarter turn reads and writes within the cache.
    constexpr int kTile = 64;
    for (int ty = 0; ty < oh; ty += kTile) {
        const int yEnd = std::min(oh, ty + kTile);
        for (int tx = 0; tx < ow; tx += kTile) {
            const int xEnd = std::min(ow, tx + kTile);
            int dy = ty;
#if defined(__SSE2__)
            // Quarter turns in 4 x 4 blocks; what is left over pixel by pixel below.
            if (m.xx == 0 && m.yy == 0 && xEnd - tx >= 4) {
                const int x4 = tx + (xEnd - tx) / 4 * 4;
                for (; dy + 4 <= yEnd; dy += 4) {
                    Rgba* const d[4] = {out.row(dy), out.row(dy + 1), out.row(dy + 2), out.row(dy + 3)};
                    const int64_t sx = m.x0 + m.xy * dy, sy = m.y0 + m.yx * tx;
                    const uint8_t* s = pixels + sy * strideBytes + sx * 4;
                    for (int dx = tx; dx < x4; dx += 4, s += 4 * step) CopyBlockTurned<order>(d, dx, s, step, m.xy < 0);
                    for (int j = 0; j < 4; ++j) {
                        const uint8_t* r = s + j * m.xy * 4;
                        for (int dx = x4; dx < xEnd; ++dx, r += step) CopyPixel<order>(d[j] + dx, r);
                    }
                }
            }
#endif
            for (; dy < yEnd; ++dy) {
                Rgba* d = out.row(dy);
                const int64_t sx = m.x0 + m.xx * tx + m.xy * dy, sy = m.y0 + m.yx * tx + m.yy * dy;
                const uint8_t* s = pixels + sy * strideBytes + sx * 4;
                for (int dx = tx; dx < xEnd; ++dx, s += step) CopyPixel<order>(d + dx, s);
            }
        }
        // The band of rows just made is still in the cache.
        if (colours)
            for (int dy = ty; dy < yEnd; ++dy) ConvertToSrgb(*colours, out.row(dy), size_t(ow));
    }
}

Rgba Load(const uint8_t* pixels, int64_t strideBytes, int64_t x, int64_t y) {
    Rgba p;
    std::memcpy(&p, pixels + y * strideBytes + x * 4, 4);
    return p;
}

}  // namespace

Picture OrientedCopy(const uint8_t* pixels, int w, int h, int64_t strideBytes, int bits, const ToSrgbTransform* colours,
                     ByteOrder order) {
    int ow = w, oh = h;
    OrientedSize(bits, ow, oh);
    Picture out(ow, oh);
    if (out.empty()) return out;
    if (order == ByteOrder::Bgra)
        CopyTurned<ByteOrder::Bgra>(out, pixels, w, h, strideBytes, bits, colours);
    else
        CopyTurned<ByteOrder::Rgba>(out, pixels, w, h, strideBytes, bits, colours);
    return out;
}

Picture OrientedCopyReference(const uint8_t* pixels, int w, int h, int64_t strideBytes, int bits) {
    int ow = w, oh = h;
    OrientedSize(bits, ow, oh);
    Picture out(ow, oh);
    const SourceMap m = MapFor(bits, w, h);
    for (int dy = 0; dy < oh; ++dy)
        for (int dx = 0; dx < ow; ++dx)
            out.at(dx, dy) = Load(pixels, strideBytes, m.x0 + m.xx * dx + m.xy * dy, m.y0 + m.yx * dx + m.yy * dy);
    return out;
}

}  // namespace vesk
