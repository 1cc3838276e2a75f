// Raster kernels against their baselines, measured in the same run:
//  1. the drop-shadow build (ShadowSilhouette) against a naive 4-channel
//     direct convolution of the silhouette;
//  2. gamma-correct source-over (DrawPicture) against QPainter's own
//     SourceOver on premultiplied ARGB32 of the same pictures.
// The element is 750 x 175 pixels of anti-aliased text, like a heading.
#include <benchmark/benchmark.h>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "raster/Blend.h"
#include "raster/BlurKernel.h"
#include "raster/Gamma.h"
#include "raster/Reference.h"
#include "raster/Transform.h"
#include "render/QtPicture.h"

namespace {

using namespace vesk;

constexpr int kWidth = 750, kHeight = 175, kMargin = 20;

// Text drawn with anti-aliasing onto a transparent picture.
Picture TextPicture(const char* line1, const char* line2, QColor colour) {
    QImage image(kWidth, kHeight, QImage::Format_RGBA8888);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(colour);
    QFont big("DejaVu Sans");
    big.setPixelSize(104);
    big.setBold(true);
    p.setFont(big);
    p.drawText(QRect(0, 0, kWidth, 120), Qt::AlignCenter, line1);
    QFont small("DejaVu Sans");
    small.setPixelSize(38);
    small.setItalic(true);
    p.setFont(small);
    p.drawText(QRect(0, 120, kWidth, 55), Qt::AlignCenter, line2);
    p.end();
    return PictureFromImage(image);
}

const Picture& Element() {
    static const Picture p = TextPicture("Vesk Editor", "banners, headings and cards", QColor(30, 90, 200));
    return p;
}
const Picture& OtherText() {
    static const Picture p = TextPicture("Summer Sale", "everything must go, twice", QColor(220, 120, 20));
    return p;
}

// The baseline: every pixel sums every kernel tap over all four channels
// (colours gamma-expanded and weighted by alpha), with no knowledge that the
// silhouette has one colour.
Picture NaiveBlur(const Picture& src, int radius) {
    const BlurKernel k = MakeBlurKernel(radius);
    const int r = k.radius, w = src.width(), h = src.height();
    const uint16_t* expand = GammaExpandTable();
    const uint8_t* compress = GammaCompressTable();
    Picture out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint64_t sa = 0, sr = 0, sg = 0, sb = 0;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    const int sx = x + dx, sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                    const Rgba p = src.at(sx, sy);
                    const uint64_t ka = uint64_t(k.at(dx, dy)) * p.a;
                    sa += ka;
                    sr += ka * expand[p.r];
                    sg += ka * expand[p.g];
                    sb += ka * expand[p.b];
                }
            if (sa == 0) continue;
            auto c = [&](uint64_t s) { return compress[(s + sa / 2) / sa]; };
            out.at(x, y) = Rgba{c(sr), c(sg), c(sb), BlurAlpha(sa, k.sum)};
        }
    return out;
}

constexpr Rgba kShadow{40, 40, 40, 255};

void BM_ShadowFast(benchmark::State& state) {
    const int radius = int(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(ShadowSilhouette(Element(), kShadow, kMargin, radius));
}
void BM_ShadowNaive4Channel(benchmark::State& state) {
    const int radius = int(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(NaiveBlur(BuildSilhouette(Element(), kShadow, kMargin), radius));
}
BENCHMARK(BM_ShadowFast)->Arg(5)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShadowNaive4Channel)->Arg(5)->Arg(10)->Unit(benchmark::kMicrosecond);

// Destinations: 0 an opaque canvas (white, as under most elements), 1 other
// text on a transparent picture. Both are restored before every draw, as the
// compositor paints the background afresh before drawing each element.
Picture Destination(int kind) { return kind == 0 ? Picture(kWidth, kHeight, Rgba{255, 255, 255, 255}) : OtherText(); }

QImage Premultiplied(const Picture& p) { return WrapPicture(p).convertToFormat(QImage::Format_ARGB32_Premultiplied); }

void BM_DrawGamma(benchmark::State& state) {
    const int kind = int(state.range(0));
    const Picture fresh = Destination(kind);
    Picture dst = fresh;
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(dst.bytes(), fresh.bytes(), size_t(fresh.stride()) * fresh.height());
        state.ResumeTiming();
        DrawPicture(dst, Element(), 0, 0);
        benchmark::ClobberMemory();
    }
}
void BM_DrawQPainterSourceOver(benchmark::State& state) {
    const int kind = int(state.range(0));
    const QImage src = Premultiplied(Element());
    const QImage fresh = Premultiplied(Destination(kind));
    QImage dst = fresh.copy();
    QPainter painter(&dst);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(dst.bits(), fresh.constBits(), size_t(fresh.sizeInBytes()));
        state.ResumeTiming();
        painter.drawImage(0, 0, src);
        benchmark::ClobberMemory();
    }
}
// Turning a 1000 x 600 picture 30 degrees inside its element's rotation
// square (as the editor does at every step of a turn): {0 the reference that
// visits every pixel, 1 RotatePicture, which visits only the columns that can
// reach the picture}.
void BM_Rotate(benchmark::State& state) {
    const int side = 1698;  // 1.2 * sqrt(2) * 1000 + 1
    Picture square(side, side);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 1000; ++x)
            square.at(x + 349, y + 549) = Rgba{uint8_t(x), uint8_t(y), uint8_t(x ^ y), 255};  // a photo
    for (auto _ : state) {
        const Picture turned = state.range(0) == 0 ? RotatePictureReference(square, 30, side / 2.0, side / 2.0)
                                                   : RotatePicture(square, 30, side / 2.0, side / 2.0);
        benchmark::DoNotOptimize(turned.data());
    }
}
BENCHMARK(BM_Rotate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_DrawGamma)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawQPainterSourceOver)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Console output plus the times, for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration) times[run.benchmark_name()] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

void PrintElementMix() {
    int64_t clear = 0, opaque = 0, partial = 0;
    const Picture& e = Element();
    for (int64_t i = 0; i < e.pixelCount(); ++i) {
        const uint8_t a = e.data()[i].a;
        (a == 0 ? clear : a == 255 ? opaque : partial) += 1;
    }
    const double n = double(e.pixelCount());
    std::printf("element %dx%d: %.1f%% transparent, %.1f%% opaque, %.1f%% partial alpha\n", e.width(), e.height(),
                100 * clear / n, 100 * opaque / n, 100 * partial / n);
}

void CheckShadowsAgree() {
    for (int radius : {5, 10}) {
        const Picture fast = ShadowSilhouette(Element(), kShadow, kMargin, radius);
        const Picture naive = NaiveBlur(BuildSilhouette(Element(), kShadow, kMargin), radius);
        int worst = 0;
        for (int64_t i = 0; i < fast.pixelCount(); ++i) {
            const Rgba a = fast.data()[i], b = naive.data()[i];
            worst =
                std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
        }
        std::printf("shadow %dx%d radius %d: largest channel difference to the naive blur %d/255\n", fast.width(),
                    fast.height(), radius, worst);
    }
}

// How many times `fast` fits in `slow`, from the CPU times of this run.
double Ratio(const RatioReporter& rep, const std::string& slow, const std::string& fast) {
    const auto s = rep.times.find(slow), f = rep.times.find(fast);
    if (s == rep.times.end() || f == rep.times.end() || f->second <= 0) return 0;
    return s->second / f->second;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);  // for the fonts of the text element
    benchmark::Initialize(&argc, argv);
    PrintElementMix();
    CheckShadowsAgree();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nratios of CPU time in this run:\n");
    for (const char* r : {"5", "10"})
        std::printf("  shadow radius %2s: ShadowSilhouette is %6.1fx faster than the naive blur (bar: 20x)\n", r,
                    Ratio(reporter, std::string("BM_ShadowNaive4Channel/") + r, std::string("BM_ShadowFast/") + r));
    const char* onto[] = {"an opaque canvas", "other text"};
    for (int k = 0; k < 2; ++k)
        std::printf(
            "  draw onto %-16s: DrawPicture takes %4.2fx QPainter's SourceOver (bar: 3x)\n", onto[k],
            Ratio(reporter, "BM_DrawGamma/" + std::to_string(k), "BM_DrawQPainterSourceOver/" + std::to_string(k)));
    std::printf("  turn a 1000 x 600 picture 30 degrees: RotatePicture takes %4.2fx the reference's time\n",
                Ratio(reporter, "BM_Rotate/1", "BM_Rotate/0"));
    benchmark::Shutdown();
    return 0;
}
