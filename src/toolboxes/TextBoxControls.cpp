/*
 * Edits a text element's box settings in one widget and keeps its controls consistent with the
 * stored TTextBox. Load fills every control from a box, Apply reads them back against the box as
 * loaded, and UpdateEnabled greys out whatever the box switch makes meaningless. The constructor
 * builds a four-column grid of rows and forwards every user edit as the single changed() signal.
 * Load's setters fire the same control signals as the user does, so a receiver of changed() must
 * tell the two apart itself.
 */
#include "toolboxes/TextBoxControls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "toolboxes/ToolboxControls.h"

namespace vesk {

namespace {

// Where a box switched on starts when its text has no width yet.
constexpr int kStartWidth = 200;
constexpr int kSpinWidth = 60;
// What shrinking to fit offers to shrink to when first switched on.
constexpr int kDefaultFitMin = 12;

// Every numeric field of the box goes through here so all share one width and carry an object
// name.
QSpinBox* Spin(QWidget* parent, int min, int max, const char* name, const QString& suffix = {}) {
    auto* s = new QSpinBox(parent);
    s->setRange(min, max);
    s->setSuffix(suffix);
    s->setObjectName(QLatin1String(name));
    s->setMaximumWidth(kSpinWidth);  // the page is narrow
    return s;
}

// Builds one exclusive group of checkable buttons with ids 0, 1, 2… in the order of `letters`.
// Each button's object name is `name` plus its id, e.g. "HAlign0" to "HAlign3" for the four
// horizontal ones.
QButtonGroup* Toggles(QWidget* parent, QHBoxLayout* row, std::initializer_list<const char*> letters, const char* name) {
    auto* group = new QButtonGroup(parent);
    group->setExclusive(true);
    int id = 0;
    for (const char* letter : letters) {
        auto* b = new QToolButton(parent);
        b->setText(QLatin1String(letter));
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setFixedSize(22, 22);
        b->setObjectName(QLatin1String(name) + QString::number(id));
        group->addButton(b, id++);
        row->addWidget(b);
    }
    return group;
}

// An id with no button does nothing, so whichever button was checked before stays checked.
void Check(QButtonGroup* group, int id) {
    if (QAbstractButton* b = group->button(id)) b->setChecked(true);
}

}  // namespace

TextBoxControls::TextBoxControls(QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 4, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(4);

    const auto label = [this](const char* text) { return new QLabel(QLatin1String(text), this); };
    int row = 0;
    // A row of two settings, each a name (or check box) and its value.
    const auto addRow = [&](QWidget* head, QWidget* value, QWidget* head2, QWidget* value2, const char* tip) {
        QWidget* const all[] = {head, value, head2, value2};
        for (int column = 0; column < 4; ++column)
            if (all[column]) grid->addWidget(all[column], row, column);
        head->setToolTip(QLatin1String(tip));
        ++row;
    };

    boxCheck = new QCheckBox(QStringLiteral("Box"), this);
    boxCheck->setObjectName(QStringLiteral("BoxCheck"));
    widthSpin = Spin(this, 1, kMaxTextBoxSide, "BoxWidthSpin");
    heightSpin = Spin(this, 0, kMaxTextBoxSide, "BoxHeightSpin");
    heightSpin->setSpecialValueText(QStringLiteral("grows"));
    addRow(boxCheck, widthSpin, label("x"), heightSpin, "The text flows in a box of this width and height");

    auto* aligns = new QHBoxLayout;
    aligns->setSpacing(1);
    horizontal = Toggles(this, aligns, {"L", "C", "R", "J"}, "HAlign");
    aligns->addSpacing(6);
    vertical = Toggles(this, aligns, {"T", "M", "B"}, "VAlign");
    aligns->addStretch(1);
    // The alignment row spans all five columns, including the stretching fifth one.
    grid->addLayout(aligns, row++, 0, 1, 5);

    fitCheck = new QCheckBox(QStringLiteral("Fit"), this);
    fitCheck->setObjectName(QStringLiteral("FitCheck"));
    fitMinSpin = Spin(this, 1, kMaxTextBoxSide, "FitMinSpin");
    fitMinSpin->setValue(kDefaultFitMin);
    maxLinesSpin = Spin(this, 0, kMaxTextBoxSide, "MaxLinesSpin");
    maxLinesSpin->setSpecialValueText(QStringLiteral("all"));
    addRow(fitCheck, fitMinSpin, label("Lines"), maxLinesSpin,
           "Shrink to fit, down to this height; at most this many lines shown");

    lineHeightSpin = Spin(this, kMinTextLineHeight, kMaxTextLineHeight, "LineHeightSpin", QStringLiteral(" %"));
    letterSpacingSpin = new QDoubleSpinBox(this);
    letterSpacingSpin->setObjectName(QStringLiteral("LetterSpacingSpin"));
    letterSpacingSpin->setDecimals(1);
    letterSpacingSpin->setSingleStep(0.5);
    letterSpacingSpin->setRange(-kMaxLetterSpacing / 10.0, kMaxLetterSpacing / 10.0);
    letterSpacingSpin->setSuffix(QStringLiteral(" px"));
    letterSpacingSpin->setMaximumWidth(kSpinWidth);
    addRow(label("Line"), lineHeightSpin, label("Space"), letterSpacingSpin,
           "Line height, in percent of the font's; letter spacing");

    outlineWidthSpin = Spin(this, 0, kMaxOutlineWidth, "OutlineWidthSpin", QStringLiteral(" px"));
    outlineColourPanel = new ColorPanel(this);
    outlineColourPanel->setObjectName(QStringLiteral("OutlineColEdit"));
    addRow(label("Outline"), outlineWidthSpin, nullptr, outlineColourPanel, "The outline's width and colour");
    grid->setColumnStretch(4, 1);

    // The enabled states are updated before changed() goes out, so a receiver already sees the new
    // enabled state.
    for (QCheckBox* c : {boxCheck, fitCheck})
        connect(c, &QCheckBox::toggled, this, [this] {
            UpdateEnabled();
            emit changed();
        });
    for (QSpinBox* s : {widthSpin, heightSpin, fitMinSpin, maxLinesSpin, lineHeightSpin, outlineWidthSpin})
        connect(s, &QSpinBox::valueChanged, this, &TextBoxControls::changed);
    connect(letterSpacingSpin, &QDoubleSpinBox::valueChanged, this, &TextBoxControls::changed);
    for (QButtonGroup* g : {horizontal, vertical})
        connect(g, &QButtonGroup::idClicked, this, &TextBoxControls::changed);
    // Starts from a default box with no text width, so the width field shows kStartWidth.
    Load(TTextBox{}, 0);
}

void TextBoxControls::Load(const TTextBox& box, int32_t width) {
    boxCheck->setChecked(box.Flows());
    // With the box off, the spin offers a starting width: the text's own if positive, else
    // kStartWidth (a zero-width text shows 200).
    ShowInRange(widthSpin, box.Flows() ? box.Width : width > 0 ? width : kStartWidth);
    ShowInRange(heightSpin, box.Height);
    Check(horizontal, box.HAlign);
    Check(vertical, box.VAlign);
    fitCheck->setChecked(box.FitMinHeight != 0);
    // The spin shows the magnitude only; Apply restores the sign. When the fit is off the spin
    // keeps its previous value, at first kDefaultFitMin.
    if (box.FitMinHeight != 0) ShowInRange(fitMinSpin, std::abs(int64_t(box.FitMinHeight)));
    ShowInRange(maxLinesSpin, box.MaxLines);
    ShowInRange(lineHeightSpin, box.LineHeight);
    // The stored spacing is in tenths of a pixel; 15 shows as 1.5 px.
    letterSpacingSpin->setValue(box.LetterSpacing / 10.0);
    ShowInRange(outlineWidthSpin, box.OutlineWidth);
    outlineColourPanel->SetColor(box.OutlineColor);
    UpdateEnabled();
}

void TextBoxControls::Apply(TTextBox& box, const TTextBox& loaded) const {
    // A switched-off box is stored as width 0; a switched-on one is at least 1 wide.
    box.Width = boxCheck->isChecked() ? int32_t(std::max<int64_t>(Kept(widthSpin, loaded.Width), 1)) : 0;
    box.Height = int32_t(Kept(heightSpin, loaded.Height));
    // checkedId is -1 when no button is checked, and then the alignment already in `box` stays.
    if (horizontal->checkedId() >= 0) box.HAlign = horizontal->checkedId();
    if (vertical->checkedId() >= 0) box.VAlign = vertical->checkedId();
    // The smallest height keeps the sign it was loaded with.
    const int64_t magnitude = std::abs(int64_t(loaded.FitMinHeight));
    const int32_t sign = loaded.FitMinHeight < 0 ? -1 : 1;
    // Fit off stores 0. If the loaded height was nonzero, its sign is kept: loaded -20 with the
    // spin at 15 gives -15. If the loaded height was 0, the spin's value is stored as positive.
    box.FitMinHeight = !fitCheck->isChecked() ? 0
                       : magnitude > 0        ? int32_t(sign * Kept(fitMinSpin, magnitude))
                                              : fitMinSpin->value();
    box.MaxLines = int32_t(Kept(maxLinesSpin, loaded.MaxLines));
    box.LineHeight = int32_t(Kept(lineHeightSpin, loaded.LineHeight));
    // Rounding rather than truncating turns 1.5 px back into exactly 15 tenths.
    const int32_t tenths = int32_t(std::lround(letterSpacingSpin->value() * 10));
    // A loaded spacing beyond ±kMaxLetterSpacing shows clamped at the range's end. If the spin
    // still reads that end, the loaded value is written back unchanged instead of the clamped one.
    box.LetterSpacing = tenths == std::clamp(loaded.LetterSpacing, -kMaxLetterSpacing, kMaxLetterSpacing)
                            ? loaded.LetterSpacing
                            : tenths;
    box.OutlineWidth = int32_t(Kept(outlineWidthSpin, loaded.OutlineWidth));
    box.OutlineColor = outlineColourPanel->Color();
}

void TextBoxControls::UpdateEnabled() {
    const bool on = boxCheck->isChecked();
    // Letter spacing and the outline stay usable without a box; all other box settings need it.
    for (QWidget* w : std::initializer_list<QWidget*>{widthSpin, heightSpin, fitCheck, maxLinesSpin, lineHeightSpin})
        w->setEnabled(on);
    for (QAbstractButton* b : horizontal->buttons() + vertical->buttons()) b->setEnabled(on);
    // The smallest height is only editable when both the box and fitting are on.
    fitMinSpin->setEnabled(on && fitCheck->isChecked());
}

}  // namespace vesk
