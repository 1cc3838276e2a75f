#pragma once
// The layout of a text that flows in a box (TTextBox): lines broken where
// Unicode allows (Qt's line breaker: spaces, hyphens, between CJK
// characters, a word wider than the box inside itself), the font shrunk
// until the text fits the box, the lines clamped to those the box and its
// line limit hold, the last one shown ending in "…" when text is left over.
//
// A layout is worked out once in the element's own pixels; drawing it at a
// scale (a scaled export) draws the same lines, scaled.
//
// Lines: line i's cell starts round(i * pitch) below the first, where the
// pitch is the face's line spacing (cell height plus leading) times the
// line height percent; its baseline lies Ascent below its top, as a one-line
// text's does. The box holds n lines when the n-th cell ends inside it.
// Alignment: left, centre and right place each line by its width without
// trailing spaces; justified lines are spread by Qt to the box's width,
// except the last line and lines ending in a break, which stay left.
#include <QString>
#include <memory>
#include <vector>

#include "document/Element.h"
#include "render/TextFont.h"

class QPainter;
class QPainterPath;
class QTextLayout;
class QTextLine;

namespace vesk {

// More characters than this in a box text are refused (the work of laying
// out grows with them).
inline constexpr int kMaxBoxTextCharacters = 100000;

// The text of a box text: the two characters "\n" (and a line feed) are a
// line break, "\\" a backslash; every other character is kept as written.
QString BoxTextToQString(const std::string& source);

struct LaidOutLine {
    int Start = 0;          // first character, an index into TextBoxLayout::Text
    int Length = 0;         // characters of the text on this line (before the "…" of a cut one)
    double X = 0;           // left edge of the line's glyphs in the box
    int Top = 0;            // top of the line's cell; the baseline is Ascent below
    bool Ellipsis = false;  // the text goes on past this line: it ends in "…"
    friend bool operator==(const LaidOutLine&, const LaidOutLine&) = default;
};

class TextBoxLayout {
public:
    TextBoxLayout();
    TextBoxLayout(TextBoxLayout&&) noexcept;
    TextBoxLayout& operator=(TextBoxLayout&&) noexcept;
    ~TextBoxLayout();

    QString Text;                    // as laid out: breaks as U+2028, long words with zero-width spaces
    ResolvedFont Font;               // the face fitted, with its letter spacing
    int FontHeight = 0;              // its height as TText::Height counts it
    std::vector<LaidOutLine> Lines;  // the lines shown
    int LinesNeeded = 0;             // lines the whole text takes at the fitted face
    int Width = 0;                   // the box
    int64_t Height = 0;              // the box, or the lines' height when the box's is 0

    TTextFitted Fitted() const;
    // Draws the shown lines with the painter's pen (underline included) at
    // the box's origin; the painter's transform scales them.
    void Draw(QPainter& painter) const;
    // The outlines of the shown glyphs, in box pixels.
    QPainterPath GlyphOutlines() const;

private:
    friend TextBoxLayout LayOutTextBox(const QString&, const TText&, const TTextBox&, FontResolver*);
    QTextLine ShownLine(size_t i) const;     // the layout's line that shows Lines[i]
    std::unique_ptr<QTextLayout> lines_;     // the text broken into lines
    std::vector<int> indices_;               // the shown lines among them
    std::unique_ptr<QTextLayout> ellipsis_;  // the last shown line, cut and ended in "…"
};

// Lays `text` out in `box` (Width > 0) with `face`, fitting and clamping it.
// Throws std::length_error for a text longer than kMaxBoxTextCharacters.
TextBoxLayout LayOutTextBox(const QString& text, const TText& face, const TTextBox& box, FontResolver* fonts = nullptr);

}  // namespace vesk
