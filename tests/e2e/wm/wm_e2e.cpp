// The calculator under a real window manager (openbox, started by
//   bash tests/e2e/with-xvfb.sh --wm openbox ...):
// the outer frame is 917 x 748 at the screen's corner with the client area
// inside it, the frame offers moving and closing only, the title reaches old
// and new managers, Alt+F4 through the manager ends the program normally and
// a report box comes up above the main window with the focus.
// Without openbox installed the whole program reports itself skipped.
#include "CalculatorPage.h"
#include "tests/support/WorkedCases.h"
#include "WmDisplay.h"

#include "app/Layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using e2e::TCalculatorPage;
using e2e::TRect;
using wm::TWmDisplay;

// The exit code that tells CTest the test was skipped (SKIP_RETURN_CODE).
constexpr int kSkipped = 77;

bool Contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

std::string Describe(const TRect& r) {
    return std::to_string(r.Width) + "x" + std::to_string(r.Height) + "+" + std::to_string(r.Left) +
           "+" + std::to_string(r.Top);
}

// The frame settles once the manager has taken the window: outer size and
// place as designed and the extents reported. Answers whether it did.
bool WaitForOuterFrame(const TWmDisplay& x, e2e::TWindow w) {
    return e2e::WaitFor([&] {
        const TRect o = x.OuterRect(w);
        return x.FrameExtents(w) && std::abs(o.Left) <= 1 && std::abs(o.Top) <= 1 &&
               std::abs(o.Width - kMainFormWidth) <= 1 && std::abs(o.Height - kMainFormHeight) <= 1;
    });
}

TEST(WindowManagerTest, TheOuterFrameIsTheDesignedSizeAtTheCornerAndTheClientAreaLiesInside) {
    TWmDisplay x;
    TCalculatorPage page;
    const e2e::TWindow w = page.MainWindow();
    ASSERT_NE(w, 0u) << page.Process().Stderr();

    EXPECT_TRUE(WaitForOuterFrame(x, w)) << "outer " << Describe(x.OuterRect(w));
    const auto ext = x.FrameExtents(w);
    ASSERT_TRUE(ext) << "the manager reports no frame";
    EXPECT_GT(ext->Top, 0) << "a frame with a title bar";
    const TRect outer = x.OuterRect(w);
    const TRect client = x.ClientRect(w);
    EXPECT_EQ(client.Left, outer.Left + ext->Left);
    EXPECT_EQ(client.Top, outer.Top + ext->Top);
    EXPECT_EQ(client.Width, outer.Width - ext->Left - ext->Right);
    EXPECT_EQ(client.Height, outer.Height - ext->Top - ext->Bottom);

    // Fixed size: the client area is both the least and the most.
    int minW = 0, minH = 0, maxW = 0, maxH = 0;
    ASSERT_TRUE(x.SizeLimits(w, minW, minH, maxW, maxH));
    EXPECT_EQ(minW, client.Width);
    EXPECT_EQ(maxW, client.Width);
    EXPECT_EQ(minH, client.Height);
    EXPECT_EQ(maxH, client.Height);

    // Every control of the layout lies whole inside the client area.
    for (const TLayoutEntry& e : kLayout) {
        SCOPED_TRACE(e.Name);
        EXPECT_LE(e.Left + e.Width, client.Width);
        EXPECT_LE(e.Top + e.Height, client.Height);
    }

    // Clicks and keys land where the layout says: a whole calculation.
    const TWorkedCase& first = WorkedCase("12 5 50 1");
    page.EnterInputs(first.U, first.P, first.F, first.I);
    page.PressButton();
    EXPECT_EQ(page.Outputs(), first.Outputs());

    page.CloseByWindowManager();
    EXPECT_EQ(page.Process().WaitForExit(), 0);
}

TEST(WindowManagerTest, TheFrameOffersMovingAndClosingOnly) {
    TWmDisplay x;
    TCalculatorPage page;
    const e2e::TWindow w = page.MainWindow();
    ASSERT_NE(w, 0u) << page.Process().Stderr();

    // Openbox never takes minimising away from a window: it reads every other
    // bit of the Motif hints but ignores that one on purpose. Other managers
    // must refuse it.
    std::vector<std::string> refused{"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
                                     "_NET_WM_ACTION_RESIZE"};
    if (x.ManagerName() != "Openbox")
        refused.push_back("_NET_WM_ACTION_MINIMIZE");
    auto settled = [&] {
        const auto a = x.AllowedActions(w);
        if (!Contains(a, "_NET_WM_ACTION_MOVE") || !Contains(a, "_NET_WM_ACTION_CLOSE"))
            return false;
        return std::none_of(refused.begin(), refused.end(),
                            [&](const std::string& r) { return Contains(a, r); });
    };
    e2e::WaitFor(settled);
    const std::vector<std::string> allowed = x.AllowedActions(w);
    EXPECT_TRUE(Contains(allowed, "_NET_WM_ACTION_MOVE"));
    EXPECT_TRUE(Contains(allowed, "_NET_WM_ACTION_CLOSE"));
    for (const std::string& r : refused)
        EXPECT_FALSE(Contains(allowed, r)) << r;

    // What the program asks for: functions move and close; decorations
    // border, title and window menu, no minimise or maximise button.
    const std::vector<long> motif = x.MotifHints(w);
    ASSERT_EQ(motif.size(), 5u);
    EXPECT_EQ(motif[0], 1 | 2) << "functions and decorations given";
    EXPECT_EQ(motif[1], 4 | 32) << "move, close";
    EXPECT_EQ(motif[2], 2 | 8 | 16) << "border, title, menu";

    // The title in the encodings old and new managers read.
    const std::string title = TCalculatorPage::Title();
    for (const char* name : {"WM_NAME", "WM_ICON_NAME"}) {
        SCOPED_TRACE(name);
        const auto t = x.Text(w, name);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->Type, "COMPOUND_TEXT");
        EXPECT_EQ(x.DecodedText(w, name), title);
    }
    const auto net = x.Text(w, "_NET_WM_NAME");
    ASSERT_TRUE(net);
    EXPECT_EQ(net->Type, "UTF8_STRING");
    EXPECT_EQ(net->Bytes, title);

    page.CloseByWindowManager();
    EXPECT_EQ(page.Process().WaitForExit(), 0);
}

TEST(WindowManagerTest, AltF4ThroughTheManagerEndsTheProgramWithZero) {
    TWmDisplay x;
    TCalculatorPage page;
    const e2e::TWindow w = page.MainWindow();
    ASSERT_NE(w, 0u) << page.Process().Stderr();
    // The manager gives a new window the focus; Alt+F4 is its key then.
    ASSERT_TRUE(e2e::WaitFor([&] { return x.ActiveWindow() == w; }))
        << "active: " << x.ActiveWindow();
    page.Key("alt+F4");
    EXPECT_EQ(page.Process().WaitForExit(), 0);
}

TEST(WindowManagerTest, TheReportBoxComesAboveTheMainWindowWithTheFocus) {
    TWmDisplay x;
    TCalculatorPage page;
    const e2e::TWindow w = page.MainWindow();
    ASSERT_NE(w, 0u) << page.Process().Stderr();
    page.EnterInputs("1e309", "5", "50", "1");
    page.PressButton();
    const e2e::TWindow box = page.WaitForWindowNamed("Error");
    ASSERT_NE(box, 0u) << page.Process().Stderr();

    // No owner window, as on Windows: the manager stacks and focuses it as new.
    EXPECT_FALSE(x.HasTransientFor(box));
    auto above = [&] {
        const auto s = x.Stacking();
        const auto b = std::find(s.begin(), s.end(), box);
        const auto m = std::find(s.begin(), s.end(), w);
        return b != s.end() && m != s.end() && b > m;
    };
    EXPECT_TRUE(e2e::WaitFor([&] { return above() && x.ActiveWindow() == box; }))
        << "active: " << x.ActiveWindow() << ", box " << box;
    EXPECT_EQ(x.FocusWindow(), box);
    // The box holds the keyboard: its Ctrl+C copies the report.
    const std::string copied = e2e::CopyBy([&] { page.Key("ctrl+c"); }, 10.0).value_or("");
    EXPECT_NE(copied.find("Floating point overflow"), std::string::npos) << copied;

    page.Key("Return");
    EXPECT_EQ(page.Process().WaitForExit(), 1);
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Xlib decodes compound text into UTF-8 only under a UTF-8 locale.
    std::setlocale(LC_CTYPE, "C.UTF-8");
    bool managed = false;
    try {
        managed = TWmDisplay().ManagerRunning();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    if (!managed) {
        if (!wm::OpenboxInstalled()) {
            std::printf("skipped: openbox is not installed\n");
            return kSkipped;
        }
        std::fprintf(stderr, "no window manager runs on the display: run the tests with\n"
                             "  bash tests/e2e/with-xvfb.sh --wm openbox ctest -L wm\n");
        return 1;
    }
    return RUN_ALL_TESTS();
}
