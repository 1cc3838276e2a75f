#pragma once
// Rotation, opacity, HSL and blur kernels.
#include <cstdint>

#include "raster/Picture.h"

namespace vesk {

// `src` turned clockwise (y down) by `degrees` about (cx, cy) into a picture of
// the same size, sampled bilinearly with colours weighted by alpha; pixels
// whose source lies outside `src` are fully transparent.
Picture RotatePicture(const Picture& src, double degrees, double cx, double cy);

// Every alpha a becomes round-half-even(a * opacity / 100); opacity >= 100 does nothing.
void ApplyOpacity(Picture& picture, int opacity);

// 16-bit HSLA on gamma-expanded channels: hue 0..65535 a full turn (0 red,
// 1/3 green, 2/3 blue), saturation and lightness 0..65535.
struct Hsla16 {
    uint16_t h = 0, s = 0, l = 0;
    uint8_t a = 0;
};
Hsla16 RgbaToHsla(Rgba p);
Rgba HslaToRgba(Hsla16 p);

// Hue turned by hue*65536/100/2, saturation and lightness scaled by
// (1 - value/100) (factor clamped at 0), each clamped at 65535; alpha kept.
void AdjustHsl(Picture& picture, int hue, int saturation, int lightness);

// The precise radial blur: a normalised convolution over a (2*r+1)^2 square
// whose weights fall from the centre to 0 at distance r + 1 (gamma-shaped,
// see BlurKernel.h); pixels outside the picture count as transparent and
// colours are averaged in linear light weighted by alpha. radius 0 gives a
// copy; radii are clamped to 0..kMaxBlurRadius. This is the plain direct
// convolution, costing (2r+1)^2 steps a pixel: shadows use ShadowSilhouette.
Picture RadialBlur(const Picture& src, int radius);

// A drop-shadow silhouette: `colour` with the alpha of `src`, on a transparent
// border of `margin` pixels each side, blurred with RadialBlur(radius). Gives
// exactly the bytes of building the silhouette and calling RadialBlur, but
// blurs the alpha only, in time that grows with the alpha changes of each row
// rather than with every pixel. Throws PictureTooLarge.
Picture ShadowSilhouette(const Picture& src, Rgba colour, int margin, int radius);

}  // namespace vesk
