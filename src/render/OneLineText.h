#pragma once
// A one-line text laid out by Qt's text engine: for what QPainter's own
// drawText cannot do, the colour emoji face (see EmojiText.h) and glyph
// outlines without colour glyphs. A text with neither is drawn by
// QPainter::drawText as before, so its pixels stay as they were.
#include <QPainterPath>
#include <QPointF>
#include <QString>
#include <QTextLayout>
#include <vector>

#include "render/EmojiText.h"

class QFont;
class QPainter;

namespace vesk {

class OneLineText {
public:
    // `text` in `font` with its baseline starting at `baseline`; `emoji` is
    // EmojiRanges(text).
    OneLineText(const QString& text, const QFont& font, QPointF baseline, const std::vector<CharacterRange>& emoji);
    OneLineText(const OneLineText&) = delete;
    OneLineText& operator=(const OneLineText&) = delete;

    // True when some of it is drawn in the colour emoji face.
    bool HasEmoji() const { return emoji_; }
    // With the painter's pen (underline included).
    void Draw(QPainter& painter) const;
    // The outlines of its glyphs, colour glyphs left out.
    QPainterPath GlyphOutlines() const;

private:
    QTextLayout layout_;
    bool emoji_ = false;
};

}  // namespace vesk
