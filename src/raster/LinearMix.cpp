#include "raster/LinearMix.h"

#include "raster/Gamma.h"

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

void CompressRowPlain(Rgba* out, const uint16_t* rgb, int n) {
    const uint8_t* compress = GammaCompressTable();
    for (int i = 0; i < n; ++i) {
        const uint16_t* m = rgb + 3 * size_t(i);
        out[i] = Rgba{compress[m[0]], compress[m[1]], compress[m[2]], 255};
    }
}

void CompressHalvesPlain(Rgba* out, const uint16_t* even, const uint16_t* odd, int from, int to) {
    const uint8_t* compress = GammaCompressTable();
    // Even and odd columns in turn, each a plain run of its half.
    for (int parity = 0; parity < 2; ++parity) {
        const uint16_t* half = parity == 0 ? even : odd;
        for (int x = from + ((from + parity) & 1); x < to; x += 2) {
            const uint16_t* m = half + 3 * size_t(x / 2);
            out[x] = Rgba{compress[m[0]], compress[m[1]], compress[m[2]], 255};
        }
    }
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

// Eight pixels from the 32 words of `words` (r, g, b and a spare word a
// pixel): the colours gathered from the compression table (which has room
// for a 32-bit read at its last entry), alpha 255.
__attribute__((target("avx512f,avx512bw"))) inline void CompressEight(Rgba* out, __m512i words) {
    const uint8_t* table = GammaCompressTable();
    const __m512i zero = _mm512_setzero_si512(), byte = _mm512_set1_epi32(255);
    constexpr __mmask16 kColours = 0x7777, kAlpha = 0x8888;
    for (int half = 0; half < 2; ++half) {
        const __m256i part = half == 0 ? _mm512_castsi512_si256(words) : _mm512_extracti64x4_epi64(words, 1);
        const __m512i index = _mm512_cvtepu16_epi32(part);
        const __m512i got = _mm512_mask_i32gather_epi32(zero, kColours, index, table, 1);
        const __m512i pixels = _mm512_mask_mov_epi32(_mm512_and_si512(got, byte), kAlpha, byte);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * half), _mm512_cvtepi32_epi8(pixels));
    }
}

// The word indices that spread two runs of four RGB pixels (12 words each,
// the second run taken as words 32 and on) over eight four-word pixels;
// `alternate` takes the pixels from the two runs in turn, else the first
// run's four and then the second's.
__attribute__((target("avx512f,avx512bw"))) inline __m512i SpreadIndex(bool alternate) {
    alignas(64) uint16_t index[32];
    for (int p = 0; p < 8; ++p) {
        const bool second = alternate ? p % 2 == 1 : p >= 4;
        const int within = alternate ? p / 2 : p % 4;
        for (int c = 0; c < 4; ++c) index[4 * p + c] = uint16_t((second ? 32 : 0) + 3 * within + (c < 3 ? c : 0));
    }
    return _mm512_load_si512(index);
}

__attribute__((target("avx512f,avx512bw"))) void CompressRowAvx512(Rgba* out, const uint16_t* rgb, int n) {
    const __m512i spread = SpreadIndex(false);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m512i first = _mm512_maskz_loadu_epi16(0xFFF, rgb + 3 * size_t(i));
        const __m512i second = _mm512_maskz_loadu_epi16(0xFFF, rgb + 3 * size_t(i) + 12);
        CompressEight(out + i, _mm512_permutex2var_epi16(first, spread, second));
    }
    CompressRowPlain(out + i, rgb + 3 * size_t(i), n - i);
}

__attribute__((target("avx512f,avx512bw"))) void CompressHalvesAvx512(Rgba* out, const uint16_t* even,
                                                                      const uint16_t* odd, int from, int to) {
    const __m512i spread = SpreadIndex(true);
    int x = from;
    if (x < to && x % 2 == 1) {
        CompressHalvesPlain(out, even, odd, x, x + 1);
        ++x;
    }
    for (; x + 8 <= to; x += 8) {
        const __m512i e = _mm512_maskz_loadu_epi16(0xFFF, even + 3 * size_t(x / 2));
        const __m512i o = _mm512_maskz_loadu_epi16(0xFFF, odd + 3 * size_t(x / 2));
        CompressEight(out + x, _mm512_permutex2var_epi16(e, spread, o));
    }
    CompressHalvesPlain(out, even, odd, x, to);
}

bool Avx512Runs() { return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw"); }
#endif

}  // namespace

const LinearRowKernels& ChosenLinearRowKernels() {
    static const LinearRowKernels chosen = LinearRowVariants().back();
    return chosen;
}

std::vector<LinearRowKernels> LinearRowVariants() {
    std::vector<LinearRowKernels> out{{"plain", MixRowsPlain, CompressRowPlain, CompressHalvesPlain}};
#if VESK_X86
    if (__builtin_cpu_supports("avx2")) out.push_back({"avx2", MixRowsAvx2, CompressRowPlain, CompressHalvesPlain});
    if (Avx512Runs()) out.push_back({"avx512", MixRowsAvx512, CompressRowAvx512, CompressHalvesAvx512});
#endif
    return out;  // slowest first
}

}  // namespace vesk
