#include "render/QtPicture.h"

#include <cstring>

namespace vesk {

QImage WrapPicture(Picture& picture) {
    if (picture.empty()) return QImage();
    return QImage(picture.bytes(), picture.width(), picture.height(), picture.stride(), QImage::Format_RGBA8888);
}

QImage WrapPicture(const Picture& picture) {
    if (picture.empty()) return QImage();
    return QImage(picture.bytes(), picture.width(), picture.height(), picture.stride(), QImage::Format_RGBA8888);
}

Picture PictureFromImage(const QImage& image) {
    if (image.isNull()) return Picture();
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    Picture out(rgba.width(), rgba.height());
    for (int y = 0; y < rgba.height(); ++y) std::memcpy(out.row(y), rgba.constScanLine(y), size_t(out.stride()));
    return out;
}

}  // namespace vesk
