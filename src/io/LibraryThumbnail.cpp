#include "io/LibraryThumbnail.h"

#include <QFile>
#include <QImage>
#include <new>

#include "render/PictureReader.h"

namespace vesk {

namespace {

// Larger files are not read, as for the editor's loader.
constexpr qint64 kMaxPictureFileBytes = qint64(256) << 20;

}  // namespace

LoadedThumbnail LoadThumbnail(const QString& path, int canvasHeight) {
    LoadedThumbnail result;
    try {
        // The picture is read as the editor's loader reads it (limits, colour
        // profile, orientation), but decoded at the size it is shown at.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxPictureFileBytes) return result;
        const PictureRead read = ReadPicture(file.readAll(), [canvasHeight](QSize own) {
            const ThumbnailSize shown = ShownSize(own.width(), own.height(), canvasHeight);
            return QSize(shown.Width, shown.Height);
        });
        if (read.Image.isNull()) return result;
        const QSize own = read.Size();
        result.OwnWidth = own.width();
        result.OwnHeight = own.height();
        result.Shown = ShownSize(own.width(), own.height(), canvasHeight);
        result.Pixels = ShownImage(read, QSize(result.Shown.Width, result.Shown.Height));
        result.Ok = !result.Pixels.isNull();
    } catch (const std::bad_alloc&) {
        result = LoadedThumbnail();
    }
    return result;
}

}  // namespace vesk
