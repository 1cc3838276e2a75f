// The document engine's hot paths: the snapshot every mouse press takes, and
// replaying a project's command lines.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "document/Commands.h"
#include "document/Describe.h"
#include "document/Undo.h"
#include "render/ElementPictures.h"
#include "render/QtPictureCodec.h"
#include "support/NullRenderer.h"

namespace {

using namespace vesk;

struct Bench {
    QtPictureCodec codec;
    NullRenderer nullRenderer;
    QtElementRenderer qtRenderer;
    RecordingHost host;
    Document doc;
    explicit Bench(bool real)
        : doc(Services{codec, real ? static_cast<ElementRenderer&>(qtRenderer) : nullRenderer, host}) {
        InitializeDocument(doc);
    }
};

// 51 elements of the drawn kinds with a spread of settings.
std::vector<std::string> FiftyOneElements() {
    std::vector<std::string> lines{"canvas 0 0 750 175"};
    for (int i = 0; i < 51; ++i) {
        const int x = (i * 37) % 650, y = (i * 23) % 120;
        // Every third element is a text, placed and styled by separate lines; the rest are shapes
        // of kinds 2 to 6.
        if (i % 3 == 0) {
            lines.push_back("text Element " + std::to_string(i));
            lines.push_back("move " + std::to_string(x) + " " + std::to_string(y));
            lines.push_back("style 24 255 1 0 0 DejaVu_Sans");
        } else {
            const int kind = 2 + i % 5;
            lines.push_back("create " + std::to_string(kind) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                            std::to_string(x + 90) + " " + std::to_string(y + 50) + " 255 65280 3 6");
        }
        if (i % 4 == 0) lines.push_back("rot " + std::to_string(10 + i));
        if (i % 5 == 0) lines.push_back("opacity 70");
        if (i % 6 == 0) lines.push_back("gradient 1 255 16711680 270 100");
    }
    return lines;
}

void BM_CaptureAndPushThenUndo(benchmark::State& state) {
    Bench b(false);
    for (const auto& line : FiftyOneElements()) ExecuteCommand(b.doc, line, false);
    b.doc.History.push_back("select 0");
    for (auto _ : state) {
        // Undoing straight after each capture returns the document to its starting state, so every
        // iteration measures the same snapshot.
        CaptureAndPush(b.doc);
        Undo(b.doc);
        benchmark::DoNotOptimize(b.doc.ElementCount);
    }
}
BENCHMARK(BM_CaptureAndPushThenUndo)->Unit(benchmark::kMicrosecond);

void ReplayDescription(benchmark::State& state, bool real) {
    std::vector<std::string> description;
    {
        Bench b(true);
        for (const auto& line : FiftyOneElements()) ExecuteCommand(b.doc, line, false);
        DescribeDocument(b.doc, description);
    }
    Bench b(real);
    for (auto _ : state) {
        // Emptying the document before each replay keeps the element count at 51 instead of
        // growing with every iteration.
        b.doc.ElementCount = 0;
        for (const auto& line : description) ExecuteCommand(b.doc, line, false);
    }
    // kIsRate divides the total of lines replayed by the elapsed time, giving lines per second.
    state.counters["lines/s"] =
        benchmark::Counter(double(description.size()) * double(state.iterations()), benchmark::Counter::kIsRate);
}
void BM_ReplayEngineOnly(benchmark::State& state) { ReplayDescription(state, false); }
void BM_ReplayWithRendering(benchmark::State& state) { ReplayDescription(state, true); }
BENCHMARK(BM_ReplayEngineOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReplayWithRendering)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // This is set before the QGuiApplication exists, so the Qt renderer works without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
