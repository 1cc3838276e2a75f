#pragma once
// Thumbnails of element pictures for the Layers list, resampled once and kept
// ready to paint. Pictures are never changed once made, so a picture object
// and a size identify a thumbnail for as long as the picture lives; an entry
// only watches its picture and never keeps it alive.
#include <QImage>
#include <cstdint>
#include <memory>
#include <vector>

#include "document/Element.h"

namespace vesk {

class ThumbnailCache {
public:
    // Pixels kept at most (16 MiB of thumbnails); the least recently drawn go first.
    static constexpr int64_t kPixelBudget = int64_t(4) << 20;

    // `picture` resampled to w x h, premultiplied (a shared copy); a null
    // image for an empty picture or size.
    QImage Get(const PicturePtr& picture, int w, int h);

    // Forgets thumbnails whose pictures are gone.
    void DropExpired();
    void Clear();
    size_t Entries() const { return entries_.size(); }
    int64_t Pixels() const { return pixels_; }

private:
    struct Entry {
        std::weak_ptr<const Picture> source;
        const Picture* raw = nullptr;
        int w = 0, h = 0;
        QImage image;
        uint64_t lastUse = 0;
    };
    void MakeRoom(int64_t pixels);

    std::vector<Entry> entries_;
    int64_t pixels_ = 0;
    uint64_t clock_ = 0;
};

}  // namespace vesk
