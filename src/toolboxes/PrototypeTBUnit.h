#pragma once
// The Properties toolbox: a modal tool window that edits the look of the
// selected element, or of the drawing tools' template (entry -1) when
// nothing is selected. Every control change is written straight into the
// element and previewed on the canvas; OK records one command line per group
// of settings that differs from the backup copy (entry -2) and one undo
// step, Cancel (or Esc) puts the backup back.
//
// The main window creates it once, shows it modally through its prompt
// interface, refreshes it with LoadFromElement after selection changes and
// calls SettlePendingEdits before the selection changes.
#include <QDialog>
#include <QPointer>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "toolboxes/PrototypeRules.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDial;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace vesk {

class ColorPanel;
class Document;
class FontList;
class LineWidthList;
class TextBoxControls;
class Prompts;
struct TElement;

inline constexpr const char* kSettleCaption = "The object was changed. Please confirm to save or cancel";
inline constexpr const char* kSettleText = "\"OK\" to Save or \"Cancel\" to cancel";

class TPrototypeTB : public QDialog {
    Q_OBJECT
public:
    TPrototypeTB(QWidget* owner, Document& doc, Prompts& prompts);

    // ----- what the main window uses -----
    // Called after the toolbox changed the element and when it is shown.
    std::function<void()> OnElementChanged;
    // Called when SettlePendingEdits has settled changes through its
    // confirmation (the main window drops its drag: MoveIndex := -1).
    std::function<void()> OnSettled;
    // The Tools > "Properties" item; its check mark is cleared when the
    // toolbox hides and on OK or Cancel.
    QPointer<QAction> OwnerMenuItem;
    // True until the main window has placed the toolbox the first time.
    bool FirstShow = true;
    // True while the toolbox sets its own controls or writes the element.
    bool Updating = false;

    // The page shown: 0 Shadow, 1 Text, 2 Fill, 3 Line, 4 Image; -1 keeps it.
    void ShowPage(int page);
    int Page() const;

    void LoadFromElement();
    void ApplyToElement();
    void OKButtonClick();
    void CancelButtonClick();
    // False when the toolbox is not shown; otherwise settles pending changes
    // (asking OK/Cancel when there are any besides opacity) and returns true.
    bool SettlePendingEdits();
    // Gives the selected element the default shadow (5, 5, blur 5, black)
    // unless it has a shadow already; one undo step, no history line.
    void ApplyDefaultShadow();

    bool StyleChanged() const;
    bool ShadowChanged() const;
    bool GradientChanged() const;
    bool ShapeStyleChanged() const;
    bool TextChanged() const;
    bool HslChanged() const;
    bool OpacityChanged() const;
    bool FitChanged() const;
    bool CornersChanged() const;
    bool AnyChanged() const;

    // ----- controls (their object names are the original design's, see NameControls) -----
    QTabWidget* pages = nullptr;
    QWidget* TabShadow = nullptr;
    QWidget* TabText = nullptr;
    QWidget* TabFill = nullptr;
    QWidget* TabLine = nullptr;
    QWidget* TabImage = nullptr;

    QSpinBox* shadowXSpin = nullptr;     // ShadowOffsetX, -10..10
    QSpinBox* shadowYSpin = nullptr;     // ShadowOffsetY, -10..10
    QSpinBox* shadowBlurSpin = nullptr;  // ShadowBlur, 0..10
    ColorPanel* shadowColourPanel = nullptr;
    QCheckBox* shadowCheck = nullptr;

    QWidget* textPanel = nullptr;  // everything of the Text page
    QLineEdit* textEdit = nullptr;
    FontList* fontList = nullptr;
    QSpinBox* fontHeightSpin = nullptr;  // Font.Height, 8..300
    // Style toggles: a style is on while its button is checked (not flat).
    QToolButton* boldButton = nullptr;
    QToolButton* italicButton = nullptr;
    QToolButton* underlineButton = nullptr;
    TextBoxControls* boxControls = nullptr;  // Box, alignments, fitting, spacing, outline
    // Names the characters of the text no font here has (drawn as empty
    // boxes); hidden when there are none.
    QLabel* missingGlyphsLabel = nullptr;

    ColorPanel* fillColourPanel = nullptr;      // Font.Color and FillColor
    QComboBox* gradientCombo = nullptr;         // "None", "Linear", "Radial"
    QLabel* gradientArrowLabel = nullptr;       // "=>"
    ColorPanel* gradientColourPanel = nullptr;  // GradientColor
    QLabel* gradientScaleLabel = nullptr;       // "scale"
    QSlider* gradientScaleSlider = nullptr;     // GradientScale, 0..200
    QDial* gradientAngleDial = nullptr;         // 0..360, 0 at the bottom; KnobFromAngle

    ColorPanel* lineColourPanel = nullptr;
    LineWidthList* lineWidthList = nullptr;  // LineWidth = entry index
    QLabel* cornerRadiusLabel = nullptr;     // "Round corner"
    QSpinBox* cornerRadiusSpin = nullptr;    // CornerRadius, 0..CornerLimit
    QSlider* cornerRadiusSlider = nullptr;   // kept equal to cornerRadiusSpin

    QSlider* hueSlider = nullptr;         // Hue
    QSlider* saturationSlider = nullptr;  // -Saturation
    QSlider* lightnessSlider = nullptr;   // -Lightness
    QSlider* opacitySlider = nullptr;     // Opacity
    // A picture's fit in its box and its corners (pictures only).
    QComboBox* fitCombo = nullptr;       // FitMode: "Stretch", "Contain", "Cover"
    QSpinBox* focusXSpin = nullptr;      // FocusX, 0..100
    QSpinBox* focusYSpin = nullptr;      // FocusY, 0..100
    QSpinBox* clipRadiusSpin = nullptr;  // ClipRadius, -1 ("Ellipse") .. kMaxClipRadius

    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    // ----- change handlers (each returns at once while Updating) -----
    void TextChange();
    void StyleButtonClick();  // the button has already toggled itself
    void ColourPanelClick(ColorPanel* panel);
    void GradientKindChange();
    void GradientAngleChange();
    void LineWidthChange();
    void CornerRadiusSpinChange();
    void CornerRadiusSliderChange();
    void ImageSliderChange();
    void FitChange();

    // The title bar's close: settles pending edits; the window always closes.
    bool FormCloseQuery();

public slots:
    // Esc and any other rejection run Cancel.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    // Fills the font list, the project's own families first, when they
    // changed since it was last filled.
    void ListFamilies();
    std::vector<std::string> ownFamilies_;
    void NameControls();
    void BuildShadowPage();
    void BuildTextPage();
    void BuildFillPage();
    void BuildLinePage();
    void BuildImagePage();
    void ConnectHandlers();
    void WatchKeys();
    // Index of the entry being edited: Selected, or -1 for the template.
    int EditedIndex() const;
    TElement& Edited();
    const TElement& Edited() const;
    const TElement& Backup() const;
    // The "Image" sliders' values into `e`; a slider at the end of its range
    // for a value beyond it leaves that value as loaded.
    void TakeImageTracks(TElement& e) const;
    // The fit and corner controls' values into a picture `e`.
    void TakeFitControls(TElement& e) const;
    void ShowGradientControls();
    // The notice of missing characters for the element as last drawn.
    void ShowMissingGlyphs();
    void SetCornerLimit(int limit);
    void NotifyChanged();
    void ClearMenuCheck();

    Document& doc_;
    Prompts& prompts_;
    // The text as loaded into textEdit and the element's own bytes for it, so
    // that an untouched text keeps its bytes exactly.
    QString loadedText_;
    std::string loadedSource_;
};

}  // namespace vesk
