#include <gtest/gtest.h>

#include <vector>

#include "Fixtures.h"
#include "raster/Blend.h"
#include "raster/BlendRow.h"
#include "raster/BlendRowAvx512.h"
#include "raster/Gamma.h"
#include "raster/Reference.h"

namespace vesk {
namespace {

using testing::NoisePicture;
using testing::SoftPicture;

TEST(Gamma, EndpointsAndKnownValues) {
    EXPECT_EQ(GammaExpand(0), 0);
    EXPECT_EQ(GammaExpand(255), 65535);
    EXPECT_EQ(GammaExpand(128), 20305);  // (128/255)^1.7 * 65535
    EXPECT_EQ(GammaExpand(1), 5);
    EXPECT_EQ(GammaCompress(0), 0);
    EXPECT_EQ(GammaCompress(65535), 255);
    EXPECT_EQ(GammaCompress(32768), 170);  // half of the light is far above 128
}

TEST(Gamma, RoundTripIsExactAndCurvesAreMonotonic) {
    for (int v = 0; v < 256; ++v) {
        EXPECT_EQ(GammaCompress(GammaExpand(uint8_t(v))), v) << v;
        if (v > 0) {
            EXPECT_GT(GammaExpand(uint8_t(v)), GammaExpand(uint8_t(v - 1))) << v;
        }
    }
    for (int l = 1; l < 65536; ++l) ASSERT_GE(GammaCompress(uint16_t(l)), GammaCompress(uint16_t(l - 1)));
}

TEST(BlendOver, MixesColoursInLinearLight) {
    const Rgba black{0, 0, 0, 255}, blue{0, 0, 255, 255};
    // Half-covering white on black gives half the light, which is 170, not 128.
    EXPECT_EQ(BlendOver(black, Rgba{255, 255, 255, 128}), (Rgba{170, 170, 170, 255}));
    EXPECT_EQ(BlendOver(blue, Rgba{255, 0, 0, 128}), (Rgba{170, 0, 169, 255}));
    // Both half transparent: alpha 128 + 128 * 127/255 = 192; white weighs 2/3.
    EXPECT_EQ(BlendOver(Rgba{0, 0, 0, 128}, Rgba{255, 255, 255, 128}), (Rgba{201, 201, 201, 192}));
}

TEST(BlendOver, ExtremeAlphas) {
    const Rgba dst{10, 20, 30, 40}, src{200, 100, 50, 0};
    EXPECT_EQ(BlendOver(dst, src), dst);  // transparent source changes nothing
    EXPECT_EQ(BlendOver(dst, Rgba{200, 100, 50, 255}), (Rgba{200, 100, 50, 255}));
    // Onto a transparent destination the source keeps its colour and alpha.
    EXPECT_EQ(BlendOver(Rgba{0, 0, 0, 0}, Rgba{200, 100, 50, 77}), (Rgba{200, 100, 50, 77}));
}

TEST(DrawPicture, MatchesPixelByPixelBlendingAtAnyOffset) {
    const Picture soft = SoftPicture(37, 23, 1);
    const Picture noise = NoisePicture(37, 23, 2);
    const Picture bases[] = {NoisePicture(30, 20, 3), Picture(30, 20, Rgba{90, 160, 40, 255})};
    const int offsets[][2] = {{0, 0}, {-5, -7}, {10, 4}, {-40, 0}, {29, 19}, {-3, 15}};
    for (const Picture* src : {&soft, &noise}) {
        for (const Picture& base : bases) {
            for (const auto& o : offsets) {
                Picture fast = base, plain = base;
                DrawPicture(fast, *src, o[0], o[1]);
                DrawPictureReference(plain, *src, o[0], o[1]);
                ASSERT_EQ(fast, plain) << o[0] << "," << o[1];
            }
        }
    }
}

TEST(DrawPicture, ReadingOnlyEachRowsContentSpanDrawsTheSame) {
    Picture tiny(5, 3);
    tiny.at(1, 0) = Rgba{1, 2, 3, 4};
    tiny.at(3, 0) = Rgba{1, 2, 3, 255};
    tiny.at(4, 2) = Rgba{0, 0, 0, 1};
    EXPECT_EQ(ContentSpans(tiny), (std::vector<RowSpan>{{1, 4}, {5, 5}, {4, 5}}));

    Picture soft = SoftPicture(37, 23, 1);
    for (int x = 0; x < soft.width(); ++x) soft.at(x, 5) = Rgba{};  // an empty row
    const Picture noise = NoisePicture(37, 23, 2);
    const PixelRect clips[] = {{0, 0, 30, 20}, {4, 3, 17, 11}, {-9, -9, 99, 99}, {12, 12, 12, 19}};
    const int offsets[][2] = {{0, 0}, {-5, -7}, {10, 4}, {-40, 0}, {29, 19}, {-3, 15}};
    for (const Picture* src : {static_cast<const Picture*>(&soft), &noise}) {
        const std::vector<RowSpan> spans = ContentSpans(*src);
        for (const PixelRect& clip : clips)
            for (const auto& o : offsets) {
                Picture spanned = NoisePicture(30, 20, 3), whole = spanned;
                DrawPicture(spanned, *src, o[0], o[1], clip, spans);
                DrawPicture(whole, *src, o[0], o[1], clip);
                ASSERT_EQ(spanned, whole) << o[0] << "," << o[1] << " clip " << clip.left << "," << clip.top;
            }
    }
}

// Each row kernel this processor runs draws `src` onto each base exactly as
// the plain reference does.
void ExpectEveryRowKernelMatches(const Picture& src, const std::vector<Picture>& bases) {
    for (const BlendRowVariant& v : BlendRowVariants()) {
        for (const Picture& base : bases) {
            Picture got = base, expected = base;
            BlendCache cache;
            for (int y = 0; y < src.height(); ++y) v.fn(got.row(y), src.row(y), src.width(), cache);
            DrawPictureReference(expected, src, 0, 0);
            EXPECT_EQ(got, expected) << v.name;
        }
    }
}

TEST(DrawPicture, EveryRowKernelMatchesBlendOver) {
    // Wide enough for the sixteen-pixel blocks, with a ragged tail; runs of
    // transparent, opaque and partial pixels of every length.
    Picture src = SoftPicture(133, 9, 21, 12);
    const Picture noise = NoisePicture(133, 9, 22);
    for (int x = 0; x < 133; ++x) {
        src.at(x, 7) = noise.at(x, 7);
        src.at(x, 8) = Rgba{9, 8, 7, uint8_t(x % 7 == 0 ? 128 : (x / 16) % 2 ? 255 : 0)};
    }
    ExpectEveryRowKernelMatches(src,
                                {NoisePicture(133, 9, 23), Picture(133, 9, Rgba{200, 10, 90, 255}), Picture(133, 9)});
}

// Every source colour value at every partial alpha, over opaque destinations
// (as on the canvas) and others: the rounding of each kernel's formula.
TEST(DrawPicture, EveryRowKernelMatchesBlendOverForEveryPartialAlpha) {
    Picture src(256, 254);
    for (int a = 1; a <= 254; ++a)
        for (int v = 0; v < 256; ++v) src.at(v, a - 1) = Rgba{uint8_t(v), uint8_t(255 - v), uint8_t(v * 7), uint8_t(a)};
    ExpectEveryRowKernelMatches(src, {Picture(256, 254, Rgba{0, 128, 255, 255}), NoisePicture(256, 254, 5)});
}

// The vector kernel's compression, gathered from its own padded table, at
// every linear value.
TEST(DrawPicture, VectorGammaCompressionMatchesTheTableEverywhere) {
    if (!Avx512BlendRuns()) GTEST_SKIP() << "no AVX-512 on this processor";
    std::vector<uint16_t> linear(65536);
    for (size_t v = 0; v < linear.size(); ++v) linear[v] = uint16_t(v);
    std::vector<uint8_t> out(linear.size());
    GammaCompressAvx512(linear.data(), out.data(), int(linear.size()));
    for (size_t v = 0; v < linear.size(); ++v) ASSERT_EQ(out[v], GammaCompress(uint16_t(v))) << v;
}

TEST(DrawPicture, ClipsAndTouchesOnlyTheCoveredArea) {
    Picture dst(4, 3, Rgba{1, 2, 3, 255});
    const Picture src(3, 3, Rgba{200, 0, 0, 255});
    DrawPicture(dst, src, 2, -1);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool covered = x >= 2 && y <= 1;
            EXPECT_EQ(dst.at(x, y), covered ? (Rgba{200, 0, 0, 255}) : (Rgba{1, 2, 3, 255})) << x << y;
        }
    Picture self = SoftPicture(10, 10, 4), expected = self;
    DrawPictureReference(expected, Picture(self), 3, 2);
    DrawPicture(self, self, 3, 2);  // onto itself: reads the original
    EXPECT_EQ(self, expected);
}

TEST(CopyPixels, CopiesWithoutBlendingAndClipsBothSides) {
    Picture dst(5, 4, Rgba{9, 9, 9, 255});
    Picture src(4, 4);
    src.at(1, 1) = Rgba{10, 20, 30, 0};
    src.at(2, 1) = Rgba{40, 50, 60, 128};
    CopyPixels(dst, 3, -1, src, 1, 0, 10, 10);       // source (1..3, 0..3) -> dest (3..4, -1..2)
    EXPECT_EQ(dst.at(3, 0), (Rgba{10, 20, 30, 0}));  // transparent pixel copied as it is
    EXPECT_EQ(dst.at(4, 0), (Rgba{40, 50, 60, 128}));
    EXPECT_EQ(dst.at(2, 0), (Rgba{9, 9, 9, 255}));
    EXPECT_EQ(dst.at(3, 3), (Rgba{9, 9, 9, 255}));                       // the source ran out at row 3
    CopyPixels(dst, -2000000000, 0, src, 2000000000, 0, 2000000000, 5);  // no overflow, no effect
    CopyPixels(dst, 0, 0, src, 0, 0, -1, 3);

    // Overlapping copies inside one picture behave like copying from a snapshot.
    Picture p = NoisePicture(8, 8, 5);
    const Picture before = p;
    CopyPixels(p, 2, 3, p, 0, 0, 6, 5);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool moved = x >= 2 && y >= 3;
            EXPECT_EQ(p.at(x, y), moved ? before.at(x - 2, y - 3) : before.at(x, y));
        }
}

}  // namespace
}  // namespace vesk
