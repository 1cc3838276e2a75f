#pragma once
// The inner loops of zooming in, on rows of 16-bit linear-light values:
// mixing two rows with fixed-point weights, out[i] = (8192 + a * r0[i] +
// b * r1[i]) >> 14 with a + b = 16384, and compressing a row of RGB values
// back into opaque pixels. Every variant gives exactly the plain loops'
// values.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "raster/Picture.h"

namespace vesk {

inline constexpr int kMixShift = 14;
inline constexpr uint32_t kMixOne = 1u << kMixShift;  // a + b
inline constexpr uint32_t kMixHalf = kMixOne / 2;

using MixRowsFn = void (*)(uint16_t* out, const uint16_t* r0, const uint16_t* r1, uint32_t a, uint32_t b, size_t n);

// out[i] = {GammaCompress of rgb[3i], rgb[3i + 1], rgb[3i + 2]; alpha 255}
// for i < n.
using CompressRowFn = void (*)(Rgba* out, const uint16_t* rgb, int n);

// The same for a row laid out as its even pixels, then its odd ones: out[x]
// for from <= x < to from even[3 (x / 2)] when x is even, odd[3 (x / 2)]
// when it is odd.
using CompressHalvesFn = void (*)(Rgba* out, const uint16_t* even, const uint16_t* odd, int from, int to);

// The plain loops, the references of the others.
void MixRowsPlain(uint16_t* out, const uint16_t* r0, const uint16_t* r1, uint32_t a, uint32_t b, size_t n);
void CompressRowPlain(Rgba* out, const uint16_t* rgb, int n);
void CompressHalvesPlain(Rgba* out, const uint16_t* even, const uint16_t* odd, int from, int to);

struct LinearRowKernels {
    const char* name;
    MixRowsFn mix;
    CompressRowFn compress;
    CompressHalvesFn compressHalves;
};

// The fastest variant this processor runs.
const LinearRowKernels& ChosenLinearRowKernels();

// Every variant this processor runs, for tests and benchmarks.
std::vector<LinearRowKernels> LinearRowVariants();

}  // namespace vesk
