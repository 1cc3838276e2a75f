#include "raster/ToSrgb.h"

#include <algorithm>
#include <cmath>

namespace vesk {

namespace {

double SrgbCurve(double linear) {
    return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
}

struct EncodeTable {
    std::array<uint8_t, 65536> values{};
    EncodeTable() {
        for (int l = 0; l < 65536; ++l) values[size_t(l)] = uint8_t(std::nearbyint(SrgbCurve(l / 65535.0) * 255.0));
    }
};

// Built once on first use, read-only afterwards.
const std::array<uint8_t, 65536>& Encode() {
    static const EncodeTable table;
    return table.values;
}

}  // namespace

uint8_t SrgbEncode(uint16_t linear) { return Encode()[linear]; }

void ConvertToSrgb(const ToSrgbTransform& t, Rgba* pixels, size_t count) {
    const uint8_t* encode = Encode().data();
    const uint16_t* lr = t.ToLinear[0].data();
    const uint16_t* lg = t.ToLinear[1].data();
    const uint16_t* lb = t.ToLinear[2].data();
    const auto& m = t.Matrix;
    const auto out = [encode](float v) {
        return encode[int(std::clamp(v, 0.0f, 65535.0f) + 0.5f)];
    };
    for (size_t i = 0; i < count; ++i) {
        Rgba& p = pixels[i];
        const float r = lr[p.r], g = lg[p.g], b = lb[p.b];
        p.r = out(m[0] * r + m[1] * g + m[2] * b);
        p.g = out(m[3] * r + m[4] * g + m[5] * b);
        p.b = out(m[6] * r + m[7] * g + m[8] * b);
    }
}

Rgba ConvertToSrgbReference(const ToSrgbTransform& t, Rgba pixel) {
    const double r = t.ToLinear[0][pixel.r] / 65535.0;
    const double g = t.ToLinear[1][pixel.g] / 65535.0;
    const double b = t.ToLinear[2][pixel.b] / 65535.0;
    const auto& m = t.Matrix;
    const auto out = [](double v) { return uint8_t(std::nearbyint(SrgbCurve(std::clamp(v, 0.0, 1.0)) * 255.0)); };
    return Rgba{out(m[0] * r + m[1] * g + m[2] * b), out(m[3] * r + m[4] * g + m[5] * b),
                out(m[6] * r + m[7] * g + m[8] * b), pixel.a};
}

}  // namespace vesk
