// A copy made by "dublicate" looks like its original after a replay: a
// script and the package saved from it export the same pixels.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "document/Project.h"
#include "render/ElementPictures.h"
#include "render/Export.h"
#include "render/QtEngine.h"
#include "render/QtPictureCodec.h"

namespace vesk {
namespace {

namespace fs = std::filesystem;

struct Engine : QtEngine {
    Picture Exported() {
        Picture out;
        EXPECT_TRUE(ComposeCanvasForExport(doc, out).Ok);
        return out;
    }
};

struct CopyReplay : ::testing::Test {
    fs::path folder = fs::temp_directory_path() / ("vesk-copy-" + std::to_string(::getpid()));
    CopyReplay() { fs::create_directories(folder); }
    ~CopyReplay() override { fs::remove_all(folder); }

    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = (folder / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // A 12 x 8 picture of four colours, as a PNG file.
    std::string PictureFile() {
        Picture p(12, 8, Rgba{200, 30, 30, 255});
        for (int y = 0; y < 8; ++y)
            for (int x = 6; x < 12; ++x) p.at(x, y) = y < 4 ? Rgba{20, 180, 40, 255} : Rgba{10, 20, 230, 128};
        const std::vector<uint8_t> png = EncodeImage(p, "png");
        return Write("pic.png", std::string(png.begin(), png.end()));
    }
};

TEST_F(CopyReplay, ScriptAndItsSavedPackageExportTheSamePixels) {
    const std::string picture = PictureFile();
    const struct {
        const char* name;
        std::string lines;
    } cases[] = {
        {"shape", "create 6 10 10 70 50 255 65280 3 0\nshape_style 16711680 65535 6 0\ndublicate 0\n"},
        {"text", "text Copy\nstyle 40 255 1 0 0 DejaVu_Sans\ndublicate 0\n"},
        {"picture", "load " + picture + "\nsize 48 32\nrot 20\nhsl 60 20 0\ndublicate 0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine script;
        ASSERT_EQ(OpenProjectFile(script.doc, Write("script.txt", "canvas 0 0 200 120\n" + c.lines)),
                  OpenOutcome::Opened);
        ASSERT_EQ(script.doc.ElementCount, 2);
        const std::string package = (folder / "saved.vesk").string();
        ASSERT_TRUE(SaveProject(script.doc, package));
        Engine reopened;
        ASSERT_EQ(OpenProjectFile(reopened.doc, package), OpenOutcome::Opened);
        EXPECT_TRUE(script.Exported() == reopened.Exported());
        // The copy is its original moved by (20, 20).
        const TElement &a = script.doc.Elements[0], &b = script.doc.Elements[1];
        ASSERT_TRUE(a.FinalBitmap && b.FinalBitmap);
        EXPECT_TRUE(*a.FinalBitmap == *b.FinalBitmap);
        EXPECT_EQ((TPoint{b.Width, b.Height}), (TPoint{a.Width, a.Height}));
    }
}

// Opening skips composing final pictures that are already current; each
// one it keeps is the picture a fresh compose makes (the plain way).
TEST_F(CopyReplay, FinalPicturesKeptAfterAReplayAreTheFreshlyComposedOnes) {
    const std::string picture = PictureFile();
    const std::string lines =
        "canvas 0 0 200 120\n"
        "load " +
        picture +
        "\nrot 20\nsize 48 32\n"  // resized after turning
        "load " +
        picture +
        "\nhsl 60 20 0\nopacity 50\n"  // recoloured, then faded
        "load " +
        picture +
        "\nsize 30 30\n"  // plain, resized
        "create 6 10 10 70 50 255 65280 3 0\nrot 10\nshadow 4 4 2 0\n"
        "text Kept\nopacity 40\ndublicate 0\nrot 45\n";
    Engine opened;
    ASSERT_EQ(OpenProjectFile(opened.doc, Write("kept.txt", lines)), OpenOutcome::Opened);
    ASSERT_EQ(opened.doc.ElementCount, 6);
    for (int i = 0; i < opened.doc.ElementCount; ++i) {
        SCOPED_TRACE(i);
        const PicturePtr kept = opened.doc.Elements[i].FinalBitmap;
        ASSERT_TRUE(kept && opened.doc.Elements[i].FinalIsCurrent());
        ComposeFinalBitmap(opened.doc, i);
        EXPECT_TRUE(*kept == *opened.doc.Elements[i].FinalBitmap);
    }
}

}  // namespace
}  // namespace vesk
