#include "render/PngEncode.h"

#include <zlib.h>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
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

// The rows of a picture as PNG bytes, RGB or RGBA.
class RowBytes {
public:
    RowBytes(const Picture& picture, bool withoutAlpha)
        : picture_(picture),
          withoutAlpha_(withoutAlpha),
          rgb_{std::vector<uint8_t>(withoutAlpha ? Size() : 0), std::vector<uint8_t>(withoutAlpha ? Size() : 0)} {}

    size_t Size() const { return size_t(picture_.width()) * (withoutAlpha_ ? 3 : 4); }

    // Row y's bytes, valid until the row after next is asked for.
    const uint8_t* Row(int y) {
        if (!withoutAlpha_) return picture_.bytes() + size_t(y) * size_t(picture_.stride());
        uint8_t* rgb = rgb_[y % 2].data();
        const Rgba* px = picture_.row(y);
        for (int x = 0; x < picture_.width(); ++x) {
            rgb[3 * size_t(x)] = px[x].r;
            rgb[3 * size_t(x) + 1] = px[x].g;
            rgb[3 * size_t(x) + 2] = px[x].b;
        }
        return rgb;
    }

private:
    const Picture& picture_;
    bool withoutAlpha_;
    std::vector<uint8_t> rgb_[2];
};

// One piece of the image data: rows [first, last) filtered and compressed
// as a run of raw deflate blocks. A piece that does not end the stream ends
// on a byte boundary (a sync flush); one that does not start it is
// compressed with the 32 KiB of filtered rows before it as its dictionary,
// so that matches reach back across the seam as in a single stream.
struct Piece {
    std::vector<uint8_t> data;
    uLong adler = 1;   // Adler-32 of the piece's filtered bytes
    uLong length = 0;  // how many they are
    bool ok = false;
};

class RawDeflater {
public:
    explicit RawDeflater(int level) {
        // As libpng: a 32 KiB window, memory level 8, and the strategy for
        // filtered data.
        ok_ = deflateInit2(&z_, level, Z_DEFLATED, -15, 8, Z_FILTERED) == Z_OK;
    }
    ~RawDeflater() {
        if (ok_) deflateEnd(&z_);
    }
    RawDeflater(const RawDeflater&) = delete;
    RawDeflater& operator=(const RawDeflater&) = delete;

    bool SetDictionary(const std::vector<uint8_t>& dictionary) {
        return ok_ &&
               (dictionary.empty() || deflateSetDictionary(&z_, dictionary.data(), uInt(dictionary.size())) == Z_OK);
    }

    // Compresses `size` bytes, flushing as `flush` says, onto `out`.
    bool Add(const uint8_t* data, size_t size, int flush, std::vector<uint8_t>& out) {
        if (!ok_) return false;
        z_.next_in = const_cast<Bytef*>(data);
        z_.avail_in = uInt(size);
        for (;;) {
            z_.next_out = buffer_.data();
            z_.avail_out = uInt(buffer_.size());
            const int result = deflate(&z_, flush);
            if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) return false;
            out.insert(out.end(), buffer_.data(), buffer_.data() + (buffer_.size() - z_.avail_out));
            if (flush == Z_FINISH ? result == Z_STREAM_END : z_.avail_in == 0 && z_.avail_out > 0) return true;
        }
    }

private:
    z_stream z_{};
    bool ok_ = false;
    std::vector<uint8_t> buffer_ = std::vector<uint8_t>(kChunkData);
};

// The zlib stream in IDAT chunks of kChunkData bytes (the last one shorter).
class IdatWriter {
public:
    explicit IdatWriter(std::vector<uint8_t>& out) : out_(out) { pending_.reserve(kChunkData); }
    void Add(const uint8_t* data, size_t size) {
        while (size > 0) {
            const size_t take = std::min(size, kChunkData - pending_.size());
            pending_.insert(pending_.end(), data, data + take);
            data += take;
            size -= take;
            if (pending_.size() == kChunkData) Flush();
        }
    }
    void Flush() {
        if (!pending_.empty()) PutChunk(out_, "IDAT", pending_.data(), pending_.size());
        pending_.clear();
    }

private:
    std::vector<uint8_t>& out_;
    std::vector<uint8_t> pending_;
};

Piece CompressRows(const Picture& picture, bool withoutAlpha, int level, int first, int last, bool ends) {
    Piece piece;
    RowBytes rows(picture, withoutAlpha);
    const size_t n = rows.Size();
    const int bpp = withoutAlpha ? 3 : 4;
    PngRowFilter filter(n, bpp);
    std::vector<uint8_t> filtered(n + 1);
    RawDeflater deflater(level);
    // The dictionary: the filtered rows just before the piece, their last
    // 32 KiB, filtered again here exactly as the piece before filters them.
    const int64_t before = std::min<int64_t>(first, int64_t(32768 / (n + 1)) + 1);
    std::vector<uint8_t> dictionary;
    const uint8_t* prior = nullptr;
    const int from = int(first - before);
    if (from > 0) prior = rows.Row(from - 1);
    for (int y = from; y < first; ++y) {
        const uint8_t* row = rows.Row(y);
        filter.Filter(row, prior, filtered.data());
        dictionary.insert(dictionary.end(), filtered.begin(), filtered.end());
        prior = row;
    }
    if (dictionary.size() > 32768) dictionary.erase(dictionary.begin(), dictionary.end() - 32768);
    if (!deflater.SetDictionary(dictionary)) return piece;
    for (int y = first; y < last; ++y) {
        const uint8_t* row = rows.Row(y);
        filter.Filter(row, prior, filtered.data());
        piece.adler = adler32(piece.adler, filtered.data(), uInt(filtered.size()));
        piece.length += uLong(filtered.size());
        const int flush = y < last - 1 ? Z_NO_FLUSH : ends ? Z_FINISH : Z_SYNC_FLUSH;
        if (!deflater.Add(filtered.data(), filtered.size(), flush, piece.data)) return piece;
        prior = row;
    }
    piece.ok = true;
    return piece;
}

// The zlib stream's first two bytes as zlib writes them: deflate with a
// 32 KiB window, the level's class, and the check bits.
void PutZlibHeader(std::vector<uint8_t>& out, int level) {
    if (level < 0) level = 6;  // zlib's default
    const unsigned levelClass = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
    unsigned header = (0x78u << 8) | (levelClass << 6);
    header += 31 - header % 31;
    out.push_back(uint8_t(header >> 8));
    out.push_back(uint8_t(header));
}

// The pieces of one picture, each compressed by the thread that takes it.
class PieceWork {
public:
    explicit PieceWork(int count) : count_(count), pieces_(size_t(count)) {}

    // Compresses the next piece not yet taken until none is left.
    void Compress(const Picture& picture, bool withoutAlpha, int level) {
        // Nothing of the picture is touched before a piece is taken: a helper
        // that begins late may find the picture gone.
        for (int k = next_++; k < count_; k = next_++) {
            const int h = picture.height();
            const int first = int(int64_t(h) * k / count_), last = int(int64_t(h) * (k + 1) / count_);
            Piece piece;  // not ok unless compressed
            try {
                piece = CompressRows(picture, withoutAlpha, level, first, last, k == count_ - 1);
            } catch (const std::bad_alloc&) {}
            {
                const std::lock_guard lock(mutex_);
                pieces_[size_t(k)] = std::move(piece);
                ++finished_;
            }
            changed_.notify_all();
        }
    }

    // Once every piece is taken: the pieces, when all are compressed.
    std::vector<Piece> Finished() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return finished_ == count_; });
        return std::move(pieces_);
    }

private:
    const int count_;
    std::atomic<int> next_{0};
    std::mutex mutex_;
    std::condition_variable changed_;
    int finished_ = 0;
    std::vector<Piece> pieces_;
};

bool Encode(const Picture& picture, bool withoutAlpha, int level, int count, int threads, std::vector<uint8_t>& out) {
    const int w = picture.width(), h = picture.height();
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out.insert(out.end(), kSignature, kSignature + 8);
    std::vector<uint8_t> header;
    PutBigEndian(header, uint32_t(w));
    PutBigEndian(header, uint32_t(h));
    const uint8_t rest[5] = {8, uint8_t(withoutAlpha ? 2 : 6), 0, 0, 0};  // depth, colour type, methods
    header.insert(header.end(), rest, rest + 5);
    PutChunk(out, "IHDR", header.data(), header.size());

    // The pieces are shared with helpers from Qt's pool, whose threads are
    // usually there already (a new thread would cost an export of a banner
    // half a millisecond). A helper that begins late finds every piece taken
    // and touches nothing else; only pieces being compressed are waited for.
    const auto work = std::make_shared<PieceWork>(count);
    const auto compress = [work, &picture, withoutAlpha, level] { work->Compress(picture, withoutAlpha, level); };
    for (int t = 1; t < std::min(threads, count); ++t) {
        try {
            QThreadPool::globalInstance()->start(compress);
        } catch (const std::exception&) {
            break;  // no memory for it: the others compress its pieces
        }
    }
    compress();
    std::vector<Piece> pieces = work->Finished();

    size_t total = 6;  // the zlib header and check
    for (const Piece& piece : pieces) {
        if (!piece.ok) return false;
        total += piece.data.size();
    }
    out.reserve(out.size() + total + (total / kChunkData + 2) * 12);  // and IEND
    std::vector<uint8_t> header2;
    PutZlibHeader(header2, level);
    IdatWriter idat(out);
    idat.Add(header2.data(), header2.size());
    uLong adler = 1;
    for (Piece& piece : pieces) {
        idat.Add(piece.data.data(), piece.data.size());
        adler = adler32_combine(adler, piece.adler, z_off_t(piece.length));
        std::vector<uint8_t>().swap(piece.data);  // written: its memory goes now
    }
    std::vector<uint8_t> check;
    PutBigEndian(check, uint32_t(adler));
    idat.Add(check.data(), check.size());
    idat.Flush();
    PutChunk(out, "IEND", nullptr, 0);
    return true;
}

std::vector<uint8_t> Encoded(const Picture& picture, bool withoutAlpha, int level, int count, int threads) {
    std::vector<uint8_t> out;
    if (picture.empty()) return out;
    try {
        if (!Encode(picture, withoutAlpha, level, count, std::max(threads, 1), out)) out.clear();
    } catch (const std::bad_alloc&) {
        out.clear();
    }
    return out;
}

}  // namespace

int PngPieceCount(const Picture& picture, bool withoutAlpha) {
    const int64_t bytes = picture.pixelCount() * (withoutAlpha ? 3 : 4);
    // Up to 8 pieces of 64 KiB, so that a banner's few pieces are shared
    // evenly; beyond that 128 KiB each, as each seam costs some bytes.
    const int64_t pieces = std::max(std::min<int64_t>(bytes / (int64_t(64) << 10), 8), bytes / (int64_t(128) << 10));
    return int(std::clamp<int64_t>(pieces, 1, std::min(64, std::max(picture.height(), 1))));
}

std::vector<uint8_t> EncodePng(const Picture& picture, bool withoutAlpha, int level) {
    return Encoded(picture, withoutAlpha, level, 1, 1);
}

std::vector<uint8_t> EncodePngInPieces(const Picture& picture, bool withoutAlpha, int level, int threads) {
    return Encoded(picture, withoutAlpha, level, PngPieceCount(picture, withoutAlpha), threads);
}

}  // namespace vesk
