// The upright copy and the sRGB conversion kernels against their plain versions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "raster/Orient.h"
#include "raster/ToSrgb.h"

namespace vesk {
namespace {

TEST(Orient, TiledCopyMatchesThePlainOneForEveryOrientation) {
    // Wider than a tile, odd sizes, rows with padding.
    const int w = 131, h = 70;
    const int64_t stride = w * 4 + 12;
    std::vector<uint8_t> pixels(size_t(stride * h));
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 2654435761u >> 13);
    std::array<ToSrgbTransform::Curve, 3> identity;
    for (int v = 0; v < 256; ++v)
        for (auto& curve : identity) curve[size_t(v)] = uint16_t(v * 257);
    const ToSrgbTransform colours(identity, {0, 0, 1, 0, 1, 0, 1, 0, 0});  // a channel swap, to see it on the way
    for (int bits = 0; bits < 8; ++bits) {
        SCOPED_TRACE(bits);
        const Picture fast = OrientedCopy(pixels.data(), w, h, stride, bits);
        Picture expected = OrientedCopyReference(pixels.data(), w, h, stride, bits);
        EXPECT_EQ(fast, expected);
        EXPECT_EQ(fast.width(), bits & kOrientRotate90 ? h : w);
        // B G R A sources come out in R G B A order.
        Picture swapped = expected;
        for (int64_t i = 0; i < swapped.pixelCount(); ++i) std::swap(swapped.data()[i].r, swapped.data()[i].b);
        EXPECT_EQ(OrientedCopy(pixels.data(), w, h, stride, bits, nullptr, ByteOrder::Bgra), swapped);
        ConvertToSrgb(colours, expected.data(), size_t(expected.pixelCount()));
        EXPECT_EQ(OrientedCopy(pixels.data(), w, h, stride, bits, &colours), expected);
    }
    // A quarter turn clockwise puts the top left corner top right.
    const Picture turned = OrientedCopyReference(pixels.data(), w, h, stride, kOrientRotate90);
    EXPECT_EQ(std::memcmp(&turned.at(h - 1, 0), pixels.data(), 4), 0);
    EXPECT_EQ(std::memcmp(&turned.at(h - 1, w - 1), pixels.data() + (w - 1) * 4, 4), 0);
}

TEST(ToSrgb, TablesAgreeWithThePlainConversion) {
    // Gamma 2.2 curves and a wide-gamut matrix, as from an Adobe RGB profile.
    std::array<ToSrgbTransform::Curve, 3> curves;
    for (int v = 0; v < 256; ++v)
        for (auto& curve : curves) curve[size_t(v)] = uint16_t(std::lround(std::pow(v / 255.0, 2.2) * 65535));
    const ToSrgbTransform t(curves, {1.3982f, -0.3982f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, -0.0429f, 1.0429f});
    int worst = 0;
    for (int r = 0; r < 256; r += 3)
        for (int g = 0; g < 256; g += 5)
            for (int b = 0; b < 256; b += 7) {
                Rgba p{uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(r ^ b)};
                const Rgba expected = ConvertToSrgbReference(t, p);
                ConvertToSrgb(t, &p, 1);
                ASSERT_EQ(p.a, expected.a);
                worst = std::max(
                    {worst, std::abs(p.r - expected.r), std::abs(p.g - expected.g), std::abs(p.b - expected.b)});
            }
    EXPECT_LE(worst, 1);
    EXPECT_EQ(SrgbEncode(0), 0);
    EXPECT_EQ(SrgbEncode(65535), 255);
    for (int l = 0; l < 65536; ++l) {
        const double v = l / 65535.0, s = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
        ASSERT_LE(std::abs(SrgbEncode(uint16_t(l)) - s * 255), 0.75) << l;
    }
}

}  // namespace
}  // namespace vesk
