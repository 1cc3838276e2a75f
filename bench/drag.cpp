// A recorded drag over a busy document: every mouse move changes the element
// in place and repaints the whole canvas, as the editor does.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "document/Commands.h"
#include "editor/CanvasSurface.h"
#include "editor/MainUnit.h"
#include "prompts/Prompts.h"

namespace {

using namespace vesk;

// 51 elements: texts, shapes of every kind, a third with shadows, some rotated
// or semi-transparent.
void FillDocument(Document& doc) {
    const TRect c = doc.CanvasRect;
    for (int i = 0; i < 51; ++i) {
        // The strides 37 and 23 scatter the elements over a 650 x 120 area; for i = 20, x = Left +
        // 740 % 650 = Left + 90 and y = Top + 460 % 120 = Top + 100.
        const int x = c.Left + (i * 37) % 650, y = c.Top + (i * 23) % 120;
        // Indices 0, 4, ..., 48 give 13 texts; the other 38 are shapes whose kind cycles through 2
        // to 6.
        if (i % 4 == 0) {
            ExecuteCommand(doc, "text Banner " + std::to_string(i), false);
            ExecuteCommand(doc, "move " + std::to_string(x) + " " + std::to_string(y), false);
            ExecuteCommand(doc, "style 28 255 1 0 0 DejaVu_Sans", false);
        } else {
            const int kind = 2 + i % 5;
            ExecuteCommand(doc,
                           "create " + std::to_string(kind) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                               std::to_string(x + 90) + " " + std::to_string(y + 50) + " 0 65280 2 6",
                           false);
        }
        // Of the 51 indices, 17 get a shadow, 11 a rotation and 8 an opacity of 60.
        if (i % 3 == 0) ExecuteCommand(doc, "shadow 5 5 5 0", false);
        if (i % 5 == 0) ExecuteCommand(doc, "rot " + std::to_string(10 + i), false);
        if (i % 7 == 0) ExecuteCommand(doc, "opacity 60", false);
    }
}

void Drag(benchmark::State& state, int zoom) {
    ScriptedPrompts prompts;
    TMainForm window(prompts, QApplication::applicationFilePath());
    window.resize(1000, 600);
    window.show();
    QApplication::processEvents();
    // The zoom is chosen before the fill and before ZoomPercent is read, so the mapping below uses
    // it.
    window.findChild<QAction*>("Zoom" + QString::number(zoom))->trigger();
    FillDocument(window.Doc);
    const TElement& e = window.Doc.Elements[20];
    const int z = window.ZoomPercent, p = window.Surface()->PaletteWidth;
    // Maps document coordinates to window coordinates: add the view offset, scale by the zoom
    // percent, then shift right past the palette; at 200% with no offset, (100, 50) becomes (200 +
    // p, 100).
    auto client = [&](int wx, int wy) {
        return QPoint((wx + window.Layout.ViewOffsetX()) * z / 100 + p, (wy + window.Layout.ViewOffsetY()) * z / 100);
    };
    const QPoint start = client(e.Left + e.Width / 2, e.Top + e.Height / 2);
    int64_t frames = 0;
    for (auto _ : state) {
        window.Im1MouseDown(Qt::LeftButton, {}, start.x(), start.y());
        // Each move sits up to 78 pixels right and 9 down from the press point, so the 200 moves
        // repeat the same small wander.
        for (int k = 1; k <= 200; ++k) {
            window.Im1MouseMove({}, start.x() + (k % 40) * 2, start.y() + (k % 10));
            QApplication::processEvents();  // the window paints the new frame
            ++frames;
        }
        window.Im1MouseUp(Qt::LeftButton, {}, start.x(), start.y());
    }
    // kIsRate divides the frame count by the elapsed time, giving frames per second.
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    window.Doc.MarkSaved();
}

void BM_Drag100(benchmark::State& state) { Drag(state, 100); }
void BM_Drag200(benchmark::State& state) { Drag(state, 200); }
BENCHMARK(BM_Drag100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Drag200)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir data;  // the window's recovery copies stay out of the user's folders
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    QApplication app(argc, argv);
    // QApplication has already taken Qt's own options out of argv, so the benchmark library parses
    // only what is left.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
