#include "support/NullRenderer.h"

#include <algorithm>
#include <cstdlib>

namespace vesk {

// A rough stand-in for a font: 0.6 of the height a character, one height high.
TPoint NullRenderer::MeasureText(const std::string& text, const TText& font) {
    const int64_t height = font.Height == 0 ? 16 : std::abs(int64_t(font.Height));
    const int64_t width = int64_t(std::min<size_t>(text.size(), INT32_MAX)) * (height * 6 / 10);
    return TPoint{int32_t(std::min<int64_t>(width, INT32_MAX)), int32_t(std::min<int64_t>(height, INT32_MAX))};
}

}  // namespace vesk
