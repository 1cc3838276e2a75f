#pragma once
// Picture files made by the tests themselves: PNG chunks put together by
// hand, JPEGs with an EXIF orientation, pictures carrying a colour profile.
#include <QBuffer>
#include <QByteArray>
#include <QColorSpace>
#include <QImage>
#include <QImageWriter>
#include <cstdint>
#include <vector>

namespace vesk::testfiles {

inline uint32_t Crc32(const uint8_t* data, size_t n, uint32_t crc = 0) {
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void PutBE(std::vector<uint8_t>& out, uint32_t v, int bytes = 4) {
    for (int s = (bytes - 1) * 8; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

inline void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body) {
    PutBE(out, uint32_t(body.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    PutBE(out, Crc32(out.data() + start, out.size() - start));
}

inline std::vector<uint8_t> PngSignature() { return {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}; }

inline std::vector<uint8_t> Ihdr(uint32_t w, uint32_t h, uint8_t depth, uint8_t colourType) {
    std::vector<uint8_t> ihdr;
    PutBE(ihdr, w);
    PutBE(ihdr, h);
    ihdr.insert(ihdr.end(), {depth, colourType, 0, 0, 0});
    return ihdr;
}

// A zlib stream of `raw` (qCompress puts a 4-byte length in front of one).
inline std::vector<uint8_t> Zlib(const std::vector<uint8_t>& raw) {
    const QByteArray packed = qCompress(reinterpret_cast<const uchar*>(raw.data()), qsizetype(raw.size()));
    return std::vector<uint8_t>(packed.begin() + 4, packed.end());
}

inline std::vector<uint8_t> Bytes(const QByteArray& a) { return std::vector<uint8_t>(a.begin(), a.end()); }

// `image` written as `format`; the image's colour space, when it has one, is
// embedded as its ICC profile by Qt's writers.
inline QByteArray Encode(const QImage& image, const char* format, int quality = 95) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.write(image);
    return out;
}

// A JPEG of `image` with an EXIF block whose orientation tag is `orientation`
// (any 16-bit value, valid or not), right after the start marker.
inline QByteArray JpegWithOrientation(const QImage& image, int orientation) {
    const QByteArray jpeg = Encode(image, "jpeg", 95);
    std::vector<uint8_t> exif = {'E',  'x',  'i', 'f', 0, 0, 'M', 'M', 0, 0x2A, 0, 0, 0, 8, 0, 1,  // one entry
                                 0x01, 0x12, 0,   3,                                               // orientation, SHORT
                                 0,    0,    0,   1};                                              // count 1
    PutBE(exif, uint32_t(orientation), 2);
    exif.insert(exif.end(), {0, 0, 0, 0, 0, 0});  // padding, no next directory
    QByteArray out = jpeg.left(2);
    out.append(char(0xFF)).append(char(0xE1));
    out.append(char((exif.size() + 2) >> 8)).append(char((exif.size() + 2) & 0xFF));
    out.append(reinterpret_cast<const char*>(exif.data()), qsizetype(exif.size()));
    out.append(jpeg.mid(2));
    return out;
}

}  // namespace vesk::testfiles
