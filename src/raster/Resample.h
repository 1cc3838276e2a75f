#pragma once
// The half-cosine resampler behind Resample and StretchPicture.
#include <cstdint>
#include <vector>

#include "raster/Picture.h"

namespace vesk {

// Weight of the right-hand (lower) of the two source pixels when enlarging,
// for the fractional position t in [0, 1]: (t + s(t)) / 2 with s(t) = 2t^2
// up to one half and 1 - 2(1 - t)^2 above.
double HalfCosineWeight(double t);

// For each output position along one axis: the source pixels it reads and
// their weights (summing to 1).
struct AxisTaps {
    std::vector<int> first;  // per output position, index into index/weight; one more at the end
    std::vector<int> index;
    std::vector<float> weight;

    int count(size_t o) const { return first[o + 1] - first[o]; }
};

// Fills `taps` (reusing its storage) for output positions o0 .. o1-1 of an
// axis of n source pixels stretched to m: enlarging interpolates the two
// nearest source pixels with HalfCosineWeight, reducing averages the covered
// source pixels by their overlap.
void BuildTaps(AxisTaps& taps, int n, int64_t m, int64_t o0, int64_t o1);

// One source row resampled along its axis with taps (first, index, weight) for
// n output positions, as alpha-weighted linear sums: four floats a pixel,
// alpha (0..255), then red, green, blue.
void ResampleRow(const Rgba* row, const int* first, const int* index, const float* weight, size_t n, float* out);

// The part [left, left + partW) x [top, top + partH) of `src` resampled to
// w x h, without computing the rest. Parts outside 0..w, 0..h stay
// transparent. Throws PictureTooLarge when partW x partH is beyond the limits.
Picture ResampleRegion(const Picture& src, int64_t w, int64_t h, int64_t left, int64_t top, int partW, int partH);

}  // namespace vesk
