#pragma once
// A picture made at the size of its box: stretched, contained or covered,
// then clipped to rounded corners.
#include <cstdint>

#include "raster/Picture.h"

namespace vesk {

// How a source is laid into a box: it is resampled once to Width x Height,
// and the box shows the part of that resampled picture whose top-left corner
// is at (Left, Top) (negative: the box has transparent margins there).
struct FitPlacement {
    int64_t Width = 0, Height = 0;
    int64_t Left = 0, Top = 0;
    friend bool operator==(const FitPlacement&, const FitPlacement&) = default;
};

// The placement of a srcW x srcH source in a boxW x boxH box. mode 0
// stretches it to the box; 1 contains it (the whole source, keeping its
// proportions, centred); 2 covers the box with it (keeping its proportions,
// cropped where it overhangs: focusX and focusY, 0..100, say how far across
// the overhang the box sits, 50 in the middle). Sides of at least 1.
FitPlacement PlaceInBox(int64_t srcW, int64_t srcH, int64_t boxW, int64_t boxH, int mode, int focusX, int focusY);

// `src` laid into a boxW x boxH picture by `place`, sampled once at its final
// size with the half-cosine resampler (copied when that size is its own).
// Throws PictureTooLarge for a box beyond the picture limits.
Picture FitIntoBox(const Picture& src, int boxW, int boxH, const FitPlacement& place);

// Clips `picture` to a rounded rectangle whose corners are quarter circles of
// `radius` pixels (at most half the shorter side), or with radius -1 to the
// ellipse inscribed in it: each alpha is scaled by the shape's coverage of
// the pixel, worked out from the distance of the pixel's centre to the edge
// (one pixel of anti-aliasing). Radius 0 leaves the picture as it is.
void ClipCorners(Picture& picture, int radius);

}  // namespace vesk
