#include "FuzzEntries.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "document/Commands.h"
#include "document/Project.h"
#include "document/Tokens.h"
#include "render/ElementPictures.h"
#include "render/PictureReader.h"
#include "render/QtPictureCodec.h"

namespace vesk::fuzz {

namespace {

struct QuietHost : DocumentHost {
    void ShowMessage(const std::string&) override {}
};

// One engine for the whole run, emptied before every input.
struct Engine {
    QtPictureCodec codec;
    QtElementRenderer renderer;
    QuietHost host;
    Document doc{Services{codec, renderer, host}};
    Engine() { Reset(); }
    void Reset() {
        InitializeDocument(doc);
        doc.CanvasRect = TRect{0, 0, 750, 175};
        doc.History.clear();
    }
};

Engine& Shared() {
    static Engine engine;
    engine.Reset();
    return engine;
}

std::string ScratchFile() {
    return (std::filesystem::temp_directory_path() / ("vesk-fuzz-" + std::to_string(::getpid()) + ".vesk")).string();
}

void OpenBytes(const std::string& prefix, const uint8_t* data, size_t size) {
    const std::string path = ScratchFile();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << prefix;
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    Engine& engine = Shared();
    OpenProject(engine.doc, path);
    std::filesystem::remove(path);
}

}  // namespace

void RunCommandLines(const uint8_t* data, size_t size) {
    Engine& engine = Shared();
    for (const std::string& line : SplitLines(std::string_view(reinterpret_cast<const char*>(data), size)))
        ExecuteCommand(engine.doc, line, false);
}

void OpenProjectBytes(const uint8_t* data, size_t size) { OpenBytes("", data, size); }

void OpenPlainTextBytes(const uint8_t* data, size_t size) { OpenBytes("canvas", data, size); }

}  // namespace vesk::fuzz

namespace vesk::fuzz {

void ReadPictureBytes(const uint8_t* data, size_t size) {
    QtPictureCodec codec;
    const auto decoded = codec.Decode(std::vector<uint8_t>(data, data + size));
    // The library's way: the picture scaled small, then turned upright.
    const PictureRead read = ReadPicture(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    (void)ShownImage(read, QSize(5, 7));
    if (decoded && (decoded->Source->Width != decoded->Bitmap->width() || decoded->Source->Height != decoded->Bitmap->height()))
        __builtin_trap();
}

}  // namespace vesk::fuzz
