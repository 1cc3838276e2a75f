#include "render/PictureRoom.h"

#include <algorithm>
#include <string>

namespace vesk {

DocumentPicturesTooLarge::DocumentPicturesTooLarge(int64_t needed, int64_t budget)
    : std::runtime_error("Not enough memory for the element's pictures: the document's pictures would take " +
                         std::to_string((needed + (1 << 20) - 1) >> 20) + " MiB (the limit is " +
                         std::to_string(budget >> 20) + " MiB)") {}

PictureRoom::PictureRoom(const Document& doc, int index, int64_t budget) : budget_(budget) {
    for (int i = kFirstIndex; i <= kLastIndex; ++i) {
        if (i == index) continue;
        const TElement& e = doc.Elements[i];
        for (const PicturePtr* p : {&e.BaseBitmap, &e.FinalBitmap, &e.ShadowBitmap}) Keep(*p);
    }
}

void PictureRoom::Keep(const PicturePtr& picture) {
    if (picture && counted_.insert(picture.get()).second) used_ += picture->pixelCount() * int64_t(sizeof(Rgba));
}

void PictureRoom::Need(int64_t w, int64_t h) const {
    // Sides past 2^24 are past any budget anyway; the clamp keeps the product in range.
    const auto side = [](int64_t v) { return std::clamp<int64_t>(v, 0, int64_t(1) << 24); };
    const int64_t bytes = side(w) * side(h) * int64_t(sizeof(Rgba));
    if (used_ + bytes > budget_) throw DocumentPicturesTooLarge(used_ + bytes, budget_);
}

}  // namespace vesk
