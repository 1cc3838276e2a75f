#pragma once
// Helpers shared by the kernels that mix colours in linear light with float
// accumulators weighted by alpha (resampling, rotation).
#include <cmath>

#include "raster/Gamma.h"
#include "raster/Picture.h"

namespace vesk {

// 8-bit channel -> linear light in 0..1 (the gamma expansion table over 65535).
const float* LinearFloatTable();  // 256 entries

// Turns alpha-weighted sums back into a straight pixel: `alpha` is the
// weighted alpha in 0..255, r/g/b the sums of weight * alpha * linear colour
// on the same scale. No coverage at all gives a fully transparent black pixel.
inline Rgba FinishWeighted(float alpha, float r, float g, float b) {
    if (!(alpha > 0.0f)) return Rgba{};
    const float inv = 65535.0f / alpha;
    const uint8_t* compress = GammaCompressTable();
    auto channel = [&](float sum) {
        float l = sum * inv;
        l = l < 0.0f ? 0.0f : (l > 65535.0f ? 65535.0f : l);
        return compress[long(std::lrint(l))];
    };
    const float a = alpha > 255.0f ? 255.0f : alpha;
    return Rgba{channel(r), channel(g), channel(b), uint8_t(std::lrint(a))};
}

}  // namespace vesk
