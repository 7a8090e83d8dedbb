// Shared by the benchmark programs: each program names pairs of benchmarks (work A against its
// baseline B) and runs with repetitions interleaved at random, so that A and B alternate within one
// run and a noisy machine moves both alike. After the run the ratio of the medians is printed for
// each pair, beside its target.
//
// Sizes: a program reads its big sizes only when MIRVEL_BENCH_FULL=1 (the sizes the targets are
// stated for); otherwise it uses small ones, so that building and running the programs stays cheap.
#pragma once

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace benchpairs {

struct Pair {
    std::string label;
    std::string work;      // benchmark name, arguments included ("BM_X/3")
    std::string baseline;  // likewise
    double target;         // highest ratio that meets the target; 0 for none
};

inline bool fullSizes() {
    const char* value = std::getenv("MIRVEL_BENCH_FULL");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

template <class T>
T sized(T small, T full) {
    return fullSizes() ? full : small;
}

// Minor page faults of this process so far: a benchmark takes the difference around its work and
// reports it per iteration beside the time (faulting a fresh page in costs several microseconds
// on a virtual machine, and the heap gives pages back to the system between iterations or keeps
// them depending on the sizes that ran before).
inline double minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_minflt);
}

// Keeps the median real time of each benchmark (the only time when a benchmark runs once).
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const std::string name = run.run_name.str();
            if (run.aggregate_name == "median" || (run.aggregate_name.empty() && run.repetitions <= 1))
                medians[name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double timeOf(const std::string& name) const {
        const auto found = medians.find(name);
        return found != medians.end() ? found->second : 0.0;
    }

private:
    std::map<std::string, double> medians;
};

inline void printRatios(const MedianReporter& reporter, const std::vector<Pair>& pairs) {
    std::printf("\nRatios (median real time, A / B):\n");
    for (const Pair& pair : pairs) {
        const double a = reporter.timeOf(pair.work);
        const double b = reporter.timeOf(pair.baseline);
        if (a <= 0 || b <= 0) {
            std::printf("  %-62s not measured (%s / %s)\n", pair.label.c_str(), pair.work.c_str(), pair.baseline.c_str());
            continue;
        }
        const double ratio = a / b;
        if (pair.target > 0)
            std::printf("  %-62s %7.2fx  target <= %.2fx  %s\n", pair.label.c_str(), ratio, pair.target,
                        ratio <= pair.target ? "met" : "NOT MET");
        else
            std::printf("  %-62s %7.2fx\n", pair.label.c_str(), ratio);
    }
}

// Runs the program's benchmarks, 5 repetitions interleaved at random unless the command line says
// otherwise, and prints the pairs' ratios.
inline int run(int argc, char** argv, const std::vector<Pair>& pairs) {
    std::vector<char*> args(argv, argv + argc);
    bool repetitionsGiven = false;
    bool interleavingGiven = false;
    for (int i = 1; i < argc; ++i) {
        repetitionsGiven = repetitionsGiven || std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0;
        interleavingGiven = interleavingGiven || std::strncmp(argv[i], "--benchmark_enable_random_interleaving", 38) == 0;
    }
    static char repetitions[] = "--benchmark_repetitions=5";
    static char interleaving[] = "--benchmark_enable_random_interleaving=true";
    static char aggregates[] = "--benchmark_report_aggregates_only=true";
    if (!repetitionsGiven) {
        args.push_back(repetitions);
        args.push_back(aggregates);
    }
    if (!interleavingGiven) args.push_back(interleaving);
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatios(reporter, pairs);
    benchmark::Shutdown();
    return 0;
}

}  // namespace benchpairs
