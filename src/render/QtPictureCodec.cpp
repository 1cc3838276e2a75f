#include "render/QtPictureCodec.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QImageWriter>
#include <memory>
#include <new>

#include "render/QtPicture.h"

namespace vesk {
namespace {

// Qt's cap on what one decoder may allocate, in MiB: our picture limit plus
// room for decoders that hold a picture in a wider format for a while. Qt's
// default (128 MiB) would refuse pictures well within our limits. The cap is
// process-wide in Qt, and QT_IMAGEIO_MAXALLOC in the environment overrides it.
constexpr int kReaderAllocationMiB = int(kMaxPictureBytes >> 20) + 64;

// Whether Qt's cap keeps a decoder within reach of the picture limits when a
// file does not state its size. QT_IMAGEIO_MAXALLOC=0 turns the cap off, and
// such files are then refused.
bool ReaderCapHolds() {
    const int cap = QImageReader::allocationLimit();
    return cap > 0 && cap <= kReaderAllocationMiB;
}

}  // namespace

std::optional<PictureCodec::Decoded> QtPictureCodec::Decode(std::vector<uint8_t> bytes) {
    if (bytes.empty()) return std::nullopt;
    Picture bitmap;
    std::string format;
    {
        QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                                  qsizetype(bytes.size()));
        QBuffer buffer(&data);
        if (!buffer.open(QIODevice::ReadOnly)) return std::nullopt;
        if (QImageReader::allocationLimit() != kReaderAllocationMiB)
            QImageReader::setAllocationLimit(kReaderAllocationMiB);
        QImageReader reader(&buffer);
        reader.setDecideFormatFromContent(true);
        if (!reader.canRead()) return std::nullopt;
        format = reader.format().toLower().toStdString();
        const QSize stated = reader.size();
        if (stated.isValid() ? !PictureSizeAllowed(stated.width(), stated.height()) : !ReaderCapHolds())
            return std::nullopt;
        QImage image;
        try {
            if (!reader.read(&image) || image.isNull()) return std::nullopt;
            if (!PictureSizeAllowed(image.width(), image.height())) return std::nullopt;
            image.convertTo(QImage::Format_RGBA8888);  // in place where the depth allows
            bitmap = PictureFromImage(image);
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
    return Decoded{std::move(source), std::make_shared<const Picture>(std::move(bitmap))};
}

std::vector<uint8_t> QtPictureCodec::EncodePng(const Picture& picture) {
    return EncodeImage(picture, "png");
}

std::vector<uint8_t> EncodeImage(const Picture& picture, const char* format, int quality) {
    if (picture.empty() || !format) return {};
    QByteArray out;
    QBuffer buffer(&out);
    if (!buffer.open(QIODevice::WriteOnly)) return {};
    QImageWriter writer(&buffer, QByteArray(format));
    writer.setQuality(quality);
    const QImage image = WrapPicture(picture);
    if (!writer.write(image)) return {};
    buffer.close();
    return std::vector<uint8_t>(out.begin(), out.end());
}

}  // namespace vesk
