/*
 * Builds a box-fitted picture element. After checking the box, the source and the sizes, it places
 * the source by fit mode and focus. When the element asks, a scalable source is drawn at the
 * placed size, and the base is used if that drawing comes out empty. The result is fitted into the
 * box, its corners are clipped, and it is shared. `room` is told of the box before any work and of
 * the kept picture at the end.
 */
#include "render/FittedPicture.h"

#include "raster/Fit.h"

namespace vesk {

PicturePtr FittedAtBox(const TElement& e, PictureRoom* room, SvgDrawings* drawings, bool draft) {
    if (!e.FittedToBox() || !e.BaseBitmap || e.BaseBitmap->empty()) return nullptr;
    const int w = e.Width, h = e.Height;
    if (w <= 0 || h <= 0) return nullptr;
    if (!PictureSizeAllowed(w, h)) throw PictureTooLarge(w, h);
    const Picture& base = *e.BaseBitmap;
    const FitPlacement place = PlaceInBox(base.width(), base.height(), w, h, e.FitMode, e.FocusX, e.FocusY);
    if (room) room->Need(w, h);
    Picture fitted;
    if (e.DrawnAtItsBox()) {
        // A logo is drawn at the size it is shown at, then cut to the box.
        if (!PictureSizeAllowed(place.Width, place.Height)) throw PictureTooLarge(place.Width, place.Height);
        const MemoryHold scratch = room ? room->Scratch(place.Width, place.Height) : MemoryHold();
        SvgDrawings own;
        const SvgDrawing& drawing = (drawings ? *drawings : own).For(e.SourcePicture);
        const int dw = int(place.Width), dh = int(place.Height);
        const Picture drawn = draft ? drawing.Draft(dw, dh) : drawing.Draw(dw, dh);
        fitted = FitIntoBox(drawn.empty() ? base : drawn, w, h, place);
    } else {
        fitted = FitIntoBox(base, w, h, place);
    }
    ClipCorners(fitted, e.ClipRadius);
    PicturePtr picture = std::make_shared<const Picture>(std::move(fitted));
    if (room) room->Keep(picture);
    return picture;
}

}  // namespace vesk
