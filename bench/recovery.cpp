// Recovery copies of a 51-element project with 20 pictures of 1000 x 600:
// the window's share (the snapshot) against the worker's (encode and write)
// and a plain Save; and opening a 1.9 GB sparse package (time, and the
// process's peak memory) against a small one.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <filesystem>
#include <fstream>

#include "BenchPictures.h"
#include "Ratios.h"
#include "document/Commands.h"
#include "document/Project.h"
#include "document/Recovery.h"
#include "render/ElementPictures.h"
#include "render/QtEngine.h"
#include "render/QtPictureCodec.h"

namespace {

using namespace vesk;
namespace fs = std::filesystem;

using Engine = QtEngine;

fs::path Scratch() {
    const fs::path folder = fs::temp_directory_path() / ("vesk-bench-recovery-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    return folder;
}

// 51 elements; 20 of them pictures of 1000 x 600 (half PNG, half JPEG) with
// gradients and shapes, so they do not compress to nothing.
struct BigDocument : Engine {
    BigDocument() {
        const fs::path folder = Scratch();
        ExecuteCommand(doc, "canvas 0 0 750 175", false);
        for (int i = 0; i < 51; ++i) {
            const int x = (i * 37) % 650, y = (i * 23) % 120;
            if (i < 20) {
                const QImage image = bench::BenchPicture(i, 1000, 600);
                const fs::path file = folder / ("picture" + std::to_string(i) + (i % 2 ? ".png" : ".jpg"));
                image.save(QString::fromStdString(file.string()));
                ExecuteCommand(doc, "load " + file.string(), false);
                ExecuteCommand(doc, "size 120 70", false);
            } else {
                ExecuteCommand(doc,
                               "create " + std::to_string(2 + i % 5) + " " + std::to_string(x) + " " +
                                   std::to_string(y) + " " + std::to_string(x + 80) + " " + std::to_string(y + 40) +
                                   " 0 255 2 4",
                               false);
            }
            ExecuteCommand(doc, "move " + std::to_string(x) + " " + std::to_string(y), false);
            if (i % 3 == 0) ExecuteCommand(doc, "shadow 5 5 5 0", false);
        }
    }
    ~BigDocument() { fs::remove_all(Scratch()); }
};

std::string Header(int64_t payload, const char* name) {
    std::string header(128, '\0');
    header.replace(0, 16, name);
    for (int i = 0; i < 8; ++i) header[size_t(24 + i)] = char(uint64_t(payload) >> (8 * i) & 0xff);
    return header;
}

// A package whose second block announces `total` bytes less the rest, as a
// sparse file.
std::string SparsePackage(const std::string& name, int64_t total) {
    const std::string text = "canvas 0 0 750 175\r\nload /nowhere/gone.png\r\ntext after\r\n";
    const std::string path = (Scratch() / name).string();
    std::ofstream(path, std::ios::binary) << Header(int64_t(text.size()), "VESK project    ") << text
                                          << Header(total - 256 - int64_t(text.size()), "                ");
    fs::resize_file(path, uint64_t(total));
    return path;
}

double PeakMegabytes() {
    rusage self{};
    ::getrusage(RUSAGE_SELF, &self);
    return double(self.ru_maxrss) / 1024.0;
}

// Opening a package; these run first, so the process's peak memory before
// and after shows what the opening took.
void Open(benchmark::State& state, int64_t total) {
    const std::string path = SparsePackage("sparse" + std::to_string(total) + ".vesk", total);
    Engine e;
    const double before = PeakMegabytes();
    for (auto _ : state)
        if (OpenProjectFile(e.doc, path) != OpenOutcome::Opened) state.SkipWithError("the package did not open");
    state.counters["peak_MB_before"] = before;
    state.counters["peak_MB_after"] = PeakMegabytes();
    fs::remove(path);
}
void BM_OpenSmallPackage(benchmark::State& state) { Open(state, 4096); }
void BM_OpenSparsePackage1_9GB(benchmark::State& state) { Open(state, int64_t(1900) << 20); }
BENCHMARK(BM_OpenSmallPackage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenSparsePackage1_9GB)->Unit(benchmark::kMicrosecond);

// The window's share of a recovery write: the snapshot, and the comparison
// with the copy written last.
void BM_RecoverySnapshotOnTheWindowThread(benchmark::State& state) {
    BigDocument big;
    PackageSnapshot last = SnapshotForPackage(big.doc);
    for (auto _ : state) {
        PackageSnapshot now = SnapshotForPackage(big.doc);
        benchmark::DoNotOptimize(now.Lines == last.Lines);
    }
}
BENCHMARK(BM_RecoverySnapshotOnTheWindowThread)->Unit(benchmark::kMillisecond);

// The worker's share after an edit: every picture already encoded for the
// copy before, so only the package is put together and written.
void BM_RecoveryWriteOnTheWorker(benchmark::State& state) {
    BigDocument big;
    RecoveryStore store((Scratch() / "store").string());
    RecoveryWriter writer(store, big.codec);
    writer.Submit(SnapshotForPackage(big.doc), "");
    writer.WaitIdle();
    double total = 0;
    for (auto _ : state) {
        ExecuteCommand(big.doc, "move " + std::to_string(state.iterations() % 50) + " 7", false);
        writer.Submit(SnapshotForPackage(big.doc), "");
        writer.WaitIdle();
        total += writer.GetStats().LastWriteMs;
    }
    state.counters["worker_ms"] = total / double(state.iterations());
    store.Remove();
}
BENCHMARK(BM_RecoveryWriteOnTheWorker)->Unit(benchmark::kMillisecond)->UseRealTime();

// The worker's first copy: every PNG picture encoded.
void BM_RecoveryFirstWriteOnTheWorker(benchmark::State& state) {
    BigDocument big;
    RecoveryStore store((Scratch() / "store").string());
    for (auto _ : state) {
        RecoveryWriter writer(store, big.codec);
        writer.Submit(SnapshotForPackage(big.doc), "");
        writer.WaitIdle();
    }
    store.Remove();
}
BENCHMARK(BM_RecoveryFirstWriteOnTheWorker)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: Save Project of the same document, all on the calling thread.
void BM_SaveProject(benchmark::State& state) {
    BigDocument big;
    const std::string path = (Scratch() / "saved.vesk").string();
    for (auto _ : state) SaveProject(big.doc, path);
}
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return vesk::bench::RunWithRatios(
        argc, argv,
        {{"recovery snapshot (window thread) / Save Project", "BM_RecoverySnapshotOnTheWindowThread", "BM_SaveProject"},
         {"recovery write after an edit (worker) / Save Project", "BM_RecoveryWriteOnTheWorker/real_time",
          "BM_SaveProject"},
         {"first recovery write (worker) / Save Project", "BM_RecoveryFirstWriteOnTheWorker/real_time",
          "BM_SaveProject"},
         {"open 1.9 GB sparse package / small package", "BM_OpenSparsePackage1_9GB", "BM_OpenSmallPackage"}});
}
