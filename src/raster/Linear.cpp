/*
 * Builds once, on first call, a 256-entry float table of linear light in 0..1 by dividing the
 * 16-bit gamma expansion table by 65535.
 */
#include "raster/Linear.h"

#include <array>

namespace vesk {

const float* LinearFloatTable() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        const uint16_t* expand = GammaExpandTable();
        for (int v = 0; v < 256; ++v) t[v] = float(expand[v]) / 65535.0f;
        return t;
    }();
    return table.data();
}

}  // namespace vesk
