// Standard parts for a computed design: the E-series capacitance and the
// usual voltage and current classes. Values are compared as decimal text
// (the requirement as the program prints it, 15 significant digits), so
// rounding noise in a double never pushes a value to the next step. No I/O.
#pragma once

#include <optional>
#include <string>
#include <string_view>

enum class TESeries { E3, E6, E12, E24 };

// "E3", "E6", "E12" or "E24"; nothing for anything else.
std::optional<TESeries> ParseESeries(std::string_view name);

// The answer for one part: the value as a plain decimal ("6800", "0.5"), or
// an empty Value and, in Why, a short reason in English.
struct TPartChoice {
    std::string Value;
    std::string Why;
};

// The smallest series value at or above the requirement; the requirement is
// a number as RealToStr prints it (digits, at most one point, leading '-').
TPartChoice PickESeries(TESeries series, std::string_view requirement);

// The rated lists, ascending.
enum class TRatedList { CapacitorVoltage, DiodeVoltage, DiodeCurrent };

// The smallest listed value at or above the requirement (printed as above).
TPartChoice PickRated(TRatedList list, std::string_view requirement);

// The capacitance to look for: the minimum capacitance divided by
// (1 - tolerance/100), printed as RealToStr prints it; "" when that quotient
// leaves the range of a double. tolerance is in [0, 100).
std::string CapacitanceRequirement(double minimum, double tolerance);
