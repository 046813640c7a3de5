// The calculation through the real window: worked examples and the edge
// cases of reading the boxes, one program for the whole table.
#include "CalculatorPage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using e2e::TCalculatorPage;

struct TCase {
    const char* Name;
    const char* U;
    const char* P;
    const char* F;
    const char* I;
    // Diode voltage, diode current, capacitance, capacitor voltage.
    std::vector<std::string> Out;
};

const std::vector<std::string> kFirst = {"18", "1.45", "5307.85562632696", "15.6"};

std::vector<TCase> Cases() {
    return {
        {"12 5 50 1", "12", "5", "50", "1", kFirst},
        {"310 3 50 2", "310", "3", "50", "2", {"465", "2.9", "684.884596945415", "403"}},
        {"220 10 50 0.5", "220", "10", "50", "0.5", {"330", "0.725", "72.3798494499131", "286"}},
        {"0.3 5 50 1", "0.3", "5", "50", "1", {"0.45", "1.45", "212314.225053078", "0.39"}},
        {"all empty", "", "", "", "", {"0", "0", "0", "0"}},
        {"ripple 0", "12", "0", "50", "1", {"18", "1.45", "0", "15.6"}},
        {"current empty", "12", "5", "50", "", {"18", "0", "0", "15.6"}},
        {"comma skipped", "12,5", "5", "50", "1", {"187.5", "1.45", "509.554140127389", "162.5"}},
        // Units typed after the numbers, Cyrillic letters included.
        {"units after numbers", "12 \xD0\x92", "5 %", "50 \xD0\x93\xD1\x86", "1 \xD0\x90", kFirst},
        {"voltage abc", "abc", "5", "50", "1", {"0", "1.45", "0", "0"}},
        {"voltage 1e300",
         "1e300",
         "5",
         "50",
         "1",
         {"15" + std::string(299, '0'), "1.45", "0." + std::string(295, '0') + "636942675159236",
          "13" + std::string(299, '0')}},
        {"negative voltage", "-12", "5", "50", "1", {"-18", "1.45", "-5307.85562632696", "-15.6"}},
        {"12 5 50 1 again", "12", "5", "50", "1", kFirst},
        {"and once more", "12", "5", "50", "1", kFirst},
    };
}

TEST(CalculationTest, WorkedExamplesAndEdgeCases) {
    TCalculatorPage page;
    ASSERT_NE(page.MainWindow(), 0u) << page.Process().Stderr();
    for (const TCase& c : Cases()) {
        SCOPED_TRACE(c.Name);
        page.EnterInputs(c.U, c.P, c.F, c.I);
        page.PressButton();
        EXPECT_EQ(page.Outputs(), c.Out);
        // The inputs stay as typed.
        if (*c.U) {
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
    EXPECT_EQ(page.Outputs(), kFirst);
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
