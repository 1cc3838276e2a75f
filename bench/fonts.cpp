// What an embedded font costs: opening a package whose text is drawn in a
// font it carries (the file gone, the family installed nowhere: the font
// configuration holds DejaVu Sans alone) against the same package drawn in
// DejaVu Sans, and a `vesk batch` row of each (one worker: the difference
// between 200 and 20 rows, so the process's start and the font's first
// reading drop out). Medians of 7 runs each, in milliseconds.
#include <algorithm>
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

const std::string kVesk = std::string(VESK_BIN_DIR) + "/vesk";
constexpr const char* kSpartan = "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf";

// A folder with a font configuration of DejaVu Sans alone, the packages
// card.vesk (with its font) and plain.vesk (without), and CSVs of 20 and 200 rows.
fs::path Prepare() {
    const fs::path dir = fs::temp_directory_path() / "vesk-bench-fonts";
    fs::remove_all(dir);
    fs::create_directories(dir / "system");
    fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", dir / "system/DejaVuSans.ttf");
    std::ofstream(dir / "fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << (dir / "system").string()
                                      << "</dir><cachedir>" << (dir / "cache").string() << "</cachedir></fontconfig>\n";
    fs::copy_file(kSpartan, dir / "brand.otf");
    const std::string body = "text {{t}}\nmove 10 10\nstyle 40 0 1 0 0 ";
    std::ofstream(dir / "card.vsk") << "canvas 0 0 400 70\nfont brand.otf\n" << body << "League_Spartan\n";
    std::ofstream(dir / "plain.vsk") << "canvas 0 0 400 70\n" << body << "DejaVu_Sans\n";
    for (const int rows : {20, 200}) {
        std::ofstream csv(dir / ("rows-" + std::to_string(rows) + ".csv"));
        csv << "t\n";
        for (int i = 0; i < rows; ++i) csv << "Offer number " << i + 1 << "\n";
    }
    return dir;
}

// Median wall time of `runs` runs of a shell command in `dir`, in milliseconds.
double Milliseconds(const std::string& command, const fs::path& dir, int runs = 7) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (Spawn({"/bin/sh", "-c", command}, dir).PeakKiB < 0) return -1;
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void BM_EmbeddedFont(benchmark::State& state) {
    const bool font = state.range(0) == 1;
    const fs::path dir = Prepare();
    const std::string env = "FONTCONFIG_FILE='" + (dir / "fonts.conf").string() + "' '" + kVesk + "' ";
    const std::string project = font ? "card" : "plain";
    if (Spawn({"/bin/sh", "-c", env + "run --save " + project + ".vesk " + project + ".vsk"}, dir).PeakKiB < 0)
        state.SkipWithError("vesk run failed");
    fs::remove(dir / "brand.otf");  // from now on the font is the package's alone
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double open = Milliseconds(env + "describe " + project + ".vesk >/dev/null", dir);
        const double few = Milliseconds(env + "batch --jobs 1 " + project + ".vesk rows-20.csv 'out/{row}.png'", dir);
        const double many = Milliseconds(env + "batch --jobs 1 " + project + ".vesk rows-200.csv 'out/{row}.png'", dir);
        if (open < 0 || few < 0 || many < 0) state.SkipWithError("vesk failed");
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        state.counters["open_ms"] = open;
        state.counters["row_ms"] = (many - few) / 180;
    }
    fs::remove_all(dir);
}

BENCHMARK(BM_EmbeddedFont)->ArgName("font")->Arg(0)->Arg(1)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    return vesk::bench::RunWithRatios(
        argc, argv,
        {{"with the embedded font / without (open_ms and row_ms are the figures)",
          "BM_EmbeddedFont/font:1/iterations:1/manual_time", "BM_EmbeddedFont/font:0/iterations:1/manual_time"}});
}
