#include <gtest/gtest.h>

#include <QImage>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThreadPool>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "CanvasFixture.h"
#include "document/Project.h"
#include "raster/Fixtures.h"
#include "render/Export.h"
#include "render/ExportScale.h"
#include "render/PngEncode.h"
#include "render/PngFile.h"
#include "render/QtEngine.h"
#include "render/QtPicture.h"

namespace vesk {
namespace {

using test::kBlack;
using test::kClear;
using test::kGreen;
using test::kRed;
using test::kWhite;
using test::Solid;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

Picture Load(const std::string& path) {
    const QImage image(QString::fromStdString(path));
    EXPECT_FALSE(image.isNull()) << path;
    return PictureFromImage(image);
}

struct ExportTest : test::CanvasFixture {
    QTemporaryDir dir;
    ExportTest() { doc.CanvasRect = TRect{0, 0, 750, 175}; }
    std::string Path(const std::string& name) const { return (dir.path() + "/").toStdString() + name; }
};

TEST_F(ExportTest, CropKeepsTheElementsWithAMarginRightAndBelow) {
    TElement& box = AddBox(200, 100, 100, 50, kRed);
    EXPECT_EQ(TransparentCropRect(doc), (TRect{200, 100, 305, 155}));  // 105 x 55
    box.ShadowOn = true;
    EXPECT_EQ(TransparentCropRect(doc), (TRect{200, 100, 320, 170}));  // 120 x 70
    box.Visible = false;
    AddBox(900, 10, 10, 10, kRed);  // off the canvas: not counted
    EXPECT_EQ(TransparentCropRect(doc), doc.CanvasRect);
}

TEST_F(ExportTest, CropLeavesOutElementsWhollyAboveOrLeftOfTheCanvas) {
    doc.CanvasRect = TRect{100, 50, 850, 225};
    AddBox(200, 100, 100, 50, kRed);
    AddBox(40, 120, 59, 30, kRed);  // ends at x 99, left of the canvas
    AddBox(300, 0, 30, 49, kRed);   // ends at y 49, above it
    EXPECT_EQ(TransparentCropRect(doc), (TRect{200, 100, 305, 155}));
    AddBox(40, 120, 60, 30, kRed);  // ends on the canvas's left edge: counted
    EXPECT_EQ(TransparentCropRect(doc), (TRect{100, 100, 305, 155}));
}

TEST_F(ExportTest, RotatedElementIsCroppedAroundItsRotationSquare) {
    TElement& e = Add(300, 40, 100, 100, Solid(171, 171, kRed));
    e.Rotation = 45;
    e.RotatedSide = 171;
    // (171 - 100) div 2 = 35 left of and above the box; the bottom is cut at the canvas.
    EXPECT_EQ(TransparentCropRect(doc), (TRect{265, 5, 265 + 171 + 5, 175}));
}

TEST_F(ExportTest, TransparentPngHoldsTheElementsAloneCutAtTheCanvas) {
    AddBox(-30, 20, 100, 50, kRed);  // hangs over the left edge
    TElement& shadowed = AddBox(200, 100, 40, 20, Rgba{0, 0, 255, 128});
    shadowed.ShadowOn = true;
    shadowed.ShadowOffsetX = 5;
    shadowed.ShadowOffsetY = 5;
    shadowed.ShadowBitmap = Solid(80, 60, Rgba{0, 0, 0, 100});
    AddBox(100, 30, 20, 20, kGreen).Deleted = true;
    const std::string png = Path("logo.png");
    const ExportResult result = ExportTransparentPng(doc, png);
    ASSERT_TRUE(result) << result.Error;
    EXPECT_EQ(result.PreviewPath, Path("logo.html"));
    const Picture p = Load(png);
    ASSERT_EQ(p.width(), 260);    // 0 .. 240 + 20
    ASSERT_EQ(p.height(), 120);   // 20 .. 120 + 20
    EXPECT_EQ(p.at(0, 0), kRed);  // the cut element starts at the canvas edge
    EXPECT_EQ(p.at(69, 49), kRed);
    EXPECT_EQ(p.at(70, 10).a, 0);     // no canvas colour
    EXPECT_EQ(p.at(250, 90).a, 100);  // shadow alone
    const Rgba both = p.at(215, 85);
    EXPECT_GT(both.a, 128);
    EXPECT_GT(both.b, 100);
    EXPECT_EQ(p.at(150, 80).a, 0);
    EXPECT_EQ(p.at(105, 15).a, 0);  // nothing of the deleted element
    EXPECT_EQ(ReadFile(Path("logo.html")), "<html><body bgcolor=\"#D0D0D0\"><img src=\"logo.png\"></body></html>\n");
}

TEST_F(ExportTest, NothingOnTheCanvasGivesATransparentCanvasSizedPng) {
    AddBox(800, 10, 10, 10, kRed);
    const std::string png = Path("empty.PNG");
    ASSERT_TRUE(ExportTransparentPng(doc, png));
    const Picture p = Load(png);
    ASSERT_EQ(p.width(), 750);
    ASSERT_EQ(p.height(), 175);
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) ASSERT_EQ(p.at(x, y).a, 0) << x << "," << y;
    EXPECT_TRUE(std::filesystem::exists(Path("empty.html")));
}

TEST_F(ExportTest, HtmlPageNameAndLine) {
    EXPECT_EQ(HtmlPagePath("/art/logo.png"), "/art/logo.html");
    EXPECT_EQ(HtmlPagePath("/art/LOGO.PNG"), "/art/LOGO.html");
    EXPECT_EQ(HtmlPagePath("/art/a.png.png"), "/art/a.png.html");  // only the ending one
    EXPECT_EQ(HtmlPagePath("/art/x.PNG.png"), "/art/x.PNG.html");
    EXPECT_EQ(HtmlPagePath("/art/a.pngx"), "/art/a.pngx.html");
    EXPECT_EQ(HtmlPagePath("/art.png/logo.png"), "/art.png/logo.html");  // never in the folder
    EXPECT_EQ(HtmlPageLine("/art/logo.png"), "<html><body bgcolor=\"#D0D0D0\"><img src=\"logo.png\"></body></html>");
    EXPECT_EQ(HtmlPageLine("/x/a\"b&c<d>'e.png"),
              "<html><body bgcolor=\"#D0D0D0\"><img src=\"a&quot;b&amp;c&lt;d&gt;&#39;e.png\"></body></html>");
    // What a browser would read as part of a URL is percent-encoded.
    auto src = [](const std::string& path) {
        const std::string line = HtmlPageLine(path);
        const size_t from = line.find("src=\"") + 5;
        return line.substr(from, line.find('"', from) - from);
    };
    EXPECT_EQ(src("/x/50%#1?.png"), "50%25%231%3F.png");
    EXPECT_EQ(src("/x/\xC3\xA9 b.png"), "%C3%A9 b.png");
}

TEST_F(ExportTest, ExtensionIsAddedUnlessTheNameAlreadyHasIt) {
    struct Case {
        const char *name, *ext, *expected;
    };
    for (const Case c : {Case{"picture", ".jpg", "picture.jpg"}, Case{"picture.jpg", ".jpg", "picture.jpg"},
                         Case{"picture.JPG", ".jpg", "picture.JPG.jpg"}, Case{"picture.png", ".jpg", "picture.png.jpg"},
                         Case{"picture", ".png", "picture.png"}, Case{"/a.png/picture", ".png", "/a.png/picture.png"},
                         Case{"picture.png", ".png", "picture.png"}}) {
        EXPECT_EQ(WithExportExtension(c.name, c.ext), c.expected) << c.name;
    }
}

TEST_F(ExportTest, CanvasExportsAreExactlyTheCanvasOnWhiteWithoutFrame) {
    doc.CanvasRect = TRect{105, 212, 855, 387};
    AddBox(100, 250, 50, 30, kRed);  // over the left edge
    AddBox(400, 300, 20, 20, kBlack);
    doc.Selected = 1;  // selection marks are never exported
    doc.MultiSelection = {0};
    for (const CanvasFormat format : {CanvasFormat::Png, CanvasFormat::Jpeg}) {
        const bool jpeg = format == CanvasFormat::Jpeg;
        const std::string path = Path(jpeg ? "canvas.jpg" : "canvas.png");
        const ExportResult result = ExportCanvas(doc, path, format);
        ASSERT_TRUE(result) << result.Error;
        EXPECT_EQ(result.PreviewPath, path);
        const Picture p = Load(path);
        ASSERT_EQ(p.width(), 750);
        ASSERT_EQ(p.height(), 175);
        const int slack = jpeg ? 12 : 0;
        auto near = [&](Rgba got, Rgba want) {
            return std::abs(got.r - want.r) <= slack && std::abs(got.g - want.g) <= slack &&
                   std::abs(got.b - want.b) <= slack && got.a == 255;
        };
        EXPECT_TRUE(near(p.at(0, 10), kWhite));  // no frame
        EXPECT_TRUE(near(p.at(749, 174), kWhite));
        EXPECT_TRUE(near(p.at(20, 50), kRed));  // the part on the canvas
        EXPECT_TRUE(near(p.at(305, 98), kBlack));
        EXPECT_TRUE(near(p.at(292, 86), kWhite));  // no handle at the corner
    }
    // The same pixels as the canvas area of a work picture composed for it.
    Picture composed, copied;
    ASSERT_TRUE(ComposeCanvasForExport(doc, composed));
    Compositor compositor;
    Picture work(855 + 300, 387 + 200);
    doc.Selected = -1;
    doc.MultiSelection.clear();
    compositor.ComposeWork(doc, CanvasState{}, work);
    ASSERT_TRUE(CopyCanvasArea(work, doc.CanvasRect, copied));
    EXPECT_TRUE(composed == copied);
}

// Opaque pictures are written as 8-bit RGB, others keep their alpha; the
// pixels are the picture's either way.
TEST_F(ExportTest, PngIsRgbWhenOpaqueAndHoldsThePicturesPixels) {
    Picture picture(61, 23, kWhite);
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 61; ++x) picture.at(x, y) = Rgba{uint8_t(x * 4), uint8_t(y * 11), uint8_t(x ^ y), 255};
    for (const bool opaque : {true, false}) {
        if (!opaque) picture.at(3, 4).a = 100;
        const std::vector<uint8_t> bytes = EncodePngForExport(picture);
        QImage image;
        ASSERT_TRUE(image.loadFromData(bytes.data(), int(bytes.size()), "png"));
        EXPECT_EQ(image.hasAlphaChannel(), !opaque);
        EXPECT_TRUE(PictureFromImage(image) == picture) << opaque;
    }
}

// The export's own PNG writer against libpng writing the same picture: the
// same pixels come back, and the file is no larger (the rows are filtered
// as libpng chooses and compressed with its settings).
TEST_F(ExportTest, PngWriterKeepsThePixelsInNoMoreBytesThanLibpng) {
    Picture soft = testing::SoftPicture(97, 41, 3);
    Picture ramp(750, 175);
    for (int y = 0; y < ramp.height(); ++y)
        for (int x = 0; x < ramp.width(); ++x)
            ramp.at(x, y) = Rgba{uint8_t(x), uint8_t(y + x / 3), uint8_t(x ^ y), 255};
    const Picture pictures[] = {testing::NoisePicture(33, 17, 8), soft, ramp, Picture(750, 175, kWhite),
                                Picture(1, 1, Rgba{1, 2, 3, 4})};
    for (const Picture& picture : pictures) {
        for (const bool withoutAlpha : {true, false}) {
            for (const int level : {kOpaquePngLevel, -1}) {
                const std::vector<uint8_t> bytes = EncodePng(picture, withoutAlpha, level);
                const std::vector<uint8_t> libpng = WritePngThroughLibpng(picture, withoutAlpha, level);
                EXPECT_LE(bytes.size(), libpng.size()) << picture.width() << " " << withoutAlpha << " " << level;
                QImage image;
                ASSERT_TRUE(image.loadFromData(bytes.data(), int(bytes.size()), "png"));
                Picture expected = picture;
                if (withoutAlpha)
                    for (int y = 0; y < expected.height(); ++y)
                        for (int x = 0; x < expected.width(); ++x) expected.at(x, y).a = 255;
                EXPECT_TRUE(PictureFromImage(image) == expected) << picture.width() << " " << withoutAlpha;
            }
        }
    }
}

// Compressed in pieces side by side, the file still holds the picture's
// pixels wherever the seams fall, costs at most some hundred bytes a seam
// more than one piece, and is the same file whatever the number of threads.
TEST_F(ExportTest, PngWriterInPiecesKeepsThePixels) {
    // Rows that come back every 15 rows: the compressor finds matches as far
    // back as the look-back reaches, across the seams too.
    Picture ramp(750, 403);
    for (int y = 0; y < ramp.height(); ++y)
        for (int x = 0; x < ramp.width(); ++x) {
            const int v = y % 15;
            ramp.at(x, y) = Rgba{uint8_t(x * v), uint8_t(v + x / 3), uint8_t(x ^ v), uint8_t(255 - (x + v) % 7)};
        }
    Picture wide(12000, 24);  // rows longer than the 32 KiB a piece looks back
    for (int y = 0; y < wide.height(); ++y)
        for (int x = 0; x < wide.width(); ++x) wide.at(x, y) = Rgba{uint8_t(x / 9), uint8_t(y * 30), 7, 255};
    for (const Picture* picture : {static_cast<const Picture*>(&ramp), static_cast<const Picture*>(&wide)}) {
        for (const bool withoutAlpha : {true, false}) {
            const std::vector<uint8_t> whole = EncodePng(*picture, withoutAlpha, kOpaquePngLevel);
            const int pieces = PngPieceCount(*picture, withoutAlpha);
            ASSERT_GT(pieces, 2);
            const std::vector<uint8_t> alone = EncodePngInPieces(*picture, withoutAlpha, kOpaquePngLevel, 1);
            for (const int threads : {1, 2, 3, 8}) {
                SCOPED_TRACE(::testing::Message() << picture->width() << " " << withoutAlpha << " " << threads);
                const std::vector<uint8_t> bytes = EncodePngInPieces(*picture, withoutAlpha, kOpaquePngLevel, threads);
                EXPECT_TRUE(bytes != whole);  // pieces indeed
                EXPECT_TRUE(bytes == alone);
                EXPECT_LE(bytes.size(), whole.size() + 200 * size_t(pieces - 1));
                QImage image;
                ASSERT_TRUE(image.loadFromData(bytes.data(), int(bytes.size()), "png"));
                Picture expected = *picture;
                if (withoutAlpha)
                    for (int y = 0; y < expected.height(); ++y)
                        for (int x = 0; x < expected.width(); ++x) expected.at(x, y).a = 255;
                EXPECT_TRUE(PictureFromImage(image) == expected);
            }
        }
    }
}

// The example banners as exported at 1x to 4x: however many pieces their
// rows are compressed in, the file is no larger than libpng's.
TEST(ExportedBanners, InPiecesNoLargerThanLibpngMakesThem) {
    const std::filesystem::path examples = std::filesystem::path(VESK_SOURCE_DIR) / "examples";
    for (const char* name : {"reference-banner.vsk", "banner.vsk"}) {
        QtEngine engine;
        engine.doc.PictureFolder = examples.string();
        ASSERT_EQ(OpenProjectFile(engine.doc, (examples / name).string()), OpenOutcome::Opened) << name;
        for (const int scale : {1, 2, 3, 4}) {
            SCOPED_TRACE(::testing::Message() << name << " at " << scale << "x");
            ExportRequest request;
            request.Scale = scale;
            Picture picture;
            ASSERT_TRUE(ComposeForExport(engine.doc, request, picture));
            const std::vector<uint8_t> bytes = EncodePngInPieces(picture, true, kOpaquePngLevel, 2);
            EXPECT_GT(PngPieceCount(picture, true), 1);
            EXPECT_LE(bytes.size(), WritePngThroughLibpng(picture, true, kOpaquePngLevel).size());
        }
    }
}

// The helpers come from Qt's pool: with every pool thread busy the caller
// compresses every piece itself, and helpers that begin after the picture
// and its encoding are gone find nothing left to do.
TEST_F(ExportTest, PngPiecesNeverWaitForABusyPool) {
    QThreadPool* pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    QSemaphore release;
    for (int i = 0; i < threads; ++i) pool->start([&] { release.acquire(); });
    std::vector<uint8_t> alone, bytes;
    {
        auto picture = std::make_unique<Picture>(900, 300);
        for (int y = 0; y < picture->height(); ++y)
            for (int x = 0; x < picture->width(); ++x) picture->at(x, y) = Rgba{uint8_t(x), uint8_t(y), 9, 255};
        ASSERT_GT(PngPieceCount(*picture, true), 2);
        bytes = EncodePngInPieces(*picture, true, kOpaquePngLevel, 4);
        alone = EncodePngInPieces(*picture, true, kOpaquePngLevel, 1);
    }
    release.release(threads);
    EXPECT_TRUE(pool->waitForDone(10000));
    EXPECT_FALSE(bytes.empty());
    EXPECT_TRUE(bytes == alone);
}

TEST_F(ExportTest, CanvasThatCannotBeExportedSaysSo) {
    Picture out;
    for (const TRect canvas : {TRect{10, 10, 10, 100}, TRect{500, 0, 100, 175}, TRect{0, 0, 100000, 100000},
                               TRect{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}}) {
        doc.CanvasRect = canvas;
        const ExportResult result = ExportCanvas(doc, Path("x.png"), CanvasFormat::Png);
        EXPECT_FALSE(result);
        EXPECT_FALSE(result.Error.empty());
        EXPECT_FALSE(ExportTransparentPng(doc, Path("y.png")));
    }
    EXPECT_FALSE(std::filesystem::exists(Path("x.png")));
}

TEST_F(ExportTest, FailedWritesAreReportedAndLeaveOldFilesAlone) {
    AddBox(10, 10, 20, 20, kRed);
    const ExportResult missing = ExportCanvas(doc, Path("no/such/folder/a.jpg"), CanvasFormat::Jpeg);
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.Error.find("a.jpg"), std::string::npos) << missing.Error;
    // A folder where the page should go: the PNG is written, the page fails.
    std::filesystem::create_directory(Path("logo.html"));
    const ExportResult page = ExportTransparentPng(doc, Path("logo.png"));
    EXPECT_FALSE(page);
    EXPECT_NE(page.Error.find("logo.html"), std::string::npos) << page.Error;
    // An existing file survives a write that fails.
    { std::ofstream(Path("keep.png")) << "old"; }
    std::filesystem::create_directory(Path("keep.png.d"));
    EXPECT_TRUE(WriteFileReplacing(Path("keep.png"), {'n', 'e', 'w'}));
    EXPECT_EQ(ReadFile(Path("keep.png")), "new");
    EXPECT_FALSE(WriteFileReplacing(Path("keep.png.d"), {'x'}));
    EXPECT_TRUE(std::filesystem::is_directory(Path("keep.png.d")));
}

TEST_F(ExportTest, ExportThroughALinkReplacesItsTargetAndKeepsTheLink) {
    AddBox(10, 10, 20, 20, kRed);
    std::ofstream(Path("real.jpg")) << "old";
    std::filesystem::create_symlink("real.jpg", Path("link.jpg"));
    ASSERT_TRUE(ExportCanvas(doc, Path("link.jpg"), CanvasFormat::Jpeg));
    EXPECT_TRUE(std::filesystem::is_symlink(Path("link.jpg")));
    EXPECT_EQ(Load(Path("real.jpg")).width(), 750);
}

}  // namespace
}  // namespace vesk
