#pragma once
// Plain, unoptimised versions of the fast kernels. They define the expected
// results; the tests and benchmarks hold the fast kernels against them.
#include "raster/Picture.h"

namespace vesk {

// DrawPicture blending every pixel with BlendOver, skipping nothing.
void DrawPictureReference(Picture& dst, const Picture& src, int x, int y);

// The shadow silhouette before blurring: `colour` with the alpha of each
// source pixel, placed `margin` pixels in from every side of a transparent
// picture (margin < 0 counts as 0).
Picture BuildSilhouette(const Picture& src, Rgba colour, int margin);

// RotatePicture visiting every result pixel: what RotatePicture must give.
Picture RotatePictureReference(const Picture& src, double degrees, double cx, double cy);

// RadialBlur(BuildSilhouette(...), radius): what ShadowSilhouette must give.
Picture ShadowSilhouetteReference(const Picture& src, Rgba colour, int margin, int radius);

}  // namespace vesk
