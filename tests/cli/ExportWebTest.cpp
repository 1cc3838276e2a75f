// vesk export and batch for the web: --scale, WebP, --quality, and a clear
// refusal when this machine cannot write WebP.
#include <gtest/gtest.h>

#include <QImage>
#include <QLibraryInfo>

#include "Vesk.h"

namespace {

using namespace vesk::test;
namespace fs = std::filesystem;

// A 120×50 canvas; the sizes expected at each scale below are multiples of these numbers.
const char* const kBanner =
    "canvas 0 0 120 50\n"
    "create 4 10 10 70 40 0 255 2 4\n"
    "shadow 3 3 2 0\n"
    "text Web\n"
    "move 75 12\n"
    "style 20 0 1 0 0 DejaVu_Sans\n";

// Loads the file with QImage; a file that cannot be read gives a null image whose size matches
// none of the expected ones.
QSize SizeOf(const std::string& path) { return QImage(QString::fromStdString(path)).size(); }

TEST(VeskWeb, ScaleMultipliesTheSizeAndScaleOneChangesNothing) {
    Scratch s("scale");
    WriteFile(s.dir / "b.vsk", kBanner);
    ASSERT_EQ(Vesk("export b.vsk plain.png", "", s.dir.string()).status, 0);
    ASSERT_EQ(Vesk("export --scale 1 b.vsk one.png", "", s.dir.string()).status, 0);
    // --scale 1 must give byte-identical output to an export without --scale.
    EXPECT_TRUE(ReadFile(s.dir / "plain.png") == ReadFile(s.dir / "one.png"));
    for (const auto& [scale, size] :
         {std::pair{"2", QSize(240, 100)}, {"1.5", QSize(180, 75)}, {"3x", QSize(360, 150)}, {"0.25", QSize(30, 13)}}) {
        SCOPED_TRACE(scale);
        EXPECT_EQ(Vesk(std::string("export --scale ") + scale + " b.vsk out.png", "", s.dir.string()).status, 0);
        EXPECT_EQ(SizeOf(s / "out.png"), size);
    }
    // The transparent page shows the 2x picture at its 1x size.
    ASSERT_EQ(Vesk("export --transparent --scale 2 b.vsk t@2x.png", "", s.dir.string()).status, 0);
    ASSERT_EQ(Vesk("export --transparent b.vsk t.png", "", s.dir.string()).status, 0);
    const QSize one = SizeOf(s / "t.png");
    // The picture has twice the pixels of the 1x transparent export, while its HTML page declares
    // the 1x width and height, as checked next.
    EXPECT_EQ(SizeOf(s / "t@2x.png"), one * 2);
    EXPECT_NE(
        ReadFile(s.dir / "t@2x.html")
            .find("width=\"" + std::to_string(one.width()) + "\" height=\"" + std::to_string(one.height()) + "\""),
        std::string::npos);
    // A 1x export writes no size attributes at all.
    EXPECT_EQ(ReadFile(s.dir / "t.html").find("width="), std::string::npos);
}

TEST(VeskWeb, WebpFilesStandardOutputAndBatch) {
    Scratch s("webp");
    WriteFile(s.dir / "b.vsk", kBanner);
    ASSERT_EQ(Vesk("export b.vsk b.webp", "", s.dir.string()).status, 0);
    // A WebP file is a RIFF container: bytes 8–11 are "WEBP" and bytes 12–15 name the first chunk,
    // where "VP8 " marks lossy data.
    EXPECT_EQ(ReadFile(s.dir / "b.webp").substr(8, 8), "WEBPVP8 ");
    ASSERT_EQ(Vesk("export --quality 20 b.vsk low.WEBP", "", s.dir.string()).status, 0);
    // A lower --quality must make a smaller file; the upper-case extension is still recognised as
    // WebP.
    EXPECT_LT(fs::file_size(s.dir / "low.WEBP"), fs::file_size(s.dir / "b.webp"));
    ASSERT_EQ(Vesk("export --transparent b.vsk t.webp", "", s.dir.string()).status, 0);
    EXPECT_EQ(ReadFile(s.dir / "t.webp").substr(12, 4), "VP8L");  // lossless, alpha inside
    EXPECT_TRUE(fs::exists(s.dir / "t.html"));
    // "-" writes to standard output; with no file extension, --format chooses WebP, and the bytes
    // equal those of the file export.
    const Result out = Vesk("export --format webp b.vsk -", "", s.dir.string());
    EXPECT_EQ(out.status, 0);
    EXPECT_TRUE(out.out == ReadFile(s.dir / "b.webp"));
    // A WebP made by vesk loads as a picture element.
    WriteFile(s.dir / "uses.vsk", "canvas 0 0 150 60\nload b.webp\nmove 10 5\n");
    EXPECT_EQ(Vesk("export uses.vsk uses.png", "", s.dir.string()).status, 0);

    WriteFile(s.dir / "t.csv", "name\nAnn\nBob\n");
    WriteFile(s.dir / "t.vsk", "canvas 0 0 80 30\ntext {{name}}\nstyle 16 0 0 0 0 DejaVu_Sans\n");
    // {name} is filled from each CSV row; --scale 2 turns the 80×30 template into 160×60.
    const Result batch = Vesk("batch --scale 2 --quality 80 t.vsk t.csv out/{name}.webp", "", s.dir.string());
    EXPECT_EQ(batch.status, 0) << batch.err;
    EXPECT_EQ(SizeOf(s / "out/Ann.webp"), QSize(160, 60));
    EXPECT_EQ(ReadFile(s.dir / "out/Bob.webp").substr(8, 4), "WEBP");
}

TEST(VeskWeb, WrongScaleQualityOrFormatIsBadUsage) {
    Scratch s("usage");
    WriteFile(s.dir / "b.vsk", kBanner);
    // Each case is a refusal the test expects: scale out of range or not a number, quality on PNG,
    // quality outside 1–100, quality on transparent WebP, transparent JPEG, a format that
    // contradicts the extension, and an unknown extension.
    for (const char* args :
         {"--scale 5 b.vsk a.png", "--scale 0.1 b.vsk a.png", "--scale two b.vsk a.png", "--quality 90 b.vsk a.png",
          "--quality 0 b.vsk a.webp", "--quality 101 b.vsk a.jpg", "--transparent --quality 50 b.vsk a.webp",
          "--transparent b.vsk a.jpg", "--format webp b.vsk a.png", "b.vsk a.gif"}) {
        SCOPED_TRACE(args);
        const Result r = Vesk(std::string("export ") + args, "", s.dir.string());
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("usage: vesk export"), std::string::npos);
    }
    // A refused command must not leave a partial output file behind.
    EXPECT_FALSE(fs::exists(s.dir / "a.png") || fs::exists(s.dir / "a.webp") || fs::exists(s.dir / "a.jpg"));
    // x.csv does not exist, yet the expected status is 2, not a failure to read it.
    EXPECT_EQ(Vesk("batch --scale 9 b.vsk x.csv o/{row}.webp", "", s.dir.string()).status, 2);
}

// A copy of vesk whose Qt finds the platform plugins but no image format
// plugins (qt.conf beside it), as on a machine without qt6-image-formats-plugins.
TEST(VeskWeb, WithoutTheWebpPluginWebpIsRefusedNeverWrittenAsPng) {
    Scratch s("noplugin");
    WriteFile(s.dir / "b.vsk", kBanner);
    // The copied binary reads the qt.conf placed beside it, not the one of the installed vesk.
    const fs::path bin = s.dir / "bin";
    fs::create_directories(bin);
    fs::copy_file(fs::path(VESK_BIN_DIR) / "vesk", bin / "vesk");
    fs::create_directories(s.dir / "plugins");
    const fs::path real = QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString();
    // Only the platforms folder is linked into the new plugin directory, so the image format
    // plugins, WebP among them, cannot be found.
    fs::create_directory_symlink(real / "platforms", s.dir / "plugins/platforms");
    WriteFile(bin / "qt.conf", "[Paths]\nPlugins=" + (s.dir / "plugins").string() + "\n");
    // The path is quoted and ends with a space so that arguments can be appended directly.
    const std::string vesk = "'" + (bin / "vesk").string().append("' ");
    const Result r = Shell(vesk + "export b.vsk b.webp", "", s.dir.string());
    // A missing plugin is a failure (1), not bad usage (2), and it must not fall back to writing a
    // file.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("WebP is not available"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(s.dir / "b.webp"));
    // Writing to standard output also produces no bytes at all.
    EXPECT_EQ(Shell(vesk + "export --format webp b.vsk -", "", s.dir.string()).out, "");
    EXPECT_EQ(Shell(vesk + "export b.vsk b.png", "", s.dir.string()).status, 0);  // PNG needs no plugin
}

}  // namespace
