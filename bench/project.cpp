// Element composition, opening a large package, and a whole `vesk export`.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <cstdlib>
#include <filesystem>

#include "document/Commands.h"
#include "document/Project.h"
#include "render/ElementPictures.h"
#include "render/QtEngine.h"
#include "render/QtPictureCodec.h"

namespace {

using namespace vesk;
namespace fs = std::filesystem;

using Engine = QtEngine;

void BM_ComposeRotatedRectangleWithHsl(benchmark::State& state) {
    Engine e;
    ExecuteCommand(e.doc, "create 4 0 0 200 100 255 65280 3 10", false);
    ExecuteCommand(e.doc, "rot 30", false);
    ExecuteCommand(e.doc, "hsl 20 30 -20", false);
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

// A 51-element project with 20 pictures, saved once; its picture files are
// then removed so that opening takes every picture from the package.
struct BigProject {
    fs::path folder = fs::temp_directory_path() / ("vesk-bench-project-" + std::to_string(::getpid()));
    std::string path;
    BigProject() {
        fs::create_directories(folder);
        Engine e;
        ExecuteCommand(e.doc, "canvas 0 0 750 175", false);
        for (int i = 0; i < 51; ++i) {
            const int x = (i * 37) % 650, y = (i * 23) % 120;
            if (i < 20) {
                QImage image(240, 140, QImage::Format_RGB32);
                image.fill(QColor::fromHsv((i * 17) % 360, 160, 230));
                const fs::path file = folder / ("picture" + std::to_string(i) + (i % 2 ? ".png" : ".jpg"));
                image.save(QString::fromStdString(file.string()));
                ExecuteCommand(e.doc, "load " + file.string(), false);
                ExecuteCommand(e.doc, "size 120 70", false);
            } else {
                ExecuteCommand(e.doc,
                               "create " + std::to_string(2 + i % 5) + " " + std::to_string(x) + " " +
                                   std::to_string(y) + " " + std::to_string(x + 80) + " " + std::to_string(y + 40) +
                                   " 0 255 2 4",
                               false);
            }
            ExecuteCommand(e.doc, "move " + std::to_string(x) + " " + std::to_string(y), false);
            if (i % 3 == 0) ExecuteCommand(e.doc, "shadow 5 5 5 0", false);
            if (i % 4 == 0) ExecuteCommand(e.doc, "rot 15", false);
        }
        path = (folder / "big.vesk").string();
        SaveProject(e.doc, path);
        for (int i = 0; i < 20; ++i) {
            fs::remove(folder / ("picture" + std::to_string(i) + ".png"));
            fs::remove(folder / ("picture" + std::to_string(i) + ".jpg"));
        }
    }
    ~BigProject() { fs::remove_all(folder); }
};

void BM_OpenPackage51With20Pictures(benchmark::State& state) {
    BigProject project;
    Engine e;
    for (auto _ : state) {
        if (!OpenProject(e.doc, project.path)) state.SkipWithError("the project did not open");
    }
}
BENCHMARK(BM_OpenPackage51With20Pictures)->Unit(benchmark::kMillisecond);

void BM_VeskExportProcess(benchmark::State& state) {
    BigProject project;
    const std::string out = (project.folder / "out.png").string();
    const std::string command = std::string(VESK_BIN_DIR) + "/vesk export " + project.path + " " + out + " 2>/dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("vesk export failed");
    }
}
BENCHMARK(BM_VeskExportProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
