#include <array>

#include "raster/Transform.h"

namespace vesk {

void ApplyOpacity(Picture& picture, int opacity) {
    if (opacity >= 100) return;
    if (opacity < 0) opacity = 0;
    // a * opacity / 100 rounded with halves to even, as a table.
    std::array<uint8_t, 256> table{};
    for (int a = 0; a < 256; ++a) {
        const int q = a * opacity;
        int v = q / 100;
        const int rest = q % 100;
        if (rest > 50 || (rest == 50 && (v & 1))) ++v;
        table[a] = uint8_t(v);
    }
    Rgba* p = picture.data();
    for (int64_t i = 0, n = picture.pixelCount(); i < n; ++i) p[i].a = table[p[i].a];
}

}  // namespace vesk
