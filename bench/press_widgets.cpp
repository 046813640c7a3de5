// Speed of one press through the real FLTK widgets: the scheme is built with
// the FLTK backend in this process and started (links live, window shown), and
// each iteration runs the button's native click handler, so a press reads the
// texts of the real input boxes 8 times, runs the 8 nodes and sets the texts
// of 4 real output boxes. The message loop does not run: painting is not
// timed. Needs an X display:
//   bash tests/e2e/with-xvfb.sh build-bench/bin/bench_press_widgets
#include "app/Program.h"
#include "app/ndMainForm_1237C90.h"
#include "err/err.h"
#include "toolkit/Toolkit.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

TClassMainForm_1237C90* Scheme = nullptr;

void SetInputs(const char* u, const char* p, const char* f, const char* i) {
    Scheme->EditVoltage->EditControl()->SetText(u);
    Scheme->EditRipple->EditControl()->SetText(p);
    Scheme->EditFrequency->EditControl()->SetText(f);
    Scheme->EditCurrent->EditControl()->SetText(i);
}

void BM_PressThroughWidgets(benchmark::State& state) {
    SetInputs("12", "5", "50", "1");
    for (auto _ : state)
        Scheme->ButtonCalc->DoClick();
    if (Scheme->EditCapacitance->EditControl()->GetText() != "5307.85562632696")
        state.SkipWithError("the press gave a wrong capacitance");
}
BENCHMARK(BM_PressThroughWidgets);

// The worked examples in turn: four texts typed, then the press.
void BM_NewInputsAndPressThroughWidgets(benchmark::State& state) {
    struct TRow {
        const char *u, *p, *f, *i;
    };
    constexpr std::array<TRow, 4> kRows = {{
        {"12", "5", "50", "1"},
        {"310", "3", "50", "2"},
        {"220", "10", "50", "0.5"},
        {"0.3", "5", "50", "1"},
    }};
    std::size_t k = 0;
    for (auto _ : state) {
        const TRow& r = kRows[k++ % kRows.size()];
        SetInputs(r.u, r.p, r.f, r.i);
        Scheme->ButtonCalc->DoClick();
    }
}
BENCHMARK(BM_NewInputsAndPressThroughWidgets);

// A 300-digit voltage (below the overflow at 309): a long reading path, three
// times a press.
void BM_PressLongVoltageThroughWidgets(benchmark::State& state) {
    const std::string digits(300, '9');
    SetInputs(digits.c_str(), "5", "50", "1");
    for (auto _ : state)
        Scheme->ButtonCalc->DoClick();
}
BENCHMARK(BM_PressLongVoltageThroughWidgets);

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "bench_press_widgets needs an X display (tests/e2e/with-xvfb.sh)\n");
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The program's own start-up, short of the message loop.
    InitFpu();
    StartModules(kProgramModules);
    tk::CreateBackend();
    Scheme = new TClassMainForm_1237C90();
    SchemeInstance = Scheme;
    Scheme->MainForm->Start();

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    tk::CreateBackend().App().Terminate();
    delete Scheme;
    SchemeInstance = nullptr;
    StopModules();
    return 0;
}
