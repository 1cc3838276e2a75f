/*
 * Reads and writes PNGs in memory through libpng, and scans a PNG's chunk list without decoding
 * it. Reading and writing each create a libpng struct with Fail as its error handler and memory
 * callbacks over a Source or an output vector. The work itself runs in small functions
 * (ReadHeader, ReadRows, WriteRows) that set the jump buffer themselves, so a libpng error comes
 * back as false there and the caller still destroys the structs. InspectPng looks only at the raw
 * bytes and stops at the first IDAT or IEND.
 */
#include "render/PngFile.h"

#include <png.h>
#include <QColorSpace>
#include <csetjmp>
#include <cstring>
#include <vector>

#include "raster/Picture.h"

namespace vesk {

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Reads a 4-byte big-endian value, as PNG stores chunk lengths; the bytes 00 00 00 0D give 13.
uint32_t BigEndian(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return uint32_t(u[0]) << 24 | uint32_t(u[1]) << 16 | uint32_t(u[2]) << 8 | u[3];
}

struct Source {
    const png_byte* bytes;
    size_t size;
    size_t pos;
};

// Serves libpng's reads from the buffer; a request past the end raises a libpng error, which jumps
// back to the active setjmp. Comparing with what remains cannot overflow, because pos never passes
// size.
void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* src = static_cast<Source*>(png_get_io_ptr(png));
    if (length > src->size - src->pos) png_error(png, "truncated");
    std::memcpy(out, src->bytes + src->pos, length);
    src->pos += length;
}

// libpng reports errors by a long jump back into the function that set the
// jump buffer; these functions hold no object that needs destroying.
[[noreturn]] void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void IgnoreWarning(png_structp, png_const_charp) {}

struct Header {
    png_uint_32 width = 0, height = 0;
    png_bytep profile = nullptr;
    png_uint_32 profileSize = 0;
};

// Width, height and profile are taken before the transforms. The transforms ask libpng for 8-bit
// RGBA whatever the file holds, and the closing check refuses any layout that is not exactly four
// bytes a pixel. The profile points into libpng's info and is only used before that is destroyed.
bool ReadHeader(png_structp png, png_infop info, Header& h) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_user_limits(png, kMaxPictureSide, kMaxPictureSide);
    png_read_info(png, info);
    h.width = png_get_image_width(png, info);
    h.height = png_get_image_height(png, info);
    png_charp name = nullptr;
    int compression = 0;
    if (png_get_iCCP(png, info, &name, &compression, &h.profile, &h.profileSize) == 0) h.profile = nullptr;
    png_set_expand(png);  // palette and low depths to 8 bits, the transparent colour to alpha
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFFFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return png_get_channels(png, info) == 4 && png_get_bit_depth(png, info) == 8 &&
           png_get_rowbytes(png, info) == size_t(h.width) * 4;
}

// The row pointers are allocated by the caller, so a long jump out of here skips no destructor.
bool ReadRows(png_structp png, png_infop info, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    png_read_end(png, info);
    return true;
}

}  // namespace

PngFacts InspectPng(const QByteArray& data) {
    PngFacts facts;
    if (data.size() < 8 || std::memcmp(data.constData(), kSignature, 8) != 0) return facts;
    facts.IsPng = true;
    bool wide = false, transparentColour = false;
    // Walks chunks as length, type, body and CRC: an IHDR at 8 with length 13 has its body at 16,
    // and the next chunk starts at 16 + 13 + 4 = 33. A length that runs past the data ends the
    // walk with the facts gathered so far.
    for (qsizetype pos = 8; pos + 8 <= data.size();) {
        const uint32_t length = BigEndian(data.constData() + pos);
        const char* type = data.constData() + pos + 4;
        const qsizetype body = pos + 8;
        if (length > uint32_t(data.size() - body)) break;
        if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0) break;
        if (std::memcmp(type, "IHDR", 4) == 0 && length >= 13) {
            const int depth = uchar(data[body + 8]), colourType = uchar(data[body + 9]);
            // 16-bit grey (type 0) or RGB (type 2) are the kinds whose tRNS names a single colour.
            wide = depth == 16 && (colourType == 0 || colourType == 2);
        }
        if (std::memcmp(type, "iCCP", 4) == 0) facts.HasProfile = true;
        if (std::memcmp(type, "tRNS", 4) == 0) transparentColour = true;
        pos = body + qsizetype(length) + 4;
    }
    // Both must be seen before the pixel data; a tRNS alone or a 16-bit image alone leaves this
    // false.
    facts.WideWithTransparentColour = wide && transparentColour;
    return facts;
}

namespace {

// A failed append is turned into a libpng error, so it ends at WriteRows' setjmp and the output is
// discarded.
void WriteToMemory(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    try {
        out->insert(out->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        png_error(png, "out of memory");
    }
}
void FlushNothing(png_structp) {}

// The caller owns `rgb`, sized at three bytes a pixel when `withoutAlpha`, so no object with a
// destructor lives inside the jump's reach. Each row is copied into it without its alpha bytes.
bool WriteRows(png_structp png, png_infop info, const Picture& picture, bool withoutAlpha, int level,
               std::vector<uint8_t>& rgb) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, png_uint_32(picture.width()), png_uint_32(picture.height()), 8,
                 withoutAlpha ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (level >= 0) png_set_compression_level(png, level);
    png_write_info(png, info);
    for (int y = 0; y < picture.height(); ++y) {
        const Rgba* row = picture.row(y);
        if (withoutAlpha) {
            for (int x = 0; x < picture.width(); ++x) {
                rgb[size_t(x) * 3] = row[x].r;
                rgb[size_t(x) * 3 + 1] = row[x].g;
                rgb[size_t(x) * 3 + 2] = row[x].b;
            }
            png_write_row(png, rgb.data());
        } else {
            png_write_row(png, reinterpret_cast<png_const_bytep>(row));
        }
    }
    png_write_end(png, info);
    return true;
}

}  // namespace

// An empty picture or any failure gives an empty vector.
std::vector<uint8_t> WritePngThroughLibpng(const Picture& picture, bool withoutAlpha, int level) {
    if (picture.empty()) return {};
    std::vector<uint8_t> out, rgb(withoutAlpha ? size_t(picture.width()) * 3 : 0);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, IgnoreWarning);
    if (!png) return {};
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    png_set_write_fn(png, &out, WriteToMemory, FlushNothing);
    const bool written = WriteRows(png, info, picture, withoutAlpha, level, rgb);
    png_destroy_write_struct(&png, &info);
    if (!written) out.clear();
    return out;
}

QImage ReadPngThroughLibpng(const QByteArray& data) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, IgnoreWarning);
    if (!png) return QImage();
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return QImage();
    }
    Source source{reinterpret_cast<const png_byte*>(data.constData()), size_t(data.size()), 0};
    png_set_read_fn(png, &source, ReadFromMemory);
    QImage image;
    Header header;
    // The size is checked against the picture limits before any pixel memory is taken.
    if (ReadHeader(png, info, header) && PictureSizeAllowed(header.width, header.height)) {
        try {
            image = QImage(int(header.width), int(header.height), QImage::Format_RGBA8888);
            // A null image (its allocation refused) leaves no rows, which the next line turns into
            // a null result.
            std::vector<png_bytep> rows(image.isNull() ? 0 : header.height);
            for (size_t y = 0; y < rows.size(); ++y) rows[y] = image.scanLine(int(y));
            if (rows.empty() || !ReadRows(png, info, rows.data())) image = QImage();
        } catch (const std::bad_alloc&) {
            image = QImage();
        }
        if (!image.isNull() && header.profile)
            image.setColorSpace(QColorSpace::fromIccProfile(
                QByteArray(reinterpret_cast<const char*>(header.profile), qsizetype(header.profileSize))));
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return image;
}

}  // namespace vesk
