// Exports at a scale and in WebP: a 2x export reduced to 1x looks like the
// 1x export, is sharper than the 1x export enlarged, leaves the document as
// it was, and scale 1 writes exactly the files it always did.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "document/Describe.h"
#include "document/Project.h"
#include "render/ElementPictures.h"
#include "render/ExportScale.h"
#include "render/QtEngine.h"
#include "render/QtPicture.h"
#include "render/QtPictureCodec.h"

namespace vesk {
namespace {

namespace fs = std::filesystem;

using Engine = QtEngine;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each 2 x 2 block averaged into one pixel.
Picture Reduced(const Picture& p) {
    // The result has half the width and height, rounded down, so an odd last column or row of the
    // source is dropped: a 401 x 241 picture reduces to 200 x 120.
    Picture out(p.width() / 2, p.height() / 2);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            int sum[4] = {};
            for (int k = 0; k < 4; ++k) {
                // k walks the block in reading order: k % 2 picks the column and k / 2 the row, so
                // k = 0..3 visit (0,0), (1,0), (0,1) and (1,1) of the block.
                const Rgba c = p.at(2 * x + k % 2, 2 * y + k / 2);
                sum[0] += c.r, sum[1] += c.g, sum[2] += c.b, sum[3] += c.a;
            }
            // Adding 2 before dividing by 4 rounds to the nearest value, with halves rounded up: a
            // sum of 10 gives 3 and a sum of 9 gives 2.
            out.at(x, y) = Rgba{uint8_t((sum[0] + 2) / 4), uint8_t((sum[1] + 2) / 4), uint8_t((sum[2] + 2) / 4),
                                uint8_t((sum[3] + 2) / 4)};
        }
    return out;
}

// Mean is the average over all pixels of the per-pixel difference, on the 0 to 255 channel scale.
struct Difference {
    double Mean = 0;
    double Far = 0;  // the share of pixels off by more than a quarter
};

Difference Compare(const Picture& a, const Picture& b) {
    Difference d;
    // Pictures of different sizes get the worst possible result, mean 255 and every pixel far, so
    // any threshold a test sets fails.
    if (a.width() != b.width() || a.height() != b.height()) return {255, 1};
    int64_t total = 0, far = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const Rgba p = a.at(x, y), q = b.at(x, y);
            // A pixel's difference is its largest channel difference, not the sum: (10,0,0,255)
            // against (0,5,0,255) counts as 10.
            const int m =
                std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
            total += m;
            // 64 is a quarter of the channel range; a difference of exactly 64 is not counted as
            // far.
            far += m > 64;
        }
    // The pixel count is computed in double so large pictures cannot overflow an int; a 0 x 0 pair
    // gives 0/0, so both shares come out NaN.
    d.Mean = double(total) / (double(a.width()) * a.height());
    d.Far = double(far) / (double(a.width()) * a.height());
    return d;
}

// The box of the pixels that differ from white by more than a quarter.
TRect InkBox(const Picture& p) {
    // The box starts inverted, with Left at the width and Right at 0, so the first ink pixel sets
    // all four sides; a picture without ink keeps Right below Left.
    TRect box{p.width(), p.height(), 0, 0};
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            const Rgba c = p.at(x, y);
            // A pixel is ink when its darkest channel is at most 191: a channel of 191 gives 255 -
            // 191 = 64, which is not below 64.
            if (255 - std::min({c.r, c.g, c.b}) < 64) continue;
            // Right and Bottom are exclusive, hence x + 1 and y + 1.
            box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                   std::max(box.Bottom, y + 1)};
        }
    return box;
}

// Pixels of row `y` between `from` and `to` that are neither the darkest
// nor the lightest grey there: the width of the blurred edges.
int EdgePixels(const Picture& p, int y, int from, int to) {
    int count = 0;
    for (int x = from; x < to; ++x) {
        // Only green is read, so the row is taken to be grey; bounds of 24 and 231 leave out
        // near-black and near-white pixels and count only the grey steps of an edge.
        const int g = p.at(x, y).g;
        if (g > 24 && g < 231) ++count;
    }
    return count;
}

// Qt's smooth scaling of the 1x export is the blurred enlargement that the sharpness test measures
// the 2x export against.
Picture Enlarged(const Picture& p, int factor) {
    const QImage big =
        WrapPicture(p).scaled(p.width() * factor, p.height() * factor, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return PictureFromImage(big);
}

struct ExportScale : ::testing::Test {
    // The process id in the folder name keeps concurrent runs of the test binary apart; the
    // destructor removes the folder with everything written into it.
    fs::path folder = fs::temp_directory_path() / ("vesk-scale-" + std::to_string(::getpid()));
    ExportScale() { fs::create_directories(folder); }
    ~ExportScale() override { fs::remove_all(folder); }

    std::string Path(const std::string& name) const { return (folder / name).string(); }
    // The temporary ofstream is destroyed at the end of this statement, so the file is complete
    // before its path is returned.
    std::string Write(const std::string& name, const std::string& text) {
        std::ofstream(Path(name), std::ios::binary) << text;
        return Path(name);
    }
    // A 40 x 24 picture of soft colour ramps, as a PNG file.
    std::string PictureFile() {
        // x * 6 reaches 234 at x = 39 and y * 10 reaches 230 at y = 23, so every value fits in a
        // byte without wrapping.
        Picture p(40, 24);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 40; ++x) p.at(x, y) = Rgba{uint8_t(x * 6), uint8_t(y * 10), 120, 255};
        const std::vector<uint8_t> png = EncodeImage(p, "png");
        return Write("ramp.png", std::string(png.begin(), png.end()));
    }
    void Open(Engine& e, const std::string& lines) {
        // Every script goes to the same script.txt, overwriting the previous one, so each Open
        // reads only its own lines.
        ASSERT_EQ(OpenProjectFile(e.doc, Write("script.txt", lines)), OpenOutcome::Opened);
    }
    // Only Scale and Transparent are set, and every other request field keeps its default; on
    // failure the EXPECT records it and the picture is returned as it stands.
    static Picture Composed(const Document& doc, double scale, bool transparent = false) {
        ExportRequest request;
        request.Scale = scale;
        request.Transparent = transparent;
        Picture out;
        const ExportResult result = ComposeForExport(doc, request, out);
        EXPECT_TRUE(result.Ok) << result.Error;
        return out;
    }
};

TEST(ExportScaleRule, LengthsAndEdgesRoundOneWay) {
    const struct {
        int32_t value;
        double scale;
        int32_t coordinate, length;
    } cases[] = {
        {10, 2, 20, 20},   {7, 1.5, 11, 11}, {-7, 1.5, -11, -11}, {1, 0.25, 0, 1},
        {-1, 0.25, 0, -1}, {0, 3, 0, 0},     {3, 0.5, 2, 2},      {2000000000, 4, INT32_MAX, INT32_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " x " + std::to_string(c.scale));
        EXPECT_EQ(ScaleCoordinate(c.value, c.scale), c.coordinate);
        EXPECT_EQ(ScaleLength(c.value, c.scale), c.length);
    }
    // Touching boxes keep touching: sizes are differences of scaled edges.
    EXPECT_EQ(ScaleRect(TRect{1, 1, 4, 4}, 1.5), (TRect{2, 2, 6, 6}));
    // Scales from 0.25 to 4 inclusive are allowed; 0.2, 4.5 and NaN are not.
    EXPECT_TRUE(ExportScaleAllowed(0.25) && ExportScaleAllowed(4) && ExportScaleAllowed(1.5));
    EXPECT_FALSE(ExportScaleAllowed(0.2) || ExportScaleAllowed(4.5) || ExportScaleAllowed(std::nan("")));
}

TEST_F(ExportScale, TwiceTheSizeReducedLooksLikeTheOneTimesExport) {
    // The ramp file is written once and loaded by the three picture cases below.
    const std::string picture = PictureFile();
    // Strokes are drawn on pixel centres, so at 2x they lie a quarter of a
    // 1x pixel away: their edges differ, and nothing else may.
    const struct {
        const char* name;
        std::string lines;
        double far;  // the share of pixels that may be off by more than a quarter
    } cases[] = {
        {"rectangle with gradient", "create 4 10 10 150 90 255 65280 0 0\ngradient 1 255 16711680 30 100\n", 0.002},
        {"radial gradient ellipse", "create 6 20 10 170 100 0 255 0 0\ngradient 2 65535 16711680 0 80\n", 0.002},
        {"rounded outline", "create 3 15 15 160 95 16711680 0 3 12\n", 0.03},
        {"shadow", "create 4 30 20 120 80 0 32768 0 0\nshadow 10 8 3 0\n", 0.002},
        {"line", "create 2 10 100 180 20 255 0 4 0\n", 0.03},
        {"picture enlarged, rotated, faded", "load " + picture + "\nmove 30 20\nsize 100 60\nrot 15\nopacity 70\n",
         0.002},
        {"picture covered, round corners, shadow",
         "load " + picture + "\nmove 30 20\nsize 120 80\nfit 2 30 50\ncorners 16\nshadow 4 4 0 0\n", 0.002},
        {"picture contained in an ellipse", "load " + picture + "\nmove 30 20\nsize 80 80\nfit 1 50 50\ncorners -1\n",
         0.002},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        // A 200 x 120 canvas, so the 2x export must come out 400 x 240.
        Open(e, "canvas 0 0 200 120\n" + c.lines);
        const Picture one = Composed(e.doc, 1), two = Composed(e.doc, 2);
        ASSERT_EQ(two.width(), 400);
        ASSERT_EQ(two.height(), 240);
        // On average the 2x export reduced to 1x may differ by less than 3 of 255; the far share
        // allowed is each case's own, larger for the stroke cases.
        const Difference d = Compare(Reduced(two), one);
        EXPECT_LT(d.Mean, 3);
        EXPECT_LE(d.Far, c.far);
    }
}

TEST_F(ExportScale, TextsAreDrawnAtTheLargerSizeInTheSamePlace) {
    Engine e;
    Open(e, "canvas 0 0 300 100\ntext Hello web\nmove 20 15\nstyle 40 0 1 0 0 DejaVu_Sans\n");
    // The ink boxes of the 1x and 2x exports are compared; the 2x box must lie at twice the 1x
    // edges within a few 2x pixels.
    const TRect one = InkBox(Composed(e.doc, 1)), two = InkBox(Composed(e.doc, 2));
    ASSERT_GT(one.Right, one.Left);
    EXPECT_NEAR(two.Left, 2 * one.Left, 3);
    EXPECT_NEAR(two.Top, 2 * one.Top, 3);
    EXPECT_NEAR(two.Right, 2 * one.Right, 6);
    EXPECT_NEAR(two.Bottom, 2 * one.Bottom, 4);
}

TEST_F(ExportScale, TwiceTheSizeIsSharperThanTheOneTimesExportEnlarged) {
    Engine e;
    // A black rectangle and a black "l" whose stem crosses row 60 at 2x.
    Open(e, "canvas 0 0 200 80\ncreate 4 20 10 60 70 0 0 0 0\ntext l\nmove 120 0\nstyle -60 0 1 0 0 DejaVu_Sans\n");
    const Picture two = Composed(e.doc, 2), enlarged = Enlarged(Composed(e.doc, 1), 2);
    // Row 80 of the 2x pictures; columns 20 to 140 hold the rectangle and columns 220 to 400 the
    // text, which is moved to x 120, so it starts at x 240 at 2x.
    const int row = 80;
    const int rectangle2x = EdgePixels(two, row, 20, 140), rectangleBig = EdgePixels(enlarged, row, 20, 140);
    const int stem2x = EdgePixels(two, row, 220, 400), stemBig = EdgePixels(enlarged, row, 220, 400);
    // At 2x the rectangle's edges fall on whole pixels and leave no grey pixel; the smooth
    // enlargement blurs its two edges into at least two grey pixels.
    EXPECT_EQ(rectangle2x, 0);
    EXPECT_GE(rectangleBig, 2);
    EXPECT_GT(stem2x, 0);  // the row crosses the stem
    // The stem drawn at 2x has some grey edge pixels, but fewer than the enlarged 1x stem.
    EXPECT_LT(stem2x, stemBig);
}

TEST_F(ExportScale, ScaleOneWritesTheFilesItAlwaysDid) {
    const std::string picture = PictureFile();
    Engine e;
    Open(e, "canvas 0 0 200 120\ncreate 4 10 10 90 60 255 65280 2 6\nshadow 5 5 5 0\nload " + picture +
                "\nmove 100 40\nsize 60 36\n");
    // For each format, the older ExportCanvas and ExportToFile with a default request must write
    // byte-identical files; both names are rewritten on each pass.
    for (const CanvasFormat format : {CanvasFormat::Png, CanvasFormat::Jpeg}) {
        ASSERT_TRUE(ExportCanvas(e.doc, Path("before"), format));
        ExportRequest request;
        request.Format = format;
        ASSERT_TRUE(ExportToFile(e.doc, Path("after"), request));
        EXPECT_EQ(ReadFile(Path("before")), ReadFile(Path("after")));
    }
    // The transparent export also writes a page named after the PNG with .html in place of .png.
    ASSERT_TRUE(ExportTransparentPng(e.doc, Path("before.png")));
    ExportRequest request;
    request.Transparent = true;
    const ExportResult written = ExportToFile(e.doc, Path("after.png"), request);
    ASSERT_TRUE(written);
    EXPECT_EQ(written.PreviewPath, Path("after.html"));
    EXPECT_EQ(ReadFile(Path("before.png")), ReadFile(Path("after.png")));
    // At scale 1 the page is exactly HtmlPageLine plus a newline, with no width or height on the
    // image.
    EXPECT_EQ(ReadFile(Path("after.html")), HtmlPageLine(Path("after.png")) + "\n");  // no size on the page
}

TEST_F(ExportScale, TransparentExportKeepsItsCropAndThePageShowsTheOneTimesSize) {
    const std::string picture = PictureFile();
    Engine e;
    Open(e, "canvas 0 0 300 200\ncreate 4 40 30 120 90 255 65280 0 0\nshadow 5 5 5 0\nload " + picture +
                "\nmove 130 60\n");
    // The crop, the document's description and the first element's bitmap pointer are taken before
    // the export, to be compared after it.
    const TRect crop = TransparentCropRect(e.doc);
    std::vector<std::string> before;
    DescribeDocument(e.doc, before);
    const PicturePtr base = e.doc.Elements[0].BaseBitmap;

    ExportRequest request;
    request.Transparent = true;
    request.Scale = 3;
    ASSERT_TRUE(ExportToFile(e.doc, Path("logo@3x.png"), request));
    const QImage written(QString::fromStdString(Path("logo@3x.png")));
    // The file is three times the 1x crop in each direction.
    EXPECT_EQ(written.width(), 3 * (crop.Right - crop.Left));
    EXPECT_EQ(written.height(), 3 * (crop.Bottom - crop.Top));
    const std::string page = ReadFile(Path("logo@3x.html"));
    // The page gives the 1x crop size, so a browser shows the 3x file at its 1x size, and src
    // names the file alone.
    EXPECT_NE(page.find("<img src=\"logo@3x.png\" width=\"" + std::to_string(crop.Right - crop.Left) + "\" height=\"" +
                        std::to_string(crop.Bottom - crop.Top) + "\">"),
              std::string::npos)
        << page;
    // A 2x crop reduced is the 1x crop.
    const Difference d = Compare(Reduced(Composed(e.doc, 2, true)), Composed(e.doc, 1, true));
    EXPECT_LT(d.Mean, 1.5);
    EXPECT_LT(d.Far, 0.01);

    // The document the user edits is untouched.
    std::vector<std::string> after;
    DescribeDocument(e.doc, after);
    EXPECT_EQ(before, after);
    // The element must still hold the very same bitmap object, not a rescaled replacement, and the
    // host must have received no message.
    EXPECT_EQ(e.doc.Elements[0].BaseBitmap, base);
    EXPECT_TRUE(e.host.Messages.empty());
}

TEST_F(ExportScale, TooLargeAtTheScaleFailsAndWritesNothing) {
    Engine e;
    Open(e, "canvas 0 0 6000 100\ncreate 4 10 10 90 60 255 65280 0 0\n");
    ExportRequest request;
    request.Scale = 4;  // 24000 pixels wide
    const ExportResult result = ExportToFile(e.doc, Path("wide.png"), request);
    EXPECT_FALSE(result);
    EXPECT_NE(result.Error.find("too large"), std::string::npos) << result.Error;
    // A failed export leaves no file behind.
    EXPECT_FALSE(fs::exists(Path("wide.png")));
    request.Scale = 5;
    EXPECT_FALSE(ExportToFile(e.doc, Path("wide.png"), request));
    // A canvas across the whole coordinate range: its page is as large as a size can be.
    Engine whole;
    // A canvas spanning the whole int32 range fails at scale 2 whether opaque or transparent, yet
    // still reports a page size of INT32_MAX in both directions, the saturated length.
    Open(whole, "canvas -2147483648 -2147483648 2147483647 2147483647\n");
    for (const bool transparent : {false, true}) {
        request.Scale = 2;
        request.Transparent = transparent;
        Picture out;
        int pageWidth = 0, pageHeight = 0;
        // The last two arguments receive the 1x page size even when composing fails.
        const ExportResult failed = ComposeForExport(whole.doc, request, out, &pageWidth, &pageHeight);
        EXPECT_NE(failed.Error.find("too large"), std::string::npos) << failed.Error;
        EXPECT_EQ((std::pair{pageWidth, pageHeight}), (std::pair{INT32_MAX, INT32_MAX}));
    }
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(ExportScale, WebpIsLossyWhenOpaqueAndLosslessWithAlpha) {
    // Without Qt's WebP plugin this test fails rather than being skipped.
    ASSERT_TRUE(WebpAvailable()) << "qt6-image-formats-plugins is not installed";
    const std::string picture = PictureFile();
    Engine e;
    Open(e, "canvas 0 0 200 120\ncreate 6 10 10 90 60 255 65280 0 0\nload " + picture + "\nmove 100 40\nopacity 60\n");
    ExportRequest request;
    request.Format = CanvasFormat::WebP;
    ASSERT_TRUE(ExportToFile(e.doc, Path("banner.webp"), request));
    const std::string opaque = ReadFile(Path("banner.webp"));
    // In a WebP file, bytes 0 to 3 are RIFF, bytes 4 to 7 the size, bytes 8 to 11 WEBP and bytes
    // 12 to 15 the first chunk, where "VP8 " marks lossy data.
    EXPECT_EQ(opaque.substr(0, 4), "RIFF");
    EXPECT_EQ(opaque.substr(8, 8), "WEBPVP8 ");  // lossy
    const Difference lossy =
        Compare(PictureFromImage(QImage(QString::fromStdString(Path("banner.webp")))), Composed(e.doc, 1));
    EXPECT_LT(lossy.Mean, 3);
    // At quality 30 the same picture must encode smaller than at the default quality.
    request.Quality = 30;
    ASSERT_TRUE(ExportToFile(e.doc, Path("small.webp"), request));
    EXPECT_LT(ReadFile(Path("small.webp")).size(), opaque.size());

    // The request is reset, so quality returns to its default for the transparent export.
    request = ExportRequest{};
    request.Format = CanvasFormat::WebP;
    request.Transparent = true;
    const ExportResult transparent = ExportToFile(e.doc, Path("logo.webp"), request);
    ASSERT_TRUE(transparent);
    EXPECT_EQ(transparent.PreviewPath, Path("logo.html"));
    EXPECT_TRUE(Contains(ReadFile(Path("logo.html")), "src=\"logo.webp\""));
    const std::string lossless = ReadFile(Path("logo.webp"));
    // VP8L, the lossless chunk, is looked for anywhere in the first 40 bytes, so a header chunk
    // before it still passes.
    EXPECT_TRUE(Contains(lossless.substr(0, 40), "VP8L")) << lossless.substr(8, 8);
    const auto decoded = e.codec.Decode(std::vector<uint8_t>(lossless.begin(), lossless.end()));
    ASSERT_TRUE(decoded);
    const Picture expected = Composed(e.doc, 1, true);
    ASSERT_EQ(decoded->Bitmap->width(), expected.width());
    int differing = 0, seeThrough = 0;  // every pixel that shows, alpha too
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            const Rgba want = expected.at(x, y), got = decoded->Bitmap->at(x, y);
            seeThrough += want.a > 0 && want.a < 255;
            // A fully transparent wanted pixel needs only alpha 0 in the decoded picture, and its
            // colour is not compared; every other pixel must match exactly.
            differing += want.a == 0 ? got.a != 0 : !(got == want);
        }
    // The 60 percent opacity picture yields more than 100 partly transparent pixels, so the exact
    // comparison covers real alpha values.
    EXPECT_GT(seeThrough, 100);
    EXPECT_EQ(differing, 0);
}

TEST_F(ExportScale, WebpPicturesLoadAndTravelInsidePackages) {
    ASSERT_TRUE(WebpAvailable());
    // Despite its name, the picture is one solid colour, 30 x 20, encoded at quality 100.
    Picture ramp(30, 20, Rgba{10, 200, 90, 255});
    const std::vector<uint8_t> webp = EncodeImage(ramp, "webp", 100);
    const std::string file = Write("logo.webp", std::string(webp.begin(), webp.end()));
    Engine e;
    Open(e, "canvas 0 0 100 100\nload " + file + "\nmove 5 5\n");
    ASSERT_EQ(e.doc.ElementCount, 1);
    EXPECT_EQ(e.doc.Elements[0].NaturalWidth, 30);
    ASSERT_TRUE(SaveProject(e.doc, Path("logo.vesk")));
    // The source file is removed after saving, so the reopened project can only draw the picture
    // from the bytes stored in its package.
    fs::remove(file);
    Engine reopened;
    ASSERT_EQ(OpenProjectFile(reopened.doc, Path("logo.vesk")), OpenOutcome::Opened);
    ASSERT_TRUE(reopened.doc.Elements[0].SourcePicture);
    EXPECT_EQ(reopened.doc.Elements[0].SourcePicture->Format, "webp");
    EXPECT_EQ(reopened.doc.Elements[0].SourcePicture->Bytes, webp);  // its own bytes, not a PNG
    // The reopened project must compose to exactly the same pixels as the original.
    EXPECT_TRUE(Composed(reopened.doc, 1) == Composed(e.doc, 1));
}

}  // namespace
}  // namespace vesk
