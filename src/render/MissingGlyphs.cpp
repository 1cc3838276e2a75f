/*
 * Finds the characters of a text that neither its font nor Qt's fallbacks for it can draw, and
 * turns such a list into a message for the user. MissingCharacters skips characters that draw
 * nothing alone and each repeat. NewlyMissing compares a later result with an earlier one, so that
 * only new characters are reported.
 */
#include "render/MissingGlyphs.h"

#include <QFontMetricsF>
#include <QList>
#include <cstdio>
#include <unordered_set>

namespace vesk {
namespace {

// With seven missing characters, the message names five and ends " and 2 more".
constexpr size_t kNamedAtMost = 5;

bool DrawsNothingAlone(char32_t c) {
    // Variation selectors are tested by range first, in both the BMP block and the supplementary
    // block.
    if ((c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF)) return true;  // variation selectors
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return true;
    default: return false;
    }
}

std::string CodePointName(char32_t c) {
    char name[16];
    // At least four hex digits, more when needed: 0x41 gives "U+0041" and 0x1FBC5 gives "U+1FBC5".
    // Sixteen bytes hold any 32-bit value.
    std::snprintf(name, sizeof name, "U+%04X", unsigned(c));
    return name;
}

}  // namespace

std::vector<char32_t> MissingCharacters(const QString& text, const QFont& font) {
    std::vector<char32_t> missing;
    std::unordered_set<char32_t> seen;
    const QFontMetricsF metrics(font);  // its face and Qt's fallbacks for it
    for (const char32_t c : text.toUcs4()) {
        // insert fails on a repeat, so each character is tested once and the first appearance sets
        // its place.
        if (DrawsNothingAlone(c) || !seen.insert(c).second) continue;
        if (!metrics.inFontUcs4(c)) missing.push_back(c);
    }
    return missing;
}

std::string MissingGlyphsMessage(const std::vector<char32_t>& missing) {
    std::string names;
    for (size_t i = 0; i < missing.size() && i < kNamedAtMost; ++i)
        names += (i ? ", " : "") + CodePointName(missing[i]);
    if (missing.size() > kNamedAtMost) names += " and " + std::to_string(missing.size() - kNamedAtMost) + " more";
    return "no font here has " + names + ": install one or embed a font with \"font\"";
}

std::vector<char32_t> NewlyMissing(const std::vector<char32_t>& before, const std::vector<char32_t>& now) {
    std::vector<char32_t> added;
    // Nothing new can be missing, so no set of `before` is built.
    if (now.empty()) return added;
    const std::unordered_set<char32_t> known(before.begin(), before.end());  // a text may miss thousands
    for (const char32_t c : now)
        if (!known.count(c)) added.push_back(c);
    return added;
}

}  // namespace vesk
