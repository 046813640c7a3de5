// Processors without an x87 unit: there is no control word to set, and the
// calculation (TExtended, in integers) needs none. The default environment
// already rounds to nearest with every floating-point fault masked.
#include "err/err.h"

void InitFpu() {}

// What the program would have set: callers compare against kFpuControlWord.
std::uint16_t FpuControlWord() {
    return kFpuControlWord;
}
