#pragma once
// Picture files through Qt's image readers and writers.
#include <QImage>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "document/Services.h"

namespace vesk {

class QtPictureCodec : public PictureCodec {
public:
    // Any format Qt's readers recognise from the data (PNG, JPEG, GIF, ICO,
    // BMP, TIFF, WebP, ...), read by ReadPicture (render/PictureReader.h):
    // upright as the file's orientation tag asks (Width and Height are the
    // upright size), in sRGB, limits checked. Damaged data gives nothing.
    // SVG files are checked and drawn at their own size (Format "svg");
    // without `readsSvg` they are refused as a format without a reader.
    explicit QtPictureCodec(bool readsSvg = true);
    std::optional<Decoded> Decode(std::vector<uint8_t> bytes) override;
    std::string UnreadableFormat() const override { return unreadable_; }
    // Keeps no state: safe on several threads at once (each call reads its
    // own buffer with its own QImageReader).
    std::optional<Decoded> DecodeConcurrently(std::vector<uint8_t> bytes, std::string& unreadable) override;
    std::vector<uint8_t> EncodePng(const Picture& picture) override;

    // Called before an SVG picture is drawn (it may hold text), on the
    // thread decoding it: the tool has its font configuration read meanwhile.
    // Set it before the first decode.
    void WaitForFontsWith(std::function<void()> wait) { waitForFonts_ = std::move(wait); }

private:
    std::function<void()> waitForFonts_;
    std::string unreadable_;
    bool readsSvg_;
};

// `picture` written in `format` ("png", "jpeg", ...); quality 0..100, or -1
// for the writer's default. Formats without alpha keep the colour channels
// and drop the alpha. Empty for an empty picture or on failure.
std::vector<uint8_t> EncodeImage(const Picture& picture, const char* format, int quality = -1);
std::vector<uint8_t> EncodeImage(const QImage& image, const char* format, int quality = -1);

}  // namespace vesk
