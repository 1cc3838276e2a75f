// The main window's dialogs: About (also the splash), export, Align and
// Canvas Size.
#include <QScrollBar>

#include "document/Commands.h"
#include "document/Undo.h"
#include "editor/AboutFormUnit.h"
#include "editor/DocumentUnit.h"
#include "editor/MainUnit.h"
#include "editor/alignunit.h"
#include "io/SavePngUnit.h"

namespace vesk {

void TMainForm::CreateDialogs() {
    about_ = new TAboutForm(this, prompts_);
    export_ = new TSavePNGForm(this, prompts_, QString::fromStdString(PictsFolder));
    document_ = new TDocumentForm(this);
    align_ = new TAlignForm(this);
}

void TMainForm::ShowSplash() {
    if (!about_->isVisible()) about_->show();
}

bool TMainForm::SplashVisible() const { return about_->isVisible(); }

void TMainForm::CloseSplash() { about_->close(); }

void TMainForm::ActionAboutExecute() { prompts_.RunDialog(*about_); }

void TMainForm::ActionExportExecute() {
    const int selected = Doc.Selected;
    Doc.Selected = -1;
    Doc.MultiSelection.clear();
    // The export sees the canvas unscrolled and without selection marks.
    const bool barsShown = Layout.SB1.Visible || Layout.VB1.Visible;
    exporting_ = true;
    SB1->hide();
    VB1->hide();
    RedrawCanvas();
    export_->SetSource(&Doc, &Pictures.WorkBitmap);
    prompts_.RunDialog(*export_);
    exporting_ = false;
    Doc.Selected = selected;
    SB1->setVisible(Layout.SB1.Visible);
    VB1->setVisible(Layout.VB1.Visible);
    if (barsShown || selected >= 0) RedrawCanvas();
}

void TMainForm::ActionAlignExecute() {
    if (AlignMemberCount(Doc) < 2) {
        prompts_.Message(this, QString::fromUtf8(kAlignTooFewMessage));
        return;
    }
    if (prompts_.RunDialog(*align_) != QDialog::Accepted) return;
    PushUndo(Doc);
    AlignElements(Doc, align_->Horizontal(), align_->Vertical());
    Doc.EditedWithoutHistory = true;
    RedrawCanvas();
}

void TMainForm::ActionFormatCanvasExecute() {
    document_->LoadFromCanvas(Doc.CanvasRect);
    if (prompts_.RunDialog(*document_) != QDialog::Accepted) return;
    const FormattedCanvas formatted = FormatCanvasRect(Doc.CanvasRect, document_->CanvasWidth(), document_->CanvasHeight());
    Doc.CanvasRect = formatted.Rect;
    RunCommand(Doc, formatted.Line);
    FormResize();
}

}  // namespace vesk
