// Starting programs from the real-window tests: tools that run to their end
// (xdotool, xclip, the X11 helpers) and programs under test that run beside
// the test and are killed if they outlive it. No shell is involved unless a
// test asks for one with Capture.
#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace e2e {

// Runs a program (looked up in PATH) to its end with arguments; answers its
// exit code (-1 when it could not run) and, when asked, its standard output;
// `in`, when given, is written to its standard input.
int RunTool(const std::vector<std::string>& argv, std::string* out = nullptr,
            const std::string* in = nullptr);

// Runs a shell command line to its end and answers its standard output;
// `status`, when given, gets its exit code (-1 when it did not exit).
std::string Capture(const std::string& command, int* status = nullptr);
// `text` as one shell word.
std::string ShellQuote(const std::string& text);
// A fresh empty file /tmp/<stem>-XXXXXX; the caller removes it.
std::string TempPath(const char* stem);

// A program under test, running beside the test. What it writes to the
// captured streams goes to a temporary file that Output reads back.
class TProcess {
  public:
    enum class TCapture { Stderr, Stdout, Both };

    // Starts argv[0] (looked up in PATH) with the rest as arguments; `env`
    // adds "NAME=value" entries to the environment.
    explicit TProcess(const std::vector<std::string>& argv,
                      const std::vector<std::string>& env = {},
                      TCapture capture = TCapture::Stderr);
    // The same with the program and its arguments apart.
    TProcess(const std::string& path, const std::vector<std::string>& args,
             const std::vector<std::string>& env = {});
    ~TProcess(); // kills the program if it still runs
    TProcess(const TProcess&) = delete;
    TProcess& operator=(const TProcess&) = delete;

    // False when the program could not be started.
    bool Started() const { return pid_ > 0; }
    // The exit code once the program ended within `seconds`; nullopt while
    // it still runs. A program ended by a signal answers -signal.
    std::optional<int> WaitForExit(double seconds = 10.0);
    bool Running();
    pid_t Pid() const { return pid_; }
    // What the program wrote to the captured streams so far.
    std::string Output() const;
    std::string Stderr() const { return Output(); }

  private:
    pid_t pid_ = -1;
    std::optional<int> code_;
    std::string outPath_;
};

} // namespace e2e
