/*
 * Builds the radial blur kernel, applies it by direct convolution, and builds the tinted
 * silhouette that the reference shadow blurs. RadialBlur takes its weights from MakeBlurKernel and
 * its alpha rounding from BlurAlpha, which the fast shadow kernel also uses.
 */
#include <algorithm>
#include <cmath>

#include "raster/BlurKernel.h"
#include "raster/Gamma.h"
#include "raster/Reference.h"
#include "raster/Transform.h"

namespace vesk {

BlurKernel MakeBlurKernel(int radius) {
    BlurKernel k;
    k.radius = ClampBlurRadius(radius);
    const int r = k.radius, side = k.side();
    k.weights.assign(size_t(side) * side, 0);
    for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx) {
            // f is the distance over r + 1. Offsets at f >= 1 keep weight 0 and add nothing to
            // sum, so the kernel is a disc; for r = 1 all nine offsets lie inside, with the
            // corners at f ≈ 0.71.
            const double f = std::sqrt(double(dx * dx + dy * dy)) / (r + 1);
            if (f >= 1.0) continue;
            const auto linear = uint16_t(std::nearbyint(65535.0 * (1.0 - f)));
            const uint8_t w = GammaCompress(linear);
            k.weights[size_t((dy + r) * side + dx + r)] = w;
            k.sum += w;
        }
    }
    return k;
}

// Normalised convolution: pixels outside the picture count as transparent
// (they add to the kernel sum, not to the pixel sums). Colours are averaged
// in linear light weighted by kernel weight times alpha, so transparent
// pixels do not darken the edges.
Picture RadialBlur(const Picture& src, int radius) {
    const BlurKernel k = MakeBlurKernel(radius);
    if (k.radius == 0 || src.empty()) return src;
    const int r = k.radius, w = src.width(), h = src.height();
    const uint16_t* expand = GammaExpandTable();
    const uint8_t* compress = GammaCompressTable();
    Picture out(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint64_t sa = 0, sr = 0, sg = 0, sb = 0;
            // The ranges stop at the picture's edges. Pixels outside add nothing to sa, but
            // BlurAlpha still divides by the full kernel sum, so alpha fades near the border.
            for (int dy = std::max(-r, -y); dy <= std::min(r, h - 1 - y); ++dy) {
                const Rgba* row = src.row(y + dy);
                for (int dx = std::max(-r, -x); dx <= std::min(r, w - 1 - x); ++dx) {
                    const Rgba p = row[x + dx];
                    const uint64_t ka = uint64_t(k.at(dx, dy)) * p.a;
                    sa += ka;
                    sr += ka * expand[p.r];
                    sg += ka * expand[p.g];
                    sb += ka * expand[p.b];
                }
            }
            if (sa == 0) continue;  // stays transparent black
            // The rounded weighted mean of the linear values, with halves rounded up, then
            // compressed.
            auto colour = [&](uint64_t s) { return compress[(s + sa / 2) / sa]; };
            out.at(x, y) = Rgba{colour(sr), colour(sg), colour(sb), BlurAlpha(sa, k.sum)};
        }
    }
    return out;
}

Picture BuildSilhouette(const Picture& src, Rgba colour, int margin) {
    margin = std::max(margin, 0);
    // The sides are computed in 64 bits so that a large margin cannot overflow int before the size
    // check; a negative margin counts as 0.
    const int64_t w = src.width() + 2 * int64_t(margin), h = src.height() + 2 * int64_t(margin);
    if (!PictureSizeAllowed(w, h)) throw PictureTooLarge(w, h);
    Picture out(static_cast<int>(w), static_cast<int>(h));
    for (int y = 0; y < src.height(); ++y) {
        const Rgba* s = src.row(y);
        Rgba* d = out.row(y + margin) + margin;
        // Only the alpha of src is kept; every pixel takes the RGB of colour.
        for (int x = 0; x < src.width(); ++x) d[x] = Rgba{colour.r, colour.g, colour.b, s[x].a};
    }
    return out;
}

Picture ShadowSilhouetteReference(const Picture& src, Rgba colour, int margin, int radius) {
    return RadialBlur(BuildSilhouette(src, colour, margin), radius);
}

}  // namespace vesk
