#include "raster/BlendRowAvx512.h"

#include <array>

#include "raster/Gamma.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VESK_AVX512 1
#define VESK_AVX512_TARGET __attribute__((target("avx512f,avx512bw,bmi2")))
// GCC 12 takes the intrinsics' deliberately undefined start values for
// uninitialised ones.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#endif

namespace vesk {

namespace {

// GammaExpand as 16-bit words in 64-byte blocks, for loading into registers.
struct KernelTables {
    alignas(64) std::array<uint16_t, 256> expand;
};

KernelTables MakeKernelTables() {
    KernelTables t{};
    const uint16_t* expand = GammaExpandTable();
    for (size_t i = 0; i < 256; ++i) t.expand[i] = expand[i];
    return t;
}

const KernelTables& Tables() {
    static const KernelTables tables = MakeKernelTables();
    return tables;
}

#if VESK_AVX512

// A 256-entry word table in eight registers.
struct Table256 {
    __m512i part[8];
};

// table[index] for 32 word indices 0..255: four 64-entry permutes, chosen
// between by bits 6 and 7 of the index.
VESK_AVX512_TARGET inline __m512i Lookup(const Table256& t, __m512i index) {
    const __m512i q0 = _mm512_permutex2var_epi16(t.part[0], index, t.part[1]);
    const __m512i q1 = _mm512_permutex2var_epi16(t.part[2], index, t.part[3]);
    const __m512i q2 = _mm512_permutex2var_epi16(t.part[4], index, t.part[5]);
    const __m512i q3 = _mm512_permutex2var_epi16(t.part[6], index, t.part[7]);
    const __mmask32 bit6 = _mm512_test_epi16_mask(index, _mm512_set1_epi16(64));
    const __mmask32 bit7 = _mm512_test_epi16_mask(index, _mm512_set1_epi16(128));
    return _mm512_mask_blend_epi16(bit7, _mm512_mask_blend_epi16(bit6, q0, q1), _mm512_mask_blend_epi16(bit6, q2, q3));
}

struct Kernel {
    Table256 expand;
    const uint8_t* compress;
};

VESK_AVX512_TARGET Kernel MakeKernel() {
    const KernelTables& t = Tables();
    Kernel k;
    for (int i = 0; i < 8; ++i) k.expand.part[i] = _mm512_load_si512(t.expand.data() + 32 * i);
    k.compress = GammaCompressTable();  // padded for the gathers
    return k;
}

// The tables, made once: the permutes read them from memory (the first
// level cache, as the loop runs), which costs less than loading them into
// registers at every row.
VESK_AVX512_TARGET const Kernel& TheKernel() {
    static const Kernel kernel = MakeKernel();
    return kernel;
}

// GammaCompress of the 32 words of `linear` that `lanes` marks (the others
// give 0), gathered from the table sixteen at a time.
VESK_AVX512_TARGET inline __m512i Compress(const Kernel& k, __m512i linear, __mmask32 lanes) {
    const __m512i lo = _mm512_cvtepu16_epi32(_mm512_castsi512_si256(linear));
    const __m512i hi = _mm512_cvtepu16_epi32(_mm512_extracti64x4_epi64(linear, 1));
    const __m512i zero = _mm512_setzero_si512(), byte = _mm512_set1_epi32(255);
    const __m512i clo = _mm512_mask_i32gather_epi32(zero, __mmask16(lanes), lo, k.compress, 1);
    const __m512i chi = _mm512_mask_i32gather_epi32(zero, __mmask16(lanes >> 16), hi, k.compress, 1);
    return _mm512_inserti64x4(_mm512_castsi256_si512(_mm512_cvtepi32_epi16(_mm512_and_si512(clo, byte))),
                              _mm512_cvtepi32_epi16(_mm512_and_si512(chi, byte)), 1);
}

// The colour words (not alpha) of the pixels whose bits `pixels` sets, for
// eight pixels of four words each.
VESK_AVX512_TARGET inline __mmask32 ColourLanes(unsigned pixels) { return _pdep_u32(pixels, 0x11111111u) * 7u; }

// BlendPixel's opaque-destination formula for eight pixels held as 32 words
// (s, d: one word per channel). Each pixel's weight w = a + a/128 is spread
// over its four words; (es * w + ed * (256 - w) + 128) >> 8 is worked out
// with one signed multiply-add per pair, both gamma values shifted down by
// 32768 to fit, and the shift's 32768 * 256 added back. Only the colours of
// the pixels in `pixels` are compressed.
VESK_AVX512_TARGET inline __m512i MixOpaque(const Kernel& k, __m512i s, __m512i d, unsigned pixels) {
    const __m512i spreadAlpha = _mm512_set4_epi32(0x0F0E0F0E, 0x0F0E0F0E, 0x07060706, 0x07060706);
    const __m512i alpha = _mm512_shuffle_epi8(s, spreadAlpha);
    const __m512i w = _mm512_add_epi16(alpha, _mm512_srli_epi16(alpha, 7));
    const __m512i rest = _mm512_sub_epi16(_mm512_set1_epi16(256), w);
    const __m512i bias = _mm512_set1_epi16(short(0x8000));
    const __m512i es = _mm512_xor_si512(Lookup(k.expand, s), bias);
    const __m512i ed = _mm512_xor_si512(Lookup(k.expand, d), bias);
    const __m512i back = _mm512_set1_epi32(32768 * 256 + 128);
    const __m512i lo = _mm512_madd_epi16(_mm512_unpacklo_epi16(es, ed), _mm512_unpacklo_epi16(w, rest));
    const __m512i hi = _mm512_madd_epi16(_mm512_unpackhi_epi16(es, ed), _mm512_unpackhi_epi16(w, rest));
    // packus undoes the unpacks' order within each 128-bit lane.
    const __m512i linear = _mm512_packus_epi32(_mm512_srli_epi32(_mm512_add_epi32(lo, back), 8),
                                               _mm512_srli_epi32(_mm512_add_epi32(hi, back), 8));
    return Compress(k, linear, ColourLanes(pixels));
}

// (Helpers rather than lambdas: a lambda would not take the target.)
VESK_AVX512_TARGET inline __m512i LowWords(__m512i bytes) {
    return _mm512_cvtepu8_epi16(_mm512_castsi512_si256(bytes));
}
VESK_AVX512_TARGET inline __m512i HighWords(__m512i bytes) {
    return _mm512_cvtepu8_epi16(_mm512_extracti64x4_epi64(bytes, 1));
}

// The pixels of `pixels` among sixteen, blended with partial source alpha
// over opaque destinations; the others come out as opaque black.
VESK_AVX512_TARGET inline __m512i BlendOpaque16(const Kernel& k, __m512i s, __m512i d, unsigned pixels) {
    // A half without such pixels (often, at a shape's edge) is left out.
    const __m256i lo = (pixels & 0xFF) != 0
                           ? _mm512_cvtepi16_epi8(MixOpaque(k, LowWords(s), LowWords(d), pixels & 0xFF))
                           : _mm256_setzero_si256();
    const __m256i hi = (pixels >> 8) != 0 ? _mm512_cvtepi16_epi8(MixOpaque(k, HighWords(s), HighWords(d), pixels >> 8))
                                          : _mm256_setzero_si256();
    const __m512i out = _mm512_inserti64x4(_mm512_castsi256_si512(lo), hi, 1);
    return _mm512_or_si512(out, _mm512_set1_epi32(int(0xFF000000u)));
}

#endif

}  // namespace

#if VESK_AVX512

bool Avx512BlendRuns() {
    static const bool runs =
        __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("bmi2");
    return runs;
}

// Blocks of sixteen pixels, the last one masked: transparent sources are
// skipped, opaque ones copied, partial ones over opaque destinations blended
// in registers, and the few others (over a partly transparent destination)
// by the scalar formula through the cache.
VESK_AVX512_TARGET void BlendRowAvx512(Rgba* d, const Rgba* s, int n, BlendCache& cache) {
    const Kernel& k = TheKernel();
    const __m512i opaque = _mm512_set1_epi32(255), zero = _mm512_setzero_si512();
    for (int x = 0; x < n; x += 16) {
        const __mmask16 in = n - x >= 16 ? __mmask16(0xFFFF) : __mmask16((1u << (n - x)) - 1);
        const __m512i sv = _mm512_maskz_loadu_epi32(in, s + x);
        const __m512i sa = _mm512_srli_epi32(sv, 24);
        const __mmask16 none = _mm512_cmpeq_epi32_mask(sa, zero);
        if (none == 0xFFFF) continue;
        const __mmask16 full = _mm512_cmpeq_epi32_mask(sa, opaque);
        const __mmask16 partial = __mmask16(~(none | full));
        if (partial == 0) {
            _mm512_mask_storeu_epi32(d + x, full, sv);
            continue;
        }
        const __m512i dv = _mm512_maskz_loadu_epi32(in, d + x);
        const __mmask16 under = _mm512_cmpeq_epi32_mask(_mm512_srli_epi32(dv, 24), opaque);
        const __mmask16 fast = partial & under;
        __m512i out = sv;
        if (fast != 0) out = _mm512_mask_mov_epi32(out, fast, BlendOpaque16(k, sv, dv, fast));
        _mm512_mask_storeu_epi32(d + x, full | fast, out);
        for (unsigned slow = partial & ~under & 0xFFFFu; slow != 0; slow &= slow - 1) {
            const int i = x + __builtin_ctz(slow);
            d[i] = cache.blend(d[i], s[i]);
        }
    }
}

VESK_AVX512_TARGET void GammaCompressAvx512(const uint16_t* in, uint8_t* out, int n) {
    const Kernel& k = TheKernel();
    for (int i = 0; i + 32 <= n; i += 32) {
        const __m512i c = Compress(k, _mm512_loadu_si512(in + i), ~__mmask32(0));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm512_cvtepi16_epi8(c));
    }
}

#else

bool Avx512BlendRuns() { return false; }
void BlendRowAvx512(Rgba*, const Rgba*, int, BlendCache&) {}
void GammaCompressAvx512(const uint16_t*, uint8_t*, int) {}

#endif

}  // namespace vesk
