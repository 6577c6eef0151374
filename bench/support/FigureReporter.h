#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// Runs the registered benchmarks and then prints each figure as `name: value`.
// A figure is a benchmark's time per iteration, scaled to the unit the figure is quoted in.
class FigureReporter : public benchmark::ConsoleReporter {
public:
    struct Figure {
        std::string benchmark;  // benchmark name as registered
        std::string name;       // figure name, e.g. "engine.frame_ns_per_component"
        double divisor;         // per-iteration nanoseconds are divided by this
    };

    // Without colour codes, which would run into the figure lines that scripts read.
    explicit FigureReporter(std::vector<Figure> figures)
        : benchmark::ConsoleReporter(OO_Tabular), figures_(std::move(figures)) {}

    void ReportRuns(const std::vector<Run>& runs) override;
    void PrintFigures() const;

private:
    std::vector<Figure> figures_;
    std::map<std::string, double> nanosPerIteration_;
};

// main() for a figures program: runs the benchmarks, then prints the figures.
int RunWithFigures(int argc, char** argv, std::vector<FigureReporter::Figure> figures);
