// Shared set-up of the core tests: the process state the program entry
// establishes (FPU word, error module, live links), and a way to catch a
// fault as a value.
#pragma once

#include "err/err.h"
#include "share/Share.h"
#include "tests/support/GlobalsFixture.h"

#include <gtest/gtest.h>

#include <optional>

class CoreTest : public CoreGlobalsTest {
  protected:
    void SetUp() override {
        CoreGlobalsTest::SetUp();
        InitFpu();
        StartErrorModule();
        EnableLinks();
    }
    void TearDown() override {
        DisableLinks();
        StopErrorModule();
        CoreGlobalsTest::TearDown();
    }
};

template <class F> std::optional<Exception> CatchFault(F&& f) {
    try {
        f();
    } catch (const Exception& e) {
        return e;
    }
    return std::nullopt;
}

constexpr std::uint8_t kKindOverflow = 13;
constexpr std::uint8_t kKindInvalid = 11;
