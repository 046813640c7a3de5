// A small driver for the calculator's real window in the robustness tests:
// starts build/bin/rectifier (optionally under a wrapper such as strace),
// finds its window, types, pastes through the clipboard (xclip, then
// Ctrl+V), presses "Расчёт", reads a box back through the clipboard and
// waits for the process to end. Controls are found by their names in the
// layout table. Every wait polls with a generous bound; none sleeps blindly.
#pragma once

#include "app/Layout.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace robust {

inline constexpr auto kBound = std::chrono::seconds(30);
inline const std::string kMainTitle = "Расчёт выпрямителя"; // as X shows it (UTF-8)
inline const std::string kErrorTitle = "Error";
// What the clipboard holds before a copy; no box of these tests holds it.
inline const std::string kMarker = "<<rectifier test: nothing copied yet>>";

inline bool WaitFor(const std::function<bool()>& condition,
                    std::chrono::milliseconds bound = kBound) {
    const auto end = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return condition();
}

inline std::string Capture(const std::string& cmd) {
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[65536];
        std::size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        pclose(p);
    }
    return out;
}

inline std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

inline std::string TempPath(const char* stem) {
    std::string name = std::string("/tmp/") + stem + "-XXXXXX";
    const int fd = mkstemp(name.data());
    if (fd >= 0)
        close(fd);
    return name;
}

class CalculatorWindow {
  public:
    ~CalculatorWindow() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (!log_.empty())
            std::remove(log_.c_str());
    }

    // Runs wrapper... PROGRAM args..., its output into a log file.
    ::testing::AssertionResult Start(const std::vector<std::string>& args,
                                     const std::vector<std::string>& wrapper = {}) {
        log_ = TempPath("rectifier-log");
        std::vector<std::string> all = wrapper;
        all.push_back(RECTIFIER_PROGRAM);
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log_.c_str(), O_WRONLY | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const int rc = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0)
            return ::testing::AssertionFailure() << "cannot start " << all.front();
        return ::testing::AssertionSuccess();
    }

    // Waits for a window of that title; remembers the main window's id.
    ::testing::AssertionResult WaitForWindow(const std::string& title) {
        const std::string found = Capture(std::string(X11FIND_PROGRAM) + " --timeout " +
                                          std::to_string(kBound.count()) + " " + Quote(title));
        if (found.empty())
            return ::testing::AssertionFailure() << "no window \"" << title << "\"; log: " << Log();
        if (title == kMainTitle)
            window_ = found.substr(0, found.find(' '));
        return ::testing::AssertionSuccess();
    }
    // Gives the keyboard focus to the window of that title (no window
    // manager runs under Xvfb to do it).
    void FocusWindow(const std::string& title) const {
        const std::string found =
            Capture(std::string(X11FIND_PROGRAM) + " --timeout 5 " + Quote(title));
        Capture("xdotool windowfocus --sync " + found.substr(0, found.find(' ')));
    }
    bool WindowShown(const std::string& title) const {
        return !Capture(std::string(X11FIND_PROGRAM) + " --timeout 0 " + Quote(title)).empty();
    }

    void Click(const char* control) const {
        const TLayoutEntry* e = FindLayoutEntry(control);
        EXPECT_NE(e, nullptr) << control;
        if (!e)
            return;
        Capture("xdotool mousemove --window " + window_ + " " +
                std::to_string(e->Left + e->Width / 2) + " " +
                std::to_string(e->Top + e->Height / 2) + " click 1");
    }
    static void Keys(const std::string& keys) {
        Capture("xdotool key --clearmodifiers --delay 20 " + keys);
    }
    void TypeInto(const char* box, const std::string& text) const {
        Click(box);
        Keys("ctrl+a BackSpace");
        Capture("xdotool type --delay 10 " + Quote(text));
    }
    // Puts the bytes on the clipboard (xclip serves them) and pastes them
    // over the box's whole text.
    void PasteInto(const char* box, const std::string& bytes) const {
        const std::string file = TempPath("rectifier-paste");
        std::ofstream(file, std::ios::binary) << bytes;
        Capture("xclip -selection clipboard -i " + Quote(file) + " >/dev/null 2>&1");
        std::remove(file.c_str());
        Click(box);
        Keys("ctrl+a ctrl+v");
    }
    // The box's whole text, copied out through the clipboard. A marker goes
    // on the clipboard first, and the copy counts once the clipboard holds
    // something else: reading right after Ctrl+C could still see the old
    // text. An empty box copies nothing: nullopt when no copy came in time.
    std::optional<std::string> TryRead(const char* box, std::chrono::milliseconds bound) const {
        if (!PutMarker())
            return std::nullopt;
        Click(box);
        Keys("ctrl+a ctrl+c");
        std::string text;
        if (!WaitFor([&] { return Clipboard(text) && text != kMarker; }, bound))
            return std::nullopt;
        return text;
    }
    // As TryRead, for a box that must hold text: a copy that never comes is
    // a failure of the test, not an empty text.
    std::string Read(const char* box) const {
        const std::optional<std::string> text = TryRead(box, kBound);
        if (!text) {
            ADD_FAILURE() << "copying the text of " << box << " did not reach the clipboard within "
                          << kBound.count() << " s";
            return {};
        }
        return *text;
    }
    // Each try waits a few seconds for its copy (the box may still be empty);
    // the whole wait has the usual bound.
    bool WaitForText(const char* box, const std::string& expected) const {
        return WaitFor([&] {
            const std::optional<std::string> text = TryRead(box, std::chrono::seconds(5));
            return text && *text == expected;
        });
    }
    void Press() const { Click("ButtonCalc"); }

    // The clipboard's text; false when it could not be fetched (no owner yet,
    // or the owner did not answer).
    static bool Clipboard(std::string& text) {
        text.clear();
        FILE* p = popen("xclip -o -selection clipboard 2>/dev/null", "r");
        if (!p)
            return false;
        char buf[65536];
        std::size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            text.append(buf, n);
        return pclose(p) == 0;
    }
    // Puts the marker on the clipboard and waits until xclip serves it.
    static bool PutMarker() {
        Capture("printf %s " + Quote(kMarker) + " | xclip -selection clipboard -i >/dev/null 2>&1");
        std::string text;
        if (WaitFor([&] { return Clipboard(text) && text == kMarker; }))
            return true;
        ADD_FAILURE() << "the clipboard marker did not arrive within " << kBound.count() << " s";
        return false;
    }

    bool Exited(int& code) {
        if (exited_) {
            code = code_;
            return true;
        }
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) != pid_)
            return false;
        exited_ = true;
        code_ = code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return true;
    }
    // The process's exit code, or -1 when it is still running after the bound.
    int WaitForExit() {
        int code = -1;
        WaitFor([&] { return Exited(code); });
        return code;
    }
    void CloseMainWindow() const { Capture(std::string(X11CLOSE_PROGRAM) + " --id " + window_); }

    std::string Log() const {
        std::ifstream in(log_);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    pid_t Pid() const { return pid_; }

  private:
    pid_t pid_ = 0;
    bool exited_ = false;
    int code_ = -1;
    std::string log_;
    std::string window_;
};

inline bool HaveDisplay() {
    return std::getenv("DISPLAY") != nullptr;
}

} // namespace robust
