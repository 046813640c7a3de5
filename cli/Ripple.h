// The ripple that the computed capacitor really gives: a model of the full
// bridge (ideal switches, each conducting path losing a fixed drop, no
// resistance), the capacitor and a constant-current load, in steady state.
// The crossing points are solved for and the integrals taken in closed form,
// so there is no time step. No I/O, no text but the reason of a refusal.
#pragma once

#include <string>

struct TRippleInputs {
    double Voltage = 0;     // amplitude U of the source, V
    double Frequency = 0;   // f, Hz
    double Current = 0;     // load current I, A
    double Capacitance = 0; // C, microfarads
    double DiodeDrop = 0;   // forward drop of one diode, V (a path has two)
};

struct TRippleResult {
    bool Ok = false;
    std::string Why;          // when not Ok: why there is nothing to show
    double Estimate = 0;      // I / (2 f C), V
    double PeakToPeak = 0;    // V
    double Lowest = 0;        // lowest capacitor voltage, V
    double FactorPercent = 0; // first harmonic (2f) over the mean, %
};

TRippleResult SimulateRipple(const TRippleInputs& in);

// v rounded to 3 significant digits, plain decimal without exponent and
// without trailing zeros after the point: 1.884 -> "1.88", 1234 -> "1230".
std::string ThreeDigits(double v);

// The same with count significant digits (at least 1).
std::string SignificantDigits(double v, int count);
