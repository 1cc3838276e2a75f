// Mouse editing on the canvas: the window's mouse events go to the gestures
// (canvas/CanvasGestures) and their answers are painted here.
#include <QMouseEvent>
#include <QPainter>

#include "editor/CanvasSurface.h"
#include "editor/MainUnit.h"
#include "render/QtPicture.h"

namespace vesk {

namespace {

// Any value outside the listed cases falls back to the arrow.
Qt::CursorShape QtCursor(PointerShape shape) {
    switch (shape) {
    case PointerShape::Arrow: return Qt::ArrowCursor;
    case PointerShape::PointingHand: return Qt::PointingHandCursor;
    case PointerShape::ClosedHand: return Qt::ClosedHandCursor;
    case PointerShape::Cross: return Qt::CrossCursor;
    case PointerShape::SizeHorizontal: return Qt::SizeHorCursor;
    case PointerShape::SizeVertical: return Qt::SizeVerCursor;
    case PointerShape::SizeFDiagonal: return Qt::SizeFDiagCursor;
    case PointerShape::SizeBDiagonal: return Qt::SizeBDiagCursor;
    case PointerShape::IBeam: return Qt::IBeamCursor;
    }
    return Qt::ArrowCursor;
}

// Every other button, including Qt::NoButton on a move, becomes MouseButton::Other.
MouseButton GestureButton(Qt::MouseButton button) {
    if (button == Qt::LeftButton) return MouseButton::Left;
    return button == Qt::RightButton ? MouseButton::Right : MouseButton::Other;
}

}  // namespace

// The client pixel is turned into view coordinates, removing the palette strip and the zoom. The
// layout's scroll offsets then turn it into work coordinates. The event carries both.
GestureEvent TMainForm::MouseEvent(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) const {
    const TPoint view = ClientToView(x, y, surface_->PaletteWidth, ZoomPercent);
    return GestureEvent{GestureButton(button), bool(shift & Qt::ShiftModifier), view, ViewToWork(Layout, view)};
}

void TMainForm::Im1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
    const GestureEvent event = MouseEvent(button, shift, x, y);
    ApplyGesture(Gestures.Press(event), event);
}

void TMainForm::Im1MouseMove(Qt::KeyboardModifiers shift, int x, int y) {
    const GestureEvent event = MouseEvent(Qt::NoButton, shift, x, y);
    // A move arriving while one is handled only tracks the pointer.
    if (inMove_) {
        Gestures.CurPos = event.Work;
        return;
    }
    inMove_ = true;
    ApplyGesture(Gestures.Move(event), event);
    inMove_ = false;
}

void TMainForm::Im1MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
    const GestureEvent event = MouseEvent(button, shift, x, y);
    ApplyGesture(Gestures.Release(event), event);
}

void TMainForm::ApplyGesture(const GestureResult& r, const GestureEvent& event) {
    // Only one repaint runs, in this order of precedence. Relayout wins because FormResize redraws
    // the canvas itself.
    if (r.Relayout)
        FormResize();
    else if (r.Repaint == Paint::RubberBand)
        DrawRubberBand();
    else if (r.Repaint == Paint::Canvas)
        RedrawCanvas();
    // The cursor is chosen from the event that caused the change.
    if (r.UpdateCursor) surface_->setCursor(QtCursor(Gestures.CursorAt(event)));
    if (r.Position) {
        SetPanel(3, "X " + QString::number(r.Position->X));
        SetPanel(4, "Y " + QString::number(r.Position->Y));
    }
    if (r.Angle) SetPanel(5, QString::number(*r.Angle));
    if (r.RefreshToolboxes) RefreshToolboxes();
    if (r.TextCommitted) UpdatePalette();
    // The properties toolbox comes last because it runs a dialog. Every other update is already
    // done before it opens.
    if (r.ShowProperties) ShowPropertiesToolbox(true, *r.ShowProperties);
}

// Committing is not tied to a pointer position, so a default-constructed event is passed.
void TMainForm::CommitTypedText() { ApplyGesture(Gestures.CommitTypedText(), {}); }

// The canvas is redrawn first, which erases the previous band. The band is then painted onto the
// work bitmap, and the zoomed copy goes to the screen bitmap.
void TMainForm::DrawRubberBand() {
    RedrawCanvas();
    const TElement& t = Doc.Elements[kToolTemplate];
    const int ox = Layout.ViewOffsetX(), oy = Layout.ViewOffsetY();
    const TPoint down = Gestures.DownPos, cur = Gestures.CurPos;
    const int tool = Gestures.Tool;
    QImage image = WrapPicture(Pictures.WorkBitmap);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const Rgba line = ColorToRgba(t.LineColor), fill = ColorToRgba(t.FillColor);
    p.setPen(QPen(QColor(line.r, line.g, line.b), 1));
    p.setBrush(QColor(fill.r, fill.g, fill.b));
    // The 0.5 centres a 1-pixel pen on the pixel. For example, DownPos (10, 20) with offsets (30,
    // 40) gives (40.5, 60.5).
    const QPointF a(double(down.X) + ox + 0.5, double(down.Y) + oy + 0.5);
    const QPointF b(double(cur.X) + ox + 0.5, double(cur.Y) + oy + 0.5);
    // normalized keeps the width and height positive when the drag goes up or to the left.
    const QRectF box = QRectF(a, b).normalized();
    const int r = t.CornerRadius;
    // Outline shapes and the text box are drawn without fill. The filled variants keep the
    // template's fill brush.
    if (tool == kRectangle || tool == kEllipse || tool == kText) p.setBrush(Qt::NoBrush);
    switch (tool) {
    case kText: {
        // The box a text will flow in, dashed in the colour of its text.
        const Rgba colour = ColorToRgba(t.Font.Color);
        p.setPen(QPen(QColor(colour.r, colour.g, colour.b), 1, Qt::DashLine));
        p.drawRect(box);
        break;
    }
    case kLine: p.drawLine(a, b); break;
    case kRectangle:
    case kFilledRectangle:
        // A positive corner radius gives rounded corners. A radius of 0 or less gives a plain
        // rectangle.
        if (r > 0)
            p.drawRoundedRect(box, r, r);
        else
            p.drawRect(box);
        break;
    // The ellipse tools, and any tool not named above, draw an ellipse inside the box.
    default: p.drawEllipse(box); break;
    }
    p.end();
    Composer.ShowZoomed(Pictures.WorkBitmap, Pictures.ScreenBitmap, ZoomPercent);
    surface_->update();
}

}  // namespace vesk
