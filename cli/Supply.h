// A real supply in steady state: a sine EMF behind the winding's resistance
// and leakage inductance, a full bridge of diodes with a drop and a
// resistance, a capacitor with its ESR and a constant-current or resistive
// load. Each interval (a pair conducting, all diodes off) is solved in
// closed form, switching instants by root-finding, and the periodic
// solution by shooting on the instant conduction starts, so a circuit that
// settles over hundreds of periods costs no more than a fast one. Uses the
// project's own elementary functions only; no I/O.
#pragma once

#include <string>
#include <vector>

struct TSupplyInputs {
    double Voltage = 0;          // open-circuit amplitude U of the EMF, V
    double Frequency = 0;        // f, Hz
    double Current = 0;          // constant load current I, A (unused with LoadResistance)
    double Capacitance = 0;      // C, microfarads
    double SourceResistance = 0; // winding resistance referred to the secondary, ohm
    double SourceInductance = 0; // leakage inductance, H
    double DiodeDrop = 0;        // per diode, V (a conducting path has two)
    double DiodeResistance = 0;  // per diode, ohm
    double Esr = 0;              // capacitor series resistance, ohm
    double LoadResistance = 0;   // ohm; 0 means the constant current load
    double MainsLow = 10;        // mains tolerance for the worst case, %, [0, 100)
    double CapTolerance = -1;    // the part's negative tolerance, %; < 0 when not a part
};

struct TSupplyResult {
    bool Ok = false;
    std::string Why; // when not Ok: why the circuit gives no steady state
    double CapacitanceUf = 0;
    double VMean = 0, VMin = 0, VMax = 0, RipplePP = 0; // output (load) voltage, V
    double RippleRmsPct = 0;                            // RMS of the ripple over the mean, %
    double FirstHarmonicPct = 0;                        // amplitude at 2f over the mean, %
    double CapRms = 0;                                  // capacitor current, A
    double DiodePeak = 0, DiodeRms = 0, DiodeAvg = 0;   // one diode, A
    double ConductionDeg = 0; // one diode's conduction per period, degrees
    double SourceRms = 0;     // secondary current, A
    double SourceVA = 0;      // U / sqrt 2 x SourceRms
    double PowerFactor = 0;   // real power over SourceVA
    double EfficiencyPct = 0; // load power over the EMF's power, %

    bool InrushOk = false;
    std::string InrushWhy;
    double InrushPeak = 0, InrushI2t = 0, InrushEnd = 0; // A, A^2 s, s after switch-on

    bool WorstOk = false;
    std::string WorstWhy;
    double VMinWorst = 0; // lowest output with U and C at their low limits, V
};

TSupplyResult SolveSupply(const TSupplyInputs& in);

// Two steady-state periods sampled evenly (points per period >= 2), for
// pictures and data: time from the start of a period at the EMF's zero.
struct TWaveSample {
    double T, Source, Rectified, Out, Diode, Cap, SourceCurrent;
};
// Empty when the steady state does not exist (SolveSupply says why).
std::vector<TWaveSample> SupplyWaveform(const TSupplyInputs& in, int pointsPerPeriod);
