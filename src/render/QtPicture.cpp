/*
 * Converts between Picture and QImage. WrapPicture gives a QImage over the picture's own pixels
 * without copying, and PictureFromImage converts any image to Format_RGBA8888 and copies its
 * pixels into a new Picture.
 */
#include "render/QtPicture.h"

#include <cstring>
#include <new>
#include <utility>

namespace vesk {

QImage WrapPicture(Picture& picture) {
    if (picture.empty()) return QImage();
    return QImage(picture.bytes(), picture.width(), picture.height(), picture.stride(), QImage::Format_RGBA8888);
}

QImage WrapPicture(const Picture& picture) {
    if (picture.empty()) return QImage();
    return QImage(picture.bytes(), picture.width(), picture.height(), picture.stride(), QImage::Format_RGBA8888);
}

namespace {

Picture CopyRgba(const QImage& rgba) {
    // Tightly packed rows are copied in one go; padded rows are copied one at a time.
    if (rgba.bytesPerLine() == qsizetype(rgba.width()) * 4)
        return Picture(rgba.width(), rgba.height(), reinterpret_cast<const Rgba*>(rgba.constBits()));
    Picture out(rgba.width(), rgba.height());
    for (int y = 0; y < rgba.height(); ++y) std::memcpy(out.row(y), rgba.constScanLine(y), size_t(out.stride()));
    return out;
}

}  // namespace

Picture PictureFromImage(const QImage& image) {
    if (image.isNull()) return Picture();
    return CopyRgba(image.convertToFormat(QImage::Format_RGBA8888));
}

Picture PictureFromImage(QImage&& image) {
    if (image.isNull()) return Picture();
    QImage rgba = std::move(image);
    rgba.convertTo(QImage::Format_RGBA8888);
    // A null image after conversion is taken as a lack of memory and reported as std::bad_alloc.
    if (rgba.isNull()) throw std::bad_alloc();
    return CopyRgba(rgba);
}

}  // namespace vesk
