// The process around the program on Windows: the floating-point word first,
// the window program's report boxes, then RunProgram on the command line as
// Windows gives it (GetCommandLineW, split later by the start-up rule).
// Hardware faults need no recovery point here: the error module's fault
// filters (err/win32/ErrFaultWin32.cpp) report them where they happen.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "app/Process.h"
#include "err/err.h"
#include "text/Cp1251.h"

#include <cstdlib>
#include <exception>
#include <string>

// What runs when an exception is not caught at all. The runtime's default
// prints the exception's type name to stderr, which a GUI program does not
// have, and brings in the C++ name demangler (about 60 KB of the .exe) to do
// it. Every exception of the program is reported by the error module before
// this could happen, so plain abort() loses nothing.
namespace __gnu_cxx {
void __verbose_terminate_handler() {
    std::abort();
}
} // namespace __gnu_cxx

int RunProcess(int argc, const char* const* argv, const TProgramOptions& options) {
    (void)argc;
    (void)argv;
    InitFpu();
    static std::string commandLine;
    const wchar_t* wide = GetCommandLineW();
    std::u16string u;
    for (; wide && *wide; ++wide)
        u += static_cast<char16_t>(*wide);
    commandLine = Utf16ToCp1251(u);
    InstallWindowReporting();
    return RunProgram(commandLine, options);
}
