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

    Label1 = new QLabel(QStringLiteral("Horizontal"), this);
    HCB = new QComboBox(this);
    HCB->addItems({QStringLiteral("None"), QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")});
    Label2 = new QLabel(QStringLiteral("Vertical"), this);
    VCB = new QComboBox(this);
    VCB->addItems({QStringLiteral("None"), QStringLiteral("Top"), QStringLiteral("Center"), QStringLiteral("Bottom")});
    Apply = new QPushButton(QStringLiteral("OK"), this);
    Apply->setDefault(true);
    Cancel = new QPushButton(QStringLiteral("Cancel"), this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(HCB, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(VCB, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Apply);
    buttons->addWidget(Cancel);
    grid->addLayout(buttons, 2, 0, 1, 2);

    // Escape rejects, as in every QDialog.
    connect(Apply, &QPushButton::clicked, this, &QDialog::accept);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

void TAlignForm::FormCreate() {
    HCB->setCurrentIndex(0);
    VCB->setCurrentIndex(0);
}

int TAlignForm::Horizontal() const { return HCB->currentIndex(); }
int TAlignForm::Vertical() const { return VCB->currentIndex(); }

void TAlignForm::showEvent(QShowEvent* event) {
    if (QWidget* owner = parentWidget()) {
        const QRect area = owner->frameGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    QDialog::showEvent(event);
}

int AlignMemberCount(const Document& doc) {
    int n = 0;
    for (int k : doc.MultiSelection)
        if (doc.IsValidIndex(k)) ++n;
    return n;
}

namespace {

// Positions come from command lines and may be anything: keep sums in range.
int32_t Fit(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

void AlignElements(Document& doc, int horizontal, int vertical) {
    if (doc.Selected == -1) {
        if (doc.MultiSelection.empty()) return;
        doc.Selected = *doc.MultiSelection.begin();
    }
    if (!doc.IsValidIndex(doc.Selected)) return;
    const TElement& r = doc.Elements[doc.Selected];
    for (int k : doc.MultiSelection) {  // std::set: ascending
        if (k == doc.Selected || !doc.IsValidIndex(k)) continue;
        TElement& e = doc.Elements[k];
        switch (horizontal) {
        case 1: e.Left = r.Left; break;
        case 2: e.Left = Fit(int64_t(r.Left) + r.Width / 2 - e.Width / 2); break;
        case 3: e.Left = Fit(int64_t(r.Left) + r.Width - e.Width); break;
        default: break;
        }
        switch (vertical) {
        case 1: e.Top = r.Top; break;
        case 2: e.Top = Fit(int64_t(r.Top) + r.Height / 2 - e.Height / 2); break;
        case 3: e.Top = Fit(int64_t(r.Top) + r.Height - e.Height); break;
        default: break;
        }
    }
}

}  // namespace vesk
