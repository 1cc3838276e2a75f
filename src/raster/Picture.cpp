/*
 * Builds and resizes pictures within the size limits. Both constructors and reset size the picture
 * through SetSize, which counts negative sizes as 0 and throws PictureTooLarge before any pixel
 * storage is made, so a rejected size leaves no half-built picture.
 */
#include "raster/Picture.h"

#include <algorithm>

namespace vesk {

PictureTooLarge::PictureTooLarge(int64_t w, int64_t h)
    : std::runtime_error("Picture too large: " + std::to_string(w) + " x " + std::to_string(h) +
                         " pixels (the limit is " + std::to_string(kMaxPictureSide) + " pixels a side and " +
                         std::to_string(kMaxPictureBytes >> 20) + " MiB)") {}

bool PictureSizeAllowed(int64_t w, int64_t h) {
    if (w < 0 || h < 0) return false;
    if (w > kMaxPictureSide || h > kMaxPictureSide) return false;
    // Each side is at most 16384 here, so w * h * 4 (at most 2^30) cannot overflow int64_t; 16384
    // x 4096 is exactly 256 MiB and still passes.
    return w * h * 4 <= kMaxPictureBytes;
}

Picture::Picture(int width, int height, Rgba fill) { reset(width, height, fill); }

Picture::Picture(int width, int height, const Rgba* pixels) {
    SetSize(width, height);
    pixels_.assign(pixels, pixels + size_t(width_) * size_t(height_));  // no filling first
}

void Picture::SetSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (!PictureSizeAllowed(width, height)) throw PictureTooLarge(width, height);
    width_ = width;
    height_ = height;
}

void Picture::fill(Rgba colour) { std::fill(pixels_.begin(), pixels_.end(), colour); }

void Picture::reset(int width, int height, Rgba fill) {
    SetSize(width, height);
    pixels_.assign(size_t(width_) * size_t(height_), fill);
}

}  // namespace vesk
