#pragma once
// The formulas behind the raster layer's lookup tables. The build runs them
// once (tools/make_tables) and compiles the results in, so no process pays
// for them at start-up; the tests hold the compiled tables to them.
#include <cmath>
#include <cstdint>
#include <numbers>

#include "raster/Gamma.h"

namespace vesk::formula {

inline constexpr int kWeightSteps = 65536;  // steps of a gradient's full period

// 8-bit channel -> 16-bit linear light: (v/255)^1.7 * 65535, rounded.
inline uint16_t GammaExpand(int v) { return uint16_t(std::nearbyint(std::pow(v / 255.0, kGammaExponent) * 65535.0)); }
// 16-bit linear light -> the nearest 8-bit channel (inverse power).
inline uint8_t GammaCompress(int linear) {
    return uint8_t(std::nearbyint(std::pow(linear / 65535.0, 1.0 / kGammaExponent) * 255.0));
}
// The weight of a gradient's second colour at `step` of its period:
// (1 + sin(2 pi step / 65536)) / 2 on the scale 0..65536.
inline uint32_t SineWeight(int step) {
    return uint32_t(
        std::nearbyint((1.0 + std::sin(2.0 * std::numbers::pi * step / kWeightSteps)) / 2.0 * kWeightSteps));
}

}  // namespace vesk::formula
