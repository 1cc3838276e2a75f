// vesk batch of 500 social cards from the card example (examples/card/),
// its headline and subtitle wrapped and fitted in their boxes, against the
// same cards with the texts split into one-line texts beforehand (a template
// and data made here from the example's), both in the same run: rows per
// second. BM_CardsInterleaved runs the two in turn, the order swapped every
// iteration, so that a slow spell of the machine weighs on both alike; its
// counters are the medians and the ratio (box texts / one-line texts: 1 is
// no cost for the boxes). Every batch runs on 4 workers.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Ratios.h"
#include "Spawn.h"

namespace {

namespace fs = std::filesystem;
using vesk::bench::Median;
using vesk::bench::Spawn;
using vesk::bench::Usage;

const fs::path kCard = fs::path(VESK_SOURCE_DIR) / "examples" / "card";
const std::string kVesk = std::string(VESK_BIN_DIR) + "/vesk";
constexpr int kRows = 500;

// Lines of at most `width` characters from a fixed list of words, the same
// every run.
class Words {
public:
    std::string Line(size_t width) {
        static const char* const kWords[] = {
            "lakes",  "ridges", "quiet",  "trails",  "summer",  "cabins",   "north",   "valley", "hikes",
            "sunset", "camp",   "forest", "rivers",  "weekend", "stars",    "maps",    "coffee", "stoves",
            "tents",  "photos", "light",  "morning", "paths",   "gravel",   "islands", "snow",   "wild",
            "miles",  "guide",  "season", "coast",   "harbour", "villages", "spring",  "autumn", "road"};
        std::string line;
        for (;;) {
            state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
            const std::string word = kWords[(state_ >> 33) % (sizeof kWords / sizeof *kWords)];
            if (!line.empty() && line.size() + 1 + word.size() > width) return line;
            line += (line.empty() ? "" : " ") + word;
        }
    }

private:
    uint64_t state_ = 42;
};

std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The card template with the lines of the text `column` (from its "text"
// line up to the next comment) replaced by `count` one-line texts, columns
// COLUMN1.., at `height` pixels, each `step` pixels below the one before.
bool SplitText(std::string& templ, const std::string& column, int count, int height, int step) {
    const size_t start = templ.find("text {{" + column + "}}\n");
    const size_t end = start == std::string::npos ? start : templ.find("\n#", start);
    if (end == std::string::npos) return false;
    std::istringstream lines(templ.substr(start, end - start));
    int x = 0, y = 0;
    std::string style, line;
    while (std::getline(lines, line)) {
        if (line.rfind("move ", 0) == 0) std::istringstream(line.substr(5)) >> x >> y;
        if (line.rfind("style ", 0) == 0) style = line.substr(line.find(' ', 6));
    }
    std::string split;
    for (int i = 0; i < count; ++i)
        split += "text {{" + column + std::to_string(i + 1) + "}}\nmove " + std::to_string(x) + " " +
                 std::to_string(y + i * step) + "\nstyle " + std::to_string(height) + style + "\n";
    templ.replace(start, end + 1 - start, split);
    return true;
}

// A folder with the card example, 500 rows for it, and the same rows split
// into lines for a template of one-line texts.
fs::path Prepare() {
    const fs::path dir = fs::temp_directory_path() / "vesk-bench-cards";
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* f : {"card.vsk", "photo.jpg", "logo.png"}) fs::copy(kCard / f, dir / f);
    std::string split = ReadText(dir / "card.vsk");
    if (!SplitText(split, "headline", 4, 46, 54) || !SplitText(split, "subtitle", 2, 26, 34)) return {};
    std::ofstream(dir / "split.vsk") << split;
    std::ofstream boxed(dir / "cards.csv"), lines(dir / "split.csv");
    boxed << "headline,subtitle,colour\n";
    lines << "headline1,headline2,headline3,headline4,subtitle1,subtitle2,colour\n";
    Words words;
    for (int row = 0; row < kRows; ++row) {
        std::string headline, subtitle;
        for (int i = 0; i < 4; ++i) {
            const std::string line = words.Line(21);
            headline += (i ? " " : "") + line;
            lines << line << ",";
        }
        for (int i = 0; i < 2; ++i) {
            const std::string line = words.Line(36);
            subtitle += (i ? " " : "") + line;
            lines << line << ",";
        }
        const std::string colour = std::to_string((row * 2654435761u) % 8421504u);  // dark panels
        lines << colour << "\n";
        boxed << headline << "," << subtitle << "," << colour << "\n";
    }
    return dir;
}

const std::vector<std::string> kBoxed{kVesk, "batch", "--jobs", "4", "card.vsk", "cards.csv", "boxed/{row}.jpg"};
const std::vector<std::string> kSplit{kVesk, "batch", "--jobs", "4", "split.vsk", "split.csv", "split/{row}.jpg"};

// Seconds for one batch, or a negative number when it failed.
double Time(const std::vector<std::string>& args, const fs::path& dir) {
    const auto start = std::chrono::steady_clock::now();
    const Usage used = Spawn(args, dir);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return used.PeakKiB < 0 ? -1 : seconds;
}

void Run(benchmark::State& state, const std::vector<std::string>& args) {
    const fs::path dir = Prepare();
    for (auto _ : state) {
        const double seconds = dir.empty() ? -1 : Time(args, dir);
        if (seconds < 0) {
            state.SkipWithError("vesk batch failed");
            break;
        }
        state.SetIterationTime(seconds);
        state.counters["rows_per_s"] = kRows / seconds;
    }
    fs::remove_all(dir);
}

void BM_BoxedCards(benchmark::State& state) { Run(state, kBoxed); }
void BM_SplitCards(benchmark::State& state) { Run(state, kSplit); }

void BM_CardsInterleaved(benchmark::State& state) {
    const fs::path dir = Prepare();
    std::vector<double> rate[2];
    bool boxedFirst = true;
    for (auto _ : state) {
        double total = 0;
        for (int turn = 0; turn < 2; ++turn) {
            const bool boxed = (turn == 0) == boxedFirst;
            const double seconds = dir.empty() ? -1 : Time(boxed ? kBoxed : kSplit, dir);
            if (seconds < 0) {
                state.SkipWithError("vesk batch failed");
                return;
            }
            rate[boxed ? 0 : 1].push_back(kRows / seconds);
            total += seconds;
        }
        boxedFirst = !boxedFirst;
        state.SetIterationTime(total);
    }
    state.counters["boxed_rows_per_s"] = Median(rate[0]);
    state.counters["split_rows_per_s"] = Median(rate[1]);
    state.counters["boxed_per_split"] = Median(rate[0]) / Median(rate[1]);
    fs::remove_all(dir);
}

BENCHMARK(BM_BoxedCards)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_SplitCards)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_CardsInterleaved)->Iterations(6)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    return vesk::bench::RunWithRatios(
        argc, argv,
        {{"500 cards: box texts / one-line texts, in time (up to 1.11 keeps 0.9x their rows per second)",
          "BM_BoxedCards/iterations:1/manual_time", "BM_SplitCards/iterations:1/manual_time"}});
}
