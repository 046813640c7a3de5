// rectcalc --check: the design put into a real supply (the winding's
// resistance and leakage, the diodes' drop and resistance, the ESR, the
// load) and the figures parts are bought by, as rows after the others.
// Parses nothing but the already-read option values; no I/O.
#pragma once

#include "cli/Supply.h"

#include <string>
#include <string_view>
#include <vector>

class TRectifierNet;
struct TExtraOptions;
struct TExtraRow;
struct TCaptionedUnit;

struct TCheckOptions {
    bool On = false;
    double SourceResistance = 0, SourceInductance = 0, DiodeResistance = 0, Esr = 0;
    double LoadResistance = 0; // 0: the design's constant current
    double Capacitance = 0;    // uF; 0: the part of --parts, else the minimum
    double MainsLow = 10;      // %
    bool DropoutGiven = false, RatingGiven = false;
    double Dropout = 0, CapRippleRating = 0;
    std::string FirstGiven; // the first option of these seen, for "needs --check"
};

// --source-resistance, --source-inductance, --diode-resistance, --esr,
// --load-resistance, --capacitance, --mains-low, --dropout,
// --cap-ripple-rating.
bool IsCheckValueOption(std::string_view name);

// Stores the option's number; the usage message when it is out of range,
// else "". text is the value as typed, for the message.
std::string SetCheckOption(std::string_view name, std::string_view text, double value,
                           TCheckOptions& options);

// The circuit for a pressed network: U, f and I as the boxes read, the
// capacitance chosen as the options say (part: the standard capacitance
// --parts picked, "" when none), warnings for a part that is missing.
TSupplyInputs CheckCircuit(const TRectifierNet& net, const TExtraOptions& options,
                           const std::string& part, std::vector<std::string>& warnings);

// The rows of --check for that circuit as SolveSupply answered it, and the
// warnings for every "-" and every limit the design fails.
void AddCheckRows(const TSupplyInputs& circuit, const TSupplyResult& result,
                  const TExtraOptions& options, std::vector<TExtraRow>& rows,
                  std::vector<std::string>& warnings);

// The captions of those rows with their units, in the same order.
void AddCheckCaptions(std::vector<TCaptionedUnit>& captions);
