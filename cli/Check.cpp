/*
 * Connects the rectifier calculation to the supply model and reports what the model finds. One
 * option table drives both the recognition of an option name and the checking and storing of its
 * value. CheckCircuit then combines those options with the texts and results of a network that has
 * already been pressed into the model's inputs. The solving happens between CheckCircuit and
 * AddCheckRows, in the caller, which hands the inputs and the result back to be turned into rows
 * and warnings. AddCheckCaptions gives the same captions and units without needing a result.
 */
#include "cli/Check.h"

#include "calc/RectifierNet.h"
#include "cli/Extras.h"
#include "cli/Ripple.h"

#include <cfloat>

namespace {

// Each caption pairs a Russian text in Windows-1251 bytes with an English one; the comment beside
// or above it shows the Russian in readable form.
constexpr TCaption kVolt = {"\xC2", "V"};                      // "В"
constexpr TCaption kAmpere = {"\xC0", "A"};                    // "А"
// The F is written as \x46 because a hex escape takes in every hex digit that follows it: "\xB5F"
// would be read as one escape too large for a char.
constexpr TCaption kMicrofarad = {"\xEC\xEA\xD4", "\xB5\x46"}; // "мкФ", "µF"
constexpr TCaption kDegree = {"\xB0", "\xB0"};                 // "°"
constexpr TCaption kVoltAmpere = {"\xC2\xB7\xC0", "VA"};       // "В·А"
constexpr TCaption kPercent = {"%", "%"};
constexpr TCaption kNoUnit = {"", ""};
constexpr TCaption kA2s = {"\xC0^2\xB7\xF1", "A^2\xB7s"}; // "А^2·с"

// "Ёмкость в расчёте цепи"
constexpr TCaption kCapModelled = {
    "\xA8\xEC\xEA\xEE\xF1\xF2\xFC \xE2 \xF0\xE0\xF1\xF7\xB8\xF2\xE5 \xF6\xE5\xEF\xE8",
    "Capacitance modelled"};
// "Среднее напряжение на нагрузке"
constexpr TCaption kVMean = {"\xD1\xF0\xE5\xE4\xED\xE5\xE5 \xED\xE0\xEF\xF0\xFF\xE6\xE5\xED\xE8"
                             "\xE5 \xED\xE0 \xED\xE0\xE3\xF0\xF3\xE7\xEA\xE5",
                             "Mean load voltage"};
// "Наименьшее напряжение на нагрузке"
constexpr TCaption kVMin = {"\xCD\xE0\xE8\xEC\xE5\xED\xFC\xF8\xE5\xE5 \xED\xE0\xEF\xF0\xFF\xE6"
                            "\xE5\xED\xE8\xE5 \xED\xE0 \xED\xE0\xE3\xF0\xF3\xE7\xEA\xE5",
                            "Lowest load voltage"};
// "Наибольшее напряжение на нагрузке"
constexpr TCaption kVMax = {"\xCD\xE0\xE8\xE1\xEE\xEB\xFC\xF8\xE5\xE5 \xED\xE0\xEF\xF0\xFF\xE6"
                            "\xE5\xED\xE8\xE5 \xED\xE0 \xED\xE0\xE3\xF0\xF3\xE7\xEA\xE5",
                            "Highest load voltage"};
// "Размах пульсаций на нагрузке"
constexpr TCaption kRipplePP = {
    "\xD0\xE0\xE7\xEC\xE0\xF5 \xEF\xF3\xEB\xFC\xF1\xE0\xF6\xE8\xE9 \xED\xE0 "
    "\xED\xE0\xE3\xF0\xF3\xE7\xEA\xE5",
    "Load ripple peak to peak"};
// "Коэффициент пульсаций, действующее значение"
constexpr TCaption kRippleRms = {
    "\xCA\xEE\xFD\xF4\xF4\xE8\xF6\xE8\xE5\xED\xF2 \xEF\xF3\xEB\xFC\xF1\xE0\xF6\xE8\xE9, "
    "\xE4\xE5\xE9\xF1\xF2\xE2\xF3\xFE\xF9\xE5\xE5 \xE7\xED\xE0\xF7\xE5\xED\xE8\xE5",
    "Ripple factor, RMS"};
// "Коэффициент пульсаций по первой гармонике"
constexpr TCaption kRippleFirst = {
    "\xCA\xEE\xFD\xF4\xF4\xE8\xF6\xE8\xE5\xED\xF2 \xEF\xF3\xEB\xFC\xF1\xE0\xF6\xE8\xE9 \xEF\xEE "
    "\xEF\xE5\xF0\xE2\xEE\xE9 \xE3\xE0\xF0\xEC\xEE\xED\xE8\xEA\xE5",
    "Ripple factor, first harmonic"};
// "Ток пульсаций конденсатора, действующий"
constexpr TCaption kCapRms = {
    "\xD2\xEE\xEA \xEF\xF3\xEB\xFC\xF1\xE0\xF6\xE8\xE9 \xEA\xEE\xED\xE4\xE5\xED\xF1\xE0\xF2\xEE"
    "\xF0\xE0, \xE4\xE5\xE9\xF1\xF2\xE2\xF3\xFE\xF9\xE8\xE9",
    "Capacitor ripple current, RMS"};
// "Пиковый ток диода"
constexpr TCaption kDiodePeak = {"\xCF\xE8\xEA\xEE\xE2\xFB\xE9 \xF2\xEE\xEA \xE4\xE8\xEE\xE4\xE0",
                                 "Diode peak current"};
// "Действующий ток диода"
constexpr TCaption kDiodeRms = {
    "\xC4\xE5\xE9\xF1\xF2\xE2\xF3\xFE\xF9\xE8\xE9 \xF2\xEE\xEA \xE4\xE8\xEE\xE4\xE0",
    "Diode RMS current"};
// "Средний ток диода"
constexpr TCaption kDiodeAvg = {"\xD1\xF0\xE5\xE4\xED\xE8\xE9 \xF2\xEE\xEA \xE4\xE8\xEE\xE4\xE0",
                                "Diode average current"};
// "Угол проводимости диода"
constexpr TCaption kConduction = {
    "\xD3\xE3\xEE\xEB \xEF\xF0\xEE\xE2\xEE\xE4\xE8\xEC\xEE\xF1\xF2\xE8 \xE4\xE8\xEE\xE4\xE0",
    "Diode conduction angle"};
// "Действующий ток обмотки"
constexpr TCaption kSourceRms = {
    "\xC4\xE5\xE9\xF1\xF2\xE2\xF3\xFE\xF9\xE8\xE9 \xF2\xEE\xEA \xEE\xE1\xEC\xEE\xF2\xEA\xE8",
    "Winding RMS current"};
// "Полная мощность обмотки"
constexpr TCaption kSourceVA = {
    "\xCF\xEE\xEB\xED\xE0\xFF \xEC\xEE\xF9\xED\xEE\xF1\xF2\xFC \xEE\xE1\xEC\xEE\xF2\xEA\xE8",
    "Winding apparent power"};
// "Коэффициент мощности"
constexpr TCaption kPowerFactor = {
    "\xCA\xEE\xFD\xF4\xF4\xE8\xF6\xE8\xE5\xED\xF2 \xEC\xEE\xF9\xED\xEE\xF1\xF2\xE8",
    "Power factor"};
// "КПД"
constexpr TCaption kEfficiency = {"\xCA\xCF\xC4", "Efficiency"};
// "Пусковой ток, пик"
constexpr TCaption kInrushPeak = {"\xCF\xF3\xF1\xEA\xEE\xE2\xEE\xE9 \xF2\xEE\xEA, \xEF\xE8\xEA",
                                  "Inrush current, peak"};
// "Пусковой ток, интеграл I^2t"
constexpr TCaption kInrushI2t = {
    "\xCF\xF3\xF1\xEA\xEE\xE2\xEE\xE9 \xF2\xEE\xEA, \xE8\xED\xF2\xE5\xE3\xF0\xE0\xEB I^2t",
    "Inrush current, I^2t integral"};
// "Наименьшее напряжение, худший случай"
constexpr TCaption kVMinWorst = {
    "\xCD\xE0\xE8\xEC\xE5\xED\xFC\xF8\xE5\xE5 \xED\xE0\xEF\xF0\xFF\xE6\xE5\xED\xE8\xE5, "
    "\xF5\xF3\xE4\xF8\xE8\xE9 \xF1\xEB\xF3\xF7\xE0\xE9",
    "Lowest voltage, worst case"};

// One row per option that takes a number. The member pointer says where the number goes, so a
// single loop serves all of them without a branch per name.
struct TValueOption {
    const char* Name;
    double TCheckOptions::*Field;
    bool Positive; // > 0 rather than >= 0
};
// Positive is set where zero is refused. For --capacitance this matters beyond the message:
// CheckCircuit takes a value above 0 as the sign that one was given. The upper bound of
// --mains-low does not fit this table and is tested in SetCheckOption.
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

// Rows and warnings both format through here, so a figure quoted in a warning matches the one in
// its row.
std::string Four(double v) {
    return SignificantDigits(v, 4);
}

} // namespace

// Compares the whole name with the table that SetCheckOption searches, so a name accepted here is
// one that function can store.
bool IsCheckValueOption(std::string_view name) {
    for (const TValueOption& o : kOptions)
        if (name == o.Name)
            return true;
    return false;
}

// Returns an empty string on success and the error message otherwise; a refused value leaves its
// field unchanged. The value arrives already converted, and text serves just to quote the user's
// own spelling in the message.
std::string SetCheckOption(std::string_view name, std::string_view text, double value,
                           TCheckOptions& options) {
    for (const TValueOption& o : kOptions) {
        if (name != o.Name)
            continue;
        // Set before the value is tested, so it names the first option given even when its value
        // is then refused.
        if (options.FirstGiven.empty())
            options.FirstGiven = o.Name;
        // The range test is written as a negation so that NaN, which fails every comparison, is
        // refused too. 99.9 passes, 100 does not.
        if (name == "--mains-low" && !(value >= 0 && value < 100))
            return std::string("--mains-low must be at least 0 and below 100, not '") +
                   std::string(text) + "'";
        // Negated for the same reason. A 0 passes for --esr but is refused for --load-resistance.
        if (o.Positive ? !(value > 0) : !(value >= 0))
            return std::string(name) +
                   (o.Positive ? " must be positive" : " must not be negative") + ", not '" +
                   std::string(text) + "'";
        options.*o.Field = value;
        // Zero is a valid dropout, so the number alone cannot show that the option was given;
        // AddCheckRows looks at this flag before comparing.
        if (name == "--dropout")
            options.DropoutGiven = true;
        if (name == "--cap-ripple-rating")
            options.RatingGiven = true;
        return "";
    }
    // An unknown name also gives an empty string and changes nothing, so the caller has to ask
    // IsCheckValueOption first.
    return "";
}

// Voltage, frequency and current come from the input boxes' texts, the same ones the network
// calculates from. The ripple text is not read, since ripple is something the model works out.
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
    // The capacitance is chosen in order: the user's own value, then the standard part, then the
    // calculated minimum. CapTolerance is set just for a standard part and otherwise keeps its
    // initial value.
    if (c.Capacitance > 0) {
        in.Capacitance = c.Capacitance;
    } else if (options.Parts && !part.empty()) {
        in.Capacitance = StrToReal(part);
        in.CapTolerance = options.Tolerance;
    } else {
        // Math[4] is node Math5, so the network must have been pressed before. With 12 V, ripple
        // 5, 50 Hz and 1 A it holds 1 / (12 × 6.28 × 5 × 50) × 1e8, about 5307.86 µF.
        in.Capacitance = net.Math[4].ResultValue; // the minimum, as its box shows it
        if (options.Parts)
            warnings.push_back("check: no standard capacitance, so the minimum is modelled");
    }
    return in;
}

// Appends the same 19 rows whatever the outcome; a figure that could not be calculated shows as
// "-", so the layout does not depend on success.
void AddCheckRows(const TSupplyInputs& circuit, const TSupplyResult& r,
                  const TExtraOptions& options, std::vector<TExtraRow>& rows,
                  std::vector<std::string>& warnings) {
    if (!r.Ok)
        warnings.push_back("check: " + r.Why);
    const auto value = [&](double v) { return r.Ok ? Four(v) : std::string("-"); };
    const TLanguage lang = options.Language;
    const auto add = [&](TCaption caption, const std::string& text, TCaption unit) {
        rows.push_back({caption.In(lang), text, unit.In(lang)});
    };
    // Shown even when the solution failed, because it is an input and not a result.
    add(kCapModelled, Four(circuit.Capacitance), kMicrofarad);
    add(kVMean, value(r.VMean), kVolt);
    add(kVMin, value(r.VMin), kVolt);
    add(kVMax, value(r.VMax), kVolt);
    add(kRipplePP, value(r.RipplePP), kVolt);
    add(kRippleRms, value(r.RippleRmsPct), kPercent);
    add(kRippleFirst, value(r.FirstHarmonicPct), kPercent);
    add(kCapRms, value(r.CapRms), kAmpere);
    add(kDiodePeak, value(r.DiodePeak), kAmpere);
    add(kDiodeRms, value(r.DiodeRms), kAmpere);
    add(kDiodeAvg, value(r.DiodeAvg), kAmpere);
    add(kConduction, value(r.ConductionDeg), kDegree);
    add(kSourceRms, value(r.SourceRms), kAmpere);
    add(kSourceVA, value(r.SourceVA), kVoltAmpere);
    add(kPowerFactor, value(r.PowerFactor), kNoUnit);
    add(kEfficiency, value(r.EfficiencyPct), kPercent);
    // Inrush and the worst case can each fail while the steady state stands, and then blank just
    // their own rows. When the steady state itself failed, its warning is the one given and theirs
    // are held back.
    const bool inrush = r.Ok && r.InrushOk;
    if (r.Ok && !r.InrushOk)
        warnings.push_back("check: inrush: " + r.InrushWhy);
    add(kInrushPeak, inrush ? Four(r.InrushPeak) : "-", kAmpere);
    add(kInrushI2t, inrush ? Four(r.InrushI2t) : "-", kA2s);
    const bool worst = r.Ok && r.WorstOk;
    if (r.Ok && !r.WorstOk)
        warnings.push_back("check: " + r.WorstWhy);
    add(kVMinWorst, worst ? Four(r.VMinWorst) : "-", kVolt);

    const TCheckOptions& c = options.Check;
    // Compares the unrounded figures, and a voltage equal to the dropout raises no warning.
    // Without a worst-case figure the comparison is skipped.
    if (c.DropoutGiven && worst && r.VMinWorst < c.Dropout)
        warnings.push_back("check: the lowest voltage in the worst case, " + Four(r.VMinWorst) +
                           " V, is below the dropout voltage " + Four(c.Dropout) + " V");
    // The ripple current belongs to the steady state, so this test does not depend on the inrush
    // or worst-case results.
    if (c.RatingGiven && r.Ok && r.CapRms > c.CapRippleRating)
        warnings.push_back("check: the capacitor's ripple current, " + Four(r.CapRms) +
                           " A RMS, is above its rating " + Four(c.CapRippleRating) + " A");
}

// Keep this list in step with the add calls in AddCheckRows: same captions, units and order. The
// compiler does not tie the two together, so a row added there has to be added here by hand.
void AddCheckCaptions(std::vector<TCaptionedUnit>& captions) {
    captions.insert(captions.end(), {{kCapModelled, kMicrofarad},
                                     {kVMean, kVolt},
                                     {kVMin, kVolt},
                                     {kVMax, kVolt},
                                     {kRipplePP, kVolt},
                                     {kRippleRms, kPercent},
                                     {kRippleFirst, kPercent},
                                     {kCapRms, kAmpere},
                                     {kDiodePeak, kAmpere},
                                     {kDiodeRms, kAmpere},
                                     {kDiodeAvg, kAmpere},
                                     {kConduction, kDegree},
                                     {kSourceRms, kAmpere},
                                     {kSourceVA, kVoltAmpere},
                                     {kPowerFactor, kNoUnit},
                                     {kEfficiency, kPercent},
                                     {kInrushPeak, kAmpere},
                                     {kInrushI2t, kA2s},
                                     {kVMinWorst, kVolt}});
}
