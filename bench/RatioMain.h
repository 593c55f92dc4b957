#pragma once

// Each benchmark pair is registered as "<name>/ours" and "<name>/baseline"; after the run the ratio of
// their times is printed as "<name>: ratio=R", so results hold on a noisy machine. A benchmark that times
// both sides in turns gives them as the counters "ours_ms" and "baseline_ms".
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstdio>
#include <map>
#include <string>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            // With repetitions, the median of each side is what is compared (it follows the single runs).
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if ((run.run_type != Run::RT_Iteration && !median) || run.error_occurred) {
                continue;
            }
            const std::string &name = run.run_name.function_name;
            const auto slash = name.rfind('/');
            if (slash == std::string::npos) {
                continue;
            }
            const auto ours = run.counters.find("ours_ms");
            const auto baseline = run.counters.find("baseline_ms");
            if (ours != run.counters.end() && baseline != run.counters.end()) {
                // Both sides timed in turns by one benchmark.
                times_[name.substr(0, slash)] = { { "ours", ours->second.value / 1e3 },
                    { "baseline", baseline->second.value / 1e3 } };
                continue;
            }
            times_[name.substr(0, slash)][name.substr(slash + 1)] = run.GetAdjustedRealTime() * secondsIn(run.time_unit);
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto &[name, sides] : times_) {
            const auto ours = sides.find("ours");
            const auto baseline = sides.find("baseline");
            if (ours != sides.end() && baseline != sides.end() && baseline->second > 0) {
                std::printf("%s: ratio=%.3f\n", name.c_str(), ours->second / baseline->second);
                std::printf("%s: ours_ms=%.6g baseline_ms=%.6g\n", name.c_str(), ours->second * 1e3, baseline->second * 1e3);
            }
        }
        std::fflush(stdout);
    }

private:
    static double secondsIn(benchmark::TimeUnit unit)
    {
        switch (unit) {
        case benchmark::kNanosecond:
            return 1e-9;
        case benchmark::kMicrosecond:
            return 1e-6;
        case benchmark::kMillisecond:
            return 1e-3;
        default:
            return 1.0;
        }
    }

    std::map<std::string, std::map<std::string, double>> times_;
};

// Benchmarks of windows pass QApplication.
template <typename Application = QGuiApplication>
int runWithRatios(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
