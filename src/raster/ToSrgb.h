#pragma once
// Colours of a picture from another RGB colour space into sRGB: each channel
// through its own tone curve into 16-bit linear light, a 3x3 matrix from the
// source primaries to the sRGB primaries, and the sRGB curve back to 8 bits.
// The curves and the matrix come from the picture's colour profile (see
// render/PictureReader).
#include <array>
#include <cstddef>
#include <cstdint>

#include "raster/Picture.h"

namespace vesk {

class ToSrgbTransform {
public:
    using Curve = std::array<uint16_t, 256>;  // 8-bit value -> linear light, 0..65535
    using Matrix = std::array<float, 9>;      // row-major: linear source rgb -> linear sRGB rgb

    ToSrgbTransform(const std::array<Curve, 3>& toLinear, const Matrix& matrix);

    const std::array<Curve, 3>& ToLinear() const { return toLinear_; }
    const Matrix& LinearMatrix() const { return matrix_; }
    // Per channel and 8-bit value: its linear light times the matrix column
    // of that channel (r, g, b, unused), so a pixel is three look-ups and two sums.
    const std::array<float, 4>& Term(int channel, uint8_t value) const { return terms_[size_t(channel)][value]; }

private:
    std::array<Curve, 3> toLinear_;
    Matrix matrix_;
    alignas(16) std::array<std::array<std::array<float, 4>, 256>, 3> terms_;
};

// 16-bit linear light -> the nearest 8-bit sRGB value (the sRGB curve).
uint8_t SrgbEncode(uint16_t linear);

// Converts the colour channels of `count` pixels in place; alpha is kept.
void ConvertToSrgb(const ToSrgbTransform& t, Rgba* pixels, size_t count);
// One pixel in double precision, from the curves and the matrix, without
// tables on the way back.
Rgba ConvertToSrgbReference(const ToSrgbTransform& t, Rgba pixel);

}  // namespace vesk
