#include "cli/Check.h"

#include "calc/RectifierNet.h"
#include "cli/Extras.h"
#include "cli/Ripple.h"

#include <cfloat>

namespace {

constexpr const char* kVolt = "\xC2";               // "В"
constexpr const char* kAmpere = "\xC0";             // "А"
constexpr const char* kMicrofarad = "\xEC\xEA\xD4"; // "мкФ"
constexpr const char* kDegree = "\xB0";             // "°"
constexpr const char* kVoltAmpere = "\xC2\xB7\xC0"; // "В·А"
constexpr const char* kA2s = "\xC0^2\xB7\xF1";      // "А^2·с"

// "Ёмкость в расчёте цепи"
constexpr const char* kCapModelled =
    "\xA8\xEC\xEA\xEE\xF1\xF2\xFC \xE2 \xF0\xE0\xF1\xF7\xB8\xF2\xE5 \xF6\xE5\xEF\xE8";
// "Среднее напряжение на нагрузке"
constexpr const char* kVMean = "\xD1\xF0\xE5\xE4\xED\xE5\xE5 \xED\xE0\xEF\xF0\xFF\xE6\xE5\xED\xE8"
                               "\xE5 \xED\xE0 \xED\xE0\xE3\xF0\xF3\xE7\xEA\xE5";
// "Наименьшее напряжение на нагрузке"
constexpr const char* kVMin = "\xCD\xE0\xE8\xEC\xE5\xED\xFC\xF8\xE5\xE5 \xED\xE0\xEF\xF0\xFF\xE6"
                              "\xE5\xED\xE8\xE5 \xED\xE0 \xED\xE0\xE3\xF0\xF3\xE7\xEA\xE5";
// "Наибольшее напряжение на нагрузке"
constexpr const char* kVMax = "\xCD\xE0\xE8\xE1\xEE\xEB\xFC\xF8\xE5\xE5 \xED\xE0\xEF\xF0\xFF\xE6"
                              "\xE5\xED\xE8\xE5 \xED\xE0 \xED\xE0\xE3\xF0\xF3\xE7\xEA\xE5";
// "Размах пульсаций на нагрузке"
constexpr const char* kRipplePP =
    "\xD0\xE0\xE7\xEC\xE0\xF5 \xEF\xF3\xEB\xFC\xF1\xE0\xF6\xE8\xE9 \xED\xE0 "
    "\xED\xE0\xE3\xF0\xF3\xE7\xEA\xE5";
// "Коэффициент пульсаций, действующее значение"
constexpr const char* kRippleRms =
    "\xCA\xEE\xFD\xF4\xF4\xE8\xF6\xE8\xE5\xED\xF2 \xEF\xF3\xEB\xFC\xF1\xE0\xF6\xE8\xE9, "
    "\xE4\xE5\xE9\xF1\xF2\xE2\xF3\xFE\xF9\xE5\xE5 \xE7\xED\xE0\xF7\xE5\xED\xE8\xE5";
// "Коэффициент пульсаций по первой гармонике"
constexpr const char* kRippleFirst =
    "\xCA\xEE\xFD\xF4\xF4\xE8\xF6\xE8\xE5\xED\xF2 \xEF\xF3\xEB\xFC\xF1\xE0\xF6\xE8\xE9 \xEF\xEE "
    "\xEF\xE5\xF0\xE2\xEE\xE9 \xE3\xE0\xF0\xEC\xEE\xED\xE8\xEA\xE5";
// "Ток пульсаций конденсатора, действующий"
constexpr const char* kCapRms =
    "\xD2\xEE\xEA \xEF\xF3\xEB\xFC\xF1\xE0\xF6\xE8\xE9 \xEA\xEE\xED\xE4\xE5\xED\xF1\xE0\xF2\xEE"
    "\xF0\xE0, \xE4\xE5\xE9\xF1\xF2\xE2\xF3\xFE\xF9\xE8\xE9";
// "Пиковый ток диода"
constexpr const char* kDiodePeak = "\xCF\xE8\xEA\xEE\xE2\xFB\xE9 \xF2\xEE\xEA \xE4\xE8\xEE\xE4\xE0";
// "Действующий ток диода"
constexpr const char* kDiodeRms =
    "\xC4\xE5\xE9\xF1\xF2\xE2\xF3\xFE\xF9\xE8\xE9 \xF2\xEE\xEA \xE4\xE8\xEE\xE4\xE0";
// "Средний ток диода"
constexpr const char* kDiodeAvg = "\xD1\xF0\xE5\xE4\xED\xE8\xE9 \xF2\xEE\xEA \xE4\xE8\xEE\xE4\xE0";
// "Угол проводимости диода"
constexpr const char* kConduction =
    "\xD3\xE3\xEE\xEB \xEF\xF0\xEE\xE2\xEE\xE4\xE8\xEC\xEE\xF1\xF2\xE8 \xE4\xE8\xEE\xE4\xE0";
// "Действующий ток обмотки"
constexpr const char* kSourceRms =
    "\xC4\xE5\xE9\xF1\xF2\xE2\xF3\xFE\xF9\xE8\xE9 \xF2\xEE\xEA \xEE\xE1\xEC\xEE\xF2\xEA\xE8";
// "Полная мощность обмотки"
constexpr const char* kSourceVA =
    "\xCF\xEE\xEB\xED\xE0\xFF \xEC\xEE\xF9\xED\xEE\xF1\xF2\xFC \xEE\xE1\xEC\xEE\xF2\xEA\xE8";
// "Коэффициент мощности"
constexpr const char* kPowerFactor =
    "\xCA\xEE\xFD\xF4\xF4\xE8\xF6\xE8\xE5\xED\xF2 \xEC\xEE\xF9\xED\xEE\xF1\xF2\xE8";
// "КПД"
constexpr const char* kEfficiency = "\xCA\xCF\xC4";
// "Пусковой ток, пик"
constexpr const char* kInrushPeak = "\xCF\xF3\xF1\xEA\xEE\xE2\xEE\xE9 \xF2\xEE\xEA, \xEF\xE8\xEA";
// "Пусковой ток, интеграл I^2t"
constexpr const char* kInrushI2t =
    "\xCF\xF3\xF1\xEA\xEE\xE2\xEE\xE9 \xF2\xEE\xEA, \xE8\xED\xF2\xE5\xE3\xF0\xE0\xEB I^2t";
// "Наименьшее напряжение, худший случай"
constexpr const char* kVMinWorst =
    "\xCD\xE0\xE8\xEC\xE5\xED\xFC\xF8\xE5\xE5 \xED\xE0\xEF\xF0\xFF\xE6\xE5\xED\xE8\xE5, "
    "\xF5\xF3\xE4\xF8\xE8\xE9 \xF1\xEB\xF3\xF7\xE0\xE9";

struct TValueOption {
    const char* Name;
    double TCheckOptions::*Field;
    bool Positive; // > 0 rather than >= 0
};
constexpr TValueOption kOptions[] = {
    {"--source-resistance", &TCheckOptions::SourceResistance, false},
    {"--source-inductance", &TCheckOptions::SourceInductance, false},
    {"--diode-resistance", &TCheckOptions::DiodeResistance, false},
    {"--esr", &TCheckOptions::Esr, false},
    {"--load-resistance", &TCheckOptions::LoadResistance, true},
    {"--capacitance", &TCheckOptions::Capacitance, true},
    {"--mains-low", &TCheckOptions::MainsLow, false},
    {"--dropout", &TCheckOptions::Dropout, false},
    {"--cap-ripple-rating", &TCheckOptions::CapRippleRating, true},
};

std::string Four(double v) {
    return SignificantDigits(v, 4);
}

} // namespace

bool IsCheckValueOption(std::string_view name) {
    for (const TValueOption& o : kOptions)
        if (name == o.Name)
            return true;
    return false;
}

std::string SetCheckOption(std::string_view name, std::string_view text, double value,
                           TCheckOptions& options) {
    for (const TValueOption& o : kOptions) {
        if (name != o.Name)
            continue;
        if (options.FirstGiven.empty())
            options.FirstGiven = o.Name;
        if (name == "--mains-low" && !(value >= 0 && value < 100))
            return std::string("--mains-low must be at least 0 and below 100, not '") +
                   std::string(text) + "'";
        if (o.Positive ? !(value > 0) : !(value >= 0))
            return std::string(name) +
                   (o.Positive ? " must be positive" : " must not be negative") + ", not '" +
                   std::string(text) + "'";
        options.*o.Field = value;
        if (name == "--dropout")
            options.DropoutGiven = true;
        if (name == "--cap-ripple-rating")
            options.RatingGiven = true;
        return "";
    }
    return "";
}

TSupplyInputs CheckCircuit(const TRectifierNet& net, const TExtraOptions& options,
                           const std::string& part, std::vector<std::string>& warnings) {
    const TCheckOptions& c = options.Check;
    TSupplyInputs in;
    in.Voltage = StrToReal(net.EditVoltage.Text.view());
    in.Frequency = StrToReal(net.EditFrequency.Text.view());
    in.Current = StrToReal(net.EditCurrent.Text.view());
    in.SourceResistance = c.SourceResistance;
    in.SourceInductance = c.SourceInductance;
    in.DiodeDrop = options.DiodeDrop;
    in.DiodeResistance = c.DiodeResistance;
    in.Esr = c.Esr;
    in.LoadResistance = c.LoadResistance;
    in.MainsLow = c.MainsLow;
    if (c.Capacitance > 0) {
        in.Capacitance = c.Capacitance;
    } else if (options.Parts && !part.empty()) {
        in.Capacitance = StrToReal(part);
        in.CapTolerance = options.Tolerance;
    } else {
        in.Capacitance = net.Math[4].ResultValue; // the minimum, as its box shows it
        if (options.Parts)
            warnings.push_back("check: no standard capacitance, so the minimum is modelled");
    }
    return in;
}

void AddCheckRows(const TSupplyInputs& circuit, const TSupplyResult& r,
                  const TExtraOptions& options, std::vector<TExtraRow>& rows,
                  std::vector<std::string>& warnings) {
    if (!r.Ok)
        warnings.push_back("check: " + r.Why);
    const auto value = [&](double v) { return r.Ok ? Four(v) : std::string("-"); };
    rows.push_back({kCapModelled, Four(circuit.Capacitance), kMicrofarad});
    rows.push_back({kVMean, value(r.VMean), kVolt});
    rows.push_back({kVMin, value(r.VMin), kVolt});
    rows.push_back({kVMax, value(r.VMax), kVolt});
    rows.push_back({kRipplePP, value(r.RipplePP), kVolt});
    rows.push_back({kRippleRms, value(r.RippleRmsPct), "%"});
    rows.push_back({kRippleFirst, value(r.FirstHarmonicPct), "%"});
    rows.push_back({kCapRms, value(r.CapRms), kAmpere});
    rows.push_back({kDiodePeak, value(r.DiodePeak), kAmpere});
    rows.push_back({kDiodeRms, value(r.DiodeRms), kAmpere});
    rows.push_back({kDiodeAvg, value(r.DiodeAvg), kAmpere});
    rows.push_back({kConduction, value(r.ConductionDeg), kDegree});
    rows.push_back({kSourceRms, value(r.SourceRms), kAmpere});
    rows.push_back({kSourceVA, value(r.SourceVA), kVoltAmpere});
    rows.push_back({kPowerFactor, value(r.PowerFactor), ""});
    rows.push_back({kEfficiency, value(r.EfficiencyPct), "%"});
    const bool inrush = r.Ok && r.InrushOk;
    if (r.Ok && !r.InrushOk)
        warnings.push_back("check: inrush: " + r.InrushWhy);
    rows.push_back({kInrushPeak, inrush ? Four(r.InrushPeak) : "-", kAmpere});
    rows.push_back({kInrushI2t, inrush ? Four(r.InrushI2t) : "-", kA2s});
    const bool worst = r.Ok && r.WorstOk;
    if (r.Ok && !r.WorstOk)
        warnings.push_back("check: " + r.WorstWhy);
    rows.push_back({kVMinWorst, worst ? Four(r.VMinWorst) : "-", kVolt});

    const TCheckOptions& c = options.Check;
    if (c.DropoutGiven && worst && r.VMinWorst < c.Dropout)
        warnings.push_back("check: the lowest voltage in the worst case, " + Four(r.VMinWorst) +
                           " V, is below the dropout voltage " + Four(c.Dropout) + " V");
    if (c.RatingGiven && r.Ok && r.CapRms > c.CapRippleRating)
        warnings.push_back("check: the capacitor's ripple current, " + Four(r.CapRms) +
                           " A RMS, is above its rating " + Four(c.CapRippleRating) + " A");
}
