/*
 * Chooses standard part values by comparing decimal texts instead of doubles. A requirement
 * arrives as printed text, Requirement parses it into a TDecimal or records the reason for
 * refusing it, and the pickers walk a list and stop at the first value that is not below it.
 * Because of that stop the tables must stay in ascending order. CapacitanceRequirement prepares
 * such a text, and its empty result is what Requirement reports as out of range.
 */
#include "cli/Parts.h"

#include "share/Share.h"

#include <array>
#include <cfloat>
#include <span>

namespace {

// A positive decimal 0.Digits x 10^Exp: Digits starts and ends with a
// non-zero digit, so two such numbers compare by Exp first and then by
// their digit strings.
struct TDecimal {
    std::string Digits;
    int Exp = 0;
};

enum class TSign { Negative, Zero, Positive };

// Reads digits with at most one point and an optional leading '-' (the
// printer's form); the sign goes apart, the magnitude into d.
TSign ParseDecimal(std::string_view text, TDecimal& d) {
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    std::string all(whole);
    if (point != std::string_view::npos)
        all += text.substr(point + 1);
    int exp = static_cast<int>(whole.size());
    std::size_t first = 0;
    // A leading zero dropped lowers the exponent by one: 0.05 has one whole digit and the digits
    // 005, so exp goes from 1 to -1 and 0.5 x 10^-1 remains.
    while (first < all.size() && all[first] == '0') {
        ++first;
        --exp;
    }
    std::size_t last = all.size();
    // Trailing zeros carry no value and leave exp alone. Kept, they would make the digits 50
    // compare as greater than 5, although 0.50 equals 0.5.
    while (last > first && all[last - 1] == '0')
        --last;
    if (first == last)
        return TSign::Zero;
    d.Digits = all.substr(first, last - first);
    d.Exp = exp;
    return negative ? TSign::Negative : TSign::Positive;
}

int Compare(const TDecimal& a, const TDecimal& b) {
    if (a.Exp != b.Exp)
        return a.Exp < b.Exp ? -1 : 1;
    // Character order is numeric order for digits after the point: 15 is below 2 as 0.15 is below
    // 0.2, and a prefix is below its longer form.
    const int c = a.Digits.compare(b.Digits);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Plain text of a decimal, never an exponent: 0.68 x 10^4 is "6800".
std::string ToText(const TDecimal& d) {
    const int n = static_cast<int>(d.Digits.size());
    // The digits 5 with Exp -1 give 0.05; the last return puts the point inside the digits, so 15
    // with Exp 1 becomes 1.5.
    if (d.Exp <= 0)
        return "0." + std::string(static_cast<std::size_t>(-d.Exp), '0') + d.Digits;
    if (d.Exp >= n)
        return d.Digits + std::string(static_cast<std::size_t>(d.Exp - n), '0');
    return d.Digits.substr(0, static_cast<std::size_t>(d.Exp)) + "." +
           d.Digits.substr(static_cast<std::size_t>(d.Exp));
}

// One decade of each series as the digits of 0.xy.
constexpr std::array<const char*, 3> kE3 = {"1", "22", "47"};
// As in the other series, 10 is written as 1, because Compare needs digits without trailing zeros.
constexpr std::array<const char*, 6> kE6 = {"1", "15", "22", "33", "47", "68"};
constexpr std::array<const char*, 12> kE12 = {"1",  "12", "15", "18", "22", "27",
                                              "33", "39", "47", "56", "68", "82"};
constexpr std::array<const char*, 24> kE24 = {"1",  "11", "12", "13", "15", "16", "18", "2",
                                              "22", "24", "27", "3",  "33", "36", "39", "43",
                                              "47", "51", "56", "62", "68", "75", "82", "91"};

std::span<const char* const> Decade(TESeries series) {
    switch (series) {
    case TESeries::E3:
        return kE3;
    case TESeries::E6:
        return kE6;
    case TESeries::E12:
        return kE12;
    case TESeries::E24:
        break;
    }
    return kE24;
}

// Up to what valve and mains-rectifier supplies use: 550 and 630 V
// capacitors, 1200 and 1600 V diodes.
constexpr std::array<const char*, 19> kCapacitorVoltages = {
    "6.3", "10",  "16",  "25",  "35",  "50",  "63",  "80",  "100", "160",
    "200", "250", "315", "350", "400", "450", "500", "550", "630"};
constexpr std::array<const char*, 9> kDiodeVoltages = {"50",  "100",  "200",  "400", "600",
                                                       "800", "1000", "1200", "1600"};
constexpr std::array<const char*, 13> kDiodeCurrents = {"0.5", "1",  "1.5", "2",  "3",  "4", "6",
                                                        "8",   "10", "15",  "25", "35", "50"};

std::span<const char* const> Rated(TRatedList list) {
    switch (list) {
    case TRatedList::CapacitorVoltage:
        return kCapacitorVoltages;
    case TRatedList::DiodeVoltage:
        return kDiodeVoltages;
    case TRatedList::DiodeCurrent:
        break;
    }
    return kDiodeCurrents;
}

// Parses the requirement, or says why there is nothing to pick.
bool Requirement(std::string_view text, TDecimal& d, TPartChoice& none) {
    // After false the caller returns none as it is, so Why must be set and Value stays empty.
    if (text.empty()) {
        none.Why = "the requirement is out of range";
        return false;
    }
    switch (ParseDecimal(text, d)) {
    case TSign::Zero:
        none.Why = "the requirement is zero";
        return false;
    case TSign::Negative:
        none.Why = "the requirement is negative";
        return false;
    case TSign::Positive:
        break;
    }
    return true;
}

} // namespace

std::optional<TESeries> ParseESeries(std::string_view name) {
    if (name == "E3")
        return TESeries::E3;
    if (name == "E6")
        return TESeries::E6;
    if (name == "E12")
        return TESeries::E12;
    if (name == "E24")
        return TESeries::E24;
    return std::nullopt;
}

TPartChoice PickESeries(TESeries series, std::string_view requirement) {
    TPartChoice choice;
    TDecimal need;
    if (!Requirement(requirement, need, choice))
        return choice;
    // The series value of the requirement's own decade, or 0.1 of the next.
    for (const char* digits : Decade(series)) {
        // With E6, 5000 is 0.5 x 10^4: 0.47 is still below, 0.68 is enough, and the answer is
        // 6800.
        const TDecimal value{digits, need.Exp};
        if (Compare(value, need) >= 0) {
            choice.Value = ToText(value);
            return choice;
        }
    }
    // Reached when the need is above the last step of its decade: 9000 in E6 gives 0.1 x 10^5,
    // that is 10000.
    choice.Value = ToText(TDecimal{"1", need.Exp + 1});
    return choice;
}

TPartChoice PickRated(TRatedList list, std::string_view requirement) {
    TPartChoice choice;
    TDecimal need;
    if (!Requirement(requirement, need, choice))
        return choice;
    const auto values = Rated(list);
    for (const char* text : values) {
        TDecimal value;
        ParseDecimal(text, value);
        if (Compare(value, need) >= 0) {
            // The table's own text is the answer, so a need of 12 V gives 16 without passing
            // through ToText.
            choice.Value = text;
            return choice;
        }
    }
    choice.Why = std::string("the requirement is above the largest value, ") + values.back();
    return choice;
}

std::string CapacitanceRequirement(double minimum, double tolerance) {
    const double keep = 1.0 - tolerance / 100.0;
    // Refuses NaN, which is unequal to itself, and compares with DBL_MAX * keep before dividing,
    // so that a quotient beyond the range is refused without being computed. With 20 % tolerance
    // keep is 0.8, and 5000 becomes 6250.
    if (!(minimum == minimum) || !(keep > 0.0) || minimum > DBL_MAX * keep ||
        minimum < -DBL_MAX * keep)
        return "";
    const double need = minimum / keep;
    if (need > DBL_MAX || need < -DBL_MAX)
        return "";
    return std::string(RealToStr(need).view());
}
