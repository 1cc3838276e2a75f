#pragma once
// Stretching the work picture onto the screen picture at a zoom level.
// The result is StretchPicture's with the whole source stretched to the
// zoomed size (same half-cosine taps, colours mixed in linear light), but
// only the part that falls inside the destination is computed, and the tap
// tables and row buffers are kept between calls, so a steady repaint
// allocates nothing. When the source pixels it reads are all opaque (the work
// picture always is) it mixes in 16-bit fixed point, which may differ from
// the float resampler by one step of a channel.
#include <cstdint>
#include <vector>

#include "raster/Blend.h"
#include "raster/Picture.h"

namespace vesk {

class ZoomResampler {
public:
    // `src` stretched to scaledW x scaledH with its top-left corner at (0, 0)
    // of `dst`; only the part inside dst is computed. Each result pixel is
    // drawn over `background` (source over, gamma-correct) and stored; the
    // rest of dst is left as it was.
    void Draw(const Picture& src, int64_t scaledW, int64_t scaledH, Picture& dst, Rgba background);
    // The same, computing only the pixels of dst inside `region`.
    void Draw(const Picture& src, int64_t scaledW, int64_t scaledH, Picture& dst, Rgba background,
              const PixelRect& region);

    // For each output position along one axis, the source pixels it reads and
    // their weights (the resampler's own tap rule).
    struct Taps {
        int sourceSize = -1;
        int64_t scaledSize = -1;
        int count = -1;
        std::vector<int> first;  // count + 1 entries
        std::vector<int> index;
        std::vector<float> weight;
        std::vector<uint32_t> fixed;  // the weights in units of 1/16384, each position summing to 16384
        int maxIndex = -1;            // the last source pixel read
        // When enlarging, every position reads at most two neighbouring
        // pixels: lead[o] with the fixed weight weight0[o] and lead[o] + 1
        // with weight1[o] (0 where only one pixel is read).
        bool twoTap = false;
        std::vector<int> lead;
        std::vector<uint32_t> weight0, weight1;
        // Exactly twice the source size: even positions 2k mix pixels k-1
        // and k with the same weights, odd ones k and k+1, the first and
        // last repeating the edge pixel.
        bool doubled = false;
        uint32_t evenA = 0, evenB = 0, oddA = 0, oddB = 0;
    };

private:
    const float* Row(const Picture& src, int y);
    const uint16_t* OpaqueRow(const Picture& src, int y);
    bool SourceOpaque(const Picture& src) const;
    void PrepareOpaque(int w);
    void DrawOpaque(const Picture& src, Picture& dst, int w);
    void DrawOpaqueEnlarged(const Picture& src, Picture& dst, int w);
    void DrawGeneral(const Picture& src, Picture& dst, int w, Rgba background);

    Taps tx_, ty_;
    PixelRect region_;            // the part of dst being computed
    std::vector<float> rows_[2];  // horizontally resampled source rows
    int rowIndex_[2] = {-1, -1};
    std::vector<float> sum_;
    std::vector<uint16_t> linear_;         // one source row in linear light, three channels a pixel
    std::vector<uint16_t> opaqueRows_[2];  // horizontally resampled, three channels an output pixel
    std::vector<uint32_t> accumulator_;
    std::vector<uint16_t> mixed_;  // one output row in linear light (enlarging)
    bool doubledRows_ = false;     // OpaqueRow lays rows out as even positions, then odd ones
    bool fastPath_ = true;
    friend void SetZoomFastPath(ZoomResampler& zoom, bool on);
};

// Builds taps for output positions 0 .. count-1 of a source axis of n pixels
// stretched to m (reuses `taps` when it already holds them).
void BuildZoomTaps(ZoomResampler::Taps& taps, int n, int64_t m, int count);

// Turns the two-tap fast path for enlargements on or off (on by default); the
// general fixed-point path is its reference in the tests.
void SetZoomFastPath(ZoomResampler& zoom, bool on);

}  // namespace vesk
