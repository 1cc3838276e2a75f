#pragma once
// The payloads of a package's picture blocks, each picture encoded at most
// once: a PNG file's own bytes when they decode to exactly the picture, else
// a PNG encoding, made on all cores and remembered with the immutable picture
// for the next save and the recovery copies.
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "document/Services.h"

namespace vesk {

struct PackagePicture;
struct PackageSnapshot;
using PngBytes = std::shared_ptr<const std::vector<uint8_t>>;

// PNG encodings of pictures, keyed by the picture and kept while it lives
// (weakly: a picture let go takes its entry with it). Thread-safe.
class EncodedPictures {
public:
    PngBytes Find(const PicturePtr& picture) const;
    void Keep(const PicturePtr& picture, PngBytes png);
    size_t Count() const;

private:
    mutable std::mutex mutex_;
    std::map<const Picture*, std::pair<std::weak_ptr<const Picture>, PngBytes>> entries_;
};

// Whether a picture block's payload is its file's own bytes although the
// picture is written as PNG: a PNG file the codec decoded to exactly Bitmap.
bool FileBytesArePayload(const PackagePicture& picture);

struct PreparedPayloads {
    std::vector<PngBytes> Blocks;  // one per snapshot picture, in order
    int Encoded = 0;               // pictures encoded now
};
// Every block's payload: the file's bytes where they serve, encodings found
// in `cache`, the rest encoded on `threads` workers (0: one per core) and
// kept in `cache` (when given). A picture shared by several elements is
// encoded once.
PreparedPayloads PreparePayloads(const PackageSnapshot& snapshot, PictureCodec& codec, EncodedPictures* cache,
                                 unsigned threads = 0);

// The package file's bytes from prepared payloads.
std::vector<uint8_t> EncodePackage(const PackageSnapshot& snapshot, const PreparedPayloads& payloads);

}  // namespace vesk
