// Hardware faults as Windows reports them, turned into the error module's
// report. A vectored handler takes the fault codes of the run-time error
// table when the faulting instruction lies in the program itself; an
// unhandled-exception filter takes the same codes from anywhere else once no
// frame wanted them. C++ throws and informational exceptions pass by.
// The report is made where the fault is caught, without unwinding: the
// interrupted work is abandoned and the process ends after the report.
// Installed before main by a static object of this file, so faults before
// the error module starts and after it stopped get the fallback box.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "err/err.h"

namespace {

bool IsHardwareFault(DWORD code) {
    switch (code) {
    case kStatusAccessViolation:
    case kStatusArrayBounds:
    case kStatusFloatDenormal:
    case kStatusFloatDivideByZero:
    case kStatusFloatInexact:
    case kStatusFloatInvalid:
    case kStatusFloatOverflow:
    case kStatusFloatStackCheck:
    case kStatusFloatUnderflow:
    case kStatusIntDivideByZero:
    case kStatusIntOverflow:
    case kStatusPrivileged:
    case kStatusStackOverflow:
        return true;
    default:
        return false;
    }
}

bool InProgramImage(const void* address) {
    MEMORY_BASIC_INFORMATION mbi{};
    return VirtualQuery(address, &mbi, sizeof mbi) == sizeof mbi &&
           mbi.AllocationBase == static_cast<void*>(GetModuleHandleW(nullptr));
}

// A second fault while the first is being reported ends the process at once.
volatile LONG reporting = 0;

[[noreturn]] void Report(const EXCEPTION_RECORD& rec) {
    TFaultRecord fault;
    fault.Code = rec.ExceptionCode;
    fault.Address = rec.ExceptionAddress;
    fault.NumParams = rec.NumberParameters;
    for (DWORD i = 0; i < rec.NumberParameters && i < 2; ++i)
        fault.Params[i] = rec.ExceptionInformation[i];
    if (InterlockedExchange(&reporting, 1) != 0)
        TerminateProcess(GetCurrentProcess(), static_cast<UINT>(FallbackExitCode(fault.Code)));
    try {
        RaiseFault(fault); // reloads the FPU; throws FaultHook's Exception, or the fallback
    } catch (const Exception& e) {
        HandleUnhandled(e);
    }
    TerminateProcess(GetCurrentProcess(), 255);
    for (;;) {
    }
}

LONG CALLBACK OnVectored(EXCEPTION_POINTERS* info) {
    const EXCEPTION_RECORD& rec = *info->ExceptionRecord;
    if (!IsHardwareFault(rec.ExceptionCode) || !InProgramImage(rec.ExceptionAddress))
        return EXCEPTION_CONTINUE_SEARCH;
    Report(rec);
}

LONG WINAPI OnUnhandled(EXCEPTION_POINTERS* info) {
    const EXCEPTION_RECORD& rec = *info->ExceptionRecord;
    if (!IsHardwareFault(rec.ExceptionCode))
        return EXCEPTION_CONTINUE_SEARCH;
    Report(rec);
}

struct InstallFaultFilters {
    InstallFaultFilters() {
        // Room for the report after a stack overflow.
        ULONG guarantee = 64 * 1024;
        SetThreadStackGuarantee(&guarantee);
        AddVectoredExceptionHandler(1, &OnVectored);
        SetUnhandledExceptionFilter(&OnUnhandled);
    }
};

} // namespace

// Referenced from LocateAddress's file so that this object is linked in.
extern const bool kWin32FaultFiltersInstalled;
const bool kWin32FaultFiltersInstalled = [] {
    static InstallFaultFilters install;
    return true;
}();
