// rectcalc's process: the same set-up as the window program, in the same
// order, then the command itself. The platform entries (main.cpp,
// win32/wmain.cpp) only turn their arguments into UTF-8 texts.
#include "cli/RectCalc.h"

#include "err/err.h"
#include "share/Share.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <new>

int RectCalcProcess(const std::vector<std::string>& args) {
    InitFpu();
    StartErrorModule();
    EnableLinks();
    std::ios::sync_with_stdio(false);
    int code = kExitFault;
    try {
        code = RunRectCalc(args, std::cin, std::cout, std::cerr);
    } catch (const std::bad_alloc&) {
        std::cerr << "Out of memory\n";
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
    }
    std::cout.flush();
    StopErrorModule();
    return code;
}
