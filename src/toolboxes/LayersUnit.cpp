#include "toolboxes/LayersUnit.h"

#include <QAction>
#include <QFontMetrics>
#include <QHideEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <string>

#include "document/CommandWriter.h"
#include "document/Commands.h"
#include "document/Document.h"
#include "document/Undo.h"

namespace vesk {

namespace {

// The top of the slider's handle, in the slider's own coordinates.
int SliderHandleTop(const QSlider& slider) {
    QStyleOptionSlider option;
    option.initFrom(&slider);
    option.orientation = slider.orientation();
    option.minimum = slider.minimum();
    option.maximum = slider.maximum();
    option.sliderPosition = option.sliderValue = slider.value();
    return slider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider).top();
}

}  // namespace

TLayersList::TLayersList(TLayersForm& form, QWidget* parent) : QWidget(parent), form_(form) {
    setAttribute(Qt::WA_OpaquePaintEvent);  // every paint fills what it exposes
}

void TLayersList::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    form_.PaintList(painter, event->rect());
}

void TLayersList::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    form_.RowsMouseDown(p.x(), p.y());
}

void TLayersList::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    form_.RowsMouseMove(p.x(), p.y());
}

void TLayersList::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    form_.RowsMouseUp(p.x(), p.y());
}

TLayersForm::TLayersForm(QWidget* owner, Document& doc)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      doc_(doc) {
    setObjectName("LayersForm");
    setWindowTitle(QStringLiteral("Layers Toolbox"));
    SetupFonts();

    rowsScroll = new QScrollArea(this);
    rowsScroll->setObjectName("SB2");
    rowsScroll->setFrameShape(QFrame::NoFrame);
    rowsScroll->setWidgetResizable(false);  // the list's size is ours to set
    rowsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rowsScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    rowsScroll->setBackgroundRole(QPalette::Base);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(rowsScroll);

    rows = new TLayersList(*this, nullptr);
    rows->setObjectName("IML");
    rows->resize(kInitialListRight + kListMargin, 0);
    rowsScroll->setWidget(rows);

    opacitySlider = new QSlider(Qt::Horizontal, rows);
    opacitySlider->setObjectName("TB1");
    opacitySlider->setRange(0, 100);
    opacitySlider->setValue(0);
    opacitySlider->setGeometry(kSliderX, 0, kSliderWidth, kSliderHeight);
    opacitySlider->setFocusPolicy(Qt::NoFocus);
    opacitySlider->hide();
    // The words "Hide" and "Lock" reach down into the slider's top: the
    // strip down to the slider's handle belongs to the list, so a click on a
    // word or just below it toggles the word on the selected row as on any
    // other.
    const int wordsBottom = kWordDy + std::max(QFontMetrics(rowFont_).height(), QFontMetrics(boldFont_).height());
    const int strip =
        std::clamp(std::max(wordsBottom - kLabelDy, SliderHandleTop(*opacitySlider)), 0, kSliderHeight - 1);
    if (strip > 0) opacitySlider->setMask(QRegion(0, strip, kSliderWidth, kSliderHeight - strip));
    connect(opacitySlider, &QSlider::valueChanged, this, &TLayersForm::OpacitySliderChange);

    rowsScroll->viewport()->installEventFilter(this);
    resize(kFormClientWidth, kFormClientHeight);
    layout->activate();  // lay the scroll box out now, so a refresh before the first show sees its width
}

void TLayersForm::RefreshLayers() {
    const int count = doc_.ElementCount;
    // The list grows with the element count and never shrinks; its width
    // follows the scroll box.
    if (count > SizedCount) SizedCount = count;
    // The scroll box's width less its vertical scroll bar: the viewport's
    // width, also while the window is hidden and its viewport not laid out.
    const int width =
        rowsScroll->width() - 2 * rowsScroll->frameWidth() - rowsScroll->verticalScrollBar()->sizeHint().width();
    const QSize size(std::max(width, kThumbX + kListMargin), SizedCount * kRowHeight);
    if (rows->size() != size) rows->resize(size);
    ListRight = size.width() - kListMargin;
    if (DraggedRow >= count) {  // the table shrank under a drag (undo, new project)
        DraggedRow = -1;
        dragMoved_ = false;
    }
    thumbs_.DropExpired();
    UpdateSlider();
    rows->update();
}

void TLayersForm::UpdateSlider() {
    const int sel = doc_.Selected;
    const bool onRow = sel >= 0 && sel < doc_.ElementCount && !doc_.Elements[sel].Deleted;
    if (!onRow) {
        opacitySlider->hide();
        return;
    }
    Updating = true;
    opacitySlider->move(kSliderX, RowTop(doc_.ElementCount, sel) + kLabelDy);
    opacitySlider->setValue(doc_.Elements[sel].Opacity);
    opacitySlider->setVisible(DraggedRow == -1);
    Updating = false;
}

QRect TLayersForm::RowRect(int index) const {
    return QRect(0, RowTop(doc_.ElementCount, index), ListRight, kRowHeight);
}

void TLayersForm::NotifyChanged() {
    if (OnElementChanged) OnElementChanged();
}

void TLayersForm::RowsMouseDown(int x, int y) {
    PressY = y;
    const int row = HitRow(doc_.ElementCount, y);
    if (row < 0) return;
    const RowColumn column = ColumnAt(x);
    switch (column) {
    case RowColumn::Hide:
        CaptureAndPush(doc_);
        RunCommand(doc_, HideLine(row));
        break;
    case RowColumn::Lock:
        CaptureAndPush(doc_);
        RunCommand(doc_, LockLine(row));
        break;
    case RowColumn::Select: RunCommand(doc_, SelectLine(row)); break;
    }
    NotifyChanged();
    if (column == RowColumn::Select) {
        // A press on the number, the thumbnail or an empty part of the row
        // selects the element and starts a drag.
        DraggedRow = row;
        dragMoved_ = false;
        dragY_ = y;
        opacitySlider->hide();
    }
    rows->update();  // the row, and the one that lost the selection
}

void TLayersForm::RowsMouseMove(int, int y) {
    if (DraggedRow >= 0 && DraggedRow < doc_.ElementCount) {
        dragMoved_ = true;
        dragY_ = y;
        rows->update();
    }
    UpdateSlider();
}

void TLayersForm::RowsMouseUp(int, int y) {
    const int dragged = DraggedRow;
    const int count = doc_.ElementCount;
    if (dragged >= 0 && dragged < count) {
        const int steps = DragSteps(count, dragged, PressY, y);
        // An element already at the end it is dragged toward has nowhere to go:
        // no undo step for that.
        const int next = dragged + (steps > 0 ? 1 : -1);
        if (steps != 0 && next >= 0 && next < count) {
            CaptureAndPush(doc_);
            MoveByDrag(doc_, dragged, steps);
        }
    }
    DraggedRow = -1;
    dragMoved_ = false;
    RefreshLayers();
    NotifyChanged();
    UpdateSlider();
}

void TLayersForm::OpacitySliderChange(int position) {
    if (Updating || doc_.Selected < 0) return;
    RunCommand(doc_, OpacityLine(position));
}

QPoint TLayersForm::ScreenEdgePlace(const QWidget& mainWindow) const {
    const QScreen* screen = mainWindow.screen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    return {area.x() + area.width() - frameGeometry().width(), mainWindow.frameGeometry().top() + 5};
}

void TLayersForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    RefreshLayers();
}

void TLayersForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    RefreshLayers();
}

void TLayersForm::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A hide by the window system (the main window minimised) is not the
    // user closing the toolbox.
    if (!event->spontaneous() && OwnerMenuItem) OwnerMenuItem->setChecked(false);
}

bool TLayersForm::eventFilter(QObject* watched, QEvent* event) {
    // The list's width follows the scroll box's viewport.
    if (watched == rowsScroll->viewport() && event->type() == QEvent::Resize) RefreshLayers();
    return QWidget::eventFilter(watched, event);
}

}  // namespace vesk
