// Reading an SVG logo (checking it, parsing it, drawing it at its own
// 100 x 100 size) for the largest files of each kind the checks still let
// through, and two they refuse, against the baseline of the plainest large
// file: 199,900 rectangles.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "Ratios.h"
#include "render/PictureReader.h"

namespace {

// Appends `piece` `count` times, so a count of zero or less gives an empty string; Times(kRect, 2)
// is two rect elements.
std::string Times(const std::string& piece, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += piece;
    return out;
}

// Puts each index between `before` and `after`, counting from 0: Numbers(".r", "{fill:red}", 2)
// gives ".r0{fill:red}.r1{fill:red}".
std::string Numbers(const std::string& before, const std::string& after, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += before + std::to_string(i) + after;
    return out;
}

std::string Logo(const std::string& inside) {
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)" + inside + "</svg>";
}

// Class "a" is matched by case 2's ".a" rule, but by none of the ".rN" rules that cases 1 and 5
// write.
const std::string kRect = R"(<rect class="a" width="1" height="1"/>)";

// By benchmark argument.
std::string File(int kind) {
    // Kinds 0 to 4 are expected to read and kinds 5 and up to be refused, as BM_ReadSvg checks;
    // case 3's stop offsets run from 0e-4 to 9998e-4.
    switch (kind) {
    case 0: return Logo(Times(kRect, 199900));
    case 1: return Logo("<style>" + Numbers(".r", "{fill:red}", 4) + "</style>" + Times(kRect, 199900));
    case 2:
        return Logo("<style>.a{fill:red}</style>" + Times(kRect, 66000) +
                    Times(R"(<rect class="b" width="1" height="1"/>)", 133900));
    case 3:
        return Logo("<linearGradient id='g'>" + Numbers("<stop offset='", "e-4'/>", 9999) +
                    "</linearGradient><rect width='9' height='9' fill='url(#g)'/>");
    case 4: return Logo(Times("<text y='10'>Wa</text>", 4990));
    case 5: return Logo("<style>" + Numbers(".r", "{fill:red}", 40000) + "</style>" + Times(kRect, 5000));
    // Kind 6 and any larger kind land here; the offsets run from 0e-6 to 189999e-6.
    default: return Logo("<linearGradient id='g'>" + Numbers("<stop offset='", "e-6'/>", 190000) + "</linearGradient>");
    }
}

void BM_ReadSvg(benchmark::State& state) {
    // The file is built once, before the loop, so only ReadPicture is timed.
    const QByteArray data = QByteArray::fromStdString(File(int(state.range(0))));
    const bool refused = state.range(0) >= 5;
    // A null image counts as a refusal; reading a refused kind, or refusing a readable one, ends
    // the run with an error.
    for (auto _ : state)
        if (vesk::ReadPicture(data).Image.isNull() != refused) state.SkipWithError("read or refused unlike expected");
}
// Seven runs, kinds 0 to 6; these options give the names ending in "/process_time/real_time" that
// main's ratios look up.
BENCHMARK(BM_ReadSvg)->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // Set before the application is constructed, so it runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Pairs kind's run with kind 0's, the rectangles-only baseline.
    const auto against = [](const char* label, int kind) {
        return vesk::bench::Ratio{label, "BM_ReadSvg/" + std::to_string(kind) + "/process_time/real_time",
                                  "BM_ReadSvg/0/process_time/real_time"};
    };
    return vesk::bench::RunWithRatios(
        argc, argv,
        {against("4 class rules tried on 199,900 elements / none", 1),
         against("a class rule fitting 66,000 of 199,900 elements / none", 2),
         against("a gradient of 9,999 stops / 199,900 elements", 3), against("4,990 texts / 199,900 elements", 4),
         against("refusing 40,000 rules x 5,000 elements / reading 199,900", 5),
         against("refusing a gradient of 190,000 stops / reading 199,900", 6)});
}
