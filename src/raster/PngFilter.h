#pragma once
// The row filters of the PNG format and the choice among them that libpng
// makes by default: each row takes the filter whose bytes, read as signed,
// add up to the least magnitude (none, sub, up, average, Paeth; the first
// of equals). Choosing as libpng does keeps the files exactly as small.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vesk {

// The filters a choice may take, as bits: 1 << type (0 none, 1 sub, 2 up,
// 3 average, 4 Paeth).
inline constexpr unsigned kAllPngFilters = 0x1F;

// The kernels this processor runs, by name ("plain" first, the fastest
// last), for the tests and benchmarks.
std::vector<const char*> PngFilterVariants();

// Filters the rows of one picture, `n` bytes a row and `bpp` a pixel, with
// the fastest kernels or the `variant` named.
class PngRowFilter {
public:
    PngRowFilter(size_t n, int bpp, unsigned allowed = kAllPngFilters, const char* variant = nullptr);
    // Filters `row` (`prior` is the row above, or null for the first row)
    // into out[0] (the filter type) and out[1..n].
    void Filter(const uint8_t* row, const uint8_t* prior, uint8_t* out);

private:
    struct Kernels {
        uint32_t (*cost)(const uint8_t* v, size_t n);
        // sub, up, average, Paeth: filter n bytes into out, give their cost
        uint32_t (*filter[4])(const uint8_t* row, const uint8_t* prior, size_t n, size_t bpp, uint8_t* out);
    };
    static Kernels KernelsNamed(const char* variant);

    size_t n_;
    size_t bpp_;
    unsigned allowed_;
    Kernels kernels_;
    std::vector<uint8_t> zeros_, tries_;  // a missing prior row; the four filtered candidates
};

// The same for one row, one byte at a time as the format defines each
// filter: the reference of PngRowFilter.
void FilterPngRowReference(const uint8_t* row, const uint8_t* prior, size_t n, int bpp, uint8_t* out,
                           unsigned allowed = kAllPngFilters);

}  // namespace vesk
