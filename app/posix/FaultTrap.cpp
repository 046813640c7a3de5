/*
 * Converts a caught signal into a TFaultRecord and either hands it back to normal code or ends the
 * process. ArmFaultTrap stores the stack bounds, installs OnFault once and sets the flags; OnFault
 * builds the record through FaultFromSignal, with InStackGuard picking out stack overflows. While
 * armed, the first fault goes into Trapped and control jumps to FaultRecovery, whose sigsetjmp
 * must therefore have run before arming. Otherwise DieNow writes its line and exits.
 */
#include "app/posix/FaultTrap.h"

#include <signal.h>
#include <sys/resource.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdint>

sigjmp_buf FaultRecovery;

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};

// Everything the handler touches is plain static data.
volatile sig_atomic_t Armed = 0;
// Set by the first trapped fault and cleared only by the next ArmFaultTrap, so a fault during
// reporting cannot jump back again.
volatile sig_atomic_t Handling = 0;
TFaultRecord Trapped;
std::uintptr_t StackTop = 0;
std::uintptr_t StackLimit = 0;
bool Installed = false;

constexpr std::uint32_t kStatusIllegalInstruction = 0xC000001D;

// How far below the stack's limit a fault still counts as running off it.
constexpr std::uintptr_t kGuardSlack = 256 * 1024;

alignas(16) unsigned char AltStack[64 * 1024];

// Tests for a window of kGuardSlack either side of the lowest stack address. With StackTop
// 0x7FFFF000 and an 8 MiB limit, low is 0x7F7FF000, and addresses from 0x7F7BF000 up to just below
// 0x7F83F000 count. Unknown bounds, or a limit that would wrap the subtraction, give false.
bool InStackGuard(const void* address) {
    const auto a = reinterpret_cast<std::uintptr_t>(address);
    if (StackTop == 0 || StackLimit == 0 || StackLimit >= StackTop)
        return false;
    // The stack's real top lies a little above stackTop (arguments and
    // environment), so its lowest page does too.
    const std::uintptr_t low = StackTop - StackLimit;
    return a < low + kGuardSlack && a + kGuardSlack >= low;
}

// Async-signal-safe: the fallback line with the raw instruction address.
[[noreturn]] void DieNow(const TFaultRecord& fault) {
    const int code = FallbackExitCode(fault.Code);
    char line[] = "Runtime error 000 at 00000000\n";
    // Digits are patched in place because stdio formatting is not async-signal-safe; code 216
    // fills indexes 14 to 16 with 2, 1, 6.
    line[14] = static_cast<char>('0' + code / 100 % 10);
    line[15] = static_cast<char>('0' + code / 10 % 10);
    line[16] = static_cast<char>('0' + code % 10);
    // Only the low 32 bits fit the eight hex places, filled from the right: 0x401A2C prints as
    // 00401A2C.
    auto pc = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(fault.Address));
    for (int i = 28; i >= 21; --i, pc >>= 4)
        line[i] = "0123456789ABCDEF"[pc & 15u];
    ssize_t ignored = ::write(2, line, sizeof line - 1);
    (void)ignored;
    ::_exit(code);
}

void OnFault(int signal, siginfo_t* info, void* context) {
    const void* pc = nullptr;
    bool write = false;
#if defined(__x86_64__)
    const auto* uc = static_cast<const ucontext_t*>(context);
    pc = reinterpret_cast<const void*>(uc->uc_mcontext.gregs[REG_RIP]);
    // Page-fault error code: bit 1 is set for a write access.
    write = (uc->uc_mcontext.gregs[REG_ERR] & 2) != 0;
#elif defined(__i386__)
    const auto* uc = static_cast<const ucontext_t*>(context);
    pc = reinterpret_cast<const void*>(uc->uc_mcontext.gregs[REG_EIP]);
    write = (uc->uc_mcontext.gregs[REG_ERR] & 2) != 0;
#else
    (void)context;
#endif
    const TFaultRecord fault = FaultFromSignal(signal, info->si_code, info->si_addr, pc, write,
                                               signal == SIGSEGV && InStackGuard(info->si_addr));
    if (!Armed || Handling)
        DieNow(fault);
    Handling = 1;
    // Must be complete before the jump, since the recovery code reads it through TrappedFault.
    Trapped = fault;
    siglongjmp(FaultRecovery, 1);
}

void Install() {
    if (Installed)
        return;
    Installed = true;
    stack_t alt{};
    alt.ss_sp = AltStack;
    alt.ss_size = sizeof AltStack;
    ::sigaltstack(&alt, nullptr);
    struct sigaction action {};
    action.sa_sigaction = &OnFault;
    // SA_ONSTACK lets the handler run when the main stack is exhausted; SA_NODEFER lets a fault
    // inside the handler enter it again and reach DieNow.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (int s : kSignals)
        ::sigaction(s, &action, nullptr);
}

} // namespace

TFaultRecord FaultFromSignal(int signal, int code, const void* address, const void* pc, bool write,
                             bool stackOverflow) {
    TFaultRecord fault;
    // Without a program counter from the context, the data address stands in.
    fault.Address = pc ? pc : address;
    switch (signal) {
    case SIGSEGV:
    case SIGBUS:
        if (stackOverflow) {
            fault.Code = kStatusStackOverflow;
            break;
        }
        fault.Code = kStatusAccessViolation;
        // A write to address 0x10 gives Params 1 and 0x10; a read gives 0 and 0x10.
        fault.NumParams = 2;
        fault.Params[0] = write ? 1 : 0;
        fault.Params[1] = reinterpret_cast<std::uintptr_t>(address);
        break;
    case SIGILL:
        fault.Code = code == ILL_PRVOPC || code == ILL_PRVREG ? kStatusPrivileged
                                                              : kStatusIllegalInstruction;
        break;
    case SIGFPE:
        switch (code) {
        case FPE_INTDIV:
            fault.Code = kStatusIntDivideByZero;
            break;
        case FPE_INTOVF:
            fault.Code = kStatusIntOverflow;
            break;
        case FPE_FLTDIV:
            fault.Code = kStatusFloatDivideByZero;
            break;
        case FPE_FLTOVF:
            fault.Code = kStatusFloatOverflow;
            break;
        case FPE_FLTUND:
            fault.Code = kStatusFloatUnderflow;
            break;
        case FPE_FLTRES:
            fault.Code = kStatusFloatInexact;
            break;
        case FPE_FLTSUB:
            fault.Code = kStatusArrayBounds;
            break;
        default:
            fault.Code = kStatusFloatInvalid;
            break; // FPE_FLTINV and the unnamed
        }
        break;
    default:
        fault.Code = 0;
        break;
    }
    return fault;
}

void ArmFaultTrap(const void* stackTop) {
    StackTop = reinterpret_cast<std::uintptr_t>(stackTop);
    rlimit limit{};
    // An unlimited stack leaves StackLimit at its initial 0, so overflows are then reported as
    // access violations.
    if (::getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        StackLimit = static_cast<std::uintptr_t>(limit.rlim_cur);
    Install();
    Handling = 0;
    // Set last, once bounds and handlers are ready.
    Armed = 1;
}

void DisarmFaultTrap() {
    // The handlers stay installed; OnFault now takes the DieNow path.
    Armed = 0;
}

const TFaultRecord& TrappedFault() {
    return Trapped;
}
