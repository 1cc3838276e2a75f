#include "raster/Gamma.h"

#include <array>
#include <cmath>

namespace vesk {

namespace {

struct GammaTables {
    std::array<uint16_t, 256> expand{};
    std::array<uint8_t, 65536> compress{};

    GammaTables() {
        for (int v = 0; v < 256; ++v)
            expand[v] = uint16_t(std::nearbyint(std::pow(v / 255.0, kGammaExponent) * 65535.0));
        for (int l = 0; l < 65536; ++l)
            compress[l] = uint8_t(std::nearbyint(std::pow(l / 65535.0, 1.0 / kGammaExponent) * 255.0));
    }
};

// Built once on first use, read-only afterwards.
const GammaTables& Tables() {
    static const GammaTables tables;
    return tables;
}

}  // namespace

uint16_t GammaExpand(uint8_t v) { return Tables().expand[v]; }
uint8_t GammaCompress(uint16_t linear) { return Tables().compress[linear]; }
const uint16_t* GammaExpandTable() { return Tables().expand.data(); }
const uint8_t* GammaCompressTable() { return Tables().compress.data(); }

}  // namespace vesk
