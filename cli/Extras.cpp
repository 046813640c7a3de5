#include "cli/Extras.h"

#include "calc/RectifierNet.h"
#include "cli/ReadWarnings.h"
#include "cli/Ripple.h"
#include "text/Cp1251.h"

namespace {

constexpr const char* kVolt = "\xC2";               // "В"
constexpr const char* kAmpere = "\xC0";             // "А"
constexpr const char* kMicrofarad = "\xEC\xEA\xD4"; // "мкФ"

// "Стандартная ёмкость"
constexpr const char* kStandardCapacitance =
    "\xD1\xF2\xE0\xED\xE4\xE0\xF0\xF2\xED\xE0\xFF \xB8\xEC\xEA\xEE\xF1\xF2\xFC";
// "Номинальное напряжение конденсатора"
constexpr const char* kRatedCapacitorVoltage =
    "\xCD\xEE\xEC\xE8\xED\xE0\xEB\xFC\xED\xEE\xE5 \xED\xE0\xEF\xF0\xFF\xE6\xE5\xED\xE8\xE5 "
    "\xEA\xEE\xED\xE4\xE5\xED\xF1\xE0\xF2\xEE\xF0\xE0";
// "Класс диодов по напряжению"
constexpr const char* kDiodeVoltageClass = "\xCA\xEB\xE0\xF1\xF1 \xE4\xE8\xEE\xE4\xEE\xE2 \xEF\xEE "
                                           "\xED\xE0\xEF\xF0\xFF\xE6\xE5\xED\xE8\xFE";
// "Класс диодов по току"
constexpr const char* kDiodeCurrentClass =
    "\xCA\xEB\xE0\xF1\xF1 \xE4\xE8\xEE\xE4\xEE\xE2 \xEF\xEE \xF2\xEE\xEA\xF3";
// "Размах пульсаций, оценка"
constexpr const char* kRippleEstimate =
    "\xD0\xE0\xE7\xEC\xE0\xF5 \xEF\xF3\xEB\xFC\xF1\xE0\xF6\xE8\xE9, \xEE\xF6\xE5\xED\xEA\xE0";
// "Размах пульсаций, модель"
constexpr const char* kRippleModel =
    "\xD0\xE0\xE7\xEC\xE0\xF5 \xEF\xF3\xEB\xFC\xF1\xE0\xF6\xE8\xE9, \xEC\xEE\xE4\xE5\xEB\xFC";
// "Наименьшее напряжение, модель"
constexpr const char* kLowestModel =
    "\xCD\xE0\xE8\xEC\xE5\xED\xFC\xF8\xE5\xE5 \xED\xE0\xEF\xF0\xFF\xE6\xE5\xED\xE8\xE5, "
    "\xEC\xEE\xE4\xE5\xEB\xFC";
// "Коэффициент пульсаций по первой гармонике, модель"
#define RECT_FACTOR_MODEL                                                                          \
    "\xCA\xEE\xFD\xF4\xF4\xE8\xF6\xE8\xE5\xED\xF2 \xEF\xF3\xEB\xFC\xF1\xE0\xF6\xE8\xE9 \xEF\xEE "  \
    "\xEF\xE5\xF0\xE2\xEE\xE9 \xE3\xE0\xF0\xEC\xEE\xED\xE8\xEA\xE5, \xEC\xEE\xE4\xE5\xEB\xFC"
constexpr const char* kFactorModel = RECT_FACTOR_MODEL;
// With --parts the model runs on the standard part, and the captions end in
// ", стандартная ёмкость".
#define RECT_FOR_PART ", \xF1\xF2\xE0\xED\xE4\xE0\xF0\xF2\xED\xE0\xFF \xB8\xEC\xEA\xEE\xF1\xF2\xFC"
constexpr const char* kRippleEstimatePart =
    "\xD0\xE0\xE7\xEC\xE0\xF5 \xEF\xF3\xEB\xFC\xF1\xE0\xF6\xE8\xE9, "
    "\xEE\xF6\xE5\xED\xEA\xE0" RECT_FOR_PART;
constexpr const char* kRippleModelPart =
    "\xD0\xE0\xE7\xEC\xE0\xF5 \xEF\xF3\xEB\xFC\xF1\xE0\xF6\xE8\xE9, "
    "\xEC\xEE\xE4\xE5\xEB\xFC" RECT_FOR_PART;
constexpr const char* kLowestModelPart =
    "\xCD\xE0\xE8\xEC\xE5\xED\xFC\xF8\xE5\xE5 \xED\xE0\xEF\xF0\xFF\xE6\xE5\xED\xE8\xE5, "
    "\xEC\xEE\xE4\xE5\xEB\xFC" RECT_FOR_PART;
constexpr const char* kFactorModelPart = RECT_FACTOR_MODEL RECT_FOR_PART;
#undef RECT_FOR_PART
#undef RECT_FACTOR_MODEL

void AddPart(std::vector<TExtraRow>& rows, std::vector<std::string>& warnings, const char* caption,
             const char* unit, const TPartChoice& choice, const std::string& requirement) {
    if (choice.Value.empty()) {
        warnings.push_back(Cp1251ToUtf8(caption) + ": no value for " +
                           (requirement.empty() ? std::string("a requirement beyond a double")
                                                : requirement + " " + Cp1251ToUtf8(unit)) +
                           " (" + choice.Why + ")");
        rows.push_back({caption, "-", unit});
    } else {
        rows.push_back({caption, choice.Value, unit});
    }
}

} // namespace

std::vector<TExtraRow> ExtraRows(const TRectifierNet& net, const TExtraOptions& options,
                                 std::vector<std::string>& warnings) {
    std::vector<TExtraRow> rows;
    const TRectifierOutputs out = net.Outputs();
    // Math5 holds the capacitance exactly as its box shows it.
    const double capacitance = net.Math[4].ResultValue;
    std::string part; // the standard capacitance picked, "" when none
    if (options.Parts) {
        const std::string need = CapacitanceRequirement(capacitance, options.Tolerance);
        const TPartChoice choice = need.empty() ? TPartChoice{"", "the requirement is out of range"}
                                                : PickESeries(options.Series, need);
        part = choice.Value;
        AddPart(rows, warnings, kStandardCapacitance, kMicrofarad, choice, need);
        const std::string capacitorVoltage(out.CapacitorVoltage.view());
        AddPart(rows, warnings, kRatedCapacitorVoltage, kVolt,
                PickRated(TRatedList::CapacitorVoltage, capacitorVoltage), capacitorVoltage);
        const std::string diodeVoltage(out.DiodeVoltage.view());
        AddPart(rows, warnings, kDiodeVoltageClass, kVolt,
                PickRated(TRatedList::DiodeVoltage, diodeVoltage), diodeVoltage);
        const std::string diodeCurrent(out.DiodeCurrent.view());
        AddPart(rows, warnings, kDiodeCurrentClass, kAmpere,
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
        in.Capacitance = onPart ? StrToReal(part) : capacitance;
        in.DiodeDrop = options.DiodeDrop;
        const TRippleResult r = SimulateRipple(in);
        if (!r.Ok)
            warnings.push_back("ripple model: " + r.Why);
        else if (options.Parts && !onPart)
            warnings.push_back("ripple model: no standard capacitance, so the minimum is modelled");
        const auto value = [&](double v) { return r.Ok ? ThreeDigits(v) : std::string("-"); };
        rows.push_back({onPart ? kRippleEstimatePart : kRippleEstimate, value(r.Estimate), kVolt});
        rows.push_back({onPart ? kRippleModelPart : kRippleModel, value(r.PeakToPeak), kVolt});
        rows.push_back({onPart ? kLowestModelPart : kLowestModel, value(r.Lowest), kVolt});
        rows.push_back({onPart ? kFactorModelPart : kFactorModel, value(r.FactorPercent), "%"});
    }
    if (options.Check.On) {
        const TSupplyInputs circuit = CheckCircuit(net, options, part, warnings);
        AddCheckRows(circuit, SolveSupply(circuit), options, rows, warnings);
    }
    return rows;
}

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
