/*
 * Lays out a text as one unwrapped line with Qt's text layout. The constructor does all the layout
 * work, and Draw and GlyphOutlines only read the finished layout.
 */
#include "render/OneLineText.h"

#include "render/GlyphOutlines.h"

#include <QGlyphRun>
#include <QPainter>

#include "render/EmojiText.h"

namespace vesk {
namespace {

// Wider than any picture, and well within what Qt's fixed-point widths hold.
constexpr int kLineWidth = 1 << 20;

}  // namespace

OneLineText::OneLineText(const QString& text, const QFont& font, QPointF baseline,
                         const std::vector<CharacterRange>& emoji)
    : layout_(text, font) {
    // This runs before beginLayout, so whatever it changes on the layout is in effect for the line
    // built below.
    emoji_ = UseEmojiFace(layout_, font, emoji);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    layout_.setTextOption(option);
    layout_.setCacheEnabled(true);
    layout_.beginLayout();
    QTextLine line = layout_.createLine();
    if (line.isValid()) {
        line.setLineWidth(kLineWidth);
        // setPosition places the line's top, so subtracting the ascent puts its baseline at
        // `baseline`.
        line.setPosition(QPointF(baseline.x(), baseline.y() - line.ascent()));
    }
    layout_.endLayout();
}

// The origin is zero because the line's position already holds the baseline.
void OneLineText::Draw(QPainter& painter) const { layout_.draw(&painter, QPointF()); }

QPainterPath OneLineText::GlyphOutlines() const {
    QPainterPath path;
    for (const QGlyphRun& run : layout_.glyphRuns()) AddGlyphOutlines(path, run);
    return path;
}

}  // namespace vesk
