// Reading a 4000 x 3000 phone photo (JPEG) that is tagged "turn a quarter
// clockwise" and carries a Display P3 profile, against reading the same
// photo without either, through the engine's codec ("load"). The ratio is
// printed after the runs ("phone photo / plain photo").
#include <benchmark/benchmark.h>

#include "Ratios.h"

#include <QBuffer>
#include <QColorSpace>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <vector>

#include "render/QtPictureCodec.h"

namespace {

using namespace vesk;

// Encodes at JPEG quality 90 into an in-memory buffer, so both photos are built without touching
// the disk.
QByteArray Jpeg(const QImage& image) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    writer.write(image);
    return out;
}

// An EXIF block with orientation 6 right after the JPEG's start marker.
QByteArray WithOrientation6(const QByteArray& jpeg) {
    // Kept as a char array so that sizeof counts the embedded zero bytes, which a string-length
    // call would stop at.
    static const char exif[] =
        "\xFF\xE1\x00\x22"
        "Exif\0\0"
        "MM\0\x2A\0\0\0\x08"
        "\0\x01"
        "\x01\x12\0\x03\0\0\0\x01\0\x06\0\0"
        "\0\0\0\0";
    // The block goes after the first two bytes, the start marker; sizeof minus one drops the
    // literal's closing terminator.
    return jpeg.left(2) + QByteArray(exif, sizeof(exif) - 1) + jpeg.mid(2);
}

struct Photos {
    std::vector<uint8_t> plain, phone;
    Photos() {
        QImage image(4000, 3000, QImage::Format_RGB32);
        QPainter p(&image);
        QLinearGradient g(0, 0, 4000, 3000);
        g.setColorAt(0, QColor(200, 100, 50));
        g.setColorAt(0.5, QColor(40, 160, 220));
        g.setColorAt(1, QColor(250, 240, 90));
        p.fillRect(image.rect(), g);
        // Each ellipse's hue, saturation, value, centre and radii vary with i; for example, i = 1
        // gives hue 7, centre (131, 97) and radii 41 by 31.
        for (int i = 0; i < 300; ++i) {
            p.setBrush(QColor::fromHsv(i * 7 % 360, 150 + i % 100, 120 + i % 130));
            p.drawEllipse(QPoint(i * 131 % 4000, i * 97 % 3000), 40 + i % 200, 30 + i % 150);
        }
        p.end();
        // The plain photo is encoded before the colour space is set, so only the phone photo
        // carries it.
        const QByteArray plainJpeg = Jpeg(image);
        image.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
        const QByteArray phoneJpeg = WithOrientation6(Jpeg(image));
        // Copied into byte vectors, the form the codec's Decode takes.
        plain.assign(plainJpeg.begin(), plainJpeg.end());
        phone.assign(phoneJpeg.begin(), phoneJpeg.end());
    }
};

const Photos& TestPhotos() {
    static const Photos photos;
    return photos;
}

void Read(benchmark::State& st, const std::vector<uint8_t>& file, int width) {
    QtPictureCodec codec;
    for (auto _ : st) {
        const auto decoded = codec.Decode(file);
        // The phone photo is expected back 3000 wide, turned a quarter, while the plain one keeps
        // its 4000.
        if (!decoded || decoded->Bitmap->width() != width) st.SkipWithError("the photo was not read as expected");
        benchmark::DoNotOptimize(decoded->Bitmap->data());
    }
}

void BM_ReadPlainPhoto(benchmark::State& st) { Read(st, TestPhotos().plain, 4000); }
void BM_ReadPhonePhoto(benchmark::State& st) { Read(st, TestPhotos().phone, 3000); }

// The names gain "/min_time:3.000/process_time", which the ratio labels in main must match.
BENCHMARK(BM_ReadPlainPhoto)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_ReadPhonePhoto)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Builds both photos before any benchmark starts.
    TestPhotos();
    return vesk::bench::RunWithRatios(
        argc, argv,
        {{"phone photo / plain photo (4000 x 3000 JPEG)", "BM_ReadPhonePhoto/min_time:3.000/process_time",
          "BM_ReadPlainPhoto/min_time:3.000/process_time"}});
}
