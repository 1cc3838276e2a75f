/*
 * Keeps pictures made ready to draw, one entry per source picture and target size, found by a
 * linear scan; Get makes missing entries within the pixel budget, and both Get and Keep mark
 * entries as used. EndFrame then drops entries that are unmarked or whose picture has expired, and
 * clears the marks.
 */
#include "render/StretchCache.h"

#include <algorithm>

#include "raster/Blend.h"

namespace vesk {

StretchCache::Entry* StretchCache::Find(const PicturePtr& source, int w, int h) {
    for (Entry& e : entries_) {
        // A live weak reference to the same address is the same picture: a
        // freed one would have expired its reference.
        if (e.raw == source.get() && e.w == w && e.h == h && !e.source.expired()) return &e;
    }
    return nullptr;
}

void StretchCache::Keep(const PicturePtr& source, int w, int h) {
    if (Entry* e = source ? Find(source, w, h) : nullptr) e->used = true;
}

StretchCache::Ready StretchCache::Get(const PicturePtr& source, int w, int h) {
    if (!source || source->empty() || w <= 0 || h <= 0) return {};
    const bool own = w == source->width() && h == source->height();
    Entry* e = Find(source, w, h);
    if (!e) {
        // An entry at the picture's own size holds no copy and costs no budget; a 100 x 50 copy
        // adds 5000.
        const int64_t pixels = own ? 0 : int64_t(w) * h;
        // Comparing against the room left, rather than summing, keeps the check from overflowing.
        if (pixels > kPixelBudget - pixels_ || !PictureSizeAllowed(w, h)) return {};
        Entry entry;
        entry.source = source;
        entry.raw = source.get();
        entry.w = w;
        entry.h = h;
        if (!own) entry.resampled = Resample(*source, w, h);
        entry.spans = ContentSpans(own ? *source : entry.resampled);
        pixels_ += pixels;
        entries_.push_back(std::move(entry));
        e = &entries_.back();
    }
    e->used = true;
    return Ready{own ? source.get() : &e->resampled, &e->spans};
}

void StretchCache::EndFrame() {
    auto stale = [](const Entry& e) { return !e.used || e.source.expired(); };
    // Gives back the pixels each dropped entry added in Get, before the entries are erased.
    for (const Entry& e : entries_)
        if (stale(e)) pixels_ -= e.resampled.pixelCount();
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), stale), entries_.end());
    // Clearing the marks means an entry survives the next EndFrame only if that repaint asks for
    // it again.
    for (Entry& e : entries_) e.used = false;
}

}  // namespace vesk
