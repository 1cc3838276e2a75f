/*
 * Paints the canvas area to the right of a palette strip and passes every mouse event on as a
 * signal. Each paint asks the Shown callback for the picture of the moment, fills the palette
 * strip with the window colour, copies the damaged part of the picture, and fills silver any
 * damaged part of the canvas area that the picture does not reach. When Shown is unset or has no
 * source, only the palette strip is painted.
 */
#include "editor/CanvasSurface.h"

#include <QMouseEvent>
#include <QPainter>

#include "render/QtPicture.h"

namespace vesk {

CanvasSurface::CanvasSurface(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

void CanvasSurface::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Source mode copies the picture's pixels as they are, without blending with what is already
    // on screen.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (PaletteWidth > 0) painter.fillRect(0, 0, PaletteWidth, height(), palette().window());
    const ShownPicture shown = Shown ? Shown() : ShownPicture{};
    if (!shown.Source) return;
    // In the canvas area's own pixels.
    const QRect dirty = event->rect().translated(-PaletteWidth, 0) & QRect(0, 0, shown.AreaWidth, shown.AreaHeight);
    // Example: a picture 400 wide inside a 600-wide area, with the damage spanning x 350 to 450,
    // copies 350..399 and fills 400..450 with silver.
    const QRect picture = dirty & QRect(0, 0, shown.Width, shown.Height);
    if (picture != dirty) painter.fillRect(dirty.translated(PaletteWidth, 0), QColor(kSilver.r, kSilver.g, kSilver.b));
    if (!picture.isEmpty())
        painter.drawImage(picture.topLeft() + QPoint(PaletteWidth, 0), WrapPicture(*shown.Source), picture);
}

void CanvasSurface::mousePressEvent(QMouseEvent* event) { emit MouseDown(event); }
void CanvasSurface::mouseMoveEvent(QMouseEvent* event) { emit MouseMove(event); }
void CanvasSurface::mouseReleaseEvent(QMouseEvent* event) { emit MouseUp(event); }
void CanvasSurface::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press is a press as the first one was.
    emit MouseDown(event);
    emit DoubleClick(event);
}
void CanvasSurface::resizeEvent(QResizeEvent*) { emit Resized(); }

}  // namespace vesk
