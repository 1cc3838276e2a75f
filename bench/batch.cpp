// vesk batch against a shell loop of `vesk export`, 200 rows of the example
// banner with a different headline, picture and colour per row, both in the
// same run: rows per second, the CPU time of the programs (cpu_s) and the
// batch's peak memory (20 rows against 200: bounded by the workers). The
// ratio's "process CPU" is this program's own and means nothing here.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Ratios.h"
#include "Spawn.h"

namespace {

namespace fs = std::filesystem;
using vesk::bench::Spawn;
using vesk::bench::Usage;

const fs::path kExamples = fs::path(VESK_SOURCE_DIR) / "examples" / "batch";
const std::string kVesk = std::string(VESK_BIN_DIR) + "/vesk";

// A folder with the template, its pictures, a CSV of `rows` rows and, for the
// loop, the same rows as filled-in scripts beside the pictures.
fs::path Prepare(int rows) {
    const fs::path dir = fs::temp_directory_path() / ("vesk-bench-batch-" + std::to_string(rows));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* f : {"banner.vsk", "sun.png", "leaf.png"}) fs::copy(kExamples / f, dir / f);
    std::ifstream in(dir / "banner.vsk");
    const std::string templ((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream csv(dir / "rows.csv");
    csv << "headline,picture,colour\n";
    for (int i = 0; i < rows; ++i) {
        const std::string headline = "Offer number " + std::to_string(i + 1);
        const std::string picture = i % 2 ? "sun.png" : "leaf.png";
        const std::string colour = std::to_string((i * 2654435761u) % 16777216u);
        csv << headline << "," << picture << "," << colour << "\n";
        std::string script = templ;
        for (const auto& [key, value] : {std::pair<std::string, std::string>{"{{headline}}", headline},
                                         {"{{picture}}", picture},
                                         {"{{colour}}", colour}})
            for (size_t at; (at = script.find(key)) != std::string::npos;) script.replace(at, key.size(), value);
        std::ofstream(dir / ("row-" + std::to_string(i + 1) + ".vsk")) << script;  // beside the pictures
    }
    return dir;
}

void BM_Batch(benchmark::State& state) {
    const int rows = int(state.range(0));
    const fs::path dir = Prepare(rows);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const Usage used = Spawn({kVesk, "batch", "banner.vsk", "rows.csv", "out/{row}.png"}, dir);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (used.PeakKiB < 0) state.SkipWithError("vesk batch failed");
        state.SetIterationTime(seconds);
        state.counters["rows_per_s"] = rows / seconds;
        state.counters["cpu_s"] = used.CpuSeconds;
        state.counters["peak_MiB"] = double(used.PeakKiB) / 1024;
    }
    fs::remove_all(dir);
}

void BM_ExportLoop(benchmark::State& state) {
    const int rows = int(state.range(0));
    const fs::path dir = Prepare(rows);
    const std::string loop = "mkdir -p loop && for i in $(seq 1 " + std::to_string(rows) + "); do '" + kVesk +
                             "' export row-$i.vsk loop/$i.png || exit 1; done";
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const Usage used = Spawn({"/bin/sh", "-c", loop}, dir);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (used.PeakKiB < 0) state.SkipWithError("the export loop failed");
        state.SetIterationTime(seconds);
        state.counters["rows_per_s"] = rows / seconds;
        state.counters["cpu_s"] = used.CpuSeconds;
    }
    fs::remove_all(dir);
}

// Seconds each: one iteration of each is the measurement.
BENCHMARK(BM_Batch)->Arg(200)->Arg(20)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ExportLoop)->Arg(200)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    return vesk::bench::RunWithRatios(
        argc, argv,
        {{"200 rows: shell loop of vesk export / vesk batch (the batch's speed-up)",
          "BM_ExportLoop/200/iterations:1/manual_time", "BM_Batch/200/iterations:1/manual_time"}});
}
