/*
 * Provides the Align dialog, whose two lists give a horizontal and a vertical mode as indices, and
 * AlignElements, which moves selected elements to match a reference element. Horizontal() and
 * Vertical() return the current list indices, which are the modes AlignElements takes.
 * AlignMemberCount counts only the multi-selection members that are valid indices.
 */
#include "editor/AlignUnit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <cstdint>
#include <limits>

#include "document/Document.h"

namespace vesk {

TAlignForm::TAlignForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("AlignForm"));
    setWindowTitle(QStringLiteral("Align Elements"));
    setFixedSize(189, 116);

    horizontalLabel = new QLabel(QStringLiteral("Horizontal"), this);
    horizontalLabel->setObjectName(QStringLiteral("Label1"));
    horizontalCombo = new QComboBox(this);
    horizontalCombo->setObjectName(QStringLiteral("HCB"));
    horizontalCombo->addItems(
        {QStringLiteral("None"), QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")});
    verticalLabel = new QLabel(QStringLiteral("Vertical"), this);
    verticalLabel->setObjectName(QStringLiteral("Label2"));
    verticalCombo = new QComboBox(this);
    verticalCombo->setObjectName(QStringLiteral("VCB"));
    verticalCombo->addItems(
        {QStringLiteral("None"), QStringLiteral("Top"), QStringLiteral("Center"), QStringLiteral("Bottom")});
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("Apply"));
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("Cancel"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(horizontalLabel, 0, 0);
    grid->addWidget(horizontalCombo, 0, 1);
    grid->addWidget(verticalLabel, 1, 0);
    grid->addWidget(verticalCombo, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    grid->addLayout(buttons, 2, 0, 1, 2);

    // Escape rejects, as in every QDialog.
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Starts both lists at "None"; afterwards the lists are reset only when FormCreate is called
    // again.
    FormCreate();
}

void TAlignForm::FormCreate() {
    horizontalCombo->setCurrentIndex(0);
    verticalCombo->setCurrentIndex(0);
}

int TAlignForm::Horizontal() const { return horizontalCombo->currentIndex(); }
int TAlignForm::Vertical() const { return verticalCombo->currentIndex(); }

void TAlignForm::showEvent(QShowEvent* event) {
    if (QWidget* owner = parentWidget()) {
        const QRect area = owner->frameGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    QDialog::showEvent(event);
}

int AlignMemberCount(const Document& doc) {
    int n = 0;
    // Members that are no longer valid indices are skipped, so the count can be smaller than
    // MultiSelection's size.
    for (int k : doc.MultiSelection)
        if (doc.IsValidIndex(k)) ++n;
    return n;
}

namespace {

// Positions come from command lines and may be anything: keep sums in range.
int32_t Fit(int64_t v) {
    // Sums are worked out in 64 bits and clamped to the 32-bit range instead of wrapping.
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

void AlignElements(Document& doc, int horizontal, int vertical) {
    if (doc.Selected == -1) {
        if (doc.MultiSelection.empty()) return;
        // The set is ordered, so begin() is the lowest member index.
        doc.Selected = *doc.MultiSelection.begin();
    }
    // When this check stops the alignment, Selected still keeps the member chosen above.
    if (!doc.IsValidIndex(doc.Selected)) return;
    const TElement& r = doc.Elements[doc.Selected];
    for (int k : doc.MultiSelection) {  // std::set: ascending
        // The reference element itself stays where it is, and stale indices are passed over.
        if (k == doc.Selected || !doc.IsValidIndex(k)) continue;
        TElement& e = doc.Elements[k];
        switch (horizontal) {
        case 1: e.Left = r.Left; break;
        // Centres on the reference with truncating division: reference Left 100, Width 50 and
        // element Width 20 give 100 + 25 - 10 = 115.
        case 2: e.Left = Fit(int64_t(r.Left) + r.Width / 2 - e.Width / 2); break;
        // Lines up the right edges: with the same numbers, 100 + 50 - 20 = 130, so both right
        // edges are at 150.
        case 3: e.Left = Fit(int64_t(r.Left) + r.Width - e.Width); break;
        default: break;
        }
        switch (vertical) {
        case 1: e.Top = r.Top; break;
        // Vertical centring works like the horizontal case, using Top and Height.
        case 2: e.Top = Fit(int64_t(r.Top) + r.Height / 2 - e.Height / 2); break;
        case 3: e.Top = Fit(int64_t(r.Top) + r.Height - e.Height); break;
        default: break;
        }
    }
}

}  // namespace vesk
