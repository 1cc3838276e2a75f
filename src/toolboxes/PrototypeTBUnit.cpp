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
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include "document/Document.h"
#include "prompts/Prompts.h"
#include "toolboxes/ToolboxControls.h"

namespace vesk {

namespace {

constexpr int kClientWidth = 271;
constexpr int kClientHeight = 238;
// Page control and buttons as laid out for the client size above; the page
// control follows all four edges, the buttons the left and bottom edges.
constexpr QRect kPageControl{8, 8, 257, 179};
constexpr QRect kOkButton{16, 199, 88, 29};
constexpr QRect kCancelButton{120, 199, 83, 29};

QSpinBox* Spin(QWidget* parent, int min, int max, int value) {
    auto* s = new QSpinBox(parent);
    s->setRange(min, max);
    s->setValue(value);
    s->setMinimumWidth(56);
    return s;
}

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

QGridLayout* PageGrid(QWidget* page) {
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(8, 8, 8, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    return grid;
}

void KeepPlaceWhenHidden(QWidget* w) {
    QSizePolicy p = w->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    w->setSizePolicy(p);
}

}  // namespace

TPrototypeTB::TPrototypeTB(QWidget* owner, Document& doc, Prompts& prompts)
    : QDialog(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      doc_(doc),
      prompts_(prompts) {
    setObjectName(QStringLiteral("PrototypeTB"));
    setWindowTitle(QStringLiteral("Properties"));
    setSizeGripEnabled(false);

    PC1 = new QTabWidget(this);
    PC1->setObjectName(QStringLiteral("PC1"));
    auto* tabs = new CompactTabs;
    tabs->setParent(PC1);
    PC1->tabBar()->setStyle(tabs);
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

    setMinimumSize(kClientWidth, kClientHeight);
    resize(kClientWidth, kClientHeight);
    ConnectHandlers();
    WatchKeys();
    FormCreate();
}

void TPrototypeTB::BuildShadowPage() {
    TabShadow = new QWidget;
    TabShadow->setObjectName(QStringLiteral("TabShadow"));
    auto* grid = PageGrid(TabShadow);
    XSpin = Spin(TabShadow, -10, 10, 5);
    YSpin = Spin(TabShadow, -10, 10, 5);
    RSpin = Spin(TabShadow, 0, 10, 5);
    ShadowColEdit = new ColorPanel(TabShadow);
    ShadowCheck = new QCheckBox(QStringLiteral("Active"), TabShadow);
    ShadowCheck->setChecked(true);
    grid->addWidget(new QLabel(QStringLiteral("X offset"), TabShadow), 0, 0);
    grid->addWidget(XSpin, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Y offset"), TabShadow), 1, 0);
    grid->addWidget(YSpin, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Radius"), TabShadow), 2, 0);
    grid->addWidget(RSpin, 2, 1);
    grid->setColumnMinimumWidth(2, 12);
    grid->addWidget(new QLabel(QStringLiteral("Shadow color"), TabShadow), 0, 3);
    grid->addWidget(ShadowColEdit, 1, 3, Qt::AlignLeft);
    grid->addWidget(ShadowCheck, 2, 3);
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(3, 1);
    PC1->addTab(TabShadow, QStringLiteral("Shadow"));
}

void TPrototypeTB::BuildTextPage() {
    TabText = new QWidget;
    TabText->setObjectName(QStringLiteral("TabText"));
    auto* outer = new QHBoxLayout(TabText);
    outer->setContentsMargins(0, 0, 0, 0);
    Panel2 = new QWidget(TabText);  // borderless: enabled or disabled as a whole
    outer->addWidget(Panel2);
    auto* grid = PageGrid(Panel2);
    XEdit = new QLineEdit(QStringLiteral("DaroVU"), Panel2);
    Fonts = new FontList(Panel2);
    HSpin = Spin(Panel2, 8, 300, 32);
    SpeedBold = StyleButton(Panel2, QStringLiteral("B"), [](QFont& f) { f.setBold(true); });
    SpeedItalic = StyleButton(Panel2, QStringLiteral("I"), [](QFont& f) { f.setItalic(true); });
    SpeedUnderline = StyleButton(Panel2, QStringLiteral("U"), [](QFont& f) { f.setUnderline(true); });
    grid->addWidget(new QLabel(QStringLiteral("Text"), Panel2), 0, 0);
    grid->addWidget(XEdit, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Font"), Panel2), 1, 0);
    grid->addWidget(Fonts, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Height"), Panel2), 2, 0);
    grid->addWidget(HSpin, 2, 1);
    auto* styles = new QHBoxLayout;
    styles->setSpacing(2);
    styles->addWidget(SpeedBold);
    styles->addWidget(SpeedItalic);
    styles->addWidget(SpeedUnderline);
    styles->addStretch(1);
    grid->addLayout(styles, 2, 2);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(3, 1);
    PC1->addTab(TabText, QStringLiteral("Text"));
}

void TPrototypeTB::BuildFillPage() {
    TabFill = new QWidget;
    TabFill->setObjectName(QStringLiteral("TabFill"));
    auto* grid = PageGrid(TabFill);
    ShColEdit1 = new ColorPanel(TabFill);
    GradientCB = new QComboBox(TabFill);
    GradientCB->addItems({QStringLiteral("None"), QStringLiteral("Linear"), QStringLiteral("Radial")});
    gradLabel = new QLabel(QStringLiteral("=>"), TabFill);
    ShColEdit2 = new ColorPanel(TabFill);
    ShColEdit2->SetColor(0xFFFFFF);
    ScaleLabel = new QLabel(QStringLiteral("scale"), TabFill);
    TB2 = Track(TabFill, 0, 200, 100, 0);
    KnobG = new QDial(TabFill);
    KnobG->setRange(0, 360);
    KnobG->setWrapping(true);  // the minimum sits at the bottom of the dial
    KnobG->setNotchesVisible(true);
    KnobG->setNotchTarget(8);
    KnobG->setTracking(true);
    KnobG->setValue(270);
    KnobG->setFixedSize(64, 64);
    for (QWidget* w : {static_cast<QWidget*>(gradLabel), static_cast<QWidget*>(ShColEdit2),
                       static_cast<QWidget*>(ScaleLabel), static_cast<QWidget*>(TB2), static_cast<QWidget*>(KnobG)})
        KeepPlaceWhenHidden(w);

    // Colours and the gradient list above; the scale and the knob below.
    grid->addWidget(new QLabel(QStringLiteral("Fill color"), TabFill), 0, 0);
    grid->addWidget(ShColEdit1, 0, 1, 1, 2, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("Gradient"), TabFill), 1, 0);
    auto* gradient = new QHBoxLayout;
    gradient->setSpacing(4);
    gradient->addWidget(GradientCB);
    gradient->addWidget(gradLabel);
    gradient->addWidget(ShColEdit2);
    gradient->addStretch(1);
    grid->addLayout(gradient, 1, 1, 1, 2);
    grid->addWidget(ScaleLabel, 2, 0);
    grid->addWidget(TB2, 2, 1);
    grid->addWidget(KnobG, 2, 2, 2, 1, Qt::AlignRight | Qt::AlignTop);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
    PC1->addTab(TabFill, QStringLiteral("Fill"));
}

void TPrototypeTB::BuildLinePage() {
    TabLine = new QWidget;
    TabLine->setObjectName(QStringLiteral("TabLine"));
    auto* grid = PageGrid(TabLine);
    LineColorEdit = new ColorPanel(TabLine);
    LineColorEdit->SetColor(0x008000);  // green
    LWidthCB = new LineWidthList(TabLine);
    LWidthCB->SetPenColor(ToQColor(LineColorEdit->Color()));
    HeightLabel6 = new QLabel(QStringLiteral("Round corner"), TabLine);
    RSpin1 = Spin(TabLine, 0, 0, 0);
    CornerTrack = Track(TabLine, 0, 0, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Line color"), TabLine), 0, 0);
    grid->addWidget(LineColorEdit, 0, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("Line width"), TabLine), 1, 0);
    grid->addWidget(LWidthCB, 1, 1, Qt::AlignLeft);
    grid->addWidget(HeightLabel6, 2, 0);
    grid->addWidget(RSpin1, 2, 1, Qt::AlignLeft);
    grid->addWidget(CornerTrack, 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(4, 1);
    PC1->addTab(TabLine, QStringLiteral("Line"));
}

void TPrototypeTB::BuildImagePage() {
    TabImage = new QWidget;
    TabImage->setObjectName(QStringLiteral("TabImage"));
    auto* grid = PageGrid(TabImage);
    grid->setVerticalSpacing(0);
    HueTrack = Track(TabImage, -100, 100, 0, 100);
    SatTrack = Track(TabImage, -100, 100, 0, 100);
    LightTrack = Track(TabImage, -100, 100, 0, 100);
    OpacityTrack = Track(TabImage, 0, 100, 100, 10);
    OpacityTrack->setSingleStep(10);
    OpacityTrack->setPageStep(10);
    const char* names[] = {"Hue", "Saturation", "Lightness", "Opacity"};
    QSlider* tracks[] = {HueTrack, SatTrack, LightTrack, OpacityTrack};
    for (int i = 0; i < 4; ++i) {
        // Level with the groove: the ticks hang below it.
        grid->addWidget(new QLabel(QString::fromLatin1(names[i]), TabImage), i, 0, Qt::AlignLeft | Qt::AlignTop);
        grid->addWidget(tracks[i], i, 1);
    }
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(4, 1);
    PC1->addTab(TabImage, QStringLiteral("Image"));
}

void TPrototypeTB::ConnectHandlers() {
    for (QSpinBox* s : {XSpin, YSpin, RSpin, HSpin})
        connect(s, &QSpinBox::valueChanged, this, &TPrototypeTB::XEditChange);
    connect(ShadowCheck, &QCheckBox::toggled, this, &TPrototypeTB::XEditChange);
    connect(Fonts, &QComboBox::currentIndexChanged, this, &TPrototypeTB::XEditChange);
    connect(XEdit, &QLineEdit::textChanged, this, &TPrototypeTB::XEditChange);
    for (QToolButton* b : {SpeedBold, SpeedItalic, SpeedUnderline})
        connect(b, &QToolButton::clicked, this, &TPrototypeTB::SpeedBoldClick);
    for (ColorPanel* p : {ShadowColEdit, ShColEdit1, ShColEdit2, LineColorEdit})
        connect(p, &ColorPanel::clicked, this, [this, p] { ShColEdit1Click(p); });
    connect(GradientCB, &QComboBox::currentIndexChanged, this, &TPrototypeTB::GradientCBChange);
    connect(TB2, &QSlider::valueChanged, this, &TPrototypeTB::GradientCBChange);
    connect(KnobG, &QDial::valueChanged, this, &TPrototypeTB::KnobGValueChanged);
    connect(LWidthCB, &QComboBox::currentIndexChanged, this, &TPrototypeTB::LWidthCBChange);
    connect(RSpin1, &QSpinBox::valueChanged, this, &TPrototypeTB::RSpin1Change);
    connect(CornerTrack, &QSlider::valueChanged, this, &TPrototypeTB::CornerTrackChange);
    for (QSlider* t : {HueTrack, SatTrack, LightTrack, OpacityTrack})
        connect(t, &QSlider::valueChanged, this, &TPrototypeTB::HueTrackChange);
    connect(OKButton, &QPushButton::clicked, this, &TPrototypeTB::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TPrototypeTB::CancelButtonClick);
}

// The window sees key presses before its controls, so Esc cancels from any
// of them (an open drop-down list, a window of its own, keeps its Esc).
void TPrototypeTB::WatchKeys() {
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

bool TPrototypeTB::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* w = qobject_cast<QWidget*>(watched);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && w && w->window() == this) {
            CancelButtonClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TPrototypeTB::FormCreate() {
    Updating = true;
    OnElementChanged = nullptr;
    Fonts->clear();
    Fonts->addItems(QFontDatabase::families());
    Fonts->setCurrentIndex(-1);
    GradientCB->setCurrentIndex(0);
    LWidthCB->setCurrentIndex(1);
    FirstShow = true;
    for (QSlider* t : {HueTrack, SatTrack, LightTrack}) {
        t->setRange(-100, 100);
        t->setValue(0);
        t->setTickInterval(100);
    }
    OpacityTrack->setValue(100);
    Updating = false;
    ShowGradientControls();
}

void TPrototypeTB::ShowPage(int page) {
    if (page >= 0 && page < kPageCount) PC1->setCurrentIndex(page);
}

int TPrototypeTB::Page() const { return PC1->currentIndex(); }

void TPrototypeTB::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int dw = width() - kClientWidth;
    const int dh = height() - kClientHeight;
    PC1->setGeometry(kPageControl.adjusted(0, 0, dw, dh));
    OKButton->setGeometry(kOkButton.translated(0, dh));
    CancelButton->setGeometry(kCancelButton.translated(0, dh));
}

// ----- change handlers -----

void TPrototypeTB::XEditChange() {
    if (Updating) return;
    ApplyToElement();
}

void TPrototypeTB::SpeedBoldClick() { XEditChange(); }

void TPrototypeTB::KnobGValueChanged() { XEditChange(); }

void TPrototypeTB::LWidthCBChange() { XEditChange(); }

void TPrototypeTB::ShColEdit1Click(ColorPanel* panel) {
    if (Updating || !panel) return;
    const std::optional<int32_t> chosen = prompts_.PickColor(this, panel->Color());
    if (!chosen) return;
    panel->SetColor(*chosen);
    if (panel == LineColorEdit) LWidthCB->SetPenColor(ToQColor(*chosen));
    XEditChange();
}

void TPrototypeTB::ShowGradientControls() {
    const int g = GradientCB->currentIndex();
    for (QWidget* w : {static_cast<QWidget*>(ShColEdit2), static_cast<QWidget*>(gradLabel),
                       static_cast<QWidget*>(TB2), static_cast<QWidget*>(ScaleLabel)})
        w->setVisible(g > 0);
    KnobG->setVisible(g == 1);
}

void TPrototypeTB::GradientCBChange() {
    ShowGradientControls();
    if (!Updating) ApplyToElement();
}

void TPrototypeTB::RSpin1Change() {
    if (Updating) return;
    Updating = true;
    CornerTrack->setValue(RSpin1->value());
    ApplyToElement();
    Updating = false;
}

void TPrototypeTB::CornerTrackChange() {
    if (Updating) return;
    Updating = true;
    RSpin1->setValue(CornerTrack->value());
    ApplyToElement();
    Updating = false;
}

void TPrototypeTB::SetCornerLimit(int limit) {
    RSpin1->setRange(0, limit);
    CornerTrack->setRange(0, RSpin1->maximum());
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
    SettlePendingEdits();
    return true;
}

void TPrototypeTB::closeEvent(QCloseEvent* event) {
    FormCloseQuery();
    if (isVisible()) done(QDialog::Rejected);
    event->accept();
}

void TPrototypeTB::reject() { CancelButtonClick(); }

}  // namespace vesk
