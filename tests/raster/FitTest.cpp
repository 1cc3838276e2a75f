#include <gtest/gtest.h>

#include "Fixtures.h"
#include "raster/Blend.h"
#include "raster/Fit.h"
#include "raster/Resample.h"

namespace vesk {
namespace {

using testing::NoisePicture;

// A picture with every pixel opaque, so coverage shows in the alpha alone.
Picture Opaque(int w, int h) {
    Picture p = NoisePicture(w, h, 7);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.at(x, y).a = 255;
    return p;
}

Picture Crop(const Picture& src, int left, int top, int w, int h) {
    Picture out(w, h);
    CopyPixels(out, 0, 0, src, left, top, w, h);
    return out;
}

TEST(FitPlacement, ModesAndFocus) {
    struct Case {
        int64_t sw, sh, bw, bh;
        int mode, fx, fy;
        FitPlacement want;
    };
    const Case cases[] = {
        {400, 200, 100, 100, 0, 50, 50, {100, 100, 0, 0}},   // stretch ignores the proportions
        {400, 200, 100, 100, 1, 0, 0, {100, 50, 0, -25}},    // contain: centred, focus unused
        {200, 400, 100, 100, 1, 50, 50, {50, 100, -25, 0}},  // a tall one, margins left and right
        {400, 200, 100, 100, 2, 50, 50, {200, 100, 50, 0}},  // cover: the middle of the overhang
        {400, 200, 100, 100, 2, 0, 50, {200, 100, 0, 0}},    // the left end stays
        {400, 200, 100, 100, 2, 100, 100, {200, 100, 100, 0}},
        {200, 400, 100, 100, 2, 50, 25, {100, 200, 0, 25}},  // a quarter down the overhang
        {300, 100, 90, 30, 2, 50, 50, {90, 30, 0, 0}},       // the same proportions: a plain resize
        {1, 100000, 100, 100, 1, 50, 50, {1, 100, -49, 0}},  // never thinner than a pixel
        {0, 0, 100, 100, 2, 50, 50, {100, 100, 0, 0}},       // no source: the box
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaceInBox(c.sw, c.sh, c.bw, c.bh, c.mode, c.fx, c.fy), c.want)
            << c.sw << "x" << c.sh << " in " << c.bw << "x" << c.bh << " mode " << c.mode;
}

// The box shows the source resampled once at the size it is shown at: a
// cover is exactly a part of the plain resize to that size, not a resize of
// a resize.
TEST(FitIntoBox, CoverIsAPartOfOnePlainResize) {
    const Picture src = NoisePicture(61, 37, 3);
    for (int fx : {0, 30, 100}) {
        const FitPlacement place = PlaceInBox(61, 37, 40, 40, 2, fx, 50);
        ASSERT_EQ(place.Height, 40);
        const Picture whole = Resample(src, int(place.Width), int(place.Height));
        EXPECT_EQ(testing::MaxChannelDiff(FitIntoBox(src, 40, 40, place),
                                          Crop(whole, int(place.Left), int(place.Top), 40, 40)),
                  0)
            << "focus " << fx;
    }
    // Same proportions: the very pixels of the plain resize.
    EXPECT_EQ(testing::MaxChannelDiff(FitIntoBox(src, 122, 74, PlaceInBox(61, 37, 122, 74, 2, 50, 50)),
                                      Resample(src, 122, 74)),
              0);
}

TEST(FitIntoBox, ContainLeavesTransparentMargins) {
    const Picture src = NoisePicture(40, 20, 5);
    const Picture box = FitIntoBox(src, 30, 30, PlaceInBox(40, 20, 30, 30, 1, 0, 0));
    ASSERT_EQ(box.width(), 30);
    ASSERT_EQ(box.height(), 30);
    const Picture shown = Resample(src, 30, 15);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            const bool inside = y >= 7 && y < 22;
            const Rgba want = inside ? shown.at(x, y - 7) : Rgba{0, 0, 0, 0};
            ASSERT_EQ(box.at(x, y), want) << x << "," << y;
        }
    // A source already at the contained size is copied as it is.
    const Picture same = FitIntoBox(src, 40, 30, PlaceInBox(40, 20, 40, 30, 1, 50, 50));
    EXPECT_EQ(same.at(0, 5), src.at(0, 0));
    EXPECT_EQ(same.at(39, 24), src.at(39, 19));
    EXPECT_EQ(same.at(3, 4).a, 0);
}

TEST(ClipCorners, RoundedCornersLeaveTheRestAlone) {
    const Picture src = Opaque(40, 30);
    Picture p = src;
    ClipCorners(p, 10);
    // The very corners are gone, the edges' middles and the centre untouched.
    for (auto [x, y] : {std::pair{0, 0}, {39, 0}, {0, 29}, {39, 29}, {1, 1}}) EXPECT_EQ(p.at(x, y).a, 0) << x;
    for (auto [x, y] : {std::pair{20, 0}, {0, 15}, {39, 15}, {20, 29}, {20, 15}, {10, 10}, {5, 10}})
        EXPECT_EQ(p.at(x, y), src.at(x, y)) << x << "," << y;
    // On the arc, partly covered; colours are never touched.
    int partial = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const Rgba c = p.at(x, y);
            partial += c.a > 0 && c.a < 255;
            EXPECT_TRUE(c.r == src.at(x, y).r && c.g == src.at(x, y).g && c.b == src.at(x, y).b);
        }
    EXPECT_GE(partial, 10);
    // Symmetric in all four corners.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(p.at(x, y).a, p.at(39 - x, 29 - y).a) << x << "," << y;
    // Radius 0 changes nothing; a radius beyond the sides is half the shorter one.
    Picture none = src;
    ClipCorners(none, 0);
    EXPECT_EQ(testing::MaxChannelDiff(none, src), 0);
    Picture huge = src, half = src;
    ClipCorners(huge, 1000);
    ClipCorners(half, 15);
    EXPECT_EQ(testing::MaxChannelDiff(huge, half), 0);
}

TEST(ClipCorners, EllipseOfTheBox) {
    Picture p = Opaque(60, 40);
    ClipCorners(p, -1);
    EXPECT_EQ(p.at(30, 20).a, 255);
    EXPECT_GT(p.at(30, 0).a, 200);  // the top of the ellipse
    EXPECT_GT(p.at(0, 20).a, 200);  // its left end
    EXPECT_EQ(p.at(30, 2).a, 255);
    EXPECT_EQ(p.at(5, 3).a, 0);  // outside, in the box's corner
    EXPECT_EQ(p.at(59, 39).a, 0);
    int partial = 0, covered = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            const uint8_t a = p.at(x, y).a;
            partial += a > 0 && a < 255;
            covered += a;
        }
    EXPECT_GT(partial, 40);  // anti-aliased all round
    // Its area is pi/4 of the box's, within a percent.
    EXPECT_NEAR(covered / 255.0, 3.14159265 / 4 * 60 * 40, 0.01 * 60 * 40);
}

}  // namespace
}  // namespace vesk
