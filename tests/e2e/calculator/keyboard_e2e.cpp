// Keyboard navigation: Tab and Shift+Tab walk the boxes and the button in
// creation order and wrap around; arrows never move the focus; the space bar
// presses the focused button.
#include "CalculatorPage.h"
#include "tests/support/WorkedCases.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using e2e::TCalculatorPage;

struct TStop {
    const char* Name;
    const char* Text; // what the box holds at that point; nullptr for the button
};

// With the worked case "12 5 50 1" typed and the outputs computed, every
// stop of the walk is told apart by the text it copies.
std::vector<TStop> Walk(const TWorkedCase& c) {
    return {
        {"EditRipple", c.P.c_str()},
        {"EditFrequency", c.F.c_str()},
        {"EditCurrent", c.I.c_str()},
        {"EditVoltage", c.U.c_str()},
        {"ButtonCalc", nullptr},
        {"EditCapacitance", c.Capacitance.c_str()},
        {"EditDiodeCurrent", c.DiodeCurrent.c_str()},
        {"EditDiodeVoltage", c.DiodeVoltage.c_str()},
        {"EditCapacitorVoltage", c.CapacitorVoltage.c_str()},
    };
}

TEST(KeyboardTest, TabWalksCreationOrderAndSpacePressesTheButton) {
    TCalculatorPage page;
    ASSERT_NE(page.MainWindow(), 0u) << page.Process().Stderr();
    const TWorkedCase& first = WorkedCase("12 5 50 1");
    const std::vector<TStop> walk = Walk(first);
    page.EnterInputs(first.U, first.P, first.F, first.I);
    page.Click("EditRipple");
    // Forward: the first stop already holds the focus.
    for (std::size_t i = 0; i < walk.size(); ++i) {
        SCOPED_TRACE(walk[i].Name);
        if (walk[i].Text) {
            EXPECT_EQ(page.CopyFocused(), walk[i].Text);
        } else {
            // The button: space presses it; the next stop proves it ran.
            page.PressButtonBySpace();
        }
        page.Key("Tab");
    }
    SCOPED_TRACE("wrapped around");
    EXPECT_EQ(page.CopyFocused(), "5");
    // Backward from the first stop: the last, then on down.
    for (std::size_t i = walk.size(); i-- > 0;) {
        SCOPED_TRACE(std::string("back to ") + walk[i].Name);
        page.Key("shift+Tab");
        if (walk[i].Text) {
            EXPECT_EQ(page.CopyFocused(), walk[i].Text);
        }
    }
    page.CloseByWindowManager();
    EXPECT_EQ(page.Process().WaitForExit(), 0);
}

TEST(KeyboardTest, ArrowsAndPageKeysNeverMoveTheFocus) {
    TCalculatorPage page;
    ASSERT_NE(page.MainWindow(), 0u);
    page.EnterInputs("12", "5", "50", "1");
    page.Click("EditFrequency");
    for (const char* key : {"Down", "Up", "Right", "Left", "Next", "Prior", "End", "Home"}) {
        SCOPED_TRACE(key);
        page.Key(key);
        EXPECT_EQ(page.CopyFocused(), "50");
    }
    page.Key("Escape"); // does not close the window either
    EXPECT_EQ(page.CopyFocused(), "50");
    EXPECT_TRUE(page.Process().Running());
    page.CloseByWindowManager();
    EXPECT_EQ(page.Process().WaitForExit(), 0);
}

} // namespace
