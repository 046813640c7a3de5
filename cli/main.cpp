// rectcalc's entry on POSIX systems: the arguments are already UTF-8.
#include "cli/RectCalc.h"

int main(int argc, char** argv) {
    return RectCalcProcess(std::vector<std::string>(argv + 1, argv + argc));
}
