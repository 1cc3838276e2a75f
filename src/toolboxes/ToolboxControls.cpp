/*
 * Provides the Properties toolbox's custom controls and the conversion between stored colours and
 * QColor. ColorPanel shows one stored colour and emits clicked() on a left click. FontList and
 * LineWidthList are combo boxes whose popup entries are drawn by item delegates: each family name
 * in its own face, and each line width as a number with a sample stroke. The closed boxes repaint
 * their field themselves through PaintClosedCombo, so the closed box matches the entries in the
 * popup.
 */
#include "toolboxes/ToolboxControls.h"

#include <QFontDatabase>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

namespace vesk {

// A stored colour keeps red in its lowest byte, green in the next and blue in the third; the top
// byte is ignored. So 255 is pure red.
QColor ToQColor(int32_t color) {
    const uint32_t c = uint32_t(color);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

int32_t FromQColor(const QColor& color) {
    // This is the inverse of ToQColor; alpha is dropped and the top byte is 0.
    return int32_t(uint32_t(color.red()) | (uint32_t(color.green()) << 8) | (uint32_t(color.blue()) << 16));
}

// ----- colour panel -----

ColorPanel::ColorPanel(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

void ColorPanel::SetColor(int32_t color) {
    // Repaints only when the colour really changes.
    if (color == color_) return;
    color_ = color;
    update();
}

void ColorPanel::paintEvent(QPaintEvent* event) {
    {
        QPainter p(this);
        p.fillRect(contentsRect(), ToQColor(color_));
    }
    QFrame::paintEvent(event);
}

void ColorPanel::mouseReleaseEvent(QMouseEvent* event) {
    // The release must land inside the panel, so pressing and dragging out cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
    QFrame::mouseReleaseEvent(event);
}

namespace {

// Background (selection, hover) as the style paints it for a list entry.
void PaintEntryBackground(QPainter* painter, const QStyleOptionViewItem& option) {
    // Clearing the text and icon leaves only the selection or hover background; the caller draws
    // the entry's content. Without a widget nothing is drawn.
    QStyleOptionViewItem bg = option;
    bg.text.clear();
    bg.icon = QIcon();
    const QWidget* w = option.widget;
    QStyle* style = w ? w->style() : nullptr;
    if (style) style->drawPrimitive(QStyle::PE_PanelItemViewItem, &bg, painter, w);
}

QColor EntryTextColor(const QStyleOptionViewItem& option) {
    return (option.state & QStyle::State_Selected) ? option.palette.color(QPalette::HighlightedText)
                                                   : option.palette.color(QPalette::Text);
}

// The family's own face; a face without Latin letters (symbols, dingbats)
// would make its name unreadable, so that name is written in the list's
// face, in italics.
QFont FamilyFont(const QFont& base, const QString& family) {
    QFont f = base;
    const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
    // A family that lists Symbol is treated as unreadable even if it also lists Latin.
    if (systems.contains(QFontDatabase::Latin) && !systems.contains(QFontDatabase::Symbol))
        f.setFamilies({family});
    else
        f.setItalic(true);
    // A fixed 14 px keeps every row the same height, which the uniform list view relies on.
    f.setPixelSize(14);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

class FontItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        PaintEntryBackground(painter, opt);
        painter->save();
        painter->setClipRect(opt.rect);
        painter->setFont(FamilyFont(opt.font, index.data().toString()));
        painter->setPen(EntryTextColor(opt));
        painter->drawText(opt.rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                          index.data().toString());
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The fixed row height keeps uniform item sizes valid across faces of very different
        // metrics.
        return {QStyledItemDelegate::sizeHint(option, index).width(), FontList::kItemHeight};
    }
};

class LineWidthDelegate : public QStyledItemDelegate {
public:
    explicit LineWidthDelegate(LineWidthList* list) : QStyledItemDelegate(list), list_(list) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        PaintEntryBackground(painter, opt);
        list_->DrawEntry(*painter, opt.rect, index.row(), EntryTextColor(opt));
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        // Entries are as wide as the closed box, so the stroke reaches its right edge.
        return {list_->width(), LineWidthList::kItemHeight};
    }

private:
    LineWidthList* list_;
};

void UseUniformList(QComboBox* combo) {
    auto* view = new QListView(combo);
    // Uniform sizes let the view lay out all entries from one row's size instead of measuring
    // every family.
    view->setUniformItemSizes(true);
    combo->setView(view);
}

// The closed list: frame and arrow as the style draws them; the caller
// draws the label into the returned field.
QRect PaintClosedCombo(QComboBox* combo, QStylePainter& p) {
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    opt.editable = false;
    opt.frame = true;
    opt.subControls = QStyle::SC_All;
    // While the popup is open, the box is drawn in its pressed state.
    if (combo->view() && combo->view()->isVisible()) opt.state |= QStyle::State_On;
    p.drawComplexControl(QStyle::CC_ComboBox, opt);
    return combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
}

}  // namespace

// ----- font list -----

FontList::FontList(QWidget* parent) : QComboBox(parent) {
    UseUniformList(this);
    setItemDelegate(new FontItemDelegate(this));
    setMaxVisibleItems(12);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
}

void FontList::SelectFamily(const QString& name) {
    // Clearing the selection first leaves nothing selected when no entry matches; otherwise the
    // first matching entry wins.
    setCurrentIndex(-1);
    for (int i = 0; i < count(); ++i) {
        if (itemText(i) == name) {
            setCurrentIndex(i);
            return;
        }
    }
}

void FontList::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    const QRect field = PaintClosedCombo(this, p);
    // With no selection only the frame and arrow are drawn.
    if (currentIndex() < 0) return;
    p.setClipRect(field);
    p.setFont(FamilyFont(font(), currentText()));
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p.drawText(field.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, currentText());
}

// ----- line-width list -----

LineWidthList::LineWidthList(QWidget* parent) : QComboBox(parent) {
    UseUniformList(this);
    setItemDelegate(new LineWidthDelegate(this));
    addItem(QStringLiteral("No border"));
    // This gives eleven entries: "No border", then "0" to "9".
    for (int i = 0; i <= 9; ++i) addItem(QString::number(i));
    setMaxVisibleItems(kEntries);
}

void LineWidthList::SetPenColor(const QColor& color) {
    if (color == penColor_) return;
    penColor_ = color;
    update();
    // The popup's viewport is repainted too, so open entries redraw their strokes in the new
    // colour.
    if (view()) view()->viewport()->update();
}

QSize LineWidthList::sizeHint() const { return {110, QComboBox::sizeHint().height()}; }

void LineWidthList::DrawEntry(QPainter& painter, const QRect& rect, int index, const QColor& textColor) const {
    painter.save();
    painter.setClipRect(rect);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont small = font();
    small.setPixelSize(11);
    painter.setFont(small);
    painter.setPen(textColor);
    const QRect text = rect.adjusted(2, 0, 0, 0);
    // Index 0 and the no-selection index -1 both draw the "No outline" label.
    if (index <= 0) {
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QStringLiteral("No outline"));
    } else {
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QString::number(index));
        // A few pixels more than the width of "00" keep the round cap off the number.
        const int x0 = text.left() + painter.fontMetrics().horizontalAdvance(QStringLiteral("00")) + 3 + index / 2;
        const int y = rect.top() + rect.height() / 2;
        painter.setPen(QPen(penColor_, index + 1, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(x0, y, rect.right(), y);
    }
    painter.restore();
}

void LineWidthList::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    const QRect field = PaintClosedCombo(this, p);
    const QColor text = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
    // The closed box uses DrawEntry, the same drawing as its popup entries.
    if (currentIndex() >= 0) DrawEntry(p, field, currentIndex(), text);
}

}  // namespace vesk
