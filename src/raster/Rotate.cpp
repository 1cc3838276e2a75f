#include <cmath>

#include "raster/Angle.h"
#include "raster/Linear.h"
#include "raster/Transform.h"

namespace vesk {

Picture RotatePicture(const Picture& src, double degrees, double cx, double cy) {
    Picture out(src.width(), src.height());
    if (src.empty() || !std::isfinite(degrees) || !std::isfinite(cx) || !std::isfinite(cy))
        return out;
    double s, c;
    SinCosDegrees(degrees, s, c);
    const int w = src.width(), h = src.height();
    const float* lin = LinearFloatTable();
    for (int y = 0; y < h; ++y) {
        const double py = y + 0.5 - cy;
        Rgba* dst = out.row(y);
        for (int x = 0; x < w; ++x) {
            // Result pixel centre p reads the source at R(-angle)(p - c) + c,
            // in pixel-centre coordinates of the source.
            const double px = x + 0.5 - cx;
            const double fx = cx + c * px + s * py - 0.5;
            const double fy = cy - s * px + c * py - 0.5;
            if (!(fx > -1.0 && fx < w && fy > -1.0 && fy < h)) continue;  // all four outside
            const double flx = std::floor(fx), fly = std::floor(fy);
            const int x0 = int(flx), y0 = int(fly);
            const float tx = float(fx - flx), ty = float(fy - fly);
            float a = 0, r = 0, g = 0, b = 0;
            auto tap = [&](int sx, int sy, float weight) {
                if (sx < 0 || sy < 0 || sx >= w || sy >= h || weight == 0.0f) return;
                const Rgba p = src.at(sx, sy);
                const float wa = weight * float(p.a);
                a += wa;
                r += wa * lin[p.r];
                g += wa * lin[p.g];
                b += wa * lin[p.b];
            };
            tap(x0, y0, (1 - tx) * (1 - ty));
            tap(x0 + 1, y0, tx * (1 - ty));
            tap(x0, y0 + 1, (1 - tx) * ty);
            tap(x0 + 1, y0 + 1, tx * ty);
            dst[x] = FinishWeighted(a, r, g, b);
        }
    }
    return out;
}

}  // namespace vesk
