#pragma once
// The two-colour sinusoidal gradient texture, mixed in linear light.
#include "raster/Picture.h"

namespace vesk {

struct GradientParams {
    Rgba c1, c2;         // opaque colours: c1 at w = 0, c2 at w = 1
    double originX = 0;  // o1
    double originY = 0;
    double length = 0;  // L (period); 0 gives the half-way mix everywhere
    double angleDegrees = 0;
    bool radial = false;
};

// Colour at pixel (x, y): t is the signed projection on the turned axis
// (linear) or the distance from the origin (radial); w = (1 + sin(2 pi t / L)) / 2
// at 16-bit precision; c1/c2 mixed in linear light.
Rgba GradientColorAt(const GradientParams& params, int x, int y);

// A w x h texture filled with GradientColorAt.
Picture GradientTexture(const GradientParams& params, int w, int h);

}  // namespace vesk
