#pragma once
// The one way a picture file becomes pixels: the engine's codec ("load",
// packages, `vesk`, imports, dropped files) and the library's thumbnails all
// read through here, so a picture looks the same wherever it is shown.
//
// - Decoded by Qt's readers, recognised from the data (PNG, JPEG, GIF, BMP,
//   TIFF, WebP, ...), with the picture limits checked before decoding when
//   the file states its size.
// - PNGs with 16-bit channels and a transparent colour go through libpng,
//   because Qt's reader decodes them wrongly.
// - Colours: a picture with an embedded colour profile is converted into
//   sRGB; a picture without one (gamma chunks alone included) keeps its
//   pixels exactly as decoded.
// - Orientation: the file's orientation tag is read.
// - SVG files are checked and drawn at their own size by render/SvgPicture.h
//   (Qt's SVG image plugin is never used: it would skip the checks).
// The last conversion and the turn are done by UprightPicture (in one pass
// with the copy the engine makes anyway) or ShownImage (on the scaled copy).
#include <QByteArray>
#include <QImage>
#include <functional>
#include <optional>
#include <string>

#include "raster/Picture.h"
#include "raster/ToSrgb.h"

namespace vesk {

struct PictureRead {
    // The decoded pixels, not yet turned upright; in sRGB unless Colours
    // holds the conversion still to do.
    QImage Image;
    std::optional<ToSrgbTransform> Colours;
    int Orientation = 0;  // OrientBits (raster/Orient.h)
    std::string Format;   // lower-case, as the reader recognised it: "png", "jpeg", ...
    std::string Error;    // why there is no picture, when Image is null
    // When the data is a picture in a format without a reader here: its
    // name ("HEIF", "AVIF", ...).
    std::string UnreadableFormat;
    // A file in a format read here but refused (an SVG that refers outside
    // itself, ...): Error is worth telling the user.
    bool Refused = false;
    // The picture's natural size, upright: its size in the file, also when
    // Image was decoded smaller.
    QSize Size() const;
    QSize Stored;  // the picture's size in the file, not yet turned
};

// How large a read may decode a picture: given the picture's upright size,
// the upright size wanted, no larger than that. An empty size, or no rule,
// decodes the whole picture.
using ReadSizeRule = std::function<QSize(QSize upright)>;

// Nothing but an Error for data that is not a readable picture, is damaged
// or exceeds the picture limits (the limits hold for the picture's own size,
// however small it is read). With `atMost`, a picture that states its size
// is decoded at the size the rule gives, in the decoder itself where it can
// (JPEG's scaled decoding), else decoded whole and scaled smoothly: Image is
// then that size (not yet turned), and a thumbnail costs little more than
// its own pixels. UprightPicture of such a read is the smaller picture.
PictureRead ReadPicture(const QByteArray& data, const ReadSizeRule& atMost = {});

// Sets Qt's process-wide decoder allocation cap (ReadPicture does it too):
// called on the thread that makes a codec, so decodes on other threads later
// only ever read it.
void PrepareReaders();

// The upright picture as straight RGBA (the read's pixels are taken over, so
// that nothing is copied twice). Throws PictureTooLarge, or std::bad_alloc
// when memory runs out.
Picture UprightPicture(PictureRead&& read);
// The picture shown at `shown` (an upright size): scaled smoothly from the
// decoded pixels, then converted and turned, so that a large picture costs
// little more than decoding it.
QImage ShownImage(const PictureRead& read, QSize shown);

}  // namespace vesk
