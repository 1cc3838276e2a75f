#pragma once
// The memory the element table's pictures may take. Each picture is limited
// on its own (kMaxPictureSide, kMaxPictureBytes), but 51 elements of that
// size with their finished and shadow pictures would still exhaust the
// machine, and so would many documents side by side (a batch's rows): the
// renderer asks a PictureRoom before making each picture, and the room asks
// the process's MemoryBudget through the document's hold.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_set>

#include "document/Document.h"
#include "raster/MemoryBudget.h"

namespace vesk {

// The budget of a renderer that is given none: far above what any real
// banner needs (51 rotated elements as large as the largest canvas the
// dialogs allow, with shadows, stay well below it).
inline constexpr int64_t kMaxDocumentPictureBytes = kMaxDefaultMemoryBudget;

// Raised when a new picture would take the pictures past the budget.
class DocumentPicturesTooLarge : public std::runtime_error {
public:
    explicit DocumentPicturesTooLarge(const MemoryShortfall& why);
};

// "Not enough memory for `what` would take" and the shortfall in MiB (`what`
// names what is refused and what would take the memory).
std::string NotEnoughMemoryText(const std::string& what, const MemoryShortfall& why);

// The bytes of the pictures the table holds, each shared picture once.
int64_t TablePictureBytes(const Document& doc);

// Sets the document's hold to what its table holds now (after its pictures
// were replaced, or let go).
void SettlePictureMemory(Document& doc);

class PictureRoom {
public:
    // Counts the pictures every other entry of the table holds (each shared
    // picture once); the pictures of entry `index` are about to be replaced.
    // The document's hold is `user`'s from now on.
    PictureRoom(Document& doc, int index, const std::shared_ptr<MemoryUser>& user);

    // Counts a picture the element keeps (once, however often it is named).
    void Keep(const PicturePtr& picture);
    // Throws DocumentPicturesTooLarge when a new w x h picture does not fit.
    void Need(int64_t w, int64_t h);
    // Room for a drawing's own buffers of w x h pixels while the hold lives;
    // throws as Need.
    MemoryHold Scratch(int64_t w, int64_t h);
    int64_t Used() const { return used_; }

private:
    Document& doc_;
    std::unordered_set<const Picture*> counted_;
    int64_t used_ = 0;
};

}  // namespace vesk
