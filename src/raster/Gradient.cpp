#include "raster/Gradient.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>

#include "raster/Angle.h"
#include "raster/Gamma.h"
#include "raster/Tables.h"

namespace vesk {

namespace {

constexpr int kTurn = 65536;  // steps of a full period
constexpr uint32_t kHalf = 32768;

// w = (1 + sin(2 pi step / 65536)) / 2 on the scale 0..65536, for every step.
const uint32_t* WeightTable() { return tables::kSineWeight; }

// The weight of c2 for the distance t along a period of length L.
uint32_t WeightAt(double t, double length) {
    if (length == 0) return kHalf;
    double f = t / length;  // periods
    if (!std::isfinite(f)) return kHalf;
    f -= std::floor(f);
    const int64_t step = int64_t(std::nearbyint(f * kTurn)) & (kTurn - 1);
    return WeightTable()[step];
}

// The geometry of one gradient, worked out once for many pixels.
struct GradientFrame {
    double ux = 1, uy = 0;  // unit direction of the linear axis
    explicit GradientFrame(const GradientParams& params) { SinCosDegrees(params.angleDegrees, uy, ux); }
    double distance(const GradientParams& params, int x, int y) const {
        const double dx = x - params.originX, dy = y - params.originY;
        return params.radial ? std::hypot(dx, dy) : dx * ux + dy * uy;
    }
};

// c1 and c2 mixed in linear light with c2 weighted w / 65536; alpha linear.
Rgba Mix(Rgba c1, Rgba c2, uint32_t w) {
    const uint16_t* expand = GammaExpandTable();
    const uint8_t* compress = GammaCompressTable();
    const uint64_t w1 = kTurn - w;
    auto lin = [&](uint8_t a, uint8_t b) { return compress[(expand[a] * w1 + expand[b] * uint64_t(w) + kHalf) >> 16]; };
    return Rgba{lin(c1.r, c2.r), lin(c1.g, c2.g), lin(c1.b, c2.b),
                uint8_t((c1.a * w1 + c2.a * uint64_t(w) + kHalf) >> 16)};
}

}  // namespace

Rgba GradientColorAt(const GradientParams& params, int x, int y) {
    const GradientFrame frame(params);
    return Mix(params.c1, params.c2, WeightAt(frame.distance(params, x, y), params.length));
}

Picture GradientTexture(const GradientParams& params, int w, int h) {
    Picture out(w, h);
    const GradientFrame frame(params);
    auto colourAt = [&](int x, int y) {
        return Mix(params.c1, params.c2, WeightAt(frame.distance(params, x, y), params.length));
    };
    // A linear gradient along an axis has one colour across each row
    // (vertical) or down each column (horizontal): the other coordinate is
    // multiplied by an exact 0, so every pixel of the row or column has the
    // same distance, bit for bit, and the same colour.
    if (!params.radial && frame.ux == 0) {
        for (int y = 0; y < out.height(); ++y) std::fill_n(out.row(y), out.width(), colourAt(0, y));
        return out;
    }
    const bool rowsRepeat = !params.radial && frame.uy == 0;
    for (int y = 0; y < out.height(); ++y) {
        Rgba* row = out.row(y);
        if (rowsRepeat && y > 0) {
            std::copy_n(out.row(0), out.width(), row);
            continue;
        }
        for (int x = 0; x < out.width(); ++x) row[x] = colourAt(x, y);
    }
    return out;
}

}  // namespace vesk
