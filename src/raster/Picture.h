#pragma once
// A raster picture: straight (not premultiplied) RGBA, one byte a channel,
// rows stored top to bottom without padding. The byte order R, G, B, A matches
// QImage::Format_RGBA8888, so the Qt side can wrap a Picture without copying.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace vesk {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

// A colour value as the command language writes it: 0x00BBGGRR, red lowest.
inline Rgba ColorToRgba(int32_t color) {
    const auto c = static_cast<uint32_t>(color);
    return Rgba{uint8_t(c & 0xFF), uint8_t((c >> 8) & 0xFF), uint8_t((c >> 16) & 0xFF), 255};
}
inline int32_t RgbaToColor(Rgba p) { return int32_t(p.r | (p.g << 8) | (p.b << 16)); }

// Limits on what any picture of the editor may be. The editor's own dialogs
// stay far below them (canvas up to 4096 x 1600); they only stop hostile or
// mistyped values from exhausting memory.
inline constexpr int kMaxPictureSide = 16384;
inline constexpr int64_t kMaxPictureBytes = int64_t(256) << 20;

// Raised when a picture would exceed the limits above.
class PictureTooLarge : public std::runtime_error {
public:
    PictureTooLarge(int64_t w, int64_t h);
};

// True when a w x h picture is within the limits (negative sizes are not).
bool PictureSizeAllowed(int64_t w, int64_t h);

class Picture {
public:
    Picture() = default;
    // Throws PictureTooLarge beyond the limits; negative sizes count as 0.
    Picture(int width, int height, Rgba fill = {});
    // A copy of width x height pixels stored row after row at `pixels`.
    Picture(int width, int height, const Rgba* pixels);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    int64_t pixelCount() const { return int64_t(width_) * height_; }

    Rgba* row(int y) { return pixels_.data() + int64_t(y) * width_; }
    const Rgba* row(int y) const { return pixels_.data() + int64_t(y) * width_; }
    Rgba& at(int x, int y) { return row(y)[x]; }
    const Rgba& at(int x, int y) const { return row(y)[x]; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    Rgba* data() { return pixels_.data(); }
    const Rgba* data() const { return pixels_.data(); }
    uint8_t* bytes() { return reinterpret_cast<uint8_t*>(pixels_.data()); }
    const uint8_t* bytes() const { return reinterpret_cast<const uint8_t*>(pixels_.data()); }
    int stride() const { return width_ * 4; }

    void fill(Rgba colour);
    // New size; every pixel becomes `fill`. Throws PictureTooLarge.
    void reset(int width, int height, Rgba fill = {});

    friend bool operator==(const Picture&, const Picture&) = default;

private:
    // Sizes within the limits (negative ones as 0) or PictureTooLarge.
    void SetSize(int width, int height);

    int width_ = 0;
    int height_ = 0;
    std::vector<Rgba> pixels_;
};

static_assert(sizeof(Rgba) == 4, "Rgba must be four packed bytes");

}  // namespace vesk
