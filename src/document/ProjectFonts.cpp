/*
 * Adds a font file to the project as the "font PATH" verb does, and lists the project's families.
 * AddProjectFont resolves the path, gets the bytes through ReadFontBytes (the file on disk, else
 * the package's next font block), and drops a font the project already has. It checks the count
 * and size limits, registers the bytes with the renderer's FontFiles, and only then appends a
 * ProjectFont. Every refusal goes through Refuse, which either shows it or leaves it in
 * FontRefusal. ProjectFamilies reads the recorded fonts only.
 */
#include "document/ProjectFonts.h"

#include <algorithm>
#include <optional>

#include "document/Document.h"
#include "document/FileIO.h"

namespace vesk {

namespace {

// Whole mebibytes, rounded down by the shift: 32 << 20 bytes gives "32 MiB".
std::string MiB(uint64_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

FontBytes Shared(std::optional<std::vector<uint8_t>> bytes) {
    // An empty optional becomes nullptr, which every caller treats as a refusal whose reason is
    // already in `why`.
    return bytes ? std::make_shared<const std::vector<uint8_t>>(std::move(*bytes)) : nullptr;
}

// The font's bytes: from the file when it is there, else from the package's
// next font block (taken in any case, so each block stays with its line).

FontBytes ReadFontBytes(Document& doc, const std::string& file, bool& fromFile, std::string& why) {
    const EmbeddedBlock* block = nullptr;
    // The index is kept before the counter moves, so KnownFontBlocks below is looked up at the
    // block this call took.
    const size_t number = doc.NextEmbeddedFont;
    if (number < doc.EmbeddedFontBlocks.size()) block = &doc.EmbeddedFontBlocks[doc.NextEmbeddedFont++];
    fromFile = IsRegularFile(file);
    std::string error;
    if (fromFile) {
        auto opened = InputFile::Open(file, error);
        // The size is checked before reading. When Open fails, `opened` is null, the read is
        // skipped and `why` gets Open's error.
        if (opened && opened->Size() > kMaxFontFileBytes) {
            why = "the font file is larger than " + MiB(kMaxFontFileBytes);
            return nullptr;
        }
        auto bytes = opened ? opened->ReadBlock(0, opened->Size(), kMaxFontFileBytes, error) : std::nullopt;
        if (!bytes) why = error;
        return Shared(std::move(bytes));
    }
    if (!block || !doc.EmbeddedFile) {
        why = "there is no font file \"" + file + "\"";
        return nullptr;
    }
    if (block->Size > kMaxFontFileBytes) {
        why = "its font block is larger than " + MiB(kMaxFontFileBytes);
        return nullptr;
    }
    // A known block of the same size is returned as the very same shared pointer, so
    // AddProjectFont's duplicate test matches it by pointer without comparing bytes.
    if (number < doc.KnownFontBlocks.size() && doc.KnownFontBlocks[number] &&
        doc.KnownFontBlocks[number]->size() == block->Size)
        return doc.KnownFontBlocks[number];
    auto bytes = doc.EmbeddedFile->ReadBlock(block->Offset, block->Size, kMaxFontFileBytes, error);
    if (!bytes) why = "its font block cannot be read: " + error;
    return Shared(std::move(bytes));
}

void Refuse(Document& doc, const std::string& path, const std::string& why) {
    if (doc.CollectFontRefusals)
        doc.FontRefusal = why;
    else
        doc.Host().ShowMessage("Cannot use the font " + path + ": " + why);
}

}  // namespace

void AddProjectFont(Document& doc, const std::string& path) {
    // Cleared first, so that during a replay FontRefusal holds only this line's refusal, or
    // nothing when the font was taken.
    doc.FontRefusal.clear();
    const std::string file = PictureFileOnDisk(doc, path);
    bool fromFile = false;
    std::string why;
    const FontBytes bytes = ReadFontBytes(doc, file, fromFile, why);
    if (!bytes) return Refuse(doc, path, why);
    uint64_t total = bytes->size();
    for (const ProjectFont& font : doc.Fonts) {
        // A font whose bytes equal one already held is skipped without a refusal, even when the
        // project is at its count limit. The embedded block it took stays consumed. `total` adds
        // up the existing fonts and the new one for the byte limit.
        if (font.Bytes == bytes || *font.Bytes == *bytes) return;  // already the project's
        total += font.Bytes->size();
    }
    if (doc.Fonts.size() >= kMaxProjectFonts)
        return Refuse(doc, path, "a project holds at most " + std::to_string(kMaxProjectFonts) + " fonts");
    // With fonts of 60 MiB already held, a 5 MiB file gives 65 MiB, over 64 MiB, and is refused.
    if (total > kMaxProjectFontBytes)
        return Refuse(doc, path, "a project's fonts take at most " + MiB(kMaxProjectFontBytes) + " together");
    FontFiles* fonts = doc.Renderer().Fonts();
    if (!fonts) return Refuse(doc, path, "this program draws no text");
    std::vector<std::string> families = fonts->Add(bytes, why);
    // The reason from Add is used when it gave one, otherwise a generic one.
    if (families.empty()) return Refuse(doc, path, why.empty() ? "the file holds no font family" : why);
    ProjectFont font;
    // A relative path found in the picture folder is recorded as the file read.
    font.Path = fromFile && file != path ? AbsoluteFilePath(file) : path;
    font.Bytes = bytes;
    font.Families = std::move(families);
    doc.Fonts.push_back(std::move(font));
}

std::vector<std::string> ProjectFamilies(const Document& doc) {
    std::vector<std::string> families;
    for (const ProjectFont& font : doc.Fonts)
        for (const std::string& family : font.Families)
            if (std::find(families.begin(), families.end(), family) == families.end()) families.push_back(family);
    return families;
}

}  // namespace vesk
