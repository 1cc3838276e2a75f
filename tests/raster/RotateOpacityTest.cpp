/*
 * Checks RotatePicture, which turns a picture clockwise about a given centre into a picture of the
 * same size, sampling the source so that areas outside it and transparent pixels add no colour.
 * Also checks ApplyOpacity, which scales each pixel's alpha by a percentage. The rotation is held
 * to a reference that samples every pixel, across angles, centres, and pictures with empty
 * margins.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Fixtures.h"
#include "raster/Reference.h"
#include "raster/Transform.h"

namespace vesk {
namespace {

using testing::SoftPicture;

constexpr Rgba kRed{255, 0, 0, 255}, kClear{0, 0, 0, 0};

TEST(RotatePicture, QuarterTurnMovesPixelsClockwise) {
    Picture p(4, 4);
    p.at(3, 1) = kRed;  // right of the centre, a little above it
    // The centre of pixel (3, 1) is at (3.5, 1.5), which is (1.5, -0.5) from the turning centre. A
    // clockwise quarter turn with y pointing down takes it to (0.5, 1.5), that is to (2.5, 3.5),
    // which is pixel (2, 3).
    const Picture turned = RotatePicture(p, 90, 2.0, 2.0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(turned.at(x, y), (x == 2 && y == 3) ? kRed : kClear) << x << "," << y;
    // A quarter turn back takes (1.5, -0.5) to (-0.5, -1.5), that is to (1.5, 0.5), which is pixel
    // (1, 0). 450 degrees is a full turn plus 90.
    EXPECT_EQ(RotatePicture(p, -90, 2.0, 2.0).at(1, 0), kRed);
    EXPECT_EQ(RotatePicture(p, 450, 2.0, 2.0), turned);
}

TEST(RotatePicture, FullAndQuarterTurnsAreLossless) {
    const Picture soft = SoftPicture(12, 12, 3);
    Picture clean = soft;  // the sampler gives transparent pixels no colour
    for (int i = 0; i < 144; ++i)
        if (clean.data()[i].a == 0) clean.data()[i] = kClear;
    EXPECT_EQ(RotatePicture(soft, 0, 6, 6), clean);
    EXPECT_EQ(RotatePicture(soft, 360, 6, 6), clean);
    Picture four = soft;
    // About the middle of an even-sized picture, each quarter turn puts every pixel centre on a
    // pixel centre, so four of them give the input back exactly.
    for (int i = 0; i < 4; ++i) four = RotatePicture(four, 90, 6, 6);
    EXPECT_EQ(four, clean);
}

// The rotation visits only the columns whose samples can reach the
// picture's content; it must give exactly what visiting all of them gives.
TEST(RotatePicture, MatchesTheReferenceThatVisitsEveryPixel) {
    Picture margins(61, 61);  // content in the middle, as an element's rotation square
    const Picture soft = SoftPicture(25, 17, 5, 9);
    for (int y = 0; y < soft.height(); ++y)
        for (int x = 0; x < soft.width(); ++x) margins.at(x + 18, y + 22) = soft.at(x, y);
    Picture dot(30, 20), edge(30, 20);
    dot.at(29, 0) = kRed;
    for (int y = 0; y < 20; ++y) edge.at(0, y) = Rgba{10, 200, 30, uint8_t(y * 12)};
    // A dot in the far corner and a fading first column test where the visited columns must begin
    // and end. A full picture and an empty one test the extremes.
    const Picture pictures[] = {margins, dot, edge, Picture(30, 20, kRed), Picture(30, 20), SoftPicture(40, 40, 7)};
    // Near-zero, negative and very large angles, and centres moved off the middle by 3.7, are all
    // held to the reference.
    const double angles[] = {0, 1e-9, 30, 45, 90, 135, 180, -179.5, 270, 333.3, 1e7};
    for (const Picture& p : pictures)
        for (const double angle : angles)
            for (const double shift : {0.0, 3.7}) {
                const double cx = p.width() / 2.0 + shift, cy = p.height() / 2.0 - shift;
                ASSERT_EQ(RotatePicture(p, angle, cx, cy), RotatePictureReference(p, angle, cx, cy))
                    << p.width() << "x" << p.height() << " " << angle << " " << shift;
            }
}

TEST(RotatePicture, EdgesHaveNoDarkFringe) {
    Picture p(24, 24);
    for (int y = 6; y < 18; ++y)
        for (int x = 6; x < 18; ++x) p.at(x, y) = kRed;
    // At 30 degrees the square's edges cut across pixels, leaving pixels that are only partly
    // covered.
    const Picture turned = RotatePicture(p, 30, 12.0, 12.0);
    int partial = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            const Rgba c = turned.at(x, y);
            if (c.a == 0) continue;
            partial += c.a < 255;
            // Partly covered pixels stay full red and only lose alpha, so the transparent
            // surroundings mix in no black.
            EXPECT_EQ(c.r, 255) << x << "," << y;
            EXPECT_EQ(c.g, 0);
            EXPECT_EQ(c.b, 0);
        }
    EXPECT_GT(partial, 20);  // the turned edges are soft
    EXPECT_EQ(turned.at(12, 12), kRed);
    EXPECT_EQ(turned.at(1, 1), kClear);
}

TEST(RotatePicture, OutsideSourceIsTransparentAndBadInputIsHarmless) {
    const Picture full(10, 10, kRed);
    const Picture turned = RotatePicture(full, 45, 5, 5);
    EXPECT_EQ(turned.at(0, 0), kClear);  // the corners come from outside
    EXPECT_EQ(turned.at(5, 5), kRed);
    // A centre this far away sends every sample outside the source, which gives a fully
    // transparent picture. A NaN angle does the same.
    EXPECT_EQ(RotatePicture(full, 10, 1e300, -1e300), Picture(10, 10));
    EXPECT_EQ(RotatePicture(full, std::nan(""), 5, 5), Picture(10, 10));
    EXPECT_TRUE(RotatePicture(Picture(), 30, 0, 0).empty());
}

TEST(ApplyOpacity, RoundsHalvesToEven) {
    struct Case {
        uint8_t alpha;
        int opacity;
        uint8_t expected;
    };
    // Alpha is scaled by opacity / 100, with halves rounded to even. For example, 255 * 0.5 =
    // 127.5 gives 128, 3 * 0.5 = 1.5 gives 2, 5 * 0.5 = 2.5 gives 2, and 255 * 0.99 = 252.45 gives
    // 252. Opacity below 0 acts as 0, and above 100 as 100.
    const Case cases[] = {{255, 50, 128}, {1, 50, 0},      {3, 50, 2},      {5, 50, 2},     {7, 50, 4}, {200, 0, 0},
                          {200, -5, 0},   {200, 100, 200}, {200, 250, 200}, {255, 99, 252}, {10, 33, 3}};
    for (const Case& c : cases) {
        Picture p(2, 1, Rgba{10, 20, 30, c.alpha});
        ApplyOpacity(p, c.opacity);
        // Only alpha changes; the colour bytes stay 10, 20 and 30.
        EXPECT_EQ(p.at(1, 0), (Rgba{10, 20, 30, c.expected})) << int(c.alpha) << " @ " << c.opacity;
    }
}

}  // namespace
}  // namespace vesk
