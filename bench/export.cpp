// Whole-process `vesk export` of the reference banner (examples/
// reference-banner.vsk) against rsvg-convert rendering the same banner from
// SVG (reference-banner.svg), in the same run: wall time per export, the
// program's CPU time (cpu_ms) and peak memory (peak_MiB). rsvg-convert comes
// from Debian's librsvg2-bin (scripts/install-deps.sh --bench); without it
// only vesk is timed. BM_ExportInterleaved runs the two programs in turn,
// one of each per iteration, so that a slow spell of the machine weighs on
// both alike; its counters are the medians and their ratios.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "Ratios.h"
#include "Spawn.h"

namespace {

namespace fs = std::filesystem;
using vesk::bench::Median;
using vesk::bench::Spawn;
using vesk::bench::Usage;

const fs::path kExamples = fs::path(VESK_SOURCE_DIR) / "examples";
const char* kRsvg = "/usr/bin/rsvg-convert";

fs::path Prepare() {
    const fs::path dir = fs::temp_directory_path() / "vesk-bench-export";
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* f : {"reference-banner.vsk", "reference-banner.svg", "reference-picture.png"})
        fs::copy(kExamples / f, dir / f);
    return dir;
}

void Run(benchmark::State& state, const std::vector<std::string>& args) {
    const fs::path dir = Prepare();
    double cpu = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const Usage used = Spawn(args, dir);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (used.PeakKiB < 0) {
            state.SkipWithError((args[0] + " failed").c_str());
            break;
        }
        state.SetIterationTime(seconds);
        cpu += used.CpuSeconds;
        state.counters["peak_MiB"] = double(used.PeakKiB) / 1024;
    }
    state.counters["cpu_ms"] = cpu * 1000 / double(std::max<int64_t>(state.iterations(), 1));
    fs::remove_all(dir);
}

void BM_VeskExport(benchmark::State& state) {
    Run(state, {std::string(VESK_BIN_DIR) + "/vesk", "export", "reference-banner.vsk", "out.png"});
}

// The same export for high-density screens: 4x the pixels.
void BM_VeskExport2x(benchmark::State& state) {
    Run(state, {std::string(VESK_BIN_DIR) + "/vesk", "export", "--scale", "2", "reference-banner.vsk", "out.png"});
}

void BM_RsvgConvert(benchmark::State& state) {
    if (!fs::exists(kRsvg)) {
        state.SkipWithError("rsvg-convert is not installed (scripts/install-deps.sh --bench)");
        return;
    }
    Run(state, {kRsvg, "reference-banner.svg", "-o", "out.png"});
}

void BM_ExportInterleaved(benchmark::State& state) {
    if (!fs::exists(kRsvg)) {
        state.SkipWithError("rsvg-convert is not installed (scripts/install-deps.sh --bench)");
        return;
    }
    const fs::path dir = Prepare();
    const std::vector<std::vector<std::string>> programs{
        {std::string(VESK_BIN_DIR) + "/vesk", "export", "reference-banner.vsk", "out.png"},
        {kRsvg, "reference-banner.svg", "-o", "out.png"}};
    std::vector<double> wall[2], cpu[2];
    for (auto _ : state) {
        double total = 0;
        for (size_t p = 0; p < 2; ++p) {
            const auto start = std::chrono::steady_clock::now();
            const Usage used = Spawn(programs[p], dir);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (used.PeakKiB < 0) {
                state.SkipWithError((programs[p][0] + " failed").c_str());
                return;
            }
            wall[p].push_back(seconds * 1000);
            cpu[p].push_back(used.CpuSeconds * 1000);
            total += seconds;
        }
        state.SetIterationTime(total);
    }
    state.counters["vesk_ms"] = Median(wall[0]);
    state.counters["rsvg_ms"] = Median(wall[1]);
    state.counters["wall_ratio"] = Median(wall[0]) / Median(wall[1]);
    state.counters["cpu_ratio"] = Median(cpu[0]) / Median(cpu[1]);
    fs::remove_all(dir);
}

BENCHMARK(BM_VeskExport)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VeskExport2x)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RsvgConvert)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportInterleaved)->Iterations(80)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return vesk::bench::RunWithRatios(
        argc, argv,
        {{"vesk export / rsvg-convert, reference banner", "BM_VeskExport/iterations:30/manual_time",
          "BM_RsvgConvert/iterations:30/manual_time"},
         {"vesk export --scale 2 / vesk export, reference banner", "BM_VeskExport2x/iterations:30/manual_time",
          "BM_VeskExport/iterations:30/manual_time"}});
}
