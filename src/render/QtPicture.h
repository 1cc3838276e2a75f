#pragma once
// Bridges between our straight-RGBA Picture and Qt's QImage.
#include <QImage>

#include "raster/Picture.h"

namespace vesk {

// A QImage that paints straight into the picture's pixels (Format_RGBA8888,
// no copy). The picture must outlive the image and must not be resized meanwhile.
QImage WrapPicture(Picture& picture);
QImage WrapPicture(const Picture& picture);  // read-only view

// A copy of any QImage as a Picture (converted to straight RGBA).
Picture PictureFromImage(const QImage& image);
// The same for an image no longer needed: converted in its own memory where
// Qt can, then copied once, without a second image.
Picture PictureFromImage(QImage&& image);

}  // namespace vesk
