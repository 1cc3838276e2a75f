#pragma once
// The application icon and the project file icon as lists of shapes on a
// 256 x 256 design grid, painted to PNG at any size or written as SVG, so
// both forms show the same drawing.
#include <QColor>
#include <QImage>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <map>
#include <vector>

inline constexpr int kDesktopIconSizes[] = {16, 32, 48, 64, 128, 256};

struct Shape {
    enum Kind { Rect, Ellipse, Polygon } Kind = Rect;
    QRectF Box;         // Rect, Ellipse
    double Radius = 0;  // Rect corners
    QPolygonF Points;   // Polygon
    QColor Fill = Qt::transparent;
    QColor Stroke = Qt::transparent;
    double StrokeWidth = 0;
};
using Shapes = std::vector<Shape>;

// "vesk-editor" (the application) and "application-x-vesk-project" (its files).
const std::map<QString, Shapes>& DesktopIcons();

QImage PaintShapes(const Shapes& shapes, int size);
QString ShapesSvg(const Shapes& shapes);
