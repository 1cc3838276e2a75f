// Laying out a 200-character box text fitted to its box (goal: under 1 ms),
// against laying it out at the size the fitting comes to; and drawing a
// card's wrapped, fitted headline against the same lines as one-line texts.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <string>

#include "Ratios.h"
#include "render/ElementPictures.h"
#include "render/QtEngine.h"
#include "render/TextLayout.h"

namespace {

using namespace vesk;

// 200 characters.
const std::string kCopy =
    "Our autumn sale starts this Friday: every coat, scarf and pair of boots in the shop is a third off, "
    "and members get free delivery on orders over forty pounds until the end of the month. Come early!";

const TText kFace{"DejaVu Sans", true, false, false, 40, 0};

TTextBox FittedBox() {
    TTextBox box;
    box.Width = 300;
    box.Height = 120;
    box.HAlign = 1;
    box.FitMinHeight = 8;
    return box;
}

void BM_LayOutFitted(benchmark::State& state) {
    const QString text = BoxTextToQString(kCopy);
    FontResolver fonts;  // as the renderer keeps it
    int height = 0;
    for (auto _ : state) {
        const TextBoxLayout layout = LayOutTextBox(text, kFace, FittedBox(), &fonts);
        height = layout.FontHeight;
        benchmark::DoNotOptimize(layout.Lines.data());
    }
    state.counters["fitted height"] = height;
}
BENCHMARK(BM_LayOutFitted)->Unit(benchmark::kMicrosecond);

void BM_LayOutFittedFreshFonts(benchmark::State& state) {
    const QString text = BoxTextToQString(kCopy);
    for (auto _ : state) benchmark::DoNotOptimize(LayOutTextBox(text, kFace, FittedBox()).Lines.data());
}
BENCHMARK(BM_LayOutFittedFreshFonts)->Unit(benchmark::kMicrosecond);

void BM_LayOutAtTheFittedSize(benchmark::State& state) {
    const QString text = BoxTextToQString(kCopy);
    FontResolver fonts;
    TText face = kFace;
    face.Height = LayOutTextBox(text, kFace, FittedBox()).FontHeight;
    TTextBox box = FittedBox();
    box.FitMinHeight = 0;
    for (auto _ : state) benchmark::DoNotOptimize(LayOutTextBox(text, face, box, &fonts).Lines.data());
}
BENCHMARK(BM_LayOutAtTheFittedSize)->Unit(benchmark::kMicrosecond);

// A card's headline: wrapped and fitted in its box, or its lines as they
// come out, each a one-line text at the fitted size.
void BM_DrawHeadline(benchmark::State& state) {
    QtEngine engine;
    Document& doc = engine.doc;
    const bool box = state.range(0) == 1;
    const TextBoxLayout layout = LayOutTextBox(BoxTextToQString(kCopy), kFace, FittedBox());
    doc.ElementCount = 0;
    if (box) {
        TElement& e = doc.Elements[doc.ElementCount++];
        e.Kind = kText;
        e.Source = kCopy;
        e.Font = kFace;
        e.Box = FittedBox();
    } else {
        for (const LaidOutLine& line : layout.Lines) {
            TElement& e = doc.Elements[doc.ElementCount++];
            e.Kind = kText;
            e.Source = layout.Text.mid(line.Start, line.Length).trimmed().toStdString();
            e.Font = kFace;
            e.Font.Height = layout.FontHeight;
        }
    }
    for (auto _ : state)
        for (int i = 0; i < doc.ElementCount; ++i) engine.renderer.RenderElement(doc, i);
    state.SetLabel(box ? "one box text" : std::to_string(doc.ElementCount) + " one-line texts");
}
BENCHMARK(BM_DrawHeadline)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return vesk::bench::RunWithRatios(
        argc, argv,
        {{"fitting against one layout at the fitted size", "BM_LayOutFitted", "BM_LayOutAtTheFittedSize"},
         {"a fitted box headline against its lines as one-line texts", "BM_DrawHeadline/1", "BM_DrawHeadline/0"}});
}
