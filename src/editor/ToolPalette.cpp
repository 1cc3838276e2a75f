/*
 * Builds one auto-raised, unfocusable 34-pixel button per kPaletteButtons entry, top to bottom.
 * Each button forwards its click as its tag through Clicked. It forwards pointer enter and leave
 * through Hint.
 */
#include "editor/ToolPalette.h"

#include <QEvent>
#include <QIcon>
#include <QToolButton>
#include <QVBoxLayout>

namespace vesk {

ToolPalette::ToolPalette(QWidget* parent) : QWidget(parent) {
    setObjectName("ToolPalette");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(3, 3, 3, 3);
    column->setSpacing(2);
    for (const PaletteButton& b : kPaletteButtons) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(b.Name));
        button->setIcon(QIcon(QStringLiteral(":/icons/%1.png").arg(QLatin1String(b.Name))));
        button->setIconSize(QSize(24, 24));
        button->setAutoRaise(true);
        button->setFixedSize(34, 34);
        // Keys belong to the canvas: a focused button would take the arrows and the space.
        button->setFocusPolicy(Qt::NoFocus);
        button->setToolTip(QString::fromLatin1(b.Name));
        // UpdateEnabled and Button find buttons by reading this property back.
        button->setProperty("tag", b.Tag);
        button->installEventFilter(this);
        connect(button, &QToolButton::clicked, this, [this, tag = b.Tag] {
            if (Clicked) Clicked(tag);
        });
        column->addWidget(button);
        buttons_.push_back(button);
    }
    column->addStretch(1);
    setFixedWidth(40);
    // A press between or below the buttons is not a press on the canvas.
    setAttribute(Qt::WA_NoMousePropagation);
}

void ToolPalette::UpdateEnabled(int currentTool) {
    // With currentTool 3 only "box-outline" is disabled; a tool matching no tag leaves every
    // button enabled.
    for (QToolButton* button : buttons_) button->setEnabled(button->property("tag").toInt() != currentTool);
}

QToolButton* ToolPalette::Button(int tag) const {
    for (QToolButton* button : buttons_)
        if (button->property("tag").toInt() == tag) return button;
    // Null when no button carries the tag, for example 0.
    return nullptr;
}

bool ToolPalette::eventFilter(QObject* watched, QEvent* event) {
    if (Hint && (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
        auto* button = qobject_cast<QToolButton*>(watched);
        if (button) Hint(event->type() == QEvent::Enter ? button->objectName() : QString());
    }
    // Only watches events and hands them to the base filter, so buttons still see their enter and
    // leave events.
    return QWidget::eventFilter(watched, event);
}

}  // namespace vesk
