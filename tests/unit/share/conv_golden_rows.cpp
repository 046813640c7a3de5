// Writes reader/printer golden rows: one text per input line in, one row out
// (see ConvGolden.h). tests/data/make-golden.py feeds it.
#include "ConvGolden.h"

#include <iostream>

int main() {
    InitFpu();
    StartErrorModule();
    EnableLinks();
    std::string line;
    while (std::getline(std::cin, line))
        std::cout << ConvGoldenRow(line) << '\n';
    StopErrorModule();
    return 0;
}
