// rectcalc --check's supply model, one design point per iteration (steady
// state, inrush and the worst case): the points of the circuit simulator's
// check, from a quick 5 V supply to a leakage inductance with little
// resistance that would settle over hundreds of periods. Each must stay
// under a millisecond, so a sweep of 10,000 points takes seconds.
#include "cli/Supply.h"

#include <benchmark/benchmark.h>

namespace {

TSupplyInputs Point(double u, double f, double i, double c, double rs, double ls, double drop,
                    double rd, double esr, double rl) {
    TSupplyInputs in;
    in.Voltage = u;
    in.Frequency = f;
    in.Current = i;
    in.Capacitance = c;
    in.SourceResistance = rs;
    in.SourceInductance = ls;
    in.DiodeDrop = drop;
    in.DiodeResistance = rd;
    in.Esr = esr;
    in.LoadResistance = rl;
    return in;
}

void BM_Supply(benchmark::State& state, TSupplyInputs in) {
    for (auto _ : state) {
        TSupplyResult r = SolveSupply(in);
        benchmark::DoNotOptimize(r);
    }
}

BENCHMARK_CAPTURE(BM_Supply, worked_example,
                  Point(12, 50, 1, 5307.85562632696, 1, 0, 0.7, 0, 0.03, 0))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Supply, ideal, Point(12, 50, 1, 5307.85562632696, 0, 0, 0, 0, 0, 0))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Supply, leakage_60Hz,
                  Point(9, 60, 2, 11795.2, 0.3, 0.5e-3, 0.8, 0.02, 0.05, 0))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Supply, leakage_400Hz,
                  Point(24, 400, 3, 248.8, 0.2, 50e-6, 0.6, 0.01, 0.02, 0))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Supply, large_RC_20A, Point(16, 50, 20, 132700, 0.02, 0, 1, 0.003, 0.005, 0))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Supply, valve_400V, Point(400, 50, 0.05, 39.8, 50, 0, 1, 0, 0.5, 0))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Supply, resistive_load,
                  Point(15, 60, 1, 1768.6, 0.5, 1e-3, 0.7, 0.01, 0.05, 15))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Supply, ringing_little_resistance,
                  Point(12, 50, 1, 5307.85562632696, 0.01, 1e-2, 0, 0, 0, 0))
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
