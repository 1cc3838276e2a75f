#pragma once
// The half-cosine resampler behind Resample and StretchPicture.
#include <cstdint>

#include "raster/Picture.h"

namespace vesk {

// Weight of the right-hand (lower) of the two source pixels when enlarging,
// for the fractional position t in [0, 1]: (t + s(t)) / 2 with s(t) = 2t^2
// up to one half and 1 - 2(1 - t)^2 above.
double HalfCosineWeight(double t);

// The part [left, left + partW) x [top, top + partH) of `src` resampled to
// w x h, without computing the rest. Parts outside 0..w, 0..h stay
// transparent. Throws PictureTooLarge when partW x partH is beyond the limits.
Picture ResampleRegion(const Picture& src, int64_t w, int64_t h, int64_t left, int64_t top,
                       int partW, int partH);

}  // namespace vesk
