// Painting of the Layers list: rows, thumbnails, and the feedback of a row drag.
#include <QFontMetrics>
#include <QPainter>

#include "document/Document.h"
#include "toolboxes/LayersUnit.h"

namespace vesk {
namespace {

QColor Colour(ListColour c) { return QColor(c.r, c.g, c.b); }

// Text labels longer than this are cut before they are measured and elided.
constexpr qsizetype kLabelChars = 200;

}  // namespace

void TLayersForm::SetupFonts() {
    rowFont_ = font();
    rowFont_.setPixelSize(11);
    boldFont_ = rowFont_;
    boldFont_.setBold(true);
    ascent_ = std::max(QFontMetrics(rowFont_).ascent(), QFontMetrics(boldFont_).ascent());
}

void TLayersForm::DrawText(QPainter& painter, int x, int y, const QString& text) {
    painter.drawText(x, y + ascent_, text);  // (x, y) is the text's top-left corner
}

void TLayersForm::PaintList(QPainter& painter, const QRect& exposed) {
    painter.fillRect(exposed, Qt::white);
    const int count = doc_.ElementCount;
    const bool floating = DragInProgress() && DraggedRow < count;
    for (int i = 0; i < count; ++i) {
        if (floating && i == DraggedRow) continue;  // its row floats under the pointer
        if (RowRect(i).intersects(exposed)) DrawRow(painter, i);
    }
    if (!floating) return;

    const DragPosition drag = DragAt(count, DraggedRow, PressY, dragY_);
    const int width = rows->width();
    // The insertion mark: the boundary the dragged row would drop at.
    QPen mark(Qt::black, 3);
    mark.setCapStyle(Qt::FlatCap);
    painter.setPen(mark);
    painter.drawLine(0, drag.markY, width - 5, drag.markY);
    // The floating row, framed so that it stands out from the rows under it.
    // It covers the middle of the mark, which shows beside it.
    const QRect floatRect(QPoint(2, drag.top), QPoint(width - 7, drag.top + kRowHeight - 1));
    painter.fillRect(floatRect, Qt::white);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(floatRect.adjusted(0, 0, -1, -1));
    painter.setFont(boldFont_);
    DrawText(painter, kNumberX, drag.top + kLabelDy, QString::number(RowNumber(count, DraggedRow)) + u'*');
    DrawThumbnail(painter, DraggedRow, drag.top);
}

void TLayersForm::DrawRow(QPainter& painter, int index) {
    const int count = doc_.ElementCount;
    if (index < 0 || index >= count || (index == DraggedRow && DragInProgress())) return;
    const TElement& e = doc_.Elements[index];
    if (e.Deleted) return;  // a deleted element keeps a blank row
    const int top = RowTop(count, index);
    const bool selected = index == doc_.Selected;

    const QRect row = RowRect(index);
    if (selected) {
        painter.fillRect(row, Colour(kSelectedRowColour));
    } else {
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(row.adjusted(0, 0, -1, -1));
    }

    const QColor inactive = Colour(kInactiveWordColour);
    painter.setFont(selected ? boldFont_ : rowFont_);
    painter.setPen(Qt::black);
    DrawText(painter, kNumberX, top + kLabelDy, QString::number(RowNumber(count, index)));
    painter.setPen(e.Visible ? inactive : QColor(Qt::black));
    DrawText(painter, kHideX, top + kWordDy, QStringLiteral("Hide"));
    painter.setPen(e.Locked ? QColor(Qt::black) : inactive);
    DrawText(painter, kLockX, top + kWordDy, QStringLiteral("Lock"));

    if (int64_t(e.Width) * e.Height != 0) DrawThumbnail(painter, index, top);
}

void TLayersForm::DrawThumbnail(QPainter& painter, int index, int top) {
    if (index < 0 || index >= doc_.ElementCount) return;
    const TElement& e = doc_.Elements[index];
    if (e.Deleted || int64_t(e.Width) * e.Height == 0) return;
    painter.setPen(Qt::black);

    if (e.Kind == kPicture || (e.Kind >= kLine && e.Kind <= kFilledEllipse)) {
        const ThumbPixels size = RoundThumbnail(ThumbnailSize(e.Width, e.Height, ListRight));
        if (size.empty()) return;
        const QImage thumb = thumbs_.Get(e.BaseBitmap, size.w, size.h);
        if (!thumb.isNull()) painter.drawImage(kThumbX, top + kThumbDy, thumb);
        return;
    }
    QString label;
    if (e.Kind == kText) {
        const std::string& text = e.Source;
        label = u'"' + QString::fromUtf8(text.data(), qsizetype(std::min(text.size(), size_t(kLabelChars)))) + u'"';
    } else {
        label = QStringLiteral("shape");
    }
    const int room = ListRight - kThumbX - kThumbRightMargin;
    if (room <= 0) return;
    label = QFontMetrics(painter.font()).elidedText(label, Qt::ElideRight, room);
    DrawText(painter, kThumbX, top + kLabelDy, label);
}

}  // namespace vesk
