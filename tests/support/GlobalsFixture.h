// The one place where tests put the program's process-wide values back: the
// link hooks, the error module's hooks and outputs, the cached screen
// resolution, the default tooltip manager and the scheme instance. Each
// fixture saves them before a test and restores them after it, so no test
// file saves or resets them by hand.
// Three levels, because a test program links only the layers it tests:
// CoreGlobalsTest (share/, err/), ControlGlobalsTest (adds controls/),
// SchemeGlobalsTest (adds app/). A fixture that is never used adds nothing
// to a program, so including this header costs a core test no library.
#pragma once

#include "app/ndMainForm_1237C90.h"
#include "controls/Win.h"
#include "controls/ndHintManager.h"
#include "err/err.h"
#include "share/Share.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// What the exit hook of RecordReports throws instead of ending the process.
struct TExitCalled {
    int Code;
};

class CoreGlobalsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fire_ = FireHook;
        read_ = ReadHook;
        runError_ = RunErrorHook;
        fault_ = FaultHook;
        assert_ = AssertHook;
        unhandled_ = UnhandledHook;
        report_ = ShowReportHook;
        fallback_ = ShowFallbackHook;
        exit_ = ExitHook;
        Reports().clear();
        FallbackBoxes().clear();
    }
    void TearDown() override {
        FireHook = fire_;
        ReadHook = read_;
        RunErrorHook = runError_;
        FaultHook = fault_;
        AssertHook = assert_;
        UnhandledHook = unhandled_;
        ShowReportHook = report_;
        ShowFallbackHook = fallback_;
        ExitHook = exit_;
    }

    // Error reports and fallback boxes are recorded instead of shown, and
    // the exit hook throws TExitCalled; TearDown puts the old hooks back.
    static void RecordReports() {
        ShowReportHook = [](const std::string& text) { Reports().push_back(text); };
        ShowFallbackHook = [](const std::string& text) { FallbackBoxes().push_back(text); };
        ExitHook = [](int code) { throw TExitCalled{code}; };
    }
    static std::vector<std::string>& Reports() {
        static std::vector<std::string> reports;
        return reports;
    }
    static std::vector<std::string>& FallbackBoxes() {
        static std::vector<std::string> boxes;
        return boxes;
    }
    // The exit code f ended with through the recording exit hook, or -1
    // when it returned.
    template <class F> static int ExitCodeOf(F&& f) {
        try {
            f();
        } catch (const TExitCalled& e) {
            return e.Code;
        }
        return -1;
    }

  private:
    TLinkHook fire_ = nullptr, read_ = nullptr;
    TRunErrorHook runError_ = nullptr;
    TFaultHook fault_ = nullptr;
    TAssertHook assert_ = nullptr;
    TUnhandledHook unhandled_ = nullptr;
    TShowTextHook report_ = nullptr, fallback_ = nullptr;
    TExitHook exit_ = nullptr;
};

// Also the screen resolution, read afresh by each test (0: not asked yet),
// and the default tooltip manager, which lives for the whole process.
class ControlGlobalsTest : public CoreGlobalsTest {
  protected:
    void SetUp() override {
        CoreGlobalsTest::SetUp();
        hintManager_ = DefaultHintManager;
        ScreenDpiY = 0;
    }
    void TearDown() override {
        // A test that puts a manager of its own there also owns it. Before
        // the first StartControlUnit there is none; the one it makes stays.
        if (hintManager_)
            DefaultHintManager = hintManager_;
        ScreenDpiY = 0;
        CoreGlobalsTest::TearDown();
    }

  private:
    TNDHintManager* hintManager_ = nullptr;
};

// Also the scheme instance: a run that ended in a report leaves its scheme
// behind, and the next test must start without one.
class SchemeGlobalsTest : public ControlGlobalsTest {
  protected:
    void TearDown() override {
        delete SchemeInstance;
        SchemeInstance = nullptr;
        ControlGlobalsTest::TearDown();
    }
};
