// The ripple model against a plain step-by-step simulation of the same
// circuit, the refusals, and the three-digit printer.
#include "../share/CoreFixture.h"

#include "cli/Ripple.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using RippleTest = CoreTest;

struct TStepped {
    double PeakToPeak, Lowest, Mean, FirstHarmonic;
};

// Ideal diodes: each step the capacitor holds what is left after the load
// took its charge, unless the rectified source is higher. Settles in one
// half-cycle; one ripple period is then sampled.
TStepped StepThrough(const TRippleInputs& in, int stepsPerPeriod) {
    const double pi = std::numbers::pi;
    const double omega = 2 * pi * in.Frequency;
    const double c = in.Capacitance * 1e-6;
    const double h = pi / stepsPerPeriod; // phase step
    const double fall = in.Current / (c * omega) * h;
    const auto source = [&](double phase) {
        return std::fabs(in.Voltage * std::sin(phase)) - 2 * in.DiodeDrop;
    };
    double v = source(pi / 2);
    double phase = pi / 2;
    for (int n = 0; n < 2 * stepsPerPeriod; ++n) {
        phase += h;
        v = std::max(v - fall, source(phase));
    }
    double lo = v, hi = v, sum = 0, cs = 0, sn = 0;
    for (int n = 0; n < stepsPerPeriod; ++n) {
        phase += h;
        v = std::max(v - fall, source(phase));
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        sum += v;
        cs += v * std::cos(2 * phase);
        sn += v * std::sin(2 * phase);
    }
    const double mean = sum / stepsPerPeriod;
    return {hi - lo, lo, mean, 2 * std::hypot(cs, sn) / stepsPerPeriod};
}

TEST_F(RippleTest, AgreesWithAFineStepSimulation) {
    const TRippleInputs rows[] = {
        {12, 50, 1, 5307.85562632696, 0},
        {12, 50, 1, 5307.85562632696, 0.7},
        {310, 50, 2, 684.884596945415, 1},
        {220, 60, 0.5, 72.3798494499131, 0},
        {5, 400, 3, 20000, 0.35},
        {24, 50, 1, 300, 0.5}, // large ripple: about 60 % of U
        {12, 50, 1, 5.3e6, 0}, // tiny ripple
    };
    for (const auto& in : rows) {
        SCOPED_TRACE(testing::Message()
                     << in.Voltage << " V " << in.Frequency << " Hz " << in.Current << " A "
                     << in.Capacitance << " uF " << in.DiodeDrop << " V drop");
        const TRippleResult r = SimulateRipple(in);
        ASSERT_TRUE(r.Ok) << r.Why;
        const TStepped s = StepThrough(in, 400000);
        EXPECT_NEAR(r.PeakToPeak, s.PeakToPeak, 2e-4 * s.PeakToPeak + 1e-6 * in.Voltage);
        EXPECT_NEAR(r.Lowest, s.Lowest, 1e-5 * in.Voltage);
        EXPECT_NEAR(r.FactorPercent, 100 * s.FirstHarmonic / s.Mean, 2e-4 * r.FactorPercent + 1e-5);
        EXPECT_NEAR(r.Estimate, in.Current / (2 * in.Frequency * in.Capacitance * 1e-6),
                    1e-12 * r.Estimate);
    }
}

TEST_F(RippleTest, RefusesWhatTheCircuitCannotDo) {
    const struct {
        TRippleInputs In;
        const char* Why;
    } rows[] = {
        {{0, 50, 1, 5000, 0}, "U, f, I and C must be positive"},
        {{-12, 50, 1, 5000, 0}, "U, f, I and C must be positive"},
        {{12, 0, 1, 5000, 0}, "U, f, I and C must be positive"},
        {{12, 50, 0, 5000, 0}, "U, f, I and C must be positive"},
        {{12, 50, 1, 0, 0}, "U, f, I and C must be positive"},
        {{12, 50, 1, 5000, -1}, "the diode drop is negative"},
        {{12, 50, 1, 5000, 6},
         "the drop of two diodes is not below U: the capacitor never charges"},
        {{12, 50, 1, 100, 0}, "the capacitor empties within a half-cycle"},
        {{12, 50, 1, 270, 1}, "the capacitor empties within a half-cycle"},
        {{12, 50, 1, 1000, 5.5}, "the capacitor empties within a half-cycle"},
        {{12, 1e-300, 1, 5000, 0}, "the capacitor empties within a half-cycle"},
        {{1e308, 50, 1e308, 1e-300, 0}, "the capacitor empties within a half-cycle"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Why);
        const TRippleResult r = SimulateRipple(row.In);
        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(r.Why, row.Why);
    }
    // Without a drop, only a slope of at least 1 per radian empties it: just
    // below, the lowest voltage is barely above zero.
    EXPECT_TRUE(SimulateRipple({12, 50, 1, 270, 0}).Ok);
    // Huge and tiny but meaningful: a result, not a fault.
    EXPECT_TRUE(SimulateRipple({1e300, 50, 1, 1e-290, 0}).Ok);
    EXPECT_TRUE(SimulateRipple({1e-300, 1e10, 1e-300, 1e9, 0}).Ok);
}

// A very small ripple is a sawtooth whose first harmonic is pp / pi, that is
// 100 I / (2 f C pi U) percent, on either side of the point where the closed
// form gives way to that limit (a slope of 1e-9, near 2.65e14 uF here).
TEST_F(RippleTest, TinyRippleIsASawtooth) {
    const double pi = std::numbers::pi;
    for (const double capacitance : {1e6, 1e12, 1e14, 2e14, 3e14, 1e15, 1e20}) {
        SCOPED_TRACE(capacitance);
        const TRippleResult r = SimulateRipple({12, 50, 1, capacitance, 0});
        ASSERT_TRUE(r.Ok);
        const double sawtooth = 100 * r.Estimate / (pi * 12);
        EXPECT_NEAR(r.FactorPercent / sawtooth, 1, capacitance < 1e12 ? 1e-3 : 1e-6);
    }
}

// The worked example: the formula's sawtooth asks for 5 %; the model gives
// the first harmonic of the real waveform.
TEST_F(RippleTest, WorkedExample) {
    const TRippleResult r = SimulateRipple({12, 50, 1, 5307.85562632696, 0});
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(ThreeDigits(r.Estimate), "1.88");
    EXPECT_EQ(ThreeDigits(r.PeakToPeak), "1.56");
    EXPECT_EQ(ThreeDigits(r.Lowest), "10.4");
    EXPECT_EQ(ThreeDigits(r.FactorPercent), "5.13");
}

TEST_F(RippleTest, ThreeDigits) {
    const struct {
        double Value;
        const char* Text;
    } rows[] = {
        {1.884, "1.88"},
        {1.885001, "1.89"},
        {10.4, "10.4"},
        {10.0, "10"},
        {1234, "1230"},
        {1235.1, "1240"},
        {999.6, "1000"},
        {0.0512345, "0.0512"},
        {0.1, "0.1"},
        {0.999, "0.999"},
        {0.9996, "1"},
        {5.13e-7, "0.000000513"},
        {-2.345, "-2.35"},
        // Exact ties in binary: half to even on the exact value.
        {1.125, "1.12"},
        {1.375, "1.38"},
        {-2.625, "-2.62"},
        {1005, "1000"},
        {9995, "10000"},
        {0, "0"},
        {1e20, "100000000000000000000"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Text);
        EXPECT_EQ(ThreeDigits(row.Value), row.Text);
    }
}

} // namespace
