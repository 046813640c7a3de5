// The window appears as designed; the information switch; closing.
#include "CalculatorPage.h"

#include "text/Cp1251.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using e2e::TCalculatorPage;
using e2e::TProcess;

// "Сделано в Nodra."
const std::string kInfoText =
    "\xD0\xA1\xD0\xB4\xD0\xB5\xD0\xBB\xD0\xB0\xD0\xBD\xD0\xBE \xD0\xB2 Nodra.";

TEST(StartupTest, TheWindowAppearsWithItsTitlePositionAndSize) {
    TCalculatorPage page;
    ASSERT_NE(page.MainWindow(), 0u) << page.Process().Stderr();
    const e2e::TRect r = page.WindowRect();
    EXPECT_EQ(r.Width, kMainFormWidth);
    EXPECT_EQ(r.Height, kMainFormHeight);
    // Placed at the screen's top-left corner. With no window manager there
    // is no frame: the client area is the whole window.
    EXPECT_EQ(r.Left, kMainFormLeft);
    EXPECT_EQ(r.Top, kMainFormTop);

    // Fixed size: the size hints pin both minimum and maximum.
    int minW = 0, minH = 0, maxW = 0, maxH = 0;
    ASSERT_TRUE(page.SizeLimits(minW, minH, maxW, maxH));
    EXPECT_EQ(minW, kMainFormWidth);
    EXPECT_EQ(maxW, kMainFormWidth);
    EXPECT_EQ(minH, kMainFormHeight);
    EXPECT_EQ(maxH, kMainFormHeight);

    // The icon ICON0, 48 x 48.
    unsigned long iconW = 0, iconH = 0;
    ASSERT_TRUE(page.IconSize(iconW, iconH)) << "no icon";
    EXPECT_EQ(iconW, 48u);
    EXPECT_EQ(iconH, 48u);

    // At start every box is empty and the focus is in the ripple box: what
    // is typed now lands there.
    page.TypeText("7");
    EXPECT_EQ(page.CopyFocused(), "7");
    page.Click("EditVoltage");
    EXPECT_EQ(page.CopyFocused(1.0), std::nullopt); // empty: nothing to copy
    EXPECT_EQ(page.Read("EditRipple"), "7");

    page.CloseByWindowManager();
    EXPECT_EQ(page.Process().WaitForExit(), 0);
}

struct TSwitchCase {
    const char* Name;
    std::vector<std::string> Args;
    bool Info;
};

const TSwitchCase kSwitchCases[] = {
    {"/ih", {"/ih"}, true},
    {"/ih with more arguments", {"/ih", "more", "args"}, true},
    {"quoted /ih", {"\"/ih\""}, true},
    {"empty quoted pair before /ih", {"", "/ih"}, true},
    {"/IH", {"/IH"}, false},
    {"-ih", {"-ih"}, false},
    {"/ih2", {"/ih2"}, false},
    {"/ih as the second argument", {"x", "/ih"}, false},
};

TEST(StartupTest, TheInformationSwitch) {
    TCalculatorPage screen{TCalculatorPage::TNoProgram{}};
    for (const TSwitchCase& c : kSwitchCases) {
        SCOPED_TRACE(c.Name);
        if (c.Info) {
            TProcess program(e2e::RectifierPath(), c.Args);
            const e2e::TWindow box = screen.WaitForWindowNamed("Nodra Info", 20.0);
            ASSERT_NE(box, 0u) << program.Stderr();
            // The box is the only window: no calculator behind it.
            EXPECT_EQ(screen.FindWindowNamed(TCalculatorPage::Title()), 0u);
            // Its text and caption, as its Ctrl+C copies them.
            const std::optional<std::string> copied = e2e::CopyBy(
                [] {
                    e2e::RunTool({"xdotool", "mousemove", "640", "512"});
                    e2e::RunTool({"xdotool", "key", "ctrl+c"});
                },
                10.0);
            ASSERT_TRUE(copied.has_value());
            EXPECT_EQ(*copied, e2e::BoxCopy("Nodra Info", kInfoText));
            e2e::RunTool({"xdotool", "key", "Return"});
            EXPECT_EQ(program.WaitForExit(), 0);
            EXPECT_EQ(screen.FindWindowNamed(TCalculatorPage::Title()), 0u);
        } else {
            TCalculatorPage page(c.Args);
            EXPECT_NE(page.MainWindow(), 0u) << page.Process().Stderr();
            EXPECT_EQ(screen.FindWindowNamed("Nodra Info"), 0u);
            page.CloseByWindowManager();
            EXPECT_EQ(page.Process().WaitForExit(), 0);
        }
    }
}

TEST(StartupTest, AltF4ClosesTheWindowAndEscapeDoesNot) {
    TCalculatorPage page;
    ASSERT_NE(page.MainWindow(), 0u);
    page.Click("EditVoltage");
    page.Key("Escape");
    // Still there and still answering: a box typed into reads back.
    page.TypeInto("EditVoltage", "3");
    EXPECT_EQ(page.Read("EditVoltage"), "3");
    EXPECT_TRUE(page.Process().Running());
    page.Key("alt+F4");
    EXPECT_EQ(page.Process().WaitForExit(), 0);
}

} // namespace
