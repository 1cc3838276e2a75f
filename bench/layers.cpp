// The Layers list's refresh with 51 elements: what every canvas repaint costs
// while the toolbox is visible (RefreshLayers, then the paint it asks for).
// Baseline in the same run: the same refresh when every element has a new
// picture, so that every visible thumbnail is resampled again (the first
// refresh, or one after every element changed). The ratios are printed after
// the runs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "document/Commands.h"
#include "document/Document.h"
#include "render/ElementPictures.h"
#include "render/QtPictureCodec.h"
#include "toolboxes/LayersUnit.h"

namespace {

using namespace vesk;

// A picture of w x h with some detail, so the resampler has work to do.
PicturePtr Photo(int w, int h, int seed) {
    auto p = std::make_shared<Picture>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p->at(x, y) = Rgba{uint8_t(x * 255 / w), uint8_t(y * 255 / h), uint8_t((x + y + seed * 37) & 255), 255};
    return p;
}

// 51 elements: a third photos of 640 x 400, a third drawn shapes, a third
// texts; one selected, one hidden, one locked, one deleted.
struct Scene {
    QtPictureCodec codec;
    QtElementRenderer renderer;
    RecordingHost host;
    Document doc{Services{codec, renderer, host}};
    std::unique_ptr<TLayersForm> form;

    Scene() {
        InitializeDocument(doc);
        for (int i = 0; i < 51; ++i) {
            if (i % 3 == 0) {
                const int index = doc.ElementCount++;
                ResetElement(doc, index);
                TElement& e = doc.Elements[index];
                e.BaseBitmap = Photo(640, 400, i);
                e.FinalBitmap = e.BaseBitmap;
                e.Width = 320 + i;
                e.Height = 200;
            } else if (i % 3 == 1) {
                Run("create " + std::to_string(2 + i % 5) + " 10 10 " + std::to_string(100 + i) + " 80 255 65280 3 6");
            } else {
                Run("text Layer number " + std::to_string(i));
            }
        }
        Run("hide 49");
        Run("lock 48");
        Run("delete 47");
        Run("select 50");
        form = std::make_unique<TLayersForm>(nullptr, doc);
        form->show();
        QApplication::processEvents();
        Refresh();
    }
    void Run(const std::string& line) { ExecuteCommand(doc, line, true); }

    // What the canvas repaint does while the toolbox is visible, with the
    // list's paint done at once instead of on the next pass of the event loop.
    void Refresh() {
        form->RefreshLayers();
        form->rows->repaint();
    }
    // Every element gets a new picture object with the same pixels.
    void NewPictures() {
        for (int i = 0; i < doc.ElementCount; ++i) {
            TElement& e = doc.Elements[i];
            if (e.BaseBitmap) e.BaseBitmap = std::make_shared<const Picture>(*e.BaseBitmap);
        }
    }
};

// Baseline: every visible thumbnail made again.
void RefreshAllPicturesNew(benchmark::State& state, Scene& s) {
    for (auto _ : state) {
        state.PauseTiming();
        s.NewPictures();
        state.ResumeTiming();
        s.Refresh();
    }
}

// The refresh after a canvas repaint: the pictures are unchanged.
void RefreshAfterRepaint(benchmark::State& state, Scene& s) {
    s.Refresh();
    for (auto _ : state) s.Refresh();
}

// The same with one element changed per refresh, as during a canvas drag that
// reshapes or recolours an element.
void RefreshOneElementChanged(benchmark::State& state, Scene& s) {
    s.Refresh();
    TElement& e = s.doc.Elements[50];  // the selected text, in the top row
    for (auto _ : state) {
        state.PauseTiming();
        e.BaseBitmap = std::make_shared<const Picture>(*e.BaseBitmap);
        state.ResumeTiming();
        s.Refresh();
    }
}

// Worst case: all 51 rows painted, as if the window were tall enough to show them.
void PaintWholeList(benchmark::State& state, Scene& s) {
    QImage image(s.form->rows->size(), QImage::Format_ARGB32_Premultiplied);
    s.form->rows->render(&image);
    for (auto _ : state) {
        s.form->RefreshLayers();
        s.form->rows->render(&image);
    }
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Scene scene;  // dies before the application
    using Fn = void (*)(benchmark::State&, Scene&);
    const std::pair<const char*, Fn> runs[] = {
        {"RefreshAllPicturesNew", RefreshAllPicturesNew},
        {"RefreshAfterRepaint", RefreshAfterRepaint},
        {"RefreshOneElementChanged", RefreshOneElementChanged},
        {"PaintWholeList", PaintWholeList},
    };
    for (const auto& [name, fn] : runs)
        benchmark::RegisterBenchmark(name, [&scene, fn = fn](benchmark::State& st) { fn(st, scene); })
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& t = reporter.times;
    const std::string base = "RefreshAllPicturesNew/real_time";
    if (t.count(base) && t[base] > 0) {
        for (const char* name :
             {"RefreshAfterRepaint/real_time", "RefreshOneElementChanged/real_time", "PaintWholeList/real_time"})
            if (t.count(name)) std::printf("%s / all pictures new = %.3f\n", name, t[name] / t[base]);
    }
    std::printf("bar: a refresh after a canvas repaint within 2 ms (2000 us)\n");
    benchmark::Shutdown();
    return 0;
}
