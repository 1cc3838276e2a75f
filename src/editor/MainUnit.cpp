// The main window: construction, menus and actions, status bar, view layout.
#include "editor/MainUnit.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <algorithm>

#include "document/CommandWriter.h"
#include "document/Commands.h"
#include "document/Project.h"
#include "document/Undo.h"
#include "editor/CanvasSurface.h"
#include "editor/Desktop.h"
#include "editor/Recovery.h"
#include "editor/ToolPalette.h"
#include "editor/WindowPlacement.h"
#include "render/TextCaret.h"
#include "toolboxes/LayersUnit.h"

namespace vesk {

namespace {

// One row of kActions. A null handler leaves the action unconnected.
struct ActionEntry {
    const char* name;
    const char* caption;
    const char* shortcut;
    const char* hint;
    void (TMainForm::*handler)();
};

// The action list: name, caption, shortcut, hint, handler.
const ActionEntry kActions[] = {
    {"ActionNewProject", "New Project", "Ctrl+N", "Create new project", &TMainForm::ActionNewProjectExecute},
    {"ActionFromSample", "From Sample", "", "Create project from Sample", nullptr},
    {"ActionRevert", "Revert", "", "Discard all changes and reopen", &TMainForm::ActionRevertExecute},
    {"ActionExisting", "Existing Project", "Ctrl+O", "Load an existing project", &TMainForm::ActionExistingExecute},
    {"ActionSaveProject", "Save Project", "Ctrl+S", "Save Project", &TMainForm::ActionSaveProjectExecute},
    {"ActionSaveAs", "Save as...", "", "Save the project under another name", &TMainForm::ActionSaveAsExecute},
    {"ActionExport", "Export File", "Ctrl+E", "Export file to jpeg/pn", &TMainForm::ActionExportExecute},
    {"ActionExit", "E&xit", "Alt+X", "Exit from program", &TMainForm::ActionExitExecute},
    {"ActionUndo", "&Undo", "Ctrl+Z", "Undo command", &TMainForm::ActionUndoExecute},
    {"ActionRedo", "Redo", "Ctrl+R", "Redo command after undo", &TMainForm::ActionRedoExecute},
    {"ActionBringToFront", "Bring to Front", "Ctrl+PgUp", "Bring to Front", &TMainForm::ActionBringToFrontExecute},
    {"ActionBringCloser", "Bring Closer", "PgUp", "Place selected element one step close",
     &TMainForm::ActionBringCloserExecute},
    {"ActionSendFar", "Send Farther", "PgDown", "Place selected element one step farther",
     &TMainForm::ActionSendFarExecute},
    {"ActionSendToBack", "Send to Back", "Ctrl+PgDown", "Place selected element to background",
     &TMainForm::ActionSendToBackExecute},
    {"ActionDuplicate", "Duplicate", "Ctrl+D", "Make the copy of selected element", &TMainForm::ActionDuplicateExecute},
    {"ActionDelete", "Delete", "Del", "Remove selected element", &TMainForm::ActionDeleteExecute},
    {"ActionAlign", "Align", "Ctrl+A", "Align selected elements", &TMainForm::ActionAlignExecute},
    {"ActionFormatCanvas", "Format Canvas", "", "Change the format of the canvas",
     &TMainForm::ActionFormatCanvasExecute},
    {"ActionImportFromLibrary", "From Library", "Ctrl+L", "Import picture from Library",
     &TMainForm::ActionImportFromLibraryExecute},
    {"ActionImportFromComputer", "From Computer", "Ctrl+I", "Import picture from Computer",
     &TMainForm::ActionImportFromComputerExecute},
    {"ActionLayerToolbar", "Layer Toolbox", "", "Show layer toolbar", &TMainForm::ActionLayerToolbarExecute},
    {"ActionRotateToolbox", "Rotate and Scale Toolbox", "", "Show Rotate and Scale Toolbox",
     &TMainForm::ActionRotateToolboxExecute},
    {"ActionPropertiesToolbar", "Properties Toolbox", "", "Show properties toolbar", &TMainForm::UpdateActions},
    {"ActionTextProp", "Text Toolbox", "Ctrl+T", "Show text toolbox", &TMainForm::UpdateActions},
    {"ActionDropShadowToolbox", "Drop Shadow Toolbox", "", "Show Drop Shadow Toolbox", &TMainForm::UpdateActions},
    {"ActionShowAllToolbars", "All", "", "Show all toolbars", nullptr},
    {"ActionHelp", "Help index", "F1", "Show help index PDF", &TMainForm::ActionHelpExecute},
    {"ActionAbout", "About", "", "Show information about the program", &TMainForm::ActionAboutExecute},
};

// Widths of the six status panels. SetPanel uses 0 for hints, 1 and 2 for the undo and redo
// counts, 3 and 4 for X and Y, and 5 for the angle.
constexpr int kPanelWidths[6] = {200, 100, 100, 50, 50, 100};
constexpr int kScrollBarThickness = 16;

}  // namespace

// The order of steps matters. The surface and its bars come first, then actions, menus and status
// bar, then the document. The dialogs come before the recovery controller, and the layout waits
// for the first show.
TMainForm::TMainForm(Prompts& prompts, const QString& executablePath, const QString& projectArgument,
                     std::shared_ptr<MemoryBudget> memory, QWidget* parent)
    : QMainWindow(parent), Renderer(std::move(memory)), Doc(Services{Codec, Renderer, *this}), prompts_(prompts) {
    setWindowTitle(QStringLiteral("Vesk Editor"));
    setAcceptDrops(true);
    AppFolder = AppFolderFor(executablePath.toStdString());

    surface_ = new CanvasSurface(this);
    setCentralWidget(surface_);
    surface_->Shown = [this] { return Composer.Shown(Pictures); };
    // The scroll bars are children of the surface, laid over it. PlaceScrollBars sets their
    // geometry.
    horizontalBar_ = new QScrollBar(Qt::Horizontal, surface_);
    horizontalBar_->setObjectName(QStringLiteral("SB1"));
    verticalBar_ = new QScrollBar(Qt::Vertical, surface_);
    verticalBar_->setObjectName(QStringLiteral("VB1"));
    for (QScrollBar* bar : {horizontalBar_, verticalBar_}) {
        bar->setMinimum(0);
        bar->setPageStep(0);
        bar->hide();
        // A change on either bar copies both positions into Layout. The redraw is skipped until
        // FormResize has given the work bitmap a size.
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            Layout.Horizontal.Position = horizontalBar_->value();
            Layout.Vertical.Position = verticalBar_->value();
            if (!Pictures.WorkBitmap.empty()) RedrawCanvas();
        });
    }
    connect(surface_, &CanvasSurface::MouseDown, this, [this](QMouseEvent* e) {
        Im1MouseDown(e->button(), e->modifiers(), e->position().toPoint().x(), e->position().toPoint().y());
    });
    connect(surface_, &CanvasSurface::MouseMove, this, [this](QMouseEvent* e) {
        Im1MouseMove(e->modifiers(), e->position().toPoint().x(), e->position().toPoint().y());
    });
    connect(surface_, &CanvasSurface::DoubleClick, this, [this](QMouseEvent* e) {
        Im1DoubleClick(e->button(), e->modifiers(), e->position().toPoint().x(), e->position().toPoint().y());
    });
    connect(surface_, &CanvasSurface::MouseUp, this, [this](QMouseEvent* e) {
        Im1MouseUp(e->button(), e->modifiers(), e->position().toPoint().x(), e->position().toPoint().y());
    });
    // Before the first show, only the bars are placed. The layout is computed from FormShow
    // onward.
    connect(surface_, &CanvasSurface::Resized, this, [this] {
        PlaceScrollBars();
        if (shown_) FormResize();
    });

    BuildActions();
    BuildMenus();
    BuildStatusBar();
    // A 100 ms poll, used only to close the splash.
    Timer1.setInterval(100);
    connect(&Timer1, &QTimer::timeout, this, &TMainForm::Timer1Timer);

    // The document as the editor starts it, with the canvas centred in the
    // client area the window opens with.
    InitializeDocument(Doc);
    Doc.CanvasRect = Document::StartupCanvas(kStartClientWidth, kStartClientHeight);
    // Only the file name is stored here. FormShow opens it, unless recovered work is offered
    // instead.
    if (!projectArgument.isEmpty()) Doc.ProjectFileName = ProjectPathFor(projectArgument).toStdString();
    Doc.Selected = -1;
    // The menu and status bar heights are added, so the client area starts at kStartClientWidth by
    // kStartClientHeight. RestoreWindowPlace may then change the window's place.
    resize(kStartClientWidth, kStartClientHeight + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
    RestoreWindowPlace(*this);
    // The layers toolbox is refreshed only when it exists and is visible.
    Composer.RefreshToolWindows = [this] {
        UpdateActions();
        if (layers_ && layers_->isVisible()) layers_->RefreshLayers();
    };
    CreateDialogs();
    Gestures.SettlePendingEdits = [this] { SettlePendingEdits(); };
    // Caret stops are measured with the fonts in editFonts_ for the edited element's text.
    Gestures.CaretStops = [this](const Document& doc, int index, const std::u32string& text) {
        return CaretStopsOf(doc.Elements[index], text, editFonts_);
    };
    recovery_ = std::make_unique<RecoveryController>(*this, prompts_);
}

TMainForm::~TMainForm() = default;

// Each action gets its caption, its object name, a shortcut when the string is not empty, and its
// hint as both status tip and tool tip.
void TMainForm::BuildActions() {
    for (const ActionEntry& entry : kActions) {
        auto* action = new QAction(QString::fromUtf8(entry.caption), this);
        action->setObjectName(entry.name);
        if (*entry.shortcut) action->setShortcut(QKeySequence(QString::fromLatin1(entry.shortcut)));
        action->setStatusTip(QString::fromUtf8(entry.hint));
        action->setToolTip(QString::fromUtf8(entry.hint));
        // A text edited in place is committed before any action acts.
        if (entry.handler)
            connect(action, &QAction::triggered, this, [this, h = entry.handler] {
                CommitTextEdit();
                (this->*h)();
            });
        addAction(action);  // shortcuts work without a menu item
        // Stored by name for Action(), which UpdateActions and BuildMenus dereference without
        // checks. Their names must therefore match kActions.
        actions_[entry.name] = action;
    }
    Action("ActionFromSample")->setEnabled(false);
    Action("ActionSaveAs")->setEnabled(false);
}

void TMainForm::BuildMenus() {
    auto menu = [this](const QString& title, std::initializer_list<const char*> items) {
        QMenu* m = menuBar()->addMenu(title);
        for (const char* item : items) {
            // A "-" entry adds a separator. Any other entry must name an action from kActions.
            if (QString(item) == "-")
                m->addSeparator();
            else
                m->addAction(Action(item));
        }
        menus_[title] = m;
        return m;
    };
    menu("&File", {"ActionNewProject", "ActionFromSample", "ActionRevert", "ActionExisting", "-", "ActionSaveProject",
                   "ActionSaveAs", "ActionExport", "-", "ActionExit"});
    menu("Edit",
         {"ActionUndo", "ActionRedo", "-", "ActionBringToFront", "ActionBringCloser", "ActionSendFar",
          "ActionSendToBack", "-", "ActionDuplicate", "ActionDelete", "ActionAlign", "-", "ActionFormatCanvas"});
    menu("Import", {"ActionImportFromLibrary", "ActionImportFromComputer"});

    QMenu* zoom = menu("Zoom", {});
    zoomGroup_ = new QActionGroup(this);
    // One checkable item per zoom level, held in an exclusive group with 100% checked at the
    // start. The item's data holds the percent, which Zoom100Click reads.
    for (int percent : kZoomLevels) {
        QAction* item = zoom->addAction(QString::number(percent) + "%");
        item->setObjectName("Zoom" + QString::number(percent));
        item->setData(percent);  // the item's Tag
        item->setCheckable(true);
        item->setChecked(percent == 100);
        zoomGroup_->addAction(item);
    }
    connect(zoomGroup_, &QActionGroup::triggered, this, &TMainForm::Zoom100Click);

    QMenu* tools = menu("Tools", {});
    layersItem_ = tools->addAction(QStringLiteral("Layers"));
    layersItem_->setObjectName("LayersItem");
    layersItem_->setCheckable(true);
    layersItem_->setStatusTip(Action("ActionLayerToolbar")->statusTip());
    connect(layersItem_, &QAction::triggered, this, [this] {
        layersItem_->setChecked(!layersItem_->isChecked());  // the handler flips it
        ActionLayerToolbarExecute();
    });
    QAction* properties = tools->addAction(QStringLiteral("Properties"));
    properties->setObjectName("PropertiesItem");
    properties->setStatusTip(QStringLiteral("One big Toolbox"));
    // The Properties item does nothing itself and triggers the Rotate and Scale toolbox action.
    connect(properties, &QAction::triggered, Action("ActionRotateToolbox"), &QAction::trigger);

    menu("Help", {"ActionHelp", "-", "ActionAbout"});
}

void TMainForm::BuildStatusBar() {
    for (int i = 0; i < 6; ++i) {
        panels_[i] = new QLabel(this);
        panels_[i]->setObjectName("Panel" + QString::number(i));
        panels_[i]->setFixedWidth(kPanelWidths[i]);
        statusBar()->addWidget(panels_[i]);
    }
    statusBar()->setSizeGripEnabled(true);
}

// Also rejects a NUL character. For example, a name holding "\n" gets an error message and false,
// and the picture is not loaded.
bool TMainForm::AcceptablePicturePath(const QString& path) {
    // A picture path becomes part of one command line: a line break in it
    // would split the line.
    if (!path.contains('\n') && !path.contains('\r') && !path.contains(QChar(0))) return true;
    prompts_.Error(this, "This file name cannot be used, it holds a line break: " + path);
    return false;
}

// Returns nullptr for a name that was never added.
QAction* TMainForm::Action(const QString& name) const {
    const auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : it->second;
}

QMenu* TMainForm::Menu(const QString& title) const {
    const auto it = menus_.find(title);
    return it == menus_.end() ? nullptr : it->second;
}

// The panel index is not checked and must be 0 to 5.
QString TMainForm::PanelText(int panel) const { return panels_[size_t(panel)]->text(); }
void TMainForm::SetPanel(int panel, const QString& text) { panels_[size_t(panel)]->setText(text); }

bool TMainForm::event(QEvent* e) {
    // Hints go to status panel 0 instead of over the whole status bar.
    // While a text is edited in place, the keys it uses are its own, not
    // shortcuts (Delete, Ctrl+A, ...).
    if (e->type() == QEvent::ShortcutOverride && Gestures.Editing.Active() &&
        EditorKeeps(*static_cast<QKeyEvent*>(e))) {
        e->accept();
        return true;
    }
    // Another window taking the keys (a toolbox, a dialog) ends the edit first.
    if (e->type() == QEvent::WindowDeactivate) CommitTextEdit();
    if (e->type() == QEvent::StatusTip) {
        panels_[0]->setText(static_cast<QStatusTipEvent*>(e)->tip());
        // Returning true stops the default handling, which would show the tip across the whole
        // status bar.
        return true;
    }
    return QMainWindow::event(e);
}

void TMainForm::ShowMessage(const std::string& text) { prompts_.Error(this, QString::fromStdString(text)); }

void TMainForm::SetCaption(const std::string& caption) { setWindowTitle(QString::fromStdString(caption)); }

// ----- view -----

void TMainForm::PlaceScrollBars() {
    // For example, a surface of 800x600 with a 40-pixel palette puts the horizontal bar at (40,
    // 584), 744 wide. The vertical bar goes at (784, 0), 584 high. std::max keeps the sizes from
    // going negative on a very small surface.
    const int w = surface_->width(), h = surface_->height();
    const int left = surface_->PaletteWidth;
    horizontalBar_->setGeometry(left, h - kScrollBarThickness, std::max(0, w - left - kScrollBarThickness),
                                kScrollBarThickness);
    if (palette_) palette_->setGeometry(0, 0, palette_->width(), h);
    verticalBar_->setGeometry(w - kScrollBarThickness, 0, kScrollBarThickness, std::max(0, h - kScrollBarThickness));
}

// The layout is recomputed from the surface size, palette width, zoom, canvas rectangle and
// current scroll values. The bars, the pictures and the screen then follow it.
void TMainForm::FormResize() {
    ViewInput in;
    in.ClientWidth = surface_->width();
    in.ClientHeight = surface_->height();
    in.PaletteWidth = surface_->PaletteWidth;
    in.ZoomPercent = ZoomPercent;
    in.CanvasRect = Doc.CanvasRect;
    in.ScrollX = horizontalBar_->value();
    in.ScrollY = verticalBar_->value();
    Layout = ComputeViewLayout(in);
    for (auto [bar, state] :
         {std::pair{horizontalBar_, &Layout.Horizontal}, std::pair{verticalBar_, &Layout.Vertical}}) {
        // Blocking signals keeps setValue from running the valueChanged handler, which would
        // redraw before the pictures are resized.
        const QSignalBlocker block(bar);
        bar->setMaximum(state->Max);
        bar->setValue(state->Position);
        bar->setVisible(state->Visible);
    }
    ResizePictures(Pictures, Layout);
    RedrawCanvas();
}

CanvasState TMainForm::MakeCanvasState() const {
    CanvasState s;
    s.ZoomPercent = ZoomPercent;
    // During export, the work picture is composed unscrolled and whole, without the in-place text
    // edit.
    s.ViewOffsetX = exporting_ ? 0 : Layout.ViewOffsetX();
    s.ViewOffsetY = exporting_ ? 0 : Layout.ViewOffsetY();
    s.CurrentTool = Gestures.Tool;
    s.TypedText = Gestures.TypedText;
    s.TypedBox = Gestures.TypedBox;
    s.DownPos = Gestures.DownPos;
    s.CurPos = Gestures.CurPos;
    s.RotateIndex = Gestures.RotateIndex;
    if (Gestures.Editing.Active() && !exporting_) s.Editing = &Gestures.Editing;
    s.ComposeWholeWork = exporting_;
    return s;
}

void TMainForm::RedrawCanvas() {
    // Before the first FormResize the work bitmap is empty, and there is nothing to draw into.
    if (Pictures.WorkBitmap.empty()) return;
    Composer.RedrawCanvas(Doc, MakeCanvasState(), Pictures);
    surface_->update();
}

void TMainForm::Zoom100Click(QAction* sender) {
    // Exactly one item stays checked, and ZoomPercent takes that item's percent.
    for (QAction* item : zoomGroup_->actions()) {
        item->setChecked(item == sender);
        if (item->isChecked()) ZoomPercent = item->data().toInt();
    }
    FormResize();
}

// ----- routines -----

void TMainForm::UpdateActions() {
    const int sel = Doc.Selected;
    const bool selected = Doc.IsValidIndex(sel);
    // True when some index in [from, to] holds an element that is not deleted. An empty range,
    // such as from 0 to -1, gives false.
    auto liveBetween = [this](int from, int to) {
        for (int i = from; i <= to; ++i)
            if (Doc.IsValidIndex(i) && !Doc.Elements[i].Deleted) return true;
        return false;
    };
    Action("ActionDelete")->setEnabled(sel >= 0);
    Action("ActionDuplicate")->setEnabled(sel >= 0);
    for (const char* name : {"ActionSaveProject", "ActionSaveAs", "ActionExport"})
        Action(name)->setEnabled(Doc.ElementCount > 0);
    Action("ActionUndo")->setEnabled(Doc.Undo.UndoCount > 0);
    Action("ActionRedo")->setEnabled(Doc.Undo.RedoCount > 0);
    // For example, with elements 0 to 4, element 2 selected and elements 3 and 4 deleted, above is
    // false. Bring to Front and Bring Closer are then disabled.
    const bool above = selected && liveBetween(sel + 1, Doc.ElementCount - 1);
    const bool below = selected && liveBetween(0, sel - 1);
    Action("ActionBringToFront")->setEnabled(above);
    Action("ActionBringCloser")->setEnabled(above);
    Action("ActionSendFar")->setEnabled(below);
    Action("ActionSendToBack")->setEnabled(below);
    panels_[1]->setText("Undo " + QString::number(Doc.Undo.UndoCount));
    panels_[2]->setText("Redo " + QString::number(Doc.Undo.RedoCount));
}

// Drops the in-place edit, text selection, selection, move index and multi-selection. It also
// zeroes both undo counters, then refreshes the actions to match.
void TMainForm::ResetEditing() {
    Gestures.Editing.Drop();
    Gestures.SelectingText = false;
    Doc.Selected = -1;
    Gestures.MoveIndex = -1;
    Doc.Undo.UndoCount = 0;
    Doc.Undo.RedoCount = 0;
    Doc.MultiSelection.clear();
    UpdateActions();
}

// ----- start-up and closing -----

void TMainForm::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // Qt sends a show event on every show. FormShow runs only on the first.
    if (shown_) return;
    shown_ = true;
    FormShow();
}

// The first layout comes before the splash and the project load. After BuildPalette sets
// PaletteWidth, the bars and layout are placed again.
void TMainForm::FormShow() {
    ShowTime.start();
    Timer1.start();
    PlaceScrollBars();
    FormResize();
    ShowSplash();
    // Work recovered from an editor that died takes the place of the command-line project.
    if (!recovery_->OfferRecovery() && !Doc.ProjectFileName.empty()) {
        OpenProjectTelling(Doc.ProjectFileName);
        if (Doc.History.empty()) RedrawCanvas();
    }
    BuildPalette();
    PlaceScrollBars();
    FormResize();
}

// Once the splash is closed, the timer stops, so this work happens only once.
void TMainForm::Timer1Timer() {
    if (SplashVisible() && ShowTime.elapsed() > 3000) {
        CloseSplash();
        Timer1.stop();
    }
}

bool TMainForm::FormCloseQuery() {
    // The in-place edit is committed first, so its change counts in Changed().
    CommitTextEdit();
    if (!Doc.Changed()) return true;
    switch (prompts_.Confirm(this, QStringLiteral("On exit confirmation"),
                             QStringLiteral("Some of changed were not saved. Do you wanna save document?"),
                             Buttons::YesNoCancel)) {
    case Answer::No: return true;
    case Answer::Yes:
        // Closing never discards work the user asked to save: a cancelled
        // save dialog or a failed save keeps the window open.
        return SaveCurrentProject();
    // Cancel, or any other answer, keeps the window open.
    default: return false;
    }
}

void TMainForm::closeEvent(QCloseEvent* e) {
    if (!FormCloseQuery()) {
        e->ignore();
        return;
    }
    // Recovery data is discarded only once closing is certain.
    recovery_->Discard();  // saved, or given up with No
    RememberWindowPlace(*this);
    e->accept();
}

void TMainForm::dragEnterEvent(QDragEnterEvent* e) {
    // Any drag carrying URLs is accepted. dropEvent then keeps only local files.
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* e) {
    QStringList names;
    for (const QUrl& url : e->mimeData()->urls())
        if (url.isLocalFile()) names << url.toLocalFile();
    FormDropFiles(names);
    e->acceptProposedAction();
}

// Files that do not exist or that fail the path check are skipped silently.
void TMainForm::FormDropFiles(const QStringList& names) {
    CommitTextEdit();
    // A project among the names opens in place of the document, after the
    // unsaved-changes question; the other names of that drop are left alone.
    const auto project = std::find_if(names.begin(), names.end(), IsProjectFile);
    if (project != names.end()) {
        if (FormCloseQuery()) LoadProject(*project);
        return;
    }
    const int before = Doc.ElementCount;
    // The document before the drop: the pictures of one drop are one undo step.
    CaptureState(Doc);
    for (const QString& name : names)
        if (QFileInfo(name).isFile() && AcceptablePicturePath(name))
            RunCommand(Doc, LoadLine(name.toStdString()), false);
    // Only a drop that added elements pushes an undo step and selects the last one added. For
    // example, 3 elements plus two dropped pictures make 5, and element 4 is selected.
    if (Doc.ElementCount > before) {
        PushUndo(Doc);
        Doc.Selected = Doc.ElementCount - 1;
        RedrawCanvas();
    }
}

}  // namespace vesk
