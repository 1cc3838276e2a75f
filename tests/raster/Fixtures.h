#pragma once
// Small picture makers shared by the raster tests.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>

#include "raster/Picture.h"

namespace vesk::testing {

// Random colours and alphas everywhere: the hardest case for run skipping.
inline Picture NoisePicture(int w, int h, unsigned seed) {
    std::mt19937 rng(seed);
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.at(x, y) = Rgba{uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), uint8_t(rng())};
    return p;
}

// Like rendered text or shapes: transparent background, opaque discs with
// anti-aliased edges a couple of pixels wide, each in its own colour.
inline Picture SoftPicture(int w, int h, unsigned seed, int discs = 6) {
    std::mt19937 rng(seed);
    Picture p(w, h);
    for (int i = 0; i < discs; ++i) {
        const double cx = rng() % std::max(w, 1), cy = rng() % std::max(h, 1);
        const double radius = 2 + rng() % std::max(2, std::min(w, h) / 3);
        const Rgba c{uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), 255};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                const double cover = std::clamp((radius - d) / 2.0 + 0.5, 0.0, 1.0);
                const auto a = uint8_t(std::lround(cover * 255));
                if (a > p.at(x, y).a) p.at(x, y) = Rgba{c.r, c.g, c.b, a};
            }
    }
    return p;
}

// Largest difference of any channel between two pictures of equal size
// (-1 when the sizes differ).
inline int MaxChannelDiff(const Picture& a, const Picture& b) {
    if (a.width() != b.width() || a.height() != b.height()) return -1;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const Rgba p = a.at(x, y), q = b.at(x, y);
            worst =
                std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
        }
    return worst;
}

}  // namespace vesk::testing
