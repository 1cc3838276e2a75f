#include "FuzzEntries.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "document/Commands.h"
#include "document/Describe.h"
#include "document/Project.h"
#include "document/Tokens.h"
#include "render/ElementPictures.h"
#include "render/QtPictureCodec.h"

namespace vesk::fuzz {

namespace {

struct QuietHost : DocumentHost {
    void ShowMessage(const std::string&) override {}
};

// One engine for the whole run, emptied before every input: the document the
// input goes into and the one its saved project is opened in.
struct Engine {
    QtPictureCodec codec;
    QtElementRenderer renderer;
    QuietHost host;
    Document doc{Services{codec, renderer, host}};
    Document mirror{Services{codec, renderer, host}};
    Engine() { Reset(); }
    void Reset() {
        for (Document* d : {&doc, &mirror}) {
            InitializeDocument(*d);
            d->CanvasRect = TRect{0, 0, 750, 175};
            d->History.clear();
        }
    }
};

Engine& Shared() {
    static Engine engine;
    engine.Reset();
    return engine;
}

std::string ScratchFile(const char* name) {
    return (std::filesystem::temp_directory_path() / ("vesk-fuzz-" + std::to_string(::getpid()) + name)).string();
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

std::string CheckState(const Document& d, const char* which) {
    if (d.ElementCount < 0 || d.ElementCount > kMaxElements)
        return std::string(which) + ": ElementCount " + std::to_string(d.ElementCount);
    if (d.Selected != -1 && !d.IsValidIndex(d.Selected))
        return std::string(which) + ": Selected " + std::to_string(d.Selected) + " of " + std::to_string(d.ElementCount);
    return {};
}

// Saves `from` and opens the package in `to`; the lines `to` describes, or
// the fault in `broken`.
std::vector<std::string> SaveAndOpen(Document& from, Document& to, std::string& broken) {
    const std::string path = ScratchFile("-round.vesk");
    std::vector<std::string> lines;
    if (!SaveProject(from, path)) {
        broken = "the document could not be saved";
    } else if (OpenProjectFile(to, path) != OpenOutcome::Opened) {
        broken = "the saved project did not open completely";
    } else {
        broken = CheckState(to, "opened");
        DescribeDocument(to, lines);
    }
    std::filesystem::remove(path);
    return lines;
}

std::string Check(Engine& engine) {
    std::string broken = CheckState(engine.doc, "input");
    if (!broken.empty()) return broken;
    const std::vector<std::string> first = SaveAndOpen(engine.doc, engine.mirror, broken);
    if (!broken.empty()) return broken;
    const std::vector<std::string> second = SaveAndOpen(engine.mirror, engine.doc, broken);
    if (!broken.empty()) return broken;
    if (first != second) return "a saved project opens to other lines:\n" + Joined(first) + "--- then\n" + Joined(second);
    return {};
}

std::string OpenBytes(const std::string& prefix, const uint8_t* data, size_t size) {
    const std::string path = ScratchFile(".vesk");
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << prefix;
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    Engine& engine = Shared();
    OpenProject(engine.doc, path);
    std::filesystem::remove(path);
    return Check(engine);
}

}  // namespace

std::string RunCommandLines(const uint8_t* data, size_t size) {
    Engine& engine = Shared();
    for (const std::string& line : SplitLines(std::string_view(reinterpret_cast<const char*>(data), size)))
        ExecuteCommand(engine.doc, line, false);
    return Check(engine);
}

std::string OpenProjectBytes(const uint8_t* data, size_t size) { return OpenBytes("", data, size); }

std::string OpenPlainTextBytes(const uint8_t* data, size_t size) { return OpenBytes("canvas", data, size); }

void Require(const std::string& broken) {
    if (broken.empty()) return;
    std::fprintf(stderr, "vesk fuzz check failed: %s\n", broken.c_str());
    std::abort();
}

}  // namespace vesk::fuzz
