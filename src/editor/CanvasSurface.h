#pragma once
// The main window's client area: the drawing surface. It paints the screen
// picture right of the tool palette and hands mouse events to the window.
#include <QWidget>
#include <functional>

#include "render/Compositor.h"

namespace vesk {

class CanvasSurface : public QWidget {
    Q_OBJECT
public:
    explicit CanvasSurface(QWidget* parent = nullptr);

    std::function<ShownPicture()> Shown;  // what the canvas area shows
    int PaletteWidth = 0;

signals:
    void MouseDown(QMouseEvent* event);
    void MouseMove(QMouseEvent* event);
    void MouseUp(QMouseEvent* event);
    void DoubleClick(QMouseEvent* event);  // after the MouseDown of its second press
    void Resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

}  // namespace vesk
