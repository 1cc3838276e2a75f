#pragma once
// Colours of a picture from another RGB colour space into sRGB: each channel
// through its own tone curve into 16-bit linear light, a 3x3 matrix from the
// source primaries to the sRGB primaries, and the sRGB curve back to 8 bits.
// The tables come from the picture's colour profile (see render/PictureReader).
#include <array>
#include <cstddef>
#include <cstdint>

#include "raster/Picture.h"

namespace vesk {

struct ToSrgbTransform {
    // Per channel (r, g, b): 8-bit value -> linear light, 0..65535.
    std::array<std::array<uint16_t, 256>, 3> ToLinear{};
    // Row-major: linear source (r, g, b) -> linear sRGB (r, g, b).
    std::array<float, 9> Matrix{};
};

// 16-bit linear light -> the nearest 8-bit sRGB value (the sRGB curve).
uint8_t SrgbEncode(uint16_t linear);

// Converts the colour channels of `count` pixels in place; alpha is kept.
void ConvertToSrgb(const ToSrgbTransform& t, Rgba* pixels, size_t count);
// One pixel in double precision, without tables on the way back.
Rgba ConvertToSrgbReference(const ToSrgbTransform& t, Rgba pixel);

}  // namespace vesk
