#include "document/Project.h"

#include <cstring>

#include "document/Commands.h"
#include "document/Describe.h"
#include "document/FileIO.h"
#include "document/Tokens.h"

namespace vesk {

namespace {

// Project files larger than this are refused before they are read.
constexpr uint64_t kMaxProjectBytes = uint64_t(1) << 31;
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

// Picture blocks no replay is going to take are let go, so that a later
// "load" of some other missing file never picks one up.
void DropEmbeddedPictures(Document& doc) {
    doc.EmbeddedPictures.assign(kEmbeddedBuffers, {});
    doc.EmbeddedCount = -1;
    doc.NextEmbedded = 0;
}

void PutInt32(std::vector<uint8_t>& out, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = uint8_t(uint32_t(v) >> (8 * i));
}
void PutInt64(std::vector<uint8_t>& out, size_t at, int64_t v) {
    for (int i = 0; i < 8; ++i) out[at + i] = uint8_t(uint64_t(v) >> (8 * i));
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

// Reads a package's blocks into the embedded buffers. False with `error` set
// when the file is cut short or a header announces more than the file holds.
bool ReadPackage(Document& doc, const std::vector<uint8_t>& file, std::string& error) {
    doc.EmbeddedCount = -1;
    size_t at = 0;
    while (at < file.size() && doc.EmbeddedCount + 1 < kMaxPackageBlocks) {
        const int block = doc.EmbeddedCount + 1;
        if (file.size() - at < size_t(kPackageHeaderSize)) {
            error = "the project file is cut short (block " + std::to_string(block) + " has no complete header)";
            return false;
        }
        const int64_t size = GetInt64(file.data() + at + 24);
        at += kPackageHeaderSize;
        if (size < 0 || uint64_t(size) > file.size() - at) {
            error = "the project file is damaged (block " + std::to_string(block) + " announces " +
                    std::to_string(size) + " bytes, " + std::to_string(file.size() - at) + " remain)";
            return false;
        }
        doc.EmbeddedPictures[size_t(block)].assign(file.begin() + std::ptrdiff_t(at),
                                                   file.begin() + std::ptrdiff_t(at + size_t(size)));
        at += size_t(size);
        doc.EmbeddedCount = block;
    }
    doc.NextEmbedded = 0;
    return true;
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

bool IsLoadLine(const std::string& line) {
    const auto tokens = Tokenize(line);
    return !tokens.empty() && tokens[0] == "load";
}

}  // namespace

std::string ProjectCaption(const std::string& path) {
    std::string name = FileNamePart(path);
    const size_t ext = FindIgnoringCase(name, ".vesk");
    if (ext != std::string::npos) name.erase(ext, 5);
    return "Project \"" + name + "\"";
}

bool SaveProject(Document& doc, const std::string& requested) {
    std::string path = requested;
    if (path.find(".vesk") == std::string::npos) path += ".vesk";

    std::vector<std::string> lines;
    DescribeDocument(doc, lines);
    std::vector<uint8_t> text;
    for (const std::string& line : lines) {
        text.insert(text.end(), line.begin(), line.end());
        text.push_back('\r');
        text.push_back('\n');
    }
    std::vector<uint8_t> out;
    AppendBlock(out, "VESK project    ", 0, 0, text, 0, 0);
    int32_t counter = 0;
    for (int i = 0; i < doc.ElementCount; ++i) {
        const TElement& e = doc.Elements[i];
        if (e.Deleted || e.Kind != kPicture) continue;
        std::vector<uint8_t> payload;
        if (EndsWithPng(e.Source)) {
            if (e.BaseBitmap) payload = doc.Codec().EncodePng(*e.BaseBitmap);
        } else if (e.SourcePicture) {
            payload = e.SourcePicture->Bytes;
        }
        const int32_t w = e.BaseBitmap ? e.BaseBitmap->width() : 0;
        const int32_t h = e.BaseBitmap ? e.BaseBitmap->height() : 0;
        AppendBlock(out, "                ", ++counter, 1, payload, w, h);
    }

    std::string error;
    if (!WriteFileAtomically(path, out, error)) {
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

OpenOutcome OpenProjectFile(Document& doc, const std::string& path, OpenReport* report) {
    doc.History.clear();
    if (IsRegularFile(path)) {
        std::string error;
        auto file = ReadWholeFile(path, kMaxProjectBytes, error);
        if (file && file->size() < 6) error = path + ": the file is too short to be a project";
        if (!file || file->size() < 6) {
            doc.Host().ShowMessage("Cannot open the project: " + error);
            return OpenOutcome::Failed;
        }
        const bool plain = std::memcmp(file->data(), "canvas", 6) == 0;
        if (plain) DropEmbeddedPictures(doc);  // never take pictures of an earlier package
        bool read = plain || ReadPackage(doc, *file, error);
        const std::vector<uint8_t>* text = plain ? &*file : doc.EmbeddedCount >= 0 ? &doc.EmbeddedPictures[0] : nullptr;
        if (read && text && TooManyLines(*text, error)) read = false;
        if (!read) {
            DropEmbeddedPictures(doc);
            doc.Host().ShowMessage("Cannot open the project: " + path + ": " + error);
            return OpenOutcome::Failed;
        }
        if (plain)
            doc.History = PlainTextLines(doc, *file, report);
        else if (text)
            doc.History = SplitLines(AsText(*text));
    }
    if (doc.History.empty()) DropEmbeddedPictures(doc);
    else if (!ReplayHistory(doc, report)) return OpenOutcome::Failed;
    doc.Host().SetCaption(ProjectCaption(path));
    doc.MarkSaved();
    return doc.History.empty() ? OpenOutcome::Empty : OpenOutcome::Opened;
}

bool ReplayHistory(Document& doc, OpenReport* report) {
    doc.ElementCount = 0;
    doc.ResetEditingState();
    bool complete = true;
    for (size_t i = 0; i < doc.History.size(); ++i) {
        const std::string& line = doc.History[i];
        const int count = doc.ElementCount;
        if (report) report->CurrentLine = i < report->Numbers.size() ? report->Numbers[i] : i + 1;
        if (ExecuteCommand(doc, line, false) == CommandResult::Abandoned) {
            complete = false;
            break;
        }
        if (report && count == doc.ElementCount && count < kMaxElements && IsLoadLine(line))
            report->Dropped.push_back({report->CurrentLine, line, "the picture could not be read"});
    }
    if (report && complete) report->CurrentLine = 0;
    // Blocks left over (a replay that stopped early) are not kept.
    DropEmbeddedPictures(doc);
    for (int i = 0; i < doc.ElementCount; ++i) doc.Renderer().RecomposeElement(doc, i);
    doc.Host().LayoutView();
    return complete;
}

void NewDocument(Document& doc) {
    doc.ElementCount = 0;
    doc.History.clear();
    doc.MarkSaved();
    doc.ProjectFileName.clear();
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
