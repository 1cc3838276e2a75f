#include "raster/LinearMix.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VESK_X86 1
// GCC 12 takes the intrinsics' deliberately undefined start values for
// uninitialised ones.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#endif

namespace vesk {

void MixRowsPlain(uint16_t* out, const uint16_t* r0, const uint16_t* r1, uint32_t a, uint32_t b, size_t n) {
    for (size_t i = 0; i < n; ++i) out[i] = uint16_t((kMixHalf + a * r0[i] + b * r1[i]) >> kMixShift);
}

namespace {

#if VESK_X86
// The vector variants pair each value of r0 with the value of r1 beside it
// and multiply-add them with (a, b) in one signed 16-bit instruction. The
// values are shifted down by 32768 to fit, which takes 32768 * (a + b) =
// 2^29 off the sum; it is added back with the rounding half. The sums stay
// below 2^30, and unsigned saturating packing undoes the pairing's order
// within each 128-bit lane.
constexpr int kBack = int((1u << 29) + kMixHalf);

__attribute__((target("avx2"))) void MixRowsAvx2(uint16_t* out, const uint16_t* r0, const uint16_t* r1, uint32_t a,
                                                 uint32_t b, size_t n) {
    const __m256i weights = _mm256_set1_epi32(int(a | b << 16));
    const __m256i bias = _mm256_set1_epi16(short(0x8000)), back = _mm256_set1_epi32(kBack);
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m256i x = _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(r0 + i)), bias);
        const __m256i y = _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(r1 + i)), bias);
        const __m256i lo = _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(x, y), weights), back);
        const __m256i hi = _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(x, y), weights), back);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                            _mm256_packus_epi32(_mm256_srli_epi32(lo, kMixShift), _mm256_srli_epi32(hi, kMixShift)));
    }
    MixRowsPlain(out + i, r0 + i, r1 + i, a, b, n - i);
}

__attribute__((target("avx512f,avx512bw"))) void MixRowsAvx512(uint16_t* out, const uint16_t* r0, const uint16_t* r1,
                                                               uint32_t a, uint32_t b, size_t n) {
    const __m512i weights = _mm512_set1_epi32(int(a | b << 16));
    const __m512i bias = _mm512_set1_epi16(short(0x8000)), back = _mm512_set1_epi32(kBack);
    for (size_t i = 0; i < n; i += 32) {
        const __mmask32 in = n - i >= 32 ? ~__mmask32(0) : __mmask32((1u << (n - i)) - 1);
        const __m512i x = _mm512_xor_si512(_mm512_maskz_loadu_epi16(in, r0 + i), bias);
        const __m512i y = _mm512_xor_si512(_mm512_maskz_loadu_epi16(in, r1 + i), bias);
        const __m512i lo = _mm512_add_epi32(_mm512_madd_epi16(_mm512_unpacklo_epi16(x, y), weights), back);
        const __m512i hi = _mm512_add_epi32(_mm512_madd_epi16(_mm512_unpackhi_epi16(x, y), weights), back);
        _mm512_mask_storeu_epi16(
            out + i, in, _mm512_packus_epi32(_mm512_srli_epi32(lo, kMixShift), _mm512_srli_epi32(hi, kMixShift)));
    }
}

bool Avx512Runs() { return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw"); }
#endif

}  // namespace

MixRowsFn ChosenMixRows() {
#if VESK_X86
    static const MixRowsFn chosen = Avx512Runs()                     ? MixRowsAvx512
                                    : __builtin_cpu_supports("avx2") ? MixRowsAvx2
                                                                     : MixRowsPlain;
    return chosen;
#else
    return MixRowsPlain;
#endif
}

std::vector<MixRowsVariant> MixRowsVariants() {
    std::vector<MixRowsVariant> out{{"plain", MixRowsPlain}};
#if VESK_X86
    if (__builtin_cpu_supports("avx2")) out.push_back({"avx2", MixRowsAvx2});
    if (Avx512Runs()) out.push_back({"avx512", MixRowsAvx512});
#endif
    return out;
}

}  // namespace vesk
