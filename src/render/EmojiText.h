#pragma once
// Colour emoji in texts. Qt 6.4 picks a face for each character by the
// family list alone, so an emoji the element's own face also has (DejaVu
// Sans has 😀 and ✈) would be drawn from it, in one colour. The parts of a
// text that Unicode shows as emoji (see EmojiRanges) are therefore given
// the colour emoji face first, the element's family after it; every other
// character keeps the element's font, and a text without emoji is laid out
// exactly as before.
//
// Colour glyphs (bitmaps, colour layers) have no outline to stroke: the
// outline of a text takes its other glyphs only. Asking Qt for the path of
// a colour glyph even once makes it draw that glyph without colour from then
// on, so no path is ever asked of a colour face.
#include <QFont>
#include <QString>
#include <vector>

class QGlyphRun;
class QPainterPath;
class QRawFont;
class QTextLayout;

namespace vesk {

inline constexpr const char* kEmojiFamily = "Noto Color Emoji";

struct CharacterRange {
    int Start = 0;   // an index into the text (UTF-16)
    int Length = 0;  // in UTF-16 units
    friend bool operator==(const CharacterRange&, const CharacterRange&) = default;
};

// The grapheme clusters of `text` shown as emoji, adjacent ones joined: a
// cluster is one when it does not hold the text selector U+FE0E and it
// starts with a character whose default presentation is emoji (😀, a
// regional indicator of a flag, the first of a ZWJ sequence such as 👩‍💻),
// or holds the emoji selector U+FE0F (✈️) or a skin tone modifier (☝🏽).
std::vector<CharacterRange> EmojiRanges(const QString& text);

// Gives the emoji ranges of `layout`'s text the colour face, with
// `font`'s size and style, when that face is installed. Call before the
// layout's lines are made. True when it did.
bool UseEmojiFace(QTextLayout& layout, const QFont& font);
// As above, `ranges` being the EmojiRanges of the layout's text, found already.
bool UseEmojiFace(QTextLayout& layout, const QFont& font, const std::vector<CharacterRange>& ranges);

// The advance of `text` as drawn in `font`, its emoji in the colour face.
qreal EmojiAwareAdvance(const QString& text, const QFont& font);

// A face whose glyphs are pictures or colour layers.
bool IsColourFace(const QRawFont& font);

}  // namespace vesk
