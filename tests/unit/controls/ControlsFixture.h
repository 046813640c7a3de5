// Shared set-up of the control tests: a fresh headless toolkit with one
// top-level window to put controls in, live links, the program's FPU state,
// and probes that record what an event link delivers or answer a data link.
#pragma once

#include "controls/Win.h"
#include "err/err.h"
#include "share/Share.h"
#include "tests/support/GlobalsFixture.h"
#include "toolkit/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class ControlsTest : public ControlGlobalsTest {
  protected:
    void SetUp() override {
        ControlGlobalsTest::SetUp();
        InitFpu();
        StartErrorModule();
        EnableLinks();
        Tk().Reset();
        StartControlUnit();
        Form = tk::CreateBackend().NewWindow(nullptr, "form");
    }
    // Components made by a test are gone before this runs; the double is
    // reset by the next SetUp, never here.
    void TearDown() override {
        DisableLinks();
        StopErrorModule();
        ControlGlobalsTest::TearDown();
    }

    static tk::headless::HeadlessBackend& Tk() { return tk::headless::HeadlessBackend::Get(); }

    // How many log lines contain `what`.
    static int LogCount(const std::string& what) {
        int n = 0;
        for (const auto& line : Tk().Log())
            if (line.find(what) != std::string::npos)
                ++n;
        return n;
    }

    tk::Window* Form = nullptr;
};

// One delivered value, reduced to what the tests compare.
struct TSeen {
    std::uint8_t Kind = dtNull;
    std::int32_t Int = 0;
    std::string Str;
};

// Receives an event: records each value. With Mutate set it also changes the
// value it was handed, as a careless receiver might.
struct TProbe {
    std::vector<TSeen> Seen;
    bool Mutate = false;

    void Receive(TData& value, std::uint16_t) {
        Seen.push_back({value.Kind, value.IntValue, value.StrValue.str()});
        if (Mutate)
            SetInt(value, 777);
    }
    void Listen(TLinkRec& link) { MakeLink<&TProbe::Receive>(0, link, *this); }
};

// Answers a data link with a fixed value (or leaves the value alone).
struct TAnswer {
    enum class Mode { Null, Int, Str, Keep } How = Mode::Keep;
    std::int32_t Int = 0;
    std::string Str;
    int Reads = 0;
    std::int32_t LastAsked = 0;

    void Read(TData& value, std::uint16_t) {
        ++Reads;
        LastAsked = value.IntValue;
        switch (How) {
        case Mode::Null:
            SetNull(value);
            break;
        case Mode::Int:
            SetInt(value, Int);
            break;
        case Mode::Str:
            SetStr(value, TStr(Str));
            break;
        case Mode::Keep:
            break;
        }
    }
    void Serve(TLinkRec& link) { MakeLink<&TAnswer::Read>(0, link, *this); }
};

inline tk::MouseData Mouse(int button, std::int32_t keys, std::int32_t x = 0, std::int32_t y = 0) {
    return {button, keys, tk::PackXY(x, y)};
}
