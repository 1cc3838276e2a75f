// Laying out a 200-character box text fitted to its box (goal: under 1 ms),
// against laying it out at the size the fitting comes to; drawing a card's
// wrapped, fitted headline against the same lines as one-line texts; and
// 500 cards (a headline and a subtitle, each wrapped and fitted, drawn,
// composed and encoded as PNG, one after another) against the same cards
// with their lines split beforehand into one-line texts (goal: at least 0.9
// times their rows per second).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <chrono>
#include <string>
#include <vector>

#include "Ratios.h"
#include "document/Commands.h"
#include "render/ElementPictures.h"
#include "render/Export.h"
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

constexpr int kCards = 500;

struct CardText {
    std::string text;
    int left, top, height, color, width, boxHeight, halign, minHeight, maxLines;
    bool bold;
};

// Row i's headline and subtitle.
std::vector<CardText> CardTexts(int i) {
    const std::string n = std::to_string(i + 1);
    return {
        {"Offer " + n + ": a third off every coat, scarf and pair of boots this weekend", 20, 20, 48, 0, 560, 130, 1,
         20, 2, true},
        {"Members of the club number " + n +
             " get free delivery on every order over forty pounds until the end of the month, and a gift with "
             "the first one",
         20, 170, 24, 4210752, 560, 110, 0, 14, 3, false},
    };
}

std::string StyleLine(const CardText& t, int height) {
    return "style " + std::to_string(height) + " " + std::to_string(t.color) + (t.bold ? " 1" : " 0") +
           " 0 0 DejaVu_Sans";
}

// The card's command lines: box texts, or each line the box text shows as
// a one-line text at the size fitting came to, where the box placed it.
std::vector<std::string> CardLines(int i, bool boxes) {
    std::vector<std::string> lines = {"canvas 0 0 600 300", "create 4 0 0 600 300 0 15790320 0 0"};
    for (const CardText& t : CardTexts(i)) {
        if (boxes) {
            lines.push_back("text " + t.text);
            lines.push_back("move " + std::to_string(t.left) + " " + std::to_string(t.top));
            lines.push_back(StyleLine(t, t.height));
            lines.push_back("textbox " + std::to_string(t.width) + " " + std::to_string(t.boxHeight) + " " +
                            std::to_string(t.halign) + " 0");
            lines.push_back("textfit " + std::to_string(t.minHeight) + " " + std::to_string(t.maxLines));
            continue;
        }
        TTextBox box;
        box.Width = t.width;
        box.Height = t.boxHeight;
        box.HAlign = t.halign;
        box.FitMinHeight = t.minHeight;
        box.MaxLines = t.maxLines;
        const TextBoxLayout layout =
            LayOutTextBox(BoxTextToQString(t.text), TText{"DejaVu Sans", t.bold, false, false, t.height, t.color}, box);
        for (const LaidOutLine& line : layout.Lines) {
            lines.push_back("text " + layout.Text.mid(line.Start, line.Length).trimmed().toStdString() +
                            (line.Ellipsis ? "\xE2\x80\xA6" : ""));
            lines.push_back("move " + std::to_string(t.left + int(line.X)) + " " + std::to_string(t.top + line.Top));
            lines.push_back(StyleLine(t, layout.FontHeight));
        }
    }
    return lines;
}

void BM_Cards(benchmark::State& state) {
    const bool boxes = state.range(0) == 1;
    std::vector<std::vector<std::string>> cards;
    for (int i = 0; i < kCards; ++i) cards.push_back(CardLines(i, boxes));
    size_t bytes = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (const std::vector<std::string>& card : cards) {
            QtEngine engine;
            HeldTextDraws held(engine.doc);  // as opening a project runs them
            for (const std::string& line : card) ExecuteCommand(engine.doc, line, false);
            held.Finish();
            Picture picture;
            if (!ComposeCanvasForExport(engine.doc, picture).Ok) state.SkipWithError("the card was not composed");
            bytes += EncodePngForExport(picture, 1).size();
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        state.counters["rows_per_s"] = kCards / seconds;
    }
    benchmark::DoNotOptimize(bytes);
    state.SetLabel(boxes ? "wrapped and fitted box texts" : "the same lines as one-line texts");
}
BENCHMARK(BM_Cards)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return vesk::bench::RunWithRatios(
        argc, argv,
        {{"fitting against one layout at the fitted size", "BM_LayOutFitted", "BM_LayOutAtTheFittedSize"},
         {"a fitted box headline against its lines as one-line texts", "BM_DrawHeadline/1", "BM_DrawHeadline/0"},
         {"500 cards of box texts against pre-split one-line texts (time; rows per second is its inverse)",
          "BM_Cards/1/iterations:1/repeats:3/manual_time", "BM_Cards/0/iterations:1/repeats:3/manual_time"}});
}
