#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImageReader>
#include <QProcess>
#include <array>
#include <chrono>
#include <cstring>
#include <string>
#include <utility>

#include "render/PictureFiles.h"
#include "render/QtPicture.h"
#include "render/QtPictureCodec.h"

namespace vesk {
namespace {

using namespace testfiles;

Picture Sample(int w, int h) {
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.at(x, y) = Rgba{uint8_t(x * 37), uint8_t(y * 53), uint8_t(x * y * 11), uint8_t(255 - x * 9)};
    return p;
}

// A PNG whose header announces w x h RGBA pixels, with pixel data for one
// transparent pixel (enough for 1 x 1, far too short for anything larger).
std::vector<uint8_t> PngAnnouncing(uint32_t w, uint32_t h) {
    std::vector<uint8_t> png = PngSignature();
    PutChunk(png, "IHDR", Ihdr(w, h, 8, 6));
    PutChunk(png, "IDAT", {0x78, 0x9C, 0x63, 0x60, 0x00, 0x02, 0x00, 0x00, 0x05, 0x00, 0x01});
    PutChunk(png, "IEND", {});
    return png;
}

TEST(PictureCodec, PngRoundTripKeepsBytesFormatAndStraightAlpha) {
    QtPictureCodec codec;
    const Picture picture = Sample(7, 5);
    const std::vector<uint8_t> png = codec.EncodePng(picture);
    ASSERT_FALSE(png.empty());
    const auto decoded = codec.Decode(png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->Source->Bytes, png);
    EXPECT_EQ(decoded->Source->Format, "png");
    EXPECT_EQ(decoded->Source->Width, 7);
    EXPECT_EQ(decoded->Source->Height, 5);
    EXPECT_EQ(*decoded->Bitmap, picture);  // PNG is lossless, alpha is not premultiplied on the way
}

// An image given up (converted in its own memory) makes the same picture as
// one copied, premultiplied or not, with padded rows or not.
TEST(PictureCodec, PictureFromAnImageGivenUpEqualsACopy) {
    const QImage straight = WrapPicture(Sample(7, 5)).copy();
    for (const QImage::Format format :
         {QImage::Format_ARGB32_Premultiplied, QImage::Format_ARGB32, QImage::Format_RGB888, QImage::Format_RGBA8888}) {
        SCOPED_TRACE(int(format));
        const QImage image = straight.convertToFormat(format);
        const Picture copied = PictureFromImage(image);
        EXPECT_EQ(copied.width(), 7);
        QImage own = image.copy();  // its data shared with nothing
        EXPECT_TRUE(PictureFromImage(std::move(own)) == copied);
    }
}

TEST(PictureCodec, OtherFormatsAreRecognisedFromTheData) {
    QtPictureCodec codec;
    Picture flat(16, 16, Rgba{200, 60, 30, 255});
    struct Case {
        const char* writeAs;
        std::string expected;
    };
    for (const Case& c :
         {Case{"jpeg", "jpeg"}, Case{"ico", "ico"}, Case{"bmp", "bmp"}, Case{"tiff", "tiff"}, Case{"webp", "webp"}}) {
        SCOPED_TRACE(c.writeAs);
        const std::vector<uint8_t> bytes = EncodeImage(flat, c.writeAs, 90);
        ASSERT_FALSE(bytes.empty());
        const auto decoded = codec.Decode(bytes);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->Source->Format, c.expected);
        EXPECT_EQ(decoded->Source->Bytes, bytes);
        EXPECT_EQ(decoded->Bitmap->width(), 16);
        EXPECT_EQ(decoded->Bitmap->height(), 16);
        const Rgba p = decoded->Bitmap->at(8, 8);
        EXPECT_NEAR(p.r, 200, 6);
        EXPECT_NEAR(p.g, 60, 6);
        EXPECT_NEAR(p.b, 30, 6);
        EXPECT_EQ(p.a, 255);
    }
}

TEST(PictureCodec, PicturesAboveQtsDefaultCapButWithinOurLimitsDecode) {
    // 4100 x 8200 is about 128.3 MiB: above the 128 MiB Qt allows by default.
    QtPictureCodec codec;
    Picture big(4100, 8200, Rgba{1, 2, 3, 255});
    big.at(4099, 8199) = Rgba{9, 8, 7, 6};
    auto decoded = codec.Decode(codec.EncodePng(big));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->Bitmap->at(4099, 8199), (Rgba{9, 8, 7, 6}));
    EXPECT_EQ(decoded->Bitmap->at(0, 0), (Rgba{1, 2, 3, 255}));
}

TEST(PictureCodec, JpegQualityChangesTheFile) {
    const Picture picture = Sample(40, 30);
    const auto low = EncodeImage(picture, "jpeg", 10);
    const auto high = EncodeImage(picture, "jpeg", 95);
    ASSERT_FALSE(low.empty());
    EXPECT_LT(low.size(), high.size());
}

TEST(PictureCodec, DamagedDataGivesNothing) {
    QtPictureCodec codec;
    const std::vector<uint8_t> png = codec.EncodePng(Sample(30, 20));
    std::vector<uint8_t> garbage(500);
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = uint8_t(i * 131 + 7);
    std::vector<uint8_t> badCrc = png;
    badCrc[png.size() / 2] ^= 0x55;
    const std::vector<std::vector<uint8_t>> cases = {
        {},
        garbage,
        std::vector<uint8_t>(png.begin(), png.begin() + 8),   // signature only
        std::vector<uint8_t>(png.begin(), png.begin() + 40),  // header, no pixel data
        std::vector<uint8_t>(png.begin(), png.end() - 30),    // pixel data cut short
        badCrc,
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(codec.Decode(cases[i]));
    }
}

TEST(PictureCodec, TruncatedJpegDoesNotCrash) {
    QtPictureCodec codec;
    const auto jpeg = EncodeImage(Sample(64, 64), "jpeg", 90);
    for (size_t cut : {size_t(2), size_t(20), jpeg.size() / 2, jpeg.size() - 2}) {
        const auto decoded = codec.Decode(std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + cut));
        if (decoded) {
            EXPECT_EQ(decoded->Bitmap->width(), 64);
        }
    }
}

void ExpectOversizedRefused() {
    QtPictureCodec codec;
    // Over the side limit, over the byte limit, and far over both: refused
    // from the header alone, without trying to allocate the pixels.
    const std::array<std::array<uint32_t, 2>, 3> sizes = {{{16385, 1}, {16384, 4097}, {100000, 100000}}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(codec.Decode(PngAnnouncing(size[0], size[1])));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    }
    // The same construction within the limits is a readable picture.
    const auto small = codec.Decode(PngAnnouncing(1, 1));
    ASSERT_TRUE(small);
    EXPECT_EQ(small->Bitmap->at(0, 0), Rgba{});
}

TEST(PictureCodec, OversizedPicturesAreRefusedBeforeDecoding) { ExpectOversizedRefused(); }

// Qt reads QT_IMAGEIO_MAXALLOC once per process, so the case with Qt's own
// allocation cap turned off runs in a child process of this binary.
constexpr const char* kChildMark = "VESK_TEST_CHILD_NO_QT_CAP";

TEST(PictureCodec, OversizedPicturesAreRefusedWithQtCapTurnedOff) {
    if (qEnvironmentVariableIsSet(kChildMark)) {
        ASSERT_EQ(QImageReader::allocationLimit(), 0);
        ExpectOversizedRefused();
        return;
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_IMAGEIO_MAXALLOC", "0");
    env.insert(kChildMark, "1");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=PictureCodec.OversizedPicturesAreRefusedWithQtCapTurnedOff"});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

}  // namespace
}  // namespace vesk
