#pragma once
// A picture element made at its box: contained, covered or stretched, and
// clipped to its corners (the elements TElement::FittedToBox names).
#include "document/Element.h"
#include "render/PictureRoom.h"
#include "render/SvgPicture.h"

namespace vesk {

// The element's picture at its Width x Height, laid in by its fit mode and
// focus and clipped by its ClipRadius, its source sampled once at its final
// size (a scalable source is drawn at that size, a `draft` drawing when
// asked). Nothing for an empty box or source. Throws PictureTooLarge for a
// box, or a scalable drawing, beyond the picture limits.
PicturePtr FittedAtBox(const TElement& e, PictureRoom* room, SvgDrawings* drawings, bool draft);

}  // namespace vesk
