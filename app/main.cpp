// rectifier: the calculator window.
#include "app/Process.h"

int main(int argc, char** argv) {
    return RunProcess(argc, argv);
}
