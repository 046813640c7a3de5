// The x87 unit's control word, on x86 processors only: the one place with
// inline assembly. The calculation itself does not depend on it (TExtended
// computes in integers); the word is set so that any x87 code the compilers
// emit runs in the program's documented environment.
#include "err/err.h"

// noinline: fninit empties the x87 register stack, which is only safe at a
// call boundary where the ABI guarantees that stack holds nothing.
__attribute__((noinline)) void InitFpu() {
    const std::uint16_t word = kFpuControlWord;
    asm volatile("fninit\n\tfldcw %0" : : "m"(word));
}

std::uint16_t FpuControlWord() {
    std::uint16_t word = 0;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}
