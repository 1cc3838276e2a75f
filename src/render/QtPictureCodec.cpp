/*
 * The Qt-backed codec. Decoding runs raw bytes through ReadPicture and UprightPicture and returns
 * a SourceImage together with the decoded picture. The SourceImage keeps the original bytes and
 * its size, and links to that same shared picture. PNG encoding goes through the export's writer,
 * and other formats go through QImageWriter into memory. Decode uses the codec's own error string,
 * while callers on several threads call DecodeConcurrently with a string of their own.
 */
#include "render/QtPictureCodec.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageWriter>
#include <memory>
#include <new>

#include "render/PictureReader.h"
#include "render/PngEncode.h"
#include "render/QtPicture.h"
#include "render/SvgPicture.h"

namespace vesk {

QtPictureCodec::QtPictureCodec(bool readsSvg) : readsSvg_(readsSvg) {
    // The first read sets Qt's process-wide decoder allocation cap; doing it
    // here, on the thread that makes the codec, means decodes running on
    // several threads later only ever read it.
    PrepareReaders();
}

std::optional<PictureCodec::Decoded> QtPictureCodec::Decode(std::vector<uint8_t> bytes) {
    return DecodeConcurrently(std::move(bytes), unreadable_);
}

std::optional<PictureCodec::Decoded> QtPictureCodec::DecodeConcurrently(std::vector<uint8_t> bytes,
                                                                        std::string& unreadable) {
    unreadable.clear();
    Picture bitmap;
    std::string format;
    {
        // The view borrows `bytes` without a copy and is scoped to this block, so it is gone
        // before `bytes` is moved into the source below.
        const QByteArray data =
            QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
        if (LooksLikeSvg(data)) {
            if (!readsSvg_) {
                unreadable = "pictures in the SVG format cannot be read by this build";
                return std::nullopt;
            }
            if (waitForFonts_) waitForFonts_();
        }
        PictureRead read = ReadPicture(data);
        // The reader's error text is kept only when the format is unreadable or the read was
        // refused.
        if (!read.UnreadableFormat.empty() || read.Refused) unreadable = read.Error;
        format = read.Format;
        try {
            // Running out of memory and a picture beyond the limits both give no result, leaving
            // `unreadable` as set above.
            bitmap = UprightPicture(std::move(read));
        } catch (const std::bad_alloc&) {
            return std::nullopt;
        } catch (const PictureTooLarge&) {
            return std::nullopt;
        }
    }
    if (bitmap.empty()) return std::nullopt;
    auto source = std::make_shared<SourceImage>();
    source->Bytes = std::move(bytes);
    source->Format = std::move(format);
    source->Width = bitmap.width();
    source->Height = bitmap.height();
    // The source and the result share one decoded picture.
    auto picture = std::make_shared<const Picture>(std::move(bitmap));
    source->DecodesTo = picture;
    return Decoded{std::move(source), std::move(picture)};
}

// Through the export's writer: Qt's PNG writer (libpng at zlib's default
// level) gives as many bytes or more, in more time.
std::vector<uint8_t> QtPictureCodec::EncodePng(const Picture& picture) { return vesk::EncodePng(picture, false, -1); }

std::vector<uint8_t> EncodeImage(const Picture& picture, const char* format, int quality) {
    if (picture.empty()) return {};
    return EncodeImage(WrapPicture(picture), format, quality);
}

// Writes through QImageWriter into an in-memory buffer; any failure along the way gives an empty
// vector.
std::vector<uint8_t> EncodeImage(const QImage& image, const char* format, int quality) {
    if (image.isNull() || !format) return {};
    QByteArray out;
    QBuffer buffer(&out);
    if (!buffer.open(QIODevice::WriteOnly)) return {};
    QImageWriter writer(&buffer, QByteArray(format));
    writer.setQuality(quality);
    if (!writer.write(image)) return {};
    buffer.close();
    return std::vector<uint8_t>(out.begin(), out.end());
}

}  // namespace vesk
