#include "toolboxes/LayersThumbnails.h"

#include <algorithm>

#include "raster/Blend.h"
#include "render/QtPicture.h"

namespace vesk {

QImage ThumbnailCache::Get(const PicturePtr& picture, int w, int h) {
    if (!picture || picture->empty() || w <= 0 || h <= 0) return {};
    ++clock_;
    for (Entry& e : entries_) {
        // A live weak reference to the same address is the same picture: a
        // freed one would have expired its reference.
        if (e.raw == picture.get() && e.w == w && e.h == h && !e.source.expired()) {
            e.lastUse = clock_;
            return e.image;
        }
    }
    const int64_t pixels = int64_t(w) * h;
    if (pixels > kPixelBudget) return {};
    MakeRoom(pixels);
    Entry entry;
    entry.source = picture;
    entry.raw = picture.get();
    entry.w = w;
    entry.h = h;
    // The raster resampler mixes in linear light, so thin strokes and text
    // keep their weight when shrunk.
    const Picture small = Resample(*picture, w, h);
    entry.image = WrapPicture(small).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    entry.lastUse = clock_;
    pixels_ += pixels;
    entries_.push_back(std::move(entry));
    return entries_.back().image;
}

void ThumbnailCache::MakeRoom(int64_t pixels) {
    DropExpired();
    while (!entries_.empty() && pixels_ + pixels > kPixelBudget) {
        auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                       [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
        pixels_ -= int64_t(oldest->w) * oldest->h;
        entries_.erase(oldest);
    }
}

void ThumbnailCache::DropExpired() {
    auto gone = [](const Entry& e) { return e.source.expired(); };
    for (const Entry& e : entries_)
        if (gone(e)) pixels_ -= int64_t(e.w) * e.h;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), gone), entries_.end());
}

void ThumbnailCache::Clear() {
    entries_.clear();
    pixels_ = 0;
}

}  // namespace vesk
