#pragma once
// Characters of a text that no font on this machine has: Qt would draw each
// as an empty box. They are found once per drawing of a text, from the
// element's face and the faces Qt falls back to for it; characters that draw
// nothing by themselves (controls, format characters such as the joiner of
// an emoji sequence, variation selectors, spaces, line breaks) are not
// counted.
#include <QFont>
#include <QString>
#include <string>
#include <vector>

namespace vesk {

// Each missing character once, in the order of their first appearance.
std::vector<char32_t> MissingCharacters(const QString& text, const QFont& font);

// `no font here has U+1FBC5: install one or embed a font with "font"`
// (at most a few characters named, then how many more).
std::string MissingGlyphsMessage(const std::vector<char32_t>& missing);

// The characters of `now` that `before` does not hold.
std::vector<char32_t> NewlyMissing(const std::vector<char32_t>& before, const std::vector<char32_t>& now);

}  // namespace vesk
