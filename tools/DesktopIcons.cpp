/*
 * Builds two icons, the application's and a project file's, as lists of shapes laid out on a
 * 256-unit square, and renders any such list either to a square image or to SVG text. DesktopIcons
 * builds its map only on the first call and returns that same map afterwards. PaintShapes scales
 * the 256 square to the requested pixel size, while ShapesSvg writes the unscaled coordinates into
 * a 256 viewBox. Shapes are drawn in list order, so later ones cover earlier ones.
 */
#include "DesktopIcons.h"

#include <QPainter>
#include <QPen>

namespace {

const QColor kInk(52, 61, 74);
const QColor kAccent(33, 132, 214);
const QColor kPaper(255, 255, 255);
const QColor kSun(255, 205, 80);
const QColor kHill(96, 176, 96);
const QColor kCoral(232, 96, 76);
// Black at alpha 60 of 255, laid under the back card as an offset shadow.
const QColor kShade(0, 0, 0, 60);

Shape Rect(QRectF box, double radius, QColor fill, QColor stroke = Qt::transparent, double width = 0) {
    return {Shape::Rect, box, radius, {}, fill, stroke, width};
}
Shape Ellipse(QRectF box, QColor fill) { return {Shape::Ellipse, box, 0, {}, fill, Qt::transparent, 0}; }
Shape Polygon(QPolygonF points, QColor fill) { return {Shape::Polygon, {}, 0, points, fill, Qt::transparent, 0}; }

// A stack of two cards, the front one a small landscape under a sun and a
// text bar: elements stacked into one picture. `o` shifts it, `k` scales it.
Shapes Emblem(QPointF o, double k) {
    // Each coordinate is scaled by k, then shifted by o; with o=(48,64) and k=0.66, x=60 maps to
    // 48+39.6=87.6.
    auto r = [&](double x, double y, double w, double h) { return QRectF(o.x() + x * k, o.y() + y * k, w * k, h * k); };
    auto p = [&](double x, double y) { return QPointF(o.x() + x * k, o.y() + y * k); };
    return {
        Rect(r(70, 40, 150, 120), 12 * k, kShade),
        Rect(r(60, 30, 150, 120), 12 * k, kCoral, kInk, 6 * k),
        Rect(r(36, 76, 160, 130), 12 * k, kPaper, kInk, 6 * k),
        Ellipse(r(142, 92, 36, 36), kSun),
        Polygon({p(48, 194), p(96, 122), p(132, 170), p(152, 146), p(184, 194)}, kHill),
        Rect(r(52, 92, 72, 14), 7 * k, kAccent),
    };
}

// A fully transparent colour becomes "none" so SVG paints nothing; any other colour is written as
// #rrggbb without alpha, which Paint adds separately.
QString Color(const QColor& c) { return c.alpha() == 0 ? QStringLiteral("none") : c.name(QColor::HexRgb); }

QString Paint(const Shape& s) {
    QString paint = QStringLiteral(" fill=\"%1\"").arg(Color(s.Fill));
    // Alpha goes into fill-opacity only when it is partial; kShade's 60 gives alphaF 0.235 at 3
    // significant digits.
    if (s.Fill.alpha() != 0 && s.Fill.alpha() != 255)
        paint += QStringLiteral(" fill-opacity=\"%1\"").arg(s.Fill.alphaF(), 0, 'g', 3);
    // Stroke attributes appear only for a positive width, matching the NoPen case in PaintShapes.
    if (s.StrokeWidth > 0)
        paint += QStringLiteral(" stroke=\"%1\" stroke-width=\"%2\" stroke-linejoin=\"round\"")
                     .arg(Color(s.Stroke))
                     .arg(s.StrokeWidth);
    return paint;
}

}  // namespace

const std::map<QString, Shapes>& DesktopIcons() {
    static const std::map<QString, Shapes> icons = [] {
        std::map<QString, Shapes> made;
        // A rounded accent square, with the full-size emblem shifted 10 units down on top of it.
        Shapes app{Rect(QRectF(8, 8, 240, 240), 48, kAccent)};
        for (const Shape& s : Emblem(QPointF(0, 10), 1.0)) app.push_back(s);
        made["vesk-editor"] = app;

        // A page with a folded corner carrying the emblem.
        Shapes file{
            Polygon({QPointF(40, 8), QPointF(172, 8), QPointF(224, 60), QPointF(224, 248), QPointF(40, 248)}, kPaper),
            Polygon({QPointF(172, 8), QPointF(172, 60), QPointF(224, 60)}, QColor(200, 224, 247)),
        };
        // Only the page outline is stroked; the folded-corner triangle stays without an outline.
        file.front().Stroke = kInk;
        file.front().StrokeWidth = 8;
        for (const Shape& s : Emblem(QPointF(48, 64), 0.66)) file.push_back(s);
        made["application-x-vesk-project"] = file;
        return made;
    }();
    return icons;
}

QImage PaintShapes(const Shapes& shapes, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Maps 256 units onto size pixels; at size 64 the factor is 0.25, so the 240-unit square
    // becomes 60 pixels wide. Stroke widths and radii scale with it.
    p.scale(size / 256.0, size / 256.0);
    for (const Shape& s : shapes) {
        p.setBrush(s.Fill);
        p.setPen(s.StrokeWidth > 0 ? QPen(s.Stroke, s.StrokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)
                                   : QPen(Qt::NoPen));
        switch (s.Kind) {
        case Shape::Rect: p.drawRoundedRect(s.Box, s.Radius, s.Radius); break;
        case Shape::Ellipse: p.drawEllipse(s.Box); break;
        case Shape::Polygon: p.drawPolygon(s.Points); break;
        }
    }
    return image;
}

QString ShapesSvg(const Shapes& shapes) {
    QString svg = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n");
    for (const Shape& s : shapes) {
        switch (s.Kind) {
        case Shape::Rect:
            // Only rx is written; SVG then uses it for ry as well, giving the same equal radii
            // that drawRoundedRect uses.
            svg += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\"")
                       .arg(s.Box.x())
                       .arg(s.Box.y())
                       .arg(s.Box.width())
                       .arg(s.Box.height())
                       .arg(s.Radius);
            break;
        case Shape::Ellipse:
            // The bounding box becomes a centre and radii: a box at (142,102) sized 36 gives cx
            // 160, cy 120, rx 18.
            svg += QStringLiteral("  <ellipse cx=\"%1\" cy=\"%2\" rx=\"%3\" ry=\"%4\"")
                       .arg(s.Box.center().x())
                       .arg(s.Box.center().y())
                       .arg(s.Box.width() / 2)
                       .arg(s.Box.height() / 2);
            break;
        case Shape::Polygon: {
            QStringList points;
            for (const QPointF& q : s.Points) points << QStringLiteral("%1,%2").arg(q.x()).arg(q.y());
            svg += QStringLiteral("  <polygon points=\"%1\"").arg(points.join(' '));
            break;
        }
        }
        // Each element is left open above, so the paint attributes are appended before it is
        // closed.
        svg += Paint(s) + QStringLiteral("/>\n");
    }
    return svg + QStringLiteral("</svg>\n");
}
