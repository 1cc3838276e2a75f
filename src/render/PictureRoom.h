#pragma once
// The memory the element table's pictures may take together. Each picture is
// limited on its own (kMaxPictureSide, kMaxPictureBytes), but 51 elements of
// that size with their finished and shadow pictures would still exhaust the
// machine; the renderer asks a PictureRoom before making each picture.
#include <cstdint>
#include <stdexcept>
#include <unordered_set>

#include "document/Document.h"

namespace vesk {

// Far above what any real banner needs (51 rotated elements as large as the
// largest canvas the dialogs allow, with shadows, stay well below it).
inline constexpr int64_t kMaxDocumentPictureBytes = int64_t(4) << 30;

// Raised when a new picture would take the document's pictures past the budget.
class DocumentPicturesTooLarge : public std::runtime_error {
public:
    DocumentPicturesTooLarge(int64_t needed, int64_t budget);
};

class PictureRoom {
public:
    // Counts the pictures every other entry of the table holds (each shared
    // picture once); the pictures of entry `index` are about to be replaced.
    PictureRoom(const Document& doc, int index, int64_t budget);

    // Counts a picture the element keeps (once, however often it is named).
    void Keep(const PicturePtr& picture);
    // Throws DocumentPicturesTooLarge when a new w x h picture does not fit.
    void Need(int64_t w, int64_t h) const;
    int64_t Used() const { return used_; }

private:
    std::unordered_set<const Picture*> counted_;
    int64_t used_ = 0;
    int64_t budget_;
};

}  // namespace vesk
