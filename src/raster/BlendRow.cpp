/*
 * Row kernels for source-over drawing, and the runtime choice among them. The x86 variants walk
 * the row in blocks of sixteen source pixels: an all-transparent block is skipped, an all-opaque
 * one is stored as is, and in a mixed block the opaque pixels are stored while a bitmask of the
 * partial ones goes to BlendPartials, which blends each through the caller's BlendCache. Fewer
 * than sixteen leftover pixels go to BlendRowPlain, which handles the same three cases in smaller
 * blocks and single pixels.
 */
#include "raster/BlendRow.h"

#include "raster/BlendRowAvx512.h"

#include <cstring>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VESK_X86 1
#endif

namespace vesk {

namespace {

// Portable: transparent stretches skipped eight pixels at a time, opaque ones
// copied four at a time, the rest pixel by pixel.
void BlendRowPlain(Rgba* d, const Rgba* s, int n, BlendCache& cache) {
    // Masks the alpha byte of each of the two pixels that load2 reads as one 64-bit word.
    constexpr uint64_t kAlpha = 0xFF000000FF000000ull;  // alpha bytes of two pixels
    auto load2 = [](const Rgba* p) {
        uint64_t v;
        std::memcpy(&v, p, 8);
        return v;
    };
    int i = 0;
    while (i < n) {
        // The OR of eight alpha bytes is zero only when all eight sources are transparent, and
        // those leave dst as it is.
        while (i + 8 <= n && ((load2(s + i) | load2(s + i + 2) | load2(s + i + 4) | load2(s + i + 6)) & kAlpha) == 0)
            i += 8;
        // The AND keeps every alpha bit only when all four alphas are 255; BlendPixel returns the
        // source itself then, so a copy gives the same bytes.
        while (i + 4 <= n && (load2(s + i) & load2(s + i + 2) & kAlpha) == kAlpha) {
            std::memcpy(d + i, s + i, 4 * sizeof(Rgba));
            i += 4;
        }
        if (i >= n) break;
        // Handles one pixel, then returns to the block loops, so a run that starts after a stray
        // pixel is still skipped or copied in blocks.
        const uint8_t a = s[i].a;
        if (a == 255)
            d[i] = s[i];
        else if (a != 0)
            d[i] = cache.blend(d[i], s[i]);
        ++i;
    }
}

#if VESK_X86
// Blocks of sixteen pixels: all transparent are skipped, all opaque copied;
// in mixed blocks the opaque pixels are selected in place and the bits of
// `partial` give the pixels left for the blend formula.
void BlendPartials(Rgba* d, const Rgba* s, int partial, BlendCache& cache) {
    // Visits the set bits in rising order: ctz finds the lowest and partial &= partial - 1 clears
    // it; 0b1010 blends pixel 1, then pixel 3.
    while (partial != 0) {
        const int i = __builtin_ctz(unsigned(partial));
        partial &= partial - 1;
        d[i] = cache.blend(d[i], s[i]);
    }
}

__attribute__((target("sse2"))) void BlendRowSse2(Rgba* d, const Rgba* s, int n, BlendCache& cache) {
    const __m128i alpha = _mm_set1_epi32(int(0xFF000000u)), zero = _mm_setzero_si128();
    auto load = [](const Rgba* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    auto store = [](Rgba* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); };
    int x = 0;
    for (; x + 16 <= n; x += 16) {
        const __m128i v[4] = {load(s + x), load(s + x + 4), load(s + x + 8), load(s + x + 12)};
        const __m128i any = _mm_and_si128(_mm_or_si128(_mm_or_si128(v[0], v[1]), _mm_or_si128(v[2], v[3])), alpha);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(any, zero)) == 0xFFFF) continue;
        // Lane j of the AND covers pixels j, j+4, j+8 and j+12, so alpha 255 in all four lanes
        // means all sixteen are opaque.
        const __m128i all = _mm_and_si128(_mm_and_si128(_mm_and_si128(v[0], v[1]), _mm_and_si128(v[2], v[3])), alpha);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(all, alpha)) == 0xFFFF) {
            for (int k = 0; k < 4; ++k) store(d + x + 4 * k, v[k]);
            continue;
        }
        int partial = 0;
        for (int k = 0; k < 4; ++k) {
            const __m128i a = _mm_and_si128(v[k], alpha);
            const __m128i full = _mm_cmpeq_epi32(a, alpha);
            const __m128i none = _mm_cmpeq_epi32(a, zero);
            // movemask_ps takes the top bit of each 32-bit lane, which is set for opaque or
            // transparent pixels; its complement marks the partial ones. Alphas 255, 0, 128, 255
            // give 1101, complemented 0010, so pixel 4k+2 is partial.
            partial |= (~_mm_movemask_ps(_mm_castsi128_ps(_mm_or_si128(full, none))) & 0xF) << (4 * k);
            const __m128i under = load(d + x + 4 * k);
            // Only opaque pixels change here; partial ones keep their old destination, and
            // BlendPartials then blends onto that.
            store(d + x + 4 * k, _mm_or_si128(_mm_and_si128(full, v[k]), _mm_andnot_si128(full, under)));
        }
        BlendPartials(d + x, s + x, partial, cache);
    }
    BlendRowPlain(d + x, s + x, n - x, cache);
}

// (Helpers rather than lambdas: a lambda would not take the AVX2 target.)
__attribute__((target("avx2"))) inline __m256i Load8(const Rgba* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
__attribute__((target("avx2"))) inline void Store8(Rgba* p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

__attribute__((target("avx2"))) void BlendRowAvx2(Rgba* d, const Rgba* s, int n, BlendCache& cache) {
    const __m256i alpha = _mm256_set1_epi32(int(0xFF000000u)), zero = _mm256_setzero_si256();
    int x = 0;
    for (; x + 16 <= n; x += 16) {
        const __m256i v0 = Load8(s + x), v1 = Load8(s + x + 8);
        if (_mm256_testz_si256(_mm256_or_si256(v0, v1), alpha)) continue;  // all transparent
        // testc is true when the AND has every alpha bit set (all sixteen alphas 255); testz above
        // is true when the OR has none set.
        if (_mm256_testc_si256(_mm256_and_si256(v0, v1), alpha)) {         // all opaque
            Store8(d + x, v0);
            Store8(d + x + 8, v1);
            continue;
        }
        int partial = 0;
        const __m256i v[2] = {v0, v1};
        for (int k = 0; k < 2; ++k) {
            const __m256i a = _mm256_and_si256(v[k], alpha);
            const __m256i full = _mm256_cmpeq_epi32(a, alpha);
            const __m256i none = _mm256_cmpeq_epi32(a, zero);
            partial |= (~_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_or_si256(full, none))) & 0xFF) << (8 * k);
            Store8(d + x + 8 * k, _mm256_blendv_epi8(Load8(d + x + 8 * k), v[k], full));
        }
        BlendPartials(d + x, s + x, partial, cache);
    }
    BlendRowPlain(d + x, s + x, n - x, cache);
}
#endif

}  // namespace

BlendRowFn ChosenBlendRow() {
#if VESK_X86
    // Chosen once, at the first call: AVX-512 ahead of AVX2, with SSE2 as the fallback.
    static const BlendRowFn chosen = Avx512BlendRuns()                ? BlendRowAvx512
                                     : __builtin_cpu_supports("avx2") ? BlendRowAvx2
                                                                      : BlendRowSse2;
    return chosen;
#else
    return BlendRowPlain;
#endif
}

std::vector<BlendRowVariant> BlendRowVariants() {
    std::vector<BlendRowVariant> out{{"plain", BlendRowPlain}};
#if VESK_X86
    out.push_back({"sse2", BlendRowSse2});
    if (__builtin_cpu_supports("avx2")) out.push_back({"avx2", BlendRowAvx2});
    if (Avx512BlendRuns()) out.push_back({"avx512", BlendRowAvx512});
#endif
    return out;
}

}  // namespace vesk
