#include "io/LibraryThumbnail.h"

#include <QImage>
#include <QImageReader>
#include <new>

#include "raster/Picture.h"

namespace vesk {

LoadedThumbnail LoadThumbnail(const QString& path, int canvasHeight) {
    LoadedThumbnail result;
    try {
        // The whole picture is decoded, at its own size, as the editor's
        // loader does; a size beyond the picture limits is refused before
        // anything is decoded, and a file that does not state its size is
        // held to Qt's allocation cap.
        QImageReader reader(path);
        reader.setDecideFormatFromContent(true);
        if (!reader.canRead()) return result;
        const QSize stated = reader.size();
        if (stated.isValid() ? !PictureSizeAllowed(stated.width(), stated.height())
                             : QImageReader::allocationLimit() <= 0)
            return result;
        QImage full;
        if (!reader.read(&full) || full.isNull() || !PictureSizeAllowed(full.width(), full.height())) return result;
        result.OwnWidth = full.width();
        result.OwnHeight = full.height();
        result.Shown = ShownSize(full.width(), full.height(), canvasHeight);
        const QSize shown(result.Shown.Width, result.Shown.Height);
        // Straight from the decoded picture to the shown size, without
        // intermediate full-size copies: a category of large photos then
        // costs little more than decoding them.
        result.Pixels = QPixmap::fromImage(
            shown == full.size() ? full : full.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        result.Ok = !result.Pixels.isNull();
    } catch (const std::bad_alloc&) {
        result = LoadedThumbnail();
    }
    return result;
}

}  // namespace vesk
