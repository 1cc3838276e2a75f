// One library thumbnail read on its own: decoded at the size it is shown
// at, and nothing at all, quickly, for files that hold no usable picture.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "io/LibraryThumbnail.h"
#include "render/PictureFiles.h"

namespace vesk {
namespace {

using namespace testfiles;

// A PNG whose header states w x h, with a little data that does not match.
QByteArray PngClaiming(uint32_t w, uint32_t h) {
    std::vector<uint8_t> png = PngSignature();
    PutChunk(png, "IHDR", Ihdr(w, h, 8, 2));
    PutChunk(png, "IDAT", Zlib(std::vector<uint8_t>(64, 0)));
    PutChunk(png, "IEND", {});
    return QByteArray(reinterpret_cast<const char*>(png.data()), qsizetype(png.size()));
}

TEST(LibraryThumbnail, IsTheShownSizeOrNothing) {
    QTemporaryDir dir;
    QImage photo(900, 600, QImage::Format_RGB32);
    photo.fill(QColor(40, 120, 200));
    const struct {
        const char* name;
        QByteArray bytes;  // null: no such file
        QSize own, shown;  // empty: no thumbnail
    } cases[] = {
        {"photo.jpg", Encode(photo, "jpeg"), {900, 600}, {262, 175}},  // 262.5, halves to even
        {"turned.jpg", JpegWithOrientation(photo, 8), {600, 900}, {117, 175}},
        {"short.png", Encode(photo.scaled(90, 60), "png"), {90, 60}, {90, 60}},
        {"missing.png", QByteArray(), {}, {}},
        {"empty.png", QByteArray(""), {}, {}},
        {"notes.jpg", "plain words, no picture", {}, {}},
        {"cut.jpg", Encode(photo, "jpeg").left(20), {}, {}},
        {"huge.png", PngClaiming(100000, 100000), {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(c.name);
        if (!c.bytes.isNull()) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
        }
        const LoadedThumbnail thumb = LoadThumbnail(path, 175);
        EXPECT_EQ(thumb.Ok, !c.own.isEmpty());
        EXPECT_EQ(QSize(thumb.OwnWidth, thumb.OwnHeight), c.own.isEmpty() ? QSize(0, 0) : c.own);
        EXPECT_EQ(thumb.Pixels.size(), c.shown.isEmpty() ? QSize(0, 0) : c.shown);
    }
}

}  // namespace
}  // namespace vesk
