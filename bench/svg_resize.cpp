// Resizing a logo by its bottom-right handle in the editor window: one
// iteration is one frame of the drag, the mouse move (an SVG logo is drawn
// again at the new box) and the repaint the window makes of it. The same
// drag of the logo as a PNG of the same size (stretched, never drawn again)
// is the baseline.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <fstream>

#include "Ratios.h"
#include "document/Commands.h"
#include "editor/CanvasSurface.h"
#include "editor/MainUnit.h"
#include "prompts/Prompts.h"
#include "render/QtPicture.h"
#include "render/SvgPicture.h"

namespace {

using namespace vesk;

QTemporaryDir* files = nullptr;

// A typical logo: `paths` filled curved shapes, a third of them outlined,
// on a 200 x 200 viewBox.
std::string LogoSvg(int paths) {
    std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200" viewBox="0 0 200 200">)";
    for (int i = 0; i < paths; ++i) {
        const double cx = 100 + 70 * std::cos(i * 0.37), cy = 100 + 70 * std::sin(i * 0.53), r = 6 + i % 17;
        char path[400];
        std::snprintf(path, sizeof path,
                      R"(<path fill="#%06x" %s d="M%.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f S%.1f %.1f %.1f %.1f Z"/>)",
                      (i * 2654435761u) & 0xFFFFFF, i % 3 == 0 ? R"(stroke="#202020" stroke-width="1.5")" : "", cx - r,
                      cy, cx - r, cy - r, cx + r, cy - r, cx + r, cy, cx + r * 0.5, cy + r * 1.2, cx - r, cy);
        svg += path;
    }
    return svg + "</svg>";
}

std::string LogoFile(bool svg) {
    const std::string text = LogoSvg(300);
    const std::string path = files->filePath(svg ? "logo.svg" : "logo.png").toStdString();
    if (svg) {
        std::ofstream(path, std::ios::binary) << text;
    } else {
        const Picture drawn = SvgDrawing(QByteArray::fromStdString(text)).Draw(200, 200);
        WrapPicture(drawn).save(QString::fromStdString(path));
    }
    return path;
}

void Resize(benchmark::State& state, bool svg) {
    ScriptedPrompts prompts;
    TMainForm window(prompts, QApplication::applicationFilePath());
    window.resize(1100, 800);
    window.show();
    QApplication::processEvents();
    window.findChild<QAction*>("Zoom100")->trigger();
    ExecuteCommand(window.Doc, "canvas 0 0 800 700", false);
    ExecuteCommand(window.Doc, "load " + LogoFile(svg), false);
    ExecuteCommand(window.Doc, "move 20 20", false);
    ExecuteCommand(window.Doc, "size 400 400", false);
    ExecuteCommand(window.Doc, "select 0", false);
    window.Doc.services.Host.LayoutView();
    QApplication::processEvents();
    const TElement& e = window.Doc.Elements[0];
    const int z = window.ZoomPercent, p = window.Surface()->PaletteWidth;
    auto client = [&](int wx, int wy) {
        return QPoint((wx + window.Layout.ViewOffsetX()) * z / 100 + p, (wy + window.Layout.ViewOffsetY()) * z / 100);
    };
    const QPoint corner = client(e.Left + e.Width, e.Top + e.Height);
    window.Im1MouseDown(Qt::LeftButton, {}, corner.x(), corner.y());
    int k = 0;
    for (auto _ : state) {
        // Out to 600 px and back, a few pixels a frame.
        const int step = 3 * (k < 66 ? k : 132 - k);
        k = (k + 1) % 132;
        window.Im1MouseMove({}, corner.x() + step, corner.y() + step);
        QApplication::processEvents();  // the window paints the new frame
    }
    window.Im1MouseUp(Qt::LeftButton, {}, corner.x(), corner.y());
    if (e.Width < 400) state.SkipWithError("the drag did not resize the logo");
    window.Doc.MarkSaved();
}

// The drawing alone, at 500 x 500.
void BM_DrawLogo(benchmark::State& state) {
    const SvgDrawing drawing(QByteArray::fromStdString(LogoSvg(300)));
    int k = 0;
    for (auto _ : state) benchmark::DoNotOptimize(drawing.Draw(500 + (k++ % 2), 500).width());
}
BENCHMARK(BM_DrawLogo)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_ResizeSvgLogo(benchmark::State& state) { Resize(state, true); }
void BM_ResizePngLogo(benchmark::State& state) { Resize(state, false); }
BENCHMARK(BM_ResizeSvgLogo)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_ResizePngLogo)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir data;  // the window's recovery copies stay out of the user's folders
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    QApplication app(argc, argv);
    QTemporaryDir logos;
    files = &logos;
    return vesk::bench::RunWithRatios(
        argc, argv,
        {{"SVG / PNG logo, one frame of the resize drag", "BM_ResizeSvgLogo/process_time/real_time",
          "BM_ResizePngLogo/process_time/real_time"}});
}
