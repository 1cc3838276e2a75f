#pragma once
// The export's PNG writer: rows filtered as libpng chooses (see
// raster/PngFilter.h) by vector code, compressed by zlib with libpng's
// settings, so files come out as small as libpng's at a fraction of its
// filtering time.
#include <cstdint>
#include <vector>

#include "raster/Picture.h"

namespace vesk {

// The picture as an 8-bit PNG, RGB when `withoutAlpha` (the alpha bytes are
// dropped) else RGBA, compressed at zlib `level` (-1: zlib's default). Empty
// for an empty picture or when memory runs out.
//
// With `threads` > 1 a large picture is compressed in as many pieces side by
// side, each piece's rows a run of deflate blocks that sees the rows before
// it: one stream, as a single compressor would write it but for a block
// boundary and a 5-byte sync mark at each seam (about a hundred bytes more).
std::vector<uint8_t> EncodePng(const Picture& picture, bool withoutAlpha, int level, int threads = 1);

}  // namespace vesk
