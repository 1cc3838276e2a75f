// Element composition, opening a large package, and a whole `vesk export`.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <cstdlib>
#include <filesystem>

#include "PicturePackage.h"
#include "document/Commands.h"
#include "document/Project.h"
#include "render/ElementPictures.h"
#include "render/QtEngine.h"
#include "render/QtPictureCodec.h"

namespace {

using namespace vesk;
namespace fs = std::filesystem;

using Engine = QtEngine;

// Rotation and the HSL change make the composition take the longer path; the plain rectangle below
// is the baseline.
void BM_ComposeRotatedRectangleWithHsl(benchmark::State& state) {
    Engine e;
    ExecuteCommand(e.doc, "create 4 0 0 200 100 255 65280 3 10", false);
    ExecuteCommand(e.doc, "rot 30", false);
    ExecuteCommand(e.doc, "hsl 20 30 -20", false);
    // Index 0 is the only element the commands created.
    for (auto _ : state) ComposeFinalBitmap(e.doc, 0);
}
BENCHMARK(BM_ComposeRotatedRectangleWithHsl)->Unit(benchmark::kMicrosecond);

// The same element unrotated and unadjusted: the plain copy, for scale.
void BM_ComposePlainRectangle(benchmark::State& state) {
    Engine e;
    ExecuteCommand(e.doc, "create 4 0 0 200 100 255 65280 3 10", false);
    for (auto _ : state) ComposeFinalBitmap(e.doc, 0);
}
BENCHMARK(BM_ComposePlainRectangle)->Unit(benchmark::kMicrosecond);

// A 51-element project with 20 pictures of 240 x 140 embedded in the package.
const bench::PicturePackage& BigProject() {
    // Built once and shared by the open and export benchmarks.
    static const bench::PicturePackage package(20, 240, 140, "big");
    return package;
}

void BM_OpenPackage51With20Pictures(benchmark::State& state) {
    Engine e;
    for (auto _ : state) {
        // Every iteration opens again into the same engine's document.
        if (!OpenProject(e.doc, BigProject().path)) state.SkipWithError("the project did not open");
    }
}
BENCHMARK(BM_OpenPackage51With20Pictures)->Unit(benchmark::kMillisecond);

void BM_VeskExportProcess(benchmark::State& state) {
    const std::string out = (bench::Scratch() / "out.png").string();
    // Runs the built command-line tool as a child process; its error output is discarded.
    const std::string command =
        std::string(VESK_BIN_DIR) + "/vesk export " + BigProject().path + " " + out + " 2>/dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("vesk export failed");
    }
}
// Real time, because the child's work does not show in this process's CPU time.
BENCHMARK(BM_VeskExportProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Removes the scratch folder only after every benchmark has finished.
    fs::remove_all(bench::Scratch());
    return 0;
}
