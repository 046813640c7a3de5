#include "app/Process.h"

#include "app/CommandLine.h"
#include "app/posix/FaultTrap.h"
#include "err/err.h"

#include <csetjmp>
#include <string>

namespace {

// Reached by the fault handler's jump: the interrupted work is abandoned and
// the fault is reported as the error module says (RaiseFault reloads the
// FPU and throws FaultHook's Exception, or takes the fallback path).
[[noreturn]] void ReportTrappedFault() {
    try {
        RaiseFault(TrappedFault());
    } catch (const Exception& e) {
        HandleUnhandled(e);
    }
}

} // namespace

int RunProcess(int argc, const char* const* argv, const TProgramOptions& options) {
    InitFpu();
    static std::string commandLine;
    commandLine = BuildCommandLine(argc, argv);
    InstallWindowReporting();
    // This frame stays below everything the program runs, so the jump back
    // here from a fault handler is valid until it returns.
    if (sigsetjmp(FaultRecovery, 1) != 0)
        ReportTrappedFault();
    ArmFaultTrap(__builtin_frame_address(0));
    const int code = RunProgram(commandLine, options);
    DisarmFaultTrap();
    return code;
}
