#pragma once
// Coordinates, sizes and steps stop at the ends of the 32-bit range instead
// of wrapping around: the sum or difference is worked out in 64 bits and
// clamped. Every place that adds to a position or size it was handed uses
// these, so an element at 2147483647 stays there.
#include <algorithm>
#include <cstdint>

namespace vesk {

constexpr int32_t Saturate(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }
constexpr int32_t SaturatingAdd(int32_t a, int64_t b) {
    return Saturate(std::clamp<int64_t>(b, INT64_MIN / 2, INT64_MAX / 2) + a);
}
constexpr int32_t SaturatingSub(int32_t a, int32_t b) { return Saturate(int64_t(a) - b); }

}  // namespace vesk
