#pragma once
// The document: the element table and every piece of state that belongs to
// the picture being edited. One Document object exists per editor window (or
// per batch run); all engine functions take it by reference.
#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "document/Element.h"
#include "document/FileIO.h"
#include "document/PicturePayloads.h"
#include "document/ProjectFonts.h"
#include "document/Services.h"
#include "raster/MemoryBudget.h"

namespace vesk {

inline constexpr int kUndoDepth = 5;
inline constexpr int kEmbeddedBuffers = 53;

// Picture files (and picture blocks) larger than this are not read into memory.
inline constexpr uint64_t kMaxPictureFileBytes = uint64_t(256) << 20;

class DecodeAhead;

// Where one block's payload lies in its package file.
struct EmbeddedBlock {
    uint64_t Offset = 0;
    uint64_t Size = 0;
};

// Undo and redo snapshots: States indexed -5..5 (1..5 undo stack, 0 the
// pending capture, -1..-5 redo stack).
struct UndoStore {
    TEditState& operator[](int n) { return States[size_t(n + kUndoDepth)]; }
    const TEditState& operator[](int n) const { return States[size_t(n + kUndoDepth)]; }
    std::array<TEditState, 2 * kUndoDepth + 1> States;
    int32_t UndoCount = 0;
    int32_t RedoCount = 0;
};

class Document {
public:
    explicit Document(Services services);
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    ArrElements Elements;
    int32_t ElementCount = 0;
    TRect CanvasRect{0, 0, 750, 175};
    int32_t Selected = -1;
    std::set<int32_t> MultiSelection;  // further elements picked with Shift
    TPoint DuplicateOffset{20, 20};
    std::vector<std::string> History;
    int32_t SavedHistoryCount = 0;
    std::string ProjectFileName;
    UndoStore Undo;
    // The blocks of the package being opened: where each payload lies in the
    // file, which stays open until the replay ends. A "load" reads its block
    // only when its own picture file is gone.
    std::shared_ptr<const InputFile> EmbeddedFile;
    std::vector<EmbeddedBlock> EmbeddedBlocks;
    int32_t EmbeddedCount = -1;
    int32_t NextEmbedded = 0;
    // The package's font blocks, taken in order by its "font" lines.
    std::vector<EmbeddedBlock> EmbeddedFontBlocks;
    size_t NextEmbeddedFont = 0;
    // The bytes of the font blocks of the packages this document opens, in
    // order, when they are known beforehand (a batch row's package is its
    // template's with another command text): taken instead of reading them.
    std::vector<FontBytes> KnownFontBlocks;
    // The project's own fonts, in the order of their "font" lines.
    std::vector<ProjectFont> Fonts;
    // While a replay reports what it leaves out: a "font" line that adds no
    // font leaves its reason here instead of showing it.
    bool CollectFontRefusals = false;
    std::string FontRefusal;
    // Decodes the blocks the replay will take on worker threads, ahead of it
    // (document/DecodeAhead.h); none: each "load" decodes its own block.
    std::shared_ptr<DecodeAhead> EmbeddedDecoder;
    // PNG encodings of the document's pictures, made by saves and recovery
    // copies and reused by the next ones (shared with the recovery writer).
    std::shared_ptr<EncodedPictures> EncodedPngs = std::make_shared<EncodedPictures>();
    // Whether opening a package decodes its pictures ahead on all cores
    // (off: the plain way, one picture at a time as each "load" runs).
    bool DecodePicturesAhead = true;
    // The folder a relative "load" path is looked for in (a script's own
    // folder); empty: the current folder. The line keeps the path as written;
    // an element read from a file found there records that file's absolute path.
    std::string PictureFolder;
    // While a project replays, the drawing a text's look lines ask for is
    // held until the run of them ends (HeldTextDraws, document/Commands.h):
    // whether drawings are held, and the text whose drawing is (-1: none).
    bool HoldsTextDraws = false;
    int32_t HeldTextDraw = -1;
    // The memory the element table's pictures are counted against in the
    // process's budget: the renderer keeps it up to date, and it is given
    // back when the document goes.
    MemoryHold PictureMemory;
    // Lets go of the package's blocks and closes its file, so that a later
    // "load" of some other missing picture never picks a block up.
    void DropEmbeddedPictures() {
        EmbeddedDecoder.reset();
        EmbeddedFile.reset();
        EmbeddedBlocks.clear();
        EmbeddedCount = -1;
        NextEmbedded = 0;
        EmbeddedFontBlocks.clear();
        NextEmbeddedFont = 0;
    }

    Services services;
    PictureCodec& Codec() { return services.Codec; }
    ElementRenderer& Renderer() { return services.Renderer; }
    DocumentHost& Host() { return services.Host; }

    bool IsValidIndex(int index) const { return index >= 0 && index < ElementCount; }
    // Set by edits that leave no new history line (arrow-key moves, Align, a
    // canvas drag, an "opacity" line replacing the previous one, ...) and
    // cleared by opening, saving and starting a project.
    bool EditedWithoutHistory = false;
    // The document has changes not yet saved.
    bool Changed() const { return int64_t(History.size()) != SavedHistoryCount || EditedWithoutHistory; }
    void MarkSaved() {
        SavedHistoryCount = int32_t(History.size());
        EditedWithoutHistory = false;
    }
    // Canvas 750 x 175 centred in a client area of the given size, 20 pixels left.
    static TRect StartupCanvas(int clientWidth, int clientHeight);
    // Selected := -1, undo and redo emptied, MultiSelection emptied.
    void ResetEditingState();
};

// Entry management.
// The settings every new element starts with: no colours, line width or
// corners, no rotation, fully opaque, shown, unlocked, no gradient, the
// default shadow switched off, no colour adjustment, a text on one line.
void ResetLook(TElement& e);
void ResetElement(Document& doc, int index);
void SwapElements(Document& doc, int a, int b);
// The file a "load" path names: a relative path inside PictureFolder when that is set.
std::string PictureFileOnDisk(const Document& doc, const std::string& path);
// The absolute path of an existing file: its folder without links, "." or
// "..", and its own name as given.
std::string AbsoluteFilePath(const std::string& file);
// Initialises entry `index` as a new element; false when it could not be made.
bool InitElement(Document& doc, int index, int kind, const std::string& source, bool interactive);
// The document as the editor starts it: no elements, nothing selected, the
// drawing tools' template a text element "." with a font height of 25 in the
// renderer's default face (Unnamed: no face, and no font looked up, for
// callers that never use the template).
enum class TemplateFace { Default, Unnamed };
void InitializeDocument(Document& doc, TemplateFace face = TemplateFace::Default);

}  // namespace vesk
