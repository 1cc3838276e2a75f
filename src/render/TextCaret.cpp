#include "render/TextCaret.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <QTextLayout>
#include <cmath>

#include "canvas/Geometry.h"
#include "render/Marks.h"
#include "render/QtPicture.h"

namespace vesk {

namespace {

// The selection's tint: a translucent blue, seen over dark and light alike.
const QColor kSelectionTint(51, 153, 255, 110);

QPointF OnCanvas(const TElement& e, double x, double y, int ox, int oy) {
    const TPointF p = ElementCorner(e, x, y, double(e.Rotation));
    return {double(p.x) + ox, double(p.y) + oy};
}

}  // namespace

std::vector<CaretStop> CaretStopsOf(const TElement& e, const std::u32string& text, FontResolver& fonts) {
    const ResolvedFont& font = fonts.Resolve(e.Font);
    const QString shown = QString::fromUcs4(text.data(), qsizetype(text.size()));
    QTextLayout layout(shown, font.Font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    std::vector<CaretStop> stops;
    stops.reserve(text.size() + 1);
    int utf16 = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        const double x = line.isValid() ? line.cursorToX(utf16) : 0;
        stops.push_back({int32_t(std::lround(x)), 0, e.Height});
        if (i < text.size()) utf16 += text[i] > 0xFFFF ? 2 : 1;
    }
    return stops;
}

void DrawEditMarks(const Document& doc, const TextEditing& edit, Picture& work, int ox, int oy,
                   const PixelRect& sampled) {
    if (!edit.Active() || !doc.IsValidIndex(edit.Index())) return;
    const TElement& e = doc.Elements[edit.Index()];
    const std::vector<CaretStop>& stops = edit.Stops;
    if (stops.size() != edit.Text.size() + 1) return;
    if (edit.SelectionStart() != edit.SelectionEnd()) {
        QImage image = WrapPicture(work);
        QPainter painter(&image);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kSelectionTint);
        for (size_t i = edit.SelectionStart(); i < edit.SelectionEnd(); ++i) {
            const CaretStop &a = stops[i], &b = stops[i + 1];
            // A character at the end of a line reaches a little past it.
            const double right = b.Top == a.Top && b.X > a.X ? b.X : a.X + std::max(4.0, double(a.Bottom - a.Top) / 4);
            const QPointF corners[4] = {OnCanvas(e, a.X, a.Top, ox, oy), OnCanvas(e, right, a.Top, ox, oy),
                                        OnCanvas(e, right, a.Bottom, ox, oy), OnCanvas(e, a.X, a.Bottom, ox, oy)};
            painter.drawPolygon(corners, 4);
        }
    }
    const CaretStop& c = stops[std::min(edit.Caret, stops.size() - 1)];
    MarkPen pen(work, sampled);
    pen.MoveTo(OffsetRound(ox, oy, ElementCorner(e, c.X, c.Top)));
    pen.LineToContrast(OffsetRound(ox, oy, ElementCorner(e, c.X, c.Bottom)));
}

}  // namespace vesk
