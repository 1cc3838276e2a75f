// Opening and saving packages of large pictures: opening against decoding
// the same pictures, saving again against writing the same bytes, a first
// save against encoding every picture in turn, all in the same run.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <filesystem>

#include "BenchPictures.h"
#include "PicturePackage.h"
#include "Ratios.h"
#include "document/Commands.h"
#include "document/Describe.h"
#include "document/FileIO.h"
#include "document/PicturePayloads.h"
#include "document/Project.h"
#include "render/QtEngine.h"
#include "render/QtPictureCodec.h"

namespace {

using namespace vesk;
namespace fs = std::filesystem;
using Engine = QtEngine;
using bench::PicturePackage;
using bench::Scratch;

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
        if (OpenProjectFile(e.doc, package.path) != OpenOutcome::Opened)
            state.SkipWithError("the project did not open");
        std::vector<std::string> lines;
        DescribeDocument(e.doc, lines);
        benchmark::DoNotOptimize(lines);
    }
}
void BM_DescribePackage20Pictures(benchmark::State& state) { Describe(state, true); }
void BM_DescribePackage20PicturesDecodingInTurn(benchmark::State& state) { Describe(state, false); }
BENCHMARK(BM_DescribePackage20Pictures)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_DescribePackage20PicturesDecodingInTurn)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// Baseline: the same 20 picture files decoded one after another.
void BM_Decode20Pictures(benchmark::State& state) {
    const PicturePackage& package = OpenFixture();
    Engine e;
    for (auto _ : state)
        for (const auto& bytes : package.files)
            if (!e.codec.Decode(bytes)) state.SkipWithError("a picture did not decode");
}
BENCHMARK(BM_Decode20Pictures)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// 51 PNG pictures of 1000 x 1000, as their own files (so that the files'
// bytes can serve), for saving.
struct SaveFixture : Engine {
    SaveFixture() {
        ExecuteCommand(doc, "canvas 0 0 750 175", false);
        for (int i = 0; i < 51; ++i) {
            const fs::path file = Scratch() / ("save" + std::to_string(i) + ".png");
            bench::BenchPicture(i, 1000, 1000).save(QString::fromStdString(file.string()));
            ExecuteCommand(doc, "load " + file.string(), false);
            ExecuteCommand(doc, "move " + std::to_string(i * 13) + " 0", false);
        }
    }
};
SaveFixture& Saving() {
    static SaveFixture fixture;
    return fixture;
}
std::string SavePath() { return (Scratch() / "saved.vesk").string(); }

// What saving did before: every PNG picture encoded afresh, one after
// another, by Qt's PNG writer.
struct QtWriterCodec : PictureCodec {
    PictureCodec& reader;
    explicit QtWriterCodec(PictureCodec& r) : reader(r) {}
    std::optional<Decoded> Decode(std::vector<uint8_t> bytes) override { return reader.Decode(std::move(bytes)); }
    std::vector<uint8_t> EncodePng(const Picture& picture) override { return EncodeImage(picture, "png"); }
};

void BM_Save51PngPicturesEncodingEach(benchmark::State& state) {
    Document& doc = Saving().doc;
    QtWriterCodec before(doc.Codec());
    for (auto _ : state) {
        const auto out =
            EncodePackage(SnapshotForPackage(doc), [&](const PackagePicture& p) { return PicturePayload(before, p); });
        std::string error;
        if (!WriteFileAtomically(SavePath(), out, error)) state.SkipWithError(error.c_str());
    }
}
BENCHMARK(BM_Save51PngPicturesEncodingEach)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(1);

// A first save: nothing remembered yet, the pictures encoded on all cores
// (they were read from PNG files whose bytes serve as they are, so this
// forgets that too: the worst case, every picture edited).
void BM_Save51PngPicturesFirst(benchmark::State& state) {
    Document& doc = Saving().doc;
    for (auto _ : state) {
        PackageSnapshot snapshot = SnapshotForPackage(doc);
        for (PackagePicture& p : snapshot.Pictures) p.Source.reset();  // no file bytes to take
        EncodedPictures fresh;
        const auto out = EncodePackage(snapshot, PreparePayloads(snapshot, doc.Codec(), &fresh));
        std::string error;
        if (!WriteFileAtomically(SavePath(), out, error)) state.SkipWithError(error.c_str());
    }
}
BENCHMARK(BM_Save51PngPicturesFirst)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(2);

// Save Project as the editor does it, again and again.
void BM_Save51PngPicturesAgain(benchmark::State& state) {
    Document& doc = Saving().doc;
    SaveProject(doc, SavePath());
    for (auto _ : state)
        if (!SaveProject(doc, SavePath())) state.SkipWithError("the save failed");
}
BENCHMARK(BM_Save51PngPicturesAgain)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// Baseline: writing the saved package's bytes.
void BM_Write51PngPicturesBytes(benchmark::State& state) {
    Document& doc = Saving().doc;
    SaveProject(doc, SavePath());
    std::string error;
    const auto bytes = ReadWholeFile(SavePath(), uint64_t(1) << 31, error);
    for (auto _ : state)
        if (!WriteFileAtomically(SavePath(), *bytes, error)) state.SkipWithError(error.c_str());
    state.counters["MB"] = double(bytes->size()) / 1e6;
}
BENCHMARK(BM_Write51PngPicturesBytes)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int status = vesk::bench::RunWithRatios(
        argc, argv,
        {{"describe a package of 20 pictures / decoding them", "BM_DescribePackage20Pictures/process_time/real_time",
          "BM_Decode20Pictures/process_time/real_time"},
         {"the same, decoding in turn (before) / decoding them",
          "BM_DescribePackage20PicturesDecodingInTurn/process_time/real_time",
          "BM_Decode20Pictures/process_time/real_time"},
         {"second save / writing its bytes", "BM_Save51PngPicturesAgain/process_time/real_time",
          "BM_Write51PngPicturesBytes/process_time/real_time"},
         {"first save, all pictures encoded / encoding each in turn (before)",
          "BM_Save51PngPicturesFirst/iterations:2/process_time/real_time",
          "BM_Save51PngPicturesEncodingEach/iterations:1/process_time/real_time"}});
    fs::remove_all(Scratch());
    return status;
}
