#include "raster/Orient.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vesk {

namespace {

// Where the source pixel of destination (dx, dy) lies, as an affine map:
// sx = x0 + xx * dx + xy * dy, sy = y0 + yx * dx + yy * dy.
struct SourceMap {
    int64_t x0, xx, xy, y0, yx, yy;
};

SourceMap MapFor(int bits, int w, int h) {
    const bool mirror = bits & kOrientMirror, flip = bits & kOrientFlip;
    // After mirroring and flipping, m(x, y) = src(mx0 + mxs * x, my0 + mys * y).
    const int64_t mx0 = mirror ? w - 1 : 0, mxs = mirror ? -1 : 1;
    const int64_t my0 = flip ? h - 1 : 0, mys = flip ? -1 : 1;
    if (!(bits & kOrientRotate90)) return {mx0, mxs, 0, my0, 0, mys};
    // A quarter turn clockwise: dst(dx, dy) = m(dy, h - 1 - dx).
    return {mx0, 0, mxs, my0 + mys * (h - 1), -mys, 0};
}

Rgba Load(const uint8_t* pixels, int64_t strideBytes, int64_t x, int64_t y) {
    Rgba p;
    std::memcpy(&p, pixels + y * strideBytes + x * 4, 4);
    return p;
}

}  // namespace

Picture OrientedCopy(const uint8_t* pixels, int w, int h, int64_t strideBytes, int bits) {
    int ow = w, oh = h;
    OrientedSize(bits, ow, oh);
    Picture out(ow, oh);
    if (out.empty()) return out;
    if ((bits & 7) == 0) {
        for (int y = 0; y < h; ++y) std::memcpy(out.row(y), pixels + y * strideBytes, size_t(out.stride()));
        return out;
    }
    const SourceMap m = MapFor(bits, w, h);
    // In tiles, so that a quarter turn reads and writes within the cache.
    constexpr int kTile = 64;
    for (int ty = 0; ty < oh; ty += kTile) {
        const int yEnd = std::min(oh, ty + kTile);
        for (int tx = 0; tx < ow; tx += kTile) {
            const int xEnd = std::min(ow, tx + kTile);
            for (int dy = ty; dy < yEnd; ++dy) {
                Rgba* d = out.row(dy);
                const int64_t sx = m.x0 + m.xx * tx + m.xy * dy, sy = m.y0 + m.yx * tx + m.yy * dy;
                const uint8_t* s = pixels + sy * strideBytes + sx * 4;
                const int64_t step = m.xx * 4 + m.yx * strideBytes;
                for (int dx = tx; dx < xEnd; ++dx, s += step) std::memcpy(&d[dx], s, 4);
            }
        }
    }
    return out;
}

Picture OrientedCopyReference(const uint8_t* pixels, int w, int h, int64_t strideBytes, int bits) {
    int ow = w, oh = h;
    OrientedSize(bits, ow, oh);
    Picture out(ow, oh);
    const SourceMap m = MapFor(bits, w, h);
    for (int dy = 0; dy < oh; ++dy)
        for (int dx = 0; dx < ow; ++dx)
            out.at(dx, dy) = Load(pixels, strideBytes, m.x0 + m.xx * dx + m.xy * dy, m.y0 + m.yx * dx + m.yy * dy);
    return out;
}

}  // namespace vesk
