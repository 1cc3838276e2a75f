/*
 * Supplies the Canvas Size dialog, with one spin box for the width and one for the height, and the
 * function that turns a chosen size into a new canvas rectangle and its command line.
 * LoadFromCanvas fills the boxes from the current canvas, and CanvasWidth and CanvasHeight read
 * them back. FormatCanvasRect then builds the rectangle from those values.
 */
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

    widthLabel = new QLabel(QStringLiteral("Width"), this);
    widthLabel->setObjectName(QStringLiteral("Label1"));
    widthSpin = new QSpinBox(this);
    widthSpin->setObjectName(QStringLiteral("SpinEdit1"));
    widthSpin->setRange(15, 4096);
    heightLabel = new QLabel(QStringLiteral("Height"), this);
    heightLabel->setObjectName(QStringLiteral("Label2"));
    heightSpin = new QSpinBox(this);
    heightSpin->setObjectName(QStringLiteral("SpinEdit2"));
    heightSpin->setRange(15, 1600);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(widthLabel, 0, 0);
    grid->addWidget(widthSpin, 0, 1);
    grid->addWidget(heightLabel, 1, 0);
    grid->addWidget(heightSpin, 1, 1);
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
    widthSpin->setValue(Fit(int64_t(canvas.Right) - canvas.Left));
    heightSpin->setValue(Fit(int64_t(canvas.Bottom) - canvas.Top));
}

int TDocumentForm::CanvasWidth() const { return widthSpin->value(); }
int TDocumentForm::CanvasHeight() const { return heightSpin->value(); }

FormattedCanvas FormatCanvasRect(TRect canvas, int width, int height) {
    // Example: Left 20 with width 300 becomes Left 70 and Right 370; Top never moves.
    if (canvas.Left < 70) canvas.Left = 70;
    // Clamped so that a left edge near the 32-bit limit plus the width cannot wrap around to a
    // negative edge.
    canvas.Right = Fit(int64_t(canvas.Left) + width);
    canvas.Bottom = Fit(int64_t(canvas.Top) + height);
    FormattedCanvas result{canvas, {}};
    // The line is built from the adjusted rectangle, so it carries the raised left edge and the
    // clamped edges.
    result.Line = CanvasLine(canvas);
    return result;
}

}  // namespace vesk
