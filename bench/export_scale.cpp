// A scaled export of the example banner against its 1x export in the same
// run: the whole export (scratch copy drawn at the scale, composed, encoded,
// written), as PNG, JPEG and WebP. The 2x picture has 4x the pixels.
#include <QGuiApplication>
#include <filesystem>
#include <thread>

#include "Ratios.h"
#include "document/Project.h"
#include "render/Export.h"
#include "render/ExportScale.h"
#include "render/PngEncode.h"
#include "render/PngFile.h"
#include "render/QtEngine.h"

namespace {

namespace fs = std::filesystem;

// The reference banner when there is one, else the example banner.
fs::path Banner() {
    const fs::path reference = fs::path(VESK_SOURCE_DIR) / "examples" / "reference-banner.vsk";
    return fs::exists(reference) ? reference : fs::path(VESK_SOURCE_DIR) / "examples" / "banner.vsk";
}

bool OpenBanner(vesk::QtEngine& e, benchmark::State& state) {
    if (vesk::OpenProjectFile(e.doc, Banner().string()) == vesk::OpenOutcome::Opened) return true;
    state.SkipWithError("the banner did not open");
    return false;
}

void BM_Export(benchmark::State& state) {
    vesk::QtEngine e;
    if (!OpenBanner(e, state)) return;
    vesk::ExportRequest request;
    request.Format = vesk::CanvasFormat(state.range(1));
    request.Scale = double(state.range(0));
    const char* extension[] = {".jpg", ".png", ".webp"};
    const std::string out =
        (fs::temp_directory_path() / ("vesk-bench-scale" + std::string(extension[state.range(1)]))).string();
    for (auto _ : state) {
        const vesk::ExportResult result = vesk::ExportToFile(e.doc, out, request);
        if (!result) state.SkipWithError(result.Error.c_str());
    }
    fs::remove(out);
}

// The scratch copy alone: every element drawn again at the scale.
void BM_ScaledCopy(benchmark::State& state) {
    vesk::QtEngine e;
    if (!OpenBanner(e, state)) return;
    for (auto _ : state) {
        const vesk::ScaledDocument scaled(e.doc, double(state.range(0)));
        benchmark::DoNotOptimize(&scaled.Get());
    }
}
BENCHMARK(BM_ScaledCopy)->Arg(2)->Arg(3)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// The picture alone: the scratch copy (above 1x) and the composition, no encoding.
void BM_Compose(benchmark::State& state) {
    vesk::QtEngine e;
    if (!OpenBanner(e, state)) return;
    vesk::ExportRequest request;
    request.Scale = double(state.range(0));
    for (auto _ : state) {
        vesk::Picture out;
        vesk::ComposeForExport(e.doc, request, out);
        benchmark::DoNotOptimize(out.width());
    }
}
BENCHMARK(BM_Compose)->Arg(1)->Arg(2)->Arg(3)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// Encoding the composed banner as an opaque PNG: {scale, writer}, writer 0
// libpng, 1 the export's own (same filters, same zlib settings), 2 the
// export's own in pieces on every core, as the export runs it, 3 the same
// pieces on one thread, as a batch row runs it.
void BM_EncodePng(benchmark::State& state) {
    vesk::QtEngine e;
    if (!OpenBanner(e, state)) return;
    vesk::ExportRequest request;
    request.Scale = double(state.range(0));
    vesk::Picture picture;
    vesk::ComposeForExport(e.doc, request, picture);
    size_t bytes = 0;
    for (auto _ : state) {
        const int threads = state.range(1) == 2 ? int(std::thread::hardware_concurrency()) : 1;
        const std::vector<uint8_t> png =
            state.range(1) == 0   ? vesk::WritePngThroughLibpng(picture, true, vesk::kOpaquePngLevel)
            : state.range(1) == 1 ? vesk::EncodePng(picture, true, vesk::kOpaquePngLevel)
                                  : vesk::EncodePngInPieces(picture, true, vesk::kOpaquePngLevel, threads);
        bytes = png.size();
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_EncodePng)
    ->ArgsProduct({{1, 2}, {0, 1, 2, 3}})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// {scale, format}: format 0 JPEG, 1 PNG, 2 WebP.
BENCHMARK(BM_Export)
    ->ArgsProduct({{1, 2, 3}, {0, 1, 2}})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::vector<vesk::bench::Ratio> ratios;
    for (const auto& [format, name] : {std::pair{"0", "JPEG"}, {"1", "PNG"}, {"2", "WebP"}})
        for (const char* scale : {"2", "3"})
            ratios.push_back({std::string(scale) + "x / 1x export, " + name,
                              "BM_Export/" + std::string(scale) + "/" + format + "/repeats:3/process_time",
                              "BM_Export/1/" + std::string(format) + "/repeats:3/process_time"});
    for (const char* scale : {"1", "2"}) {
        const std::string writer = "BM_EncodePng/" + std::string(scale);
        ratios.push_back({std::string("export's PNG writer / libpng, banner at ") + scale + "x",
                          writer + "/1/process_time/real_time", writer + "/0/process_time/real_time"});
        ratios.push_back(
            {std::string("export's PNG writer, pieces on every core / one piece, banner at ") + scale + "x",
             writer + "/2/process_time/real_time", writer + "/1/process_time/real_time"});
        ratios.push_back(
            {std::string("export's PNG writer, pieces on one thread / one piece, banner at ") + scale + "x",
             writer + "/3/process_time/real_time", writer + "/1/process_time/real_time"});
    }
    ratios.push_back({"2x / 1x picture (no encoding)", "BM_Compose/2/process_time", "BM_Compose/1/process_time"});
    return vesk::bench::RunWithRatios(argc, argv, ratios);
}
