// Initialising table entries as new elements.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "document/DecodeAhead.h"
#include "document/Document.h"
#include "document/FileIO.h"
#include "document/Saturate.h"
#include "document/Tokens.h"

namespace vesk {

namespace {

bool FileExists(const std::string& path) { return IsRegularFile(path); }

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path) {
    std::string error;  // an unreadable picture file adds nothing; the caller reports the line
    return ReadWholeFile(path, kMaxPictureFileBytes, error);
}

// The absolute path of an existing file: its folder without links, "." or
// "..", and its own name as given (a link keeps its name and extension).
std::string AbsoluteFilePath(const std::string& file) {
    namespace fs = std::filesystem;
    const fs::path given(file);
    std::error_code error;
    const fs::path folder = fs::canonical(given.has_parent_path() ? given.parent_path() : fs::path("."), error);
    if (!error) return (folder / given.filename()).string();
    const fs::path absolute = fs::absolute(given, error);
    return error ? file : absolute.lexically_normal().string();
}

// Reads the picture of a "load" into the entry: from the next embedded block
// of the package being opened when the file is gone, else from the file.
bool ReadPicture(Document& doc, TElement& e, const std::string& path) {
    const std::string file = PictureFileOnDisk(doc, path);
    const EmbeddedBlock* block = nullptr;
    if (doc.NextEmbedded < doc.EmbeddedCount) {
        ++doc.NextEmbedded;
        block = &doc.EmbeddedBlocks[size_t(doc.NextEmbedded)];
    }
    if (block && doc.EmbeddedDecoder) doc.EmbeddedDecoder->Reached(doc.NextEmbedded);
    std::optional<DecodeAhead::Result> ahead;  // the block as decoded ahead of the replay
    std::optional<std::vector<uint8_t>> bytes;
    bool fromFile = false;
    if (block && !FileExists(file)) {
        if (doc.EmbeddedDecoder) ahead = doc.EmbeddedDecoder->Take(doc.NextEmbedded);
        std::string error;  // a block that cannot be read adds nothing, as an unreadable file
        if (!ahead && doc.EmbeddedFile)
            bytes = doc.EmbeddedFile->ReadBlock(block->Offset, block->Size, kMaxPictureFileBytes, error);
    } else if (FileExists(file)) {
        bytes = ReadFileBytes(file);
        fromFile = true;
    }
    std::optional<PictureCodec::Decoded> decoded;
    std::string why;
    if (ahead) {
        if (ahead->Failure) std::rethrow_exception(ahead->Failure);
        decoded = std::move(ahead->Decoded);
        why = std::move(ahead->Unreadable);
    } else {
        if (!bytes) return false;
        decoded = doc.Codec().Decode(std::move(*bytes));
        if (!decoded) why = doc.Codec().UnreadableFormat();
    }
    if (!decoded || !decoded->Source || !decoded->Bitmap) {
        // Unreadable data goes unmentioned; a picture in a format without a reader says so.
        if (!decoded && !why.empty()) doc.Host().ShowMessage("Cannot load " + path + ": " + why);
        return false;
    }
    e.SourcePicture = std::move(decoded->Source);
    e.BaseBitmap = std::move(decoded->Bitmap);
    e.LoadedPath = path;
    // A relative path found in the picture folder is recorded as the file
    // that was read, so a saved project names that file wherever it is opened.
    if (fromFile && file != path) e.Source = AbsoluteFilePath(file);
    return true;
}

// Kinds 2..6: the box and the end points from the "create" line in Source.
bool InitShape(Document& doc, TElement& e) {
    const auto t = Tokenize(e.Source);
    if (t.size() < 8 || t.size() == 9) {
        doc.Host().ShowMessage("Malformed shape command: \"" + e.Source + "\"");
        return false;
    }
    e.LineStart = {ParseInt(t[2]), ParseInt(t[3])};
    e.LineEnd = {ParseInt(t[4]), ParseInt(t[5])};
    e.LineColor = ParseColor(t[6]);
    e.FillColor = ParseColor(t[7]);
    if (t.size() >= 10) {
        e.LineWidth = ParseInt(t[8]);
        e.CornerRadius = ParseInt(t[9]);
    }
    const int64_t sx = e.LineStart.X, sy = e.LineStart.Y, ex = e.LineEnd.X, ey = e.LineEnd.Y;
    const int32_t fallback = e.LineWidth > 1 ? e.LineWidth : 1;
    e.Width = Saturate(sx > ex ? sx - ex : ex - sx);
    e.Height = Saturate(sy > ey ? sy - ey : ey - sy);
    if (e.Width < 1) e.Width = fallback;
    if (e.Height < 1) e.Height = fallback;
    e.Left = int32_t(std::min(sx, ex));
    e.Top = int32_t(std::min(sy, ey));
    e.LineStart = {Saturate(sx - e.Left), Saturate(sy - e.Top)};
    e.LineEnd = {Saturate(ex - e.Left), Saturate(ey - e.Top)};
    return true;
}

}  // namespace

std::string PictureFileOnDisk(const Document& doc, const std::string& path) {
    if (doc.PictureFolder.empty() || path.empty()) return path;
    const std::filesystem::path written(path);
    return written.is_absolute() ? path : (std::filesystem::path(doc.PictureFolder) / written).string();
}

bool InitElement(Document& doc, int index, int kind, const std::string& source, bool interactive) {
    if (!interactive) ResetElement(doc, index);
    TElement& e = doc.Elements[index];
    e.Left = doc.CanvasRect.Left;
    e.Top = doc.CanvasRect.Top;
    e.Source = source;
    e.Kind = uint8_t(kind & 0xFF);
    ResetLook(e);
    if (!interactive) {
        e.FinalBitmap.reset();
        e.ShadowBitmap.reset();
    }

    if (e.Kind == kPicture) {
        // An empty path names no picture: it never stands for what the entry holds.
        if (!(interactive && !source.empty() && e.LoadedPath == source)) {
            e.FinalBitmap.reset();
            e.ShadowBitmap.reset();
            // LoadedPath is only taken over once the picture was read, so a
            // failed read never leaves an old picture under the new path.
            if (!ReadPicture(doc, e, source)) return false;
        }
        const int32_t w = e.SourcePicture ? e.SourcePicture->Width : 0;
        const int32_t h = e.SourcePicture ? e.SourcePicture->Height : 0;
        e.NaturalWidth = e.Width = w;
        e.NaturalHeight = e.Height = h;
        return true;
    }
    if (e.Kind > kFilledEllipse) {
        // No drawing of its own, and none will replace what the entry held.
        e.BaseBitmap.reset();
        e.FinalBitmap.reset();
        e.ShadowBitmap.reset();
    }
    if (e.Kind >= kLine && e.Kind <= kFilledEllipse && !InitShape(doc, e)) return false;
    if (IsDrawnKind(e.Kind) && index >= 0) doc.Renderer().RenderElement(doc, index);
    return true;
}

void InitializeDocument(Document& doc, TemplateFace face) {
    doc.ElementCount = 0;
    doc.Selected = -1;
    doc.DuplicateOffset = {20, 20};
    InitElement(doc, kToolTemplate, kText, ".", false);
    doc.DropEmbeddedPictures();
    TText& font = doc.Elements[kToolTemplate].Font;
    font.Height = 25;
    // New texts name the face they are drawn in, so the Font box and the
    // "style" lines show it.
    if (face == TemplateFace::Default) font.Name = doc.Renderer().DefaultFontName();
}

}  // namespace vesk
