// Live preview of the Properties toolbox: after a control change the element
// is drawn again (RenderElement: text, gradient, final picture, shadow) and
// the canvas is repainted (RedrawCanvas). The element is a text of about
// 750 x 175 with a linear gradient and a drop shadow on the default canvas.
// Baseline: the repaint alone, measured in the same run; the ratio
// "preview / repaint" is printed after the runs. The bar for one preview is
// one frame at 60 Hz (16 ms).
#include <benchmark/benchmark.h>

#include "Ratios.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "document/Commands.h"
#include "render/Compositor.h"
#include "render/ElementPictures.h"
#include "render/QtPictureCodec.h"

namespace {

using namespace vesk;

constexpr int kClientWidth = 856;  // the main window's client size at start
constexpr int kClientHeight = 453;

std::string BannerText(ElementRenderer& renderer);

struct Scene {
    QtPictureCodec codec;
    QtElementRenderer renderer;
    RecordingHost host;
    Document doc{Services{codec, renderer, host}};
    ViewLayout layout;
    CanvasPictures pictures;
    Compositor compositor;
    CanvasState state;
    int index = -1;

    Scene() {
        InitializeDocument(doc);
        doc.CanvasRect = Document::StartupCanvas(kClientWidth, kClientHeight);
        RunCommand(doc, "text " + BannerText(renderer));
        index = doc.Selected;
        RunCommand(doc, "style 175 255 1 0 0 DejaVu_Sans");
        RunCommand(doc, "gradient 1 255 16711680 270 100");
        RunCommand(doc, "shadow 5 5 5 0");
        RunCommand(doc, "move " + std::to_string(doc.CanvasRect.Left) + " " + std::to_string(doc.CanvasRect.Top));

        ViewInput in;
        in.ClientWidth = kClientWidth;
        in.ClientHeight = kClientHeight;
        in.ZoomPercent = 100;
        in.CanvasRect = doc.CanvasRect;
        layout = ComputeViewLayout(in);
        ResizePictures(pictures, layout);
        state.ViewOffsetX = layout.ViewOffsetX();
        state.ViewOffsetY = layout.ViewOffsetY();
        compositor.RedrawCanvas(doc, state, pictures);
    }
    TElement& Element() { return doc.Elements[index]; }
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

// The prefix of a heading whose width at a cell height of 175 comes
// nearest to the canvas width of 750.
std::string BannerText(ElementRenderer& renderer) {
    const std::string heading = "Vesk Banner Heading";
    const TText face{"DejaVu Sans", true, false, false, 175, 0};
    std::string best = heading;
    int bestGap = 1 << 30;
    for (size_t n = 1; n <= heading.size(); ++n) {
        const int gap = std::abs(renderer.MeasureText(heading.substr(0, n), face).X - 750);
        if (gap < bestGap) {
            bestGap = gap;
            best = heading.substr(0, n);
        }
    }
    return best;
}

std::string SizeLabel(const TElement& e) { return std::to_string(e.Width) + "x" + std::to_string(e.Height); }

// A knob turn (gradient angle) or a shadow offset change, as the toolbox's
// preview writes it, then the redraw and the repaint.
void BM_PreviewAfterChange(benchmark::State& st) {
    Scene& s = TheScene();
    const bool shadowChange = st.range(0) == 1;
    int step = 0;
    for (auto _ : st) {
        TElement& e = s.Element();
        ++step;
        if (shadowChange)
            e.ShadowOffsetX = 3 + step % 5;
        else
            e.GradientAngle = (270 + step) % 360;
        s.renderer.RenderElement(s.doc, s.index);
        s.compositor.RedrawCanvas(s.doc, s.state, s.pictures);
        benchmark::DoNotOptimize(s.pictures.ScreenBitmap.data());
    }
    st.SetLabel(SizeLabel(s.Element()) + (shadowChange ? " shadow offset" : " gradient angle"));
}

void BM_RedrawElementOnly(benchmark::State& st) {
    Scene& s = TheScene();
    int step = 0;
    for (auto _ : st) {
        s.Element().GradientAngle = (270 + ++step) % 360;
        s.renderer.RenderElement(s.doc, s.index);
        benchmark::DoNotOptimize(s.Element().FinalBitmap.get());
    }
    st.SetLabel(SizeLabel(s.Element()));
}

void BM_RepaintOnly(benchmark::State& st) {
    Scene& s = TheScene();
    for (auto _ : st) {
        s.compositor.ForgetPainted();  // the whole canvas: nothing changed, so otherwise nothing is drawn
        s.compositor.RedrawCanvas(s.doc, s.state, s.pictures);
        benchmark::DoNotOptimize(s.pictures.ScreenBitmap.data());
    }
}

// Process CPU time as well: other work on the machine inflates wall time.
BENCHMARK(BM_PreviewAfterChange)->Arg(0)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawElementOnly)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintOnly)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Each preview against the repaint alone; the bar is 16 ms a preview.
    const std::string base = "BM_RepaintOnly/process_time";
    return vesk::bench::RunWithRatios(
        argc, argv,
        {{"gradient knob preview / repaint", "BM_PreviewAfterChange/0/process_time", base},
         {"shadow offset preview / repaint", "BM_PreviewAfterChange/1/process_time", base},
         {"element redraw / repaint", "BM_RedrawElementOnly/process_time", base}});
}
