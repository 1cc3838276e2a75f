/*
 * Turns a text element into the picture it draws. PrepareText measures a one-line text or lays out
 * a box text, and writes the size, fit and missing glyphs back onto the element. DrawTextPicture
 * then draws the layout and scale that PrepareText stored in the picture, so it follows
 * PrepareText.
 */
#include "render/TextElement.h"

#include <algorithm>
#include <cmath>

#include "document/Saturate.h"
#include "render/MissingGlyphs.h"

namespace vesk {
namespace {

// A negative outline width counts as none, so the extent is never shrunk by it.
int OutlineOf(const TElement& e) { return std::max(e.Box.OutlineWidth, 0); }

}  // namespace

TextPicture PrepareText(TElement& e, const std::string& text, FontResolver* fonts, const DrawnAtScale* at) {
    TextPicture out;
    const TElement& own = at ? at->Unscaled : e;
    if (!own.Box.Flows()) {
        const ResolvedFont& face = fonts ? fonts->Resolve(e.Font) : ResolveFont(e.Font);
        const TPoint advance = MeasureText(text, WithLetterSpacing(face, e.Box.LetterSpacing));
        // The outline grows both sides, so it counts twice; summing in 64 bits and saturating
        // keeps a huge advance from overflowing int.
        const int64_t grown = 2 * int64_t(OutlineOf(e));
        out.Extent = TPoint{Saturate(advance.X + grown), Saturate(advance.Y + grown)};
        e.Fitted = TTextFitted{};
        e.MissingGlyphs = MissingCharacters(TextToQString(text), face.Font);
    } else {
        // The box is checked before the text is laid out in it.
        const int boxHeight = std::max(e.Box.Height, 1);
        if (!PictureSizeAllowed(e.Box.Width, boxHeight)) throw PictureTooLarge(e.Box.Width, boxHeight);
        TextBoxLayout layout = LayOutTextBox(BoxTextToQString(own.Source), own.Font, own.Box, fonts);
        e.Fitted = layout.Fitted();
        e.MissingGlyphs = MissingCharacters(layout.Text, layout.Font.Font);
        int64_t height = e.Box.Height;
        if (height <= 0) {
            // A scaled copy's height was scaled with its other lengths.
            height = !at                           ? layout.Height
                     : own.Height == layout.Height ? e.Height
                                                   : int64_t(std::ceil(double(layout.Height) * at->Scale));
        }
        out.Extent = TPoint{e.Box.Width, Saturate(std::max<int64_t>(height, 1))};
        out.Box = std::move(layout);
        out.Scale = at ? at->Scale : 1;
    }
    e.Width = out.Extent.X;
    e.Height = out.Extent.Y;
    return out;
}

void DrawTextPicture(DrawContext& dc, const TElement& e, const std::string& text, const TextPicture& picture,
                     const DrawnAtScale* at, PicturePtr gradient) {
    // A box text's outline is in its layout's pixels: the element's own.
    const TElement& own = at && picture.Box ? at->Unscaled : e;
    dc.Font = FontSettings{e.Font, std::move(gradient), e.Box.LetterSpacing, OutlineOf(own), own.Box.OutlineColor};
    if (picture.Box) {
        dc.DrawTextBox(*picture.Box, picture.Scale);
    } else {
        // Drawing inset by the outline on both axes matches the extent grown in PrepareText.
        const int outline = OutlineOf(e);
        dc.DrawText(outline, outline, text);
    }
}

}  // namespace vesk
