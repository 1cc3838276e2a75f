#include "render/TextCaret.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

#include "canvas/Geometry.h"
#include "render/Marks.h"
#include "render/QtPicture.h"
#include "render/TextLayout.h"

namespace vesk {

namespace {

// The selection's tint: a translucent blue, seen over dark and light alike.
const QColor kSelectionTint(51, 153, 255, 110);

QPointF OnCanvas(const TElement& e, double x, double y, int ox, int oy) {
    const TPointF p = ElementCorner(e, x, y, double(e.Rotation));
    return {double(p.x) + ox, double(p.y) + oy};
}

// Where each character of `text` starts in `shown` (its UTF-16 form), and
// where the text ends.
std::vector<int> Utf16Starts(const std::u32string& text) {
    std::vector<int> starts;
    starts.reserve(text.size() + 1);
    int at = 0;
    for (const char32_t c : text) {
        starts.push_back(at);
        at += c > 0xFFFF ? 2 : 1;
    }
    starts.push_back(at);
    return starts;
}

// The x of each position of a one-line run, from its left edge.
std::vector<double> RunPositions(const QString& run, const QFont& font) {
    QTextLayout layout(run, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    std::vector<double> xs(size_t(run.size()) + 1, 0.0);
    if (line.isValid())
        for (int i = 0; i <= run.size(); ++i) xs[size_t(i)] = line.cursorToX(i);
    return xs;
}

std::vector<CaretStop> OneLineStops(const TElement& e, const std::u32string& text, FontResolver& fonts) {
    const int outline = std::max(e.Box.OutlineWidth, 0);
    const ResolvedFont font = WithLetterSpacing(fonts.Resolve(e.Font), e.Box.LetterSpacing);
    const std::vector<double> xs = RunPositions(QString::fromUcs4(text.data(), qsizetype(text.size())), font.Font);
    std::vector<CaretStop> stops;
    for (const int at : Utf16Starts(text))
        stops.push_back({int32_t(std::lround(xs[size_t(at)])) + outline, outline, outline + font.CellHeight()});
    return stops;
}

std::vector<CaretStop> BoxStops(const TElement& e, const std::u32string& text, FontResolver& fonts) {
    TextBoxLayout layout;
    try {
        layout = LayOutTextBox(BoxTextToQString(BoxTextSource(text)), e.Font, e.Box, &fonts);
    } catch (const std::exception&) {
        return {};
    }
    // Each UTF-16 position a line shows; a later line takes the position
    // where the one before it ends, so a caret at a wrap stands on the new line.
    const int cell = layout.Font.CellHeight();
    std::vector<std::optional<CaretStop>> at(size_t(layout.Text.size()) + 1);
    for (const LaidOutLine& line : layout.Lines) {
        const int from = std::clamp(line.Start, 0, int(layout.Text.size()));
        const int length = std::clamp(line.Length, 0, int(layout.Text.size()) - from);
        const std::vector<double> xs = RunPositions(layout.Text.mid(from, length), layout.Font.Font);
        for (int i = 0; i <= length; ++i)
            at[size_t(from + i)] = CaretStop{int32_t(std::lround(line.X + xs[size_t(i)])), line.Top, line.Top + cell};
    }
    std::vector<CaretStop> stops;
    CaretStop last{0, 0, cell};
    for (const int u : Utf16Starts(text)) {
        // Positions no line shows (past a cut, a break's own) take the one before.
        if (size_t(u) < at.size() && at[size_t(u)]) last = *at[size_t(u)];
        stops.push_back(last);
    }
    return stops;
}

}  // namespace

std::vector<CaretStop> CaretStopsOf(const TElement& e, const std::u32string& text, FontResolver& fonts) {
    return e.Box.Flows() ? BoxStops(e, text, fonts) : OneLineStops(e, text, fonts);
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
