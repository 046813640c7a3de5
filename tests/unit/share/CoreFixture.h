// Shared set-up of the core tests: the process state the program entry
// establishes (FPU word, error module, live links), and a way to catch a
// fault as a value.
#pragma once

#include "err/err.h"
#include "share/Share.h"

#include <gtest/gtest.h>

#include <optional>

class CoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitFpu();
        StartErrorModule();
        EnableLinks();
    }
    void TearDown() override {
        DisableLinks();
        StopErrorModule();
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
