#pragma once
// What a text element's picture is drawn from: a one-line text measured as
// written, or a box text laid out in its box.
//
// A one-line text's extent is its advance (letter spacing included) and
// cell height, grown on every side by its outline. A box text's picture is
// its box (the lines' height when the box's height is 0).
#include <optional>
#include <string>

#include "document/Element.h"
#include "render/DrawContext.h"
#include "render/TextFont.h"
#include "render/TextLayout.h"

namespace vesk {

// A copy of an element drawn `Scale` times its size (a scaled export):
// `Unscaled` is the element itself. A box text is laid out at its own size
// and drawn scaled, so its lines break where they do at 1x.
struct DrawnAtScale {
    const TElement& Unscaled;
    double Scale = 1;
};

struct TextPicture {
    TPoint Extent;                     // the picture's size
    std::optional<TextBoxLayout> Box;  // a box text's layout
    double Scale = 1;                  // the layout is drawn this many times its size
};

// Measures or lays out text element `e` (`text`: its Source, or " " when
// empty); sets e.Width, e.Height, e.Fitted and e.MissingGlyphs.
TextPicture PrepareText(TElement& e, const std::string& text, FontResolver* fonts, const DrawnAtScale* at);

// Draws what PrepareText made onto `dc` (the picture's size), its glyphs in
// the font colour or `gradient`.
void DrawTextPicture(DrawContext& dc, const TElement& e, const std::string& text, const TextPicture& picture,
                     const DrawnAtScale* at, PicturePtr gradient);

}  // namespace vesk
