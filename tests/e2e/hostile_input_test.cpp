// Hostile input in the real window: a megabyte pasted into a box, characters
// outside Windows-1251 (emoji, CJK), control characters, runaway exponents and
// 400-digit numbers. The program must stay responsive and give the defined
// answer: the same four outputs as the headless network on the Windows-1251
// text the box holds (a character the code page lacks reads as "?", an other
// character), or, for a value beyond the double range, the overflow report
// and exit code 1.
#include "tests/e2e/hostile_window.h"

#include "calc/RectifierNet.h"
#include "err/err.h"
#include "share/Share.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using robust::CalculatorWindow;

enum class How { Type, Paste };

struct THostileRow {
    const char* Name;
    How Entry;
    std::string Voltage;       // what reaches the voltage box (UTF-8 for X)
    std::string VoltageAsRead; // the Windows-1251 text the program reads; "" = same
    bool Overflow;             // the press ends in the overflow report
};

// A mebibyte and more: the clipboard hands it over in pieces (INCR).
const std::string kMegabyte(1 << 20, '0');
// Just under it: one piece.
const std::string kMillion(1000000, '0');

// clang-format off
const THostileRow kRows[] = {
    {"MillionZerosThen12", How::Paste, kMillion + "12", "", false},
    {"MegabyteOfZerosThen12", How::Paste, kMegabyte + "12", "", false},
    {"MillionLetters", How::Paste, std::string(1000000, 'x'), "", false},
    {"Emoji", How::Paste, "12\xF0\x9F\x98\x80", "12?", false},
    {"Cjk", How::Paste, "\xE4\xB8\xAD\xE6\x96\x87" "12", "??12", false},
    {"ControlCharacters", How::Paste, "1\x01\x1B\t2", "", false},
    // 4294967298 wraps to 2 as an exponent: 1e2 = 100.
    {"ExponentWrapsToTwo", How::Type, "1e4294967298", "", false},
    // 99999999999 wraps to 1215752191: a power of ten past every range.
    {"ExponentWrapsPastTheRange", How::Type, "1e99999999999", "", true},
    {"FourHundredNines", How::Paste, std::string(400, '9'), "", true},
    {"FourHundredDigitsWithPoint", How::Paste, "0." + std::string(400, '3'), "", false},
};
// clang-format on

void PrintTo(const THostileRow& row, std::ostream* out) {
    *out << row.Name;
}

class HostileInput : public ::testing::TestWithParam<THostileRow> {
  protected:
    static void SetUpTestSuite() {
        InitFpu();
        StartErrorModule();
        EnableLinks();
    }
    void SetUp() override {
        if (!e2e::HaveDisplay())
            GTEST_SKIP() << "no X display: run under tests/e2e/with-xvfb.sh";
        ASSERT_TRUE(app_.Start({}));
        ASSERT_TRUE(app_.WaitForWindow(robust::kMainTitle));
    }
    CalculatorWindow app_;
};

TEST_P(HostileInput, GivesTheDefinedAnswerAndStaysResponsive) {
    const THostileRow& row = GetParam();
    if (row.Entry == How::Paste)
        app_.PasteInto("EditVoltage", row.Voltage);
    else
        app_.TypeInto("EditVoltage", row.Voltage);
    app_.TypeInto("EditRipple", "5");
    app_.TypeInto("EditFrequency", "50");
    app_.TypeInto("EditCurrent", "1");
    // Nothing was lost on the way in (pasted or typed, control characters
    // included, as the box keeps them).
    if (row.Voltage.size() > 1000 || row.Entry == How::Type) {
        ASSERT_TRUE(app_.WaitForText("EditVoltage", row.Voltage))
            << "box holds " << app_.Read("EditVoltage").size() << " bytes"
            << (app_.WindowShown(robust::kErrorTitle) ? "; an error report is shown" : "");
    }
    app_.Press();

    if (row.Overflow) {
        ASSERT_TRUE(app_.WaitForWindow(robust::kErrorTitle)) << "no report box";
        app_.FocusWindow(robust::kErrorTitle);
        CalculatorWindow::Keys("ctrl+c");
        EXPECT_TRUE(robust::WaitFor(
            [] { return e2e::Clipboard().find("Floating point overflow") != std::string::npos; }));
        CalculatorWindow::Keys("Return");
        EXPECT_EQ(app_.WaitForExit(), 1) << app_.Log();
        return;
    }

    TRectifierNet net;
    net.SetInputs(TStr(row.VoltageAsRead.empty() ? row.Voltage : row.VoltageAsRead), "5", "50",
                  "1");
    net.Press();
    const TRectifierOutputs want = net.Outputs();
    EXPECT_TRUE(app_.WaitForText("EditCapacitorVoltage", want.CapacitorVoltage.str()))
        << app_.Read("EditCapacitorVoltage");
    EXPECT_EQ(app_.Read("EditDiodeVoltage"), want.DiodeVoltage.str());
    EXPECT_EQ(app_.Read("EditDiodeCurrent"), want.DiodeCurrent.str());
    EXPECT_EQ(app_.Read("EditCapacitance"), want.Capacitance.str());
    EXPECT_FALSE(app_.WindowShown(robust::kErrorTitle));

    // Still responsive: a second, ordinary press right after.
    app_.TypeInto("EditVoltage", "12");
    app_.Press();
    EXPECT_TRUE(app_.WaitForText("EditDiodeVoltage", "18"));
    app_.CloseMainWindow();
    EXPECT_EQ(app_.WaitForExit(), 0) << app_.Log();
}

INSTANTIATE_TEST_SUITE_P(Rows, HostileInput, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<THostileRow>& row) {
                             return std::string(row.param.Name);
                         });

} // namespace
