/*
 * Runs the whole program on the headless toolkit, from the command line to the exit code. The
 * fixture passes RunProgram a module table that records starts and stops, and a hook that keeps
 * the built scheme; a queued action plays the user who types, presses the button and closes the
 * window. Trace and Built are globals shared by these hooks and the tests, and are cleared before
 * each test.
 */
#include "SchemeFixture.h"

#include "app/Program.h"
#include "tests/support/WorkedCases.h"

#include <string>
#include <vector>

namespace {

using tk::headless::HeadlessBackend;

// Global because the module table and the hook are plain function pointers and cannot carry a
// fixture.
std::vector<std::string> Trace;

// The index is a template argument, so each module gets its own function without parameters. A
// module with no Start is still logged, which keeps the trace complete.
template <std::size_t I> void TracedStart() {
    Trace.push_back(std::string("start ") + kProgramModules[I].Name);
    if (kProgramModules[I].Start)
        kProgramModules[I].Start();
}
template <std::size_t I> void TracedStop() {
    Trace.push_back(std::string("stop ") + kProgramModules[I].Name);
    if (kProgramModules[I].Stop)
        kProgramModules[I].Stop();
}
// The index ties a row to the same row of kProgramModules, and the trace prints the name found
// there, not the one written here. Reordering the real table therefore changes the trace and fails
// the order tests.
const TModule kTraced[] = {
    {"DeferredInit", &TracedStart<0>, &TracedStop<0>},
    {"Share", &TracedStart<1>, &TracedStop<1>},
    {"Win", &TracedStart<2>, &TracedStop<2>},
    {"ndMainForm", &TracedStart<3>, &TracedStop<3>},
    {"err", &TracedStart<4>, &TracedStop<4>},
};

// Not owned. After a normal end the scheme is gone and only a null check is allowed; after a fault
// it still exists and its controls can be read.
TClassMainForm_1237C90* Built = nullptr;
void RememberScheme(TClassMainForm_1237C90& scheme) {
    Trace.push_back("scheme built");
    Built = &scheme;
}

class ProgramTest : public SchemeGlobalsTest {
  protected:
    static HeadlessBackend& Toolkit() { return HeadlessBackend::Get(); }

    // The exit hook leaves through the caller instead of ending the process.
    void SetUp() override {
        SchemeGlobalsTest::SetUp();
        Toolkit().Reset();
        Trace.clear();
        Built = nullptr;
        RecordReports();
        options_.Modules = kTraced;
        options_.SchemeBuilt = &RememberScheme;
    }
    void TearDown() override {
        // Also runs after a normal end, when the modules have already been stopped, so a second
        // call must do no harm.
        StopModules();
        SchemeGlobalsTest::TearDown();
        Toolkit().Reset();
    }

    // Needs a built scheme and a name that exists; neither is checked here.
    tk::Control& Native(const char* name) const { return *Built->FindWindowed(name)->Control; }
    void Type(const char* name, const char* text) { Native(name).SetText(text); }
    // The order must match TWorkedCase::Outputs() and TFaultCase::After, which are compared with
    // it place by place.
    std::vector<std::string> Outputs() const {
        return {Native("EditDiodeVoltage").GetText(), Native("EditDiodeCurrent").GetText(),
                Native("EditCapacitance").GetText(), Native("EditCapacitorVoltage").GetText()};
    }
    void Press() { Toolkit().Click(Native("ButtonCalc")); }
    void TypeInputs(const char* u, const char* p, const char* f, const char* i) {
        Type("EditVoltage", u);
        Type("EditRipple", p);
        Type("EditFrequency", f);
        Type("EditCurrent", i);
    }
    // Runs the program with `action` queued as the user's work; answers the
    // exit code, from a normal end or from the exit hook.
    int Run(const char* commandLine, std::function<void()> action = {}) {
        // Queued before the start, because RunProgram returns only when the program has ended.
        if (action)
            Toolkit().QueueAction(std::move(action));
        try {
            return RunProgram(commandLine, options_);
        } catch (const TExitCalled& e) {
            return e.Code;
        }
    }

    TProgramOptions options_;
};

const std::vector<std::string> kStarts = {"start DeferredInit", "start Share", "start Win",
                                          "start ndMainForm", "start err"};
// The reverse of the start order.
const std::vector<std::string> kStops = {"stop err", "stop ndMainForm", "stop Win", "stop Share",
                                         "stop DeferredInit"};

TEST_F(ProgramTest, InfoSwitchShowsItsBoxAndCreatesNoWindow) {
    EXPECT_EQ(Run("rectifier /ih"), 0);
    ASSERT_EQ(Toolkit().MessageBoxes().size(), 1u);
    const tk::headless::MessageBoxRecord& box = Toolkit().MessageBoxes()[0];
    EXPECT_EQ(box.text, "\xD1\xE4\xE5\xEB\xE0\xED\xEE \xE2 Nodra."); // Сделано в Nodra.
    EXPECT_EQ(box.caption, "Nodra Info");
    EXPECT_EQ(box.icon, tk::MsgIcon::Plain);
    EXPECT_TRUE(Toolkit().AllControls().empty());
    EXPECT_FALSE(tk::CreateBackend().HasApplication());
    // The stops follow the starts directly: the modules go through their full round, but no scheme
    // is built in between.
    std::vector<std::string> expected = kStarts;
    expected.insert(expected.end(), kStops.begin(), kStops.end());
    EXPECT_EQ(Trace, expected);
}

TEST_F(ProgramTest, AnyOtherFirstArgumentStartsTheCalculator) {
    // The switch must be the first argument, in lower case and complete. In the last line the
    // unclosed quote stays part of the argument, so it does not match either.
    for (const char* line : {"rectifier", "rectifier /IH", "rectifier -ih", "rectifier /ih2",
                             "rectifier x /ih", "rectifier \"/ih"}) {
        SCOPED_TRACE(line);
        // Clears the previous turn's windows and scheme pointer, or the checks below could pass on
        // old state.
        Toolkit().Reset();
        Built = nullptr;
        EXPECT_EQ(Run(line), 0);
        EXPECT_NE(Built, nullptr);
        EXPECT_TRUE(Toolkit().MessageBoxes().empty());
    }
}

TEST_F(ProgramTest, StartsRunsAndShutsDownInOrder) {
    std::vector<std::string> seen;
    const int code = Run("rectifier", [&] {
        Trace.push_back("running");
        EXPECT_TRUE(Built->MainForm->Control->Visible());
        EXPECT_EQ(tk::CreateBackend().FocusedControl(), &Native("EditRipple"));
        const TWorkedCase& c = WorkedCase("310 3 50 2");
        TypeInputs(c.U.c_str(), c.P.c_str(), c.F.c_str(), c.I.c_str());
        Press();
        // Copied while the program runs, since the controls are destroyed by the time Run returns.
        seen = Outputs();
        Toolkit().RequestClose(*Built->MainForm->WindowControl());
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(seen, WorkedCase("310 3 50 2").Outputs());
    std::vector<std::string> expected = kStarts;
    expected.push_back("scheme built");
    expected.push_back("running");
    expected.insert(expected.end(), kStops.begin(), kStops.end());
    EXPECT_EQ(Trace, expected);
    EXPECT_EQ(SchemeInstance, nullptr);
    // The toolkit destroyed every native window before the scheme went.
    for (tk::Control* c : Toolkit().AllControls())
        EXPECT_FALSE(c->Alive());
    EXPECT_TRUE(Reports().empty());
}

struct TFaultCase {
    const char* Name;
    const char* U;
    const char* P;
    const char* F;
    const char* I;
    std::vector<std::string> After; // outputs after the failed press
};

// The press before the fault is the worked case "12 5 50 1"; a fault keeps
// what the nodes before it wrote and stops the rest.
std::vector<TFaultCase> FaultCases() {
    // The first three faults strike before any output is written, so all four outputs stay as they
    // were. 1e309 is itself too large for a double (the limit is about 1.8e308), while 1e308 still
    // fits and overflows only in a product. A trailing * marks an expected beginning instead of
    // the whole text.
    const std::vector<std::string> first = WorkedCase("12 5 50 1").Outputs();
    return {
        {"voltage beyond a double", "1e309", "5", "50", "1", first},
        {"first product overflows", "1e308", "5", "50", "1", first},
        {"capacitance overflows", "12", "5", "50", "1e308", first},
        {"diode current overflows after two outputs",
         "1000000",
         "100",
         "1000",
         "1.5e308",
         // Capacitance and diode voltage are new (the capacitance printed in
         // full, 305 digits); the two nodes after the fault never ran.
         {"1500000", "1.45", "238853503184713*", "15.6"}},
    };
}

TEST_F(ProgramTest, AnOverflowIsReportedOnceAndEndsWithExitCodeOne) {
    const TWorkedCase& first = WorkedCase("12 5 50 1");
    for (const TFaultCase& c : FaultCases()) {
        SCOPED_TRACE(c.Name);
        Toolkit().Reset();
        // Reports pile up over the turns, and exactly one is expected for each.
        Reports().clear();
        std::vector<std::string> before;
        const int code = Run("rectifier", [&] {
            TypeInputs(first.U.c_str(), first.P.c_str(), first.F.c_str(), first.I.c_str());
            Press();
            before = Outputs();
            TypeInputs(c.U, c.P, c.F, c.I);
            Press();
            // Reached only if the press returns; the exit hook's exception should leave the action
            // from inside Press.
            ADD_FAILURE() << "the press went on after the fault";
        });
        EXPECT_EQ(code, 1);
        ASSERT_EQ(Reports().size(), 1u);
        EXPECT_TRUE(Reports()[0].starts_with("Exception Exception in module ")) << Reports()[0];
        EXPECT_TRUE(Reports()[0].ends_with(".\nFloating point overflow")) << Reports()[0];
        ASSERT_NE(Built, nullptr);
        EXPECT_EQ(before, first.Outputs());
        // The outputs can still be read because the exit skipped the normal teardown of the
        // window.
        const std::vector<std::string> after = Outputs();
        for (std::size_t k = 0; k < after.size(); ++k) {
            const std::string& want = c.After[k];
            if (want.ends_with('*')) {
                EXPECT_TRUE(after[k].starts_with(want.substr(0, want.size() - 1))) << after[k];
                // The starred row checks the leading digits and the length, enough to show the
                // number was printed in full and without an exponent.
                EXPECT_EQ(after[k].size(), 305u);
            } else {
                EXPECT_EQ(after[k], want) << k;
            }
        }
        // The normal end clears SchemeInstance itself, but the exit hook's exception skips that.
        // The scheme is freed here by hand and the pointer cleared, so the next turn starts
        // without a stale one.
        StopModules();
        delete SchemeInstance;
        SchemeInstance = nullptr;
    }
}

} // namespace
