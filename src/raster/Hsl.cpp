/*
 * Converts pixels between straight RGBA and a 16-bit HSL form computed on gamma-expanded
 * (linear-light) channels. AdjustHsl runs each pixel through that round trip: it turns the hue,
 * scales saturation and lightness, and reuses the previous result when a pixel repeats its
 * predecessor.
 */
#include <algorithm>
#include <cmath>

#include "raster/Gamma.h"
#include "raster/Transform.h"

namespace vesk {

namespace {

// Clamps before rounding, so results slightly outside the range (say -0.3 or 65535.4) become 0 or
// 65535 rather than wrapping in the cast.
uint16_t Round16(double v) { return uint16_t(std::nearbyint(std::clamp(v, 0.0, 65535.0))); }

}  // namespace

Hsla16 RgbaToHsla(Rgba p) {
    const double r = GammaExpand(p.r), g = GammaExpand(p.g), b = GammaExpand(p.b);
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    Hsla16 out;
    out.a = p.a;
    // For pure red (r = 65535, g = b = 0), this is 32767.5, which rounds half to even to 32768.
    out.l = Round16((mx + mn) / 2.0);
    const double d = mx - mn;
    if (d == 0) return out;  // grey: no hue, no saturation
    const double sum = mx + mn;
    // The divisor is the sum up to half lightness and 2 * 65535 - sum above it. Pure red has sum
    // 65535, so s = 65535 * 65535 / 65535 = 65535.
    out.s = Round16(65535.0 * d / (sum <= 65535.0 ? sum : 2.0 * 65535.0 - sum));
    double sextant;  // hue in sixths of a turn
    // Ties between maxima go to r first, then to g.
    if (mx == r)
        sextant = (g - b) / d;
    else if (mx == g)
        sextant = 2.0 + (b - r) / d;
    else
        sextant = 4.0 + (r - g) / d;
    // Only the r-is-max branch can go negative (b > g); adding 6 keeps it in 0..6.
    if (sextant < 0) sextant += 6.0;
    // A turn is 65536 steps, and the mask wraps a sextant of exactly 6.0 to 0.
    out.h = uint16_t(int64_t(std::nearbyint(sextant * 65536.0 / 6.0)) & 0xFFFF);
    return out;
}

Rgba HslaToRgba(Hsla16 p) {
    const double hue = p.h * 6.0 / 65536.0;  // 0 <= hue < 6
    const double s = p.s / 65535.0, l = p.l / 65535.0;
    const double chroma = (1.0 - std::fabs(2.0 * l - 1.0)) * s;
    // x is the middle channel's share of chroma, rising and falling across each pair of sextants.
    const double x = chroma * (1.0 - std::fabs(std::fmod(hue, 2.0) - 1.0));
    const double m = l - chroma / 2.0;
    double r = 0, g = 0, b = 0;
    // The hue is below 6, so default takes sextant 5 only.
    switch (int(hue)) {
    case 0:
        r = chroma;
        g = x;
        break;
    case 1:
        r = x;
        g = chroma;
        break;
    case 2:
        g = chroma;
        b = x;
        break;
    case 3:
        g = x;
        b = chroma;
        break;
    case 4:
        r = x;
        b = chroma;
        break;
    default:
        r = chroma;
        b = x;
        break;
    }
    // Adding m restores lightness; the channels return to 16-bit linear, then to 8-bit. Alpha
    // passes through untouched.
    return Rgba{GammaCompress(Round16((r + m) * 65535.0)), GammaCompress(Round16((g + m) * 65535.0)),
                GammaCompress(Round16((b + m) * 65535.0)), p.a};
}

void AdjustHsl(Picture& picture, int hue, int saturation, int lightness) {
    if (hue == 0 && saturation == 0 && lightness == 0) return;
    // hue is in hundredths of half a turn: 100 gives 32768, and negative values turn the other way
    // once masked below.
    const int64_t shift = int64_t(std::nearbyint(double(hue) * 65536.0 / 100.0 / 2.0));
    // Values above 100 would make the factor negative; it stops at 0.
    const double sf = std::max(0.0, 1.0 - saturation / 100.0);
    // Negative saturation or lightness enlarges the factor, and scale then caps the value at
    // 65535.
    const double lf = std::max(0.0, 1.0 - lightness / 100.0);
    auto scale = [](double f, uint16_t v) { return uint16_t(std::min(65535.0, std::nearbyint(f * v))); };
    bool have = false;  // neighbouring pixels are often equal: reuse the last result
    Rgba lastIn{}, lastOut{};
    Rgba* px = picture.data();
    for (int64_t i = 0, n = picture.pixelCount(); i < n; ++i) {
        const Rgba in = px[i];
        // The result for each distinct input is computed once per run of equal pixels.
        if (!have || !(in == lastIn)) {
            Hsla16 c = RgbaToHsla(in);
            c.h = uint16_t((int64_t(c.h) + shift) & 0xFFFF);
            c.s = scale(sf, c.s);
            c.l = scale(lf, c.l);
            lastIn = in;
            lastOut = HslaToRgba(c);
            have = true;
        }
        px[i] = lastOut;
    }
}

}  // namespace vesk
