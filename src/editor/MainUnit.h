#pragma once
// The main window: menus and actions, status bar, scroll bars and zoom, the
// drawing surface, project files, arranging, dropped files and the close query.
// It owns the document and is the document's host (messages, repaints, caption).
#include <QElapsedTimer>
#include <QMainWindow>
#include <QTimer>
#include <array>
#include <map>
#include <memory>
#include <string>

#include "canvas/CanvasGestures.h"
#include "canvas/View.h"
#include "document/Document.h"
#include "document/Project.h"
#include "prompts/Prompts.h"
#include "render/Compositor.h"
#include "render/ElementPictures.h"
#include "render/QtPictureCodec.h"

class QAction;
class QKeyEvent;
class QActionGroup;
class QLabel;
class QMenu;
class QScrollBar;

namespace vesk {

class CanvasSurface;
class ToolPalette;
class TAboutForm;
class TAlignForm;
class TDocumentForm;
class TLibraryForm1;
class TLayersForm;
class TPrototypeTB;
class RecoveryController;
class TSavePNGForm;
class GuideWindow;

// A handle read as its number, -1 for none (as the window tests compare it).
struct HandleNumber {
    const Handle& handle;
    operator int() const { return int(handle); }
};

// The characters of a key's or the clipboard's text.
std::u32string TypedCharacters(const QString& text);

// Client size the window opens with.
inline constexpr int kStartClientWidth = 856;
inline constexpr int kStartClientHeight = 453;

class TMainForm : public QMainWindow, public DocumentHost {
    Q_OBJECT
public:
    // `executablePath` decides AppFolder; `projectArgument` is the project
    // named on the command line (empty for none).
    // The renderer's pictures count against `memory` (none: a budget of its own).
    TMainForm(Prompts& prompts, const QString& executablePath, const QString& projectArgument = {},
              std::shared_ptr<MemoryBudget> memory = nullptr, QWidget* parent = nullptr);
    ~TMainForm() override;

    // DocumentHost
    void ShowMessage(const std::string& text) override;
    void Repaint() override { RedrawCanvas(); }
    void LayoutView() override { FormResize(); }
    void SetCaption(const std::string& caption) override;

    // Routines other windows call.
    void RedrawCanvas();
    void FormResize();
    void UpdateActions();
    void ResetEditing();
    void RefreshToolboxes();
    void UpdatePalette();
    void ShowPropertiesToolbox(bool nearSelection, int page);
    // Start-up after the window is first shown: splash, command-line project.
    void FormShow();
    // Opens a project file in place of the document and tells what the
    // opening left out (TellWhatOpeningLeftOut).
    OpenOutcome OpenProjectTelling(const std::string& path);
    // A notice, when the opening of `project` left lines out: how many, and
    // the first few with their reasons.
    void TellWhatOpeningLeftOut(const OpenReport& report, const QString& project);

    // Drop handling, public so tests can drop names without a drag: a project
    // among the names opens (after the unsaved-changes question), else the
    // pictures are loaded.
    void FormDropFiles(const QStringList& names);
    // The close query: true when the window may close.
    bool FormCloseQuery();

    // False (with a message) for a picture path that cannot be one command line.
    bool AcceptablePicturePath(const QString& path);
    QAction* Action(const QString& name) const;
    QMenu* Menu(const QString& title) const;
    QString PanelText(int panel) const;
    void SetPanel(int panel, const QString& text);
    QScrollBar* HorizontalBar() const { return horizontalBar_; }
    QScrollBar* VerticalBar() const { return verticalBar_; }
    CanvasSurface* Surface() const { return surface_; }
    TAboutForm* AboutForm() const { return about_; }
    TSavePNGForm* ExportForm() const { return export_; }
    TLibraryForm1* LibraryForm() const { return library_; }
    TLayersForm* LayersForm() const { return layers_; }
    TPrototypeTB* PropertiesToolbox() const { return properties_; }
    RecoveryController* Recovery() const { return recovery_.get(); }
    GuideWindow* Guide() const { return guide_; }  // null until the guide is first shown here

    QtPictureCodec Codec;
    QtElementRenderer Renderer;
    Document Doc;

    // View state.
    int ZoomPercent = kDefaultZoom;
    ViewLayout Layout;
    CanvasPictures Pictures;
    Compositor Composer;

    // The mouse gestures, with the editing state the tools and keys share.
    CanvasGestures Gestures{Doc, Composer.HandleRects()};
    // That state under the names the window tests read it by.
    const int& CurrentTool = Gestures.Tool;
    const std::string& TypedText = Gestures.TypedText;
    const int& MoveIndex = Gestures.MoveIndex;
    const int& RotateIndex = Gestures.RotateIndex;
    HandleNumber ResizeHandle{Gestures.ResizeHandle};
    HandleNumber CanvasHandle{Gestures.CanvasHandle};
    bool LayersFirstShow = true;

    std::string AppFolder;

    // Action handlers.
    void ActionNewProjectExecute();
    void ActionRevertExecute();
    void ActionExistingExecute();
    void ActionSaveProjectExecute();
    void ActionSaveAsExecute();
    void ActionExportExecute();
    void ActionExitExecute();
    void ActionUndoExecute();
    void ActionRedoExecute();
    void ActionBringToFrontExecute();
    void ActionBringCloserExecute();
    void ActionSendFarExecute();
    void ActionSendToBackExecute();
    void ActionDuplicateExecute();
    void ActionDeleteExecute();
    void ActionAlignExecute();
    void ActionFormatCanvasExecute();
    void ActionImportFromLibraryExecute();
    void ActionImportFromComputerExecute();
    void ActionLayerToolbarExecute();
    void ActionRotateToolboxExecute();
    void ActionHelpExecute();
    void ActionAboutExecute();
    void Zoom100Click(QAction* sender);
    void Timer1Timer();

    // Mouse editing on the canvas; (x, y) are client pixels of the surface.
    void Im1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void Im1MouseMove(Qt::KeyboardModifiers shift, int x, int y);
    void Im1MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    // Keys: Escape and the arrows; typed characters.
    void FormKeyDown(int key, Qt::KeyboardModifiers shift);
    void FormKeyPress(const QString& text, int key, Qt::KeyboardModifiers shift = {});
    void CommitTypedText();
    // In-place editing of a text: the second press of a double click, the
    // keys while editing (true when the edit took the key), and the end of
    // an edit under way before anything else happens.
    void Im1DoubleClick(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    bool EditTextKey(const QKeyEvent& event);
    void CommitTextEdit();
    // The tool palette.
    void BitBtn_FirstClick(int tag);
    ToolPalette* Palette() const { return palette_; }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateDialogs();
    void ShowSplash();
    bool SplashVisible() const;
    void CloseSplash();
    void BuildActions();
    void BuildMenus();
    void BuildStatusBar();
    void PlaceScrollBars();
    CanvasState MakeCanvasState() const;
    void BuildPalette();
    GestureEvent MouseEvent(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) const;
    // Does what a gesture asks: repaint, cursor, status bar, toolboxes.
    void ApplyGesture(const GestureResult& result, const GestureEvent& event);
    void DrawRubberBand();
    // The keys a text edited in place takes before any shortcut does.
    static bool EditorKeeps(const QKeyEvent& event);
    void SettlePendingEdits();
    void ApplyDefaultShadow();
    void Arrange(std::string (*line)(int32_t index));
    bool SaveProjectAs();
    // Opens a project in place of the document (the caller has asked about unsaved changes).
    void LoadProject(const QString& file);
    bool SaveCurrentProject();
    bool SaveAndDiscardRecovery(const std::string& path);
    // The user guide at `path` in the editor's own window.
    void ShowGuide(const QString& path);

    Prompts& prompts_;
    CanvasSurface* surface_ = nullptr;
    QScrollBar* horizontalBar_ = nullptr;
    QScrollBar* verticalBar_ = nullptr;
    std::array<QLabel*, 6> panels_{};
    QTimer Timer1;
    QElapsedTimer ShowTime;
    bool shown_ = false;
    bool exporting_ = false;  // the export shows the canvas unscrolled
    std::map<QString, QAction*> actions_;
    std::map<QString, QMenu*> menus_;
    QActionGroup* zoomGroup_ = nullptr;
    QAction* layersItem_ = nullptr;
    ToolPalette* palette_ = nullptr;
    bool inMove_ = false;     // moves arriving while one is handled are dropped
    FontResolver editFonts_;  // the faces of texts edited in place
    TAboutForm* about_ = nullptr;
    TSavePNGForm* export_ = nullptr;
    TDocumentForm* document_ = nullptr;
    TAlignForm* align_ = nullptr;
    TLibraryForm1* library_ = nullptr;
    TLayersForm* layers_ = nullptr;
    TPrototypeTB* properties_ = nullptr;
    GuideWindow* guide_ = nullptr;
    // Recovery copies of unsaved work; declared last, so it goes first.
    std::unique_ptr<RecoveryController> recovery_;
};

}  // namespace vesk
