/*
 * Checks the conversion between 8-bit RGBA and a 16-bit HSLA form, and AdjustHsl, which shifts the
 * hue and scales the saturation and lightness of every pixel in a picture. Known colours pin the
 * scale of each channel, and a sampled round trip bounds the loss. The AdjustHsl cases cover the
 * extremes of each control and pixels that share a colour but not an alpha.
 */
#include <gtest/gtest.h>

#include "raster/Gamma.h"
#include "raster/Transform.h"

namespace vesk {
namespace {

// Nine colours in one row, some pure, some grey, black and white, others pastel, with alphas from
// 0 to 255, so each control meets greys that have no hue and alphas that must pass through
// untouched.
Picture Colours() {
    const Rgba list[] = {{255, 0, 0, 255},    {0, 200, 0, 128},    {30, 60, 220, 0},
                         {250, 240, 10, 255}, {90, 90, 90, 255},   {255, 255, 255, 9},
                         {0, 0, 0, 255},      {12, 180, 140, 200}, {255, 128, 128, 255}};
    Picture p(int(std::size(list)), 1);
    for (int i = 0; i < p.width(); ++i) p.at(i, 0) = list[i];
    return p;
}

TEST(Hsla, KnownColoursAndAlpha) {
    const Hsla16 red = RgbaToHsla(Rgba{255, 0, 0, 77});
    EXPECT_EQ(red.h, 0);
    EXPECT_EQ(red.s, 65535);
    EXPECT_EQ(red.l, 32768);  // (65535 + 0) / 2, half to even
    EXPECT_EQ(red.a, 77);
    // Hue runs over a whole turn in 65536 steps. Green sits at a third, 21845.33, rounded to
    // 21845, and blue at two thirds, 43690.67, rounded to 43691.
    EXPECT_EQ(RgbaToHsla(Rgba{0, 255, 0, 255}).h, 21845);
    EXPECT_EQ(RgbaToHsla(Rgba{0, 0, 255, 255}).h, 43691);
    const Hsla16 grey = RgbaToHsla(Rgba{128, 128, 128, 255});
    EXPECT_EQ(grey.s, 0);
    // Lightness is held in linear light, so a grey's lightness is its expanded byte rather than
    // 128 * 257.
    EXPECT_EQ(grey.l, GammaExpand(128));
    EXPECT_EQ(HslaToRgba(Hsla16{0, 65535, 32768, 5}), (Rgba{255, 0, 0, 5}));
    // Hue 32768 is half a turn away from red, which gives cyan.
    EXPECT_EQ(HslaToRgba(Hsla16{32768, 65535, 32768, 5}), (Rgba{0, 255, 255, 5}));
    EXPECT_EQ(HslaToRgba(Hsla16{0, 0, 65535, 5}), (Rgba{255, 255, 255, 5}));
}

TEST(Hsla, RoundTripKeepsEveryColour) {
    int worst = 0;
    for (int r = 0; r < 256; r += 5)
        for (int g = 0; g < 256; g += 3)
            for (int b = 0; b < 256; b += 7) {
                const Rgba c{uint8_t(r), uint8_t(g), uint8_t(b), 255};
                const Rgba back = HslaToRgba(RgbaToHsla(c));
                worst = std::max({worst, std::abs(back.r - r), std::abs(back.g - g), std::abs(back.b - b)});
            }
    EXPECT_LE(worst, 1);  // hue is kept to 1/65536 of a turn
}

TEST(AdjustHsl, HueTurnsHalfWayEitherDirection) {
    Picture plus = Colours(), minus = Colours();
    AdjustHsl(plus, 100, 0, 0);
    AdjustHsl(minus, -100, 0, 0);
    // A hue of plus or minus 100 is half a turn either way, so both runs reach the same colours.
    EXPECT_EQ(plus, minus);
    EXPECT_EQ(plus.at(0, 0), (Rgba{0, 255, 255, 255}));  // red becomes cyan
    EXPECT_EQ(plus.at(4, 0), Colours().at(4, 0));        // grey has no hue to turn
    Picture third = Colours();                           // 66.67 -> a third of a turn: red to green
    AdjustHsl(third, 67, 0, 0);
    EXPECT_EQ(third.at(0, 0).g, 255);
    // 67 lands a little past a third of a turn, so a trace of red may remain, at most 2.
    EXPECT_LE(third.at(0, 0).r, 2);
}

TEST(AdjustHsl, SaturationAndLightnessExtremes) {
    const Picture original = Colours();
    Picture grey = original;
    // Saturation 100 removes all colour, leaving each pixel grey at its own lightness and alpha.
    AdjustHsl(grey, 0, 100, 0);
    for (int i = 0; i < grey.width(); ++i) {
        const Rgba g = grey.at(i, 0), o = original.at(i, 0);
        EXPECT_EQ(g.r, g.g);
        EXPECT_EQ(g.g, g.b);
        EXPECT_EQ(g.a, o.a);
        EXPECT_EQ(GammaCompress(RgbaToHsla(o).l), g.r) << i;  // lightness unchanged
    }
    Picture black = original;
    AdjustHsl(black, 0, 0, 100);
    // Lightness 100 brings lightness to zero, so every pixel turns black and keeps its alpha.
    for (int i = 0; i < black.width(); ++i) EXPECT_EQ(black.at(i, 0), (Rgba{0, 0, 0, original.at(i, 0).a}));
    Picture bright = original;
    AdjustHsl(bright, 0, 0, -100);
    EXPECT_EQ(bright.at(0, 0), (Rgba{255, 255, 255, 255}));  // lightness 1/2 doubled: white
    EXPECT_EQ(bright.at(8, 0), (Rgba{255, 255, 255, 255}));  // lightness above 1/2: clamped
    // Grey 90: lightness GammaExpand(90) doubled, stays grey.
    const uint8_t doubled = GammaCompress(uint16_t(2 * GammaExpand(90)));
    EXPECT_EQ(bright.at(4, 0), (Rgba{doubled, doubled, doubled, 255}));
    Picture beyond = original;  // factors below zero stop at zero
    // Both factors would fall below zero here. Stopped at zero, saturation and lightness vanish,
    // and the result equals the black picture.
    AdjustHsl(beyond, 0, 250, 300);
    EXPECT_EQ(beyond, black);
    Picture none = original;
    // Zero for all three changes nothing, not even the colour of the pixels whose alpha is 0.
    AdjustHsl(none, 0, 0, 0);
    EXPECT_EQ(none, original);
}

TEST(AdjustHsl, EqualColoursOfDifferentAlphaKeepTheirOwnAlpha) {
    // An anti-aliased edge: one colour fading out along the row.
    const uint8_t alphas[] = {255, 255, 128, 40, 0, 128};
    Picture edge(int(std::size(alphas)), 1);
    for (int i = 0; i < edge.width(); ++i) edge.at(i, 0) = Rgba{200, 60, 30, alphas[i]};
    Picture single(1, 1, Rgba{200, 60, 30, 255});
    AdjustHsl(edge, 40, 10, -20);
    AdjustHsl(single, 40, 10, -20);
    // Every pixel, the alpha-0 one included, gets the same colour as the opaque single pixel, so
    // the colour change ignores alpha and each pixel keeps its own alpha.
    for (int i = 0; i < edge.width(); ++i)
        EXPECT_EQ(edge.at(i, 0), (Rgba{single.at(0, 0).r, single.at(0, 0).g, single.at(0, 0).b, alphas[i]})) << i;
}

}  // namespace
}  // namespace vesk
