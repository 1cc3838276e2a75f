/*
 * Accounts for the memory that a document's element pictures take against a memory hold. A
 * PictureRoom counts the pictures of every element but the one being rebuilt. Keep adds pictures
 * that stay, and Need reserves that total plus a new picture, throwing DocumentPicturesTooLarge
 * when refused. Scratch reserves room for temporary pixels in a hold of its own. Pictures are
 * counted by address, so one picture named in several places counts once.
 */
#include "render/PictureRoom.h"

#include <algorithm>
#include <string>

namespace vesk {

namespace {

// Rounds up: 1 byte shows as "1 MiB", and kMiB + 1 bytes as "2 MiB".
std::string MiB(int64_t bytes) { return std::to_string((bytes + kMiB - 1) / kMiB) + " MiB"; }

// Sides past 2^24 are past any budget anyway; the clamp keeps the product in range.
int64_t PixelBytes(int64_t w, int64_t h) {
    // With each side at most 2^24, the product is at most 2^48 pixels, or 2^50 bytes, which fits
    // in int64_t. Negative sides count as 0.
    const auto side = [](int64_t v) { return std::clamp<int64_t>(v, 0, int64_t(1) << 24); };
    return side(w) * side(h) * int64_t(sizeof(Rgba));
}

// Counts `picture` once, however often it is named.
void Count(const PicturePtr& picture, std::unordered_set<const Picture*>& counted, int64_t& used) {
    if (picture && counted.insert(picture.get()).second) used += picture->pixelCount() * int64_t(sizeof(Rgba));
}

void CountTable(const Document& doc, int skipped, std::unordered_set<const Picture*>& counted, int64_t& used) {
    for (int i = kFirstIndex; i <= kLastIndex; ++i) {
        if (i == skipped) continue;
        const TElement& e = doc.Elements[i];
        for (const PicturePtr* p : {&e.BaseBitmap, &e.FinalBitmap, &e.ShadowBitmap}) Count(*p, counted, used);
    }
}

}  // namespace

std::string NotEnoughMemoryText(const std::string& what, const MemoryShortfall& why) {
    std::string text = "Not enough memory for " + what + " would take " + MiB(why.Wanted);
    if (why.Others > 0) text += " and other documents hold " + MiB(why.Others);
    return text + " (the limit is " + std::to_string(why.Limit / kMiB) + " MiB)";
}

DocumentPicturesTooLarge::DocumentPicturesTooLarge(const MemoryShortfall& why)
    : std::runtime_error(NotEnoughMemoryText("the element's pictures: the document's pictures", why)) {}

int64_t TablePictureBytes(const Document& doc) {
    std::unordered_set<const Picture*> counted;
    int64_t used = 0;
    // kFirstIndex - 1 is never reached by the loop, so no element is skipped.
    CountTable(doc, kFirstIndex - 1, counted, used);
    return used;
}

void SettlePictureMemory(Document& doc) { doc.PictureMemory.Set(TablePictureBytes(doc)); }

PictureRoom::PictureRoom(Document& doc, int index, const std::shared_ptr<MemoryUser>& user) : doc_(doc) {
    // A hold for another user replaces the old one and is set to the whole table's bytes.
    if (doc.PictureMemory.User() != user) {
        doc.PictureMemory = MemoryHold(user);
        SettlePictureMemory(doc);
    }
    // The pictures of element `index` are left out because they are about to be replaced. Keep
    // adds back any of them that stay.
    CountTable(doc, index, counted_, used_);
}

void PictureRoom::Keep(const PicturePtr& picture) { Count(picture, counted_, used_); }

void PictureRoom::Need(int64_t w, int64_t h) {
    MemoryShortfall why;
    // The hold is asked for the whole total in use plus the new pixels, not for the increment
    // alone.
    if (!doc_.PictureMemory.Reserve(used_ + PixelBytes(w, h), why)) throw DocumentPicturesTooLarge(why);
}

MemoryHold PictureRoom::Scratch(int64_t w, int64_t h) {
    // A separate hold for the same user, reserving only the scratch pixels and not the table's.
    MemoryHold hold(doc_.PictureMemory.User());
    MemoryShortfall why;
    if (!hold.Reserve(PixelBytes(w, h), why)) throw DocumentPicturesTooLarge(why);
    return hold;
}

}  // namespace vesk
