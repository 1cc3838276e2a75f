#pragma once
// Lookup tables made by the build from TableFormulas.h.
#include <cstdint>

namespace vesk::tables {

extern const uint16_t kGammaExpand[256];
extern const uint8_t kGammaCompress[65536 + 4];  // and four bytes for 32-bit gathers at the last entry
extern const uint32_t kSineWeight[65536];

}  // namespace vesk::tables
