#pragma once
// Project files: ".vesk" packages (command text plus embedded pictures) and
// plain text projects of command lines.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "document/Document.h"

namespace vesk {

inline constexpr int kPackageHeaderSize = 128;
inline constexpr int kMaxPackageBlocks = 52;
// A font block: this name and kind, after every picture block, so a reader
// that knows no fonts never reaches one with a "load" line.
inline constexpr char kFontBlockName[] = "VESK font       ";
inline constexpr int32_t kFontBlockKind = 2;

// What a package holds, taken from the document in a moment: the description
// and, per picture element, its shared immutable pictures. Encoding it needs
// nothing of the document, so it may happen on another thread.
struct PackagePicture {
    PicturePtr Bitmap;      // BaseBitmap (its size goes into the header)
    SourceImagePtr Source;  // the picture file's own bytes
    bool AsPng = false;     // the payload is Bitmap encoded as PNG, else Source's bytes
};
struct PackageSnapshot {
    std::vector<std::string> Lines;
    std::vector<PackagePicture> Pictures;
    std::vector<FontBytes> Fonts;  // the project's fonts, in the order of their lines
    // Where the document remembers its pictures' PNG encodings.
    std::shared_ptr<EncodedPictures> Encoded;
};
PackageSnapshot SnapshotForPackage(const Document& doc);
// The payload of a picture block, the plain way: encoded afresh as PNG or the
// file's bytes (PreparePayloads in document/PicturePayloads.h is the fast way).
std::vector<uint8_t> PicturePayload(PictureCodec& codec, const PackagePicture& picture);
// The package file's bytes; `payload` gives each picture block's payload.
std::vector<uint8_t> EncodePackage(const PackageSnapshot& snapshot,
                                   const std::function<std::vector<uint8_t>(const PackagePicture&)>& payload);

// Writes the package; ".vesk" is appended when the path does not contain it.
// The previous file survives a failed save. Shows the error and returns false on failure.
// The encoding and writing, which touch nothing of the document, run inside
// `runner` when one is given: it must call its argument once and return
// when that has returned (the editor runs it on a thread and keeps its
// window painted meanwhile).
using SaveRunner = std::function<void(const std::function<void()>& work)>;
bool SaveProject(Document& doc, const std::string& path, const SaveRunner& runner = nullptr);
enum class OpenOutcome {
    Opened,  // read and replayed completely
    Empty,   // no file, or a file that holds no command line
    Failed,  // unreadable or damaged, or a line was abandoned (the message was shown)
};
// What opening left out, for a tool that must say so line by line. Line
// numbers count the lines of the command text from 1.
struct OpenReport {
    struct Line {
        size_t Number = 0;
        std::string Text;
        std::string Reason;
    };
    // Lines the plain-text filter left out, and "load" lines whose picture
    // could be read neither from its file nor from the package.
    std::vector<Line> Dropped;
    // While replaying: the line being executed (messages arrive during it).
    // Afterwards: the line the replay stopped at, or 0 when it ran through.
    size_t CurrentLine = 0;
    // The number of each History line in the command text (filled by opening).
    std::vector<size_t> Numbers;
};
// Reads a package or a plain text project and replays it. A plain text
// project's relative picture paths are found in its folder (that of
// `madeFrom` when given: the project the file at `path` was made from, as a
// batch row's filled template); a package's are taken as written.
OpenOutcome OpenProjectFile(Document& doc, const std::string& path, OpenReport* report = nullptr,
                            const std::string& madeFrom = {});
// The bytes of a package's font blocks, in order (none for a plain text
// project or a file that cannot be read; a block that cannot be read, or
// past a project's limit of font bytes, is null): for
// Document::KnownFontBlocks.
std::vector<FontBytes> PackageFontBlocks(const std::string& path);
// OpenProjectFile; true when the project produced at least one command line.
bool OpenProject(Document& doc, const std::string& path);
// How a tool names a line the opening left out, after the line's place.
std::string LeftOutText(const OpenReport::Line& line);
// Rebuilds the document from History; false when a line was abandoned
// (the elements built up to it stay).
bool ReplayHistory(Document& doc, OpenReport* report = nullptr);
// Empties the document; the canvas and the table contents stay.
void NewDocument(Document& doc);

// Project "name" for a project path.
std::string ProjectCaption(const std::string& path);
// The folder of the executable, cut before "veskEditor.app", ending with a separator.
std::string AppFolderFor(const std::string& executablePath);
std::string PictsFolderFor(const std::string& executablePath);
// The command-line argument as a project path (".vesk" appended unless it holds "vesk").
std::string ProjectPathFromArgument(const std::string& argument);

}  // namespace vesk
