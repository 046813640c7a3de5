// No side effects: under strace, a whole session (type, press, close) and the
// "/ih" information box open no file for writing, create, rename or remove
// nothing in the file system, and open no socket but the one display
// connection.
#include "tests/e2e/hostile_window.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

using robust::CalculatorWindow;

// The trace lines that break the rule, each with the reason.
std::vector<std::string> FindSideEffects(const std::string& traceFile) {
    // The call name and a write flag must stand on the same line, so openat(AT_FDCWD,
    // "/etc/fonts", O_RDONLY|O_CLOEXEC) passes and the same call with O_RDWR is reported. The
    // result after the call is not looked at: a refused attempt counts too.
    static const std::regex open(
        R"(\b(open|openat|openat2)\(.*(O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_APPEND))");
    // The word boundary and the bracket pin the whole call name: readlink( does not match through
    // its ending "link".
    static const std::regex mutate(
        R"(\b(creat|mkdir|mkdirat|rename|renameat|renameat2|unlink|unlinkat|link|linkat|symlink|symlinkat|truncate|chmod|fchmodat|chown|lchown|fchownat|utime|utimes|utimensat|mknod|mknodat)\()");
    // A local socket passes here; where it leads is judged by its connect line below.
    static const std::regex socket(R"(\bsocket\((?!AF_UNIX))");
    static const std::regex connect(R"(\bconnect\()");
    // The optional @ is how strace marks an abstract socket name, so both forms of the display's
    // address match.
    static const std::regex display(R"(sun_path=@?"/tmp/\.X11-unix/X[0-9]+")");
    static const std::regex server(R"(\b(bind|listen|accept|accept4)\()");
    std::vector<std::string> found;
    std::ifstream in(traceFile);
    std::string line;
    while (std::getline(in, line)) {
        // One report per line, under the first rule that matches.
        if (std::regex_search(line, open))
            found.push_back("opened for writing: " + line);
        else if (std::regex_search(line, mutate))
            found.push_back("changed the file system: " + line);
        else if (std::regex_search(line, socket))
            found.push_back("a socket other than a local one: " + line);
        else if (std::regex_search(line, connect) && !std::regex_search(line, display))
            found.push_back("connected elsewhere than the display: " + line);
        else if (std::regex_search(line, server))
            found.push_back("served a socket: " + line);
    }
    return found;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines)
        all += l + "\n";
    return all;
}

class SideEffects : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!e2e::HaveDisplay())
            GTEST_SKIP() << "no X display: run under tests/e2e/with-xvfb.sh";
        if (robust::Capture("command -v strace").empty())
            GTEST_SKIP() << "strace is not installed";
        trace_ = robust::TempPath("rectifier-trace");
    }
    // Runs after a skip in SetUp as well, when there is no trace to remove; the result is ignored.
    void TearDown() override { std::remove(trace_.c_str()); }

    // Start appends the program after these words, so the trace path must stay last, right behind
    // -o. That option also keeps the trace out of the output that Log() returns; -f follows child
    // processes and threads.
    std::vector<std::string> Strace() const {
        return {"strace", "-f",  "-qq", "-s", "256", "-e", "trace=%file,%network,creat",
                "-o",     trace_};
    }
    // The trace must show the program ran (so an empty trace cannot pass).
    void ExpectTraced(const std::string& what) const {
        std::ifstream in(trace_);
        const std::string all{std::istreambuf_iterator<char>(in), {}};
        EXPECT_NE(all.find(what), std::string::npos) << all.substr(0, 2000);
    }

    std::string trace_;
    CalculatorWindow app_;
};

TEST_F(SideEffects, AWholeSessionWritesNothingAndTalksOnlyToTheDisplay) {
    ASSERT_TRUE(app_.Start({}, Strace()));
    ASSERT_TRUE(app_.WaitForWindow(robust::kMainTitle));
    app_.TypeInto("EditVoltage", "12");
    app_.TypeInto("EditRipple", "5");
    app_.TypeInto("EditFrequency", "50");
    app_.TypeInto("EditCurrent", "1");
    app_.Press();
    // The result on display proves the calculation ran before the window is closed.
    ASSERT_TRUE(app_.WaitForText("EditDiodeVoltage", "18"));
    app_.CloseMainWindow();
    // strace ends with the traced program's own exit code, and the trace is read only after that,
    // when it is complete.
    ASSERT_EQ(app_.WaitForExit(), 0) << app_.Log();
    ExpectTraced("X11-unix");
    const auto found = FindSideEffects(trace_);
    EXPECT_TRUE(found.empty()) << Joined(found);
}

TEST_F(SideEffects, TheInformationSwitchWritesNothing) {
    ASSERT_TRUE(app_.Start({"/ih"}, Strace()));
    ASSERT_TRUE(app_.WaitForWindow("Nodra Info"));
    app_.FocusWindow("Nodra Info");
    // WaitForWindow keeps an id only for the main title, so this box is closed by key, not by
    // CloseMainWindow.
    CalculatorWindow::Keys("Return");
    ASSERT_EQ(app_.WaitForExit(), 0) << app_.Log();
    ExpectTraced("X11-unix");
    const auto found = FindSideEffects(trace_);
    EXPECT_TRUE(found.empty()) << Joined(found);
}

} // namespace
