#include <cmath>

#include "raster/Angle.h"
#include "raster/Linear.h"
#include "raster/Transform.h"

namespace vesk {

Picture RotatePicture(const Picture& src, double degrees, double cx, double cy) {
    Picture out(src.width(), src.height());
    if (src.empty() || !std::isfinite(degrees) || !std::isfinite(cx) || !std::isfinite(cy)) return out;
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
            // fx, fy > -1 here, so truncating the value shifted by one floors it
            // (without a library call on a plain x86-64 build).
            const int x0 = int(fx + 1.0) - 1, y0 = int(fy + 1.0) - 1;
            const double flx = x0, fly = y0;
            const float tx = float(fx - flx), ty = float(fy - fly);
            // The four source pixels around the sample; outside ones are transparent.
            auto at = [&](int sx, int sy) {
                return (sx < 0 || sy < 0 || sx >= w || sy >= h) ? Rgba{} : src.at(sx, sy);
            };
            const Rgba p00 = at(x0, y0), p10 = at(x0 + 1, y0), p01 = at(x0, y0 + 1), p11 = at(x0 + 1, y0 + 1);
            if ((p00.a | p10.a | p01.a | p11.a) == 0) continue;  // nothing to sample: stays transparent
            float a = 0, r = 0, g = 0, b = 0;
            auto tap = [&](Rgba p, float weight) {
                const float wa = weight * float(p.a);
                a += wa;
                r += wa * lin[p.r];
                g += wa * lin[p.g];
                b += wa * lin[p.b];
            };
            tap(p00, (1 - tx) * (1 - ty));
            tap(p10, tx * (1 - ty));
            tap(p01, (1 - tx) * ty);
            tap(p11, tx * ty);
            dst[x] = FinishWeighted(a, r, g, b);
        }
    }
    return out;
}

}  // namespace vesk
