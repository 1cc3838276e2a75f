#pragma once
// One thumbnail of the picture library: the picture file read as the
// editor reads pictures (render/PictureReader.h), at full size, then made
// ready to show at the size the library shows it.
#include <QPixmap>
#include <QString>

#include "io/LibraryFolder.h"

namespace vesk {

struct LoadedThumbnail {
    bool Ok = false;
    int OwnWidth = 0;   // the picture's own size
    int OwnHeight = 0;
    ThumbnailSize Shown;
    QPixmap Pixels;     // Shown.Width x Shown.Height
};

// Nothing (Ok false) for a file that is missing, too large, not a picture
// or damaged.
LoadedThumbnail LoadThumbnail(const QString& path, int canvasHeight);

}  // namespace vesk
