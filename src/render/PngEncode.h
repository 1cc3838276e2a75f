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
// dropped) else RGBA, compressed at zlib `level` (-1: zlib's default) as one
// compressor writes it. Empty for an empty picture or when memory runs out.
std::vector<uint8_t> EncodePng(const Picture& picture, bool withoutAlpha, int level);

// The same, with the rows compressed in PngPieceCount pieces by `threads`
// threads side by side (this one and helpers from Qt's global pool), each
// taking the next piece left. Each piece's rows
// are a run of deflate blocks that sees the rows before it: one stream, as a
// single compressor would write it but for a block boundary and a 5-byte
// sync mark at each seam (some hundred bytes more or less). The pieces
// depend on the picture alone, so the bytes are the same whatever the
// number of threads.
std::vector<uint8_t> EncodePngInPieces(const Picture& picture, bool withoutAlpha, int level, int threads);

// Pieces of about 64 KiB of rows each up to 8 pieces, of about 128 KiB beyond
// that (one for a smaller picture), at most 64.
int PngPieceCount(const Picture& picture, bool withoutAlpha);

}  // namespace vesk
