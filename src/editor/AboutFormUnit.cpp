/*
 * Builds the About dialog: a logo painted in code, labels for the author, the version and the
 * address, and an OK button, stacked in one column. A click on the logo and a click on the link
 * both reach Prompts::OpenExternally with Address(), because the label is told not to open links
 * itself. OK closes the dialog as accepted. Each time the dialog is shown it centres itself on its
 * owner's frame.
 */
#include "editor/AboutFormUnit.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "Version.h"
#include "prompts/Prompts.h"
#include "prompts/Settings.h"

namespace vesk {

TAboutLogo::TAboutLogo(QWidget* parent) : QWidget(parent) {
    // The logo is fixed at its 96 by 96 hint, so the layout never stretches the picture.
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
}

// A rounded tile with a gradient and a stylised "V" made of two strokes,
// crossed by a small banner: a layered picture, as the editor makes them.
void TAboutLogo::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The 4-pixel inset leaves room for the shadow, which is drawn 3 pixels lower and further
    // right.
    const QRectF tile = QRectF(rect()).adjusted(4, 4, -4, -4);
    QLinearGradient fill(tile.topLeft(), tile.bottomRight());
    fill.setColorAt(0, QColor(58, 123, 213));
    fill.setColorAt(1, QColor(0, 210, 160));
    p.setPen(Qt::NoPen);
    // The translucent black shadow is painted first so the gradient tile covers all of it but its
    // offset edge.
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawRoundedRect(tile.translated(3, 3), 14, 14);
    p.setBrush(fill);
    p.drawRoundedRect(tile, 14, 14);

    QPainterPath vee;
    // The V runs from 22% in at the top to the centre at 78% of the height; on the 88-pixel tile
    // that starts at (23.36, 23.36), bottoms at (48, 72.64) and ends at (72.64, 23.36).
    vee.moveTo(tile.left() + tile.width() * 0.22, tile.top() + tile.height() * 0.22);
    vee.lineTo(tile.center().x(), tile.top() + tile.height() * 0.78);
    vee.lineTo(tile.right() - tile.width() * 0.22, tile.top() + tile.height() * 0.22);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(vee);

    // The banner sits 10 pixels in from each side and 42% down: on the 88-pixel tile it is 68 wide
    // and 12 high, at (14, 40.96), painted over the V.
    const QRectF banner(tile.left() + 10, tile.top() + tile.height() * 0.42, tile.width() - 20, 12);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 200, 40, 200));
    p.drawRoundedRect(banner, 4, 4);
}

void TAboutLogo::mouseReleaseEvent(QMouseEvent* event) {
    // Only a left release still inside the logo counts, so a press dragged off the logo opens
    // nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

TAboutForm::TAboutForm(QWidget* owner, Prompts& prompts)
    : QDialog(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      prompts_(prompts) {
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(301, 267);

    AuthorLabel = new QLabel(QStringLiteral("Vesk Editor \u2014 made by the Vesk team"), this);
    VersionLabel = new QLabel(QStringLiteral("Version %1").arg(QLatin1String(kShortVersion)), this);
    Image1 = new TAboutLogo(this);
    LinkLabel = new QLabel(this);
    LinkLabel->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(Address()));
    LinkLabel->setTextFormat(Qt::RichText);
    // With external opening off, a click only emits linkActivated, which LinkLabelClick turns into
    // the same call the logo makes.
    LinkLabel->setOpenExternalLinks(false);
    LinkLabel->setCursor(Qt::PointingHandCursor);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setDefault(true);

    for (QLabel* l : {AuthorLabel, VersionLabel, LinkLabel}) l->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(AuthorLabel);
    layout->addWidget(VersionLabel);
    layout->addWidget(Image1, 0, Qt::AlignHCenter);
    layout->addWidget(LinkLabel);
    layout->addWidget(OKButton, 0, Qt::AlignHCenter);

    connect(Image1, &TAboutLogo::clicked, this, &TAboutForm::Image1Click);
    connect(LinkLabel, &QLabel::linkActivated, this, &TAboutForm::LinkLabelClick);
    connect(OKButton, &QPushButton::clicked, this, &TAboutForm::OKButtonClick);
}

QString TAboutForm::Address() const { return QString::fromUtf8(kMakerAddress); }

void TAboutForm::Image1Click() { prompts_.OpenExternally(Address()); }
void TAboutForm::LinkLabelClick() { prompts_.OpenExternally(Address()); }
void TAboutForm::OKButtonClick() { done(QDialog::Accepted); }

void TAboutForm::showEvent(QShowEvent* event) {
    if (QWidget* owner = parentWidget()) {
        const QRect area = owner->frameGeometry();
        // Centres on the owner's frame; a dialog without a parent keeps the position it has.
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    QDialog::showEvent(event);
}

}  // namespace vesk
