#include "canvas/CanvasGestures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "document/CommandWriter.h"
#include "document/Commands.h"
#include "document/Saturate.h"
#include "document/Undo.h"

namespace vesk {

namespace {

bool InsideCanvas(const TRect& c, TPoint p) {
    return p.X >= c.Left && p.X <= c.Right && p.Y >= c.Top && p.Y <= c.Bottom;
}

// Elements the mouse can take: drawn, not deleted, not locked.
bool Hittable(const TElement& e) { return !e.Deleted && e.Visible && !e.Locked; }

PointerShape HandleCursor(Handle handle) {
    switch (handle) {
    case Handle::Left:
    case Handle::Right: return PointerShape::SizeHorizontal;
    case Handle::Bottom:
    case Handle::Top: return PointerShape::SizeVertical;
    case Handle::TopLeft:
    case Handle::BottomRight: return PointerShape::SizeFDiagonal;
    default: return PointerShape::SizeBDiagonal;
    }
}

// The narrowest box the text tool draws; a flatter box grows with its text.
constexpr int64_t kSmallestTextBox = 4;

int FloorMod(int64_t a, int m) { return int(((a % m) + m) % m); }

}  // namespace

bool CanvasGestures::ShapeTool() const { return Tool >= kLine && Tool <= kFilledEllipse; }

Handle CanvasGestures::HandleUnder(TPoint view) const { return HandleNumbered(HandleAt(painted_, view.X, view.Y)); }

// ----- press -----

GestureResult CanvasGestures::Press(const GestureEvent& ev) {
    if (!TypedText.empty()) return CommitTypedText();
    if (Editing.Active()) return PressWhileEditing(ev);
    DownPos = ev.Work;
    // A press starts every gesture from here, even when no move came before
    // it: otherwise a canvas edge would jump by the distance from the last
    // hover, and a click on the frame would turn by a stale angle.
    LastPos = ev.View;
    CurPos = ev.Work;
    if (Tool > 0 && !InsideCanvas(doc_.CanvasRect, ev.Work)) Tool = 0;
    if (ShapeTool()) return PressShape();
    if (Tool == kText) return PressText();
    if (doc_.Selected >= 0) {
        const Handle handle = HandleUnder(ev.View);
        if (handle != Handle::None) return PressHandle(ev, handle);
        if (ev.Button != MouseButton::Right && NearSelectionFrame(doc_, ev.Work.X, ev.Work.Y)) return PressRotate();
    }
    return PressSelect(ev);
}

GestureResult CanvasGestures::PressShape() {
    doc_.Selected = -1;
    doc_.MultiSelection.clear();
    Drawing = true;
    CaptureState(doc_);
    return {};
}

GestureResult CanvasGestures::PressText() {
    TypedText.clear();
    TypedBox = {};
    DrawingTextBox = true;
    doc_.Selected = -1;
    doc_.MultiSelection.clear();
    return {.Repaint = Paint::Canvas};
}

GestureResult CanvasGestures::PressHandle(const GestureEvent& ev, Handle handle) {
    ResizeHandle = handle;
    CaptureState(doc_);
    return Move(ev);
}

GestureResult CanvasGestures::PressRotate() {
    RotateIndex = doc_.Selected;
    CaptureState(doc_);
    return {};
}

GestureResult CanvasGestures::PressSelect(const GestureEvent& ev) {
    GestureResult r;
    const int previous = doc_.Selected;
    doc_.Selected = -1;
    if (!ev.Shift && !doc_.MultiSelection.empty()) {
        doc_.MultiSelection.clear();
        r.Repaint = Paint::Canvas;
    }
    for (int i = doc_.ElementCount - 1; i >= 0; --i) {
        if (!Hittable(doc_.Elements[i]) || !InsideElement(doc_, i, ev.Work.X, ev.Work.Y)) continue;
        MoveIndex = i;
        CaptureState(doc_);
        if (i != previous) {
            doc_.Selected = previous;
            if (SettlePendingEdits) SettlePendingEdits();
        }
        doc_.Selected = i;
        // The state a move goes back to (Escape, Undo) has the element
        // selected: the "select" line of this press stays recorded.
        doc_.Undo[0].Selected = i;
        if (i < 256) doc_.MultiSelection.insert(i);
        if (i != previous) doc_.History.push_back(SelectLine(i));
        break;
    }
    CanvasHandle = Handle::None;
    if (MoveIndex == -1 && ResizeHandle == Handle::None) {
        CanvasHandle = HandleNumbered(CanvasBorderHit(doc_, ev.Work.X, ev.Work.Y));
        CaptureState(doc_);
    }
    const GestureResult moved = Move(ev);
    if (moved.Repaint != Paint::None) r.Repaint = moved.Repaint;
    r.UpdateCursor = moved.UpdateCursor;
    r.Position = moved.Position;
    r.RefreshToolboxes = true;
    if (doc_.Selected != previous) r.Repaint = Paint::Canvas;
    if (ev.Button == MouseButton::Right && doc_.Selected >= 0) {
        MoveIndex = -1;
        CaptureState(doc_);
        r.ShowProperties = -1;
    }
    return r;
}

// ----- move -----

GestureResult CanvasGestures::Move(const GestureEvent& ev) {
    CurPos = ev.Work;
    GestureResult r;
    if (SelectingText) {
        Editing.DragTo(doc_, ev.Work);
        r.Repaint = Paint::Canvas;
    } else if ((ShapeTool() && Drawing) || (Tool == kText && DrawingTextBox)) {
        r.Repaint = Paint::RubberBand;
    } else {
        const int64_t dx = int64_t(ev.View.X) - LastPos.X, dy = int64_t(ev.View.Y) - LastPos.Y;
        if (ResizeHandle != Handle::None && doc_.IsValidIndex(doc_.Selected)) {
            DragResize(dx, dy);
            r.Repaint = Paint::Canvas;
        } else if (MoveIndex >= 0 && doc_.IsValidIndex(MoveIndex)) {
            DragElement(dx, dy);
            r.Repaint = Paint::Canvas;
        } else if (RotateIndex >= 0) {
            r.Repaint = Paint::Canvas;
        } else if (CanvasHandle != Handle::None) {
            DragCanvasEdge(dx, dy);
            r.Repaint = Paint::Canvas;
        }
        r.UpdateCursor = true;
    }
    LastPos = ev.View;
    r.Position = TPoint{SaturatingSub(ev.Work.X, doc_.CanvasRect.Left), SaturatingSub(ev.Work.Y, doc_.CanvasRect.Top)};
    return r;
}

void CanvasGestures::DragElement(int64_t dx, int64_t dy) {
    TElement& e = doc_.Elements[MoveIndex];
    e.Left = SaturatingAdd(e.Left, dx);
    e.Top = SaturatingAdd(e.Top, dy);
}

void CanvasGestures::DragResize(int64_t dx, int64_t dy) {
    TElement& e = doc_.Elements[doc_.Selected];
    const TTextBox boxBefore = e.Box;
    const int32_t widthBefore = e.Width, heightBefore = e.Height;
    const Edges box =
        ApplyHandleDelta({e.Left, e.Top, int64_t(e.Left) + e.Width, int64_t(e.Top) + e.Height}, ResizeHandle, dx, dy);
    // A left or top edge that stops at the end of the range leaves the
    // opposite edge where it was.
    e.Left = Saturate(box.Left);
    e.Top = Saturate(box.Top);
    e.Width = Saturate(box.Right - e.Left);
    e.Height = Saturate(box.Bottom - e.Top);
    const int32_t m = std::max(SaturatingAdd(e.LineWidth, 1), 1);
    e.Width = std::max(e.Width, m);
    e.Height = std::max(e.Height, m);
    if (e.Kind == kText && e.Box.Flows()) {
        // A box text's box takes the new size and its lines flow again; the
        // side handles leave a growing box growing.
        e.Box.Width = std::min(e.Width, kMaxTextBoxSide);
        if (ResizeHandle != Handle::Left && ResizeHandle != Handle::Right)
            e.Box.Height = std::min(e.Height, kMaxTextBoxSide);
        // The same box flows the same: only a changed one is laid out again.
        if (!(e.Box == boxBefore) || e.Width != widthBefore || e.Height != heightBefore)
            doc_.Renderer().RenderElement(doc_, doc_.Selected);
    }
    // A scalable or fitted picture is made at each size of the drag (its shadow is
    // stretched until the release makes it again).
    if (e.MadeAtItsBox()) doc_.Renderer().PreviewElement(doc_, doc_.Selected);
}

void CanvasGestures::DragCanvasEdge(int64_t dx, int64_t dy) {
    TRect& c = doc_.CanvasRect;
    const Edges moved = ApplyHandleDelta({c.Left, c.Top, c.Right, c.Bottom}, CanvasHandle, dx, dy);
    c = TRect{Saturate(moved.Left), Saturate(moved.Top), Saturate(moved.Right), Saturate(moved.Bottom)};
}

PointerShape CanvasGestures::CursorAt(const GestureEvent& ev) const {
    const TPoint work = ev.Work;
    PointerShape cursor = PointerShape::Arrow;
    bool overElement = MoveIndex >= 0;
    for (int i = 0; i < doc_.ElementCount && !overElement; ++i)
        overElement = Hittable(doc_.Elements[i]) && InsideElement(doc_, i, work.X, work.Y);
    if (overElement) cursor = PointerShape::PointingHand;
    if (MoveIndex >= 0 && MoveIndex == doc_.Selected) cursor = PointerShape::ClosedHand;
    if (doc_.Selected >= 0 && NearSelectionFrame(doc_, work.X, work.Y)) cursor = PointerShape::Cross;
    const Handle edge = HandleNumbered(CanvasBorderHit(doc_, work.X, work.Y));
    if (edge != Handle::None) cursor = HandleCursor(edge);
    if (doc_.Selected >= 0) {
        const Handle handle = HandleUnder(ev.View);
        if (handle != Handle::None) cursor = HandleCursor(handle);
    }
    // A press there places the caret.
    if (Editing.Active() && InsideElement(doc_, Editing.Index(), work.X, work.Y)) cursor = PointerShape::IBeam;
    return cursor;
}

// ----- release -----

GestureResult CanvasGestures::Release(const GestureEvent& ev) {
    const TPoint up = ev.Work;
    const bool moved = !(up == DownPos);
    if (SelectingText) {
        SelectingText = false;
        return {};
    }
    if (CanvasHandle != Handle::None) return ReleaseCanvasEdge();
    if (ShapeTool() && Drawing) return ReleaseShape(up);
    if (Tool == kText && DrawingTextBox) return ReleaseTextBox(up);
    if (ResizeHandle != Handle::None) return ReleaseResize(moved);
    if (MoveIndex < 0 && RotateIndex >= 0) return ReleaseRotate(ev.Shift);
    if (MoveIndex >= 0) return ReleaseMove(up, moved);
    return {};
}

GestureResult CanvasGestures::ReleaseCanvasEdge() {
    PushUndo(doc_);
    if (!(doc_.CanvasRect == doc_.Undo[0].CanvasRect)) doc_.EditedWithoutHistory = true;
    CanvasHandle = Handle::None;
    // The work picture follows the new canvas.
    return {.Relayout = true, .RefreshToolboxes = true};
}

GestureResult CanvasGestures::ReleaseShape(TPoint up) {
    Drawing = false;
    if (up == DownPos) return {.Repaint = Paint::Canvas};
    const TElement& t = doc_.Elements[kToolTemplate];
    PushUndo(doc_);
    RunCommand(doc_, CreateLine(Tool, DownPos, up, t));
    doc_.Renderer().RenderElement(doc_, doc_.Selected);
    return {.Repaint = Paint::Canvas, .RefreshToolboxes = true};
}

GestureResult CanvasGestures::ReleaseTextBox(TPoint up) {
    DrawingTextBox = false;
    // A drag of a few pixels is still a click: the text stays on one line.
    // A flat box grows with its text.
    const int64_t w = std::llabs(int64_t(up.X) - DownPos.X), h = std::llabs(int64_t(up.Y) - DownPos.Y);
    if (w >= kSmallestTextBox) {
        TypedBox = {int32_t(std::min<int64_t>(w, kMaxTextBoxSide)),
                    h >= kSmallestTextBox ? int32_t(std::min<int64_t>(h, kMaxTextBoxSide)) : 0};
        DownPos = {std::min(DownPos.X, up.X), std::min(DownPos.Y, up.Y)};
    }
    return {.Repaint = Paint::Canvas};
}

GestureResult CanvasGestures::ReleaseResize(bool moved) {
    ResizeHandle = Handle::None;
    const int index = doc_.Selected;
    if (!doc_.IsValidIndex(index)) return {};
    TElement& e = doc_.Elements[index];
    if (e.Kind == kText && e.Box.Flows()) return ReleaseBoxResize(index);
    if (moved && e.Kind != kText) {
        PushUndo(doc_);
        doc_.History.push_back(SizeLine(e.Width, e.Height, index));
    }
    if (e.Kind == kLine) {
        for (int32_t* v : {&e.LineStart.X, &e.LineEnd.X})
            if (*v > 0) *v = e.Width;
        for (int32_t* v : {&e.LineStart.Y, &e.LineEnd.Y})
            if (*v > 0) *v = e.Height;
    }
    if (e.Kind == kText && e.Font.Height != e.Height) {
        e.Font.Height = e.Height;
        PushUndo(doc_);
        RunCommand(doc_, StyleLine(e.Font));
    }
    doc_.Renderer().RefreshElement(doc_, index);
    return {.Repaint = Paint::Canvas};
}

// A box text resized: its box (and its corner, where that moved) recorded,
// its font as it was.
GestureResult CanvasGestures::ReleaseBoxResize(int index) {
    const TElement& e = doc_.Elements[index];
    const TElement& before = doc_.Undo[0].Elements[index];
    const bool boxed = e.Box.Width != before.Box.Width || e.Box.Height != before.Box.Height;
    const bool moved = e.Left != before.Left || e.Top != before.Top;
    if (boxed || moved) PushUndo(doc_);
    if (boxed) doc_.History.push_back(TextBoxLine(e, index));
    if (moved) doc_.History.push_back(MoveLine(e.Left, e.Top, index));
    doc_.Renderer().RefreshElement(doc_, index);
    return {.Repaint = Paint::Canvas};
}

GestureResult CanvasGestures::ReleaseRotate(bool shift) {
    const int index = RotateIndex;
    RotateIndex = -1;
    if (!doc_.IsValidIndex(index)) return {.Repaint = Paint::Canvas};
    TElement& e = doc_.Elements[index];
    const TPoint centre = ElementCentre(e);  // where the guide lines start
    const double cx = centre.X, cy = centre.Y;
    const double a1 = std::atan2(CurPos.Y - cy, CurPos.X - cx);
    const double a0 = std::atan2(DownPos.Y - cy, DownPos.X - cx);
    const int64_t d = std::llrint((a1 - a0) / std::numbers::pi * 180);  // halves to even
    const int r = FloorMod(int64_t(e.Rotation) + d + 540, 360) - 180;
    const int step = shift ? 5 : 15;
    const int angle = (r / step) * step;
    GestureResult result{.Angle = angle};
    if (angle == e.Rotation) {
        result.Repaint = Paint::Canvas;
        return result;
    }
    // The element turns here; the "rot" line records it. When that line
    // repeats the last one (the same turn made again after an undo) it is
    // dropped unexecuted, and the element must still show its new angle.
    e.Rotation = angle;
    PushUndo(doc_);
    const size_t lines = doc_.History.size();
    RunCommand(doc_, RotLine(angle));
    if (doc_.History.size() == lines) {
        doc_.EditedWithoutHistory = true;
        doc_.Renderer().RefreshElement(doc_, index);
        result.Repaint = Paint::Canvas;
    }
    return result;
}

GestureResult CanvasGestures::ReleaseMove(TPoint up, bool moved) {
    if (moved && doc_.IsValidIndex(MoveIndex)) {
        PushUndo(doc_);
        const TElement& e = doc_.Elements[MoveIndex];
        doc_.History.push_back(MoveLine(e.Left, e.Top, MoveIndex));
        for (int k : doc_.MultiSelection) {
            if (k == MoveIndex || k >= doc_.ElementCount) continue;
            TElement& other = doc_.Elements[k];
            other.Left = SaturatingAdd(other.Left, int64_t(up.X) - DownPos.X);
            other.Top = SaturatingAdd(other.Top, int64_t(up.Y) - DownPos.Y);
            doc_.EditedWithoutHistory = true;
        }
    }
    MoveIndex = -1;
    return {.Repaint = Paint::Canvas};
}

// ----- keys -----

void CanvasGestures::TypeCharacters(const std::u32string& characters) {
    std::u32string typed;
    for (const char32_t c : characters)
        if (c >= 32 && c != 127) typed += c;
    // In a box a backslash is written doubled, as its text carries it.
    TypedText += TypedBox.X > 0 ? BoxTextSource(typed) : Utf8Text(typed);
}

bool CanvasGestures::TypeLineBreak() {
    if (TypedBox.X <= 0) return false;
    TypedText += "\\n";
    return true;
}

void CanvasGestures::TypeBackspace() {
    // The last character, not the last byte of it (nor half of a "\n").
    const bool box = TypedBox.X > 0;
    std::u32string typed = box ? BoxTextCharacters(TypedText) : TextCharacters(TypedText);
    if (typed.empty()) return;
    typed.pop_back();
    TypedText = box ? BoxTextSource(typed) : Utf8Text(typed);
}

bool CanvasGestures::Cancel() {
    const bool armed = Tool != 0;
    Tool = 0;
    if (RotateIndex >= 0 || MoveIndex >= 0) RestoreState(doc_, doc_.Undo[0]);
    RotateIndex = -1;
    ResizeHandle = Handle::None;
    if (Editing.Active()) Editing.Cancel(doc_);
    SelectingText = false;
    TypedText.clear();
    TypedBox = {};
    DrawingTextBox = false;
    Drawing = false;
    return armed;
}

GestureResult CanvasGestures::CommitTypedText() {
    CaptureAndPush(doc_);
    RunCommand(doc_, TextLine(TypedText));
    RunCommand(doc_, MoveLine(DownPos.X, DownPos.Y));
    const TElement& t = doc_.Elements[kToolTemplate];
    RunCommand(doc_, StyleLine(t.Font));
    if (TypedBox.X > 0) {
        // The box takes the template's alignment, fitting, spacing and
        // outline; those still at their defaults need no line.
        TElement boxed = t;
        boxed.Box.Width = TypedBox.X;
        boxed.Box.Height = TypedBox.Y;
        const TTextBox plain;
        RunCommand(doc_, TextBoxLine(boxed));
        if (t.Box.FitMinHeight != plain.FitMinHeight || t.Box.MaxLines != plain.MaxLines)
            RunCommand(doc_, TextFitLine(boxed));
        if (t.Box.LineHeight != plain.LineHeight || t.Box.LetterSpacing != plain.LetterSpacing)
            RunCommand(doc_, TextSpacingLine(boxed));
        if (t.Box.OutlineWidth != plain.OutlineWidth) RunCommand(doc_, OutlineLine(boxed));
    }
    Tool = 0;
    TypedText.clear();
    TypedBox = {};
    return {.TextCommitted = true, .ShowProperties = kTextPage};
}

}  // namespace vesk
