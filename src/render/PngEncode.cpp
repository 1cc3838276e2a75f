#include "render/PngEncode.h"

#include <zlib.h>

#include <cstring>
#include <new>

#include "raster/PngFilter.h"

namespace vesk {

namespace {

constexpr size_t kChunkData = 1 << 16;  // compressed bytes an IDAT chunk holds

void PutBigEndian(std::vector<uint8_t>& out, uint32_t v) {
    const uint8_t bytes[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    out.insert(out.end(), bytes, bytes + 4);
}

// A chunk: length, type, data, CRC of type and data.
void PutChunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t size) {
    PutBigEndian(out, uint32_t(size));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size > 0) out.insert(out.end(), data, data + size);
    PutBigEndian(out, uint32_t(crc32(0, out.data() + start, uInt(size + 4))));
}

// zlib's stream, ended in every case.
class Deflater {
public:
    explicit Deflater(int level) : pending_(kChunkData) {
        // As libpng: a 32 KiB window, memory level 8, and the strategy for
        // filtered data.
        ok_ = deflateInit2(&z_, level, Z_DEFLATED, 15, 8, Z_FILTERED) == Z_OK;
    }
    ~Deflater() {
        if (ok_) deflateEnd(&z_);
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // Compresses `size` bytes (the last ones when `finish`), putting full
    // IDAT chunks into `out`.
    bool Add(const uint8_t* data, size_t size, bool finish, std::vector<uint8_t>& out) {
        if (!ok_) return false;
        z_.next_in = const_cast<Bytef*>(data);
        z_.avail_in = uInt(size);
        for (;;) {
            z_.next_out = pending_.data() + used_;
            z_.avail_out = uInt(kChunkData - used_);
            const int result = deflate(&z_, finish ? Z_FINISH : Z_NO_FLUSH);
            if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) return false;
            used_ = kChunkData - z_.avail_out;
            if (used_ == kChunkData || (finish && result == Z_STREAM_END && used_ > 0)) {
                PutChunk(out, "IDAT", pending_.data(), used_);
                used_ = 0;
            }
            if (finish ? result == Z_STREAM_END : z_.avail_in == 0 && z_.avail_out > 0) return true;
        }
    }

private:
    z_stream z_{};
    bool ok_ = false;
    std::vector<uint8_t> pending_;
    size_t used_ = 0;
};

bool Encode(const Picture& picture, bool withoutAlpha, int level, std::vector<uint8_t>& out) {
    const int w = picture.width(), h = picture.height();
    const int bpp = withoutAlpha ? 3 : 4;
    const size_t n = size_t(w) * size_t(bpp);
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out.insert(out.end(), kSignature, kSignature + 8);
    std::vector<uint8_t> header;
    PutBigEndian(header, uint32_t(w));
    PutBigEndian(header, uint32_t(h));
    const uint8_t rest[5] = {8, uint8_t(withoutAlpha ? 2 : 6), 0, 0, 0};  // depth, colour type, methods
    header.insert(header.end(), rest, rest + 5);
    PutChunk(out, "IHDR", header.data(), header.size());

    Deflater deflater(level);
    PngRowFilter filter(n, bpp);
    std::vector<uint8_t> rows[2] = {std::vector<uint8_t>(withoutAlpha ? n : 0),
                                    std::vector<uint8_t>(withoutAlpha ? n : 0)};
    std::vector<uint8_t> filtered(n + 1);
    const uint8_t* prior = nullptr;
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = picture.bytes() + size_t(y) * size_t(picture.stride());
        if (withoutAlpha) {
            uint8_t* rgb = rows[y % 2].data();
            const Rgba* px = picture.row(y);
            for (int x = 0; x < w; ++x) {
                rgb[3 * size_t(x)] = px[x].r;
                rgb[3 * size_t(x) + 1] = px[x].g;
                rgb[3 * size_t(x) + 2] = px[x].b;
            }
            row = rgb;
        }
        filter.Filter(row, prior, filtered.data());
        if (!deflater.Add(filtered.data(), filtered.size(), y == h - 1, out)) return false;
        prior = row;
    }
    PutChunk(out, "IEND", nullptr, 0);
    return true;
}

}  // namespace

std::vector<uint8_t> EncodePng(const Picture& picture, bool withoutAlpha, int level) {
    std::vector<uint8_t> out;
    if (picture.empty()) return out;
    try {
        if (!Encode(picture, withoutAlpha, level, out)) out.clear();
    } catch (const std::bad_alloc&) {
        out.clear();
    }
    return out;
}

}  // namespace vesk
