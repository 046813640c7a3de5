// rectifier-faults (tests only): the calculator with one hardware fault
// planted, chosen by the environment variable RECT_FAULT:
//   press-segv     a press of "Расчёт" writes through a bad pointer first
//   press-divide   a press of "Расчёт" divides an integer by zero first
//   shutdown-segv  a module shut down after the error module writes through
//                  a bad pointer (the fallback report's case)
// Anything else (or nothing) runs the calculator unchanged.
#include "app/Process.h"
#include "app/ndMainForm_1237C90.h"
#include "toolkit/Toolkit.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

volatile std::uintptr_t BadAddress = 0x10;
volatile int Zero = 0;
volatile int Numerator = 7;
volatile int Sink = 0;

void WriteThroughBadPointer() {
    *reinterpret_cast<volatile int*>(BadAddress) = 1;
}

void DivideByZero() {
    Sink = Numerator / Zero;
}

void (*PressFault)() = nullptr;

void PlantPressFault(TClassMainForm_1237C90& scheme) {
    tk::Control& button = *scheme.ButtonCalc->Control;
    tk::Notify press = button.OnClick();
    button.SetOnClick([press](tk::Control& c) {
        PressFault();
        if (press)
            press(c);
    });
}

// The program's modules with one more whose shutdown faults; it starts just
// before the error module, so it shuts down just after it.
const std::array<TModule, 6> kFaultyModules = {{
    kProgramModules[0],
    kProgramModules[1],
    kProgramModules[2],
    kProgramModules[3],
    {"faulty", nullptr, &WriteThroughBadPointer},
    kProgramModules[4],
}};

} // namespace

int main(int argc, char** argv) {
    const char* env = std::getenv("RECT_FAULT");
    const std::string_view fault = env ? env : "";
    TProgramOptions options;
    if (fault == "press-segv" || fault == "press-divide") {
        PressFault = fault == "press-segv" ? &WriteThroughBadPointer : &DivideByZero;
        options.SchemeBuilt = &PlantPressFault;
    } else if (fault == "shutdown-segv") {
        options.Modules = kFaultyModules;
    }
    return RunProcess(argc, argv, options);
}
