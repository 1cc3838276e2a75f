#include "document/Services.h"

namespace vesk {

// A rough stand-in for a font: 0.6 of the height a character, one height high.
TPoint NullRenderer::MeasureText(const std::string& text, const TText& font) {
    const int h = font.Height > 0 ? font.Height : (font.Height < 0 ? -font.Height : 16);
    return TPoint{int32_t(text.size()) * (h * 6 / 10), h};
}

}  // namespace vesk
