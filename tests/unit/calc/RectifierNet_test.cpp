// The whole network, headless: four input texts in, one press, four output
// texts out, exactly as the output boxes would show them.
#include "../share/CoreFixture.h"

#include "calc/RectifierNet.h"
#include "tests/support/WorkedCases.h"
#include "text/Cp1251.h"

#include <string>

namespace {

// One set of input texts under a name for the trace. Name is a borrowed pointer, so the string
// behind it must outlive the row.
struct NetRow {
    const char* Name;
    std::string U, P, F, I;
    std::string DiodeVoltage, DiodeCurrent, Capacitance, CapacitorVoltage;
};

class RectifierNetTest : public CoreTest {
  protected:
    void Run(const NetRow& row) {
        Net.SetInputs(row.U, row.P, row.F, row.I);
        Net.Press();
    }
    // A text no result prints as, so that a press that leaves a box alone
    // shows instead of passing for a result equal to the one before.
    void MarkOutputs() {
        for (TStandInEdit* box : {&Net.EditDiodeVoltage, &Net.EditDiodeCurrent,
                                  &Net.EditCapacitance, &Net.EditCapacitorVoltage})
            box->Text = "marker";
    }
    void ExpectOutputs(const std::string& dv, const std::string& dc, const std::string& c,
                       const std::string& cv) {
        const TRectifierOutputs out = Net.Outputs();
        EXPECT_EQ(out.DiodeVoltage, dv);
        EXPECT_EQ(out.DiodeCurrent, dc);
        EXPECT_EQ(out.Capacitance, c);
        EXPECT_EQ(out.CapacitorVoltage, cv);
    }
    TRectifierNet Net;
};

TEST_F(RectifierNetTest, WorkedCases) {
    for (const TWorkedCase& c : WorkedCases()) {
        SCOPED_TRACE(c.Name);
        // The boxes hold Windows-1251 text; the table is written as typed.
        // Rows share outputs with the row before, so every press starts
        // from marked boxes.
        MarkOutputs();
        Run({c.Name.c_str(), Utf8ToCp1251(c.U), Utf8ToCp1251(c.P), Utf8ToCp1251(c.F),
             Utf8ToCp1251(c.I), "", "", "", ""});
        ExpectOutputs(c.DiodeVoltage, c.DiodeCurrent, c.Capacitance, c.CapacitorVoltage);
        // Pressing again with the same inputs writes identical outputs again.
        MarkOutputs();
        Net.Press();
        ExpectOutputs(c.DiodeVoltage, c.DiodeCurrent, c.Capacitance, c.CapacitorVoltage);
    }
}

// The divisor is 6.28 × 12 × 0 × 50 = 0. Math4, at index 3, then holds a null, and asking it for
// its result gives a null value instead of a number.
TEST_F(RectifierNetTest, ZeroDivisorLeavesMath4Null) {
    Run({"ripple 0", "12", "0", "50", "1", "", "", "", ""});
    EXPECT_TRUE(Net.Math[3].ResultIsNull);
    TData v;
    Net.Math[3].ResultVar(v, 0);
    EXPECT_EQ(v.Kind, dtNull);
}

// In the third row 1e300 is divided by 6.28e-300, far beyond a double, before any output is
// written. In the last row the capacitance, 1.5e308 / 6.28e300 × 1e8, and the diode voltage, 1.5 ×
// 1, are finished before 1.45 × 1.5e308 overflows in Math7. That capacitance is about
// 2388535031847134 and is shown with 15 significant digits, hence the final 0.
TEST_F(RectifierNetTest, AFaultEndsThePressWhereItHappens) {
    const struct {
        NetRow Inputs;
        // Which outputs the interrupted press still wrote.
        const char* DiodeVoltage;
        const char* DiodeCurrent;
        const char* Capacitance;
        const char* CapacitorVoltage;
    } rows[] = {
        {{"1e309 in the voltage", "1e309", "5", "50", "1", "", "", "", ""},
         "old",
         "old",
         "old",
         "old"},
        {{"1e308 overflows in Math1", "1e308", "5", "50", "1", "", "", "", ""},
         "old",
         "old",
         "old",
         "old"},
        {{"1e300 over a tiny divisor in Math4", "1e-300", "1", "1", "1e300", "", "", "", ""},
         "old",
         "old",
         "old",
         "old"},
        {{"overflow in Math7 after two outputs", "1", "1e300", "1", "1.5e308", "", "", "", ""},
         "1.5",
         "old",
         "2388535031847130",
         "old"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Inputs.Name);
        // A marker that no calculation produces tells an untouched output from one that was
        // written, even after the previous row has filled the boxes.
        Net.EditDiodeVoltage.Text = "old";
        Net.EditDiodeCurrent.Text = "old";
        Net.EditCapacitance.Text = "old";
        Net.EditCapacitorVoltage.Text = "old";
        const auto fault = CatchFault([&] { Run(row.Inputs); });
        // Fatal, because the lines below read the fault through the optional.
        ASSERT_TRUE(fault.has_value());
        EXPECT_EQ(fault->ErrorKind, kKindOverflow);
        EXPECT_EQ(fault->Message, "Floating point overflow");
        ExpectOutputs(row.DiodeVoltage, row.DiodeCurrent, row.Capacitance, row.CapacitorVoltage);
    }
}

TEST_F(RectifierNetTest, NothingHappensBeforeTheLinksAreLive) {
    // The fixture leaves the links live, so they are switched off again here; the same inputs
    // would otherwise fill all four outputs.
    DisableLinks();
    Run({"mute", "12", "5", "50", "1", "", "", "", ""});
    ExpectOutputs("", "", "", "");
}

// The rows stand for Math1 to Math8. Operation 2 multiplies and 3 divides, so Math4 is the only
// division. The zeros in rows two to four are not used as factors in a normal press, since those
// nodes get both operands from other parts of the network.
TEST_F(RectifierNetTest, SetUpGivesTheNodesTheirConstants) {
    const struct {
        std::uint8_t Operation;
        double Operand2;
    } rows[] = {{2, 6.28}, {2, 0}, {2, 0}, {3, 0}, {2, 1e8}, {2, 1.5}, {2, 1.45}, {2, 1.3}};
    for (std::size_t i = 0; i < Net.Math.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const TNDMath& m = Net.Math[i];
        EXPECT_EQ(m.Operation, rows[i].Operation);
        // Exact comparison is right here: the constants are stored as given, with no arithmetic in
        // between.
        EXPECT_EQ(m.Operand1, 0.0);
        EXPECT_EQ(m.Operand2, rows[i].Operand2);
        EXPECT_EQ(m.ResultType, 1);
        EXPECT_EQ(m.AngleFactor, 1.0);
        EXPECT_FALSE(m.ErrorEvent.Connected());
    }
    EXPECT_EQ(Net.Hub.Count, 8);
    EXPECT_TRUE(Net.ButtonCalc.ClickEvent.Connected());
    EXPECT_EQ(Net.ButtonCalc.ClickValue.Kind, dtNull);
}

} // namespace
