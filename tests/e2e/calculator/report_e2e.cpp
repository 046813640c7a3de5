// Faults end in one report box and an exit code: the floating-point overflow
// a user can cause, planted hardware faults, and a fault after the error
// module has shut down (the fallback box).
#include "CalculatorPage.h"
#include "tests/support/WorkedCases.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

namespace {

using e2e::TCalculatorPage;

const char* const kOutputs[] = {"EditDiodeVoltage", "EditDiodeCurrent", "EditCapacitance",
                                "EditCapacitorVoltage"};

std::string RealPath(const char* path) {
    char buf[PATH_MAX];
    return ::realpath(path, buf) ? std::string(buf) : std::string(path);
}

std::string RegexEscape(const std::string& s) {
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    return std::regex_replace(s, special, R"(\$&)");
}

// What Ctrl+C copies from the report box: caption "Error", then
// "Exception Exception in module <program> at <offset>." and the message.
std::string ReportPattern(const char* program, const std::string& message) {
    const std::string rule = "-{27}\r\n";
    return rule + "Error\r\n" + rule + "Exception Exception in module " +
           RegexEscape(RealPath(program)) + " at [0-9A-F]{8}\\.\n" + message + "\r\n" + rule +
           "OK   \r\n" + rule;
}

// Presses Ctrl+C in the box and answers what it copied.
std::string CopyBox(TCalculatorPage& page) {
    return e2e::CopyBy([&] { page.Key("ctrl+c"); }, 10.0).value_or("");
}

// Whether a strongly red pixel (the error icon) shows inside a window.
bool HasRed(const TCalculatorPage& page, e2e::TWindow w) {
    const e2e::TImage img = page.GrabScreen(page.WindowRectOf(w));
    for (const e2e::TRgb& p : img.Pixels)
        if (p.R > 180 && p.G < 90 && p.B < 90)
            return true;
    return false;
}

struct TOverflowCase {
    const char* Name;
    const char* Voltage;
};

TEST(ReportTest, AnOverflowShowsOneReportChangesNoOutputAndEndsWithOne) {
    const TOverflowCase cases[] = {{"input beyond a double", "1e309"},
                                   {"first product beyond a double", "1e308"}};
    for (const TOverflowCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCalculatorPage page;
        ASSERT_NE(page.MainWindow(), 0u) << page.Process().Stderr();
        const TWorkedCase& first = WorkedCase("12 5 50 1");
        page.EnterInputs(first.U, first.P, first.F, first.I);
        page.PressButton();
        ASSERT_EQ(page.Outputs(), first.Outputs());
        page.TypeInto("EditVoltage", c.Voltage);
        page.Click("EditRipple"); // no output box holds the focus or a caret now
        std::vector<e2e::TImage> before;
        for (const char* name : kOutputs)
            before.push_back(page.Grab(name));

        page.PressButton();
        const e2e::TWindow box = page.WaitForWindowNamed("Error");
        ASSERT_NE(box, 0u) << page.Process().Stderr();
        for (std::size_t k = 0; k < std::size(kOutputs); ++k)
            EXPECT_TRUE(page.Grab(kOutputs[k]) == before[k]) << kOutputs[k] << " changed";
        EXPECT_TRUE(HasRed(page, box)) << "no error icon";

        const std::string copied = CopyBox(page);
        const std::regex expected(ReportPattern(e2e::RectifierPath(), "Floating point overflow"));
        EXPECT_TRUE(std::regex_match(copied, expected)) << copied;

        page.Key("Return");
        EXPECT_EQ(page.Process().WaitForExit(), 1);
        EXPECT_TRUE(page.WaitForNoWindowNamed(TCalculatorPage::Title()));
    }
}

struct TFaultCase {
    const char* Fault;
    const char* Message; // regular expression of the report's second line
};

TEST(ReportTest, HardwareFaultsDuringAPressEndInTheSameReport) {
    const TFaultCase cases[] = {
        {"press-segv", "Access violation at address [0-9A-F]{8,16} in module "
                       "'rectifier-faults'\\. Write of address 00000010"},
        {"press-divide", "Division by zero"},
    };
    for (const TFaultCase& c : cases) {
        SCOPED_TRACE(c.Fault);
        TCalculatorPage page({}, e2e::FaultsPath(), {std::string("RECT_FAULT=") + c.Fault});
        ASSERT_NE(page.MainWindow(), 0u) << page.Process().Stderr();
        page.EnterInputs("12", "5", "50", "1");
        page.PressButton();
        ASSERT_NE(page.WaitForWindowNamed("Error"), 0u) << page.Process().Stderr();
        const std::string copied = CopyBox(page);
        const std::regex expected(ReportPattern(e2e::FaultsPath(), c.Message));
        EXPECT_TRUE(std::regex_match(copied, expected)) << copied;
        page.Key("Return");
        EXPECT_EQ(page.Process().WaitForExit(), 1);
    }
}

TEST(ReportTest, AFaultAfterTheErrorModuleShowsTheFallbackBox) {
    TCalculatorPage page({}, e2e::FaultsPath(), {"RECT_FAULT=shutdown-segv"});
    ASSERT_NE(page.MainWindow(), 0u) << page.Process().Stderr();
    page.CloseByWindowManager();
    const e2e::TWindow box = page.WaitForWindowNamed("Error");
    ASSERT_NE(box, 0u) << page.Process().Stderr();
    EXPECT_FALSE(HasRed(page, box)) << "the fallback box has no icon";
    // The pointer must be over the box for the keys to reach it.
    e2e::RunTool({"xdotool", "mousemove", "640", "512"});
    const std::string copied = CopyBox(page);
    EXPECT_TRUE(std::regex_match(
        copied, std::regex("-+\r\nError\r\n-+\r\nRuntime error 216 at [0-9A-F]{8}\r\n-+\r\nOK   "
                           "\r\n-+\r\n")))
        << copied;
    page.Key("Return");
    EXPECT_EQ(page.Process().WaitForExit(), 216);
}

} // namespace
