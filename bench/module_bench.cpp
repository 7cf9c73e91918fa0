// Wall-clock time of every export beside the floor its job allows, with the
// same inputs in the same run. Per-call and per-hit figures are counters:
// "per_call" is the time of one export call (or one baseline lookup).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_cases.h"

namespace {

void run_case(benchmark::State& state, zq::bench::Case* c) {
    std::string why;
    if (!c->prepare(*c, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    if (c->untimed) {
        for (auto _ : state) {
            state.PauseTiming();
            c->untimed();
            state.ResumeTiming();
            c->operation();
        }
    } else {
        for (auto _ : state) c->operation();
    }
    using benchmark::Counter;
    state.counters["per_call"] = Counter(static_cast<double>(c->calls),
                                         Counter::kIsIterationInvariantRate | Counter::kInvert);
    if (c->hits > 0) {
        state.counters["per_hit"] = Counter(static_cast<double>(c->hits),
                                            Counter::kIsIterationInvariantRate | Counter::kInvert);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::vector<zq::bench::Case> cases = zq::bench::make_cases();
    for (zq::bench::Case& c : cases) {
        benchmark::RegisterBenchmark(c.name.c_str(), run_case, &c)->Unit(benchmark::kMicrosecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
