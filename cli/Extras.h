// The rows rectcalc can add after the window's four results: standard parts
// (--parts) and the modelled ripple (--ripple), and the warnings that go with
// them. Captions and units are Windows-1251 like the window's; values are
// ASCII; warnings are UTF-8 lines without the program's prefix.
#pragma once

#include "cli/Check.h"
#include "cli/Language.h"
#include "cli/Parts.h"

#include <string>
#include <vector>

class TRectifierNet;

struct TExtraOptions {
    bool Parts = false;
    TESeries Series = TESeries::E6;
    double Tolerance = 20; // percent, 0 <= Tolerance < 100
    bool Ripple = false;
    double DiodeDrop = 0;                    // volts per diode, >= 0
    TCheckOptions Check;                     // --check and its circuit
    TLanguage Language = TLanguage::Russian; // of the captions and the warnings that quote one
};

// A row's caption and unit in both languages, for the list in --help.
struct TCaptionedUnit {
    TCaption Caption;
    TCaption Unit;
};

// Every caption the extra rows can carry, in the order of the rows: parts,
// ripple (plain, then on the standard part), check.
std::vector<TCaptionedUnit> ExtraCaptions();

struct TExtraRow {
    const char* Caption; // Windows-1251
    std::string Value;   // ASCII; "-" when there is none
    const char* Unit;    // Windows-1251
};

// The extra rows for a network that has just been pressed without a fault,
// parts first, then ripple, then the check; warnings for every "-" go to
// warnings, after one on a capacitance of 0 that no finite capacitor meets
// (its divisor is zero).
std::vector<TExtraRow> ExtraRows(const TRectifierNet& net, const TExtraOptions& options,
                                 std::vector<std::string>& warnings);

// Warnings on how the four input texts were read (U, p, f, I in order).
void InputWarnings(const TRectifierNet& net, std::vector<std::string>& warnings);
