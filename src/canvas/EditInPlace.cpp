// The in-place editing of a text element, as the gestures drive it: the
// presses, the double click and the keys while a text is edited.
#include "canvas/CanvasGestures.h"

namespace vesk {

namespace {

// A text element can be edited in place only when it exists, is of kind kText, and is neither
// deleted, hidden nor locked.
bool Editable(const Document& doc, int index) {
    if (!doc.IsValidIndex(index)) return false;
    const TElement& e = doc.Elements[index];
    return e.Kind == kText && !e.Deleted && e.Visible && !e.Locked;
}

}  // namespace

bool CanvasGestures::StartEditing(int index) {
    // Refused while a palette tool is armed or the text tool still holds typed characters, so the
    // two kinds of typing never run at once.
    if (Tool != 0 || !TypedText.empty() || !Editable(doc_, index) || !Editing.Begin(doc_, index)) return false;
    // The first press of a double click started a move of this element; clearing MoveIndex ends
    // that move before the edit starts.
    MoveIndex = -1;
    EditChanged();
    return true;
}

void CanvasGestures::EditChanged() {
    if (!Editing.Active()) return;
    Editing.Show(doc_);
    // The stops are laid out from the text just shown; with no CaretStops callback they stay
    // empty, and the caret moves then fall back to the ends of the text.
    Editing.Stops = CaretStops ? CaretStops(doc_, Editing.Index(), Editing.Text) : std::vector<CaretStop>{};
}

GestureResult CanvasGestures::CommitEdit() {
    SelectingText = false;
    if (!Editing.Active()) return {};
    Editing.Commit(doc_);
    return {.Repaint = Paint::Canvas, .RefreshToolboxes = true};
}

GestureResult CanvasGestures::PressWhileEditing(const GestureEvent& ev) {
    // A press in the edited text places the caret; anywhere else it ends
    // the edit and does nothing more.
    if (ev.Button != MouseButton::Right && Editing.StillEditing(doc_) &&
        InsideElement(doc_, Editing.Index(), ev.Work.X, ev.Work.Y)) {
        Editing.PressAt(doc_, ev.Work, ev.Shift);
        SelectingText = true;
        return {.Repaint = Paint::Canvas};
    }
    return CommitEdit();
}

GestureResult CanvasGestures::DoubleClick(const GestureEvent& ev) {
    if (Editing.Active()) {
        // The second click selects a word only while a press in the edited text is selecting
        // characters; otherwise it does nothing.
        if (!SelectingText) return {};
        Editing.SelectWord();
        return {.Repaint = Paint::Canvas};
    }
    const int index = doc_.Selected;
    // Editing starts only when the first press took the selected element for a move (MoveIndex
    // equals Selected) and StartEditing accepts it.
    if (MoveIndex != index || !StartEditing(index)) return {};
    Editing.PressAt(doc_, ev.Work, false);
    SelectingText = true;
    return {.Repaint = Paint::Canvas, .RefreshToolboxes = true};
}

bool CanvasGestures::EditKeyDown(const EditKeyPress& key, GestureResult& result) {
    if (!Editing.Active()) return false;
    if (!Editing.StillEditing(doc_)) {
        // A toolbox took the element away meanwhile.
        Editing.Abandon(doc_);
        SelectingText = false;
        return false;
    }
    result.Repaint = Paint::Canvas;
    bool changed = false;
    const auto move = [&](CaretMove m) { Editing.MoveCaret(m, key.Shift); };
    switch (key.Key) {
    case EditKey::Character: changed = Editing.Insert(key.Characters); break;
    case EditKey::Backspace: changed = Editing.Backspace(); break;
    case EditKey::Delete: changed = Editing.DeleteForward(); break;
    case EditKey::Cut: changed = Editing.DeleteSelection(); break;
    case EditKey::Left: move(CaretMove::Left); break;
    case EditKey::Right: move(CaretMove::Right); break;
    case EditKey::Up: move(CaretMove::Up); break;
    case EditKey::Down: move(CaretMove::Down); break;
    case EditKey::Home: move(key.Ctrl ? CaretMove::TextStart : CaretMove::LineStart); break;
    case EditKey::End: move(key.Ctrl ? CaretMove::TextEnd : CaretMove::LineEnd); break;
    case EditKey::SelectAll: Editing.SelectAll(); break;
    case EditKey::Escape:
        Editing.Cancel(doc_);
        SelectingText = false;
        result.RefreshToolboxes = true;
        return true;
    case EditKey::Enter:
        // In a flowing box plain Enter and Shift+Enter add a line break; Ctrl+Enter, or any Enter
        // outside a box, commits and replaces the whole result with CommitEdit's.
        if (Editing.InBox() && !key.Ctrl) {
            changed = Editing.LineBreak();
            break;
        }
        result = CommitEdit();
        return true;
    // Keys the edit does not use repaint nothing but are still reported as taken.
    case EditKey::Other: result.Repaint = Paint::None; break;
    }
    if (changed) EditChanged();
    return true;
}

}  // namespace vesk
