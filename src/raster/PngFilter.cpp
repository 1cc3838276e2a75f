/*
 * Filters PNG rows with the format's five filter types and picks, for each row, the one whose
 * bytes read as signed add up to the least magnitude. A PngRowFilter picks its kernel set once,
 * either portable loops or AVX2 versions when the processor reports AVX2. Then, for each row, it
 * runs every allowed filter into its own slice of tries_, compares each cost with that of the
 * unfiltered row and copies the winner after the type byte. A null prior row becomes zeros_.
 * FilterPngRowReference makes the same choice byte by byte through FilteredByte.
 */
#include "raster/PngFilter.h"

#include <cstdlib>
#include <cstring>
#include <string>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VESK_X86 1
#endif

namespace vesk {

namespace {

enum Filter : uint8_t { kNone, kSub, kUp, kAverage, kPaeth };

// A filtered byte's weight in the choice: its magnitude as a signed byte.
inline uint32_t Cost(uint8_t v) { return v < 128 ? v : 256u - v; }

inline uint8_t PaethPredictor(int a, int b, int c) {
    // pa, pb and pc are the distances of a, b and c from the estimate a + b - c; ties go to a,
    // then b. Example a = 10, b = 20, c = 15: pa = 5, pb = 5, pc = 0, so c is returned.
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Byte i of one filter, by the format's definition: a is the byte one pixel
// left, b the byte above, c above and left (0 off the picture).
uint8_t FilteredByte(Filter f, const uint8_t* row, const uint8_t* prior, size_t i, int bpp) {
    const int x = row[i];
    // The bytes of the first pixel have nothing on their left, so a and c are 0 for them.
    const int a = i >= size_t(bpp) ? row[i - size_t(bpp)] : 0;
    const int b = prior ? prior[i] : 0;
    const int c = prior && i >= size_t(bpp) ? prior[i - size_t(bpp)] : 0;
    switch (f) {
    case kNone: return uint8_t(x);
    case kSub: return uint8_t(x - a);
    case kUp: return uint8_t(x - b);
    // a + b is summed in int, so it does not wrap at 255: a = 200, b = 100 gives 150.
    case kAverage: return uint8_t(x - (a + b) / 2);
    case kPaeth: return uint8_t(x - PaethPredictor(a, b, c));
    }
    // Reached only for a value outside the five types; the byte is then left as it is.
    return uint8_t(x);
}

// The portable filters: each a straight loop over the row (the first pixel
// apart, which has nothing on its left). They return the cost of what they
// wrote. A missing prior row is a row of 0.
uint32_t CostOf(const uint8_t* v, size_t n) {
    uint32_t sum = 0;
    for (size_t i = 0; i < n; ++i) sum += Cost(v[i]);
    return sum;
}

uint32_t Sub(const uint8_t* row, const uint8_t*, size_t n, size_t bpp, uint8_t* out) {
    // With a = 0 the first pixel's bytes are copied unchanged; the `i < n` test stops at the row's
    // end when the row is shorter than one pixel.
    for (size_t i = 0; i < bpp && i < n; ++i) out[i] = row[i];
    for (size_t i = bpp; i < n; ++i) out[i] = uint8_t(row[i] - row[i - bpp]);
    return CostOf(out, n);
}

uint32_t Up(const uint8_t* row, const uint8_t* prior, size_t n, size_t, uint8_t* out) {
    // prior is never null here, because Filter puts zeros_ in its place before calling any kernel.
    for (size_t i = 0; i < n; ++i) out[i] = uint8_t(row[i] - prior[i]);
    return CostOf(out, n);
}

uint32_t Average(const uint8_t* row, const uint8_t* prior, size_t n, size_t bpp, uint8_t* out) {
    // For the first pixel a = 0, so the prediction is only prior / 2, rounded down.
    for (size_t i = 0; i < bpp && i < n; ++i) out[i] = uint8_t(row[i] - prior[i] / 2);
    // The sum is taken in unsigned before halving, so 200 + 100 gives 150 rather than a wrapped
    // byte.
    for (size_t i = bpp; i < n; ++i) out[i] = uint8_t(row[i] - ((unsigned(row[i - bpp]) + prior[i]) >> 1));
    return CostOf(out, n);
}

uint32_t Paeth(const uint8_t* row, const uint8_t* prior, size_t n, size_t bpp, uint8_t* out) {
    for (size_t i = 0; i < bpp && i < n; ++i) out[i] = uint8_t(row[i] - prior[i]);  // a = c = 0: b
    for (size_t i = bpp; i < n; ++i) out[i] = uint8_t(row[i] - PaethPredictor(row[i - bpp], prior[i], prior[i - bpp]));
    return CostOf(out, n);
}

#if VESK_X86
// AVX2: 32 bytes at a time (16 for Paeth, which needs 16-bit arithmetic),
// the cost summed as absolute signed bytes; the first pixel and the tail
// are left to the portable loops' rule, byte by byte.
#define VESK_AVX2 __attribute__((target("avx2")))

VESK_AVX2 inline __m256i Load32(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
VESK_AVX2 inline void Store32(uint8_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
VESK_AVX2 inline __m256i AddCost(__m256i sum, __m256i filtered) {
    // abs_epi8 gives each byte's magnitude as a signed byte (-128 stays 0x80, read as 128, which
    // equals Cost(128)); SAD against zero adds each eight bytes into a 64-bit lane.
    return _mm256_add_epi64(sum, _mm256_sad_epu8(_mm256_abs_epi8(filtered), _mm256_setzero_si256()));
}
VESK_AVX2 inline uint32_t Total(__m256i sum) {
    // Folds the four 64-bit partial sums: the high 128 bits onto the low, then the two lanes left.
    const __m128i half = _mm_add_epi64(_mm256_castsi256_si128(sum), _mm256_extracti128_si256(sum, 1));
    return uint32_t(_mm_cvtsi128_si64(half) + _mm_extract_epi64(half, 1));
}

// Each filters the bytes from `i` on where the portable loop left off (the
// first pixel) and returns the cost of the whole row.
VESK_AVX2 uint32_t SubAvx2(const uint8_t* row, const uint8_t*, size_t n, size_t bpp, uint8_t* out) {
    size_t i = 0;
    uint32_t cost = 0;
    // The first pixel is done byte by byte: its left bytes count as 0, and row + i - bpp would
    // point before the row.
    for (; i < bpp && i < n; ++i) cost += Cost(out[i] = row[i]);
    __m256i sum = _mm256_setzero_si256();
    // Here i >= bpp, so each block's left load, row + i - bpp, stays inside the row.
    for (; i + 32 <= n; i += 32) {
        const __m256i v = _mm256_sub_epi8(Load32(row + i), Load32(row + i - bpp));
        Store32(out + i, v);
        sum = AddCost(sum, v);
    }
    for (; i < n; ++i) cost += Cost(out[i] = uint8_t(row[i] - row[i - bpp]));
    return cost + Total(sum);
}

VESK_AVX2 uint32_t UpAvx2(const uint8_t* row, const uint8_t* prior, size_t n, size_t, uint8_t* out) {
    size_t i = 0;
    uint32_t cost = 0;
    __m256i sum = _mm256_setzero_si256();
    // Up needs no first-pixel case, because it reads only the full prior row.
    for (; i + 32 <= n; i += 32) {
        const __m256i v = _mm256_sub_epi8(Load32(row + i), Load32(prior + i));
        Store32(out + i, v);
        sum = AddCost(sum, v);
    }
    for (; i < n; ++i) cost += Cost(out[i] = uint8_t(row[i] - prior[i]));
    return cost + Total(sum);
}

VESK_AVX2 uint32_t AverageAvx2(const uint8_t* row, const uint8_t* prior, size_t n, size_t bpp, uint8_t* out) {
    size_t i = 0;
    uint32_t cost = 0;
    for (; i < bpp && i < n; ++i) cost += Cost(out[i] = uint8_t(row[i] - prior[i] / 2));
    __m256i sum = _mm256_setzero_si256();
    const __m256i one = _mm256_set1_epi8(1);
    // Example of the mean below: a = 3, b = 4 gives avg 4; a ^ b = 7 has its low bit set, so the
    // mean is 3 = floor(7 / 2).
    for (; i + 32 <= n; i += 32) {
        const __m256i a = Load32(row + i - bpp), b = Load32(prior + i);
        // floor((a + b) / 2): the rounded-up average less the odd bit.
        const __m256i mean = _mm256_sub_epi8(_mm256_avg_epu8(a, b), _mm256_and_si256(_mm256_xor_si256(a, b), one));
        const __m256i v = _mm256_sub_epi8(Load32(row + i), mean);
        Store32(out + i, v);
        sum = AddCost(sum, v);
    }
    for (; i < n; ++i) cost += Cost(out[i] = uint8_t(row[i] - ((unsigned(row[i - bpp]) + prior[i]) >> 1)));
    return cost + Total(sum);
}

// Sixteen bytes widened to 16-bit lanes.
VESK_AVX2 inline __m256i Wide16(const uint8_t* p) {
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

VESK_AVX2 uint32_t PaethAvx2(const uint8_t* row, const uint8_t* prior, size_t n, size_t bpp, uint8_t* out) {
    size_t i = 0;
    uint32_t cost = 0;
    for (; i < bpp && i < n; ++i) cost += Cost(out[i] = uint8_t(row[i] - prior[i]));
    __m256i sum = _mm256_setzero_si256();
    // This mask keeps the low byte of each 16-bit difference, which is the difference modulo 256
    // that PNG stores; with every lane in 0..255, packus cannot saturate.
    const __m256i low = _mm256_set1_epi16(0xFF);
    for (; i + 16 <= n; i += 16) {
        const __m256i a = Wide16(row + i - bpp), b = Wide16(prior + i), c = Wide16(prior + i - bpp);
        // These are the same distances as in PaethPredictor: |b - c|, |a - c| and |(b - c) + (a -
        // c)|. Their range, up to 510, needs 16-bit lanes.
        const __m256i bc = _mm256_sub_epi16(b, c), ac = _mm256_sub_epi16(a, c);
        const __m256i pa = _mm256_abs_epi16(bc), pb = _mm256_abs_epi16(ac),
                      pc = _mm256_abs_epi16(_mm256_add_epi16(bc, ac));
        // notA marks lanes where a loses (pa > pb or pa > pc), and notB marks those where b loses
        // to c; nesting the blends in this order keeps the scalar tie rule.
        const __m256i notA = _mm256_or_si256(_mm256_cmpgt_epi16(pa, pb), _mm256_cmpgt_epi16(pa, pc));
        const __m256i notB = _mm256_cmpgt_epi16(pb, pc);
        const __m256i predictor = _mm256_blendv_epi8(a, _mm256_blendv_epi8(b, c, notB), notA);
        const __m256i words = _mm256_and_si256(_mm256_sub_epi16(Wide16(row + i), predictor), low);
        // Back to sixteen bytes: pack each lane, then bring the two halves together.
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(words, words), 0x08);
        // packus repeats each 128-bit lane's eight bytes, giving the 64-bit lanes L0 L0 L1 L1;
        // selector 0x08 moves lanes 0 and 2 to the bottom, so the sixteen bytes come out in order.
        const __m128i v = _mm256_castsi256_si128(packed);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), v);
        // The cost of these sixteen bytes comes from a 128-bit SAD, which is zero-extended and
        // added to the running sum.
        sum = _mm256_add_epi64(sum, _mm256_zextsi128_si256(_mm_sad_epu8(_mm_abs_epi8(v), _mm_setzero_si128())));
    }
    for (; i < n; ++i) cost += Cost(out[i] = uint8_t(row[i] - PaethPredictor(row[i - bpp], prior[i], prior[i - bpp])));
    return cost + Total(sum);
}

VESK_AVX2 uint32_t CostOfAvx2(const uint8_t* v, size_t n) {
    size_t i = 0;
    uint32_t cost = 0;
    __m256i sum = _mm256_setzero_si256();
    // This is the cost of the unfiltered row, the measure for type none.
    for (; i + 32 <= n; i += 32) sum = AddCost(sum, Load32(v + i));
    for (; i < n; ++i) cost += Cost(v[i]);
    return cost + Total(sum);
}
#endif

bool Avx2Runs() {
#if VESK_X86
    // The test asks the processor that is running, not the build target, so one binary can use
    // either kernel set.
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

}  // namespace

std::vector<const char*> PngFilterVariants() {
    // "plain" always runs and comes first; avx2 is listed only when the processor has it.
    std::vector<const char*> out{"plain"};
    if (Avx2Runs()) out.push_back("avx2");
    return out;
}

PngRowFilter::Kernels PngRowFilter::KernelsNamed(const char* variant) {
    // A null variant takes the last one listed. An unknown name, or avx2 where it cannot run,
    // falls back to the plain kernels.
    const std::string wanted = variant ? variant : PngFilterVariants().back();
#if VESK_X86
    if (wanted == "avx2" && Avx2Runs()) return {CostOfAvx2, {SubAvx2, UpAvx2, AverageAvx2, PaethAvx2}};
#endif
    return {CostOf, {Sub, Up, Average, Paeth}};
}

PngRowFilter::PngRowFilter(size_t n, int bpp, unsigned allowed, const char* variant)
    : n_(n),
      bpp_(size_t(bpp)),
      allowed_(allowed & kAllPngFilters ? allowed : kAllPngFilters),
      kernels_(KernelsNamed(variant)),
      zeros_(n, 0),
      tries_(4 * n) {}

void PngRowFilter::Filter(const uint8_t* row, const uint8_t* prior, uint8_t* out) {
    // A first row is filtered against a row of zeros, as the format defines.
    if (!prior) prior = zeros_.data();
    const size_t n = n_;
    uint8_t* candidate[4] = {tries_.data(), tries_.data() + n, tries_.data() + 2 * n, tries_.data() + 3 * n};
    // The first of the least costly, none first.
    uint64_t best = allowed_ & 1 ? kernels_.cost(row, n) : UINT64_MAX;
    // chosen starts at the row itself, so when none keeps the lowest cost, the unfiltered bytes
    // are copied.
    const uint8_t* chosen = row;
    uint8_t type = kNone;
    for (uint8_t f = 0; f < 4; ++f) {
        // Kernel f is PNG type kSub + f, whose bit in the mask is 1 << (f + 1).
        if (!(allowed_ >> (kSub + f) & 1)) continue;
        const uint64_t cost = kernels_.filter[f](row, prior, n, bpp_, candidate[f]);
        // A strict comparison keeps the earlier filter on a tie: none, then sub, up, average,
        // Paeth.
        if (cost < best) {
            best = cost;
            chosen = candidate[f];
            type = uint8_t(kSub + f);
        }
    }
    out[0] = type;
    // out must hold n + 1 bytes: the type, then the row.
    std::memcpy(out + 1, chosen, n);
}

void FilterPngRowReference(const uint8_t* row, const uint8_t* prior, size_t n, int bpp, uint8_t* out,
                           unsigned allowed) {
    if (!(allowed & kAllPngFilters)) allowed = kAllPngFilters;
    uint64_t best = UINT64_MAX;
    for (int f = kNone; f <= kPaeth; ++f) {
        if (!(allowed >> f & 1)) continue;
        uint64_t cost = 0;
        // Each cost is taken first, and the bytes are written only for a new best, so out ends
        // with the first of the least costly filters.
        for (size_t i = 0; i < n; ++i) cost += Cost(FilteredByte(Filter(f), row, prior, i, bpp));
        if (cost >= best) continue;
        best = cost;
        out[0] = uint8_t(f);
        for (size_t i = 0; i < n; ++i) out[i + 1] = FilteredByte(Filter(f), row, prior, i, bpp);
    }
}

}  // namespace vesk
