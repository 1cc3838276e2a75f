#include "render/PictureReader.h"

#include <QBuffer>
#include <QColorSpace>
#include <QColorTransform>
#include <QImageIOHandler>
#include <QImageReader>
#include <QSysInfo>
#include <QTransform>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string_view>

#include "raster/Orient.h"
#include "raster/ToSrgb.h"
#include "render/PngFile.h"
#include "render/SvgPicture.h"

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

static_assert(int(QImageIOHandler::TransformationMirror) == kOrientMirror &&
              int(QImageIOHandler::TransformationFlip) == kOrientFlip &&
              int(QImageIOHandler::TransformationRotate90) == kOrientRotate90);

// The name of a picture format Qt has no reader for, told from its first bytes.
std::string UnreadableFormatName(const QByteArray& data) {
    using namespace std::string_view_literals;
    // Views, not C strings: the TIFF signatures hold a NUL byte.
    const auto starts = [&](qsizetype at, std::string_view text) {
        return data.mid(at, qsizetype(text.size())) == QByteArrayView(text.data(), qsizetype(text.size()));
    };
    if (starts(4, "ftypavif") || starts(4, "ftypavis")) return "AVIF";
    if (starts(4, "ftyphei") || starts(4, "ftyphev") || starts(4, "ftypmif1") || starts(4, "ftypmsf1")) return "HEIF";
    if (starts(0, "\xFF\x0A") || starts(4, "JXL ")) return "JPEG XL";
    if (starts(4, "jP  ") || starts(0, "\xFF\x4F\xFF\x51")) return "JPEG 2000";
    if (starts(0, "8BPS")) return "Photoshop";
    if (starts(0, "%PDF")) return "PDF";
    if (starts(0, "II*\0"sv) || starts(0, "MM\0*"sv)) return "TIFF";
    if (starts(0, "RIFF") && starts(8, "WEBP")) return "WebP";
    if (starts(0, "<svg") || starts(0, "<?xml")) return "SVG";
    return {};
}

// The sRGB conversion of `space` as tables for the fast kernel, taken from
// Qt's own transforms: the tone curves from the space to its linear twin, the
// matrix from that twin to linear sRGB (from differences around mid grey, so
// that nothing clips). Nothing when the tables stray more than 1 from Qt's
// own conversion on a grid of colours; Qt then converts.
std::optional<ToSrgbTransform> FastTables(const QColorSpace& space) {
    const QColorSpace linear = space.withTransferFunction(QColorSpace::TransferFunction::Linear);
    if (!linear.isValid()) return std::nullopt;
    std::array<ToSrgbTransform::Curve, 3> toLinear;
    const QColorTransform curves = space.transformationToColorSpace(linear);
    for (int v = 0; v < 256; ++v) {
        const QRgba64 l = curves.map(QRgba64::fromRgba64(quint16(v * 257), quint16(v * 257), quint16(v * 257), 0xFFFF));
        toLinear[0][size_t(v)] = l.red();
        toLinear[1][size_t(v)] = l.green();
        toLinear[2][size_t(v)] = l.blue();
    }
    ToSrgbTransform::Matrix m;
    const QColorTransform matrix = linear.transformationToColorSpace(QColorSpace(QColorSpace::SRgbLinear));
    constexpr int kMid = 32768, kStep = 13107;  // 0.5 and 0.2
    const QRgba64 mid = matrix.map(QRgba64::fromRgba64(kMid, kMid, kMid, 0xFFFF));
    for (int c = 0; c < 3; ++c) {
        quint16 in[3] = {kMid, kMid, kMid};
        in[c] = kMid + kStep;
        const QRgba64 o = matrix.map(QRgba64::fromRgba64(in[0], in[1], in[2], 0xFFFF));
        m[size_t(0 + c)] = float(int(o.red()) - int(mid.red())) / kStep;
        m[size_t(3 + c)] = float(int(o.green()) - int(mid.green())) / kStep;
        m[size_t(6 + c)] = float(int(o.blue()) - int(mid.blue())) / kStep;
    }
    const ToSrgbTransform t(toLinear, m);
    const QColorTransform qt = space.transformationToColorSpace(QColorSpace(QColorSpace::SRgb));
    for (int r = 0; r < 256; r += 15)
        for (int g = 0; g < 256; g += 15)
            for (int b = 0; b < 256; b += 15) {
                Rgba p{uint8_t(r), uint8_t(g), uint8_t(b), 255};
                ConvertToSrgb(t, &p, 1);
                const QRgb q = qt.map(qRgb(r, g, b));
                if (std::abs(p.r - qRed(q)) > 1 || std::abs(p.g - qGreen(q)) > 1 || std::abs(p.b - qBlue(q)) > 1)
                    return std::nullopt;
            }
    return t;
}

// Sets up the conversion into sRGB of a picture that carries a colour
// profile: tables for 8-bit pictures (done later, see PictureRead), Qt's own
// conversion for the others and when the tables fall short.
void PrepareColours(PictureRead& read, bool pngWithoutProfile) {
    QImage& image = read.Image;
    const QColorSpace space = image.colorSpace();
    // A PNG's colour space without an iCCP chunk comes from its gamma or
    // sRGB chunks, whose pixels stay as decoded.
    if (!space.isValid() || pngWithoutProfile || space == QColorSpace(QColorSpace::SRgb)) return;
    if (image.depth() == 32 || image.depth() == 24) read.Colours = FastTables(space);
    if (!read.Colours) image.convertToColorSpace(QColorSpace(QColorSpace::SRgb));
}

// The byte order of a QImage whose pixels can be copied into a Picture as
// they are, four bytes each with straight alpha.
std::optional<ByteOrder> DirectOrder(const QImage& image) {
    switch (image.format()) {
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBX8888: return ByteOrder::Rgba;
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
        if (QSysInfo::ByteOrder == QSysInfo::LittleEndian) return ByteOrder::Bgra;
        return std::nullopt;
    default: return std::nullopt;
    }
}

QImage Upright(const QImage& image, int orientation) {
    if (!(orientation & 7) || image.isNull()) return image;
    QImage out = image.mirrored(orientation & kOrientMirror, orientation & kOrientFlip);
    if (orientation & kOrientRotate90) out = out.transformed(QTransform().rotate(90));
    return out;
}

// True when a size rule's answer is a smaller, non-empty size than `own`.
bool Shrinks(QSize wanted, QSize own) {
    return !wanted.isEmpty() && wanted.width() <= own.width() && wanted.height() <= own.height() && wanted != own;
}

// An SVG drawn at its own size, or at the size `atMost` gives (no larger):
// a thumbnail of a logo is drawn as sharp as the logo itself.
PictureRead ReadSvg(const QByteArray& data, const ReadSizeRule& atMost) {
    PictureRead read;
    read.Format = "svg";
    try {
        const SvgDrawing drawing(data);
        const QSize natural = drawing.NaturalSize();
        QSize drawnSize = natural;
        if (atMost && natural.isValid()) {
            const QSize wanted = atMost(natural);
            if (Shrinks(wanted, natural)) drawnSize = wanted;
        }
        read.Stored = natural;
        auto drawn = std::make_unique<Picture>(drawing.Draw(drawnSize.width(), drawnSize.height()));
        if (drawn->empty()) {
            read.Error = drawing.Error().empty() ? "the SVG is damaged" : drawing.Error();
            read.Refused = true;
            return read;
        }
        // The image owns the drawing's pixels: no copy.
        Picture* pixels = drawn.get();
        read.Image = QImage(
            pixels->bytes(), pixels->width(), pixels->height(), pixels->stride(), QImage::Format_RGBA8888,
            [](void* p) { delete static_cast<Picture*>(p); }, pixels);
        drawn.release();
    } catch (const std::bad_alloc&) {
        read.Image = QImage();
        read.Error = "not enough memory to read the picture";
    }
    return read;
}

}  // namespace

QSize PictureRead::Size() const {
    int w = Stored.width(), h = Stored.height();
    OrientedSize(Orientation, w, h);
    return QSize(w, h);
}

namespace {

// The reader for the common formats, told from their first bytes, so that
// Qt does not load every image plugin it has to ask each whether it reads them.
QByteArray CommonFormat(const QByteArray& data) {
    if (data.startsWith("\x89PNG\r\n\x1a\n")) return "png";
    if (data.startsWith("\xFF\xD8\xFF")) return "jpeg";
    if (data.startsWith("GIF87a") || data.startsWith("GIF89a")) return "gif";
    if (data.startsWith("RIFF") && data.mid(8, 4) == "WEBP") return "webp";
    return {};
}

}  // namespace

void PrepareReaders() {
    if (QImageReader::allocationLimit() != kReaderAllocationMiB) QImageReader::setAllocationLimit(kReaderAllocationMiB);
}

namespace {

// Has the reader decode at the size `atMost` gives for the upright picture,
// when that is smaller than the stated size.
void ApplySizeRule(QImageReader& reader, QSize stated, int orientation, const ReadSizeRule& atMost) {
    const bool turned = orientation & kOrientRotate90;
    QSize wanted = atMost(turned ? stated.transposed() : stated);
    if (turned) wanted.transpose();
    if (Shrinks(wanted, stated)) reader.setScaledSize(wanted);
}

// The pixels, through libpng for the PNGs Qt reads wrongly; an Error for
// damaged data or pixels beyond the limits.
void Decode(PictureRead& read, QImageReader& reader, const QByteArray& data, const PngFacts& png) {
    QImage image;
    if (png.WideWithTransparentColour) {
        image = ReadPngThroughLibpng(data);
        if (!image.isNull() && reader.scaledSize().isValid())
            image = image.scaled(reader.scaledSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } else if (!reader.read(&image)) {
        image = QImage();
    }
    if (image.isNull() || !PictureSizeAllowed(image.width(), image.height())) {
        read.Error = "the picture data is damaged";
        return;
    }
    read.Image = std::move(image);
}

}  // namespace

PictureRead ReadPicture(const QByteArray& data, const ReadSizeRule& atMost) {
    PictureRead read;
    if (data.isEmpty()) {
        read.Error = "the file is empty";
        return read;
    }
    if (LooksLikeSvg(data)) return ReadSvg(data, atMost);
    const PngFacts png = InspectPng(data);
    QByteArray bytes = data;  // shares the data
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly)) {
        read.Error = "the data cannot be read";
        return read;
    }
    PrepareReaders();
    const QByteArray format = CommonFormat(data);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(format.isEmpty());
    reader.setAutoDetectImageFormat(format.isEmpty());
    reader.setAutoTransform(false);
    if (!reader.canRead()) {
        read.UnreadableFormat = UnreadableFormatName(data);
        read.Error = read.UnreadableFormat.empty()
                         ? "not a picture in a format this editor reads"
                         : "pictures in the " + read.UnreadableFormat + " format cannot be read";
        return read;
    }
    read.Format = reader.format().toLower().toStdString();
    if (read.Format == "svg" || read.Format == "svgz") {
        read.Error = "compressed SVG files and SVG text not in UTF-8 cannot be read: save it as a plain SVG";
        read.Refused = true;
        return read;
    }
    const QSize stated = reader.size();
    if (stated.isValid() ? !PictureSizeAllowed(stated.width(), stated.height()) : !ReaderCapHolds()) {
        read.Error = stated.isValid() ? "the picture is too large (" + std::to_string(stated.width()) + " x " +
                                            std::to_string(stated.height()) + ")"
                                      : "the picture does not state its size";
        return read;
    }
    const int orientation = int(reader.transformation()) & 7;
    if (atMost && stated.isValid()) ApplySizeRule(reader, stated, orientation, atMost);
    try {
        Decode(read, reader, data, png);
        if (!read.Error.empty()) return read;
        read.Orientation = orientation;
        read.Stored = reader.scaledSize().isValid() ? stated : read.Image.size();
        PrepareColours(read, png.IsPng && !png.HasProfile);
    } catch (const std::bad_alloc&) {
        read.Image = QImage();
        read.Colours.reset();
        read.Error = "not enough memory to read the picture";
    }
    return read;
}

Picture UprightPicture(PictureRead&& read) {
    QImage image = std::move(read.Image);
    if (image.isNull()) return Picture();
    std::optional<ByteOrder> order = DirectOrder(image);
    if (!order) {
        image.convertTo(QImage::Format_RGBA8888);  // in place where the depth allows
        order = ByteOrder::Rgba;
    }
    return OrientedCopy(image.constBits(), image.width(), image.height(), image.bytesPerLine(), read.Orientation,
                        read.Colours ? &*read.Colours : nullptr, *order);
}

QImage ShownImage(const PictureRead& read, QSize shown) {
    if (read.Image.isNull() || shown.isEmpty()) return QImage();
    if (read.Orientation & kOrientRotate90) shown.transpose();
    QImage small = shown == read.Image.size()
                       ? read.Image
                       : read.Image.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (read.Colours) {
        small.convertTo(QImage::Format_RGBA8888);
        for (int y = 0; y < small.height(); ++y)
            ConvertToSrgb(*read.Colours, reinterpret_cast<Rgba*>(small.scanLine(y)), size_t(small.width()));
        small.setColorSpace(QColorSpace(QColorSpace::SRgb));
    }
    return Upright(small, read.Orientation);
}

}  // namespace vesk
