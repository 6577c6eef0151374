/*
 * Stores each benchmark's nanoseconds per iteration by name while the console report is printed,
 * then divides them into figures once all benchmarks have finished.
 */
#include "FigureReporter.h"

#include <cstdio>

void FigureReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // Aggregate rows, such as a mean over repetitions, are skipped.
        if (run.run_type != Run::RT_Iteration || run.iterations == 0)
            continue;
        // Adjusted time is already per iteration, in the run's own unit: 2 ms becomes 2 * 1e9 /
        // 1e3 = 2,000,000 ns.
        nanosPerIteration_[run.benchmark_name()] = run.GetAdjustedRealTime() *
                                                   benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                                                   benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
}

void FigureReporter::PrintFigures() const {
    for (const Figure& f : figures_) {
        auto it = nanosPerIteration_.find(f.benchmark);
        // A benchmark that was filtered out prints no figure.
        if (it == nanosPerIteration_.end())
            continue;
        std::printf("%s: %.3f\n", f.name.c_str(), it->second / f.divisor);
    }
}

int RunWithFigures(int argc, char** argv, std::vector<FigureReporter::Figure> figures) {
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter(std::move(figures));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::fflush(stdout);
    reporter.PrintFigures();
    return 0;
}
