#pragma once
// The AVX-512 row kernel: partly covered pixels over opaque destinations (the
// canvas, almost always) are blended sixteen at a time, the gamma expansion
// looked up by register permutes and the compression gathered from its
// table, instead of one pixel at a time through the cache. Exactly BlendPixel.
#include <cstdint>

#include "raster/BlendRow.h"

namespace vesk {

// Whether this processor runs the kernel (AVX-512 F and BW).
bool Avx512BlendRuns();

// The row kernel; call only where Avx512BlendRuns().
void BlendRowAvx512(Rgba* d, const Rgba* s, int n, BlendCache& cache);

// Its gamma compression alone, for the tests: out[i] = GammaCompress(in[i]),
// n a multiple of 32. Call only where Avx512BlendRuns().
void GammaCompressAvx512(const uint16_t* in, uint8_t* out, int n);

}  // namespace vesk
