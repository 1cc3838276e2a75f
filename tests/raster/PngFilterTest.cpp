#include <gtest/gtest.h>

#include <vector>

#include "raster/PngFilter.h"

namespace vesk {
namespace {

// Rows of every kind the choice meets: noise (Paeth or none), ramps (sub),
// repeats of the row above (up), flat rows, and extremes of 0 and 255; one
// and three pixels wide, and wide enough for the vector code with a ragged
// tail; RGB and RGBA; the first row (no prior) and the others. The choice
// among all filters, and each filter alone, so that every filter's bytes are
// held to the format's definition even where the choice passes it over.
TEST(PngRowFilter, ChoosesAndFiltersAsTheReference) {
    uint32_t seed = 11;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (int bpp : {3, 4}) {
        for (size_t pixels : {size_t(1), size_t(3), size_t(45), size_t(301)}) {
            const size_t n = pixels * size_t(bpp);
            std::vector<std::vector<uint8_t>> rows;
            for (int kind = 0; kind < 6; ++kind) {
                std::vector<uint8_t> row(n);
                for (size_t i = 0; i < n; ++i) {
                    switch (kind) {
                    case 0: row[i] = uint8_t(next() >> 24); break;
                    case 1: row[i] = uint8_t(i * 3); break;
                    case 2: row[i] = rows.back()[i]; break;
                    case 3: row[i] = 200; break;
                    case 4: row[i] = i % 2 ? 0 : 255; break;
                    default: row[i] = uint8_t(rows[1][i] + (next() >> 30)); break;
                    }
                }
                rows.push_back(row);
            }
            // Each variant: the choice among all, and each filter alone.
            for (const char* variant : PngFilterVariants()) {
                for (unsigned allowed : {kAllPngFilters, 1u, 2u, 4u, 8u, 16u}) {
                    PngRowFilter filter(n, bpp, allowed, variant);
                    std::vector<uint8_t> got(n + 1), expected(n + 1);
                    for (size_t r = 0; r < rows.size(); ++r) {
                        const uint8_t* prior = r == 0 ? nullptr : rows[r - 1].data();
                        filter.Filter(rows[r].data(), prior, got.data());
                        FilterPngRowReference(rows[r].data(), prior, n, bpp, expected.data(), allowed);
                        ASSERT_EQ(got, expected) << variant << ", bpp " << bpp << ", " << pixels << " pixels, row " << r
                                                 << ", filters " << allowed;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace vesk
