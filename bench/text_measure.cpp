// Cost of measuring a text from an element's font (face lookup, pixel size
// search, metrics) against measuring with an already prepared QFont.
#include <benchmark/benchmark.h>

#include <QFontMetricsF>
#include <QGuiApplication>

#include "render/DrawContext.h"
#include "render/TextFont.h"

namespace {

// The one face all three benchmarks measure, so their times compare.
const vesk::TText kFace{"DejaVu Sans", false, false, false, 25, 0};

// The font is resolved once, before the loop, so only building the metrics and taking the advance
// is timed.
void BM_PreparedFontAdvance(benchmark::State& state) {
    const vesk::ResolvedFont font = vesk::ResolveFont(kFace);
    const QString text = QStringLiteral("Hello, banner text");
    for (auto _ : state) benchmark::DoNotOptimize(QFontMetricsF(font.Font).horizontalAdvance(text));
}
BENCHMARK(BM_PreparedFontAdvance);

void BM_MeasureText(benchmark::State& state) {
    // Starts from kFace on every call, with no prepared QFont kept between iterations.
    for (auto _ : state) benchmark::DoNotOptimize(vesk::MeasureText("Hello, banner text", kFace));
}
BENCHMARK(BM_MeasureText);

void BM_DrawTextElement(benchmark::State& state) {
    vesk::DrawContext dc;
    dc.Font.Face = kFace;
    // Measures first, then resets to that extent, so each drawing is sized to the text it holds.
    for (auto _ : state) {
        const vesk::TPoint extent = dc.TextExtent("Hello, banner text");
        dc.Reset(extent.X, extent.Y);
        dc.DrawText(0, 0, "Hello, banner text");
        benchmark::DoNotOptimize(dc.Result());
    }
}
BENCHMARK(BM_DrawTextElement);

}  // namespace

int main(int argc, char** argv) {
    // Only fills in the platform when none is set, so a caller's choice stands.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
