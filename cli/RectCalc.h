// rectcalc: the calculator on a terminal and in scripts. It drives the very
// same network as the window (TRectifierNet) and prints exactly the texts the
// output boxes would show. Input and output are UTF-8; the network sees
// Windows-1251 bytes. The process set-up (FPU word, error module, live links)
// is the caller's: see main.cpp.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

class TRectifierNet;
struct TExtraOptions;

// Exit codes.
constexpr int kExitOk = 0;
constexpr int kExitFault = 1; // a calculation faulted (or a batch line was wrong)
constexpr int kExitUsage = 2;

// The whole process around RunRectCalc: floating-point word, error module,
// live links, then the command on the standard streams. args excludes the
// program name; the result is the exit code.
int RectCalcProcess(const std::vector<std::string>& args);

// Runs one invocation; args excludes the program name.
int RunRectCalc(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                std::ostream& err);

// One line of --batch: four tab-separated UTF-8 inputs (a trailing CR is
// ignored) -> four tab-separated outputs, or "ERROR\t<message>". Sets ok to
// false for an ERROR line.
std::string RunBatchLine(TRectifierNet& net, std::string_view line, bool& ok);

// The same with the rows of --parts and --ripple appended (values only, tab-
// separated; nothing on an ERROR line) and the warnings of the line, without
// prefix, added to warnings.
std::string RunBatchLine(TRectifierNet& net, std::string_view line, bool& ok,
                         const TExtraOptions& options, std::vector<std::string>& warnings);
