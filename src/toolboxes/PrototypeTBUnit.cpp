// The Properties toolbox window: its controls, their change handlers and the
// window events. Loading, previewing and recording are in PrototypeApply.cpp.
#include "toolboxes/PrototypeTBUnit.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDial>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include "document/Document.h"
#include "prompts/Prompts.h"
#include "render/MissingGlyphs.h"
#include "toolboxes/TextBoxControls.h"
#include "toolboxes/ToolboxControls.h"

namespace vesk {

namespace {

// These are the client size the fixed rectangles below are laid out for. resizeEvent grows or
// moves them by the difference from this size.
constexpr int kClientWidth = 271;
constexpr int kClientHeight = 238;
// Page control and buttons as laid out for the client size above; the page
// control follows all four edges, the buttons the left and bottom edges.
constexpr QRect kPageControl{8, 8, 257, 179};
constexpr QRect kOkButton{16, 199, 88, 29};
constexpr QRect kCancelButton{120, 199, 83, 29};

// The range is set before the value. Otherwise the value would first be clamped to QSpinBox's
// default range of 0 to 99.
QSpinBox* Spin(QWidget* parent, int min, int max, int value) {
    auto* s = new QSpinBox(parent);
    s->setRange(min, max);
    s->setValue(value);
    s->setMinimumWidth(56);
    return s;
}

// A tickInterval of 0 leaves the slider without ticks.
QSlider* Track(QWidget* parent, int min, int max, int value, int tickInterval) {
    auto* t = new QSlider(Qt::Horizontal, parent);
    t->setRange(min, max);
    t->setValue(value);
    if (tickInterval > 0) {
        t->setTickPosition(QSlider::TicksBelow);
        t->setTickInterval(tickInterval);
    }
    return t;
}

// The letter is drawn in its own style, such as bold for B. The checked state is what Flat and
// SetFlat read and write.
QToolButton* StyleButton(QWidget* parent, const QString& letter, void (*style)(QFont&)) {
    auto* b = new QToolButton(parent);
    b->setText(letter);
    QFont f = b->font();
    style(f);
    b->setFont(f);
    b->setCheckable(true);
    b->setAutoRaise(true);  // flat while off
    b->setFixedSize(24, 24);
    return b;
}

// Tabs with less padding, so that the five page names fit the narrow window.
class CompactTabs : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_TabBarTabHSpace) return 12;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// This is the grid every page uses, so the pages share their margins and spacing.
QGridLayout* PageGrid(QWidget* page) {
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(8, 8, 8, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    return grid;
}

// A hidden gradient control keeps its space, so the Fill page does not reflow when
// ShowGradientControls toggles it.
void KeepPlaceWhenHidden(QWidget* w) {
    QSizePolicy p = w->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    w->setSizePolicy(p);
}

}  // namespace

// The order of steps matters. The pages and buttons must exist before NameControls and
// ConnectHandlers, WatchKeys must see every child widget, and FormCreate runs last with its own
// Updating guard.
TPrototypeTB::TPrototypeTB(QWidget* owner, Document& doc, Prompts& prompts)
    : QDialog(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      doc_(doc),
      prompts_(prompts) {
    setObjectName(QStringLiteral("PrototypeTB"));
    setWindowTitle(QStringLiteral("Properties"));
    setSizeGripEnabled(false);

    pages = new QTabWidget(this);
    auto* tabs = new CompactTabs;
    // QWidget::setStyle does not take ownership, so the style is parented to the page control to
    // be deleted with it.
    tabs->setParent(pages);
    pages->tabBar()->setStyle(tabs);
    BuildShadowPage();
    BuildTextPage();
    BuildFillPage();
    BuildLinePage();
    BuildImagePage();

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    // Enter in a field must not close the window.
    OKButton->setAutoDefault(false);
    CancelButton->setAutoDefault(false);

    // The window starts at the layout size and cannot shrink below it, so resizeEvent's
    // differences are never negative.
    setMinimumSize(kClientWidth, kClientHeight);
    resize(kClientWidth, kClientHeight);
    NameControls();
    ConnectHandlers();
    WatchKeys();
    FormCreate();
}

// The controls' Qt object names are their names in the original design, by
// which the layout and the tests may look them up.
void TPrototypeTB::NameControls() {
    // Every pair sets the object name of one control, which findChild can then look up.
    const std::pair<QObject*, const char*> names[] = {
        {pages, "PC1"},
        {shadowXSpin, "XSpin"},
        {shadowYSpin, "YSpin"},
        {shadowBlurSpin, "RSpin"},
        {shadowColourPanel, "ShadowColEdit"},
        {shadowCheck, "ShadowCheck"},
        {textPanel, "Panel2"},
        {textEdit, "XEdit"},
        {fontList, "Fonts"},
        {fontHeightSpin, "HSpin"},
        {boldButton, "SpeedBold"},
        {italicButton, "SpeedItalic"},
        {underlineButton, "SpeedUnderline"},
        {fillColourPanel, "ShColEdit1"},
        {gradientCombo, "GradientCB"},
        {gradientArrowLabel, "gradLabel"},
        {gradientColourPanel, "ShColEdit2"},
        {gradientScaleLabel, "ScaleLabel"},
        {gradientScaleSlider, "TB2"},
        {gradientAngleDial, "KnobG"},
        {lineColourPanel, "LineColorEdit"},
        {lineWidthList, "LWidthCB"},
        {cornerRadiusLabel, "HeightLabel6"},
        {cornerRadiusSpin, "RSpin1"},
        {cornerRadiusSlider, "CornerTrack"},
        {hueSlider, "HueTrack"},
        {saturationSlider, "SatTrack"},
        {lightnessSlider, "LightTrack"},
        {opacitySlider, "OpacityTrack"},
        {OKButton, "OKButton"},
        {CancelButton, "CancelButton"},
    };
    for (const auto& [control, name] : names) control->setObjectName(QLatin1String(name));
}

// The spin defaults of 5, 5 and 5 match what ApplyDefaultShadow writes. LoadFromElement overwrites
// them from the element.
void TPrototypeTB::BuildShadowPage() {
    TabShadow = new QWidget;
    TabShadow->setObjectName(QStringLiteral("TabShadow"));
    auto* grid = PageGrid(TabShadow);
    shadowXSpin = Spin(TabShadow, -10, 10, 5);
    shadowYSpin = Spin(TabShadow, -10, 10, 5);
    shadowBlurSpin = Spin(TabShadow, 0, 10, 5);
    shadowColourPanel = new ColorPanel(TabShadow);
    shadowCheck = new QCheckBox(QStringLiteral("Active"), TabShadow);
    shadowCheck->setChecked(true);
    grid->addWidget(new QLabel(QStringLiteral("X offset"), TabShadow), 0, 0);
    grid->addWidget(shadowXSpin, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Y offset"), TabShadow), 1, 0);
    grid->addWidget(shadowYSpin, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Radius"), TabShadow), 2, 0);
    grid->addWidget(shadowBlurSpin, 2, 1);
    grid->setColumnMinimumWidth(2, 12);
    grid->addWidget(new QLabel(QStringLiteral("Shadow color"), TabShadow), 0, 3);
    grid->addWidget(shadowColourPanel, 1, 3, Qt::AlignLeft);
    grid->addWidget(shadowCheck, 2, 3);
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(3, 1);
    pages->addTab(TabShadow, QStringLiteral("Shadow"));
}

void TPrototypeTB::BuildTextPage() {
    TabText = new QWidget;
    TabText->setObjectName(QStringLiteral("TabText"));
    // The outer layout has no margins, so the scroll area fills the whole tab.
    auto* outer = new QHBoxLayout(TabText);
    outer->setContentsMargins(0, 0, 0, 0);
    // The page scrolls: the box settings go on below the font.
    auto* scroll = new QScrollArea(TabText);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    textPanel = new QWidget;  // borderless: enabled or disabled as a whole
    scroll->setWidget(textPanel);
    auto* grid = PageGrid(textPanel);
    // The text is shown only until LoadFromElement sets the element's source.
    textEdit = new QLineEdit(QStringLiteral("DaroVU"), textPanel);
    fontList = new FontList(textPanel);
    fontHeightSpin = Spin(textPanel, 8, 300, 32);
    boldButton = StyleButton(textPanel, QStringLiteral("B"), [](QFont& f) { f.setBold(true); });
    italicButton = StyleButton(textPanel, QStringLiteral("I"), [](QFont& f) { f.setItalic(true); });
    underlineButton = StyleButton(textPanel, QStringLiteral("U"), [](QFont& f) { f.setUnderline(true); });
    grid->addWidget(new QLabel(QStringLiteral("Text"), textPanel), 0, 0);
    grid->addWidget(textEdit, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Font"), textPanel), 1, 0);
    grid->addWidget(fontList, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Height"), textPanel), 2, 0);
    grid->addWidget(fontHeightSpin, 2, 1);
    auto* styles = new QHBoxLayout;
    styles->setSpacing(2);
    styles->addWidget(boldButton);
    styles->addWidget(italicButton);
    styles->addWidget(underlineButton);
    styles->addStretch(1);
    grid->addLayout(styles, 2, 2);
    // The box controls' changed signal is connected to TextChange, so box edits preview like the
    // other text edits.
    boxControls = new TextBoxControls(textPanel);
    grid->addWidget(boxControls, 3, 0, 1, 3);
    missingGlyphsLabel = new QLabel(textPanel);
    missingGlyphsLabel->setWordWrap(true);
    // Plain text format keeps the glyph notice from being read as markup.
    missingGlyphsLabel->setTextFormat(Qt::PlainText);
    missingGlyphsLabel->hide();
    grid->addWidget(missingGlyphsLabel, 4, 0, 1, 3, Qt::AlignTop);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(4, 1);
    pages->addTab(TabText, QStringLiteral("Text"));
}

void TPrototypeTB::BuildFillPage() {
    TabFill = new QWidget;
    TabFill->setObjectName(QStringLiteral("TabFill"));
    auto* grid = PageGrid(TabFill);
    fillColourPanel = new ColorPanel(TabFill);
    gradientCombo = new QComboBox(TabFill);
    // Index 0 is None, 1 is Linear and 2 is Radial. ShowGradientControls shows the colour and
    // scale for any gradient, and the dial only for Linear.
    gradientCombo->addItems({QStringLiteral("None"), QStringLiteral("Linear"), QStringLiteral("Radial")});
    gradientArrowLabel = new QLabel(QStringLiteral("=>"), TabFill);
    gradientColourPanel = new ColorPanel(TabFill);
    gradientColourPanel->SetColor(0xFFFFFF);
    gradientScaleLabel = new QLabel(QStringLiteral("scale"), TabFill);
    gradientScaleSlider = Track(TabFill, 0, 200, 100, 0);
    gradientAngleDial = new QDial(TabFill);
    // 0 and 360 are both in range and wrap onto each other, and AngleFromKnob maps both to 90.
    gradientAngleDial->setRange(0, 360);
    gradientAngleDial->setWrapping(true);  // the minimum sits at the bottom of the dial
    gradientAngleDial->setNotchesVisible(true);
    gradientAngleDial->setNotchTarget(8);
    gradientAngleDial->setTracking(true);
    // Knob 270 stands for angle 0, because (270 + 450) % 360 = 0.
    gradientAngleDial->setValue(270);
    gradientAngleDial->setFixedSize(64, 64);
    for (QWidget* w : {static_cast<QWidget*>(gradientArrowLabel), static_cast<QWidget*>(gradientColourPanel),
                       static_cast<QWidget*>(gradientScaleLabel), static_cast<QWidget*>(gradientScaleSlider),
                       static_cast<QWidget*>(gradientAngleDial)})
        KeepPlaceWhenHidden(w);

    // Colours and the gradient list above; the scale and the knob below.
    grid->addWidget(new QLabel(QStringLiteral("Fill color"), TabFill), 0, 0);
    grid->addWidget(fillColourPanel, 0, 1, 1, 2, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("Gradient"), TabFill), 1, 0);
    auto* gradient = new QHBoxLayout;
    gradient->setSpacing(4);
    gradient->addWidget(gradientCombo);
    gradient->addWidget(gradientArrowLabel);
    gradient->addWidget(gradientColourPanel);
    gradient->addStretch(1);
    grid->addLayout(gradient, 1, 1, 1, 2);
    grid->addWidget(gradientScaleLabel, 2, 0);
    grid->addWidget(gradientScaleSlider, 2, 1);
    // The dial spans rows 2 and 3, next to the scale slider.
    grid->addWidget(gradientAngleDial, 2, 2, 2, 1, Qt::AlignRight | Qt::AlignTop);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
    pages->addTab(TabFill, QStringLiteral("Fill"));
}

void TPrototypeTB::BuildLinePage() {
    TabLine = new QWidget;
    TabLine->setObjectName(QStringLiteral("TabLine"));
    auto* grid = PageGrid(TabLine);
    lineColourPanel = new ColorPanel(TabLine);
    lineColourPanel->SetColor(0x008000);  // green
    lineWidthList = new LineWidthList(TabLine);
    lineWidthList->SetPenColor(ToQColor(lineColourPanel->Color()));
    cornerRadiusLabel = new QLabel(QStringLiteral("Round corner"), TabLine);
    // Both corner controls start with a range of 0 to 0, which SetCornerLimit widens for each
    // loaded element.
    cornerRadiusSpin = Spin(TabLine, 0, 0, 0);
    cornerRadiusSlider = Track(TabLine, 0, 0, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Line color"), TabLine), 0, 0);
    grid->addWidget(lineColourPanel, 0, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("Line width"), TabLine), 1, 0);
    grid->addWidget(lineWidthList, 1, 1, Qt::AlignLeft);
    grid->addWidget(cornerRadiusLabel, 2, 0);
    grid->addWidget(cornerRadiusSpin, 2, 1, Qt::AlignLeft);
    grid->addWidget(cornerRadiusSlider, 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(4, 1);
    pages->addTab(TabLine, QStringLiteral("Line"));
}

void TPrototypeTB::BuildImagePage() {
    TabImage = new QWidget;
    TabImage->setObjectName(QStringLiteral("TabImage"));
    auto* grid = PageGrid(TabImage);
    grid->setVerticalSpacing(0);
    hueSlider = Track(TabImage, -100, 100, 0, 100);
    saturationSlider = Track(TabImage, -100, 100, 0, 100);
    lightnessSlider = Track(TabImage, -100, 100, 0, 100);
    // Opacity runs from 0 to 100 in steps of 10. The three colour sliders run from -100 to 100
    // with a single tick at 0.
    opacitySlider = Track(TabImage, 0, 100, 100, 10);
    opacitySlider->setSingleStep(10);
    opacitySlider->setPageStep(10);
    const char* names[] = {"Hue", "Saturation", "Lightness", "Opacity"};
    QSlider* tracks[] = {hueSlider, saturationSlider, lightnessSlider, opacitySlider};
    for (int i = 0; i < 4; ++i) {
        // Level with the groove: the ticks hang below it.
        grid->addWidget(new QLabel(QString::fromLatin1(names[i]), TabImage), i, 0, Qt::AlignLeft | Qt::AlignTop);
        grid->addWidget(tracks[i], i, 1);
    }
    // How a picture fills its box, on one row, and its corners.
    fitCombo = new QComboBox(TabImage);
    fitCombo->addItems({QStringLiteral("Stretch"), QStringLiteral("Contain"), QStringLiteral("Cover")});
    fitCombo->setObjectName(QStringLiteral("FitCombo"));
    focusXSpin = Spin(TabImage, 0, kMaxFocus, 50);
    focusYSpin = Spin(TabImage, 0, kMaxFocus, 50);
    focusXSpin->setToolTip(QStringLiteral("Focus across: which part of a covering picture stays"));
    focusYSpin->setToolTip(QStringLiteral("Focus down"));
    fitCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (QSpinBox* spin : {focusXSpin, focusYSpin}) {
        spin->setMinimumWidth(40);
        spin->setButtonSymbols(QAbstractSpinBox::NoButtons);  // room for the names of the modes
    }
    auto* fitRow = new QHBoxLayout;
    fitRow->setSpacing(4);
    fitRow->addWidget(fitCombo);
    fitRow->addWidget(focusXSpin);
    fitRow->addWidget(focusYSpin);
    grid->addWidget(new QLabel(QStringLiteral("Fit"), TabImage), 4, 0);
    grid->addLayout(fitRow, 4, 1);
    // At its minimum, kClipEllipse, the box shows "Ellipse" instead of a number, because QSpinBox
    // shows the special value text at its minimum.
    clipRadiusSpin = Spin(TabImage, kClipEllipse, kMaxClipRadius, 0);
    clipRadiusSpin->setSpecialValueText(QStringLiteral("Ellipse"));
    clipRadiusSpin->setToolTip(QStringLiteral("Round corners in pixels; at its lowest, the ellipse of the box"));
    grid->addWidget(new QLabel(QStringLiteral("Corners"), TabImage), 5, 0);
    grid->addWidget(clipRadiusSpin, 5, 1, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(6, 1);
    pages->addTab(TabImage, QStringLiteral("Image"));
}

void TPrototypeTB::ConnectHandlers() {
    // These go through TextChange even though they are not text. Every route ends in
    // ApplyToElement, which reads every control whichever one changed.
    for (QSpinBox* s : {shadowXSpin, shadowYSpin, shadowBlurSpin, fontHeightSpin})
        connect(s, &QSpinBox::valueChanged, this, &TPrototypeTB::TextChange);
    connect(shadowCheck, &QCheckBox::toggled, this, &TPrototypeTB::TextChange);
    connect(fontList, &QComboBox::currentIndexChanged, this, &TPrototypeTB::TextChange);
    connect(textEdit, &QLineEdit::textChanged, this, &TPrototypeTB::TextChange);
    connect(boxControls, &TextBoxControls::changed, this, &TPrototypeTB::TextChange);
    for (QToolButton* b : {boldButton, italicButton, underlineButton})
        connect(b, &QToolButton::clicked, this, &TPrototypeTB::StyleButtonClick);
    // The text box's outline colour shares the same colour-picking path as the page panels.
    for (ColorPanel* p :
         {shadowColourPanel, fillColourPanel, gradientColourPanel, lineColourPanel, boxControls->outlineColourPanel})
        connect(p, &ColorPanel::clicked, this, [this, p] { ColourPanelClick(p); });
    connect(gradientCombo, &QComboBox::currentIndexChanged, this, &TPrototypeTB::GradientKindChange);
    // The scale slider goes through GradientKindChange, so it previews like the gradient list.
    connect(gradientScaleSlider, &QSlider::valueChanged, this, &TPrototypeTB::GradientKindChange);
    connect(gradientAngleDial, &QDial::valueChanged, this, &TPrototypeTB::GradientAngleChange);
    connect(lineWidthList, &QComboBox::currentIndexChanged, this, &TPrototypeTB::LineWidthChange);
    // The spin box and slider mirror each other through handlers that set Updating while copying
    // the value across.
    connect(cornerRadiusSpin, &QSpinBox::valueChanged, this, &TPrototypeTB::CornerRadiusSpinChange);
    connect(cornerRadiusSlider, &QSlider::valueChanged, this, &TPrototypeTB::CornerRadiusSliderChange);
    for (QSlider* t : {hueSlider, saturationSlider, lightnessSlider, opacitySlider})
        connect(t, &QSlider::valueChanged, this, &TPrototypeTB::ImageSliderChange);
    connect(fitCombo, &QComboBox::currentIndexChanged, this, &TPrototypeTB::FitChange);
    for (QSpinBox* s : {focusXSpin, focusYSpin, clipRadiusSpin})
        connect(s, &QSpinBox::valueChanged, this, &TPrototypeTB::FitChange);
    connect(OKButton, &QPushButton::clicked, this, &TPrototypeTB::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TPrototypeTB::CancelButtonClick);
}

// The window sees key presses before its controls, so Esc cancels from any
// of them (an open drop-down list, a window of its own, keeps its Esc).
void TPrototypeTB::WatchKeys() {
    // Only the widgets that exist at this call are filtered; a widget created later is not.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

bool TPrototypeTB::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* w = qobject_cast<QWidget*>(watched);
        // Only an Esc with no modifiers, in a widget whose top-level window is this dialog,
        // cancels, and the key is then consumed. Every other key passes on.
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && w && w->window() == this) {
            CancelButtonClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The initial control state is set with handlers muted. The width list starts at entry 1 and
// opacity at 100. The gradient visibility runs after Updating is cleared and, with None selected,
// hides the gradient controls.
void TPrototypeTB::FormCreate() {
    Updating = true;
    OnElementChanged = nullptr;
    ListFamilies();
    gradientCombo->setCurrentIndex(0);
    lineWidthList->setCurrentIndex(1);
    FirstShow = true;
    for (QSlider* t : {hueSlider, saturationSlider, lightnessSlider}) {
        t->setRange(-100, 100);
        t->setValue(0);
        t->setTickInterval(100);
    }
    opacitySlider->setValue(100);
    Updating = false;
    ShowGradientControls();
}

void TPrototypeTB::ListFamilies() {
    std::vector<std::string> own = ProjectFamilies(doc_);
    // The list is rebuilt only when it is empty or the project's families changed.
    if (fontList->count() > 0 && own == ownFamilies_) return;
    QStringList names;
    // The project's own families come first, then every system family not already listed.
    for (const std::string& family : own) names << QString::fromStdString(family);
    for (const QString& family : QFontDatabase::families())
        if (!names.contains(family)) names << family;
    ownFamilies_ = std::move(own);
    // The caller's Updating is saved and restored, so clearing the list fires no TextChange. A
    // call from inside LoadFromElement also stays muted.
    const bool updating = Updating;
    Updating = true;
    fontList->clear();
    fontList->addItems(names);
    fontList->setCurrentIndex(-1);
    Updating = updating;
}

void TPrototypeTB::ShowPage(int page) {
    // An out-of-range page is ignored.
    if (page >= 0 && page < kPageCount) pages->setCurrentIndex(page);
}

int TPrototypeTB::Page() const { return pages->currentIndex(); }

// The page control grows with the window while the buttons only move down. At width 300, dw is 29
// and the page control becomes 286 wide.
void TPrototypeTB::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int dw = width() - kClientWidth;
    const int dh = height() - kClientHeight;
    pages->setGeometry(kPageControl.adjusted(0, 0, dw, dh));
    OKButton->setGeometry(kOkButton.translated(0, dh));
    CancelButton->setGeometry(kCancelButton.translated(0, dh));
}

// ----- change handlers -----

void TPrototypeTB::TextChange() {
    // Every simple change handler ends here. Nothing is applied while controls are being filled.
    if (Updating) return;
    ApplyToElement();
}

void TPrototypeTB::StyleButtonClick() { TextChange(); }

void TPrototypeTB::GradientAngleChange() { TextChange(); }

void TPrototypeTB::LineWidthChange() { TextChange(); }

void TPrototypeTB::ColourPanelClick(ColorPanel* panel) {
    if (Updating || !panel) return;
    // A cancelled picker returns no value and leaves both the panel and the element unchanged.
    const std::optional<int32_t> chosen = prompts_.PickColor(this, panel->Color());
    if (!chosen) return;
    panel->SetColor(*chosen);
    // A new line colour also repaints the width list's samples in it.
    if (panel == lineColourPanel) lineWidthList->SetPenColor(ToQColor(*chosen));
    TextChange();
}

void TPrototypeTB::ShowMissingGlyphs() {
    const TElement& e = Edited();
    const bool missing = e.Kind == kText && !e.MissingGlyphs.empty();
    if (missing) {
        QString notice = QString::fromStdString(MissingGlyphsMessage(e.MissingGlyphs));
        // The message's first letter is upper-cased and a full stop is added.
        notice[0] = notice[0].toUpper();
        missingGlyphsLabel->setText(notice + QLatin1Char('.'));
    }
    missingGlyphsLabel->setVisible(missing);
}

void TPrototypeTB::ShowGradientControls() {
    const int g = gradientCombo->currentIndex();
    for (QWidget* w : {static_cast<QWidget*>(gradientColourPanel), static_cast<QWidget*>(gradientArrowLabel),
                       static_cast<QWidget*>(gradientScaleSlider), static_cast<QWidget*>(gradientScaleLabel)})
        w->setVisible(g > 0);
    // Only the linear gradient (index 1) shows the angle dial.
    gradientAngleDial->setVisible(g == 1);
}

void TPrototypeTB::GradientKindChange() {
    // Visibility is updated even while Updating, so loading an element shows the right gradient
    // controls.
    ShowGradientControls();
    if (!Updating) ApplyToElement();
}

void TPrototypeTB::CornerRadiusSpinChange() {
    if (Updating) return;
    // Updating stays set while the slider is moved, so its own handler returns early instead of
    // copying the value back.
    Updating = true;
    cornerRadiusSlider->setValue(cornerRadiusSpin->value());
    ApplyToElement();
    Updating = false;
}

void TPrototypeTB::CornerRadiusSliderChange() {
    if (Updating) return;
    Updating = true;
    cornerRadiusSpin->setValue(cornerRadiusSlider->value());
    ApplyToElement();
    Updating = false;
}

void TPrototypeTB::SetCornerLimit(int limit) {
    cornerRadiusSpin->setRange(0, limit);
    // The slider takes the spin box's maximum, so the two share one range.
    cornerRadiusSlider->setRange(0, cornerRadiusSpin->maximum());
}

// ----- window events -----

void TPrototypeTB::NotifyChanged() {
    if (OnElementChanged) OnElementChanged();
}

void TPrototypeTB::ClearMenuCheck() {
    if (OwnerMenuItem) OwnerMenuItem->setChecked(false);
}

void TPrototypeTB::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    NotifyChanged();  // FormShow
}

void TPrototypeTB::hideEvent(QHideEvent* event) {
    ClearMenuCheck();  // FormHide
    QDialog::hideEvent(event);
}

bool TPrototypeTB::FormCloseQuery() {
    // Closing is never refused; pending edits are settled first.
    SettlePendingEdits();
    return true;
}

void TPrototypeTB::closeEvent(QCloseEvent* event) {
    FormCloseQuery();
    // OK and Cancel already close the window through done(). This catches the case where nothing
    // was pending and the window is still shown.
    if (isVisible()) done(QDialog::Rejected);
    event->accept();
}

// Dismissing the dialog runs Cancel, so the element is restored from the snapshot.
void TPrototypeTB::reject() { CancelButtonClick(); }

}  // namespace vesk
