// rectcalc entry: the same process set-up as the window program, in the same
// order, then the command itself.
#include "cli/RectCalc.h"

#include "err/err.h"
#include "share/Share.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <new>

int main(int argc, char** argv) {
    InitFpu();
    StartErrorModule();
    EnableLinks();
    std::ios::sync_with_stdio(false);
    int code = kExitFault;
    try {
        code = RunRectCalc(std::vector<std::string>(argv + 1, argv + argc), std::cin, std::cout,
                           std::cerr);
    } catch (const std::bad_alloc&) {
        std::cerr << "Out of memory\n";
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
    }
    std::cout.flush();
    StopErrorModule();
    return code;
}
