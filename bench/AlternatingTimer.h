#pragma once
// Times our code against its baseline in the same run, alternating which goes first so
// neither always finds the caches warmed by the other. Google Benchmark reports ours.
#include <benchmark/benchmark.h>

#include <cstdio>

struct AlternatingTimer {
    double oursSeconds = 0;
    double rawSeconds = 0;

    // runOurs and runRaw each return the seconds their pass took.
    template <class Ours, class Raw, class Prepare>
    void run(benchmark::State& state, Ours&& runOurs, Raw&& runRaw, Prepare&& prepare) {
        bool oursFirst = true;
        for (auto _ : state) {
            prepare();
            double a = 0, b = 0;
            if (oursFirst) {
                a = runOurs();
                b = runRaw();
            } else {
                b = runRaw();
                a = runOurs();
            }
            oursFirst = !oursFirst;
            oursSeconds += a;
            rawSeconds += b;
            state.SetIterationTime(a);
        }
    }
    double ratio() const { return oursSeconds / rawSeconds; }
};

// Runs the registered benchmarks and prints the ratio they measured against its target.
inline int runRatioBenchmarks(int argc, char** argv, const char* label, double target,
                              const double& ratio) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("%s: %.3f (target <= %.2f)\n", label, ratio, target);
    return 0;
}
