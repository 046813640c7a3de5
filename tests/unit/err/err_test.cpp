// The error module: FPU word, message formatting, the run-time error table,
// the hooks' lifetime, report texts and the fallback path, all observed
// through recording hooks instead of boxes and process exits.
#include "../share/CoreFixture.h"

#include "resources/Messages.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Where the kernel mapped the object that holds an address, read from
// /proc/self/maps without asking the loader: its file and the start of its
// mapping at file offset 0, which is where it was loaded.
struct TMapped {
    // Spelled as the kernel prints it; the report test compares it with the reported path by file
    // identity, not by text.
    std::string Path;
    std::uintptr_t Base = 0;
};

// Works in two passes, because the mapping that holds the address need not be the object's first
// one. Code is often mapped from a later file offset: with offset 0 at 0x400000 and code at
// 0x401000, an address of 0x401234 is found in the second mapping, yet the base returned is
// 0x400000. The result is empty if no file mapping holds the address or if that file has no
// mapping at offset 0.
std::optional<TMapped> MappedObjectOf(const void* address) {
    struct TLine {
        std::uintptr_t Start, End, FileOffset;
        std::string Path;
    };
    std::vector<TLine> lines;
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        // start-end perms offset dev inode path
        std::istringstream in(line);
        std::string range, perms, offset, dev, inode, path;
        in >> range >> perms >> offset >> dev >> inode;
        // std::ws skips the padding before the path, and getline keeps spaces inside it. Anonymous
        // mappings have no path, so the string stays empty.
        std::getline(in >> std::ws, path);
        const std::size_t dash = range.find('-');
        // Drops anonymous memory and kernel names such as [heap] or [stack]; only names that start
        // with a slash belong to files.
        if (dash == std::string::npos || path.empty() || path.front() != '/')
            continue;
        // The three numbers are printed in hexadecimal without a 0x prefix, so the base has to be
        // given as 16.
        lines.push_back({std::strtoull(range.substr(0, dash).c_str(), nullptr, 16),
                         std::strtoull(range.substr(dash + 1).c_str(), nullptr, 16),
                         std::strtoull(offset.c_str(), nullptr, 16), path});
    }
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    for (const TLine& held : lines) {
        // End is exclusive: an address equal to it belongs to the next mapping, if there is one.
        if (at < held.Start || at >= held.End)
            continue;
        for (const TLine& first : lines)
            if (first.Path == held.Path && first.FileOffset == 0)
                return TMapped{held.Path, first.Start};
    }
    return std::nullopt;
}

// The error module's outputs are recorded: reports and fallback boxes are
// kept, and the exit hook throws instead of ending the process.
class ErrTest : public CoreGlobalsTest {
  protected:
    // The base fixture is set up first. The error module is deliberately left stopped, so a test
    // that needs the hooks calls StartErrorModule itself, and the others see the state before the
    // start or the fallback path.
    void SetUp() override {
        CoreGlobalsTest::SetUp();
        InitFpu();
        RecordReports();
    }
    // Runs in the reverse order of SetUp. It also follows tests that never started the module or
    // have already stopped it, so StopErrorModule has to tolerate a call with nothing to stop.
    void TearDown() override {
        StopErrorModule();
        CoreGlobalsTest::TearDown();
    }
    static std::string ProgramPath() {
        char buf[PATH_MAX];
        // readlink writes no terminating zero, so the string is built from the returned length. A
        // failure returns -1 and yields an empty path.
        const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
        return std::string(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
    }
};

TEST_F(ErrTest, FpuWordIsExtendedPrecisionNearestAllMasked) {
    EXPECT_EQ(FpuControlWord(), kFpuControlWord);
    EXPECT_EQ(FpuControlWord() & 0x0300, 0x0300); // 64-bit significand
    EXPECT_EQ(FpuControlWord() & 0x0C00, 0x0000); // round to nearest
    EXPECT_EQ(FpuControlWord() & 0x003F, 0x003F); // every fault masked
#if defined(__x86_64__) || defined(__i386__)
    // Differs from the expected word at least in the precision bits: 0x027F & 0x0300 is 0x0200, a
    // 53-bit significand. Loading it first proves that InitFpu really writes the word and does not
    // merely find it already right.
    const std::uint16_t other = 0x027F;
    asm volatile("fldcw %0" : : "m"(other));
    EXPECT_EQ(FpuControlWord(), other);
    InitFpu();
    EXPECT_EQ(FpuControlWord(), kFpuControlWord);
#endif
}

TEST_F(ErrTest, FormatTextFollowsTheWvsprintfRules) {
    // The last rows fix the odd cases: a missing argument prints as nothing for %s and as 0 for
    // %d, an unknown conversion prints its own letter, and a lone % at the end vanishes. %p gives
    // eight upper-case digits without a prefix, while %#x adds 0x.
    const struct {
        const char* Format;
        // Initialising the array directly keeps the storage behind these lists alive as long as
        // rows. Moving the rows into a std::vector would leave the lists pointing at storage that
        // is gone.
        std::initializer_list<FmtArg> Args;
        std::string Text;
    } rows[] = {
        {"%s (%s, line %d)", {"x", "f.cpp", 12}, "x (f.cpp, line 12)"},
        {"%d|%i|%u", {-5, 7, 4000000000u}, "-5|7|4000000000"},
        {"External exception %x", {0xC0000001u}, "External exception c0000001"},
        {"%X %#x", {0xABu, 0xABu}, "AB 0xab"},
        {"at %p.", {reinterpret_cast<const void*>(0xA1B2)}, "at 0000A1B2."},
        {"[%5d][%-4d][%05d][%.2s]", {42, 7, -3, "abc"}, "[   42][7   ][-0003][ab]"},
        {"100%% %c", {65}, "100% A"},
        {"%s and %d", {}, " and 0"},
        {"%q", {}, "q"},
        {"tail %", {}, "tail "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Format);
        EXPECT_EQ(FormatText(row.Format, row.Args), row.Text);
    }
    const std::string big(5000, 'a');
    // The limit of 1023 characters counts the finished text, whether it comes from arguments
    // (10000 characters here) or from the format's own letters (5000 below). Longer text is cut,
    // not refused.
    EXPECT_EQ(FormatText("%s%s", {big, big}).size(), 1023u);
    EXPECT_EQ(FormatText(big, {}).size(), 1023u);
}

TEST_F(ErrTest, ExceptionCarriesKindMessageAndAddress) {
    // The short constructor takes a finished message and leaves Address null; the longer one below
    // formats its arguments into the message and stores the address it is given.
    const Exception plain(13, "Floating point overflow");
    EXPECT_EQ(plain.ErrorKind, 13);
    EXPECT_STREQ(plain.what(), "Floating point overflow");
    EXPECT_EQ(plain.Address, nullptr);
    int here = 0;
    const Exception formatted(4, "External exception %x", {0xC0000001u}, &here);
    EXPECT_EQ(formatted.Message, "External exception c0000001");
    EXPECT_EQ(formatted.Address, &here);
}

TEST_F(ErrTest, MessageTableHoldsEveryId) {
    int count = 0;
    const TMessageRec* table = MessageTable(count);
    EXPECT_EQ(count, 23);
    // Ids must rise strictly, which also rules out duplicates. A new message has to go in at its
    // sorted place, and the count above has to change with it.
    for (int i = 1; i < count; ++i)
        EXPECT_LT(table[i - 1].Id, table[i].Id);
    // Templates come back unformatted, with their % conversions intact for a later formatting
    // step.
    EXPECT_EQ(LoadMessage(kMsgExceptionReport), "Exception %s in module %s at %p.\n%s%s");
    EXPECT_EQ(LoadMessage(kMsgOverflow), "Floating point overflow");
    // The second argument limits the length: the first 8 characters of the overflow text are
    // "Floating".
    EXPECT_EQ(LoadMessage(kMsgOverflow, 8), "Floating");
    EXPECT_EQ(LoadMessage(65519), "");
}

TEST_F(ErrTest, HooksLiveOnlyBetweenStartAndStop) {
    EXPECT_EQ(RunErrorHook, nullptr);
    EXPECT_EQ(FaultHook, nullptr);
    EXPECT_EQ(AssertHook, nullptr);
    EXPECT_EQ(UnhandledHook, nullptr);
    // The map entry can be looked up before the start, but its text is still empty.
    // StartErrorModule fills it in and StopErrorModule empties it again, so code that reads
    // Message depends on the module running.
    EXPECT_EQ(ExceptMapEntry(8)->Message, "");
    StartErrorModule();
    EXPECT_NE(RunErrorHook, nullptr);
    EXPECT_NE(FaultHook, nullptr);
    EXPECT_NE(AssertHook, nullptr);
    EXPECT_NE(UnhandledHook, nullptr);
    EXPECT_EQ(ExceptMapEntry(8)->Message, "Floating point overflow");
    StopErrorModule();
    EXPECT_EQ(FaultHook, nullptr);
    EXPECT_EQ(UnhandledHook, nullptr);
    EXPECT_EQ(ExceptMapEntry(8)->Message, "");
}

TEST_F(ErrTest, ExceptMapHasItsTwentyFourEntries) {
    StartErrorModule();
    // Entries 15 and 20 are the two ends of a run with the same kind and text; 16 to 19 are not
    // checked. Entry 11 has no fixed text, as the message for kind 18 is built from the fault's
    // addresses. Entry 22 keeps its %x for the code to be filled in.
    const struct {
        int Number;
        std::uint8_t Kind;
        const char* Message;
    } rows[] = {
        {1, 2, "Out of memory"},
        {2, 15, "Invalid pointer operation"},
        {3, 6, "Division by zero"},
        {4, 7, "Range check error"},
        {5, 8, "Integer overflow"},
        {6, 11, "Invalid floating point operation"},
        {7, 12, "Division by zero"},
        {8, 13, "Floating point overflow"},
        {9, 14, "Floating point underflow"},
        {10, 16, "Invalid class typecast"},
        {11, 18, ""},
        {12, 19, "Privileged instruction"},
        {13, 21, "^C"},
        {14, 20, "Stack overflow"},
        {15, 22, "EVariant"},
        {20, 22, "EVariant"},
        {21, 25, "Assertion failed"},
        {22, 4, "External exception %x"},
        {23, 27, "Interface not supported"},
        {24, 32, "Exception in safecall method"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Number);
        const TExceptMapRec* rec = ExceptMapEntry(row.Number);
        ASSERT_NE(rec, nullptr);
        EXPECT_EQ(rec->ErrorKind, row.Kind);
        EXPECT_EQ(rec->Message, row.Message);
    }
    // Numbers start at 1, so 0 and 25 are the nearest values outside the table, and both give null
    // rather than a neighbouring entry.
    EXPECT_EQ(ExceptMapEntry(0), nullptr);
    EXPECT_EQ(ExceptMapEntry(25), nullptr);
}

TEST_F(ErrTest, FaultHookTurnsFaultCodesIntoExceptions) {
    StartErrorModule();
    // Several codes share one kind: inexact and stack check count as invalid operation, denormal
    // as underflow. The last three rows have no kind of their own and fall back to kind 4, with
    // the code printed in lower-case hex.
    const struct {
        std::uint32_t Code;
        std::uint8_t Kind;
        const char* Message;
    } rows[] = {
        {kStatusFloatOverflow, 13, "Floating point overflow"},
        {kStatusFloatInvalid, 11, "Invalid floating point operation"},
        {kStatusFloatInexact, 11, "Invalid floating point operation"},
        {kStatusFloatStackCheck, 11, "Invalid floating point operation"},
        {kStatusFloatDivideByZero, 12, "Division by zero"},
        {kStatusFloatUnderflow, 14, "Floating point underflow"},
        {kStatusFloatDenormal, 14, "Floating point underflow"},
        {kStatusIntDivideByZero, 6, "Division by zero"},
        {kStatusArrayBounds, 7, "Range check error"},
        {kStatusIntOverflow, 8, "Integer overflow"},
        {kStatusPrivileged, 19, "Privileged instruction"},
        {kStatusStackOverflow, 20, "Stack overflow"},
        {0xC0000001u, 4, "External exception c0000001"},
        {0xC00000FEu, 4, "External exception c00000fe"},
        {0xE06D7363u, 4, "External exception e06d7363"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Code);
        TFaultRecord fault;
        fault.Code = row.Code;
        // The hook returns the exception instead of throwing it, so the result can be examined
        // without a catch.
        const Exception e = FaultHook(fault);
        EXPECT_EQ(e.ErrorKind, row.Kind);
        EXPECT_EQ(e.Message, row.Message);
    }
}

TEST_F(ErrTest, AccessViolationNamesTheModuleWhenThereIsOne) {
    StartErrorModule();
    TFaultRecord fault;
    fault.Code = kStatusAccessViolation;
    fault.NumParams = 2;
    // The first parameter tells the kind of access, 1 for a write and 0 for a read; the second is
    // the address that was touched. Address, set below, is where the faulting code was.
    fault.Params[0] = 1;
    fault.Params[1] = 0x10;
    fault.Address = reinterpret_cast<const void*>(&FormatText); // inside this program
    // The message carries the bare file name. If the path had no slash, npos + 1 would wrap to 0
    // and keep the whole string.
    const std::string exe = ProgramPath().substr(ProgramPath().find_last_of('/') + 1);
    Exception e = FaultHook(fault);
    EXPECT_EQ(e.ErrorKind, 18);
    // Only this part is compared, because the address printed before it depends on where the
    // program was loaded.
    EXPECT_NE(e.Message.find("in module '" + exe + "'. Write of address 00000010"),
              std::string::npos)
        << e.Message;

    fault.Params[0] = 0;
    // No module holds 0x1234, so the text leaves out the module clause and can be compared whole.
    fault.Address = reinterpret_cast<const void*>(0x1234);
    e = FaultHook(fault);
    EXPECT_EQ(e.Message, "Access violation at address 00001234. Read of address 00000010");
}

TEST_F(ErrTest, RunErrorAndAssertRaiseThroughTheirHooks) {
    StartErrorModule();
    // Run-time error 1 leads to map entry 1, which supplies kind 2 and its text.
    auto fault = CatchFault([] { RunError(1, nullptr); });
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->ErrorKind, 2);
    EXPECT_EQ(fault->Message, "Out of memory");

    fault = CatchFault([] { AssertFailed("count > 0", "ndHub.cpp", 17); });
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->ErrorKind, 25);
    EXPECT_EQ(fault->Message, "count > 0 (ndHub.cpp, line 17)");
    // An empty assertion text is replaced by the message of entry 21; the file and line are
    // appended either way.
    fault = CatchFault([] { AssertFailed("", "a.cpp", 3); });
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->Message, "Assertion failed (a.cpp, line 3)");
}

// The offset is the address less the load address of the object that holds
// it, here taken from the kernel's mappings rather than from the loader.
TEST_F(ErrTest, ReportNamesTheModuleAndTheOffset) {
    StartErrorModule();
    const auto fault = CatchFault([] { (void)StrToReal("1e309"); });
    ASSERT_TRUE(fault.has_value());
    const struct {
        const char* Name;
        const void* Address;
    } rows[] = {
        {"the overflow in this program", fault->Address},
        {"a function of the C library", reinterpret_cast<const void*>(&::abort)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        const std::optional<TMapped> mapped = MappedObjectOf(row.Address);
        ASSERT_TRUE(mapped.has_value()) << "no mapping of a file holds " << row.Address;
        char offset[32];
        // Matches the eight upper-case digits that %p prints in the report.
        std::snprintf(offset, sizeof offset, "%08lX",
                      static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(row.Address) -
                                                 mapped->Base));
        const std::string report = BuildErrorReport(*fault, row.Address);
        // The first "Exception" is the template's own word; the second fills its first %s.
        const std::string head = "Exception Exception in module ";
        const std::string tail = std::string(" at ") + offset + ".\nFloating point overflow";
        ASSERT_EQ(report.substr(0, head.size()), head) << report;
        // Without this check a report shorter than both parts would make the unsigned subtractions
        // below wrap around.
        ASSERT_GE(report.size(), head.size() + tail.size()) << report;
        EXPECT_EQ(report.substr(report.size() - tail.size()), tail) << report;
        // The loader may name a library by a path through a link; it must be
        // the same file.
        const std::string path =
            report.substr(head.size(), report.size() - head.size() - tail.size());
        EXPECT_TRUE(std::filesystem::equivalent(path, mapped->Path))
            << path << " against " << mapped->Path;
    }
    EXPECT_EQ(LocateAddress(fault->Address).Path, ProgramPath());
}

TEST_F(ErrTest, ReportOutsideEveryModuleUsesTheProgramAndAddressLess4096) {
    const Exception e(13, "Floating point overflow");
    // 0xB1B2 less 4096 (0x1000) is 0xA1B2, the value expected in the report.
    const void* outside = reinterpret_cast<const void*>(0xB1B2);
    EXPECT_EQ(BuildErrorReport(e, outside), "Exception Exception in module " + ProgramPath() +
                                                " at 0000A1B2.\nFloating point overflow");
    const Exception huge(13, std::string(3000, 'x'));
    EXPECT_EQ(BuildErrorReport(huge, outside).size(), 1023u);
}

TEST_F(ErrTest, UnhandledExceptionIsReportedOnceAndEndsWithCodeOne) {
    StartErrorModule();
    const auto fault = CatchFault([] { (void)StrToReal("1e309"); });
    ASSERT_TRUE(fault.has_value());
    // The recording exit hook throws, so control returns here with the exit code and the recorded
    // reports can still be read.
    EXPECT_EQ(ExitCodeOf([&] { HandleUnhandled(*fault); }), 1);
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0], BuildErrorReport(*fault, fault->Address));
    EXPECT_TRUE(FallbackBoxes().empty());
}

TEST_F(ErrTest, WithoutTheModuleFaultsTakeTheFallbackPath) {
    // Nothing has started the module here, so each row ends in one fallback box and its own exit
    // code. The numbers given to RunError are not the codes shown: 1 ends as 203, 2 as 204 and 4
    // as 201.
    const struct {
        const char* Name;
        void (*Raise)();
        int Code;
    } rows[] = {
        {"overflow", [] { (void)StrToReal("1e309"); }, 205},
        {"invalid", [] { (void)RoundToInt(1e19); }, 207},
        {"exception object", [] { HandleUnhandled(Exception(13, "x")); }, 217},
        {"out of memory", [] { RunError(1, nullptr); }, 203},
        {"invalid pointer", [] { RunError(2, nullptr); }, 204},
        {"range", [] { RunError(4, nullptr); }, 201},
        {"assertion", [] { AssertFailed("", "f", 1); }, 227},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        // Boxes pile up across rows; without clearing them the size check would fail from the
        // second row on.
        FallbackBoxes().clear();
        EXPECT_EQ(ExitCodeOf(row.Raise), row.Code);
        ASSERT_EQ(FallbackBoxes().size(), 1u);
        // "Runtime error " has 14 characters, the code 3 and " at " 4, which makes 21. Eight
        // address digits bring the total to 29.
        EXPECT_EQ(FallbackBoxes()[0].substr(0, 21),
                  "Runtime error " + std::to_string(row.Code) + " at ");
        EXPECT_EQ(FallbackBoxes()[0].size(), 29u);
        EXPECT_TRUE(Reports().empty());
    }
    // Before the module starts and after it stops alike.
    StartErrorModule();
    StopErrorModule();
    EXPECT_EQ(ExitCodeOf([] { (void)StrToReal("1e-5000"); }), 205);
}

TEST_F(ErrTest, FallbackTextFillsTheTemplate) {
    // The text shows the address less 4096, so adding 4096 here brings back 1A2B. The code is
    // padded with blanks to three places, as the 5 below shows.
    EXPECT_EQ(FallbackReportText(216, reinterpret_cast<const void*>(0x1A2B + 4096)),
              "Runtime error 216 at 00001A2B");
    EXPECT_EQ(FallbackReportText(5, reinterpret_cast<const void*>(4096)),
              "Runtime error   5 at 00000000");
}

TEST_F(ErrTest, FallbackExitCodes) {
    // Codes that share a cause share an exit code, such as both divisions by zero with 200. A code
    // without an entry ends with 255.
    const struct {
        std::uint32_t Code;
        int Exit;
    } rows[] = {
        {kStatusAccessViolation, 216},
        {kStatusArrayBounds, 201},
        {kStatusFloatDenormal, 206},
        {kStatusFloatUnderflow, 206},
        {kStatusFloatDivideByZero, 200},
        {kStatusIntDivideByZero, 200},
        {kStatusFloatInexact, 207},
        {kStatusFloatInvalid, 207},
        {kStatusFloatStackCheck, 207},
        {kStatusFloatOverflow, 205},
        {kStatusIntOverflow, 215},
        {kStatusPrivileged, 218},
        {kStatusStackOverflow, 202},
        {kStatusControlCExit, 217},
        {0xC0000001u, 255},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Code);
        EXPECT_EQ(FallbackExitCode(row.Code), row.Exit);
    }
}

} // namespace
