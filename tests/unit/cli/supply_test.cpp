// The supply model: the worked example's figures, agreement with the ideal
// ripple model where the circuits are the same, the refusals, and the
// elementary functions whose bits every build must share.
#include "../share/CoreFixture.h"

#include "cli/Elementary.h"
#include "cli/Ripple.h"
#include "cli/Supply.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace {

using SupplyTest = CoreTest;

TSupplyInputs Example() {
    TSupplyInputs in;
    in.Voltage = 12;
    in.Frequency = 50;
    in.Current = 1;
    in.Capacitance = 5307.85562632696;
    in.SourceResistance = 1;
    in.DiodeDrop = 0.7;
    in.Esr = 0.03;
    return in;
}

// 12 V, 5 %, 50 Hz, 1 A with 1 ohm of winding, 0.7 V per diode and 30 mOhm
// of ESR, as the circuit simulator gives it.
TEST_F(SupplyTest, WorkedExample) {
    const TSupplyResult r = SolveSupply(Example());
    ASSERT_TRUE(r.Ok) << r.Why;
    EXPECT_EQ(ThreeDigits(r.VMin), "6.81");
    EXPECT_EQ(ThreeDigits(r.RipplePP), "1.07");
    EXPECT_EQ(ThreeDigits(r.CapRms), "1.23");
    EXPECT_EQ(ThreeDigits(r.DiodePeak), "3.15");
    EXPECT_EQ(ThreeDigits(r.ConductionDeg), "86.8");
    EXPECT_EQ(ThreeDigits(r.SourceVA), "13.4");
    EXPECT_EQ(ThreeDigits(r.PowerFactor), "0.841");
    EXPECT_NEAR(r.DiodeAvg, 0.5, 1e-9); // each diode carries half the load
    ASSERT_TRUE(r.InrushOk) << r.InrushWhy;
    EXPECT_EQ(ThreeDigits(r.InrushPeak), "10.3");
    EXPECT_EQ(ThreeDigits(r.InrushI2t), "0.154");
    EXPECT_EQ(ThreeDigits(r.InrushEnd * 1000), "3.74");
    ASSERT_TRUE(r.WorstOk) << r.WorstWhy;
    EXPECT_LT(r.VMinWorst, r.VMin);
    // The load takes 1 A at the mean voltage; the rest of the EMF's power
    // is lost in the winding, the diodes and the ESR.
    EXPECT_NEAR(r.EfficiencyPct * r.PowerFactor * r.SourceVA / 100, r.VMean * 1.0, 1e-9);
}

// With nothing but ideal parts the circuit is the one --ripple models.
TEST_F(SupplyTest, IdealPartsReproduceTheRippleModel) {
    const TRippleInputs rows[] = {
        {12, 50, 1, 5307.85562632696, 0},  {12, 50, 1, 5307.85562632696, 0.7},
        {310, 50, 2, 684.884596945415, 1}, {220, 60, 0.5, 72.3798494499131, 0},
        {24, 400, 3, 248.6, 0.5},          {24, 50, 1, 300, 0.5},
    };
    for (const TRippleInputs& row : rows) {
        SCOPED_TRACE(testing::Message() << row.Voltage << " V " << row.Capacitance << " uF");
        TSupplyInputs in;
        in.Voltage = row.Voltage;
        in.Frequency = row.Frequency;
        in.Current = row.Current;
        in.Capacitance = row.Capacitance;
        in.DiodeDrop = row.DiodeDrop;
        const TSupplyResult s = SolveSupply(in);
        const TRippleResult r = SimulateRipple(row);
        ASSERT_TRUE(s.Ok) << s.Why;
        ASSERT_TRUE(r.Ok) << r.Why;
        EXPECT_EQ(ThreeDigits(s.VMin), ThreeDigits(r.Lowest));
        EXPECT_EQ(ThreeDigits(s.RipplePP), ThreeDigits(r.PeakToPeak));
        EXPECT_EQ(ThreeDigits(s.FirstHarmonicPct), ThreeDigits(r.FactorPercent));
        EXPECT_FALSE(s.InrushOk);
        EXPECT_EQ(s.InrushWhy, "without resistance or inductance the first current pulse is "
                               "unbounded");
    }
}

// A resistive load, an inductance that rings, one with little resistance
// that would settle over hundreds of periods: each gives a steady state that
// repeats itself and keeps the charge balance (the capacitor's mean current
// is zero, so the diodes carry the load's mean current).
TEST_F(SupplyTest, SteadyStatesBalanceTheCharge) {
    struct TRow {
        double L, R, Esr, Load;
    };
    const TRow rows[] = {
        {0, 1, 0.03, 0}, {0, 0.5, 0, 12},       {1e-3, 0.1, 0, 0}, {1e-2, 0.01, 0, 0},
        {1e-5, 0, 0, 0}, {2e-3, 0.2, 0.05, 10}, {0, 0, 0.1, 0},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(testing::Message() << "L " << row.L << " R " << row.R << " ESR " << row.Esr
                                        << " load " << row.Load);
        TSupplyInputs in = Example();
        in.SourceInductance = row.L;
        in.SourceResistance = row.R;
        in.Esr = row.Esr;
        in.LoadResistance = row.Load;
        const TSupplyResult r = SolveSupply(in);
        ASSERT_TRUE(r.Ok) << r.Why;
        const double load = row.Load > 0 ? r.VMean / row.Load : 1.0;
        // The mean of v/R is the mean voltage over R only to the ripple's
        // second order, well inside 1 %.
        EXPECT_NEAR(2 * r.DiodeAvg, load, (row.Load > 0 ? 1e-2 : 1e-9) * load);
        EXPECT_GT(r.VMax, r.VMean);
        EXPECT_LT(r.VMin, r.VMean);
        EXPECT_GT(r.PowerFactor, 0);
        EXPECT_LE(r.PowerFactor, 1);
        EXPECT_GT(r.EfficiencyPct, 0);
        EXPECT_LE(r.EfficiencyPct, 100 + 1e-9);
        EXPECT_TRUE(r.InrushOk) << r.InrushWhy;
    }
}

TEST_F(SupplyTest, RefusesWhatTheCircuitCannotDo) {
    const auto with = [](auto change) {
        TSupplyInputs in = Example();
        change(in);
        return in;
    };
    const struct {
        TSupplyInputs In;
        const char* Why;
    } rows[] = {
        {with([](TSupplyInputs& in) { in.Voltage = 0; }), "U, f and C must be positive"},
        {with([](TSupplyInputs& in) { in.Capacitance = 0; }), "U, f and C must be positive"},
        {with([](TSupplyInputs& in) { in.Current = 0; }), "the load current must be positive"},
        {with([](TSupplyInputs& in) { in.Esr = -1; }),
         "a resistance, inductance or drop is negative"},
        {with([](TSupplyInputs& in) { in.Voltage = NAN; }), "an input is not a finite number"},
        {with([](TSupplyInputs& in) { in.DiodeDrop = 6; }),
         "the drop of two diodes is not below U: the capacitor never charges"},
        {with([](TSupplyInputs& in) { in.Capacitance = 100; }),
         "the capacitor empties within a half-cycle"},
        {with([](TSupplyInputs& in) { in.Current = 20; }),
         "the capacitor empties within a half-cycle"},
        {with([](TSupplyInputs& in) { in.SourceResistance = 10; }),
         "the capacitor empties within a half-cycle"},
        {with([](TSupplyInputs& in) { in.Frequency = 1e-9; }),
         "an input is outside the range the model covers"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Why);
        const TSupplyResult r = SolveSupply(row.In);
        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(r.Why, row.Why);
        EXPECT_FALSE(r.InrushOk);
        EXPECT_FALSE(r.WorstOk);
    }
    // Holds at nominal mains, not at 90 % below it.
    TSupplyInputs in = Example();
    in.MainsLow = 90;
    const TSupplyResult r = SolveSupply(in);
    EXPECT_TRUE(r.Ok);
    EXPECT_FALSE(r.WorstOk);
    EXPECT_EQ(r.WorstWhy,
              "worst case: the drop of two diodes is not below U: the capacitor never charges");
}

TEST_F(SupplyTest, WorstCaseTakesThePartsTolerance) {
    TSupplyInputs in = Example();
    in.Capacitance = 6800;
    const TSupplyResult nominal = SolveSupply(in);
    in.CapTolerance = 20;
    const TSupplyResult part = SolveSupply(in);
    ASSERT_TRUE(nominal.WorstOk && part.WorstOk);
    EXPECT_EQ(nominal.VMin, part.VMin);
    EXPECT_LT(part.VMinWorst, nominal.VMinWorst);
    in.MainsLow = 0;
    in.CapTolerance = 0;
    const TSupplyResult none = SolveSupply(in);
    EXPECT_EQ(none.VMinWorst, none.VMin);
}

// Pinned bits: the Linux, Windows, ARM64 and WebAssembly builds run this
// same test, so any platform whose arithmetic differs fails here.
TEST_F(SupplyTest, ElementaryFunctionsHaveTheSameBitsEverywhere) {
    const struct {
        double X, Exp, Sin, Cos;
    } rows[] = {
        {0x1p+0, 0x1.5bf0a8b14576ap+1, 0x1.aed548f090ceep-1, 0x1.14a280fb5068cp-1},
        {-0x1p-1, 0x1.368b2fc6f960ap-1, -0x1.eaee8744b05fp-2, 0x1.c1528065b7d5p-1},
        {0x1.8p+1, 0x1.415e5bf6fb106p+4, 0x1.210386db6d55bp-3, -0x1.fae04be85e5d2p-1},
        {0x1.9p+6, 0x1.3494a9b171bf5p+144, -0x1.03425b78c4db8p-1, 0x1.b981dbf665fep-1},
        {-0x1.5ep+9, 0x1.14f2b0fb9307fp-1010, -0x1.16834defaadbp-1, -0x1.ad9f150b2e096p-1},
        {0x1.5798ee2308c3ap-27, 0x1.0000002af31dcp+0, 0x1.5798ee2308c3ap-27, 0x1p+0},
        {0x1.921fb54442d18p-1, 0x1.18bd669471caap+1, 0x1.6a09e667f3bccp-1, 0x1.6a09e667f3bcdp-1},
        {0x1.4p+1, 0x1.85d6fd931e0bbp+3, 0x1.326af0dcfcabp-1, -0x1.9a2f7ef858b7dp-1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.X);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(elem::Exp(row.X)),
                  std::bit_cast<std::uint64_t>(row.Exp));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(elem::Sin(row.X)),
                  std::bit_cast<std::uint64_t>(row.Sin));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(elem::Cos(row.X)),
                  std::bit_cast<std::uint64_t>(row.Cos));
    }
    EXPECT_EQ(elem::Exp(710), HUGE_VAL);
    EXPECT_EQ(elem::Exp(-746), 0.0);
    EXPECT_TRUE(std::isnan(elem::Sin(NAN)));
    EXPECT_TRUE(std::isnan(elem::Cos(HUGE_VAL)));
}

TEST_F(SupplyTest, ElementaryFunctionsAreAccurate) {
    double worstExp = 0, worstSin = 0, worstCos = 0;
    for (int n = 0; n < 20000; ++n) {
        const double x = -50 + n * 0.005003;
        worstExp = std::fmax(worstExp, std::fabs(elem::Exp(x / 4) / std::exp(x / 4) - 1));
        worstSin = std::fmax(worstSin, std::fabs(elem::Sin(x) - std::sin(x)));
        worstCos = std::fmax(worstCos, std::fabs(elem::Cos(x) - std::cos(x)));
    }
    EXPECT_LT(worstExp, 5e-16);
    EXPECT_LT(worstSin, 5e-16);
    EXPECT_LT(worstCos, 5e-16);
    EXPECT_NEAR(elem::Asin(0.5), std::asin(0.5), 1e-15);
}

// Two periods of the worked example: the samples follow the steady state's
// figures and their currents balance.
TEST_F(SupplyTest, WaveformFollowsTheSteadyState) {
    const TSupplyResult r = SolveSupply(Example());
    const std::vector<TWaveSample> w = SupplyWaveform(Example(), 2000);
    ASSERT_EQ(w.size(), 4001u);
    double lo = 1e300, hi = -1e300, peak = 0, sum = 0;
    for (const TWaveSample& s : w) {
        lo = std::fmin(lo, s.Out);
        hi = std::fmax(hi, s.Out);
        peak = std::fmax(peak, s.Diode);
        EXPECT_EQ(s.Rectified, std::fabs(s.Source));
        // The bridge's current feeds the capacitor and the 1 A load.
        EXPECT_NEAR(std::fabs(s.SourceCurrent) - s.Cap, 1.0, 1e-9);
        sum += s.Cap;
    }
    EXPECT_NEAR(lo, r.VMin, 1e-3);
    EXPECT_NEAR(hi, r.VMax, 1e-3);
    EXPECT_NEAR(peak, r.DiodePeak, 1e-2);
    EXPECT_NEAR(sum / 4000, 0, 1e-3);
}

} // namespace
