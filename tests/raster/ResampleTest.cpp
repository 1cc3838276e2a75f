#include <gtest/gtest.h>

#include <vector>

#include "Fixtures.h"
#include "raster/Blend.h"
#include "raster/LinearMix.h"
#include "raster/Resample.h"

namespace vesk {
namespace {

using testing::SoftPicture;

Picture Row(std::initializer_list<Rgba> pixels) {
    Picture p(int(pixels.size()), 1);
    int x = 0;
    for (const Rgba& c : pixels) p.at(x++, 0) = c;
    return p;
}

constexpr Rgba kBlack{0, 0, 0, 255}, kWhite{255, 255, 255, 255}, kRed{255, 0, 0, 255};
constexpr Rgba kClear{0, 0, 0, 0};

TEST(HalfCosine, WeightCurve) {
    EXPECT_DOUBLE_EQ(HalfCosineWeight(0.0), 0.0);
    EXPECT_DOUBLE_EQ(HalfCosineWeight(0.25), 0.1875);  // (0.25 + 2 * 0.0625) / 2
    EXPECT_DOUBLE_EQ(HalfCosineWeight(0.5), 0.5);
    EXPECT_DOUBLE_EQ(HalfCosineWeight(0.75), 0.8125);  // (0.75 + 1 - 2 * 0.0625) / 2
    EXPECT_DOUBLE_EQ(HalfCosineWeight(1.0), 1.0);
}

TEST(Resample, EnlargingInterpolatesTheTwoNearestPixels) {
    // 2 -> 4: output centres fall at source positions -0.25, 0.25, 0.75, 1.25,
    // so the inner two take 0.1875 and 0.8125 of the white pixel's light.
    const Picture out = Resample(Row({kBlack, kWhite}), 4, 1);
    EXPECT_EQ(out.at(0, 0), kBlack);
    EXPECT_EQ(out.at(1, 0), (Rgba{95, 95, 95, 255}));     // 0.1875 of the light
    EXPECT_EQ(out.at(2, 0), (Rgba{226, 226, 226, 255}));  // 0.8125 of the light
    EXPECT_EQ(out.at(3, 0), kWhite);
    // The same along the other axis.
    Picture column(1, 2);
    column.at(0, 0) = kBlack;
    column.at(0, 1) = kWhite;
    const Picture tall = Resample(column, 1, 4);
    EXPECT_EQ(tall.at(0, 1), (Rgba{95, 95, 95, 255}));
    EXPECT_EQ(tall.at(0, 2), (Rgba{226, 226, 226, 255}));
}

TEST(Resample, ReducingAveragesTheCoveredArea) {
    EXPECT_EQ(Resample(Row({kBlack, kWhite}), 1, 1).at(0, 0), (Rgba{170, 170, 170, 255}));
    EXPECT_EQ(Resample(Row({kBlack, kWhite, kWhite}), 1, 1).at(0, 0), (Rgba{201, 201, 201, 255}));
    // 3 -> 2: the middle pixel is shared half and half.
    const Picture two = Resample(Row({kBlack, kWhite, kBlack}), 2, 1);
    EXPECT_EQ(two.at(0, 0), two.at(1, 0));
    EXPECT_EQ(two.at(0, 0), (Rgba{134, 134, 134, 255}));  // a third of the light
}

TEST(Resample, TransparentPixelsDoNotDarkenColours) {
    const Picture reduced = Resample(Row({kRed, kClear}), 1, 1);
    EXPECT_EQ(reduced.at(0, 0), (Rgba{255, 0, 0, 128}));
    const Picture enlarged = Resample(Row({kRed, kClear}), 4, 1);
    EXPECT_EQ(enlarged.at(1, 0), (Rgba{255, 0, 0, 207}));  // 0.8125 * 255
    EXPECT_EQ(enlarged.at(2, 0), (Rgba{255, 0, 0, 48}));   // 0.1875 * 255
    EXPECT_EQ(enlarged.at(3, 0), kClear);
}

TEST(Resample, SameSizeIsIdentityAndDegenerateSizesAreEmpty) {
    const Picture soft = SoftPicture(13, 9, 7);
    Picture expected = soft;
    for (int i = 0; i < 13 * 9; ++i)  // fully transparent pixels lose their colour
        if (expected.data()[i].a == 0) expected.data()[i] = kClear;
    EXPECT_EQ(Resample(soft, 13, 9), expected);
    EXPECT_TRUE(Resample(soft, 0, 5).empty());
    EXPECT_TRUE(Resample(soft, -3, 5).empty());
    const Picture fromEmpty = Resample(Picture(), 3, 2);
    EXPECT_EQ(fromEmpty, Picture(3, 2));
    EXPECT_THROW(Resample(soft, 100000, 100000), PictureTooLarge);
}

TEST(Resample, MixedDirectionsAndRegionsAgree) {
    const Picture soft = SoftPicture(17, 11, 8);
    const Picture full = Resample(soft, 40, 5);  // wider and lower at once
    const Picture part = ResampleRegion(soft, 40, 5, 12, 1, 10, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 10; ++x) EXPECT_EQ(part.at(x, y), full.at(x + 12, y + 1));
    // A region reaching past the result is transparent there.
    const Picture over = ResampleRegion(soft, 40, 5, 35, 3, 10, 4);
    EXPECT_EQ(over.at(4, 1), full.at(39, 4));
    EXPECT_EQ(over.at(5, 1), kClear);
    EXPECT_EQ(over.at(0, 2), kClear);
}

// Each variant of the zoom's two-row mix gives the plain loop's values, at
// the extremes of values and weights and on rows of every length around the
// vector widths (ragged tails).
TEST(MixRows, EveryVariantMatchesThePlainLoop) {
    const uint32_t weights[][2] = {{kMixOne, 0}, {0, kMixOne}, {kMixHalf, kMixHalf}, {12288, 4096}, {1, kMixOne - 1}};
    std::vector<uint16_t> r0(100), r1(100);
    uint32_t seed = 7;
    for (size_t i = 0; i < r0.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        r0[i] = i % 5 == 0 ? 65535 : uint16_t(seed >> 16);
        r1[i] = i % 7 == 0 ? 0 : i % 3 == 0 ? 65535 : uint16_t(seed);
    }
    // Sums one short of the next step at weights (1, 16383): a rounding off
    // by one shows here.
    for (size_t i = 40; i < 100; i += 9) {
        r1[i] = uint16_t(i * 300);
        r0[i] = uint16_t(r1[i] + 8191);
    }
    for (const MixRowsVariant& v : MixRowsVariants()) {
        for (const auto& w : weights) {
            for (size_t n : {size_t(0), size_t(1), size_t(15), size_t(16), size_t(31), size_t(33), size_t(100)}) {
                std::vector<uint16_t> got(n + 1, 7), expected(n + 1, 7);  // one value past the row stays
                v.fn(got.data(), r0.data(), r1.data(), w[0], w[1], n);
                MixRowsPlain(expected.data(), r0.data(), r1.data(), w[0], w[1], n);
                EXPECT_EQ(got, expected) << v.name << " n=" << n << " a=" << w[0];
            }
        }
    }
}

TEST(StretchPicture, ResamplesThenBlendsAndClips) {
    const Picture soft = SoftPicture(9, 7, 9);
    const Picture base(30, 20, Rgba{30, 60, 90, 255});
    Picture expected = base, got = base;
    DrawPicture(expected, Resample(soft, 25, 31), -4, -6);
    StretchPicture(got, soft, PixelRect{-4, -6, 21, 25});
    EXPECT_EQ(got, expected);

    Picture same = base, drawn = base;  // matching size: drawn directly
    StretchPicture(same, soft, PixelRect{2, 3, 11, 10});
    DrawPicture(drawn, soft, 2, 3);
    EXPECT_EQ(same, drawn);

    Picture untouched = base;  // empty, inverted or far-away rectangles draw nothing
    StretchPicture(untouched, soft, PixelRect{5, 5, 5, 9});
    StretchPicture(untouched, soft, PixelRect{9, 9, 2, 2});
    StretchPicture(untouched, soft, PixelRect{1000, 1000, 2000, 2000});
    EXPECT_EQ(untouched, base);

    // A huge rectangle only costs its visible part: the middle of the source.
    Picture huge = base;
    StretchPicture(huge, Picture(3, 1, kRed), PixelRect{-2000000000, 0, 2000000000, 20});
    EXPECT_EQ(huge.at(0, 0), kRed);
    EXPECT_EQ(huge.at(29, 19), kRed);
}

}  // namespace
}  // namespace vesk
