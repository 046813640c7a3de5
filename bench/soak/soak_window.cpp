// soak_window: the calculator's own start-up, window and message loop, with a
// timer that types new texts into the four input boxes and runs the button's
// native click handler, one press per tick, the loop painting in between.
// Every press is checked against the headless network on the same texts, and
// resident memory is reported after 100 presses and after the last one. Then
// the main window gets an ordinary close request and the program ends as
// usual.
//   soak_window [PRESSES]      (default 10000; needs an X display)
// Prints "presses=N rss_kb_after_100=A rss_kb_after_N=B mismatches=M";
// exit code 0 when every press matched.
#include "app/Process.h"
#include "app/ndMainForm_1237C90.h"
#include "calc/RectifierNet.h"
#include "toolkit/Toolkit.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

long Presses = 10000;
long Done = 0;
long Mismatches = 0;
long RssAfter100 = -1;
long RssAtEnd = -1;
std::unique_ptr<tk::Timer> Ticker;
std::unique_ptr<TRectifierNet> Headless;

long StatusField(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0)
            return std::atol(line.c_str() + std::string(key).size());
    return -1;
}

// Input texts that change with every press: plain numbers, a comma, a unit
// in Windows-1251, an empty box, a zero ripple.
void InputsFor(long n, std::string& u, std::string& p, std::string& f, std::string& i) {
    u = std::to_string(1 + n % 400);
    if (n % 5 == 1)
        u += ",5";
    if (n % 7 == 2)
        u += " \xC2"; // " В"
    p = n % 11 == 3 ? "0" : std::to_string(1 + n % 17);
    f = n % 13 == 4 ? "" : std::to_string(50 + n % 3 * 10);
    i = std::to_string(n % 9) + "." + std::to_string(n % 10);
}

void PressOnce(TClassMainForm_1237C90& s) {
    std::string u, p, f, i;
    InputsFor(Done, u, p, f, i);
    s.EditVoltage->EditControl()->SetText(u);
    s.EditRipple->EditControl()->SetText(p);
    s.EditFrequency->EditControl()->SetText(f);
    s.EditCurrent->EditControl()->SetText(i);
    s.ButtonCalc->DoClick();

    Headless->SetInputs(TStr(u), TStr(p), TStr(f), TStr(i));
    Headless->Press();
    const TRectifierOutputs want = Headless->Outputs();
    if (s.EditDiodeVoltage->EditControl()->GetText() != want.DiodeVoltage.view() ||
        s.EditDiodeCurrent->EditControl()->GetText() != want.DiodeCurrent.view() ||
        s.EditCapacitance->EditControl()->GetText() != want.Capacitance.view() ||
        s.EditCapacitorVoltage->EditControl()->GetText() != want.CapacitorVoltage.view()) {
        if (Mismatches++ < 5)
            std::fprintf(stderr, "press %ld (%s | %s | %s | %s): the window differs\n", Done,
                         u.c_str(), p.c_str(), f.c_str(), i.c_str());
    }
    ++Done;
    if (Done == 100)
        RssAfter100 = StatusField("VmRSS:");
}

void SchemeBuilt(TClassMainForm_1237C90& scheme) {
    Headless = std::make_unique<TRectifierNet>();
    Ticker = tk::CreateBackend().NewTimer();
    TClassMainForm_1237C90* s = &scheme;
    Ticker->Start(0, true, [s] {
        if (Done < Presses) {
            PressOnce(*s);
            return;
        }
        Ticker->Stop();
        RssAtEnd = StatusField("VmRSS:");
        tk::Control* main = s->MainForm->Control;
        main->Owner().PostTo(main->GetHandle(), tk::wm::Close, 0, 0);
    });
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1)
        Presses = std::atol(argv[1]);
    if (Presses < 1)
        Presses = 1;
    const char* const programArgv[] = {argv[0], nullptr};
    TProgramOptions options;
    options.SchemeBuilt = &SchemeBuilt;
    const int code = RunProcess(1, programArgv, options);
    Ticker.reset();
    Headless.reset();
    std::printf("presses=%ld rss_kb_after_100=%ld rss_kb_after_%ld=%ld mismatches=%ld\n", Done,
                RssAfter100, Done, RssAtEnd, Mismatches);
    return code != 0 || Mismatches != 0 || Done != Presses ? 1 : 0;
}
