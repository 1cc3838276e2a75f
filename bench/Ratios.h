#pragma once
// Prints the benchmark runs as usual, then named ratios of two benchmarks of
// the same run (wall and process CPU time), so every figure comes with its
// baseline. A repeated benchmark counts by its median.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace vesk::bench {

struct Ratio {
    std::string label;
    std::string measured;  // benchmark run names as printed, e.g. "BM_X/100/process_time"
    std::string baseline;
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<Ratio> ratios) : ratios_(std::move(ratios)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const std::string name = r.run_name.str();
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                times_[name] = {r.GetAdjustedRealTime(), r.GetAdjustedCPUTime(), true};
            else if (r.run_type == Run::RT_Iteration && !times_[name].median)
                times_[name] = {r.GetAdjustedRealTime(), r.GetAdjustedCPUTime(), false};
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const Ratio& ratio : ratios_) {
            const auto a = times_.find(ratio.measured), b = times_.find(ratio.baseline);
            if (a == times_.end() || b == times_.end() || b->second.real <= 0 || b->second.cpu <= 0) continue;
            std::printf("%s: %.2f in wall time, %.2f in process CPU time\n", ratio.label.c_str(),
                        a->second.real / b->second.real, a->second.cpu / b->second.cpu);
        }
    }

private:
    struct Figure {
        double real = 0, cpu = 0;
        bool median = false;
    };
    std::vector<Ratio> ratios_;
    std::map<std::string, Figure> times_;
};

// The middle of some measurements (the mean of the two middle ones for an
// even count); 0 for none.
inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Runs the registered benchmarks and prints the ratios.
inline int RunWithRatios(int& argc, char** argv, std::vector<Ratio> ratios) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(std::move(ratios));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace vesk::bench
