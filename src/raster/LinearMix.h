#pragma once
// Mixing two rows of 16-bit linear-light values with fixed-point weights, the
// inner loop of zooming in: out[i] = (8192 + a * r0[i] + b * r1[i]) >> 14,
// with a + b = 16384. Every variant gives exactly the plain loop's values.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vesk {

inline constexpr int kMixShift = 14;
inline constexpr uint32_t kMixOne = 1u << kMixShift;  // a + b
inline constexpr uint32_t kMixHalf = kMixOne / 2;

using MixRowsFn = void (*)(uint16_t* out, const uint16_t* r0, const uint16_t* r1, uint32_t a, uint32_t b, size_t n);

// The plain loop, the reference of the others.
void MixRowsPlain(uint16_t* out, const uint16_t* r0, const uint16_t* r1, uint32_t a, uint32_t b, size_t n);

// The fastest variant this processor runs.
MixRowsFn ChosenMixRows();

// Every variant this processor runs, by name, for tests and benchmarks.
struct MixRowsVariant {
    const char* name;
    MixRowsFn fn;
};
std::vector<MixRowsVariant> MixRowsVariants();

}  // namespace vesk
