// The toolkit's FLTK backend in a real window: the demo program is started
// under the X server of with-xvfb.sh and driven with xdotool; its event lines
// on standard output and the clipboard (xclip) are how the test sees inside.
// Every wait polls every 50 ms with a generous bound; none sleeps blindly.
#include "Clipboard.h"
#include "Spawn.h"
#include "Wait.h"
#include "text/Cp1251.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kBound = 20.0;
const std::string kTitle = "Проверка набора"; // UTF-8, as X shows it
const std::string kBoxTitle = "Демо";

bool WaitFor(const std::function<bool()>& condition) {
    return e2e::WaitFor(condition, kBound);
}

using e2e::Capture;
std::string Quote(const std::string& s) {
    return e2e::ShellQuote(s);
}

class ToolkitDemo : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!e2e::HaveDisplay())
            GTEST_SKIP() << "no X display: run under tests/e2e/with-xvfb.sh";
        // Its event lines (standard output) are how the test sees inside.
        demo_ = std::make_unique<e2e::TProcess>(std::vector<std::string>{DEMO_PROGRAM},
                                                std::vector<std::string>{},
                                                e2e::TProcess::TCapture::Stdout);
        ASSERT_TRUE(demo_->Started());
        ASSERT_TRUE(WaitFor([&] { return Log().find("shown\n") != std::string::npos; })) << Log();
        ASSERT_TRUE(WaitFor([&] { return !Find(kTitle).empty(); })) << "no window";
        window_ = Find(kTitle).substr(0, Find(kTitle).find(' '));
    }

    std::string Log() const { return demo_ ? demo_->Output() : std::string(); }
    bool Logged(const std::string& line) const {
        return Log().find(line + "\n") != std::string::npos;
    }
    // "0xID X Y W H" of a mapped window with that title, or empty.
    static std::string Find(const std::string& title) {
        return Capture(std::string(X11FIND_PROGRAM) + " --timeout 0 " + Quote(title));
    }
    void Focus() { Capture("xdotool windowfocus --sync " + window_); }
    static void Keys(const std::string& keys) { Capture("xdotool key --delay 20 " + keys); }
    static void Type(const std::string& text) { Capture("xdotool type --delay 20 " + Quote(text)); }
    static std::string Clipboard() { return e2e::Clipboard(); }
    // True once the demo ended; `code` gets its exit code.
    bool Exited(int& code) {
        if (demo_->Running())
            return false;
        code = demo_->WaitForExit(0).value_or(-1);
        return true;
    }

    std::unique_ptr<e2e::TProcess> demo_; // killed if it outlives the test
    std::string window_;
};

TEST_F(ToolkitDemo, WindowAppearsWithItsTitlePositionAndSize) {
    std::istringstream geometry(Find(kTitle));
    std::string id;
    int x = 0, y = 0, w = 0, h = 0;
    geometry >> id >> x >> y >> w >> h;
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 80);
    EXPECT_EQ(w, 480);
    EXPECT_EQ(h, 300);
    EXPECT_TRUE(Logged("activate 1")) << Log();
    // The first focusable control takes the focus at the start.
    EXPECT_TRUE(WaitFor([&] { return Logged("focus edit1"); })) << Log();
    // Xvfb runs at 96 dpi; the backend must see that.
    EXPECT_TRUE(WaitFor([&] { return Log().find("label ") != std::string::npos; }));
}

TEST_F(ToolkitDemo, TypingChangesTheTextAndTabMovesTheFocus) {
    Focus();
    Type("12.5");
    ASSERT_TRUE(WaitFor([&] { return Logged("change edit1 12.5"); })) << Log();
    Keys("Tab");
    ASSERT_TRUE(WaitFor([&] { return Logged("focus edit2"); })) << Log();
    Type("abc");
    ASSERT_TRUE(WaitFor([&] { return Logged("change edit2 abc"); })) << Log();
    // Select all and copy: the clipboard holds what the box shows.
    Keys("ctrl+a ctrl+c");
    EXPECT_TRUE(WaitFor([&] { return Clipboard() == "abc"; })) << Clipboard();
    // Shift+Tab goes back; like a dialog, arriving by Tab selects the whole
    // text, so typing replaces it.
    Keys("shift+Tab");
    Type("7");
    EXPECT_TRUE(WaitFor([&] { return Logged("change edit1 7"); })) << Log();
    // Tab from the button, the last control, wraps around to the first box.
    Keys("Tab Tab");
    EXPECT_TRUE(WaitFor([&] { return Logged("focus button"); })) << Log();
    Keys("Tab");
    Type("8");
    EXPECT_TRUE(WaitFor([&] { return Logged("change edit1 8"); })) << Log();
    // Escape does not close the window; an arrow moves the caret, not the focus.
    Keys("Escape Left");
    Type("9");
    EXPECT_TRUE(WaitFor([&] { return Logged("change edit1 98"); })) << Log();
    const std::string log = Log();
    EXPECT_EQ(log.rfind("focus "), log.rfind("focus edit1")) << log;
    EXPECT_FALSE(Logged("close"));
}

TEST_F(ToolkitDemo, MessageBoxCopiesItsTextOnCtrlCAndClosesOnEnter) {
    Focus();
    Keys("Tab Tab");
    ASSERT_TRUE(WaitFor([&] { return Logged("focus button"); })) << Log();
    Keys("space");
    ASSERT_TRUE(WaitFor([&] { return Logged("click"); })) << Log();
    ASSERT_TRUE(WaitFor([&] { return !Find(kBoxTitle).empty(); })) << "no message box";
    const std::string box = Find(kBoxTitle);
    Capture("xdotool windowfocus --sync " + box.substr(0, box.find(' ')));
    Keys("ctrl+c");
    const std::string expected = "---------------------------\r\n" + kBoxTitle +
                                 "\r\n---------------------------\r\nПривет, мир!\r\n"
                                 "---------------------------\r\nOK   \r\n"
                                 "---------------------------\r\n";
    EXPECT_TRUE(WaitFor([&] { return Clipboard() == expected; })) << Clipboard();
    Keys("Return");
    EXPECT_TRUE(WaitFor([&] { return Logged("box closed"); })) << Log();
    EXPECT_TRUE(WaitFor([&] { return Find(kBoxTitle).empty(); }));
}

TEST_F(ToolkitDemo, ClosingTheWindowEndsTheProgramWithExitCodeZero) {
    int status = -1;
    Capture(std::string(X11CLOSE_PROGRAM) + " --name " + Quote(kTitle), &status);
    ASSERT_EQ(status, 0);
    int code = -1;
    ASSERT_TRUE(WaitFor([&] { return Exited(code); }));
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(Logged("close")) << Log();
    EXPECT_TRUE(Logged("exit")) << Log();
}

TEST_F(ToolkitDemo, AltF4ClosesTheWindowToo) {
    Focus();
    Keys("alt+F4");
    int code = -1;
    ASSERT_TRUE(WaitFor([&] { return Exited(code); })) << Log();
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(Logged("close")) << Log();
}

} // namespace
