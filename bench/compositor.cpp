// Frame time of a full canvas repaint (RedrawCanvas: compose the work picture,
// then ShowZoomed) with 51 elements on the default canvas, against QPainter
// compositing the same ready-made pictures into a QImage of the same size.
// The ratios are printed after the runs ("compositor / qpainter"); BM_InTurn
// draws the two in turn and gives the ratio of their median frames.
#include <benchmark/benchmark.h>

#include "Ratios.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "document/Commands.h"
#include "raster/Gradient.h"
#include "render/Compositor.h"
#include "render/ElementPictures.h"
#include "render/QtPicture.h"
#include "render/QtPictureCodec.h"

namespace {

using namespace vesk;

// The editor's start: 1000 x 600 client, canvas 750 x 175 at (105, 212).
struct Scene {
    QtPictureCodec codec;
    QtElementRenderer renderer;
    RecordingHost host;
    // Declared after the three services it takes by reference, so they are constructed before it.
    Document doc{Services{codec, renderer, host}};

    Scene() {
        InitializeDocument(doc);
        // Every position below is an offset from this canvas's top-left corner, so the canvas must
        // be placed before any element is.
        doc.CanvasRect = Document::StartupCanvas(1000, 600);
        const int l = doc.CanvasRect.Left, t = doc.CanvasRect.Top;
        for (int i = 0; i < 51; ++i) {
            // Spreads the elements over x from l to l + 639 and y from t to t + 109; for example,
            // i = 10 lands at (l + 530, t + 70).
            const int x = l + (i * 53) % 640, y = t + (i * 29) % 110;
            // Elements 0, 3, …, 48 are pictures (17 of them); the other 34 are shapes of kinds 2
            // to 6, each 70 to 100 wide and 40 to 56 high.
            if (i % 3 == 0) {
                AddImage(i, x, y);
            } else {
                const int kind = 2 + i % 5;
                Run("create " + std::to_string(kind) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                    std::to_string(x + 70 + i % 4 * 10) + " " + std::to_string(y + 40 + i % 3 * 8) + " 255 65280 3 6");
                if (i % 4 == 1) Run("rot " + std::to_string(15 + i));
                if (i % 6 == 2) Run("gradient 1 255 16711680 270 100");
            }
            // Since pictures take i % 3 == 0, every shadow here falls on a shape.
            if (i % 3 == 1) Run("shadow 5 5 5 0");  // a third cast shadows
            // This condition also hits pictures 0, 15, 30 and 45.
            if (i % 5 == 0) Run("opacity 60");      // some semi-transparent
        }
        doc.Selected = 50;
    }

    void Run(const std::string& line) { ExecuteCommand(doc, line, false); }

    // A picture element; two of three are shown at another size than their own.
    void AddImage(int i, int x, int y) {
        // The old count is the new element's slot, and ResetElement clears whatever that slot
        // held.
        const int index = doc.ElementCount++;
        ResetElement(doc, index);
        TElement& e = doc.Elements[index];
        e.Kind = kPicture;
        GradientParams gradient{Rgba{200, 40, 40, 255}, Rgba{40, 40, 220, 255}, 0, 0, 37, double(i * 7), i % 2 == 0};
        const int nw = 64 + i % 5 * 8, nh = 48;
        e.BaseBitmap = std::make_shared<const Picture>(GradientTexture(gradient, nw, nh));
        e.NaturalWidth = nw;
        e.NaturalHeight = nh;
        // Pictures 0, 9, 18, 27, 36 and 45 keep their natural size; the other 11 are stretched to
        // 110 x 70.
        e.Width = i % 9 == 0 ? nw : 110;
        e.Height = i % 9 == 0 ? nh : 70;
        e.Left = x;
        e.Top = y;
        // Selecting the picture is what makes the rot command below act on it (pictures 3, 15, 27
        // and 39).
        doc.Selected = index;
        // The fields above were set directly rather than through a command, so the renderer is
        // told to refresh this element.
        renderer.RefreshElement(doc, index);
        if (i % 4 == 3) Run("rot " + std::to_string(10 + i));
    }
};

// Built on first use, which comes after main has created the QGuiApplication; every frame and
// every zoom shares this one scene.
Scene& TheScene() {
    static Scene scene;
    return scene;
}

// The layout follows from the 1000 x 600 client and the zoom; the work and screen bitmaps are
// sized to it, and `out`, when given, receives the layout.
CanvasPictures MakePictures(const Document& doc, int zoom, ViewLayout* out = nullptr) {
    ViewInput in;
    in.ClientWidth = 1000;
    in.ClientHeight = 600;
    in.ZoomPercent = zoom;
    in.CanvasRect = doc.CanvasRect;
    in.ScrollX = 100;  // above 100 % the view scrolls to the canvas
    in.ScrollY = 200;
    const ViewLayout layout = ComputeViewLayout(in);
    CanvasPictures pictures;
    ResizePictures(pictures, layout);
    if (out) *out = layout;
    return pictures;
}

// One whole repaint by the editor's compositor at `zoom`.
struct CompositorFrame {
    Scene& scene = TheScene();
    ViewLayout layout;
    CanvasPictures pictures;
    Compositor compositor;
    CanvasState state;

    explicit CompositorFrame(int zoom) {
        pictures = MakePictures(scene.doc, zoom, &layout);
        state.ZoomPercent = zoom;
        // These are the same offsets QPainterFrame translates by, so both draw the canvas in the
        // same place.
        state.ViewOffsetX = layout.ViewOffsetX();
        state.ViewOffsetY = layout.ViewOffsetY();
        compositor.RedrawCanvas(scene.doc, state, pictures);  // warm the cache
    }
    void Draw() {
        compositor.ForgetPainted();  // a whole repaint, as after scrolling or zooming
        compositor.RedrawCanvas(scene.doc, state, pictures);
        benchmark::DoNotOptimize(pictures.ScreenBitmap.data());
    }
};

void BM_Compositor(benchmark::State& st) {
    // The argument is the zoom percent: 25, 50, 100 or 200.
    CompositorFrame frame(int(st.range(0)));
    for (auto _ : st) frame.Draw();
}

// The same pictures, premultiplied, composed by QPainter.
struct QtElement {
    QImage shadow, picture;
    QRect shadowRect, pictureRect;  // target rectangles (scaled when the size differs)
};

// Converted once, outside the timed loop, into the premultiplied format the QImage target uses, so
// drawing needs no per-frame conversion.
QImage Premultiplied(const Picture& p) { return WrapPicture(p).convertToFormat(QImage::Format_ARGB32_Premultiplied); }

std::vector<QtElement> QtElements(const Document& doc) {
    std::vector<QtElement> out;
    for (int i = 0; i < doc.ElementCount; ++i) {
        const TElement& e = doc.Elements[i];
        if (e.Deleted || !e.Visible) continue;
        QtElement q;
        // A rotated element's picture is a d x d square centred on its box; with w = 90, h = 50
        // and d = 104, it starts 7 pixels left of and 27 pixels above the box.
        const int d = e.RotatedSide, w = e.Width, h = e.Height;
        if (e.ShadowBitmap && e.ShadowOn) {
            q.shadow = Premultiplied(*e.ShadowBitmap);
            // Unrotated, the shadow is the box grown by 20 on each side and moved by the shadow
            // offset; a 90 x 50 box at (100, 50) with offset 5 gives (85, 35), 130 x 90.
            if (e.Rotation == 0)
                q.shadowRect = QRect(e.Left + e.ShadowOffsetX - 20, e.Top + e.ShadowOffsetY - 20, w + 40, h + 40);
            else
                q.shadowRect = QRect(e.Left + e.ShadowOffsetX - 20 - (d - w) / 2,
                                     e.Top + e.ShadowOffsetY - 20 - (d - h) / 2, q.shadow.width(), q.shadow.height());
        }
        // FinalBitmap is dereferenced unchecked, so each visible element must have one.
        q.picture = Premultiplied(*e.FinalBitmap);
        if (e.Rotation == 0)
            q.pictureRect = QRect(e.Left, e.Top, w, h);
        else
            q.pictureRect = QRect(e.Left - (d - w) / 2, e.Top - (d - h) / 2, d, d);
        out.push_back(std::move(q));
    }
    return out;
}

// Equal sizes take the plain copy; any other size is scaled into the rectangle, smoothed by the
// painter's hint.
void DrawQt(QPainter& p, const QImage& image, const QRect& rect) {
    if (image.size() == rect.size())
        p.drawImage(rect.topLeft(), image);
    else
        p.drawImage(rect, image);
}

// The same repaint by QPainter: the work picture composed, then shown at `zoom`.
struct QPainterFrame {
    Scene& scene = TheScene();
    int zoom;
    ViewLayout layout;
    std::vector<QtElement> elements;
    QImage work, screen;

    explicit QPainterFrame(int zoomPercent) : zoom(zoomPercent) {
        // Only the bitmap sizes are used, so both frames paint areas of the same size.
        const CanvasPictures sizes = MakePictures(scene.doc, zoom, &layout);
        elements = QtElements(scene.doc);
        work = QImage(sizes.WorkBitmap.width(), sizes.WorkBitmap.height(), QImage::Format_ARGB32_Premultiplied);
        screen = QImage(sizes.ScreenBitmap.width(), sizes.ScreenBitmap.height(), QImage::Format_ARGB32_Premultiplied);
    }
    void Draw() {
        const TRect c = scene.doc.CanvasRect;
        const QColor silver(192, 192, 192);
        {
            QPainter p(&work);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.fillRect(work.rect(), silver);
            p.translate(layout.ViewOffsetX(), layout.ViewOffsetY());
            p.setPen(Qt::black);
            p.setBrush(Qt::white);
            p.drawRect(QRect(c.Left - 1, c.Top - 1, c.Right - c.Left + 1, c.Bottom - c.Top + 1));
            // Each shadow goes down before its own picture, and the elements are drawn in document
            // order.
            for (const QtElement& e : elements) {
                if (!e.shadow.isNull()) DrawQt(p, e.shadow, e.shadowRect);
                DrawQt(p, e.picture, e.pictureRect);
            }
            // The border is drawn again without fill so that elements reaching past the canvas
            // edge do not hide it.
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRect(c.Left - 1, c.Top - 1, c.Right - c.Left + 1, c.Bottom - c.Top + 1));
        }
        {
            QPainter p(&screen);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            // Source mode copies without blending; the silver fill covers whatever the scaled work
            // picture leaves bare.
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.fillRect(screen.rect(), silver);
            // At 200 %, a work picture 1000 wide becomes 2000 wide on the screen.
            const int sw = work.width() * zoom / 100, sh = work.height() * zoom / 100;
            if (zoom == 100)
                p.drawImage(0, 0, work);
            else
                p.drawImage(QRect(0, 0, sw, sh), work);
        }
        benchmark::DoNotOptimize(screen.constBits());
    }
};

void BM_QPainter(benchmark::State& st) {
    QPainterFrame frame(int(st.range(0)));
    for (auto _ : st) frame.Draw();
}

// The two in turn, a frame of each per iteration, so that a slow spell of a
// shared machine weighs on both alike: the counters are the median frame
// of each (ms) and their ratio.
void BM_InTurn(benchmark::State& st) {
    // Both frames are built, and the compositor's cache warmed, before the timed loop.
    CompositorFrame ours(int(st.range(0)));
    QPainterFrame theirs(int(st.range(0)));
    std::vector<double> times[2];
    auto timed = [](auto& frame) {
        const auto start = std::chrono::steady_clock::now();
        frame.Draw();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    for (auto _ : st) {
        times[0].push_back(timed(ours));
        times[1].push_back(timed(theirs));
        // The iteration's time is the sum of both frames, converted from milliseconds to seconds.
        st.SetIterationTime((times[0].back() + times[1].back()) / 1000);
    }
    st.counters["compositor_ms"] = vesk::bench::Median(times[0]);
    st.counters["qpainter_ms"] = vesk::bench::Median(times[1]);
    st.counters["ratio"] = vesk::bench::Median(times[0]) / vesk::bench::Median(times[1]);
}

// The "/process_time" suffix this adds must match the run names in main's ratios exactly, or
// Finalize finds no pair and prints nothing.
BENCHMARK(BM_Compositor)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPainter)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
// 400 fixed iterations give each median 400 frames.
BENCHMARK(BM_InTurn)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Iterations(400)->UseManualTime()->Unit(
    benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // This must be set before the QGuiApplication is created, so the benchmarks run without a
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return vesk::bench::RunWithRatios(
        argc, argv,
        {{"compositor / qpainter at 25 %", "BM_Compositor/25/process_time", "BM_QPainter/25/process_time"},
         {"compositor / qpainter at 50 %", "BM_Compositor/50/process_time", "BM_QPainter/50/process_time"},
         {"compositor / qpainter at 100 %", "BM_Compositor/100/process_time", "BM_QPainter/100/process_time"},
         {"compositor / qpainter at 200 %", "BM_Compositor/200/process_time", "BM_QPainter/200/process_time"}});
}
