// The calculation through the real window: worked examples and the edge
// cases of reading the boxes, one program for the whole table.
#include "CalculatorPage.h"
#include "tests/support/WorkedCases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using e2e::TCalculatorPage;

TEST(CalculationTest, WorkedCases) {
    TCalculatorPage page;
    ASSERT_NE(page.MainWindow(), 0u) << page.Process().Stderr();
    std::vector<TWorkedCase> cases = WorkedCases();
    // Pressed again at the end: the window keeps giving the same answer.
    cases.push_back(cases.front());
    cases.push_back(cases.front());
    const char* const outputBoxes[] = {"EditDiodeVoltage", "EditDiodeCurrent", "EditCapacitance",
                                       "EditCapacitorVoltage"};
    // What the output boxes show: empty at the start, then the last results.
    std::vector<std::string> shown(4);
    for (const TWorkedCase& c : cases) {
        SCOPED_TRACE(c.Name);
        page.EnterInputs(c.U, c.P, c.F, c.I);
        // A box that already shows its expected text gets a marker first:
        // a press that left it alone would pass for one that wrote it.
        const std::vector<std::string> expected = c.Outputs();
        for (std::size_t i = 0; i < 4; ++i)
            if (shown[i] == expected[i])
                page.TypeInto(outputBoxes[i], "marker");
        page.PressButton();
        shown = page.Outputs();
        EXPECT_EQ(shown, expected);
        // The inputs stay as typed.
        if (!c.U.empty()) {
            EXPECT_EQ(page.Read("EditVoltage"), c.U);
        }
    }
    page.CloseByWindowManager();
    EXPECT_EQ(page.Process().WaitForExit(), 0);
}

TEST(CalculationTest, AnOutputBoxTakesTypingUntilTheNextPress) {
    TCalculatorPage page;
    ASSERT_NE(page.MainWindow(), 0u);
    page.EnterInputs("12", "5", "50", "1");
    page.TypeInto("EditCapacitance", "typed by hand");
    EXPECT_EQ(page.Read("EditCapacitance"), "typed by hand");
    page.PressButton();
    EXPECT_EQ(page.Outputs(), WorkedCase("12 5 50 1").Outputs());
    page.CloseByWindowManager();
    EXPECT_EQ(page.Process().WaitForExit(), 0);
}

TEST(CalculationTest, EnterInAnEditBoxPressesNothing) {
    TCalculatorPage page;
    ASSERT_NE(page.MainWindow(), 0u);
    page.EnterInputs("12", "5", "50", "1");
    page.TypeInto("EditDiodeVoltage", "untouched");
    for (const char* box : {"EditVoltage", "EditCurrent", "EditCapacitance"}) {
        SCOPED_TRACE(box);
        page.Click(box);
        page.Key("Return");
    }
    EXPECT_EQ(page.Read("EditDiodeVoltage"), "untouched");
    EXPECT_EQ(page.Read("EditVoltage"), "12");
    EXPECT_EQ(page.Read("EditCurrent"), "1");
    page.CloseByWindowManager();
    EXPECT_EQ(page.Process().WaitForExit(), 0);
}

} // namespace
