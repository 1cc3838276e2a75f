// Keys, typed text and the tool palette of the main window.
#include <QKeyEvent>
#include <QToolButton>

#include "document/Commands.h"
#include "document/Saturate.h"
#include "document/Undo.h"
#include "editor/CanvasSurface.h"
#include "editor/MainUnit.h"
#include "editor/ToolPalette.h"

namespace vesk {

namespace {

// Arrow step: Shift 5, Ctrl 20, both 50, none 1.
int ArrowStep(Qt::KeyboardModifiers m) {
    // For example, Ctrl+Shift gives 50, and Ctrl alone gives 20.
    const bool shift = m & Qt::ShiftModifier, ctrl = m & Qt::ControlModifier;
    return shift && ctrl ? 50 : ctrl ? 20 : shift ? 5 : 1;
}

}  // namespace

// When EditTextKey takes the key, neither FormKeyDown nor FormKeyPress sees it, and neither does
// the base class.
void TMainForm::keyPressEvent(QKeyEvent* event) {
    // The window sees every key first, whichever child has the focus.
    if (EditTextKey(*event)) return;
    FormKeyDown(event->key(), event->modifiers());
    FormKeyPress(event->text(), event->key(), event->modifiers());
    QMainWindow::keyPressEvent(event);
}

// Escape cancels the current gesture and always redraws. The palette is refreshed only when Cancel
// reports true. Any key other than Escape or an arrow returns at the switch's default, before any
// undo step.
void TMainForm::FormKeyDown(int key, Qt::KeyboardModifiers shift) {
    if (key == Qt::Key_Escape) {
        if (Gestures.Cancel()) UpdatePalette();
        RedrawCanvas();
        return;
    }
    int dx = 0, dy = 0;
    const int step = ArrowStep(shift);
    switch (key) {
    case Qt::Key_Left: dx = -step; break;
    case Qt::Key_Right: dx = step; break;
    case Qt::Key_Up: dy = -step; break;
    case Qt::Key_Down: dy = step; break;
    default: return;
    }
    if (!Doc.IsValidIndex(Doc.Selected)) return;
    // The state is captured before the move, so undo puts the element back.
    CaptureAndPush(Doc);
    TElement& e = Doc.Elements[Doc.Selected];
    // SaturatingAdd stops the position at the end of the int range instead of wrapping, even for a
    // step of 50 near the limit.
    e.Left = SaturatingAdd(e.Left, dx);
    e.Top = SaturatingAdd(e.Top, dy);
    Doc.EditedWithoutHistory = true;
    RedrawCanvas();
}

// With the text tool, Backspace deletes and Shift+Enter asks for a line break. If TypeLineBreak
// refuses, the chain falls through to the plain-Enter branch, which commits the text. Every other
// key is typed as characters.
void TMainForm::FormKeyPress(const QString& text, int key, Qt::KeyboardModifiers shift) {
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (CurrentTool == kText) {
        if (key == Qt::Key_Backspace) {
            Gestures.TypeBackspace();
        } else if (enter && (shift & Qt::ShiftModifier) && Gestures.TypeLineBreak()) {
            // A new line of the box.
        } else if (enter) {
            CommitTypedText();
            return;
        } else {
            Gestures.TypeCharacters(TypedCharacters(text));
        }
        RedrawCanvas();
        return;
    }
    // Outside the text tool, Enter starts editing the selected element when StartEditing accepts
    // it.
    if (enter && Gestures.StartEditing(Doc.Selected)) {
        RedrawCanvas();
        return;
    }
    // Only a plain lowercase "s" with no text tool active writes the history log.
    if (text == QLatin1String("s")) SaveHistoryLog(Doc);
}

// The palette is a child of the surface and spans its full height. Its width is stored in
// PaletteWidth, which MouseEvent and PlaceScrollBars use to skip the palette's strip. FormShow
// calls this after the first layout.
void TMainForm::BuildPalette() {
    palette_ = new ToolPalette(surface_);
    palette_->Clicked = [this](int tag) { BitBtn_FirstClick(tag); };
    palette_->Hint = [this](const QString& hint) { SetPanel(0, hint); };
    palette_->setGeometry(0, 0, palette_->width(), surface_->height());
    palette_->show();
    surface_->PaletteWidth = palette_->width();
    UpdatePalette();
}

void TMainForm::UpdatePalette() {
    // palette_ stays null until BuildPalette runs, so calls before FormShow change nothing.
    if (palette_) palette_->UpdateEnabled(CurrentTool);
}

// The in-place text edit is committed and pending toolbox edits are settled before the tool
// changes. The tool then resets to 0. Tags between kText and kFilledEllipse choose a drawing tool.
// Tags 7, 8, 9, 10 and 15 run actions. Any other tag leaves the tool at 0.
void TMainForm::BitBtn_FirstClick(int tag) {
    CommitTextEdit();
    SettlePendingEdits();
    Gestures.Tool = 0;
    if (tag >= kText && tag <= kFilledEllipse) {
        Gestures.Tool = tag;
        Doc.Selected = -1;
        Doc.MultiSelection.clear();
        TElement& t = Doc.Elements[kToolTemplate];
        // The tool template's line width is raised from 0 to 1 for the outline tools, so the shape
        // they draw has a visible outline.
        if ((tag == kLine || tag == kRectangle || tag == kEllipse) && t.LineWidth == 0) t.LineWidth = 1;
        RedrawCanvas();
    } else if (tag == 7) {
        ActionDuplicateExecute();
    } else if (tag == 8) {
        // The shadow and the properties toolbox are used only while an element is selected.
        if (Doc.Selected >= 0) {
            ApplyDefaultShadow();
            ShowPropertiesToolbox(false, -1);
        }
    } else if (tag == 9) {
        ActionImportFromLibraryExecute();
    } else if (tag == 10) {
        ActionImportFromComputerExecute();
    } else if (tag == 15) {
        ActionSaveProjectExecute();
    }
    UpdatePalette();
}

}  // namespace vesk
