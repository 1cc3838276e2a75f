#pragma once
// Fonts of text elements on the Qt side: choosing the face, turning the
// element's font height into a pixel size, and measuring texts.
//
// Font height: a positive height is the full cell height (ascent + descent);
// the pixel size whose cell comes nearest to it is chosen. A negative height
// is the character height, that is the em size: pixel size = -height. A
// height of 0 means the default character height kDefaultCharHeight. Pixel
// sizes never depend on the screen's resolution or scale. Sizes are kept
// within 1..kMaxFontPixels.
//
// Cell: the ascent and the descent are each rounded up to whole pixels, so a
// text's extent is (advance rounded up, Ascent + Descent) and its top-left
// corner at (x, y) puts the baseline at y + Ascent.
//
// Texts of the command language are byte strings: they are read as UTF-8
// when they are valid UTF-8, otherwise as Latin-1 (one character a byte).
//
// Everything here needs a QGuiApplication (the font database).
#include <QFont>
#include <QString>
#include <string>
#include <utility>
#include <vector>

#include "document/Element.h"

namespace vesk {

inline constexpr int kDefaultCharHeight = 16;
inline constexpr int kMaxFontPixels = 8192;
// Used for empty or unknown family names when it is installed.
inline constexpr const char* kDefaultFamily = "DejaVu Sans";

QString TextToQString(const std::string& text);

// `name` when it is an installed family (letter case aside) or an alias the
// system resolves to one; otherwise the default face.
QString ResolveFamily(const std::string& name);

struct ResolvedFont {
    QFont Font;
    int Ascent = 0;
    int Descent = 0;
    int CellHeight() const { return Ascent + Descent; }
};

// Face, pixel size, style and rendering options for `face`.
ResolvedFont ResolveFont(const TText& face);
// The face of a resolved `font` at another height (as TText::Height counts
// it): what ResolveFont gives for that height, without looking the family up.
ResolvedFont AtHeight(const QFont& font, int height);

// The faces last resolved, kept: each edit of a text element draws it anew,
// and asking the font database again (the family's aliases, the cell
// height's pixel size) would cost more than drawing it. Owned by whoever
// draws (the element renderer), used by one thread at a time.
class FontResolver {
public:
    const ResolvedFont& Resolve(const TText& face);
    // ResolveFamily, asked of the font database once for each name found
    // there (a face at another height or colour, as fitting a box text
    // tries, takes its family from here); a name not found is asked again.
    QString Family(const std::string& name);

private:
    static constexpr size_t kKept = 8;
    static constexpr size_t kKeptFamilies = 8;
    std::vector<std::pair<std::string, QString>> families_;
    QString fallback_;  // the default face, once asked for
    struct Entry {
        TText face;
        ResolvedFont font;
    };
    std::vector<Entry> entries_;  // the most recently used last
};

// `font` with `tenths` tenths of a pixel added after each letter; 0 leaves
// the font untouched.
ResolvedFont WithLetterSpacing(ResolvedFont font, int tenths);

// Horizontal advance of `text` (its emoji in the colour face, see
// EmojiText.h), rounded up to whole pixels.
int TextAdvance(const ResolvedFont& font, const QString& text);

// Extent of `text` drawn in `face`: (advance, cell height).
TPoint MeasureText(const std::string& text, const TText& face);
TPoint MeasureText(const std::string& text, const ResolvedFont& font);

}  // namespace vesk
