// err: how run-time faults reach the user. Holds the floating-point
// environment, the one exception class, the table that maps run-time error
// numbers to exceptions, the four process-wide hooks, the report text and the
// fallback used outside the module's lifetime.
// It shows nothing itself: showing a report and ending the process go through
// replaceable function pointers (stderr and exit by default), so the window
// program installs a message box and tests record instead. No GUI here.
#pragma once

#include <cstdint>
#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>

// --- floating-point environment --------------------------------------------

// 64-bit significand, round to nearest, every fault masked: the arithmetic
// detects its faults explicitly (see RaiseFpuFault), never by processor traps.
constexpr std::uint16_t kFpuControlWord = 0x137F;

// On x86, resets the x87 unit and loads kFpuControlWord; elsewhere there is
// nothing to set. The program entry calls it first thing, and the fault path
// calls it again before reporting.
void InitFpu();
std::uint16_t FpuControlWord();

// --- exceptions ------------------------------------------------------------

// One argument of a wvsprintf-style format: %s text, %d/%i/%u decimal,
// %x/%X hexadecimal, %p an address as (at least) eight upper-case hex digits.
class FmtArg {
  public:
    FmtArg(const char* s) : IsText(true), Text(s ? s : "") {}
    FmtArg(std::string_view s) : IsText(true), Text(s) {}
    FmtArg(const std::string& s) : IsText(true), Text(s) {}
    FmtArg(std::int32_t v) : Number(static_cast<std::uint32_t>(v)), Signed(v) {}
    FmtArg(std::uint32_t v) : Number(v), Signed(static_cast<std::int64_t>(v)) {}
    FmtArg(const void* p) : Number(reinterpret_cast<std::uintptr_t>(p)) {}
    FmtArg(std::uint64_t v) : Number(v), Signed(static_cast<std::int64_t>(v)) {}

    bool IsText = false;
    std::string_view Text;
    std::uint64_t Number = 0;
    std::int64_t Signed = 0;
};

// The formatted text, cut at 1023 characters. A missing argument counts as
// an empty text or 0.
std::string FormatText(std::string_view format, std::initializer_list<FmtArg> args);

// The one exception class of the program: a classification number, the text
// the report shows, and the address of the call that failed.
class Exception : public std::exception {
  public:
    Exception(std::uint8_t kind, std::string message, const void* address = nullptr);
    Exception(std::uint8_t kind, std::string_view format, std::initializer_list<FmtArg> args,
              const void* address = nullptr);

    const char* what() const noexcept override { return Message.c_str(); }

    std::uint8_t ErrorKind = 0;
    std::string Message;
    const void* Address = nullptr;
};

// --- message table ---------------------------------------------------------

// String ids of the program's message table.
enum : std::uint16_t {
    kMsgAccessViolation = 65504, // "Access violation at address %p. %s of address %p"
    kMsgStackOverflow = 65505,
    kMsgControlC = 65506,
    kMsgPrivilege = 65507,
    kMsgExceptionReport = 65508, // "Exception %s in module %s at %p.\n%s%s"
    kMsgVariant = 65509,
    kMsgRead = 65510,
    kMsgWrite = 65511,
    kMsgExternalException = 65512, // "External exception %x"
    kMsgAssertionFailed = 65513,
    kMsgIntfNotSupported = 65514,
    kMsgSafecall = 65515,
    kMsgAssertError = 65516,           // "%s (%s, line %d)"
    kMsgAccessViolationModule = 65517, // "... in module '%s'. %s of address %p"
    kMsgOutOfMemory = 65520,
    kMsgDivByZero = 65528,
    kMsgRangeError = 65529,
    kMsgIntOverflow = 65530,
    kMsgInvalidOp = 65531,
    kMsgOverflow = 65532,
    kMsgUnderflow = 65533,
    kMsgInvalidPointer = 65534,
    kMsgInvalidCast = 65535,
};

// The text of a message id, at most maxChars characters; empty when the
// table has no such id. The only way this module reads its strings, so a
// platform with a real string table replaces just this function's body.
std::string LoadMessage(std::uint16_t id, std::size_t maxChars = 1023);

// One entry of the run-time error table (numbers 1 to 24).
struct TExceptMapRec {
    std::uint8_t ErrorKind = 0;
    std::string Message;
};
constexpr int kExceptMapSize = 24;
// The entry for a run-time error number, or nullptr outside 1..24. The
// messages are empty until the module starts.
const TExceptMapRec* ExceptMapEntry(int number);

// --- hooks -----------------------------------------------------------------

// The system's description of a hardware fault.
struct TFaultRecord {
    std::uint32_t Code = 0;
    const void* Address = nullptr;
    std::uint32_t NumParams = 0;
    std::uintptr_t Params[2] = {0, 0}; // access violation: write flag, address
};

constexpr std::uint32_t kStatusAccessViolation = 0xC0000005;
constexpr std::uint32_t kStatusArrayBounds = 0xC000008C;
constexpr std::uint32_t kStatusFloatDenormal = 0xC000008D;
constexpr std::uint32_t kStatusFloatDivideByZero = 0xC000008E;
constexpr std::uint32_t kStatusFloatInexact = 0xC000008F;
constexpr std::uint32_t kStatusFloatInvalid = 0xC0000090;
constexpr std::uint32_t kStatusFloatOverflow = 0xC0000091;
constexpr std::uint32_t kStatusFloatStackCheck = 0xC0000092;
constexpr std::uint32_t kStatusFloatUnderflow = 0xC0000093;
constexpr std::uint32_t kStatusIntDivideByZero = 0xC0000094;
constexpr std::uint32_t kStatusIntOverflow = 0xC0000095;
constexpr std::uint32_t kStatusPrivileged = 0xC0000096;
constexpr std::uint32_t kStatusStackOverflow = 0xC00000FD;
constexpr std::uint32_t kStatusControlCExit = 0xC000013A;

// Raises the Exception of a run-time error number at address.
using TRunErrorHook = void (*)(int number, const void* address);
// Turns a hardware fault into its Exception.
using TFaultHook = Exception (*)(const TFaultRecord& fault);
// Raises the Exception of a failed consistency check.
using TAssertHook = void (*)(std::string_view text, std::string_view file, int line);
// Reports an exception nobody handled and ends the process with exit code 1.
using TUnhandledHook = void (*)(const Exception& e, const void* address);

// Empty until StartErrorModule, emptied again by StopErrorModule.
extern TRunErrorHook RunErrorHook;
extern TFaultHook FaultHook;
extern TAssertHook AssertHook;
extern TUnhandledHook UnhandledHook;

// Loads the messages of the table, then installs the four hooks.
void StartErrorModule();
// Empties the hooks, then releases the messages.
void StopErrorModule();

// --- outputs (replaceable) -------------------------------------------------

using TShowTextHook = void (*)(const std::string& text);
// Ends the process. Must not return: a test's replacement throws instead.
using TExitHook = void (*)(int exitCode);

// Shows a report of ShowErrorReport (default: the text on stderr).
extern TShowTextHook ShowReportHook;
// Shows the fallback box text "Runtime error NNN at XXXXXXXX" (default: stderr).
extern TShowTextHook ShowFallbackHook;
// Default: std::exit.
extern TExitHook ExitHook;

// --- reporting -------------------------------------------------------------

// "Exception Exception in module <path> at <offset>.\n<message>", at most
// 1023 characters. The module is the one whose memory holds address; outside
// every module, the program file and address - 4096.
std::string BuildErrorReport(const Exception& e, const void* address);
void ShowErrorReport(const Exception& e, const void* address);

// "Runtime error     at 00000000" filled with the exit code and the offset.
std::string FallbackReportText(int exitCode, const void* address);
// Exit code of the fallback path for a hardware fault code.
int FallbackExitCode(std::uint32_t faultCode);

// Where the module path and offset of an address come from (for the report
// and the fallback text).
struct TModuleAddress {
    std::string Path;
    std::uintptr_t Offset = 0;
    bool InModule = false; // false: Path is the program file, Offset address - 4096
};
TModuleAddress LocateAddress(const void* address);

// The outermost handler: reports e through UnhandledHook (exit code 1), or,
// outside the module's lifetime, through the fallback (exit code 217).
[[noreturn]] void HandleUnhandled(const Exception& e);

// Raises a hardware fault found by the arithmetic at address: reloads the
// FPU, and when FaultHook is installed throws its Exception; otherwise takes
// the fallback path with the fault's exit code.
[[noreturn]] void RaiseFault(const TFaultRecord& fault);
// The arithmetic's faults, with the caller's address as the faulting address.
[[noreturn]] void RaiseFloatOverflow();
[[noreturn]] void RaiseFloatInvalid();

// Run-time errors and consistency checks from the program itself; without
// their hooks they take the fallback path (203, 204, 201; 227).
[[noreturn]] void RunError(int number, const void* address);
[[noreturn]] void AssertFailed(std::string_view text, std::string_view file, int line);
