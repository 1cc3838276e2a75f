#pragma once
// Pictures for the benchmarks: gradients with outlines, so they neither
// compress nor decode to nothing.
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace vesk::bench {

inline QImage BenchPicture(int i, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor::fromHsv((i * 17) % 360, 200, 230));
    gradient.setColorAt(1, QColor::fromHsv((i * 17 + 120) % 360, 120, 90));
    painter.fillRect(image.rect(), gradient);
    for (int k = 0; k < 40; ++k)
        painter.drawEllipse(QPoint((k * 97 + i * 13) % width, (k * 53) % height), 30 + k, 20 + k);
    painter.end();
    return image;
}

}  // namespace vesk::bench
