// Draws the tool palette's button pictures and writes them as PNG files:
// resources/icons/<name>.png (24 x 24) and <name>@2x.png (48 x 48). Draws
// the application icon and the project file icon from one list of shapes
// each, as PNG files at the desktop's icon sizes and as SVG files:
// resources/desktop/icons/<name>-<size>.png and <name>.svg.
// Run `build/bin/make_icons resources/icons resources/desktop/icons` after
// changing a drawing.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <functional>
#include <map>
#include <vector>

#include "DesktopIcons.h"

namespace {

// Every palette drawing shares these three colours, so the buttons keep one ink, one accent and
// one paper tone.
const QColor kInk(52, 61, 74);
const QColor kAccent(33, 132, 214);
const QColor kPaper(255, 255, 255);

using Drawing = std::function<void(QPainter&)>;

// Widths are in the 24-unit drawing grid, so the default 1.6 becomes 3.2 pixels in the @2x image
// once the painter is scaled; round caps and joins soften line ends and corners.
QPen Ink(double width = 1.6) { return QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// The function-local static builds the map once, on first call. std::map keeps it sorted by name,
// so files are written in alphabetical order. Each lambda draws in 24 x 24 units and may leave
// pen, brush or font set, which is harmless because every image gets a fresh painter.
const std::map<QString, Drawing>& Drawings() {
    static const std::map<QString, Drawing> drawings = {
        {"save",
         [](QPainter& p) {
             p.setPen(Ink());
             p.setBrush(kAccent);
             p.drawRoundedRect(QRectF(4, 4, 16, 16), 2, 2);
             p.setBrush(kPaper);
             p.drawRect(QRectF(7.5, 4, 9, 6));
             p.drawRect(QRectF(7, 13.5, 10, 6.5));
             p.setBrush(kInk);
             p.drawRect(QRectF(13, 5.5, 2, 3));
         }},
        {"text",
         [](QPainter& p) {
             // If this family is not installed where the tool runs, Qt substitutes another font
             // and the T changes shape between machines.
             QFont f("DejaVu Serif");
             f.setPixelSize(20);
             f.setBold(true);
             p.setFont(f);
             p.setPen(kInk);
             p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, "T");
         }},
        {"line",
         [](QPainter& p) {
             p.setPen(Ink(2.2));
             p.drawLine(QPointF(5, 19), QPointF(19, 5));
         }},
        {"box-outline",
         [](QPainter& p) {
             p.setPen(Ink(2));
             p.drawRect(QRectF(4.5, 6.5, 15, 11));
         }},
        {"box-filled",
         [](QPainter& p) {
             p.setPen(Ink(1.4));
             p.setBrush(kAccent);
             p.drawRect(QRectF(4.5, 6.5, 15, 11));
         }},
        {"circle-outline",
         [](QPainter& p) {
             p.setPen(Ink(2));
             p.drawEllipse(QRectF(4.5, 4.5, 15, 15));
         }},
        {"circle-filled",
         [](QPainter& p) {
             p.setPen(Ink(1.4));
             p.setBrush(kAccent);
             p.drawEllipse(QRectF(4.5, 4.5, 15, 15));
         }},
        {"copy",
         [](QPainter& p) {
             p.setPen(Ink(1.4));
             p.setBrush(kPaper);
             p.drawRoundedRect(QRectF(4, 4, 11, 12), 1.5, 1.5);
             p.setBrush(QColor(200, 224, 247));
             p.drawRoundedRect(QRectF(9, 8, 11, 12), 1.5, 1.5);
         }},
        {"shadow",
         [](QPainter& p) {
             p.setPen(Qt::NoPen);
             // Three translucent layers are offset by 1.5, 1.0 and 0.5 units. Where they overlap,
             // their alpha adds up, so the shadow darkens toward the card. The card is drawn last
             // so it covers them.
             for (int i = 3; i >= 1; --i) {
                 p.setBrush(QColor(0, 0, 0, 40));
                 p.drawRoundedRect(QRectF(7 + i * 0.5, 8 + i * 0.5, 13, 12), 2, 2);
             }
             p.setPen(Ink(1.4));
             p.setBrush(QColor(255, 205, 80));
             p.drawRoundedRect(QRectF(4, 4, 13, 12), 2, 2);
         }},
        {"import-library",
         [](QPainter& p) {
             p.setPen(Ink(1.2));
             const QColor spines[] = {kAccent, QColor(232, 96, 76), QColor(96, 176, 96)};
             for (int i = 0; i < 3; ++i) {
                 p.setBrush(spines[i]);
                 // The middle book (i == 1) starts 2 units lower and is 2 units shorter, so the
                 // tops sit at 5, 7 and 5 while every bottom ends at 20. The x positions 4, 9.5
                 // and 15 with width 4.5 leave 1-unit gaps, and the shelf line below is at 20.5.
                 p.drawRect(QRectF(4 + i * 5.5, 5 + (i == 1 ? 2 : 0), 4.5, 15 - (i == 1 ? 2 : 0)));
             }
             p.drawLine(QPointF(3, 20.5), QPointF(21, 20.5));
         }},
        {"import-computer",
         [](QPainter& p) {
             p.setPen(Ink(1.4));
             p.setBrush(QColor(200, 224, 247));
             p.drawRoundedRect(QRectF(3.5, 4.5, 17, 12), 1.5, 1.5);
             p.drawLine(QPointF(12, 16.5), QPointF(12, 19.5));
             p.drawLine(QPointF(8, 19.5), QPointF(16, 19.5));
             // The accent pen draws a downward arrow whose tip is at (12, 13), inside the screen.
             p.setPen(QPen(kAccent, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
             p.drawLine(QPointF(12, 7), QPointF(12, 13));
             p.drawLine(QPointF(9.5, 10.5), QPointF(12, 13));
             p.drawLine(QPointF(14.5, 10.5), QPointF(12, 13));
         }},
    };
    return drawings;
}

bool WritePaletteIcons(const QDir& out) {
    for (const auto& [name, draw] : Drawings()) {
        for (int scale : {1, 2}) {
            // The image starts fully transparent, so only the drawn shapes are opaque in the PNG.
            QImage image(24 * scale, 24 * scale, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::TextAntialiasing);
            // Scaling keeps each drawing in 24 units while the image is 48 pixels wide at scale 2.
            p.scale(scale, scale);
            draw(p);
            // Painting is ended before the save so the image is no longer held by an active
            // painter.
            p.end();
            const QString file = out.filePath(name + (scale == 2 ? "@2x.png" : ".png"));
            // The first failed save stops everything; files already written stay on disk.
            if (!image.save(file)) return false;
        }
    }
    return true;
}

// For each icon, a PNG is written at every size in kDesktopIconSizes (for example
// vesk-editor-48.png), followed by one SVG made from the same shapes.
bool WriteDesktopIcons(const QDir& out) {
    for (const auto& [name, shapes] : DesktopIcons()) {
        for (int size : kDesktopIconSizes)
            if (!PaintShapes(shapes, size).save(out.filePath(QStringLiteral("%1-%2.png").arg(name).arg(size))))
                return false;
        QFile svg(out.filePath(name + ".svg"));
        if (!svg.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
        // The temporary stream flushes into the file when it is destroyed at the end of this
        // statement, and the file is closed when svg leaves scope.
        QTextStream(&svg) << ShapesSvg(shapes);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // This must be set before QGuiApplication is constructed, so the tool can paint and draw text
    // without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Palette icons go to the first argument or, if none is given, the current directory. Desktop
    // icons are written only when a second argument is given.
    if (!WritePaletteIcons(QDir(argc > 1 ? argv[1] : "."))) return 1;
    if (argc > 2 && !WriteDesktopIcons(QDir(argv[2]))) return 1;
    return 0;
}
