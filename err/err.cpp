// The run-time error table, the hooks and the raising paths. The FPU settings
// are in FpuX87.cpp (x86) or FpuNone.cpp (every other processor).
#include "err/err.h"

#include <array>
#include <cstdio>
#include <cstdlib>

// --- run-time error table --------------------------------------------------

namespace {

struct TMapSource {
    std::uint8_t Kind;
    std::uint16_t MessageId; // 0: built when raised
};

// Run-time error numbers 1..24: kind and message id.
constexpr std::array<TMapSource, kExceptMapSize> kMapSource = {{
    {2, kMsgOutOfMemory},     // 1 memory cannot be obtained
    {15, kMsgInvalidPointer}, // 2 invalid block to release or resize
    {6, kMsgDivByZero},       // 3 integer division by zero
    {7, kMsgRangeError},      // 4 range error
    {8, kMsgIntOverflow},     // 5 integer overflow
    {11, kMsgInvalidOp},      // 6 invalid floating-point operation
    {12, kMsgDivByZero},      // 7 floating-point division by zero
    {13, kMsgOverflow},       // 8 floating-point overflow
    {14, kMsgUnderflow},      // 9 floating-point underflow
    {16, kMsgInvalidCast},    // 10 invalid class conversion
    {18, 0},                  // 11 access violation: built from the fault
    {19, kMsgPrivilege},      // 12 privileged instruction
    {21, kMsgControlC},       // 13 control break
    {20, kMsgStackOverflow},  // 14 stack overflow
    {22, kMsgVariant},        // 15..20 variant errors
    {22, kMsgVariant},
    {22, kMsgVariant},
    {22, kMsgVariant},
    {22, kMsgVariant},
    {22, kMsgVariant},
    {25, kMsgAssertionFailed},  // 21 assertion failed
    {4, kMsgExternalException}, // 22 other system fault
    {27, kMsgIntfNotSupported}, // 23 interface not supported
    {32, kMsgSafecall},         // 24 error in a safe-call method
}};

std::array<TExceptMapRec, kExceptMapSize> ExceptMap = [] {
    std::array<TExceptMapRec, kExceptMapSize> map;
    for (std::size_t i = 0; i < map.size(); ++i)
        map[i].ErrorKind = kMapSource[i].Kind;
    return map;
}();

// Fault code -> run-time error number, for codes 0xC0000000..0xC00000FD.
int FaultNumber(std::uint32_t code) {
    if (code < 0xC0000000u || code > 0xC00000FDu)
        return 22;
    switch (code) {
    case kStatusIntDivideByZero:
        return 3;
    case kStatusArrayBounds:
        return 4;
    case kStatusIntOverflow:
        return 5;
    case kStatusFloatInexact:
    case kStatusFloatInvalid:
    case kStatusFloatStackCheck:
        return 6;
    case kStatusFloatDivideByZero:
        return 7;
    case kStatusFloatOverflow:
        return 8;
    case kStatusFloatDenormal:
    case kStatusFloatUnderflow:
        return 9;
    case kStatusAccessViolation:
        return 11;
    case kStatusPrivileged:
        return 12;
    case kStatusStackOverflow:
        return 14;
    default:
        return 22;
    }
}

Exception MapException(int number, const void* address) {
    const TExceptMapRec* rec = ExceptMapEntry(number);
    if (!rec)
        return Exception(0, std::string(), address);
    return Exception(rec->ErrorKind, rec->Message, address);
}

Exception FaultToException(const TFaultRecord& fault) {
    const int number = FaultNumber(fault.Code);
    if (number == 11) {
        const void* target = reinterpret_cast<const void*>(fault.Params[1]);
        const std::string access = LoadMessage(fault.Params[0] != 0 ? kMsgWrite : kMsgRead);
        const TModuleAddress where = LocateAddress(fault.Address);
        if (where.InModule) {
            const std::size_t slash = where.Path.find_last_of("/\\");
            const std::string name =
                slash == std::string::npos ? where.Path : where.Path.substr(slash + 1);
            return Exception(18, LoadMessage(kMsgAccessViolationModule),
                             {fault.Address, name, access, target}, fault.Address);
        }
        return Exception(18, LoadMessage(kMsgAccessViolation), {fault.Address, access, target},
                         fault.Address);
    }
    if (number == 22)
        return Exception(4, ExceptMap[21].Message, {fault.Code}, fault.Address);
    return MapException(number, fault.Address);
}

[[noreturn]] void RaiseRunError(int number, const void* address) {
    throw MapException(number, address);
}

[[noreturn]] void RaiseAssert(std::string_view text, std::string_view file, int line) {
    const std::string shown = text.empty() ? LoadMessage(kMsgAssertionFailed) : std::string(text);
    throw Exception(25, LoadMessage(kMsgAssertError),
                    {shown, file, static_cast<std::int32_t>(line)}, __builtin_return_address(0));
}

[[noreturn]] void ReportUnhandled(const Exception& e, const void* address) {
    ShowErrorReport(e, address);
    ExitHook(1);
    std::abort(); // an exit hook that returns leaves nothing sensible to do
}

void WriteToStderr(const std::string& text) {
    std::fputs(text.c_str(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

[[noreturn]] void DefaultExit(int exitCode) {
    std::exit(exitCode);
}

[[noreturn]] void Fallback(int exitCode, const void* address) {
    ShowFallbackHook(FallbackReportText(exitCode, address));
    ExitHook(exitCode);
    std::abort();
}

} // namespace

const TExceptMapRec* ExceptMapEntry(int number) {
    if (number < 1 || number > kExceptMapSize)
        return nullptr;
    return &ExceptMap[static_cast<std::size_t>(number - 1)];
}

// --- hooks and module lifetime ----------------------------------------------

TRunErrorHook RunErrorHook = nullptr;
TFaultHook FaultHook = nullptr;
TAssertHook AssertHook = nullptr;
TUnhandledHook UnhandledHook = nullptr;

TShowTextHook ShowReportHook = &WriteToStderr;
TShowTextHook ShowFallbackHook = &WriteToStderr;
TExitHook ExitHook = &DefaultExit;

void StartErrorModule() {
    for (std::size_t i = 0; i < ExceptMap.size(); ++i)
        ExceptMap[i].Message =
            kMapSource[i].MessageId ? LoadMessage(kMapSource[i].MessageId, 1023) : std::string();
    RunErrorHook = &RaiseRunError;
    FaultHook = &FaultToException;
    AssertHook = &RaiseAssert;
    UnhandledHook = &ReportUnhandled;
}

void StopErrorModule() {
    RunErrorHook = nullptr;
    FaultHook = nullptr;
    AssertHook = nullptr;
    UnhandledHook = nullptr;
    for (TExceptMapRec& rec : ExceptMap)
        rec.Message.clear();
}

// --- raising ---------------------------------------------------------------

void HandleUnhandled(const Exception& e) {
    if (UnhandledHook) {
        UnhandledHook(e, e.Address);
        std::abort();
    }
    Fallback(217, e.Address);
}

void RaiseFault(const TFaultRecord& fault) {
    // Whatever the interrupted arithmetic left in the unit is discarded.
    InitFpu();
    if (FaultHook) {
        Exception e = FaultHook(fault);
        e.Address = fault.Address;
        throw e;
    }
    Fallback(FallbackExitCode(fault.Code), fault.Address);
}

// noinline, so the return address is the arithmetic that found the fault.
__attribute__((noinline)) void RaiseFloatOverflow() {
    TFaultRecord fault;
    fault.Code = kStatusFloatOverflow;
    fault.Address = __builtin_extract_return_addr(__builtin_return_address(0));
    RaiseFault(fault);
}

__attribute__((noinline)) void RaiseFloatInvalid() {
    TFaultRecord fault;
    fault.Code = kStatusFloatInvalid;
    fault.Address = __builtin_extract_return_addr(__builtin_return_address(0));
    RaiseFault(fault);
}

void RunError(int number, const void* address) {
    if (RunErrorHook) {
        RunErrorHook(number, address);
        std::abort();
    }
    const int code = number == 1 ? 203 : number == 2 ? 204 : number == 4 ? 201 : 255;
    Fallback(code, address);
}

void AssertFailed(std::string_view text, std::string_view file, int line) {
    if (AssertHook) {
        AssertHook(text, file, line);
        std::abort();
    }
    Fallback(227, __builtin_extract_return_addr(__builtin_return_address(0)));
}
