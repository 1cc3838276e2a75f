#pragma once
// Turning a picture upright as its file's orientation tag asks: mirrored
// left-right and/or flipped top-bottom first, then turned a quarter clockwise.
// The bits are those of Qt's image transformations (and cover the eight
// EXIF orientations).
#include <cstdint>
#include <utility>

#include "raster/Picture.h"
#include "raster/ToSrgb.h"

namespace vesk {

enum OrientBits : int { kOrientMirror = 1, kOrientFlip = 2, kOrientRotate90 = 4 };

// The size of a w x h picture once turned.
inline void OrientedSize(int bits, int& w, int& h) {
    if (bits & kOrientRotate90) std::swap(w, h);
}

// The byte order of source pixels: R G B A, or B G R A (Qt's 32-bit ARGB
// formats in memory on little-endian machines).
enum class ByteOrder { Rgba, Bgra };

// A copy of w x h pixels (rows `strideBytes` apart, four bytes a pixel)
// turned by `bits`, in R G B A order, and converted into sRGB by `colours`
// unless that is null (on the way, while the pixels are in the cache).
// Throws PictureTooLarge beyond the limits.
Picture OrientedCopy(const uint8_t* pixels, int w, int h, int64_t strideBytes, int bits,
                     const ToSrgbTransform* colours = nullptr, ByteOrder order = ByteOrder::Rgba);
// The same pixel by pixel, without tiling or colours.
Picture OrientedCopyReference(const uint8_t* pixels, int w, int h, int64_t strideBytes, int bits);

}  // namespace vesk
