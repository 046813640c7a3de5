// A small driver for the calculator's real window in the robustness tests:
// starts build/bin/rectifier (optionally under a wrapper such as strace),
// finds its window, types, pastes through the clipboard (xclip, then
// Ctrl+V), presses "Расчёт", reads a box back through the clipboard and
// waits for the process to end. Controls are found by their names in the
// layout table. Waiting, starting programs and the clipboard are the shared
// helpers of tests/support.
#pragma once

#include "Clipboard.h"
#include "Spawn.h"
#include "Wait.h"
#include "app/Layout.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace robust {

inline constexpr auto kBound = std::chrono::seconds(30);
inline const std::string kMainTitle = "Расчёт выпрямителя"; // as X shows it (UTF-8)
inline const std::string kErrorTitle = "Error";

inline bool WaitFor(const std::function<bool()>& condition,
                    std::chrono::milliseconds bound = kBound) {
    return e2e::WaitFor(condition, std::chrono::duration<double>(bound).count());
}

using e2e::Capture;
using e2e::TempPath;
inline std::string Quote(const std::string& s) {
    return e2e::ShellQuote(s);
}

class CalculatorWindow {
  public:
    // Runs wrapper... PROGRAM args..., its output into a log.
    ::testing::AssertionResult Start(const std::vector<std::string>& args,
                                     const std::vector<std::string>& wrapper = {}) {
        std::vector<std::string> all = wrapper;
        all.push_back(RECTIFIER_PROGRAM);
        all.insert(all.end(), args.begin(), args.end());
        process_ = std::make_unique<e2e::TProcess>(all, std::vector<std::string>{},
                                                   e2e::TProcess::TCapture::Both);
        if (!process_->Started())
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
        e2e::RunTool({"xclip", "-selection", "clipboard", "-i"}, nullptr, &bytes);
        Click(box);
        Keys("ctrl+a ctrl+v");
    }
    // The box's whole text, copied out through the clipboard (after the
    // shared marker, so the old text is not taken for the copy). An empty
    // box copies nothing: nullopt when no copy came in time.
    std::optional<std::string> TryRead(const char* box, std::chrono::milliseconds bound) const {
        const std::optional<std::string> text = e2e::CopyBy(
            [&] {
                Click(box);
                Keys("ctrl+a ctrl+c");
            },
            std::chrono::duration<double>(bound).count());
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

    // The process's exit code, or -1 when it is still running after the bound.
    int WaitForExit() {
        return process_ ? process_->WaitForExit(static_cast<double>(kBound.count())).value_or(-1)
                        : -1;
    }
    void CloseMainWindow() const { Capture(std::string(X11CLOSE_PROGRAM) + " --id " + window_); }

    std::string Log() const { return process_ ? process_->Output() : std::string(); }

  private:
    std::unique_ptr<e2e::TProcess> process_; // killed if it outlives the test
    std::string window_;
};

} // namespace robust
