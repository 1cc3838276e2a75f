#pragma once
// Row kernels of DrawPicture: source-over of n source pixels onto n
// destination pixels. Every variant gives exactly the bytes of BlendPixel;
// they differ only in how they skip transparent and copy opaque pixels.
#include <cstdint>
#include <vector>

#include "raster/BlendPixel.h"
#include "raster/Gamma.h"

namespace vesk {

// Recent results of the blend formula, keyed by the source and destination
// pixels. The partly covered pixels of text and shapes take few distinct
// values (a glyph's edges repeat across the letters, on one background), so
// most of them are found here instead of recomputed. Only partial source
// alphas are stored, so a zero key (alpha 0) marks an empty slot.
class BlendCache {
public:
    BlendCache() : expand_(GammaExpandTable()), compress_(GammaCompressTable()), slots_{} {}

    Rgba blend(Rgba dst, Rgba src) {
        const uint32_t s = Word(src), d = Word(dst);
        Slot& slot = slots_[((s * 0x9E3779B1u) ^ (d * 0x85EBCA77u)) >> (32 - kBits)];
        if (slot.src != s || slot.dst != d) {
            slot.src = s;
            slot.dst = d;
            slot.out = BlendPixel(dst, src, expand_, compress_);
        }
        return slot.out;
    }

private:
    static constexpr int kBits = 10;
    struct Slot {
        uint32_t src, dst;
        Rgba out;
    };
    static uint32_t Word(Rgba p) {
        return uint32_t(p.r) | uint32_t(p.g) << 8 | uint32_t(p.b) << 16 | uint32_t(p.a) << 24;
    }
    const uint16_t* expand_;
    const uint8_t* compress_;
    Slot slots_[1 << kBits];
};

using BlendRowFn = void (*)(Rgba* d, const Rgba* s, int n, BlendCache& cache);

// The fastest variant this processor runs.
BlendRowFn ChosenBlendRow();

// Every variant this processor runs, by name, for tests and benchmarks.
struct BlendRowVariant {
    const char* name;
    BlendRowFn fn;
};
std::vector<BlendRowVariant> BlendRowVariants();

}  // namespace vesk
