#pragma once
// The source-over formula for one pixel, shared by BlendOver and the row
// kernels so that every path gives the same bytes.
#include <cstdint>

#include "raster/Picture.h"

namespace vesk {

// Colours are weighted in 16-bit linear light: the source by its alpha, the
// destination by its alpha times what the source leaves uncovered; the
// result's alpha is the sum of both weights and its colour their weighted
// mean. The source alpha a becomes the weight w = a + a/128 in 256ths
// (0 -> 0, 128 -> 129, 255 -> 256), so that the common case of an opaque
// destination needs shifts instead of divisions. All sums fit in 32 bits.
inline Rgba BlendPixel(Rgba dst, Rgba src, const uint16_t* expand, const uint8_t* compress) {
    const uint32_t sa = src.a;
    if (sa == 0) return dst;
    if (sa == 255) return src;
    if (dst.a == 0) return src;  // what the formula below gives, exactly
    const uint32_t w = sa + (sa >> 7), rest = 256 - w;
    if (dst.a == 255) {  // the weights add up to 256
        auto mix = [&](uint8_t s, uint8_t d) { return compress[(expand[s] * w + expand[d] * rest + 128) >> 8]; };
        return Rgba{mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), 255};
    }
    const uint32_t ws = w * 255, wd = dst.a * rest;  // scale 255 * 256
    const uint32_t total = ws + wd;                  // > 0 since sa > 0
    // round(x / total) through one reciprocal; the small bias keeps exact
    // quotients from falling a hair short (other fractions are at least
    // 1/total away from the next integer).
    const double inv = 1.0 / double(total);
    auto mix = [&](uint8_t s, uint8_t d) {
        const uint32_t num = expand[s] * ws + expand[d] * wd + total / 2;
        return compress[uint32_t(double(num) * inv + 1e-7)];
    };
    return Rgba{mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), uint8_t((total + 128) >> 8)};
}

}  // namespace vesk
