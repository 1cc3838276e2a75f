// Time to build the picture library's thumbnail grid for a category of 100
// pictures of 1000 x 600 (JPEG), each shown scaled to the 175-pixel canvas
// height (292 x 175), from choosing the category until the last thumbnail is
// in, against the baseline of decoding the same 100 files at that size with
// Qt's image reader alone (QImageReader::setScaledSize), on one thread. The
// grid decodes on worker threads: its process CPU time is the work it does,
// its wall time what the user waits. The ratios are printed after the runs
// ("grid / thumbnail-size decoding"; and that decoding against decoding the
// files whole, the way the grid used to read them).
#include <benchmark/benchmark.h>

#include "Ratios.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "document/Document.h"
#include "io/LibraryFolder.h"
#include "io/LibraryThumbnail.h"
#include "io/LibraryUnit1.h"
#include "prompts/Prompts.h"
#include "render/QtPictureCodec.h"
#include "support/NullRenderer.h"

namespace {

using namespace vesk;

constexpr int kPictures = 100;

// The library in a temporary folder: Library/Big/photo000.jpg ...
struct BigCategory {
    QTemporaryDir dir;
    QString library;
    QStringList files;

    BigCategory() {
        library = dir.filePath("Library") + "/";
        QDir().mkpath(library + "Big");
        for (int i = 0; i < kPictures; ++i) {
            QImage image(1000, 600, QImage::Format_RGB32);
            QPainter p(&image);
            QLinearGradient g(0, 0, 1000, 600);
            g.setColorAt(0, QColor::fromHsv(i * 3 % 360, 160, 230));
            g.setColorAt(1, QColor::fromHsv((i * 3 + 120) % 360, 200, 90));
            p.fillRect(image.rect(), g);
            p.setBrush(Qt::white);
            p.drawEllipse(QPoint(200 + i * 6, 300), 120, 90);
            p.end();
            const QString path = library + QString("Big/photo%1.jpg").arg(i, 3, 10, QChar('0'));
            image.save(path, "JPG", 90);
            files << path;
        }
    }
};

BigCategory& Category() {
    static BigCategory category;
    return category;
}

struct LibraryWindow {
    QtPictureCodec codec;
    NullRenderer renderer;
    RecordingHost host;
    Document doc{Services{codec, renderer, host}};
    ScriptedPrompts prompts;
    std::unique_ptr<TLibraryForm1> form;

    LibraryWindow() {
        InitializeDocument(doc);
        doc.CanvasRect = TRect{0, 0, 750, 175};
        form = std::make_unique<TLibraryForm1>(nullptr, prompts, doc);
        form->LibraryFolders = {Category().library};
        form->show();
        for (int i = 0; i < 100000 && !form->windowTitle().startsWith("Import from directory"); ++i)
            QApplication::processEvents();
    }
};

void BM_BuildGrid(benchmark::State& st) {
    LibraryWindow window;
    if (window.form->ShownSlots() != kPictures) st.SkipWithError("the grid was not built");
    for (auto _ : st) {
        QEventLoop loop;
        QObject::connect(window.form.get(), &TLibraryForm1::Loaded, &loop, &QEventLoop::quit);
        window.form->CategoryChange();
        loop.exec();
        benchmark::DoNotOptimize(window.form->ShownSlots());
    }
}

// The thumbnails alone, one after the other, without the window: read,
// decode at the size shown. The grid's cost beyond this is the window's own
// work.
void BM_Thumbnails(benchmark::State& st) {
    const QStringList files = Category().files;
    for (auto _ : st) {
        for (const QString& file : files) {
            const LoadedThumbnail thumb = LoadThumbnail(file, 175);
            benchmark::DoNotOptimize(thumb.Pixels.constBits());
        }
    }
}

// The baseline: Qt's reader alone, decoding each file at the size shown.
void BM_DecodeThumbnailSize(benchmark::State& st) {
    const QStringList files = Category().files;
    for (auto _ : st) {
        for (const QString& file : files) {
            QImageReader reader(file);
            const QSize own = reader.size();
            const ThumbnailSize shown = ShownSize(own.width(), own.height(), 175);
            reader.setScaledSize(QSize(shown.Width, shown.Height));
            QImage image;
            reader.read(&image);
            benchmark::DoNotOptimize(image.constBits());
        }
    }
}

void BM_DecodeFullSize(benchmark::State& st) {
    const QStringList files = Category().files;
    for (auto _ : st) {
        for (const QString& file : files) {
            QImageReader reader(file);
            QImage image;
            reader.read(&image);
            benchmark::DoNotOptimize(image.constBits());
        }
    }
}

BENCHMARK(BM_BuildGrid)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Thumbnails)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeThumbnailSize)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeFullSize)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return vesk::bench::RunWithRatios(argc, argv,
                                      {{"grid / thumbnail-size decoding (100 pictures of 1000 x 600)",
                                        "BM_BuildGrid/process_time", "BM_DecodeThumbnailSize/process_time"},
                                       {"thumbnails alone / thumbnail-size decoding", "BM_Thumbnails/process_time",
                                        "BM_DecodeThumbnailSize/process_time"},
                                       {"thumbnail-size / full-size decoding", "BM_DecodeThumbnailSize/process_time",
                                        "BM_DecodeFullSize/process_time"}});
}
