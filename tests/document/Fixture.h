#pragma once
// A document with fake picture decoding, a renderer that draws nothing but
// counts its calls, and a host that collects messages.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "document/Commands.h"
#include "document/Document.h"
#include "support/NullRenderer.h"

namespace vesk::test {

// Understands a made-up picture format: the text "PIC <w> <h>".
class FakeCodec : public PictureCodec {
public:
    std::optional<Decoded> Decode(std::vector<uint8_t> bytes) override {
        const std::string text(bytes.begin(), bytes.end());
        int w = 0, h = 0;
        if (std::sscanf(text.c_str(), "PIC %d %d", &w, &h) != 2 || w <= 0 || h <= 0) return std::nullopt;
        auto source = std::make_shared<SourceImage>();
        source->Bytes = std::move(bytes);
        source->Format = "fake";
        source->Width = w;
        source->Height = h;
        return Decoded{source, std::make_shared<Picture>(w, h)};
    }
    std::vector<uint8_t> EncodePng(const Picture& p) override {
        const std::string s = "PIC " + std::to_string(p.width()) + " " + std::to_string(p.height());
        return {s.begin(), s.end()};
    }
};

// Understands a made-up font format: the text "FONT <family>".
class FakeFonts : public FontFiles {
public:
    std::vector<std::string> Add(const FontBytes& bytes, std::string& error) override {
        const std::string text(bytes->begin(), bytes->end());
        if (text.rfind("FONT ", 0) != 0) {
            error = "not a font";
            return {};
        }
        added.push_back(text.substr(5));
        return {text.substr(5)};
    }
    std::vector<std::string> Families() override { return added; }
    std::vector<std::string> added;  // every family handed over, in order
};

// Records which renderer entry was called for which element.
class CountingRenderer : public NullRenderer {
public:
    void RenderElement(Document& doc, int i) override {
        ++calls["render"];
        // Like the real renderer: a text takes the extent of its text.
        TElement& e = doc.Elements[i];
        drawn = e;
        if (e.Kind == kText) {
            const TPoint extent = MeasureText(e.Source.empty() ? " " : e.Source, e.Font);
            e.Width = extent.X;
            e.Height = extent.Y;
        }
        e.FinalBitmap = std::make_shared<Picture>(1, 1);
    }
    void RefreshElement(Document& doc, int i) override {
        ++calls["refresh"];
        if (IsDrawnKind(doc.Elements[i].Kind))
            RenderElement(doc, i);
        else
            doc.Elements[i].FinalBitmap = std::make_shared<Picture>(1, 1);
    }
    void UpdateShadow(Document&, int) override { ++calls["shadow"]; }
    void RecomposeElement(Document&, int) override { ++calls["recompose"]; }
    FontFiles* Fonts() override { return &fonts; }
    std::map<std::string, int> calls;
    FakeFonts fonts;
    TElement drawn;  // the element as the last RenderElement saw it
};

class DocTest : public ::testing::Test {
protected:
    DocTest() { InitializeDocument(doc); }

    // Executes lines as a replay does; fails the test on an abandoned line.
    void Exec(std::initializer_list<const char*> lines) {
        for (const char* line : lines) ASSERT_EQ(ExecuteCommand(doc, line, false), CommandResult::Done) << line;
    }
    void Run(std::initializer_list<const char*> lines) {
        for (const char* line : lines) RunCommand(doc, line);
    }
    // A picture file in a fresh temporary folder.
    std::string MakePicture(const std::string& name, int w, int h) {
        const auto path = Folder() / name;
        std::ofstream(path, std::ios::binary) << "PIC " << w << " " << h;
        return path.string();
    }
    std::filesystem::path Folder() {
        if (folder_.empty()) {
            folder_ = std::filesystem::temp_directory_path() /
                      ("vesk-doc-" + std::to_string(::getpid()) + "-" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
            std::filesystem::create_directories(folder_);
        }
        return folder_;
    }
    ~DocTest() override {
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }
    TElement& E(int i) { return doc.Elements[i]; }

    FakeCodec codec;
    CountingRenderer renderer;
    RecordingHost host;
    Document doc{Services{codec, renderer, host}};

private:
    std::filesystem::path folder_;
};

// A whole file's bytes, and a little-endian number of 4 or 8 bytes in them.
inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline int64_t Le(const std::string& bytes, size_t at, int size) {
    uint64_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | uint8_t(bytes[at + size_t(i)]);
    return size == 4 ? int64_t(int32_t(uint32_t(v))) : int64_t(v);
}

}  // namespace vesk::test
