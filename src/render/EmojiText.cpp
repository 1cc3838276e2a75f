/*
 * Finds the parts of a text that are shown as emoji and gives them the colour emoji family ahead
 * of the element's own family in a QTextLayout. EmojiRanges walks the text's grapheme clusters
 * with QTextBoundaryFinder, tests each with ClusterIsEmoji and joins touching ones. ClusterIsEmoji
 * first looks up the cluster's leading character in the sorted range table, then lets the
 * selectors and skin tones inside the cluster override that. UseEmojiFace and EmojiAwareAdvance
 * apply the ranges through GiveEmojiFace, but only when the emoji family is installed; otherwise
 * the layout is left untouched, or the text is measured with plain font metrics.
 */
#include "render/EmojiText.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainterPath>
#include <QRawFont>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <iterator>

namespace vesk {
namespace {

// Both bounds are inclusive; a single character is a range whose First equals its Last.
struct CodeRange {
    char32_t First, Last;
};

// Unicode 14's Emoji_Presentation characters (emoji-data.txt), the version
// Qt 6.4's text engine follows.
constexpr CodeRange kEmojiPresentation[] = {
    {0x231A, 0x231B},   {0x23E9, 0x23EC},   {0x23F0, 0x23F0},   {0x23F3, 0x23F3},   {0x25FD, 0x25FE},
    {0x2614, 0x2615},   {0x2648, 0x2653},   {0x267F, 0x267F},   {0x2693, 0x2693},   {0x26A1, 0x26A1},
    {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},   {0x26CE, 0x26CE},   {0x26D4, 0x26D4},
    {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},   {0x26FA, 0x26FA},   {0x26FD, 0x26FD},
    {0x2705, 0x2705},   {0x270A, 0x270B},   {0x2728, 0x2728},   {0x274C, 0x274C},   {0x274E, 0x274E},
    {0x2753, 0x2755},   {0x2757, 0x2757},   {0x2795, 0x2797},   {0x27B0, 0x27B0},   {0x27BF, 0x27BF},
    {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},   {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF},
    {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F1E6, 0x1F1FF}, {0x1F201, 0x1F201}, {0x1F21A, 0x1F21A},
    {0x1F22F, 0x1F22F}, {0x1F232, 0x1F236}, {0x1F238, 0x1F23A}, {0x1F250, 0x1F251}, {0x1F300, 0x1F320},
    {0x1F32D, 0x1F335}, {0x1F337, 0x1F37C}, {0x1F37E, 0x1F393}, {0x1F3A0, 0x1F3CA}, {0x1F3CF, 0x1F3D3},
    {0x1F3E0, 0x1F3F0}, {0x1F3F4, 0x1F3F4}, {0x1F3F8, 0x1F43E}, {0x1F440, 0x1F440}, {0x1F442, 0x1F4FC},
    {0x1F4FF, 0x1F53D}, {0x1F54B, 0x1F54E}, {0x1F550, 0x1F567}, {0x1F57A, 0x1F57A}, {0x1F595, 0x1F596},
    {0x1F5A4, 0x1F5A4}, {0x1F5FB, 0x1F64F}, {0x1F680, 0x1F6C5}, {0x1F6CC, 0x1F6CC}, {0x1F6D0, 0x1F6D2},
    {0x1F6D5, 0x1F6D7}, {0x1F6DD, 0x1F6DF}, {0x1F6EB, 0x1F6EC}, {0x1F6F4, 0x1F6FC}, {0x1F7E0, 0x1F7EB},
    {0x1F7F0, 0x1F7F0}, {0x1F90C, 0x1F93A}, {0x1F93C, 0x1F945}, {0x1F947, 0x1F9FF}, {0x1FA70, 0x1FA74},
    {0x1FA78, 0x1FA7C}, {0x1FA80, 0x1FA86}, {0x1FA90, 0x1FAAC}, {0x1FAB0, 0x1FABA}, {0x1FAC0, 0x1FAC5},
    {0x1FAD0, 0x1FAD9}, {0x1FAE0, 0x1FAE7}, {0x1FAF0, 0x1FAF6},
};

constexpr char32_t kTextSelector = 0xFE0E;
constexpr char32_t kEmojiSelector = 0xFE0F;
constexpr char32_t kFirstSkinTone = 0x1F3FB, kLastSkinTone = 0x1F3FF;
// No character below this one is shown as emoji by itself.
constexpr char16_t kFirstEmojiUnit = 0x231A;

// A binary search that relies on the table being sorted by First with no overlaps: upper_bound
// returns the first range starting after c, so only the range before it can hold c. For c = 0x2615
// that range is {0x2614, 0x2615} and the result is true; for c = 0x2616 it is the same range, and
// the result is false because 0x2616 > 0x2615.
bool EmojiByDefault(char32_t c) {
    const auto* end = std::end(kEmojiPresentation);
    const auto* at = std::upper_bound(std::begin(kEmojiPresentation), end, c,
                                      [](char32_t v, const CodeRange& r) { return v < r.First; });
    // `at` at the table's start means c lies below the first range.
    return at != std::begin(kEmojiPresentation) && c <= std::prev(at)->Last;
}

// A high surrogate followed by a low one gives the combined code point; any other unit, including
// a lone surrogate, is returned as it stands. `i` must be below text.size().
char32_t CodePointAt(const QString& text, qsizetype i) {
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(c, text[i + 1]);
    return c.unicode();
}

bool ClusterIsEmoji(const QString& text, qsizetype start, qsizetype end) {
    // The default presentation comes from the cluster's first character only.
    bool emoji = EmojiByDefault(CodePointAt(text, start));
    // Supplementary characters take two UTF-16 units, so the step is 2 for them; a lone surrogate
    // decodes to itself and steps by 1.
    for (qsizetype i = start; i < end; i += QChar::requiresSurrogates(CodePointAt(text, i)) ? 2 : 1) {
        const char32_t c = CodePointAt(text, i);
        // The text selector anywhere in the cluster wins over everything else, even an emoji
        // selector seen earlier.
        if (c == kTextSelector) return false;
        if (c == kEmojiSelector || (c >= kFirstSkinTone && c <= kLastSkinTone)) emoji = true;
    }
    return emoji;
}

bool EmojiFaceInstalled() { return QFontDatabase::hasFamily(QString::fromLatin1(kEmojiFamily)); }

// The copy keeps the element's size and style, and listing the element's family second lets
// characters the emoji face lacks fall back to it. setFormats replaces any formats the layout
// held.
void GiveEmojiFace(QTextLayout& layout, const QFont& font, const std::vector<CharacterRange>& ranges) {
    QFont emoji = font;
    emoji.setFamilies({QString::fromLatin1(kEmojiFamily), font.family()});
    QTextCharFormat format;
    format.setFont(emoji);
    QList<QTextLayout::FormatRange> formats;
    for (const CharacterRange& r : ranges) formats.append(QTextLayout::FormatRange{r.Start, r.Length, format});
    layout.setFormats(formats);
}

}  // namespace

std::vector<CharacterRange> EmojiRanges(const QString& text) {
    std::vector<CharacterRange> ranges;
    // Every unit of an emoji cluster's first character, the selectors, and the surrogates of
    // supplementary characters are at or above kFirstEmojiUnit, so a text with none of them (an
    // empty one included) cannot hold emoji.
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= kFirstEmojiUnit; })) return ranges;
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    // toNextBoundary returns -1 past the last boundary, which ends the loop.
    for (qsizetype end = clusters.toNextBoundary(); end > start; start = end, end = clusters.toNextBoundary()) {
        if (!ClusterIsEmoji(text, start, end)) continue;
        // A cluster that begins where the last range ends extends it: for "😀😀" the first cluster
        // gives {0, 2}, and the second, starting at 2, makes it {0, 4}.
        if (!ranges.empty() && ranges.back().Start + ranges.back().Length == start)
            ranges.back().Length += int(end - start);
        else
            ranges.push_back(CharacterRange{int(start), int(end - start)});
    }
    return ranges;
}

bool UseEmojiFace(QTextLayout& layout, const QFont& font) {
    return UseEmojiFace(layout, font, EmojiRanges(layout.text()));
}

// Returning false without setting formats leaves a text with no emoji, or a system without the
// face, laid out as before.
bool UseEmojiFace(QTextLayout& layout, const QFont& font, const std::vector<CharacterRange>& ranges) {
    if (ranges.empty() || !EmojiFaceInstalled()) return false;
    GiveEmojiFace(layout, font, ranges);
    return true;
}

qreal EmojiAwareAdvance(const QString& text, const QFont& font) {
    const std::vector<CharacterRange> ranges = EmojiRanges(text);
    // Without emoji to recolour, the font's own metrics give the advance directly.
    if (ranges.empty() || !EmojiFaceInstalled()) return QFontMetricsF(font).horizontalAdvance(text);
    QTextLayout layout(text, font);
    GiveEmojiFace(layout, font, ranges);
    QTextOption option;
    // No wrapping keeps the whole text on one line, so that line's advance is the text's.
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    // A layout that made no valid line measures 0.
    return line.isValid() ? line.horizontalAdvance() : 0;
}

// True if either colour table is present; an outline-only face has neither.
bool IsColourFace(const QRawFont& font) {
    // Colour bitmaps (CBDT, located by CBLC) or colour layers (COLR).
    return !font.fontTable("CBLC").isEmpty() || !font.fontTable("COLR").isEmpty();
}

}  // namespace vesk
