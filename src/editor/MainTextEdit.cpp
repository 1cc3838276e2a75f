// A text edited in place on the canvas: the window's keys, the clipboard and
// the double click go to the gestures (canvas/CanvasGestures, TextEditing).
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

#include "editor/MainUnit.h"

namespace vesk {

namespace {

// Return and Enter both become EditKey::Enter. Any key not listed becomes EditKey::Other.
EditKey KeyOf(int key) {
    switch (key) {
    case Qt::Key_Backspace: return EditKey::Backspace;
    case Qt::Key_Delete: return EditKey::Delete;
    case Qt::Key_Left: return EditKey::Left;
    case Qt::Key_Right: return EditKey::Right;
    case Qt::Key_Up: return EditKey::Up;
    case Qt::Key_Down: return EditKey::Down;
    case Qt::Key_Home: return EditKey::Home;
    case Qt::Key_End: return EditKey::End;
    case Qt::Key_Return:
    case Qt::Key_Enter: return EditKey::Enter;
    case Qt::Key_Escape: return EditKey::Escape;
    default: return EditKey::Other;
    }
}

// Uses the platform's own key bindings for Copy, Cut, Paste and Select All, not fixed keys.
bool Clipboard(const QKeyEvent& event) {
    return event.matches(QKeySequence::Copy) || event.matches(QKeySequence::Cut) ||
           event.matches(QKeySequence::Paste) || event.matches(QKeySequence::SelectAll);
}

}  // namespace

// Converts to UTF-32 code points, so a character outside the BMP becomes one element, not a
// surrogate pair.
std::u32string TypedCharacters(const QString& text) {
    const QList<uint> ucs4 = text.toUcs4();
    return std::u32string(ucs4.begin(), ucs4.end());
}

bool TMainForm::EditorKeeps(const QKeyEvent& event) {
    // Clipboard sequences and the edit keys named in KeyOf always stay with the text.
    if (Clipboard(event) || KeyOf(event.key()) != EditKey::Other) return true;
    // Characters typed, and other keys without Ctrl or Alt (PgUp, ...);
    // Ctrl and Alt combinations stay the menus' (which commit first).
    return !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && event.key() < Qt::Key_F1;
}

// Returns false when no edit is active or when the gesture declines the key. keyPressEvent then
// goes on to the window's own key handling.
bool TMainForm::EditTextKey(const QKeyEvent& event) {
    if (!Gestures.Editing.Active()) return false;
    EditKeyPress key{KeyOf(event.key()),
                     bool(event.modifiers() & Qt::ShiftModifier),
                     bool(event.modifiers() & Qt::ControlModifier),
                     {}};
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (event.matches(QKeySequence::SelectAll)) {
        key.Key = EditKey::SelectAll;
    } else if (event.matches(QKeySequence::Copy) || event.matches(QKeySequence::Cut)) {
        const std::u32string selected = Gestures.Editing.SelectedText();
        // Copy and Cut put the selection on the clipboard only when it is not empty. Copy is then
        // passed on as Other, and Cut as Cut, so that the gesture removes the text.
        if (!selected.empty()) clipboard->setText(QString::fromUcs4(selected.data(), qsizetype(selected.size())));
        key.Key = event.matches(QKeySequence::Cut) ? EditKey::Cut : EditKey::Other;
    } else if (event.matches(QKeySequence::Paste)) {
        // Pasted clipboard text is inserted as if it had been typed.
        key.Key = EditKey::Character;
        key.Characters = TypedCharacters(clipboard->text());
    } else if (key.Key == EditKey::Other && !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
               !event.text().isEmpty()) {
        key.Key = EditKey::Character;
        key.Characters = TypedCharacters(event.text());
    }
    GestureResult result;
    if (!Gestures.EditKeyDown(key, result)) return false;
    ApplyGesture(result, {});
    return true;
}

void TMainForm::Im1DoubleClick(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
    const GestureEvent event = MouseEvent(button, shift, x, y);
    ApplyGesture(Gestures.DoubleClick(event), event);
}

void TMainForm::CommitTextEdit() {
    // This is a no-op when nothing is being edited, so actions, tool clicks and drops can call it
    // unconditionally.
    if (Gestures.Editing.Active()) ApplyGesture(Gestures.CommitEdit(), {});
}

}  // namespace vesk
