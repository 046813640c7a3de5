// The process in the browser. There are no signals: a trap of the WebAssembly
// code stops the program where it happens and the page shows that it ended,
// so there is no fault trap and no recovery point (sigsetjmp) to arm; the
// rest is the desktop's order.
#include "app/CommandLine.h"
#include "app/Process.h"
#include "err/err.h"

#include <string>

int RunProcess(int argc, const char* const* argv, const TProgramOptions& options) {
    InitFpu();
    static std::string commandLine;
    commandLine = BuildCommandLine(argc, argv);
    InstallWindowReporting();
    return RunProgram(commandLine, options);
}
