#pragma once
// The editing marks drawn over the composed canvas: contrast-coloured handle
// squares and one-pixel pattern lines (dotted selection frames, the
// dash-dot-dot rotation guide). They are painted straight into the picture's
// pixels: crisp, without anti-aliasing, so each dot is pure black or white.
#include <cstdint>

#include "document/Element.h"
#include "raster/Blend.h"
#include "raster/Picture.h"

namespace vesk {

inline constexpr Rgba kMarkBlack{0, 0, 0, 255};
inline constexpr Rgba kMarkWhite{255, 255, 255, 255};

// White when all three averages are below 128, else black.
Rgba ContrastColour(double red, double green, double blue);

// Average colour of the pixels of `area` (Right and Bottom exclusive) that lie
// inside the picture; 0, 0, 0 when none does.
struct ColourAverage {
    double r = 0, g = 0, b = 0;
};
ColourAverage AverageArea(const Picture& picture, const TRect& area);

// Fills `area` (Right and Bottom exclusive), clipped to the picture.
void FillArea(Picture& picture, const TRect& area, Rgba colour);
// The one-pixel outline of `area`: columns Left and Right - 1, rows Top and
// Bottom - 1 (the corners may be given either way round).
void OutlineArea(Picture& picture, const TRect& area, Rgba colour);

enum class MarkStyle { Solid, Dotted, DashDotDot };

// A pen with a position, as the drawing context's MoveTo/LineTo. Lines run
// from pixel centre to pixel centre and leave out their end pixel, so the
// next line starts there; the dash pattern runs on across joined lines.
class MarkPen {
public:
    explicit MarkPen(Picture& target) : MarkPen(target, PixelRect{0, 0, target.width(), target.height()}) {}
    // A pen whose contrast reads only the pixels inside `sampled` (those of
    // the picture that are up to date); it still draws anywhere.
    MarkPen(Picture& target, const PixelRect& sampled) : target_(target), sampled_(sampled) {}

    MarkStyle Style = MarkStyle::Solid;
    Rgba Colour = kMarkBlack;

    void MoveTo(TPoint p);
    void LineTo(TPoint p);
    // LineTo in black or white, whichever contrasts with the pixels sampled
    // along the line: round(L) + 1 samples, one each pixel of its length L
    // (samples outside the picture are left out).
    void LineToContrast(TPoint p);
    TPoint Position() const { return pos_; }

private:
    bool PatternOn(int64_t step) const;

    Picture& target_;
    PixelRect sampled_;
    TPoint pos_;
    int64_t phase_ = 0;
};

// The colour LineToContrast would choose for a line from a to b; samples
// outside `sampled` (by default the whole picture) are left out.
Rgba LineContrastColour(const Picture& picture, TPoint a, TPoint b);
Rgba LineContrastColour(const Picture& picture, TPoint a, TPoint b, const PixelRect& sampled);

}  // namespace vesk
