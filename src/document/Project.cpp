#include "document/Project.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "document/Commands.h"
#include "document/DecodeAhead.h"
#include "document/Describe.h"
#include "document/FileIO.h"
#include "document/Tokens.h"

namespace vesk {

namespace {

// Project files larger than this are refused before they are read.
constexpr uint64_t kMaxProjectBytes = uint64_t(1) << 31;
// Command texts (a package's first block, a plain text project) larger than
// this are refused before they are read. A saved package's text is a few
// kilobytes; pictures are read block by block, only when a replay uses them.
constexpr uint64_t kMaxCommandTextBytes = uint64_t(16) << 20;
// A command text with more lines than this is refused before it is split:
// every line costs a string, so a file of line breaks alone would take many
// times its own size in memory. A saved package holds a few hundred lines.
constexpr size_t kMaxProjectLines = 1'000'000;

std::string_view AsText(const std::vector<uint8_t>& bytes) {
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

bool TooManyLines(const std::vector<uint8_t>& text, std::string& error) {
    if (CountLines(AsText(text)) <= kMaxProjectLines) return false;
    error = "the project holds more than " + std::to_string(kMaxProjectLines) + " command lines";
    return true;
}

void PutInt32(std::vector<uint8_t>& out, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = uint8_t(uint32_t(v) >> (8 * i));
}
void PutInt64(std::vector<uint8_t>& out, size_t at, int64_t v) {
    for (int i = 0; i < 8; ++i) out[at + i] = uint8_t(uint64_t(v) >> (8 * i));
}
int32_t GetInt32(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}
int64_t GetInt64(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
    return int64_t(v);
}

void AppendBlock(std::vector<uint8_t>& out, const char* name, int32_t number, int32_t kind,
                 const std::vector<uint8_t>& payload, int32_t width, int32_t height) {
    const size_t at = out.size();
    out.resize(at + kPackageHeaderSize, 0);
    std::memcpy(out.data() + at, name, 16);
    PutInt32(out, at + 16, number);
    PutInt32(out, at + 20, kind);
    PutInt64(out, at + 24, int64_t(payload.size()));
    PutInt32(out, at + 32, width);
    PutInt32(out, at + 36, height);
    out.insert(out.end(), payload.begin(), payload.end());
}

bool EndsWithPng(const std::string& path) {
    return path.size() >= 4 && FindIgnoringCase(path.substr(path.size() - 4), ".png") == 0;
}

// Reads a package's headers and its command text; the picture payloads stay
// in the file, which the document keeps open for the replay. False with
// `error` set when the file is cut short or a header announces more than the
// file holds.
bool IsFontBlock(const uint8_t* header) {
    return GetInt32(header + 20) == kFontBlockKind && std::memcmp(header, kFontBlockName, 16) == 0;
}

// Where each block of a package lies: the command text and picture blocks,
// and the font blocks. False with `error` set when the file is cut short or
// a header announces more than the file holds.
bool ScanBlocks(const InputFile& file, std::vector<EmbeddedBlock>& blocks, std::vector<EmbeddedBlock>& fonts,
                std::string& error) {
    const uint64_t end = file.Size();
    uint64_t at = 0;
    while (at < end) {
        // Once the command text and every picture block there can be are
        // read, only font blocks are looked for: whatever else follows is
        // left unread, as it always was.
        const bool full = blocks.size() >= size_t(kMaxPackageBlocks);
        if (full && fonts.size() >= kMaxProjectFonts) break;
        const std::string block = std::to_string(blocks.size() + fonts.size());
        if (end - at < uint64_t(kPackageHeaderSize)) {
            if (full) break;
            error = "the project file is cut short (block " + block + " has no complete header)";
            return false;
        }
        uint8_t header[kPackageHeaderSize];
        if (!file.ReadAt(at, sizeof header, header, error)) return false;
        const int64_t size = GetInt64(header + 24);
        const bool font = !blocks.empty() && IsFontBlock(header);
        if (full && !font) break;
        at += kPackageHeaderSize;
        if (size < 0 || uint64_t(size) > end - at) {
            if (full) break;
            error = "the project file is damaged (block " + block + " announces " + std::to_string(size) + " bytes, " +
                    std::to_string(end - at) + " remain)";
            return false;
        }
        if (!font)
            blocks.push_back({at, uint64_t(size)});
        else if (fonts.size() < kMaxProjectFonts)
            fonts.push_back({at, uint64_t(size)});
        at += uint64_t(size);
    }
    return true;
}

bool ReadPackage(Document& doc, InputFile file, std::vector<uint8_t>& text, std::string& error) {
    doc.DropEmbeddedPictures();
    std::vector<EmbeddedBlock> blocks, fonts;
    if (!ScanBlocks(file, blocks, fonts, error)) return false;
    text.clear();
    if (!blocks.empty()) {
        auto read = file.ReadBlock(blocks[0].Offset, blocks[0].Size, kMaxCommandTextBytes, error);
        if (!read) return false;
        text = std::move(*read);
    }
    doc.EmbeddedCount = int32_t(blocks.size()) - 1;
    doc.EmbeddedBlocks = std::move(blocks);
    doc.EmbeddedFontBlocks = std::move(fonts);
    doc.EmbeddedFile = std::make_shared<const InputFile>(std::move(file));
    return true;
}

// The project file at `path`, open, and whether it is a plain text project
// (else a package); nothing, with `error` set, when it is no project file.
std::optional<InputFile> OpenProjectBytes(const std::string& path, bool& plain, std::string& error) {
    auto file = InputFile::Open(path, error);
    if (!file) return std::nullopt;
    uint8_t start[6] = {};
    if (file->Size() < sizeof start) {
        error = path + ": the file is too short to be a project";
        return std::nullopt;
    }
    if (file->Size() > kMaxProjectBytes) {
        error = path + ": the file is too large (" + std::to_string(file->Size()) + " bytes)";
        return std::nullopt;
    }
    if (!file->ReadAt(0, sizeof start, start, error)) return std::nullopt;
    plain = std::memcmp(start, "canvas", sizeof start) == 0;
    return file;
}

// The command text of a project file: a plain text project whole, or a
// package's first block with its picture blocks located. Nothing, with
// `error` set, when the file cannot be read or is damaged.
std::optional<std::vector<uint8_t>> ReadCommandText(Document& doc, const std::string& path, bool& plain,
                                                    std::string& error) {
    auto file = OpenProjectBytes(path, plain, error);
    if (!file) return std::nullopt;
    std::vector<uint8_t> text;
    if (plain) {
        doc.DropEmbeddedPictures();  // never take pictures of an earlier package
        auto whole = file->ReadBlock(0, file->Size(), kMaxCommandTextBytes, error);
        if (whole)
            text = std::move(*whole);
        else
            return std::nullopt;
    } else if (!ReadPackage(doc, std::move(*file), text, error)) {
        error = path + ": " + error;
        return std::nullopt;
    }
    if (TooManyLines(text, error)) {
        error = path + ": " + error;
        return std::nullopt;
    }
    return text;
}

// The lines of a plain text project, with every "load" whose picture is
// missing left out together with the lines that belong to it.
// Empty lines at the very end are the file's last line breaks, not commands.
std::vector<std::string> PlainTextLines(const Document& doc, const std::vector<uint8_t>& file, OpenReport* report) {
    std::vector<std::string> all = SplitLines(AsText(file));
    while (!all.empty() && all.back().empty()) all.pop_back();
    std::vector<std::string> kept;
    bool skipping = false;
    size_t number = 0, load = 0;
    for (std::string& line : all) {
        ++number;
        if (BeginsWith(line, "load")) {
            const std::string file = PictureFileOnDisk(doc, std::string(TrimBlanks(RestOfLine(line, 4))));
            skipping = !IsRegularFile(file);
            load = number;
            if (skipping && report)
                report->Dropped.push_back({number, line, "there is no picture file \"" + file + "\""});
        } else if (skipping && report) {
            const std::string reason = "follows line " + std::to_string(load) + ", whose picture is missing";
            report->Dropped.push_back({number, line, reason});
        }
        if (skipping) continue;
        if (report) report->Numbers.push_back(number);
        kept.push_back(std::move(line));
    }
    return kept;
}

bool IsVerbLine(const std::string& line, std::string_view verb) {
    const auto tokens = Tokenize(line);
    return !tokens.empty() && tokens[0] == verb;
}

}  // namespace

std::vector<FontBytes> PackageFontBlocks(const std::string& path) {
    std::string error;
    bool plain = false;
    auto file = OpenProjectBytes(path, plain, error);
    if (!file || plain) return {};
    std::vector<EmbeddedBlock> blocks, fonts;
    if (!ScanBlocks(*file, blocks, fonts, error)) return {};
    std::vector<FontBytes> out;
    uint64_t total = 0;
    for (const EmbeddedBlock& block : fonts) {
        total += block.Size;
        auto bytes = total <= kMaxProjectFontBytes ? file->ReadBlock(block.Offset, block.Size, kMaxFontFileBytes, error)
                                                   : std::nullopt;
        out.push_back(bytes ? std::make_shared<const std::vector<uint8_t>>(std::move(*bytes)) : nullptr);
    }
    return out;
}

std::string ProjectCaption(const std::string& path) {
    std::string name = FileNamePart(path);
    const size_t ext = FindIgnoringCase(name, ".vesk");
    if (ext != std::string::npos) name.erase(ext, 5);
    return "Project \"" + name + "\"";
}

PackageSnapshot SnapshotForPackage(const Document& doc) {
    PackageSnapshot snapshot;
    DescribeDocument(doc, snapshot.Lines);
    snapshot.Encoded = doc.EncodedPngs;
    for (const ProjectFont& font : doc.Fonts) snapshot.Fonts.push_back(font.Bytes);
    for (int i = 0; i < doc.ElementCount; ++i) {
        const TElement& e = doc.Elements[i];
        if (e.Deleted || e.Kind != kPicture) continue;
        snapshot.Pictures.push_back({e.BaseBitmap, e.SourcePicture, EndsWithPng(e.Source)});
    }
    return snapshot;
}

std::vector<uint8_t> PicturePayload(PictureCodec& codec, const PackagePicture& picture) {
    if (picture.AsPng) return picture.Bitmap ? codec.EncodePng(*picture.Bitmap) : std::vector<uint8_t>();
    return picture.Source ? picture.Source->Bytes : std::vector<uint8_t>();
}

// The package of `snapshot` with the picture blocks' payloads `payloads`.
static std::vector<uint8_t> BuildPackage(const PackageSnapshot& snapshot,
                                         const std::vector<const std::vector<uint8_t>*>& payloads) {
    std::vector<uint8_t> text;
    for (const std::string& line : snapshot.Lines) {
        text.insert(text.end(), line.begin(), line.end());
        text.push_back('\r');
        text.push_back('\n');
    }
    size_t total = kPackageHeaderSize + text.size();
    for (const auto* payload : payloads) total += kPackageHeaderSize + payload->size();
    for (const FontBytes& font : snapshot.Fonts) total += kPackageHeaderSize + font->size();
    std::vector<uint8_t> out;
    out.reserve(total);
    AppendBlock(out, "VESK project    ", 0, 0, text, 0, 0);
    int32_t counter = 0;
    for (size_t i = 0; i < snapshot.Pictures.size(); ++i) {
        const PackagePicture& picture = snapshot.Pictures[i];
        const int32_t w = picture.Bitmap ? picture.Bitmap->width() : 0;
        const int32_t h = picture.Bitmap ? picture.Bitmap->height() : 0;
        AppendBlock(out, "                ", ++counter, 1, *payloads[i], w, h);
    }
    int32_t fonts = 0;
    for (const FontBytes& font : snapshot.Fonts) AppendBlock(out, kFontBlockName, ++fonts, kFontBlockKind, *font, 0, 0);
    return out;
}

std::vector<uint8_t> EncodePackage(const PackageSnapshot& snapshot,
                                   const std::function<std::vector<uint8_t>(const PackagePicture&)>& payload) {
    std::vector<std::vector<uint8_t>> made;
    made.reserve(snapshot.Pictures.size());
    for (const PackagePicture& picture : snapshot.Pictures) made.push_back(payload(picture));
    std::vector<const std::vector<uint8_t>*> payloads;
    payloads.reserve(made.size());
    for (const auto& bytes : made) payloads.push_back(&bytes);
    return BuildPackage(snapshot, payloads);
}

std::vector<uint8_t> EncodePackage(const PackageSnapshot& snapshot, const PreparedPayloads& prepared) {
    std::vector<const std::vector<uint8_t>*> payloads;
    for (const PngBytes& bytes : prepared.Blocks) payloads.push_back(bytes.get());
    return BuildPackage(snapshot, payloads);
}

bool SaveProject(Document& doc, const std::string& requested, const SaveRunner& runner) {
    std::string path = requested;
    if (path.find(".vesk") == std::string::npos) path += ".vesk";

    const PackageSnapshot snapshot = SnapshotForPackage(doc);
    std::string error;
    bool written = false;
    std::exception_ptr failure;
    const auto work = [&] {
        try {
            const auto out = EncodePackage(snapshot, PreparePayloads(snapshot, doc.Codec(), snapshot.Encoded.get()));
            written = WriteFileAtomically(path, out, error);
        } catch (...) {
            failure = std::current_exception();
        }
    };
    if (runner)
        runner(work);
    else
        work();
    if (failure) std::rethrow_exception(failure);
    if (!written) {
        doc.Host().ShowMessage("Cannot save the project: " + error);
        return false;
    }
    doc.ProjectFileName = path;
    doc.Host().SetCaption(ProjectCaption(path));
    doc.MarkSaved();
    return true;
}

bool OpenProject(Document& doc, const std::string& path) {
    OpenProjectFile(doc, path);
    return !doc.History.empty();
}

std::string LeftOutText(const OpenReport::Line& line) { return "\"" + line.Text + "\" left out: " + line.Reason; }

OpenOutcome OpenProjectFile(Document& doc, const std::string& path, OpenReport* report, const std::string& madeFrom) {
    doc.History.clear();
    // Only a missing file starts an empty project; anything else in the way
    // (a folder, a FIFO, a folder that cannot be searched) is reported.
    const std::string problem = RegularFileProblem(path);
    if (problem != std::strerror(ENOENT) && problem != std::strerror(ENOTDIR)) {
        std::string error;
        bool plain = false;
        const auto text = ReadCommandText(doc, path, plain, error);
        if (!text) {
            doc.DropEmbeddedPictures();
            doc.Host().ShowMessage("Cannot open the project: " + error);
            return OpenOutcome::Failed;
        }
        doc.PictureFolder =
            plain ? std::filesystem::path(madeFrom.empty() ? path : madeFrom).parent_path().string() : std::string();
        doc.History = plain ? PlainTextLines(doc, *text, report) : SplitLines(AsText(*text));
        if (!plain && doc.DecodePicturesAhead && doc.EmbeddedFile) {
            auto wanted = BlocksToDecode(doc, doc.History);
            try {
                if (!wanted.empty())
                    doc.EmbeddedDecoder = std::make_shared<DecodeAhead>(
                        doc.EmbeddedFile, doc.EmbeddedBlocks, std::move(wanted), doc.Codec(), kMaxPictureFileBytes);
            } catch (const std::system_error&) {
                // No threads to be had: every "load" decodes its own block.
            }
        }
    }
    if (doc.History.empty())
        doc.DropEmbeddedPictures();
    else if (!ReplayHistory(doc, report))
        return OpenOutcome::Failed;
    doc.Host().SetCaption(ProjectCaption(path));
    doc.MarkSaved();
    return doc.History.empty() ? OpenOutcome::Empty : OpenOutcome::Opened;
}

bool ReplayHistory(Document& doc, OpenReport* report) {
    doc.ElementCount = 0;
    doc.Fonts.clear();
    doc.ResetEditingState();
    doc.CollectFontRefusals = report != nullptr;
    bool complete = true;
    HeldTextDraws held(doc);
    for (size_t i = 0; i < doc.History.size(); ++i) {
        const std::string& line = doc.History[i];
        const int count = doc.ElementCount;
        SettleHeldDraw(doc, line);  // at the line that asked for the drawing
        if (report) report->CurrentLine = i < report->Numbers.size() ? report->Numbers[i] : i + 1;
        if (ExecuteCommand(doc, line, false) == CommandResult::Abandoned) {
            complete = false;
            break;
        }
        if (report && count == doc.ElementCount && count < kMaxElements && IsVerbLine(line, "load"))
            report->Dropped.push_back({report->CurrentLine, line, "the picture could not be read"});
        if (report && !doc.FontRefusal.empty() && IsVerbLine(line, "font"))
            report->Dropped.push_back({report->CurrentLine, line, doc.FontRefusal});
        doc.FontRefusal.clear();
    }
    doc.CollectFontRefusals = false;
    held.Finish();
    if (report && complete) report->CurrentLine = 0;
    // Blocks left over (a replay that stopped early) are not kept.
    doc.DropEmbeddedPictures();
    for (int i = 0; i < doc.ElementCount; ++i) doc.Renderer().RecomposeElement(doc, i);
    doc.Host().LayoutView();
    return complete;
}

void NewDocument(Document& doc) {
    doc.ElementCount = 0;
    doc.History.clear();
    doc.Fonts.clear();
    doc.MarkSaved();
    doc.ProjectFileName.clear();
    doc.PictureFolder.clear();
    doc.Host().SetCaption("Vesk Editor");
    doc.ResetEditingState();
    doc.Host().Repaint();
}

std::string AppFolderFor(const std::string& executablePath) {
    std::string folder = executablePath.substr(0, executablePath.find_last_of("/\\") + 1);
    const size_t bundle = folder.find("veskEditor.app");
    if (bundle != std::string::npos) folder.erase(bundle);
    if (folder.empty()) folder = "./";
    return folder;
}

std::string PictsFolderFor(const std::string& executablePath) { return AppFolderFor(executablePath) + "Picts/"; }

std::string ProjectPathFromArgument(const std::string& argument) {
    return argument.find("vesk") == std::string::npos ? argument + ".vesk" : argument;
}

}  // namespace vesk
