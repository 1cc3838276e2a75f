// The editor started with the 51-element package of 20 embedded 1000 x 600
// pictures on its command line: the time from creating the main window to
// its first painted frame of that project, against decoding the same 20
// pictures one after another in the same run ("first frame / decoding").
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTemporaryDir>
#include <memory>

#include "PicturePackage.h"
#include "Ratios.h"
#include "editor/CanvasSurface.h"
#include "editor/MainUnit.h"
#include "prompts/Prompts.h"

namespace {

using namespace vesk;
using bench::PicturePackage;

const PicturePackage& Package() {
    static const PicturePackage package(20, 1000, 600, "first-frame");
    return package;
}

// Counts the canvas surface's paint events once the project is in the document.
struct FramesOfTheProject : QObject {
    TMainForm* window = nullptr;
    bool painted = false;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && window->Doc.ElementCount == 51) painted = true;
        return false;
    }
};

void BM_EditorFirstFrameOfPackage(benchmark::State& state) {
    const QString project = QString::fromStdString(Package().path);
    QTemporaryDir bin;
    ScriptedPrompts prompts;
    for (auto _ : state) {
        FramesOfTheProject frames;
        auto window = std::make_unique<TMainForm>(prompts, bin.filePath("vesk-editor"), project);
        frames.window = window.get();
        window->Surface()->installEventFilter(&frames);
        window->show();
        QElapsedTimer limit;
        limit.start();
        while (!frames.painted && limit.elapsed() < 20000) QApplication::processEvents();
        if (!frames.painted) state.SkipWithError("no frame of the project was painted");
        state.PauseTiming();
        window->Surface()->removeEventFilter(&frames);
        window->Doc.MarkSaved();
        window->close();
        window.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EditorFirstFrameOfPackage)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: the same 20 picture files decoded one after another.
void BM_Decode20Pictures(benchmark::State& state) {
    QtPictureCodec codec;
    for (auto _ : state)
        for (const auto& bytes : Package().files)
            if (!codec.Decode(bytes)) state.SkipWithError("a picture did not decode");
}
BENCHMARK(BM_Decode20Pictures)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir data;  // recovery copies and settings away from the user's
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", data.path().toUtf8());
    QApplication app(argc, argv);
    const int status =
        vesk::bench::RunWithRatios(argc, argv,
                                   {{"first painted frame of the package / decoding its pictures",
                                     "BM_EditorFirstFrameOfPackage/real_time", "BM_Decode20Pictures/real_time"}});
    std::filesystem::remove_all(bench::Scratch());
    return status;
}
