/*
 * Gamma expansion and compression are plain lookups in precomputed tables, indexed by the 8-bit
 * channel or the 16-bit linear value.
 */
#include "raster/Gamma.h"

#include "raster/Tables.h"

namespace vesk {

uint16_t GammaExpand(uint8_t v) { return tables::kGammaExpand[v]; }
uint8_t GammaCompress(uint16_t linear) { return tables::kGammaCompress[linear]; }
const uint16_t* GammaExpandTable() { return tables::kGammaExpand; }
const uint8_t* GammaCompressTable() { return tables::kGammaCompress; }

}  // namespace vesk
