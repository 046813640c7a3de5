// Speed of the calculation core: one press of the whole network on the
// worked example, and the text <-> number conversions per call.
#include "calc/RectifierNet.h"
#include "err/err.h"
#include "share/Share.h"

#include <benchmark/benchmark.h>

namespace {

void BM_PressExample(benchmark::State& state) {
    TRectifierNet net;
    net.SetInputs("12", "5", "50", "1");
    for (auto _ : state) {
        net.Press();
        benchmark::DoNotOptimize(net.EditCapacitance.Text.data());
    }
}
BENCHMARK(BM_PressExample);

void BM_StrToReal(benchmark::State& state, const char* text) {
    const TStr s(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(StrToReal(s));
}
BENCHMARK_CAPTURE(BM_StrToReal, short, "12");
BENCHMARK_CAPTURE(BM_StrToReal, pi, "3.14159265358979323846");
BENCHMARK_CAPTURE(BM_StrToReal, exponent, "1.5e-300");

void BM_RealToStr(benchmark::State& state, double value) {
    for (auto _ : state) {
        const TStr text = RealToStr(value);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK_CAPTURE(BM_RealToStr, integer, 18.0);
BENCHMARK_CAPTURE(BM_RealToStr, capacitance, 5307.85562632696);
BENCHMARK_CAPTURE(BM_RealToStr, third, 1.0 / 3.0);
BENCHMARK_CAPTURE(BM_RealToStr, largest, 1.7976931348623157e308);

} // namespace

int main(int argc, char** argv) {
    // The program's own process set-up first, as in every entry.
    InitFpu();
    StartErrorModule();
    EnableLinks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    StopErrorModule();
    return 0;
}
