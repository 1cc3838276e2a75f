#include <gtest/gtest.h>

#include <cmath>

#include "raster/Gradient.h"
#include "raster/TableFormulas.h"

namespace vesk {
namespace {

constexpr Rgba kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};
constexpr Rgba kHalfWay{170, 0, 170, 255};  // half the light of each

GradientParams Linear(double angle) {
    GradientParams g;
    g.c1 = kRed;
    g.c2 = kBlue;
    g.originX = 10;
    g.originY = 5;
    g.length = 40;
    g.angleDegrees = angle;
    return g;
}

TEST(Gradient, LinearQuarterPointsAndPeriod) {
    const GradientParams g = Linear(0);
    EXPECT_EQ(GradientColorAt(g, 10, 5), kHalfWay);  // t = 0
    EXPECT_EQ(GradientColorAt(g, 20, 5), kBlue);     // t = L/4
    EXPECT_EQ(GradientColorAt(g, 0, 5), kRed);       // t = -L/4
    EXPECT_EQ(GradientColorAt(g, 30, 5), kHalfWay);  // t = L/2
    EXPECT_EQ(GradientColorAt(g, 60, 9), kBlue);     // one period on; bands run vertically
    // Between: w = (1 + sin(pi/4)) / 2 = 55938 / 65536 of blue.
    const Rgba eighth = GradientColorAt(g, 15, 5);
    EXPECT_GT(eighth.b, eighth.r);
    EXPECT_GT(eighth.r, 0);
}

// Between the quarter points every colour is the formula's: the nearest of
// the 65536 steps of the period, its sine weight, and both colours mixed in
// linear light. Periods of no whole number of pixels put most pixels
// between two steps, where the nearest step must be taken.
TEST(Gradient, ColoursBetweenTheEndPointsFollowTheFormula) {
    auto expected = [](const GradientParams& g, double t) {
        double f = t / g.length;
        f -= std::floor(f);
        const int step = int(std::nearbyint(f * formula::kWeightSteps)) % formula::kWeightSteps;
        const int64_t w = formula::SineWeight(step), w1 = formula::kWeightSteps - w;
        auto mix = [&](uint8_t a, uint8_t b) {
            return formula::GammaCompress(
                int((formula::GammaExpand(a) * w1 + formula::GammaExpand(b) * w + formula::kWeightSteps / 2) >> 16));
        };
        return Rgba{mix(g.c1.r, g.c2.r), mix(g.c1.g, g.c2.g), mix(g.c1.b, g.c2.b), 255};
    };
    GradientParams g = Linear(0);
    g.c1 = Rgba{250, 20, 90, 255};
    g.c2 = Rgba{10, 200, 160, 255};
    for (double length : {37.3, 101.7, 613.9}) {
        g.length = length;
        for (int x = -700; x < 700; ++x)
            ASSERT_EQ(GradientColorAt(g, x, 3), expected(g, x - g.originX)) << length << " " << x;
        g.angleDegrees = 90;  // down: the distance is the row's
        for (int y = -300; y < 300; ++y)
            ASSERT_EQ(GradientColorAt(g, 7, y), expected(g, y - g.originY)) << length << " " << y;
        g.angleDegrees = 0;
    }
}

TEST(Gradient, AngleTurnsTheAxisClockwise) {
    const GradientParams down = Linear(90);  // t grows downwards
    EXPECT_EQ(GradientColorAt(down, 10, 15), kBlue);
    EXPECT_EQ(GradientColorAt(down, 50, 15), kBlue);
    const GradientParams up = Linear(270);  // the default: blue above the middle line
    EXPECT_EQ(GradientColorAt(up, 3, -5), kBlue);
    EXPECT_EQ(GradientColorAt(up, 3, 15), kRed);
}

TEST(Gradient, RadialDependsOnDistanceOnly) {
    GradientParams g = Linear(123);
    g.radial = true;
    EXPECT_EQ(GradientColorAt(g, 10, 5), kHalfWay);
    EXPECT_EQ(GradientColorAt(g, 10, 15), kBlue);  // distance L/4
    EXPECT_EQ(GradientColorAt(g, 0, 5), kBlue);
    EXPECT_EQ(GradientColorAt(g, 40, 5), kRed);    // distance 3L/4
    EXPECT_EQ(GradientColorAt(g, 16, 13), kBlue);  // 6, 8 -> 10
}

TEST(Gradient, ZeroLengthIsTheHalfWayMixEverywhere) {
    GradientParams g = Linear(0);
    g.length = 0;
    const Picture t = GradientTexture(g, 7, 4);
    EXPECT_EQ(t, Picture(7, 4, kHalfWay));
    g.radial = true;
    EXPECT_EQ(GradientTexture(g, 7, 4), t);
    g.length = std::nan("");
    EXPECT_EQ(GradientColorAt(g, 3, 3), kHalfWay);
}

// Every angle, the axis-aligned ones (whose rows or columns repeat) among
// them, and the radial gradient: the texture is the point colours.
TEST(Gradient, TextureMatchesPointColoursAndMixesAlphaLinearly) {
    GradientParams g = Linear(30);
    g.c2 = Rgba{0, 0, 255, 55};
    EXPECT_EQ(GradientColorAt(g, 10, 5).a, 155);  // (255 + 55) / 2
    g.originX = 4;
    g.originY = 6;
    for (double angle : {0.0, 90.0, 180.0, 270.0, -90.0, 450.0, 30.0, 135.0}) {
        for (bool radial : {false, true}) {
            g.angleDegrees = angle;
            g.radial = radial;
            const Picture t = GradientTexture(g, 23, 9);
            ASSERT_EQ(t.width(), 23);
            for (int y = 0; y < 9; ++y)
                for (int x = 0; x < 23; ++x)
                    ASSERT_EQ(t.at(x, y), GradientColorAt(g, x, y)) << angle << (radial ? " radial" : "");
        }
    }
    EXPECT_TRUE(GradientTexture(g, 0, 5).empty());
}

}  // namespace
}  // namespace vesk
