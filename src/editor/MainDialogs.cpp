// The main window's dialogs: About (also the splash), export, Align and
// Canvas Size.
#include <QScrollBar>

#include "document/Commands.h"
#include "document/Saturate.h"
#include "document/Undo.h"
#include "editor/AboutFormUnit.h"
#include "editor/AlignUnit.h"
#include "editor/CanvasSurface.h"
#include "editor/DocumentUnit.h"
#include "editor/MainUnit.h"
#include "io/LibraryUnit1.h"
#include "io/SavePngUnit.h"
#include "toolboxes/LayersUnit.h"
#include "toolboxes/PrototypeTBUnit.h"

namespace vesk {

// Builds each dialog and toolbox once, parented to the window. The other methods in this file use
// these pointers without null checks, so this has to run before ShowSplash, ShowPropertiesToolbox
// or any action handler that opens a dialog.
void TMainForm::CreateDialogs() {
    about_ = new TAboutForm(this, prompts_);
    export_ = new TSavePNGForm(this, prompts_);
    document_ = new TDocumentForm(this);
    layers_ = new TLayersForm(this, Doc);
    library_ = new TLibraryForm1(this, prompts_, Doc);
    properties_ = new TPrototypeTB(this, Doc, prompts_);
    // When the properties toolbox settles its edits, the gesture's move index goes back to -1, so
    // no element is still being moved afterwards.
    properties_->OnSettled = [this] { Gestures.MoveIndex = -1; };
    align_ = new TAlignForm(this);
}

// Calling this again while the About form is showing does nothing.
void TMainForm::ShowSplash() {
    if (!about_->isVisible()) about_->show();
}

bool TMainForm::SplashVisible() const { return about_->isVisible(); }

// Timer1Timer calls this once the splash has been up for more than 3000 ms.
void TMainForm::CloseSplash() {
    about_->close();
    // The keys and shortcuts go to the editor again, not to nowhere.
    activateWindow();
    surface_->setFocus();
}

void TMainForm::ActionAboutExecute() { prompts_.RunDialog(*about_); }

// The toolbox position is given in surface coordinates and then turned into screen coordinates.
// The first show places it just below the canvas's bottom-right corner. With nearSelection and a
// valid selected element, it moves instead to just below that element.
void TMainForm::ShowPropertiesToolbox(bool nearSelection, int page) {
    TPrototypeTB& tb = *properties_;
    const QPoint origin = surface_->mapToGlobal(QPoint(0, 0));
    // The surface's point (x, y) on the screen; far-off elements stop at the end of the range.
    const auto onScreen = [&](int64_t x, int64_t y) {
        return QPoint(SaturatingAdd(origin.x(), x), SaturatingAdd(origin.y(), y));
    };
    if (tb.FirstShow) {
        // The toolbox's right edge sits 5 pixels left of the canvas's right edge, and its top 5
        // pixels below the canvas. For example, Right 800, Bottom 600 and a toolbox 200 wide give
        // the surface point (595, 605).
        tb.move(onScreen(int64_t(Doc.CanvasRect.Right) - tb.width() - 5, int64_t(Doc.CanvasRect.Bottom) + 5));
        tb.OnElementChanged = [this] { RedrawCanvas(); };
        tb.FirstShow = false;
    }
    if (nearSelection && Doc.IsValidIndex(Doc.Selected)) {
        const TElement& e = Doc.Elements[Doc.Selected];
        // The toolbox is left-aligned with the element, 10 pixels under its bottom edge. For
        // example, Left 40, Top 100 and Height 50 give (40, 160).
        tb.move(onScreen(e.Left, int64_t(e.Top) + e.Height + 10));
    }
    tb.ShowPage(page);
    tb.LoadFromElement();
    // Found by the object name that BuildMenus gives the Tools menu's Properties item.
    tb.OwnerMenuItem = findChild<QAction*>("PropertiesItem");
    prompts_.RunDialog(tb);
}

void TMainForm::SettlePendingEdits() { properties_->SettlePendingEdits(); }

void TMainForm::ApplyDefaultShadow() { properties_->ApplyDefaultShadow(); }

// Resets the tool to 0 (no drawing tool) and brings the layers and properties toolboxes in line
// with the document.
void TMainForm::RefreshToolboxes() {
    layers_->OnElementChanged = [this] { RedrawCanvas(); };
    layers_->RefreshLayers();
    properties_->LoadFromElement();
    Gestures.Tool = 0;
    UpdatePalette();
}

// LayersFirstShow is cleared on the first call, whether or not that call makes the toolbox
// visible.
void TMainForm::ActionLayerToolbarExecute() {
    const bool first = LayersFirstShow;
    LayersFirstShow = false;
    layers_->OnElementChanged = [this] { RedrawCanvas(); };
    layers_->RefreshLayers();
    layers_->OwnerMenuItem = layersItem_;
    // This handler flips the check state itself. The Tools menu's Layers item flips it back first,
    // so one click changes it exactly once.
    layersItem_->setChecked(!layersItem_->isChecked());
    layers_->setVisible(layersItem_->isChecked());
    // Placed once shown, so that the window frame's size is known.
    if (first && layers_->isVisible()) layers_->PlaceAtScreenEdge(*this);
    UpdateActions();
}

// Selection is cleared while the dialog runs, and only the single selection is put back
// afterwards. The multi-selection stays empty.
void TMainForm::ActionExportExecute() {
    const int selected = Doc.Selected;
    Doc.Selected = -1;
    Doc.MultiSelection.clear();
    // The export sees the canvas unscrolled and without selection marks.
    const bool barsShown = Layout.Horizontal.Visible || Layout.Vertical.Visible;
    // While exporting_ is set, MakeCanvasState uses zero view offsets, leaves out the text-edit
    // overlay and composes the whole work picture.
    exporting_ = true;
    horizontalBar_->hide();
    verticalBar_->hide();
    RedrawCanvas();
    export_->SetSource(&Doc, &Pictures.WorkBitmap);
    prompts_.RunDialog(*export_);
    exporting_ = false;
    Doc.Selected = selected;
    horizontalBar_->setVisible(Layout.Horizontal.Visible);
    verticalBar_->setVisible(Layout.Vertical.Visible);
    // A second redraw is needed only when the screen picture differs from the export view, that is
    // when scroll bars were shown or something was selected.
    if (barsShown || selected >= 0) RedrawCanvas();
}

void TMainForm::ActionAlignExecute() {
    // Aligning needs at least two members. With fewer, only a message is shown and nothing
    // changes.
    if (AlignMemberCount(Doc) < 2) {
        prompts_.Message(this, QString::fromUtf8(kAlignTooFewMessage));
        return;
    }
    if (prompts_.RunDialog(*align_) != QDialog::Accepted) return;
    // The undo step is pushed before the positions change, so an undo brings back the positions
    // from before the alignment.
    PushUndo(Doc);
    AlignElements(Doc, align_->Horizontal(), align_->Vertical());
    Doc.EditedWithoutHistory = true;
    RedrawCanvas();
}

void TMainForm::ActionFormatCanvasExecute() {
    // The dialog starts from the current canvas size. If it is cancelled, the canvas is left as it
    // was.
    document_->LoadFromCanvas(Doc.CanvasRect);
    if (prompts_.RunDialog(*document_) != QDialog::Accepted) return;
    const FormattedCanvas formatted =
        FormatCanvasRect(Doc.CanvasRect, document_->CanvasWidth(), document_->CanvasHeight());
    Doc.CanvasRect = formatted.Rect;
    // The new rectangle is set directly, and its command line is also run through RunCommand.
    // FormResize then recomputes the scroll bars and pictures for the new size.
    RunCommand(Doc, formatted.Line);
    FormResize();
}

}  // namespace vesk
