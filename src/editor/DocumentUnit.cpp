#include "editor/DocumentUnit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>
#include <cstdint>
#include <limits>

#include "document/CommandWriter.h"

namespace vesk {

TDocumentForm::TDocumentForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("DocumentForm"));
    setWindowTitle(QStringLiteral("Canvas Size "));
    setFixedSize(320, 240);

    Label1 = new QLabel(QStringLiteral("Width"), this);
    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setRange(15, 4096);
    Label2 = new QLabel(QStringLiteral("Height"), this);
    SpinEdit2 = new QSpinBox(this);
    SpinEdit2->setRange(15, 1600);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(SpinEdit1, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(SpinEdit2, 1, 1);
    grid->setRowStretch(2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    grid->addLayout(buttons, 3, 0, 1, 2);

    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

namespace {

int32_t Fit(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

void TDocumentForm::LoadFromCanvas(const TRect& canvas) {
    // QSpinBox clamps to its range.
    SpinEdit1->setValue(Fit(int64_t(canvas.Right) - canvas.Left));
    SpinEdit2->setValue(Fit(int64_t(canvas.Bottom) - canvas.Top));
}

int TDocumentForm::CanvasWidth() const { return SpinEdit1->value(); }
int TDocumentForm::CanvasHeight() const { return SpinEdit2->value(); }

FormattedCanvas FormatCanvasRect(TRect canvas, int width, int height) {
    if (canvas.Left < 70) canvas.Left = 70;
    canvas.Right = Fit(int64_t(canvas.Left) + width);
    canvas.Bottom = Fit(int64_t(canvas.Top) + height);
    FormattedCanvas result{canvas, {}};
    result.Line = CanvasLine(canvas);
    return result;
}

}  // namespace vesk
