#pragma once
// The caret and the selection of a text edited in place: where the caret
// may stand in the text as the element draws it, and the marks drawn over
// the canvas for them.
#include <string>
#include <vector>

#include "canvas/TextEditing.h"
#include "raster/Blend.h"
#include "raster/Picture.h"
#include "render/TextFont.h"

namespace vesk {

// One stop a character boundary of `text` (0..size) in element `e` drawing
// it, in the element's own pixels.
std::vector<CaretStop> CaretStopsOf(const TElement& e, const std::u32string& text, FontResolver& fonts);

// The selection as a tint over its characters and the caret as a stroke
// that contrasts with what lies under it (read only inside `sampled`),
// turned with the element, offset by (ox, oy).
void DrawEditMarks(const Document& doc, const TextEditing& edit, Picture& work, int ox, int oy,
                   const PixelRect& sampled);

}  // namespace vesk
