// faultprobe.exe: the error module's Windows fault filters on their own, for
// run-wine-tests.sh. Each mode makes one fault (or one that must pass by);
// the report and the fallback text go to stdout, one line each, and the
// process ends with the exit code the error module chose. Before them comes
// one line "modules <program> <msvcrt.dll>", the load addresses in hex as the
// system's module handles give them, so that the script can check the
// report's offset against the faulting address on its own.
//
//   faultprobe.exe MODE [before]
// MODE: read (a read of address 0), write (a write to address 0), divide (an
// integer division by zero), system (a fault inside the C library), throw
// (a C++ exception caught by the program: passes by, exit code 0).
// With "before" the fault comes while the error module is not started, so
// the fallback text and its exit code are used.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "err/err.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

void Print(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

[[noreturn]] void Exit(int code) {
    std::fflush(stdout);
    std::_Exit(code);
}

// volatile, so that the compiler keeps the faulting access.
volatile int* volatile gNull = nullptr;
volatile int gZero = 0;
volatile int gSink = 0;

} // namespace

int main(int argc, char** argv) {
    InitFpu();
    ShowReportHook = &Print;
    ShowFallbackHook = &Print;
    ExitHook = &Exit;
    const std::string mode = argc > 1 ? argv[1] : "";
    const bool before = argc > 2 && std::string(argv[2]) == "before";
    if (!before)
        StartErrorModule();
    std::printf("modules %" PRIXPTR " %" PRIXPTR "\n",
                reinterpret_cast<std::uintptr_t>(GetModuleHandleW(nullptr)),
                reinterpret_cast<std::uintptr_t>(GetModuleHandleW(L"msvcrt.dll")));
    std::fflush(stdout);
    if (mode == "read") {
        gSink = *gNull;
    } else if (mode == "write") {
        *gNull = 1;
    } else if (mode == "divide") {
        gSink = 7 / gZero;
    } else if (mode == "system") {
        // Called through a pointer, so that the library's own code faults.
        void* (*volatile fill)(void*, int, std::size_t) = &std::memset;
        fill(const_cast<int*>(gNull), 0, 16);
    } else if (mode == "throw") {
        try {
            throw std::runtime_error("passes by");
        } catch (const std::exception& e) {
            Print(std::string("caught: ") + e.what());
        }
    } else {
        std::fputs("usage: faultprobe.exe read|write|divide|system|throw [before]\n", stderr);
        return 2;
    }
    StopErrorModule();
    return 0;
}
