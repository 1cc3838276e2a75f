#include <gtest/gtest.h>

#include <cmath>

#include "raster/Gradient.h"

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
