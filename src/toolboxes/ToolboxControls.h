#pragma once
// Small controls of the Properties toolbox: the colour panel, the font list
// that shows every family in its own face, and the line-width list that
// draws its lines.
#include <QColor>
#include <QComboBox>
#include <QFrame>
#include <algorithm>
#include <cstdint>

class QPainter;
class QStyleOptionViewItem;

namespace vesk {

// Spin boxes and track bars show a value outside their range at the
// nearest end.
inline int InRange(int64_t v, int min, int max) { return int(std::clamp<int64_t>(v, min, max)); }
template <typename Control>
void ShowInRange(Control* c, int64_t v) {
    c->setValue(InRange(v, c->minimum(), c->maximum()));
}

// The value for an element field from a control that showed `loaded`: the
// control's end standing for a value beyond its range is no change, so the
// field keeps `loaded` until the user picks another value.
template <typename Control>
int64_t Kept(const Control* c, int64_t loaded) {
    return c->value() == InRange(loaded, c->minimum(), c->maximum()) ? loaded : c->value();
}

// Colours travel as the command language writes them: 0x00BBGGRR.
QColor ToQColor(int32_t color);
int32_t FromQColor(const QColor& color);

// A small plain panel whose background is its colour; a click reports
// `clicked` (the toolbox then opens the colour dialog).
class ColorPanel : public QFrame {
    Q_OBJECT
public:
    explicit ColorPanel(QWidget* parent = nullptr);
    int32_t Color() const { return color_; }
    void SetColor(int32_t color);
    QSize sizeHint() const override { return {36, 20}; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int32_t color_ = 0;
};

// Read-only list of font families, 20 pixels an entry; each entry (and the
// closed list) writes the family's name in that family's face.
class FontList : public QComboBox {
    Q_OBJECT
public:
    explicit FontList(QWidget* parent = nullptr);
    static constexpr int kItemHeight = 20;
    // Selects the first entry whose text equals `name` exactly; none when
    // there is no such entry.
    void SelectFamily(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Read-only list of the eleven line widths ("No border", "0" .. "9"); entry
// i is drawn with a pen of width i + 1 in the line colour.
class LineWidthList : public QComboBox {
    Q_OBJECT
public:
    explicit LineWidthList(QWidget* parent = nullptr);
    static constexpr int kItemHeight = 13;
    static constexpr int kEntries = 11;
    void SetPenColor(const QColor& color);
    // Paints entry `index` into `rect` (no background).
    void DrawEntry(QPainter& painter, const QRect& rect, int index, const QColor& textColor) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor penColor_{0, 128, 0};
};

}  // namespace vesk
