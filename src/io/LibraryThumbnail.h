#pragma once
// One thumbnail of the picture library: the picture file read as the
// editor reads pictures (render/PictureReader.h), decoded at the size the
// library shows it. Safe on any thread: the window turns Pixels into a
// pixmap on its own.
#include <QImage>
#include <QString>

#include "io/LibraryFolder.h"

namespace vesk {

struct LoadedThumbnail {
    bool Ok = false;
    int OwnWidth = 0;  // the picture's own size
    int OwnHeight = 0;
    ThumbnailSize Shown;
    QImage Pixels;  // Shown.Width x Shown.Height
};

// Nothing (Ok false) for a file that is missing, too large (file or
// picture), not a picture or damaged.
LoadedThumbnail LoadThumbnail(const QString& path, int canvasHeight);

}  // namespace vesk
