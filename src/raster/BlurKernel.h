#pragma once
// The kernel of the precise radial blur, shared by the plain blur and the
// fast shadow kernel so that both weigh pixels identically.
#include <cstdint>
#include <vector>

namespace vesk {

// Radii beyond this are treated as this: the kernel would be far wider than
// any shadow needs and its cost grows with the square of the radius.
inline constexpr int kMaxBlurRadius = 100;

inline int ClampBlurRadius(int radius) { return radius < 0 ? 0 : (radius > kMaxBlurRadius ? kMaxBlurRadius : radius); }

// Weights on the (2r+1)^2 square around a pixel, 0..255 each. The weight at
// distance d is the 8-bit value a radial gradient from white (centre) to
// black (distance r + 1) has there: white and black mixed in 16-bit linear
// light by d / (r + 1), then gamma-compressed. It is 255 at the centre and 0
// from distance r + 1 on.
struct BlurKernel {
    int radius = 0;
    std::vector<uint8_t> weights;  // row-major, (2r+1) x (2r+1)
    uint32_t sum = 0;              // sum of all weights

    int side() const { return 2 * radius + 1; }
    uint8_t at(int dx, int dy) const { return weights[size_t((dy + radius) * side() + dx + radius)]; }
};

// radius is clamped with ClampBlurRadius.
BlurKernel MakeBlurKernel(int radius);

// The blurred alpha: the weighted alpha sum over the kernel sum, rounded
// with halves up. Integer-exact; the fast kernel must agree with it.
inline uint8_t BlurAlpha(uint64_t weightedAlpha, uint32_t kernelSum) {
    return uint8_t((2 * weightedAlpha + kernelSum) / (2 * uint64_t(kernelSum)));
}

}  // namespace vesk
