#pragma once
// Gamma expansion of 8-bit channels to 16-bit linear light ((v/255)^1.7 * 65535)
// and compression back, as tables.
#include <cstdint>

namespace vesk {

inline constexpr double kGammaExponent = 1.7;

// 8-bit channel -> 16-bit linear light.
uint16_t GammaExpand(uint8_t v);
// 16-bit linear light -> nearest 8-bit channel (inverse power).
uint8_t GammaCompress(uint16_t linear);

// The tables themselves, for kernels that index them in inner loops.
const uint16_t* GammaExpandTable();   // 256 entries
const uint8_t* GammaCompressTable();  // 65536 entries, and 4 bytes more: a 32-bit read at any entry is inside

}  // namespace vesk
