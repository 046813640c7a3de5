// rectifier: the calculator window.
#include "app/Process.h"

#include <cstdlib>

int main(int argc, char** argv) {
    // exit() rather than a return: in the browser build the loop suspends
    // main's stack, so only an explicit exit tells the page the program ended.
    std::exit(RunProcess(argc, argv));
}
