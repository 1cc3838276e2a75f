// Mouse editing on the canvas: select, move, resize, rotate, drag the canvas
// edges, and the rubber bands of the shape tools.
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <cmath>
#include <numbers>

#include "document/CommandWriter.h"
#include "document/Commands.h"
#include "document/Undo.h"
#include "editor/CanvasSurface.h"
#include "editor/MainUnit.h"
#include "render/Geometry.h"
#include "render/QtPicture.h"

namespace vesk {

namespace {

bool InsideCanvas(const TRect& c, TPoint p) {
    return p.X >= c.Left && p.X <= c.Right && p.Y >= c.Top && p.Y <= c.Bottom;
}

// Elements the mouse can take: drawn, not deleted, not locked.
bool Hittable(const TElement& e) { return !e.Deleted && e.Visible && !e.Locked; }

Qt::CursorShape HandleCursor(int handle) {
    switch (handle) {
    case 0:
    case 1: return Qt::SizeHorCursor;
    case 2:
    case 3: return Qt::SizeVerCursor;
    case 4:
    case 5: return Qt::SizeFDiagCursor;
    default: return Qt::SizeBDiagCursor;
    }
}

int FloorMod(int64_t a, int m) { return int(((a % m) + m) % m); }

}  // namespace

TPoint TMainForm::ViewPoint(int x, int y) const {
    return ClientToView(x, y, surface_->PaletteWidth, ZoomPercent);
}

TPoint TMainForm::WorkPoint(TPoint view) const { return ViewToWork(Layout, view); }

void TMainForm::Im1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
    const TPoint view = ViewPoint(x, y);
    const TPoint work = WorkPoint(view);
    if (!TypedText.empty()) {
        CommitTypedText();
        return;
    }
    DownPos = work;
    // A press starts every gesture from here, even when no move came before
    // it: otherwise a canvas edge would jump by the distance from the last
    // hover, and a click on the frame would turn by a stale angle.
    LastPos = view;
    CurPos = work;
    if (CurrentTool > 0 && !InsideCanvas(Doc.CanvasRect, work)) CurrentTool = 0;
    if (CurrentTool >= kLine && CurrentTool <= kFilledEllipse) {
        Doc.Selected = -1;
        Doc.MultiSelection.clear();
        Drawing = true;
        CaptureState(Doc);
        return;
    }
    if (CurrentTool == kText) {
        TypedText.clear();
        Doc.Selected = -1;
        Doc.MultiSelection.clear();
        RedrawCanvas();
        return;
    }
    if (Doc.Selected >= 0) {
        const int handle = HandleAt(Composer.HandleRects(), view.X, view.Y);
        if (handle >= 0) {
            LastPos = view;
            ResizeHandle = handle;
            CaptureState(Doc);
            Im1MouseMove(shift, x, y);
            return;
        }
        if (button != Qt::RightButton && NearSelectionFrame(Doc, work.X, work.Y)) {
            RotateIndex = Doc.Selected;
            CaptureState(Doc);
            return;
        }
    }
    const int previous = Doc.Selected;
    Doc.Selected = -1;
    if (!(shift & Qt::ShiftModifier) && !Doc.MultiSelection.empty()) {
        Doc.MultiSelection.clear();
        RedrawCanvas();
    }
    for (int i = Doc.ElementCount - 1; i >= 0; --i) {
        if (!Hittable(Doc.Elements[i]) || !InsideElement(Doc, i, work.X, work.Y)) continue;
        LastPos = view;
        MoveIndex = i;
        CaptureState(Doc);
        if (i != previous) {
            Doc.Selected = previous;
            SettlePendingEdits();
        }
        Doc.Selected = i;
        // The state a move goes back to (Escape, Undo) has the element
        // selected: the "select" line of this press stays recorded.
        Doc.Undo[0].Selected = i;
        if (i < 256) Doc.MultiSelection.insert(i);
        if (i != previous) Doc.History.push_back(SelectLine(i));
        break;
    }
    CanvasHandle = -1;
    if (MoveIndex == -1 && ResizeHandle == -1) {
        CanvasHandle = CanvasBorderHit(Doc, work.X, work.Y);
        CaptureState(Doc);
    }
    Im1MouseMove(shift, x, y);
    RefreshToolboxes();
    if (Doc.Selected != previous) RedrawCanvas();
    if (button == Qt::RightButton && Doc.Selected >= 0) {
        MoveIndex = -1;
        CaptureState(Doc);
        ShowPropertiesToolbox(true, -1);
    }
}

void TMainForm::Im1MouseMove(Qt::KeyboardModifiers, int x, int y) {
    const TPoint view = ViewPoint(x, y);
    const TPoint work = WorkPoint(view);
    CurPos = work;
    if (inMove_) return;
    inMove_ = true;
    if (CurrentTool >= kLine && CurrentTool <= kFilledEllipse && Drawing) {
        DrawRubberBand();
    } else {
        const int dx = view.X - LastPos.X, dy = view.Y - LastPos.Y;
        if (ResizeHandle >= 0 && Doc.IsValidIndex(Doc.Selected)) {
            TElement& e = Doc.Elements[Doc.Selected];
            const int h = ResizeHandle;
            if (h == 1 || h == 5 || h == 7) e.Width += dx;
            if (h == 2 || h == 5 || h == 6) e.Height += dy;
            if (h == 0 || h == 4 || h == 6) {
                e.Left += dx;
                e.Width -= dx;
            }
            if (h == 3 || h == 4 || h == 7) {
                e.Top += dy;
                e.Height -= dy;
            }
            const int m = std::max(e.LineWidth + 1, 1);
            e.Width = std::max(e.Width, m);
            e.Height = std::max(e.Height, m);
            RedrawCanvas();
        } else if (MoveIndex >= 0 && Doc.IsValidIndex(MoveIndex)) {
            Doc.Elements[MoveIndex].Left += dx;
            Doc.Elements[MoveIndex].Top += dy;
            RedrawCanvas();
        } else if (RotateIndex >= 0) {
            RedrawCanvas();
        } else if (CanvasHandle >= 0) {
            TRect& c = Doc.CanvasRect;
            const int h = CanvasHandle;
            if (h == 1 || h == 5 || h == 7) c.Right += dx;
            if (h == 2 || h == 5 || h == 6) c.Bottom += dy;
            if (h == 0 || h == 4 || h == 6) c.Left += dx;
            if (h == 3 || h == 4 || h == 7) c.Top += dy;
            RedrawCanvas();
        }
        UpdateCursor(view, work);
    }
    LastPos = view;
    SetPanel(3, "X " + QString::number(work.X - Doc.CanvasRect.Left));
    SetPanel(4, "Y " + QString::number(work.Y - Doc.CanvasRect.Top));
    inMove_ = false;
}

void TMainForm::UpdateCursor(TPoint view, TPoint work) {
    Qt::CursorShape cursor = Qt::ArrowCursor;
    bool overElement = MoveIndex >= 0;
    for (int i = 0; i < Doc.ElementCount && !overElement; ++i)
        overElement = Hittable(Doc.Elements[i]) && InsideElement(Doc, i, work.X, work.Y);
    if (overElement) cursor = Qt::PointingHandCursor;
    if (MoveIndex >= 0 && MoveIndex == Doc.Selected) cursor = Qt::ClosedHandCursor;
    if (Doc.Selected >= 0 && NearSelectionFrame(Doc, work.X, work.Y)) cursor = Qt::CrossCursor;
    const int edge = CanvasBorderHit(Doc, work.X, work.Y);
    if (edge >= 0) cursor = HandleCursor(edge);
    if (Doc.Selected >= 0) {
        const int handle = HandleAt(Composer.HandleRects(), view.X, view.Y);
        if (handle >= 0) cursor = HandleCursor(handle);
    }
    surface_->setCursor(cursor);
}

void TMainForm::DrawRubberBand() {
    RedrawCanvas();
    const TElement& t = Doc.Elements[kToolTemplate];
    const int ox = Layout.ViewOffsetX(), oy = Layout.ViewOffsetY();
    QImage image = WrapPicture(Pictures.WorkBitmap);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const Rgba line = ColorToRgba(t.LineColor), fill = ColorToRgba(t.FillColor);
    p.setPen(QPen(QColor(line.r, line.g, line.b), 1));
    p.setBrush(QColor(fill.r, fill.g, fill.b));
    const QPointF a(DownPos.X + ox + 0.5, DownPos.Y + oy + 0.5), b(CurPos.X + ox + 0.5, CurPos.Y + oy + 0.5);
    const QRectF box = QRectF(a, b).normalized();
    const int r = t.CornerRadius;
    if (CurrentTool == kRectangle || CurrentTool == kEllipse) p.setBrush(Qt::NoBrush);
    switch (CurrentTool) {
    case kLine: p.drawLine(a, b); break;
    case kRectangle:
    case kFilledRectangle:
        if (r > 0) p.drawRoundedRect(box, r, r);
        else p.drawRect(box);
        break;
    default: p.drawEllipse(box); break;
    }
    p.end();
    Composer.ShowZoomed(Pictures.WorkBitmap, Pictures.ScreenBitmap, ZoomPercent);
    surface_->update();
}

void TMainForm::Im1MouseUp(Qt::MouseButton, Qt::KeyboardModifiers shift, int x, int y) {
    const TPoint up = WorkPoint(ViewPoint(x, y));
    const bool moved = !(up == DownPos);
    if (CanvasHandle >= 0) {
        PushUndo(Doc);
        if (!(Doc.CanvasRect == Doc.Undo[0].CanvasRect)) Doc.EditedWithoutHistory = true;
        CanvasHandle = -1;
        FormResize();  // the work picture follows the new canvas
        RefreshToolboxes();
        return;
    }
    if (CurrentTool >= kLine && CurrentTool <= kFilledEllipse && Drawing) {
        Drawing = false;
        if (!moved) {
            RedrawCanvas();
            return;
        }
        const TElement& t = Doc.Elements[kToolTemplate];
        PushUndo(Doc);
        RunCommand(Doc, CreateLine(CurrentTool, DownPos, up, t));
        Doc.Renderer().RenderElement(Doc, Doc.Selected);
        RedrawCanvas();
        RefreshToolboxes();
        return;
    }
    if (ResizeHandle >= 0) {
        ResizeHandle = -1;
        const int index = Doc.Selected;
        if (!Doc.IsValidIndex(index)) return;
        TElement& e = Doc.Elements[index];
        if (moved && e.Kind != kText) {
            PushUndo(Doc);
            Doc.History.push_back(SizeLine(e.Width, e.Height, index));
        }
        if (e.Kind == kLine) {
            for (int32_t* v : {&e.LineStart.X, &e.LineEnd.X})
                if (*v > 0) *v = e.Width;
            for (int32_t* v : {&e.LineStart.Y, &e.LineEnd.Y})
                if (*v > 0) *v = e.Height;
        }
        if (e.Kind == kText && e.Font.Height != e.Height) {
            e.Font.Height = e.Height;
            PushUndo(Doc);
            RunCommand(Doc, StyleLine(e.Font));
        }
        Doc.Renderer().RefreshElement(Doc, index);
        RedrawCanvas();
        return;
    }
    if (MoveIndex < 0 && RotateIndex >= 0) {
        const int index = RotateIndex;
        RotateIndex = -1;
        if (!Doc.IsValidIndex(index)) {
            RedrawCanvas();
            return;
        }
        TElement& e = Doc.Elements[index];
        const double cx = e.Left + e.Width / 2, cy = e.Top + e.Height / 2;
        const double a1 = std::atan2(CurPos.Y - cy, CurPos.X - cx);
        const double a0 = std::atan2(DownPos.Y - cy, DownPos.X - cx);
        const int64_t d = std::llrint((a1 - a0) / std::numbers::pi * 180);  // halves to even
        const int r = FloorMod(int64_t(e.Rotation) + d + 540, 360) - 180;
        const int step = (shift & Qt::ShiftModifier) ? 5 : 15;
        const int angle = (r / step) * step;
        SetPanel(5, QString::number(angle));
        if (angle == e.Rotation) {
            RedrawCanvas();
            return;
        }
        // The element turns here; the "rot" line records it. When that line
        // repeats the last one (the same turn made again after an undo) it is
        // dropped unexecuted, and the element must still show its new angle.
        e.Rotation = angle;
        PushUndo(Doc);
        const size_t lines = Doc.History.size();
        RunCommand(Doc, RotLine(angle));
        if (Doc.History.size() == lines) {
            Doc.EditedWithoutHistory = true;
            Doc.Renderer().RefreshElement(Doc, index);
            RedrawCanvas();
        }
        return;
    }
    if (MoveIndex >= 0) {
        if (moved && Doc.IsValidIndex(MoveIndex)) {
            PushUndo(Doc);
            const TElement& e = Doc.Elements[MoveIndex];
            Doc.History.push_back(MoveLine(e.Left, e.Top, MoveIndex));
            for (int k : Doc.MultiSelection) {
                if (k == MoveIndex || k >= Doc.ElementCount) continue;
                Doc.Elements[k].Left += up.X - DownPos.X;
                Doc.Elements[k].Top += up.Y - DownPos.Y;
                Doc.EditedWithoutHistory = true;
            }
        }
        MoveIndex = -1;
        RedrawCanvas();
    }
}

}  // namespace vesk
