// The lookup tables compiled in by the build hold exactly what their formulas give.
#include <gtest/gtest.h>

#include "raster/Gamma.h"
#include "raster/TableFormulas.h"
#include "raster/Tables.h"

namespace vesk {
namespace {

TEST(Tables, EveryEntryIsItsFormulasValue) {
    for (int v = 0; v < 256; ++v) ASSERT_EQ(tables::kGammaExpand[v], formula::GammaExpand(v)) << v;
    for (int l = 0; l < 65536; ++l) ASSERT_EQ(tables::kGammaCompress[l], formula::GammaCompress(l)) << l;
    for (int s = 0; s < formula::kWeightSteps; ++s) ASSERT_EQ(tables::kSineWeight[s], formula::SineWeight(s)) << s;
    EXPECT_EQ(GammaExpandTable(), tables::kGammaExpand);
    EXPECT_EQ(GammaCompressTable(), tables::kGammaCompress);
}

}  // namespace
}  // namespace vesk
