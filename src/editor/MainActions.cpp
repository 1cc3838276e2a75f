// The main window's actions: projects, undo, arranging, import.
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <algorithm>

#include "document/CommandWriter.h"
#include "document/Commands.h"
#include "document/Project.h"
#include "document/Undo.h"
#include "editor/Desktop.h"
#include "editor/MainUnit.h"
#include "editor/Recovery.h"
#include "editor/SaveProgress.h"
#include "io/LibraryFolder.h"
#include "io/LibraryUnit1.h"
#include "io/PictureFilter.h"
#include "prompts/Settings.h"
#include "prompts/StartFolders.h"

namespace vesk {

namespace {

// Shows the wait cursor for the life of the object.
struct WaitCursor {
    // Sets the override cursor while the object lives and restores it on every way out of the
    // scope, early returns included.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// The lines a notice of what the opening left out names; longer texts are cut.
constexpr size_t kLeftOutLinesNamed = 5;
constexpr size_t kLeftOutTextShown = 60;

QString LeftOutLine(OpenReport::Line line) {
    // Example: a 75-character line is shown as its first 60 characters followed by "...".
    if (line.Text.size() > kLeftOutTextShown) line.Text = line.Text.substr(0, kLeftOutTextShown) + "...";
    return "line " + QString::number(line.Number) + ": " + QString::fromStdString(LeftOutText(line));
}

}  // namespace

OpenOutcome TMainForm::OpenProjectTelling(const std::string& path) {
    OpenReport report;
    const OpenOutcome outcome = OpenProjectFile(Doc, path, &report);
    TellWhatOpeningLeftOut(report, "\"" + QFileInfo(QString::fromStdString(path)).fileName() + "\"");
    return outcome;
}

void TMainForm::TellWhatOpeningLeftOut(const OpenReport& report, const QString& project) {
    const size_t count = report.Dropped.size();
    // A project that opened with nothing dropped shows no notice at all.
    if (count == 0) return;
    QString text = QStringLiteral("Opening %1 left out %2 %3:")
                       .arg(project)
                       .arg(count)
                       .arg(count == 1 ? QStringLiteral("line") : QStringLiteral("lines"));
    // Names at most five lines; with eight dropped, five are listed and the notice ends "and 3
    // more."
    for (size_t i = 0; i < std::min(count, kLeftOutLinesNamed); ++i) text += "\n" + LeftOutLine(report.Dropped[i]);
    if (count > kLeftOutLinesNamed) text += QStringLiteral("\nand %1 more.").arg(count - kLeftOutLinesNamed);
    // A positive CurrentLine adds the line where the reading stopped, apart from the dropped lines
    // listed above.
    if (report.CurrentLine > 0)
        text += QStringLiteral("\nline %1: the opening stops at this line; the lines after it are left out")
                    .arg(report.CurrentLine);
    prompts_.Notice(this, text);
}

void TMainForm::ActionNewProjectExecute() {
    // Unsaved work is offered a save first, as on closing the window.
    if (!FormCloseQuery()) return;
    if (prompts_.Confirm(this, QStringLiteral("New project confirmation"),
                         QStringLiteral("Are you sure you want to remove all elements?"),
                         Buttons::YesCancel) != Answer::Yes)
        return;
    // The rotate index is cleared before the document is replaced, so it does not point into the
    // new document.
    Gestures.RotateIndex = -1;
    NewDocument(Doc);
    // The recovery data is discarded because the document it was kept for has just been replaced.
    recovery_->Discard();
    ResetEditing();
    RedrawCanvas();
}

void TMainForm::ActionRevertExecute() {
    ResetEditing();
    // A project that was never saved has no file to read again, so only the editing state is
    // reset.
    if (!Doc.ProjectFileName.empty()) OpenProjectTelling(Doc.ProjectFileName);
    RedrawCanvas();
}

void TMainForm::ActionExistingExecute() {
    // Opening replaces the document: unsaved work is offered a save first.
    if (!FormCloseQuery()) return;
    const auto file = prompts_.OpenFile(
        this, FileQuestion{QStringLiteral("Existing Project"), StartFolder(FileKind::Project, Doc.ProjectFileName),
                           QStringLiteral("Project Files (*.vesk);;Plain text projects (*.vsk);;All files (*)"),
                           QStringLiteral("vesk")});
    if (!file) return;
    // The folder is remembered before loading, so it is kept even when the project then fails to
    // open.
    RememberFolder(FileKind::Project, *file);
    LoadProject(*file);
}

void TMainForm::LoadProject(const QString& file) {
    const QString caption = windowTitle();
    setWindowTitle(QStringLiteral("Loading ..."));
    WaitCursor wait;
    // The file name is set before opening, so it stays the project's name even when the opening
    // fails.
    Doc.ProjectFileName = file.toStdString();
    ResetEditing();
    // A project that cannot be read leaves the caption it had, not "Loading ...".
    if (OpenProjectTelling(Doc.ProjectFileName) == OpenOutcome::Failed) setWindowTitle(caption);
    RedrawCanvas();
}

bool TMainForm::SaveProjectAs() {
    const auto file = prompts_.SaveFile(
        this, FileQuestion{QStringLiteral("Save as..."), StartFolder(FileKind::Project, Doc.ProjectFileName),
                           QStringLiteral("Project file (*.vesk)"), QString()});
    if (file) RememberFolder(FileKind::Project, *file);
    // The project keeps its name until a save under the new one succeeds.
    return file && SaveAndDiscardRecovery(file->toStdString());
}

bool TMainForm::SaveCurrentProject() {
    if (Doc.ProjectFileName.empty()) return SaveProjectAs();
    return SaveAndDiscardRecovery(Doc.ProjectFileName);
}

bool TMainForm::SaveAndDiscardRecovery(const std::string& path) {
    // The recovery data is kept when the save fails, so a failed save loses nothing.
    if (!SaveProject(Doc, path, [this](const std::function<void()>& work) { RunSaveKeepingWindowPainted(this, work); }))
        return false;
    recovery_->Discard();
    return true;
}

void TMainForm::ActionSaveProjectExecute() { SaveCurrentProject(); }
void TMainForm::ActionSaveAsExecute() { SaveProjectAs(); }
void TMainForm::ActionExitExecute() { close(); }

void TMainForm::ActionUndoExecute() {
    if (Doc.History.empty()) return;
    WaitCursor wait;
    Undo(Doc);
    RefreshToolboxes();
    RedrawCanvas();
}

void TMainForm::ActionRedoExecute() {
    if (Doc.Undo.RedoCount == 0) return;
    WaitCursor wait;
    Redo(Doc);
    RefreshToolboxes();
    RedrawCanvas();
}

void TMainForm::Arrange(std::string (*line)(int32_t index)) {
    if (Doc.Selected < 0) return;
    // The state is pushed before the command runs, so one Undo puts the element back where it was.
    CaptureAndPush(Doc);
    RunCommand(Doc, line(Doc.Selected));
}

void TMainForm::ActionBringToFrontExecute() { Arrange(ToFrontLine); }
void TMainForm::ActionBringCloserExecute() { Arrange(BringCloseLine); }
void TMainForm::ActionSendFarExecute() { Arrange(SendFarLine); }
void TMainForm::ActionSendToBackExecute() { Arrange(ToBackLine); }
void TMainForm::ActionDuplicateExecute() { Arrange(DuplicateLine); }

void TMainForm::ActionDeleteExecute() {
    if (Doc.Selected < 0) return;
    if (prompts_.Confirm(this, QStringLiteral("Delete confirmation"),
                         QStringLiteral("Are you sure delete this element?"), Buttons::YesCancel) != Answer::Yes)
        return;
    // Checked again after the question and before anything is recorded, so an element index that
    // is no longer valid records no undo step.
    if (Doc.ElementCount == 0 || !Doc.IsValidIndex(Doc.Selected)) return;
    CaptureAndPush(Doc);
    // The deletion is recorded as a command line and the element is only marked Deleted; its slot
    // and every other index stay as they were.
    Doc.History.push_back(DeleteLine(Doc.Selected));
    Doc.Elements[Doc.Selected].Deleted = true;
    // Both the single selection and the multi-selection are cleared, so neither refers to the
    // deleted element.
    Doc.Selected = -1;
    Doc.MultiSelection.clear();
    RedrawCanvas();
    UpdateActions();
}

void TMainForm::ActionImportFromLibraryExecute() {
    // The folder list is built anew each time the dialog is opened.
    library_->LibraryFolders = LibraryFolders(QString::fromStdString(AppFolder));
    if (prompts_.RunDialog(*library_) != QDialog::Accepted) return;
    const QString path = library_->ChosenPath();
    if (path.isEmpty() || !AcceptablePicturePath(path)) return;
    // The undo step is recorded before the picture is loaded, so one Undo removes the picture
    // together with the resizing that follows.
    CaptureAndPush(Doc);
    const int before = Doc.ElementCount;
    RunCommand(Doc, LoadLine(path.toStdString()), false);
    // A picture the library shows scaled to the canvas height comes in at that size.
    const QSize shown = library_->ChosenShownSize();
    // The resize runs only when the load added an element and the library showed the picture
    // smaller than its own size; for example, a picture 2000 high shown at 1200 comes in at the
    // shown size.
    if (Doc.ElementCount > before && shown.height() < library_->ChosenOwnSize().height())
        RunCommand(Doc, SizeLine(shown.width(), shown.height()));
}

void TMainForm::ActionImportFromComputerExecute() {
    const auto file = prompts_.OpenFile(
        this, FileQuestion{QStringLiteral("From Computer"), StartFolder(FileKind::Picture, Doc.ProjectFileName),
                           ImportPictureFilter(), QString()});
    if (file) RememberFolder(FileKind::Picture, *file);
    // The undo step and the load happen only for an existing, acceptable picture, but the canvas
    // is redrawn even when the question is cancelled.
    if (file && QFileInfo(*file).isFile() && AcceptablePicturePath(*file)) {
        CaptureAndPush(Doc);
        RunCommand(Doc, LoadLine(file->toStdString()), false);
    }
    RedrawCanvas();
}

void TMainForm::ActionImportFontExecute() {
    const auto file = prompts_.OpenFile(
        this, FileQuestion{QStringLiteral("Font"), StartFolder(FileKind::Picture, Doc.ProjectFileName),
                           QStringLiteral("Font files (*.ttf *.otf *.ttc);;All files (*)"), QString()});
    // The folder is remembered only for a file that exists, unlike the picture import above.
    if (!file || !QFileInfo(*file).isFile()) return;
    RememberFolder(FileKind::Picture, *file);
    RunCommand(Doc, FontLine(file->toStdString()), true);
    UpdateActions();
}

void TMainForm::ActionRotateToolboxExecute() { ShowPropertiesToolbox(false, -1); }

void TMainForm::ActionHelpExecute() {
    const QString appFolder = QString::fromStdString(AppFolder);
    const QString guide = FindUserGuide(appFolder);
    // The error lists every path that was searched, so the user can see where the guide was looked
    // for.
    if (guide.isEmpty())
        prompts_.Error(this, QStringLiteral("The user guide is not installed. It was looked for as:\n") +
                                 UserGuideCandidates(appFolder).join(QLatin1Char('\n')));
    else if (!prompts_.OpenExternally(guide))
        ShowGuide(guide);  // the desktop has nothing that opens it
}

}  // namespace vesk
