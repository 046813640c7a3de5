/*
 * Checks how a fault signal becomes a fault record, and how a real fault ends in a report and an
 * exit code. The first tests call FaultFromSignal with made-up signal data, so nothing faults in
 * them. The death tests fault for real in a child process: the jump buffer FaultRecovery is
 * filled, the trap is armed, the bad instruction runs, and control returns at the jump point,
 * where the trapped fault is raised as an exception.
 */
#include "app/posix/FaultTrap.h"

#include "err/err.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>

namespace {

// One call of FaultFromSignal and the status it must give. The signal and its code alone do not
// decide: the first and fourth rows are both SIGSEGV with SEGV_MAPERR, and the StackOverflow flag
// makes the difference.
struct TSignalCase {
    const char* Name;
    int Signal;
    int Code;
    bool Write;
    bool StackOverflow;
    std::uint32_t Status;
};

const TSignalCase kSignalCases[] = {
    {"read of a bad address", SIGSEGV, SEGV_MAPERR, false, false, kStatusAccessViolation},
    {"write to a read-only page", SIGSEGV, SEGV_ACCERR, true, false, kStatusAccessViolation},
    {"bus error", SIGBUS, BUS_ADRERR, false, false, kStatusAccessViolation},
    {"running off the stack", SIGSEGV, SEGV_MAPERR, true, true, kStatusStackOverflow},
    {"integer division by zero", SIGFPE, FPE_INTDIV, false, false, kStatusIntDivideByZero},
    {"integer overflow", SIGFPE, FPE_INTOVF, false, false, kStatusIntOverflow},
    {"float division by zero", SIGFPE, FPE_FLTDIV, false, false, kStatusFloatDivideByZero},
    {"float overflow", SIGFPE, FPE_FLTOVF, false, false, kStatusFloatOverflow},
    {"float underflow", SIGFPE, FPE_FLTUND, false, false, kStatusFloatUnderflow},
    {"float inexact", SIGFPE, FPE_FLTRES, false, false, kStatusFloatInexact},
    {"float invalid", SIGFPE, FPE_FLTINV, false, false, kStatusFloatInvalid},
    {"subscript out of range", SIGFPE, FPE_FLTSUB, false, false, kStatusArrayBounds},
    {"privileged opcode", SIGILL, ILL_PRVOPC, false, false, kStatusPrivileged},
    {"privileged register", SIGILL, ILL_PRVREG, false, false, kStatusPrivileged},
    {"illegal opcode", SIGILL, ILL_ILLOPC, false, false, 0xC000001D},
};

TEST(FaultTrapTest, SignalsMapToThePlatformFaultCodes) {
    // Two different addresses, so that a record mixing up the instruction and the data address
    // fails.
    int data = 0;
    const void* pc = &kSignalCases;
    for (const TSignalCase& c : kSignalCases) {
        SCOPED_TRACE(c.Name);
        const TFaultRecord f =
            FaultFromSignal(c.Signal, c.Code, &data, pc, c.Write, c.StackOverflow);
        EXPECT_EQ(f.Code, c.Status);
        EXPECT_EQ(f.Address, pc); // the faulting instruction
        // An access violation carries two parameters: 1 for a write or 0 for a read, then the data
        // address. The stack overflow row also has Write set, but its status keeps it out of this
        // check.
        if (c.Status == kStatusAccessViolation) {
            EXPECT_EQ(f.NumParams, 2u);
            EXPECT_EQ(f.Params[0], c.Write ? 1u : 0u);
            EXPECT_EQ(f.Params[1], reinterpret_cast<std::uintptr_t>(&data));
        }
    }
}

TEST(FaultTrapTest, WithoutAnInstructionAddressTheDataAddressIsReported) {
    int data = 0;
    EXPECT_EQ(FaultFromSignal(SIGSEGV, SEGV_MAPERR, &data, nullptr, false, false).Address, &data);
}

#if defined(__SANITIZE_ADDRESS__)
// GCC defines a macro, Clang answers __has_feature. The test for the latter is nested because a
// preprocessor without it cannot parse the call.
#define RECT_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RECT_UNDER_ASAN 1
#endif
#endif

// A real fault in a child process, reported the way the program does it.
// The default error outputs write to stderr and end with std::exit.
enum class TFault { NullWrite, IntDivide };

// Volatile, so the compiler must do the write and the division at run time and cannot drop or fold
// them as undefined behaviour. The report prints this address as 00000010.
volatile std::uintptr_t BadAddress = 0x10;
volatile int Zero = 0;
volatile int Numerator = 7;

[[noreturn]] void FaultAndReport(TFault kind, bool errorModule) {
    if (errorModule)
        StartErrorModule();
    // The direct call returns 0 and skips the block; the jump after a fault returns here with
    // another value. The 1 saves the signal mask, so that the jump restores it and the fault
    // signal does not stay blocked.
    if (sigsetjmp(FaultRecovery, 1) != 0) {
        try {
            RaiseFault(TrappedFault());
        } catch (const Exception& e) {
            HandleUnhandled(e);
        }
    }
    int here = 0;
    // Armed only after sigsetjmp has filled the buffer; a fault before that would have no place to
    // return to.
    ArmFaultTrap(&here);
    if (kind == TFault::NullWrite)
        *reinterpret_cast<volatile int*>(BadAddress) = 1;
    else
        std::fprintf(stderr, "%d\n", Numerator / Zero);
    // No test expects 99, so a fault that fails to happen shows up as a wrong exit code.
    std::exit(99); // not reached
}

TEST(FaultTrapDeathTest, AnAccessViolationEndsInTheReportAndExitCodeOne) {
#ifdef RECT_UNDER_ASAN
    GTEST_SKIP() << "the sanitizer owns the fault signals";
#endif
#ifdef RECT_UNDER_EMULATOR
    GTEST_SKIP() << "a threadsafe death test starts the program again, without the emulator";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Both the exit code and the text on stderr must match. The module and the code address vary
    // from run to run and are matched loosely; the data address is fixed by BadAddress.
    EXPECT_EXIT(FaultAndReport(TFault::NullWrite, true), ::testing::ExitedWithCode(1),
                "Exception Exception in module .* at [0-9A-F]{8}\\.\n"
                "Access violation at address [0-9A-F]{8,16} in module '.*'\\. Write of address "
                "00000010");
}

TEST(FaultTrapDeathTest, AnIntegerDivisionByZeroEndsInItsReport) {
#ifdef RECT_UNDER_ASAN
    GTEST_SKIP() << "the sanitizer owns the fault signals";
#endif
#ifdef RECT_UNDER_EMULATOR
    GTEST_SKIP() << "a threadsafe death test starts the program again, without the emulator";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(FaultAndReport(TFault::IntDivide, true), ::testing::ExitedWithCode(1),
                "\nDivision by zero");
}

TEST(FaultTrapDeathTest, OutsideTheErrorModuleTheFallbackEndsWithItsCode) {
#ifdef RECT_UNDER_ASAN
    GTEST_SKIP() << "the sanitizer owns the fault signals";
#endif
#ifdef RECT_UNDER_EMULATOR
    GTEST_SKIP() << "a threadsafe death test starts the program again, without the emulator";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Without StartErrorModule the fault kind picks the code: 216 for the bad write, 200 for the
    // division. The anchors require this one line to be all that stderr holds.
    EXPECT_EXIT(FaultAndReport(TFault::NullWrite, false), ::testing::ExitedWithCode(216),
                "^Runtime error 216 at [0-9A-F]{8}\n$");
    EXPECT_EXIT(FaultAndReport(TFault::IntDivide, false), ::testing::ExitedWithCode(200),
                "^Runtime error 200 at [0-9A-F]{8}\n$");
}

TEST(FaultTrapDeathTest, AFaultWithNothingArmedEndsAtOnce) {
#ifdef RECT_UNDER_ASAN
    GTEST_SKIP() << "the sanitizer owns the fault signals";
#endif
#ifdef RECT_UNDER_EMULATOR
    GTEST_SKIP() << "a threadsafe death test starts the program again, without the emulator";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // This block never calls sigsetjmp, so after disarming there is no valid jump point, and the
    // fault has to end the process directly.
    EXPECT_EXIT(
        {
            int here = 0;
            ArmFaultTrap(&here);
            DisarmFaultTrap();
            *reinterpret_cast<volatile int*>(BadAddress) = 1;
        },
        ::testing::ExitedWithCode(216), "^Runtime error 216 at [0-9A-F]{8}\n$");
}

} // namespace
