// Keyboard navigation: Tab and Shift+Tab walk the boxes and the button in
// creation order and wrap around; arrows never move the focus; the space bar
// presses the focused button.
#include "CalculatorPage.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using e2e::TCalculatorPage;

struct TStop {
    const char* Name;
    const char* Text; // what the box holds at that point; nullptr for the button
};

// With 12 / 5 / 50 / 1 typed and the outputs computed, every stop of the
// walk is told apart by the text it copies.
const TStop kWalk[] = {
    {"EditRipple", "5"},
    {"EditFrequency", "50"},
    {"EditCurrent", "1"},
    {"EditVoltage", "12"},
    {"ButtonCalc", nullptr},
    {"EditCapacitance", "5307.85562632696"},
    {"EditDiodeCurrent", "1.45"},
    {"EditDiodeVoltage", "18"},
    {"EditCapacitorVoltage", "15.6"},
};

TEST(KeyboardTest, TabWalksCreationOrderAndSpacePressesTheButton) {
    TCalculatorPage page;
    ASSERT_NE(page.MainWindow(), 0u) << page.Process().Stderr();
    page.EnterInputs("12", "5", "50", "1");
    page.Click("EditRipple");
    // Forward: the first stop already holds the focus.
    for (std::size_t i = 0; i < std::size(kWalk); ++i) {
        SCOPED_TRACE(kWalk[i].Name);
        if (kWalk[i].Text) {
            EXPECT_EQ(page.CopyFocused(), kWalk[i].Text);
        } else {
            // The button: space presses it; the next stop proves it ran.
            page.PressButtonBySpace();
        }
        page.Key("Tab");
    }
    SCOPED_TRACE("wrapped around");
    EXPECT_EQ(page.CopyFocused(), "5");
    // Backward from the first stop: the last, then on down.
    for (std::size_t i = std::size(kWalk); i-- > 0;) {
        SCOPED_TRACE(std::string("back to ") + kWalk[i].Name);
        page.Key("shift+Tab");
        if (kWalk[i].Text) {
            EXPECT_EQ(page.CopyFocused(), kWalk[i].Text);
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
