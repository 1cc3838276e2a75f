#include <gtest/gtest.h>

#include "Fixtures.h"
#include "raster/BlurKernel.h"
#include "raster/Reference.h"
#include "raster/Transform.h"

namespace vesk {
namespace {

using testing::MaxChannelDiff;
using testing::NoisePicture;
using testing::SoftPicture;

TEST(BlurKernel, FallsFromWhiteAtTheCentreToZeroAtRadiusPlusOne) {
    for (int r : {1, 2, 5, 10, kMaxBlurRadius}) {
        const BlurKernel k = MakeBlurKernel(r);
        ASSERT_EQ(k.radius, r);
        EXPECT_EQ(k.at(0, 0), 255);
        EXPECT_GT(k.at(r, 0), 0);  // distance r is still inside
        if (r >= 3) {
            EXPECT_EQ(int(k.at(r, r)), 0);  // r * sqrt(2) >= r + 1 from r = 3 on
        }
        EXPECT_EQ(k.at(1, 0), k.at(0, -1));  // radial
        EXPECT_EQ(k.at(1, 1), k.at(-1, 1));
        for (int d = 1; d <= r; ++d) EXPECT_LE(k.at(d, 0), k.at(d - 1, 0));
        // Sums of the fast kernel must fit its 32-bit accumulators.
        EXPECT_LT(uint64_t(k.sum) * 255, uint64_t(INT32_MAX));
    }
    // Gamma-shaped: half-way out the weight is the compressed half light, 170.
    EXPECT_EQ(MakeBlurKernel(3).at(2, 0), 170);
    EXPECT_EQ(MakeBlurKernel(-4).radius, 0);
    EXPECT_EQ(MakeBlurKernel(100000).radius, kMaxBlurRadius);
}

TEST(RadialBlur, RadiusZeroIsACopy) {
    const Picture noise = NoisePicture(9, 7, 1);
    EXPECT_EQ(RadialBlur(noise, 0), noise);
    EXPECT_EQ(RadialBlur(noise, -3), noise);
    EXPECT_TRUE(RadialBlur(Picture(), 4).empty());
}

TEST(RadialBlur, NormalisesOverTheKernelAndKeepsColours) {
    const Picture red(30, 30, Rgba{255, 0, 0, 255});
    const Picture blurred = RadialBlur(red, 4);
    EXPECT_EQ(blurred.at(15, 15), (Rgba{255, 0, 0, 255}));  // far from the border
    EXPECT_LT(blurred.at(0, 0).a, 255);                     // outside counts as transparent
    EXPECT_GT(blurred.at(0, 0).a, 0);
    // One opaque pixel among transparent ones spreads without darkening.
    Picture dot(9, 9);
    dot.at(4, 4) = Rgba{10, 200, 90, 255};
    const Picture spread = RadialBlur(dot, 3);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            const Rgba c = spread.at(x, y);
            if (c == Rgba{}) continue;
            EXPECT_EQ(c.r, 10);
            EXPECT_EQ(c.g, 200);
            EXPECT_EQ(c.b, 90);
        }
    EXPECT_EQ(spread.at(4, 4).a, uint8_t((2 * 255 * 255 + MakeBlurKernel(3).sum) / (2 * MakeBlurKernel(3).sum)));
    EXPECT_EQ(spread.at(0, 0), Rgba{});  // distance 5.7 > 4
}

TEST(ShadowSilhouette, EqualsTheSilhouetteBlurredByRadialBlur) {
    const Rgba colour{20, 40, 60, 255};
    const Picture soft = SoftPicture(47, 31, 11, 8);
    const Picture noise = NoisePicture(23, 17, 12);
    Picture opaque(15, 12, Rgba{1, 2, 3, 255});
    const Picture* sources[] = {&soft, &noise, &opaque};
    for (const Picture* src : sources)
        for (int margin : {0, 3, 20})
            for (int radius : {0, 1, 2, 3, 5, 10}) {
                const Picture fast = ShadowSilhouette(*src, colour, margin, radius);
                const Picture plain = ShadowSilhouetteReference(*src, colour, margin, radius);
                ASSERT_EQ(fast.width(), src->width() + 2 * margin);
                ASSERT_EQ(MaxChannelDiff(fast, plain), 0) << "margin " << margin << " radius " << radius;
            }
    // Radii wider than the picture, and beyond the cap.
    const Picture small = SoftPicture(12, 9, 13, 3);
    for (int radius : {30, kMaxBlurRadius, 5000})
        EXPECT_EQ(ShadowSilhouette(small, colour, 2, radius), ShadowSilhouetteReference(small, colour, 2, radius))
            << radius;
}

TEST(ShadowSilhouette, SizesAndEmptyInput) {
    const Rgba colour{0, 0, 0, 255};
    const Picture s = ShadowSilhouette(Picture(), colour, 20, 5);
    EXPECT_EQ(s.width(), 40);
    EXPECT_EQ(s.height(), 40);
    EXPECT_EQ(s, Picture(40, 40));
    // Zero opacity gives an empty shadow.
    EXPECT_EQ(ShadowSilhouette(Picture(10, 5, Rgba{9, 9, 9, 0}), colour, 20, 5), Picture(50, 45));
    // The hard silhouette keeps the source's alpha, colour replaced.
    const Picture hard = ShadowSilhouette(Picture(2, 1, Rgba{9, 9, 9, 100}), Rgba{1, 2, 3, 255}, 1, 0);
    EXPECT_EQ(hard.at(1, 1), (Rgba{1, 2, 3, 100}));
    EXPECT_EQ(hard.at(0, 0), Rgba{});
    EXPECT_THROW(ShadowSilhouette(Picture(4, 4), colour, 1 << 30, 5), PictureTooLarge);
}

}  // namespace
}  // namespace vesk
