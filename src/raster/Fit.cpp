/*
 * Places a source picture in a box, renders it there, and rounds the result's corners. PlaceInBox
 * gives the scaled size and an offset into it: mode 0 fills the box exactly, mode 1 fits the whole
 * source inside and centres it (negative offsets), and any other mode covers the box and crops by
 * a focus percentage. FitIntoBox copies when the placement needs no scaling and resamples
 * otherwise. ClipCorners lowers alpha outside an ellipse or rounded corners, using a one-pixel
 * ramp.
 */
#include "raster/Fit.h"

#include <algorithm>
#include <cmath>

#include "raster/Blend.h"
#include "raster/Resample.h"

namespace vesk {

namespace {

// round(a * b / c) for positive c, at least 1.
int64_t ScaledSide(int64_t a, int64_t b, int64_t c) {
    // Example: a = 400, b = 300, c = 200 gives 600.
    return std::max<int64_t>(1, std::llround(double(a) * double(b) / double(c)));
}

uint8_t Covered(uint8_t alpha, double coverage) {
    if (coverage >= 1.0) return alpha;
    if (coverage <= 0.0) return 0;
    return uint8_t(std::lrint(alpha * coverage));
}

// Coverage of a pixel whose centre lies `d` pixels outside the edge (negative inside).
double CoverageAt(double d) { return std::clamp(0.5 - d, 0.0, 1.0); }

void ClipEllipse(Picture& p) {
    const double a = p.width() / 2.0, b = p.height() / 2.0;
    for (int y = 0; y < p.height(); ++y) {
        Rgba* row = p.row(y);
        const double dy = y + 0.5 - b;
        for (int x = 0; x < p.width(); ++x) {
            const double dx = x + 0.5 - a;
            // First-order distance to the ellipse: f / |grad f|.
            const double f = dx * dx / (a * a) + dy * dy / (b * b) - 1.0;
            const double gx = 2.0 * dx / (a * a), gy = 2.0 * dy / (b * b);
            const double g = std::sqrt(gx * gx + gy * gy);
            // At the exact centre the gradient is zero, and -a marks that point as deep inside.
            const double d = g > 0.0 ? f / g : -a;
            row[x].a = Covered(row[x].a, CoverageAt(d));
        }
    }
}

void ClipRounded(Picture& p, double r) {
    const int w = p.width(), h = p.height();
    const int band = int(std::ceil(r));  // rows and columns the corners reach
    for (int y = 0; y < h; ++y) {
        const double cy = y + 0.5;
        double dy = 0.0;  // how far the centre lies beyond the corner circles' centres, down or up
        if (cy < r)
            dy = r - cy;
        else if (cy > h - r)
            dy = cy - (h - r);
        if (dy <= 0.0) continue;
        Rgba* row = p.row(y);
        auto clip = [&](int x) {
            const double cx = x + 0.5;
            const double dx = cx < r ? r - cx : cx - (w - r);
            if (dx <= 0.0) return;
            row[x].a = Covered(row[x].a, CoverageAt(std::sqrt(dx * dx + dy * dy) - r));
        };
        for (int x = 0; x < std::min(band, w); ++x) clip(x);
        // Starting at max(band, w - band) keeps the columns of a narrow picture from being clipped
        // twice.
        for (int x = std::max(band, w - band); x < w; ++x) clip(x);
    }
}

}  // namespace

FitPlacement PlaceInBox(int64_t srcW, int64_t srcH, int64_t boxW, int64_t boxH, int mode, int focusX, int focusY) {
    FitPlacement place{std::max<int64_t>(boxW, 1), std::max<int64_t>(boxH, 1), 0, 0};
    if (mode == 0 || srcW <= 0 || srcH <= 0 || boxW <= 0 || boxH <= 0) return place;
    // Whether the box is wider than the source, proportionally.
    const bool wider = double(boxW) * double(srcH) >= double(boxH) * double(srcW);
    if (mode == 1) {
        if (wider)
            place.Width = std::min(boxW, ScaledSide(srcW, boxH, srcH));
        else
            place.Height = std::min(boxH, ScaledSide(srcH, boxW, srcW));
        // Integer halving puts the extra pixel of an odd leftover below or to the right.
        place.Left = -((boxW - place.Width) / 2);
        place.Top = -((boxH - place.Height) / 2);
        return place;
    }
    if (wider)
        place.Height = std::max(boxH, ScaledSide(srcH, boxW, srcW));
    else
        place.Width = std::max(boxW, ScaledSide(srcW, boxH, srcH));
    const int fx = std::clamp(focusX, 0, 100), fy = std::clamp(focusY, 0, 100);
    place.Left = std::llround(double(place.Width - boxW) * fx / 100.0);
    place.Top = std::llround(double(place.Height - boxH) * fy / 100.0);
    return place;
}

Picture FitIntoBox(const Picture& src, int boxW, int boxH, const FitPlacement& place) {
    if (!PictureSizeAllowed(boxW, boxH)) throw PictureTooLarge(boxW, boxH);
    // When the sizes match, the source is only shifted, so a plain copy takes the place of
    // resampling.
    if (place.Width == src.width() && place.Height == src.height()) {
        Picture out(boxW, boxH);
        // The placement's offsets lie within a picture no larger than the box's sides.
        CopyPixels(out, int(-place.Left), int(-place.Top), src, 0, 0, src.width(), src.height());
        return out;
    }
    return ResampleRegion(src, place.Width, place.Height, place.Left, place.Top, boxW, boxH);
}

void ClipCorners(Picture& picture, int radius) {
    if (radius == 0 || picture.empty()) return;
    if (radius < 0) return ClipEllipse(picture);
    // Clamped to half the shorter side: radius 40 on a 60x100 picture gives 30.
    const double r = std::min({double(radius), picture.width() / 2.0, picture.height() / 2.0});
    ClipRounded(picture, r);
}

}  // namespace vesk
