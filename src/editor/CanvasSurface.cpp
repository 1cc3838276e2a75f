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
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (PaletteWidth > 0) painter.fillRect(0, 0, PaletteWidth, height(), palette().window());
    if (Screen && !Screen->empty()) {
        const QRect dirty = event->rect();
        painter.drawImage(dirty.topLeft(), WrapPicture(*Screen), dirty.translated(-PaletteWidth, 0));
    }
}

void CanvasSurface::mousePressEvent(QMouseEvent* event) { emit MouseDown(event); }
void CanvasSurface::mouseMoveEvent(QMouseEvent* event) { emit MouseMove(event); }
void CanvasSurface::mouseReleaseEvent(QMouseEvent* event) { emit MouseUp(event); }
void CanvasSurface::resizeEvent(QResizeEvent*) { emit Resized(); }

}  // namespace vesk
