// The process around the program: the floating-point word first, the fault
// trap with its recovery point, the window program's report boxes, then
// RunProgram on the command line rebuilt from argv. main() is this call.
#pragma once

#include "app/Program.h"

int RunProcess(int argc, const char* const* argv, const TProgramOptions& options = {});
