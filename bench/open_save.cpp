// Opening and saving a package of large pictures, against decoding (opening)
// and writing (saving) the same pictures' bytes in the same run.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <filesystem>

#include "BenchPictures.h"
#include "Engine.h"
#include "Ratios.h"
#include "document/Commands.h"
#include "document/Describe.h"
#include "document/FileIO.h"
#include "document/Project.h"

namespace {

using namespace vesk;
namespace fs = std::filesystem;
using bench::Engine;

fs::path Scratch() {
    const fs::path folder = fs::temp_directory_path() / ("vesk-bench-open-save-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    return folder;
}

// 51 elements, `pictures` of them pictures (half PNG, half JPEG) of the given
// size, saved as a package; the picture files are then removed, so that
// opening takes every picture from the package.
struct PicturePackage {
    std::string path;
    std::vector<std::vector<uint8_t>> files;  // each picture file's bytes
    PicturePackage(int pictures, int width, int height, const std::string& name) {
        Engine e;
        ExecuteCommand(e.doc, "canvas 0 0 750 175", false);
        for (int i = 0; i < 51; ++i) {
            const int x = (i * 37) % 650, y = (i * 23) % 120;
            if (i < pictures) {
                const fs::path file = Scratch() / (name + std::to_string(i) + (i % 2 ? ".png" : ".jpg"));
                bench::BenchPicture(i, width, height).save(QString::fromStdString(file.string()));
                std::string error;
                files.push_back(*ReadWholeFile(file.string(), uint64_t(1) << 30, error));
                ExecuteCommand(e.doc, "load " + file.string(), false);
                ExecuteCommand(e.doc, "size 120 70", false);
                fs::remove(file);
            } else {
                ExecuteCommand(e.doc, "create " + std::to_string(2 + i % 5) + " " + std::to_string(x) + " " +
                                          std::to_string(y) + " " + std::to_string(x + 80) + " " +
                                          std::to_string(y + 40) + " 0 255 2 4",
                               false);
            }
            ExecuteCommand(e.doc, "move " + std::to_string(x) + " " + std::to_string(y), false);
            if (i % 3 == 0) ExecuteCommand(e.doc, "shadow 5 5 5 0", false);
            if (i % 4 == 0) ExecuteCommand(e.doc, "rot 15", false);
        }
        path = (Scratch() / (name + ".vesk")).string();
        SaveProject(e.doc, path);
    }
};

const PicturePackage& OpenFixture() {
    static const PicturePackage package(20, 1000, 600, "open");
    return package;
}

// As `vesk describe` does: open, then describe.
void Describe(benchmark::State& state, bool ahead) {
    const PicturePackage& package = OpenFixture();
    Engine e;
    e.doc.DecodePicturesAhead = ahead;
    for (auto _ : state) {
        if (OpenProjectFile(e.doc, package.path) != OpenOutcome::Opened) state.SkipWithError("the project did not open");
        std::vector<std::string> lines;
        DescribeDocument(e.doc, lines);
        benchmark::DoNotOptimize(lines);
    }
}
void BM_DescribePackage20Pictures(benchmark::State& state) { Describe(state, true); }
void BM_DescribePackage20PicturesDecodingInTurn(benchmark::State& state) { Describe(state, false); }
BENCHMARK(BM_DescribePackage20Pictures)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DescribePackage20PicturesDecodingInTurn)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: the same 20 picture files decoded one after another.
void BM_Decode20Pictures(benchmark::State& state) {
    const PicturePackage& package = OpenFixture();
    Engine e;
    for (auto _ : state)
        for (const auto& bytes : package.files)
            if (!e.codec.Decode(bytes)) state.SkipWithError("a picture did not decode");
}
BENCHMARK(BM_Decode20Pictures)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int status = vesk::bench::RunWithRatios(
        argc, argv,
        {{"describe a package of 20 pictures / decoding them", "BM_DescribePackage20Pictures/real_time",
          "BM_Decode20Pictures/real_time"},
         {"the same, decoding in turn (before) / decoding them",
          "BM_DescribePackage20PicturesDecodingInTurn/real_time", "BM_Decode20Pictures/real_time"}});
    fs::remove_all(Scratch());
    return status;
}
