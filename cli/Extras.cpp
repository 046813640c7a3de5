/*
 * Turns a pressed network into extra result rows and the warnings that explain them. ExtraRows
 * works in a fixed order: the zero-divisor warning, the standard parts, the ripple model, then the
 * supply check. The standard capacitance picked in the parts step is carried as text into the two
 * later steps, so the parts have to come first. A part or ripple figure without a value still gets
 * its row, holding "-", which keeps the row positions fixed for JsonPoint. ExtraCaptions lists the
 * captions without needing a network, and InputWarnings reports separately on how the input texts
 * were read.
 */
#include "cli/Extras.h"

#include "calc/RectifierNet.h"
#include "cli/ReadWarnings.h"
#include "cli/Ripple.h"
#include "text/Cp1251.h"

namespace {

// Both halves of a pair are Windows-1251, Russian first. A row takes them as they are; a warning
// is UTF-8, so there they go through Cp1251ToUtf8.
constexpr TCaption kVolt = {"\xC2", "V"};                      // "В"
constexpr TCaption kAmpere = {"\xC0", "A"};                    // "А"
// The F is written \x46 because a hex escape swallows every hex digit after it: \xB5F would be one
// escape of value 0xB5F, too large for a char.
constexpr TCaption kMicrofarad = {"\xEC\xEA\xD4", "\xB5\x46"}; // "мкФ", "µF"
constexpr TCaption kPercent = {"%", "%"};

// "Ёмкость конденсатора, не менее", the window's row
constexpr TCaption kMinimumCapacitance = {
    "\xA8\xEC\xEA\xEE\xF1\xF2\xFC \xEA\xEE\xED\xE4\xE5\xED\xF1\xE0\xF2\xEE\xF0\xE0, "
    "\xED\xE5 \xEC\xE5\xED\xE5\xE5",
    "Capacitance, at least"};
// "Стандартная ёмкость"
constexpr TCaption kStandardCapacitance = {
    "\xD1\xF2\xE0\xED\xE4\xE0\xF0\xF2\xED\xE0\xFF \xB8\xEC\xEA\xEE\xF1\xF2\xFC",
    "Standard capacitance"};
// "Номинальное напряжение конденсатора"
constexpr TCaption kRatedCapacitorVoltage = {
    "\xCD\xEE\xEC\xE8\xED\xE0\xEB\xFC\xED\xEE\xE5 \xED\xE0\xEF\xF0\xFF\xE6\xE5\xED\xE8\xE5 "
    "\xEA\xEE\xED\xE4\xE5\xED\xF1\xE0\xF2\xEE\xF0\xE0",
    "Rated capacitor voltage"};
// "Класс диодов по напряжению"
constexpr TCaption kDiodeVoltageClass = {"\xCA\xEB\xE0\xF1\xF1 \xE4\xE8\xEE\xE4\xEE\xE2 \xEF\xEE "
                                         "\xED\xE0\xEF\xF0\xFF\xE6\xE5\xED\xE8\xFE",
                                         "Diode voltage class"};
// "Класс диодов по току"
constexpr TCaption kDiodeCurrentClass = {
    "\xCA\xEB\xE0\xF1\xF1 \xE4\xE8\xEE\xE4\xEE\xE2 \xEF\xEE \xF2\xEE\xEA\xF3",
    "Diode current class"};
// "Размах пульсаций, оценка"
constexpr TCaption kRippleEstimate = {
    "\xD0\xE0\xE7\xEC\xE0\xF5 \xEF\xF3\xEB\xFC\xF1\xE0\xF6\xE8\xE9, \xEE\xF6\xE5\xED\xEA\xE0",
    "Ripple peak to peak, estimate"};
// "Размах пульсаций, модель"
constexpr TCaption kRippleModel = {
    "\xD0\xE0\xE7\xEC\xE0\xF5 \xEF\xF3\xEB\xFC\xF1\xE0\xF6\xE8\xE9, \xEC\xEE\xE4\xE5\xEB\xFC",
    "Ripple peak to peak, model"};
// "Наименьшее напряжение, модель"
constexpr TCaption kLowestModel = {
    "\xCD\xE0\xE8\xEC\xE5\xED\xFC\xF8\xE5\xE5 \xED\xE0\xEF\xF0\xFF\xE6\xE5\xED\xE8\xE5, "
    "\xEC\xEE\xE4\xE5\xEB\xFC",
    "Lowest voltage, model"};
// "Коэффициент пульсаций по первой гармонике, модель"
#define RECT_FACTOR_MODEL                                                                          \
    "\xCA\xEE\xFD\xF4\xF4\xE8\xF6\xE8\xE5\xED\xF2 \xEF\xF3\xEB\xFC\xF1\xE0\xF6\xE8\xE9 \xEF\xEE "  \
    "\xEF\xE5\xF0\xE2\xEE\xE9 \xE3\xE0\xF0\xEC\xEE\xED\xE8\xEA\xE5, \xEC\xEE\xE4\xE5\xEB\xFC"
// The Russian text is a macro because the compiler joins adjacent literals but not constexpr
// objects; kFactorModelPart needs the same text with a suffix.
constexpr TCaption kFactorModel = {RECT_FACTOR_MODEL, "Ripple factor, first harmonic, model"};
// With --parts the model runs on the standard part, and the captions end in
// ", стандартная ёмкость".
#define RECT_FOR_PART ", \xF1\xF2\xE0\xED\xE4\xE0\xF0\xF2\xED\xE0\xFF \xB8\xEC\xEA\xEE\xF1\xF2\xFC"
// The Part captions repeat the four ripple captions with the suffix, so the reader can tell which
// capacitance was modelled. A change of wording above has to be repeated here, except in the
// Russian text of the factor, which both take from the macro.
constexpr TCaption kRippleEstimatePart = {
    "\xD0\xE0\xE7\xEC\xE0\xF5 \xEF\xF3\xEB\xFC\xF1\xE0\xF6\xE8\xE9, "
    "\xEE\xF6\xE5\xED\xEA\xE0" RECT_FOR_PART,
    "Ripple peak to peak, estimate, standard capacitance"};
constexpr TCaption kRippleModelPart = {
    "\xD0\xE0\xE7\xEC\xE0\xF5 \xEF\xF3\xEB\xFC\xF1\xE0\xF6\xE8\xE9, "
    "\xEC\xEE\xE4\xE5\xEB\xFC" RECT_FOR_PART,
    "Ripple peak to peak, model, standard capacitance"};
constexpr TCaption kLowestModelPart = {
    "\xCD\xE0\xE8\xEC\xE5\xED\xFC\xF8\xE5\xE5 \xED\xE0\xEF\xF0\xFF\xE6\xE5\xED\xE8\xE5, "
    "\xEC\xEE\xE4\xE5\xEB\xFC" RECT_FOR_PART,
    "Lowest voltage, model, standard capacitance"};
constexpr TCaption kFactorModelPart = {
    RECT_FACTOR_MODEL RECT_FOR_PART, "Ripple factor, first harmonic, model, standard capacitance"};
#undef RECT_FOR_PART
#undef RECT_FACTOR_MODEL

// Adds exactly one row whether or not a part was found, so the parts step yields four rows in
// total. The choice is made before the call; the requirement is used just for the warning. When it
// is empty there is no number to quote, and the warning says that instead of printing a bare unit.
void AddPart(std::vector<TExtraRow>& rows, std::vector<std::string>& warnings, TLanguage language,
             TCaption caption, TCaption unit, const TPartChoice& choice,
             const std::string& requirement) {
    if (choice.Value.empty()) {
        // For a requirement of 1200 in V the line reads "Rated capacitor voltage: no value for
        // 1200 V (...)", with choice.Why in the brackets.
        warnings.push_back(Cp1251ToUtf8(caption.In(language)) + ": no value for " +
                           (requirement.empty()
                                ? std::string("a requirement beyond a double")
                                : requirement + " " + Cp1251ToUtf8(unit.In(language))) +
                           " (" + choice.Why + ")");
        // The row stores caption and unit as bare pointers, so they must outlive the rows, as the
        // constants at namespace scope do.
        rows.push_back({caption.In(language), "-", unit.In(language)});
    } else {
        rows.push_back({caption.In(language), choice.Value, unit.In(language)});
    }
}

// Why the capacitance shows 0 although a current flows, so that no finite
// capacitor meets the requirement: its divisor U x 6.28 x p x f is zero
// (Math4's result is null, which Math5 reads as 0). Empty when the 0 is a
// true answer or the capacitance is not 0.
std::string ZeroDivisorCause(const TRectifierNet& net) {
    // Math[3] is Math4, as the array counts from zero. With a current that reads as 0, a
    // capacitance of 0 is the true answer even if the divisor is zero too, so no cause is given.
    if (!net.Math[3].ResultIsNull || StrToReal(net.EditCurrent.Text.view()) == 0)
        return "";
    constexpr const char* kDivisor = "U \xC3\x97 6.28 \xC3\x97 p \xC3\x97 f"; // UTF-8 signs
    const TStandInEdit* factors[] = {&net.EditVoltage, &net.EditRipple, &net.EditFrequency};
    const char* names[] = {"U", "p", "f"};
    std::vector<const char*> zero;
    // A factor counts as zero when StrToReal gives 0 for its box text, whatever was typed there.
    for (int n = 0; n < 3; ++n)
        if (StrToReal(factors[n]->Text.view()) == 0)
            zero.push_back(names[n]);
    // No single factor is zero, yet their product is: 1e-200 x 1e-200, for instance, lies below
    // the smallest double and becomes 0.
    if (zero.empty())
        return std::string(kDivisor) + " underflows to zero";
    std::string list;
    // Joins the names as in a sentence: "p", then "U and f", then "U, p and f".
    for (std::size_t n = 0; n < zero.size(); ++n)
        list += std::string(n == 0 ? "" : n + 1 == zero.size() ? " and " : ", ") + zero[n];
    // The verb follows the count, so p alone gives "p reads as 0" and two names give "U and f read
    // as 0".
    return list + (zero.size() == 1 ? " reads" : " read") + " as 0, so " + kDivisor + " is zero";
}

} // namespace

// Warnings are appended and the list is never cleared here. With no option on, the returned vector
// is empty, but the zero-divisor warning can still be added.
std::vector<TExtraRow> ExtraRows(const TRectifierNet& net, const TExtraOptions& options,
                                 std::vector<std::string>& warnings) {
    std::vector<TExtraRow> rows;
    const TLanguage lang = options.Language;
    const TRectifierOutputs out = net.Outputs();
    // Math5 holds the capacitance exactly as its box shows it.
    const double capacitance = net.Math[4].ResultValue;
    // Worked out before the options are looked at: it warns on its own, and the parts step below
    // needs it to tell a true 0 from a meaningless one.
    const std::string zeroDivisor = ZeroDivisorCause(net);
    if (!zeroDivisor.empty())
        warnings.push_back(Cp1251ToUtf8(kMinimumCapacitance.In(lang)) +
                           ": 0, but no finite capacitor meets the requirement (" + zeroDivisor +
                           ")");
    std::string part; // the standard capacitance picked, "" when none
    if (options.Parts) {
        const std::string need = CapacitanceRequirement(capacitance, options.Tolerance);
        // A 0 caused by a zero divisor is no requirement to pick a part from, so PickESeries is
        // skipped. The "-" row still goes in, to keep this step at four rows.
        if (!zeroDivisor.empty()) {
            warnings.push_back(Cp1251ToUtf8(kStandardCapacitance.In(lang)) +
                               ": no value, no finite capacitor meets the requirement (" +
                               zeroDivisor + ")");
            rows.push_back({kStandardCapacitance.In(lang), "-", kMicrofarad.In(lang)});
        } else {
            // An empty need means that no requirement text could be made, so there is nothing to
            // look up in the series; the made-up choice carries the reason to AddPart.
            const TPartChoice choice = need.empty()
                                           ? TPartChoice{"", "the requirement is out of range"}
                                           : PickESeries(options.Series, need);
            // Stays "" when the choice failed, which the ripple and check steps take as no part.
            part = choice.Value;
            AddPart(rows, warnings, lang, kStandardCapacitance, kMicrofarad, choice, need);
        }
        // The three rated parts are picked from the result texts of the network, and the same text
        // is quoted if nothing in the list fits.
        const std::string capacitorVoltage(out.CapacitorVoltage.view());
        AddPart(rows, warnings, lang, kRatedCapacitorVoltage, kVolt,
                PickRated(TRatedList::CapacitorVoltage, capacitorVoltage), capacitorVoltage);
        const std::string diodeVoltage(out.DiodeVoltage.view());
        AddPart(rows, warnings, lang, kDiodeVoltageClass, kVolt,
                PickRated(TRatedList::DiodeVoltage, diodeVoltage), diodeVoltage);
        const std::string diodeCurrent(out.DiodeCurrent.view());
        AddPart(rows, warnings, lang, kDiodeCurrentClass, kAmpere,
                PickRated(TRatedList::DiodeCurrent, diodeCurrent), diodeCurrent);
    }
    if (options.Ripple) {
        TRippleInputs in;
        in.Voltage = StrToReal(net.EditVoltage.Text.view());
        in.Frequency = StrToReal(net.EditFrequency.Text.view());
        in.Current = StrToReal(net.EditCurrent.Text.view());
        // The part printed above is the one bought, so its ripple is the one
        // to show; without a part, the minimum as without --parts.
        const bool onPart = options.Parts && !part.empty();
        // part is the text of the printed row, so the model runs on the printed figure rather than
        // on the minimum it was picked from.
        in.Capacitance = onPart ? StrToReal(part) : capacitance;
        in.DiodeDrop = options.DiodeDrop;
        const TRippleResult r = SimulateRipple(in);
        if (!r.Ok)
            warnings.push_back("ripple model: " + r.Why);
        else if (options.Parts && !onPart)
            warnings.push_back("ripple model: no standard capacitance, so the minimum is modelled");
        // The model succeeds or fails as a whole: on failure the four rows show "-" and a single
        // warning gives the reason.
        const auto value = [&](double v) { return r.Ok ? ThreeDigits(v) : std::string("-"); };
        // onPart selects one caption of each pair, so a plain and a Part ripple row never appear
        // together in one result.
        const auto row = [&](TCaption plain, TCaption onThePart, const std::string& text,
                             const char* unit) {
            rows.push_back({(onPart ? onThePart : plain).In(lang), text, unit});
        };
        row(kRippleEstimate, kRippleEstimatePart, value(r.Estimate), kVolt.In(lang));
        row(kRippleModel, kRippleModelPart, value(r.PeakToPeak), kVolt.In(lang));
        row(kLowestModel, kLowestModelPart, value(r.Lowest), kVolt.In(lang));
        row(kFactorModel, kFactorModelPart, value(r.FactorPercent), kPercent.In(lang));
    }
    // part is "" both without --parts and when no part was found; CheckCircuit then chooses the
    // capacitance from the options. It runs first, so its warnings come before those of
    // AddCheckRows.
    if (options.Check.On) {
        const TSupplyInputs circuit = CheckCircuit(net, options, part, warnings);
        AddCheckRows(circuit, SolveSupply(circuit), options, rows, warnings);
    }
    return rows;
}

// Holds both the plain and the Part captions, more than one call of ExtraRows returns. A row added
// or moved there needs the same change here, since nothing ties the two lists together.
std::vector<TCaptionedUnit> ExtraCaptions() {
    std::vector<TCaptionedUnit> captions = {{kStandardCapacitance, kMicrofarad},
                                            {kRatedCapacitorVoltage, kVolt},
                                            {kDiodeVoltageClass, kVolt},
                                            {kDiodeCurrentClass, kAmpere},
                                            {kRippleEstimate, kVolt},
                                            {kRippleModel, kVolt},
                                            {kLowestModel, kVolt},
                                            {kFactorModel, kPercent},
                                            {kRippleEstimatePart, kVolt},
                                            {kRippleModelPart, kVolt},
                                            {kLowestModelPart, kVolt},
                                            {kFactorModelPart, kPercent}};
    AddCheckCaptions(captions);
    return captions;
}

// boxes and names are parallel arrays: the same index must mean the same input, or a warning would
// name the wrong one. An empty text from ReadWarning means there is nothing to report.
void InputWarnings(const TRectifierNet& net, std::vector<std::string>& warnings) {
    const TStandInEdit* boxes[] = {&net.EditVoltage, &net.EditRipple, &net.EditFrequency,
                                   &net.EditCurrent};
    const char* names[] = {"U", "p", "f", "I"};
    for (int n = 0; n < 4; ++n) {
        std::string w = ReadWarning(names[n], boxes[n]->Text.view());
        if (!w.empty())
            warnings.push_back(std::move(w));
    }
}
