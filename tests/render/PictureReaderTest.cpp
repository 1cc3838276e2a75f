// Pictures read as their files mean them: upright, in sRGB, with the
// transparent colour of 16-bit PNGs, in every format the readers know.
#include <gtest/gtest.h>

#include <QColorSpace>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "document/Commands.h"
#include "document/Document.h"
#include "document/Project.h"
#include "render/PictureFiles.h"
#include "render/PictureReader.h"
#include "render/QtPictureCodec.h"
#include "support/NullRenderer.h"

namespace vesk {
namespace {

using namespace testfiles;

// Opaque colours far apart in every channel, so a tolerance of 12 still tells them apart after
// JPEG.
constexpr QRgb kRedCorner = 0xFFE01010, kGreenCorner = 0xFF10C010, kGreyRest = 0xFF808080;

// 48 x 32: red top left, green top right (16 x 16 blocks), grey elsewhere.
QImage Corners() {
    // RGB32 with no alpha. Red fills columns 0 to 15 and green columns 32 to 47 of rows 0 to 15;
    // grey fills the rest, including the bottom half.
    QImage image(48, 32, QImage::Format_RGB32);
    image.fill(kGreyRest);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            image.setPixel(x, y, kRedCorner);
            image.setPixel(47 - x, y, kGreenCorner);
        }
    return image;
}

enum Corner { TL, TR, BL, BR };

// Samples 4 pixels in from the named corner (x = 4 or width - 5, and likewise for y), which stays
// inside a 16 x 16 block whichever way the picture was turned. For 48 x 32, TR is (43, 4).
Rgba At(const Picture& p, Corner c) {
    const int x = (c == TL || c == BL) ? 4 : p.width() - 5, y = (c == TL || c == TR) ? 4 : p.height() - 5;
    return p.at(x, y);
}

// Compares red, green and blue within the tolerance; alpha is not looked at.
bool Near(Rgba p, QRgb q, int tolerance) {
    return std::abs(p.r - qRed(q)) <= tolerance && std::abs(p.g - qGreen(q)) <= tolerance &&
           std::abs(p.b - qBlue(q)) <= tolerance;
}

// A fresh codec per call, with the Qt bytes copied into a vector.
std::optional<PictureCodec::Decoded> Decode(const QByteArray& bytes) {
    QtPictureCodec codec;
    return codec.Decode(Bytes(bytes));
}

// Each row says where the red and green blocks must land. Orientations 5 to 8 swap the sides, so
// 48 x 32 becomes 32 x 48.
TEST(PictureReader, EveryExifOrientationTurnsThePictureAsABrowserDoes) {
    const struct {
        int orientation;
        Corner red, green;
        bool turned;
    } cases[] = {
        {1, TL, TR, false}, {2, TR, TL, false}, {3, BR, BL, false},      {4, BL, BR, false},
        {5, TL, BL, true},  {6, TR, BR, true},  {7, BR, TR, true},       {8, BL, TL, true},
        {0, TL, TR, false}, {9, TL, TR, false}, {0xFFFF, TL, TR, false},  // not orientations: as stored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orientation);
        const QByteArray jpeg = JpegWithOrientation(Corners(), c.orientation);
        const auto decoded = Decode(jpeg);
        ASSERT_TRUE(decoded);
        const Picture& p = *decoded->Bitmap;
        EXPECT_EQ(p.width(), c.turned ? 32 : 48);
        EXPECT_EQ(p.height(), c.turned ? 48 : 32);
        // The source records the upright size, yet its bytes are the file's own with EXIF
        // included, not a re-encoded picture.
        EXPECT_EQ(decoded->Source->Width, p.width());
        EXPECT_EQ(decoded->Source->Height, p.height());
        EXPECT_EQ(decoded->Source->Bytes, Bytes(jpeg));  // the file's own bytes
        EXPECT_TRUE(Near(At(p, c.red), kRedCorner, 12));
        EXPECT_TRUE(Near(At(p, c.green), kGreenCorner, 12));
        EXPECT_EQ(ReadPicture(jpeg).Size(), QSize(p.width(), p.height()));
    }
}

// Several colours across the range, the headline one first.
QImage Swatches() {
    // Columns 0 to 7 hold the headline colour (200, 100, 50), so pixel (3, 3) samples it. The rest
    // vary by column and row, with blue falling from 231 at column 8 to 66 at column 63.
    QImage image(64, 8, QImage::Format_RGB32);
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 8; ++y)
            image.setPixel(x, y, x < 8 ? qRgb(200, 100, 50) : qRgb(x * 4 % 256, (x * 37 + y * 29) % 256, 255 - x * 3));
    return image;
}

TEST(PictureReader, EmbeddedProfilesAreConvertedToSrgbAsQtConvertsThem) {
    const struct {
        const char* format;
        QImage::Format depth;
    } files[] = {{"png", QImage::Format_RGB32}, {"jpeg", QImage::Format_RGB32}, {"png", QImage::Format_RGBX64}};
    for (const auto& file : files) {
        for (const auto space : {QColorSpace::DisplayP3, QColorSpace::AdobeRgb}) {
            SCOPED_TRACE(std::string(file.format) + " " + std::to_string(int(file.depth)) + " " +
                         std::to_string(space));
            // The same swatches at 8 and 16 bits a channel, tagged with the colour space so the
            // writer embeds its profile.
            QImage image = Swatches().convertToFormat(file.depth);
            image.setColorSpace(QColorSpace(space));
            const QByteArray bytes = Encode(image, file.format, 100);
            // The reference is Qt's own decode of the same bytes, converted to sRGB and then to
            // 8-bit RGBA. The comparison therefore allows at most one step of rounding per
            // channel.
            QImage expected = QImage::fromData(bytes);
            ASSERT_EQ(expected.colorSpace(), QColorSpace(space));  // the file carries the profile
            expected.convertToColorSpace(QColorSpace::SRgb);
            expected.convertTo(QImage::Format_RGBA8888);
            const auto decoded = Decode(bytes);
            ASSERT_TRUE(decoded);
            // 8-bit pictures take the fast tables, not Qt's slower conversion.
            EXPECT_EQ(ReadPicture(bytes).Colours.has_value(), file.depth == QImage::Format_RGB32);
            const Picture& p = *decoded->Bitmap;
            int worst = 0;
            for (int y = 0; y < p.height(); ++y)
                for (int x = 0; x < p.width(); ++x) {
                    const QRgb q = expected.pixel(x, y);
                    const Rgba o = p.at(x, y);
                    worst =
                        std::max({worst, std::abs(o.r - qRed(q)), std::abs(o.g - qGreen(q)), std::abs(o.b - qBlue(q))});
                }
            EXPECT_LE(worst, 1);
            // In Display P3 the headline colour maps to about (215, 93, 31) in sRGB. JPEG's loss
            // is allowed 3 rather than 1.
            if (space == QColorSpace::DisplayP3) {
                EXPECT_TRUE(Near(p.at(3, 3), qRgb(215, 93, 31), std::strcmp(file.format, "png") == 0 ? 1 : 3));
            }
        }
    }
}

// `png` with an iCCP chunk holding `profile` right after its header.
QByteArray WithIccChunk(const QByteArray& png, const QByteArray& profile) {
    // An iCCP body is a profile name, a zero terminator and a compression method of 0, followed by
    // the zlib stream. Byte 33 ends the IHDR chunk: 8 bytes of signature plus 4 length, 4 type, 13
    // body and 4 CRC. The profile must come before the pixel data, and here it does.
    std::vector<uint8_t> body = {'x', 0, 0};
    const std::vector<uint8_t> packed = Zlib(Bytes(profile));
    body.insert(body.end(), packed.begin(), packed.end());
    std::vector<uint8_t> out(png.begin(), png.begin() + 33);  // signature and IHDR
    PutChunk(out, "iCCP", body);
    out.insert(out.end(), png.begin() + 33, png.end());
    return QByteArray(reinterpret_cast<const char*>(out.data()), qsizetype(out.size()));
}

// `png` with a gAMA chunk right after its header.
QByteArray WithGamma(const QByteArray& png, uint32_t gamma) {
    // The value is the named gamma times 100000, so 100000 for 1.0 and 55556 for 1/1.8. It goes
    // into a chunk placed straight after the header.
    std::vector<uint8_t> out(png.begin(), png.begin() + 33), body;
    PutBE(body, gamma);
    PutChunk(out, "gAMA", body);
    out.insert(out.end(), png.begin() + 33, png.end());
    return QByteArray(reinterpret_cast<const char*>(out.data()), qsizetype(out.size()));
}

TEST(PictureReader, PicturesWithoutAUsableProfileKeepTheirPixels) {
    // Pixel (5, 5) gets alpha 40, so the byte comparison also shows that straight alpha is kept as
    // stored.
    QImage withAlpha = Swatches().convertToFormat(QImage::Format_ARGB32);
    withAlpha.setPixel(5, 5, qRgba(10, 20, 30, 40));
    const QByteArray png = Encode(withAlpha, "png");
    QByteArray p3 = QColorSpace(QColorSpace::DisplayP3).iccProfile();
    // A copy of a sound P3 profile, so only the two size fields are wrong.
    QByteArray absurd = p3;
    for (int at : {0, 128})  // the profile's size and its tag count far beyond the data
        absurd[at] = char(0x7F), absurd[at + 1] = char(0xFF), absurd[at + 2] = char(0xFF), absurd[at + 3] = char(0xF0);
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"png", png},
        {"png with gamma 1.0", WithGamma(png, 100000)},
        {"png with gamma 1/1.8", WithGamma(png, 55556)},
        {"jpeg", Encode(Swatches(), "jpeg")},
        {"profile with absurd sizes", WithIccChunk(png, absurd)},
        {"profile cut short", WithIccChunk(png, p3.left(150))},
        {"profile of zeros", WithIccChunk(png, QByteArray(600, 0))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = Decode(c.bytes);
        ASSERT_TRUE(decoded);
        // The reference is the stored pixels in RGBA8888 byte order, compared row by row with the
        // decoded bitmap. Any colour conversion would change some byte.
        const QImage stored = QImage::fromData(c.bytes).convertToFormat(QImage::Format_RGBA8888);
        ASSERT_EQ(decoded->Bitmap->width(), stored.width());
        for (int y = 0; y < stored.height(); ++y)
            ASSERT_EQ(std::memcmp(decoded->Bitmap->row(y), stored.constScanLine(y), size_t(stored.width()) * 4), 0)
                << y;
    }
    // The check itself: a sound profile in the same chunk does change the pixels.
    const auto converted = Decode(WithIccChunk(png, p3));
    ASSERT_TRUE(converted);
    // The same value as in the embedded-profile test, so the built chunk is one a reader can use.
    EXPECT_TRUE(Near(converted->Bitmap->at(3, 3), qRgb(215, 93, 31), 1));
}

// 32 x 32, 16 bits a channel, with white as the transparent colour, as the
// PngSuite pictures of that kind: white squares in a checkerboard, colours
// (including white but for the last bit) elsewhere. `grey` makes a 16-bit
// grey picture of the same plan.
QByteArray WidePngWithTransparentWhite(bool grey) {
    // Each row is a filter byte of 0 followed by big-endian 16-bit samples: one for grey, three
    // for RGB. White falls on 8 x 8 squares where (x / 8 + y / 8) is even. Elsewhere, column 31
    // holds red 0xFFFE, one bit below the transparent 0xFFFF, and must stay opaque.
    std::vector<uint8_t> raw;
    for (int y = 0; y < 32; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < 32; ++x) {
            const bool white = (x / 8 + y / 8) % 2 == 0;
            const uint32_t r = white ? 0xFFFF : (x == 31 ? 0xFFFE : uint32_t(x) * 2048 + 0x80);
            const uint32_t g = white ? 0xFFFF : (x == 31 ? 0xFFFF : uint32_t(y) * 2048);
            const uint32_t b = white ? 0xFFFF : 0x1234;
            for (uint32_t v : grey ? std::vector<uint32_t>{r} : std::vector<uint32_t>{r, g, b}) {
                raw.push_back(uint8_t(v >> 8));
                raw.push_back(uint8_t(v));
            }
        }
    }
    std::vector<uint8_t> png = PngSignature(), trns;
    // Colour type 2 is RGB and 0 is grey, each 16 bits deep. tRNS gives one 16-bit transparent
    // sample per channel, all 0xFFFF here.
    PutChunk(png, "IHDR", Ihdr(32, 32, 16, grey ? 0 : 2));
    for (int i = 0; i < (grey ? 1 : 3); ++i) PutBE(trns, 0xFFFF, 2);
    PutChunk(png, "tRNS", trns);
    PutChunk(png, "IDAT", Zlib(raw));
    PutChunk(png, "IEND", {});
    return QByteArray(reinterpret_cast<const char*>(png.data()), qsizetype(png.size()));
}

TEST(PictureReader, SixteenBitPngsKeepTheirTransparentColour) {
    // Rounds a 16-bit value to the nearest 8-bit one. At x = 1 the value is 2176, and (2176 * 255
    // + 32767) / 65535 = 8. 0xFFFE gives 255, yet those pixels must stay opaque.
    const auto eight = [](uint32_t v) { return uint8_t((v * 255 + 32767) / 65535); };
    for (bool grey : {false, true}) {
        SCOPED_TRACE(grey ? "grey" : "rgb");
        const auto decoded = Decode(WidePngWithTransparentWhite(grey));
        ASSERT_TRUE(decoded);
        const Picture& p = *decoded->Bitmap;
        ASSERT_EQ(p.width(), 32);
        ASSERT_EQ(p.height(), 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
                const Rgba o = p.at(x, y);
                // Checkerboard squares must be fully transparent; the rest are opaque, with each
                // sample rounded to 8 bits.
                if ((x / 8 + y / 8) % 2 == 0) {
                    ASSERT_EQ(o.a, 0);
                    continue;
                }
                const uint8_t r = eight(x == 31 ? 0xFFFE : uint32_t(x) * 2048 + 0x80);
                // A grey picture repeats its one sample in all three channels.
                const uint8_t g = grey ? r : eight(x == 31 ? 0xFFFF : uint32_t(y) * 2048);
                const uint8_t b = grey ? r : eight(0x1234);
                ASSERT_EQ(o, (Rgba{r, g, b, 255}));
            }
    }
}

// Each case is only the start of a file, so nothing is decoded. The format is named when
// recognised and left empty otherwise, and an error is given either way.
TEST(PictureReader, FormatsWithoutAReaderAreNamed) {
    const struct {
        QByteArray bytes;
        std::string name;
    } cases[] = {
        {QByteArray("\0\0\0\x18"
                    "ftypheic\0\0\0\0mif1heic",
                    24),
         "HEIF"},
        {QByteArray("\0\0\0\x1C"
                    "ftypavif\0\0\0\0avifmif1miaf",
                    28),
         "AVIF"},
        {QByteArray("\xFF\x0A\xFA\x7F\x01\x90\x08", 7), "JPEG XL"},
        {QByteArray("8BPS\0\x01\0\0\0\0\0\0", 12), "Photoshop"},
        {QByteArray("plain words, no picture"), ""},
        {QByteArray("MMorse code, no picture"), ""},  // "MM" alone is no TIFF
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PictureRead read = ReadPicture(c.bytes);
        EXPECT_TRUE(read.Image.isNull());
        EXPECT_EQ(read.UnreadableFormat, c.name);
        EXPECT_FALSE(read.Error.empty());
    }
}

// 600 x 400 with gradients, hard edges and stripes, as photos have.
QImage Scene() {
    // A red disc of radius 90 about (200, 150), dark stripes 12 pixels wide right of column 420,
    // and a gradient elsewhere.
    QImage image(600, 400, QImage::Format_RGB32);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 600; ++x) {
            const bool disc = (x - 200) * (x - 200) + (y - 150) * (y - 150) < 90 * 90;
            const bool stripe = x > 420 && (x / 12) % 2;
            image.setPixel(x, y,
                           disc     ? qRgb(230, 40, 30)
                           : stripe ? qRgb(20, 20, 20)
                                    : qRgb(x * 255 / 600, y * 255 / 400, 120));
        }
    return image;
}

TEST(PictureReader, APictureReadSmallLooksAsTheWholePictureScaled) {
    QImage p3 = Scene();
    p3.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
    const struct {
        const char* name;
        QByteArray bytes;
        QSize stored;  // the decoded size when read small
    } cases[] = {
        {"jpeg", Encode(Scene(), "jpeg", 90), {150, 100}},
        {"png", Encode(Scene(), "png"), {150, 100}},
        {"jpeg with a colour profile", Encode(p3, "jpeg", 90), {150, 100}},
        {"jpeg turned a quarter", JpegWithOrientation(Scene(), 6), {100, 67}},
        {"jpeg turned half", JpegWithOrientation(Scene(), 3), {150, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // 100 high, as the library shows pictures taller than the canvas.
        QSize asked;
        // The rule records the upright size it is shown and asks for that picture 100 high. 600 x
        // 400 gives 150 x 100, and the quarter-turned 400 x 600 gives lround(66.7) = 67, so 67 x
        // 100.
        const auto rule = [&](QSize upright) {
            asked = upright;
            return QSize(int(std::lround(upright.width() * 100.0 / upright.height())), 100);
        };
        const PictureRead whole = ReadPicture(c.bytes);
        // Read small, the quarter-turned case keeps the image as stored, 100 x 67, which is the
        // turned-back form of the 67 x 100 asked for.
        const PictureRead small = ReadPicture(c.bytes, rule);
        ASSERT_FALSE(small.Image.isNull());
        EXPECT_EQ(asked, whole.Size());           // the rule sees the upright size
        EXPECT_EQ(small.Size(), whole.Size());    // and the picture keeps its own
        EXPECT_EQ(small.Image.size(), c.stored);  // but is decoded small
        EXPECT_EQ(small.Colours.has_value(), whole.Colours.has_value());
        // Calling the rule again only resets `asked`, which is no longer checked.
        const QSize shown = rule(whole.Size());
        // Both reads are brought to the shown size and compared channel by channel. The mean bound
        // catches a wrong scale or turn, while the worst bound leaves room for ringing.
        const QImage expected = ShownImage(whole, shown).convertToFormat(QImage::Format_RGB32);
        const QImage got = ShownImage(small, shown).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(got.size(), shown);
        int64_t sum = 0;
        int worst = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb a = got.pixel(x, y), b = expected.pixel(x, y);
                for (int d : {qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b)}) {
                    sum += std::abs(d);
                    worst = std::max(worst, std::abs(d));
                }
            }
        const double mean = double(sum) / (3.0 * shown.width() * shown.height());
        EXPECT_LE(mean, 1.5);
        EXPECT_LE(worst, 48);  // JPEG's ringing at hard edges
    }
    // A rule asking for the whole picture, or more, reads it whole.
    const QByteArray jpeg = Encode(Scene(), "jpeg", 90);
    // Asking for the full size, twice it, or an empty size all decode at 600 x 400: a small read
    // never enlarges.
    for (const QSize asked : {QSize(600, 400), QSize(1200, 800), QSize()})
        EXPECT_EQ(ReadPicture(jpeg, [&](QSize) { return asked; }).Image.size(), QSize(600, 400));
}

// "load" with the real codec: the natural size is the upright one, and a
// package keeps the file's own bytes and states that size.
struct LoadTest : ::testing::Test {
    // Members are built in declaration order, so codec, renderer and host exist before the
    // document is built from them. dir and its files are removed with the fixture.
    QtPictureCodec codec;
    NullRenderer renderer;
    RecordingHost host;
    Document doc{Services{codec, renderer, host}};
    QTemporaryDir dir;

    LoadTest() { InitializeDocument(doc); }
    // The temporary stream flushes and closes at the end of the statement.
    std::string Write(const char* name, const QByteArray& bytes) {
        const std::string path = dir.filePath(name).toStdString();
        std::ofstream(path, std::ios::binary).write(bytes.constData(), bytes.size());
        return path;
    }
};

TEST_F(LoadTest, APhonePhotoComesInUprightAndStaysSoInAPackage) {
    const QByteArray jpeg = JpegWithOrientation(Corners(), 6);
    const std::string photo = Write("photo.jpg", jpeg);
    ExecuteCommand(doc, "load " + photo, false);
    ASSERT_EQ(doc.ElementCount, 1);
    const TElement& e = doc.Elements[0];
    // Orientation 6 turns the 48 x 32 picture to 32 x 48. Natural and box sizes are both the
    // upright ones, and red lands top right, as in the orientation table.
    EXPECT_EQ(e.NaturalWidth, 32);
    EXPECT_EQ(e.NaturalHeight, 48);
    EXPECT_EQ(e.Width, 32);
    EXPECT_EQ(e.Height, 48);
    const Picture upright = *e.BaseBitmap;
    EXPECT_TRUE(Near(At(upright, TR), kRedCorner, 12));

    // History is set by hand to the lines the package will replay on opening.
    doc.History = {"canvas 0 0 750 175", "load " + photo};
    const std::string package = dir.filePath("p.vesk").toStdString();
    ASSERT_TRUE(SaveProject(doc, package));
    std::ifstream in(package, std::ios::binary);
    const std::vector<uint8_t> saved{std::istreambuf_iterator<char>(in), {}};
    // The picture block's header: payload size, then width and height.
    const size_t textSize = size_t(saved[24]) | size_t(saved[25]) << 8 | size_t(saved[26]) << 16;
    const uint8_t* header = saved.data() + kPackageHeaderSize + textSize;
    int32_t size[2];
    std::memcpy(size, header + 32, 8);
    EXPECT_EQ(size[0], 32);
    EXPECT_EQ(size[1], 48);
    EXPECT_EQ(std::vector<uint8_t>(header + kPackageHeaderSize, header + kPackageHeaderSize + jpeg.size()),
              Bytes(jpeg));

    // With the photo gone, reopening must rebuild the upright picture from the packaged bytes
    // alone.
    std::filesystem::remove(photo);
    ASSERT_TRUE(OpenProject(doc, package));
    ASSERT_EQ(doc.ElementCount, 1);
    EXPECT_EQ(*doc.Elements[0].BaseBitmap, upright);
}

TEST_F(LoadTest, AConvertedPngIsPackagedWithoutItsProfile) {
    // A P3 PNG is converted to sRGB on load, giving the headline colour near (215, 93, 31).
    QImage image = Swatches();
    image.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
    const std::string path = Write("p3.png", Encode(image, "png"));
    doc.History = {"canvas 0 0 750 175", "load " + path};
    ASSERT_TRUE(ReplayHistory(doc));
    const Picture converted = *doc.Elements[0].BaseBitmap;
    EXPECT_TRUE(Near(converted.at(3, 3), qRgb(215, 93, 31), 1));
    const std::string package = dir.filePath("p.vesk").toStdString();
    ASSERT_TRUE(SaveProject(doc, package));
    // Removing the file forces the reopen to use the package. Matching pixels show the saved
    // picture is not converted a second time.
    std::filesystem::remove(path);
    ASSERT_TRUE(OpenProject(doc, package));
    ASSERT_EQ(doc.ElementCount, 1);
    EXPECT_EQ(*doc.Elements[0].BaseBitmap, converted);  // converted once, not twice
}

TEST_F(LoadTest, APictureInAFormatWithoutAReaderSaysSo) {
    // The start of a HEIF file under its own name, and plain text under a PNG name.
    const std::string heic = Write("photo.heic", QByteArray("\0\0\0\x18"
                                                            "ftypheic\0\0\0\0mif1heic",
                                                            24));
    const std::string text = Write("notes.png", "plain words, no picture");
    ExecuteCommand(doc, "load " + text, false);
    EXPECT_TRUE(host.Messages.empty());  // unreadable data goes unmentioned, as before
    // The HEIF file adds no element and reports the path and the format by name.
    ExecuteCommand(doc, "load " + heic, false);
    EXPECT_EQ(doc.ElementCount, 0);
    EXPECT_EQ(host.Messages,
              std::vector<std::string>{"Cannot load " + heic + ": pictures in the HEIF format cannot be read"});
}

}  // namespace
}  // namespace vesk
