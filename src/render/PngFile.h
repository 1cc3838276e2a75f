#pragma once
// What the PNG reading needs to know about a PNG file before decoding it,
// and the decoding of the PNGs Qt's reader gets wrong: 16 bits a channel,
// grey or RGB, with a transparent colour (a tRNS chunk). Qt 6.4 decodes
// those with the transparent colour opaque and the channels beside it
// shifted; libpng (which Qt itself links) expands them correctly.
#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <vector>

#include "raster/Picture.h"

namespace vesk {

struct PngFacts {
    bool IsPng = false;
    bool HasProfile = false;  // an iCCP chunk
    bool WideWithTransparentColour = false;
};

// Read from the chunks before the pixel data; damaged chunk lists give
// whatever was seen before the damage.
PngFacts InspectPng(const QByteArray& data);

// The PNG decoded through libpng to straight Format_RGBA8888, 16-bit
// channels scaled to 8 with rounding, the transparent colour as alpha 0,
// the embedded profile (if any) as the image's colour space and no gamma
// applied. Null for damaged data or a size beyond the picture limits.
QImage ReadPngThroughLibpng(const QByteArray& data);

// The picture as an 8-bit PNG, RGB when `withoutAlpha` (the alpha bytes are
// dropped) else RGBA, compressed at zlib `level` (-1: libpng's default).
// Written through libpng directly: Qt's writer loads every image plugin it
// has before it writes a PNG. Empty when writing fails. The export writes
// with EncodePng (PngEncode.h), faster for the same bytes; this is the
// measure the tests and benchmarks hold it to.
std::vector<uint8_t> WritePngThroughLibpng(const Picture& picture, bool withoutAlpha, int level);

}  // namespace vesk
