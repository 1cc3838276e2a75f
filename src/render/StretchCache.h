#pragma once
// Element pictures made ready to draw: resampled to the size of their box
// when it differs from their own, and with the content span of each row, so
// that a repaint reads only the pixels that are not fully transparent.
// Pictures are immutable and shared, so an entry keyed by the picture object
// and the target size stays valid for as long as that picture lives; the
// entry only watches the picture (weak reference) and never keeps it alive.
#include <cstdint>
#include <memory>
#include <vector>

#include "document/Element.h"
#include "raster/Blend.h"
#include "raster/Picture.h"

namespace vesk {

class StretchCache {
public:
    // Total pixels the cache may hold (64 MiB of pictures).
    static constexpr int64_t kPixelBudget = int64_t(16) << 20;

    struct Ready {
        const Picture* picture = nullptr;  // nullptr: not cached
        const std::vector<RowSpan>* spans = nullptr;
    };

    // `source` at w x h, ready to draw: from the cache, or made now and kept.
    // A resampled copy when w x h differs from the source's own size; the
    // source itself (only its spans are kept) when it does not. Nothing when
    // the size is empty or a copy would not fit in the budget (the caller
    // then stretches directly).
    Ready Get(const PicturePtr& source, int w, int h);

    // Marks the entry for `source` at w x h, if there is one, as asked for,
    // without making it: for pictures a repaint leaves as they were.
    void Keep(const PicturePtr& source, int w, int h);

    // Drops the entries not asked for since the previous call: call it once a
    // repaint so the cache holds only what the last repaint drew.
    void EndFrame();

    // Pixels of the resampled copies held.
    int64_t CachedPixels() const { return pixels_; }
    size_t Entries() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<const Picture> source;
        const Picture* raw = nullptr;
        int w = 0, h = 0;
        Picture resampled;  // empty when the source is drawn at its own size
        std::vector<RowSpan> spans;
        bool used = false;
    };
    Entry* Find(const PicturePtr& source, int w, int h);

    std::vector<Entry> entries_;
    int64_t pixels_ = 0;
};

}  // namespace vesk
