#include "io/PictureFilter.h"

#include <QImageReader>
#include <QStringList>

namespace vesk {

QString ImportPictureFilter() {
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        const QString name = QString::fromLatin1(format).toLower();
        // A compressed SVG is refused (it is read as a plain SVG only).
        if (name != QLatin1String("svgz")) patterns << QStringLiteral("*.") + name;
    }
    // The editor reads SVG itself, with or without Qt's plugin.
    patterns << QStringLiteral("*.svg") << QStringLiteral("*.jpg") << QStringLiteral("*.jpeg");
    patterns.sort();
    patterns.removeDuplicates();
    return QStringLiteral("Picture file (*.png *.jpg);;All pictures (") + patterns.join(QLatin1Char(' ')) +
           QStringLiteral(");;WebP image (*.webp);;SVG image (*.svg)");
}

}  // namespace vesk
