// rectcalc: the calculator on a terminal and in scripts. It drives the very
// same network as the window (TRectifierNet) and prints exactly the texts the
// output boxes would show. Input and output are UTF-8; the network sees
// Windows-1251 bytes. The process set-up (FPU word, error module, live links)
// is the caller's: see main.cpp.
#pragma once

#include "cli/Extras.h"
#include "cli/Language.h"

#include <cstddef>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class TRectifierNet;

// Exit codes.
constexpr int kExitOk = 0;
constexpr int kExitFault = 1; // a calculation faulted (or a batch line was wrong)
constexpr int kExitUsage = 2;
constexpr int kExitStream = 3; // standard output could not be written, or input read

// What an output or input throws when the system refuses a write, a flush or
// a read: the command stops at once, what was written before stays, and the
// process ends with kExitStream after printing what().
class TStreamError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// "rectcalc: cannot write standard output: ..." for the errno value of a
// failed write (writing true) or read; the common causes in words of our
// own, so every build prints the same text.
std::string StreamErrorText(bool writing, int error);

// The whole process around RunRectCalc: floating-point word, error module,
// live links, then the command on the standard streams. args excludes the
// program name; the result is the exit code.
// language is the one the platform's locale asks for, until --lang says
// otherwise.
int RectCalcProcess(const std::vector<std::string>& args, TLanguage language);

// Where rectcalc writes. The program's are thin layers over the C files
// (RectCalcProcess.cpp), so it carries no stream or locale machinery. The
// one for standard output throws TStreamError when a write or a flush fails;
// the one for standard error drops what it cannot write.
class TOutput {
  public:
    virtual void Write(std::string_view bytes) = 0;
    virtual void Flush() = 0;

  protected:
    ~TOutput() = default;
};

// Where --batch reads: Read returns the bytes at hand (at least one, up to
// size), waiting only when there are none; 0 at the end of the input. A
// failed read throws TStreamError: it is no end of the input.
class TInput {
  public:
    virtual std::size_t Read(char* buffer, std::size_t size) = 0;

  protected:
    ~TInput() = default;
};

// Runs one invocation; args excludes the program name. Before reading input
// and before writing to err, out is flushed, so a terminal sees each answer
// at once and a shared file gets every warning after its result line.
// language is the captions' language without --lang; Russian unless the
// caller read the locale, so the calls in tests are the same everywhere.
int RunRectCalc(const std::vector<std::string>& args, TInput& in, TOutput& out, TOutput& err,
                TLanguage language = TLanguage::Russian);

// The same on standard streams, for callers that have them at hand
// (RectCalcStreams.cpp; the program itself does not link it). A stream that
// goes bad ends the command as in the program: its message on err, and
// kExitStream.
int RunRectCalc(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                std::ostream& err, TLanguage language = TLanguage::Russian);

// A command line as rectcalc reads it: its switches, the file names of
// --waveform and --plot ("-" for standard output), the options of the added
// rows and the inputs, in the order given.
struct TCommandLine {
    bool Batch = false, Quiet = false, Json = false, Help = false, Version = false;
    std::string Waveform, Plot;
    TExtraOptions Extras; // its Language is the one to start from
    std::vector<std::string> Inputs;
};

// Reads args (without the program's name) into line: "" when they make a
// command, else the message of the wrong usage (without "rectcalc: " and the
// usage text). Stops at --help and --version, as the command does.
std::string ReadCommandLine(const std::vector<std::string>& args, TCommandLine& line);

// One line of --batch: four tab-separated UTF-8 inputs (a trailing CR is
// ignored) -> four tab-separated outputs, or "ERROR\t<message>". Sets ok to
// false for an ERROR line.
std::string RunBatchLine(TRectifierNet& net, std::string_view line, bool& ok);

// The same with the rows of --parts and --ripple appended (values only, tab-
// separated; nothing on an ERROR line) and the warnings of the line, without
// prefix, added to warnings.
std::string RunBatchLine(TRectifierNet& net, std::string_view line, bool& ok,
                         const TExtraOptions& options, std::vector<std::string>& warnings);
