/*
 * Converts pixels from another RGB space into sRGB through precomputed per-channel terms. The
 * constructor multiplies each channel's linear light by that channel's matrix column, scaled into
 * the steps of a shared 16384-entry encode table, so a pixel costs three term look-ups, two
 * additions and three table reads. The encode table is built on the first call to Encode and
 * shared by SrgbEncode and ConvertToSrgb. ConvertToSrgbReference computes the same result in
 * double precision without either table.
 */
#include "raster/ToSrgb.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vesk {

namespace {

double SrgbCurve(double linear) {
    return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
}

// Linear light in steps of 1/16383 (kept small, so that the table stays in
// the first-level cache beside the terms; off by at most a fifth of a step
// of the 8-bit result).
constexpr int kEncodeSteps = 16383;

struct EncodeTable {
    std::array<uint8_t, kEncodeSteps + 1> values{};
    EncodeTable() {
        for (int l = 0; l <= kEncodeSteps; ++l)
            values[size_t(l)] = uint8_t(std::nearbyint(SrgbCurve(double(l) / kEncodeSteps) * 255.0));
    }
};

// Built once on first use, read-only afterwards.
const std::array<uint8_t, kEncodeSteps + 1>& Encode() {
    static const EncodeTable table;
    return table.values;
}

}  // namespace

ToSrgbTransform::ToSrgbTransform(const std::array<Curve, 3>& toLinear, const Matrix& matrix)
    : toLinear_(toLinear), matrix_(matrix) {
    for (size_t c = 0; c < 3; ++c)
        for (size_t v = 0; v < 256; ++v) {
            // Scales 0..65535 linear light into table steps, so a summed term indexes Encode
            // directly; e.g. 65535 becomes 16383.
            const float l = toLinear_[c][v] * (float(kEncodeSteps) / 65535.0f);
            terms_[c][v] = {matrix_[c] * l, matrix_[3 + c] * l, matrix_[6 + c] * l, 0.0f};
        }
}

// Rounds linear * 16383 / 65535 to the nearest step by adding half the divisor; the largest
// numerator, 65535 * 16383 + 32767, still fits in an int, and 65535 maps to index 16383.
uint8_t SrgbEncode(uint16_t linear) { return Encode()[size_t((linear * kEncodeSteps + 32767) / 65535)]; }

void ConvertToSrgb(const ToSrgbTransform& t, Rgba* pixels, size_t count) {
    const uint8_t* encode = Encode().data();
#if defined(__SSE2__)
    const __m128 low = _mm_setzero_ps(), high = _mm_set1_ps(float(kEncodeSteps));
    for (size_t i = 0; i < count; ++i) {
        Rgba& p = pixels[i];
        __m128 v = _mm_add_ps(_mm_add_ps(_mm_load_ps(t.Term(0, p.r).data()), _mm_load_ps(t.Term(1, p.g).data())),
                              _mm_load_ps(t.Term(2, p.b).data()));
        const __m128i n = _mm_cvtps_epi32(_mm_min_ps(_mm_max_ps(v, low), high));  // to nearest
        p.r = encode[_mm_cvtsi128_si32(n)];
        // Values are clamped to 0..16383, so each 32-bit lane fits in its low 16-bit word: words 2
        // and 4 are the low halves of lanes 1 and 2, and the fourth lane is never read.
        p.g = encode[_mm_extract_epi16(n, 2)];
        p.b = encode[_mm_extract_epi16(n, 4)];
    }
#else
    // Adding 0.5 after the clamp and truncating rounds the non-negative value half up.
    const auto out = [encode](float v) { return encode[int(std::clamp(v, 0.0f, float(kEncodeSteps)) + 0.5f)]; };
    for (size_t i = 0; i < count; ++i) {
        Rgba& p = pixels[i];
        const auto &r = t.Term(0, p.r), &g = t.Term(1, p.g), &b = t.Term(2, p.b);
        p.r = out(r[0] + g[0] + b[0]);
        p.g = out(r[1] + g[1] + b[1]);
        p.b = out(r[2] + g[2] + b[2]);
    }
#endif
}

Rgba ConvertToSrgbReference(const ToSrgbTransform& t, Rgba pixel) {
    const double r = t.ToLinear()[0][pixel.r] / 65535.0;
    const double g = t.ToLinear()[1][pixel.g] / 65535.0;
    const double b = t.ToLinear()[2][pixel.b] / 65535.0;
    const auto& m = t.LinearMatrix();
    const auto out = [](double v) { return uint8_t(std::nearbyint(SrgbCurve(std::clamp(v, 0.0, 1.0)) * 255.0)); };
    return Rgba{out(m[0] * r + m[1] * g + m[2] * b), out(m[3] * r + m[4] * g + m[5] * b),
                out(m[6] * r + m[7] * g + m[8] * b), pixel.a};
}

}  // namespace vesk
