// A scheme built on the headless toolkit, with the modules it needs running
// and everything put back afterwards, for the app's unit tests.
#pragma once

#include "app/DeferredInit.h"
#include "app/Layout.h"
#include "app/ndMainForm.h"
#include "app/ndMainForm_1237C90.h"
#include "controls/Win.h"
#include "err/err.h"
#include "share/Share.h"
#include "tests/support/GlobalsFixture.h"
#include "toolkit/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Base for tests that drive a scheme directly, without RunProgram. A test calls Build, usually
// starts the main form, then fills the inputs and presses the button.
class SchemeFixture : public SchemeGlobalsTest {
  protected:
    static tk::headless::HeadlessBackend& Toolkit() { return tk::headless::HeadlessBackend::Get(); }

    void SetUp() override {
        SchemeGlobalsTest::SetUp();
        Toolkit().Reset();
        // Links are switched off and the deferred list is emptied so that a test begins in the
        // state before start-up: a click does nothing until the main form's Start.
        DisableLinks();
        FreeDeferredInit();
        StartControlUnit();
        StartMainFormModule();
        StartErrorModule();
    }
    void TearDown() override {
        // The scheme goes first, while the modules it was built on still run; the error and main
        // form modules then stop in reverse order of their start.
        Scheme.reset();
        StopErrorModule();
        StopMainFormModule();
        FreeDeferredInit();
        DisableLinks();
        Toolkit().Reset();
        SchemeGlobalsTest::TearDown();
    }

    // Left to the test rather than done in SetUp. A second call would construct the new scheme
    // before the old one is destroyed.
    void Build() { Scheme = std::make_unique<TClassMainForm_1237C90>(); }

    // The native control of a windowed component by its name.
    tk::Control& Native(const char* name) const {
        TNDWin* w = Scheme->FindWindowed(name);
        EXPECT_NE(w, nullptr) << name;
        return *w->Control;
    }
    std::string TextOf(const char* name) const { return Native(name).GetText(); }
    void SetInputs(const char* u, const char* p, const char* f, const char* i) {
        Native("EditVoltage").SetText(u);
        Native("EditRipple").SetText(p);
        Native("EditFrequency").SetText(f);
        Native("EditCurrent").SetText(i);
    }
    void Press() { Toolkit().Click(Native("ButtonCalc")); }

    std::unique_ptr<TClassMainForm_1237C90> Scheme;
};
