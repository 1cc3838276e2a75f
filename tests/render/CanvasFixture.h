#pragma once
// A document whose elements are filled in directly with small ready-made
// pictures, for the compositor and export tests.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "document/Document.h"
#include "render/Compositor.h"
#include "support/NullRenderer.h"

namespace vesk::test {

// Decodes nothing: the tests put pictures into elements themselves.
class NoCodec : public PictureCodec {
public:
    std::optional<Decoded> Decode(std::vector<uint8_t>) override { return std::nullopt; }
    std::vector<uint8_t> EncodePng(const Picture&) override { return {}; }
};

inline constexpr Rgba kRed{255, 0, 0, 255};
inline constexpr Rgba kGreen{0, 255, 0, 255};
inline constexpr Rgba kBlack{0, 0, 0, 255};
inline constexpr Rgba kWhite{255, 255, 255, 255};
inline constexpr Rgba kClear{0, 0, 0, 0};

inline PicturePtr Solid(int w, int h, Rgba colour) { return std::make_shared<const Picture>(w, h, colour); }

struct CanvasFixture : ::testing::Test {
    NoCodec codec;
    NullRenderer renderer;
    RecordingHost host;
    Document doc{Services{codec, renderer, host}};

    // A new element with a box of w x h at (left, top) whose FinalBitmap (and
    // BaseBitmap) is `picture`.
    TElement& Add(int left, int top, int w, int h, PicturePtr picture) {
        const int i = doc.ElementCount++;
        TElement& e = doc.Elements[i];
        e = TElement{};
        e.Kind = kPicture;
        e.Left = left;
        e.Top = top;
        e.Width = w;
        e.Height = h;
        e.NaturalWidth = picture ? picture->width() : 0;
        e.NaturalHeight = picture ? picture->height() : 0;
        e.BaseBitmap = picture;
        e.FinalBitmap = picture;
        return e;
    }
    TElement& AddBox(int left, int top, int w, int h, Rgba colour) { return Add(left, top, w, h, Solid(w, h, colour)); }
};

}  // namespace vesk::test
