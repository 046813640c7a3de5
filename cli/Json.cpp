/*
 * Writes the result of one calculation as a one-line JSON object, assembled by hand from strings.
 * A batch line is split into four fields by JsonBatchLine, JsonLine puts them into the network and
 * presses it, and JsonPoint writes results, parts, ripple, check and warnings. A wrong field count
 * or a fault in Press ends in JsonError instead, with ok set to false. The network is reused and
 * overwritten by each call of JsonLine, and the warnings gathered on the way are written last.
 * Texts pass through JsonString, which keeps the output valid UTF-8 whatever the input bytes were.
 */
#include "cli/Json.h"

#include "calc/RectifierNet.h"
#include "cli/Extras.h"
#include "cli/Ripple.h"
#include "err/err.h"
#include "text/Cp1251.h"

#include <cfloat>
#include <cstdlib>
#include <cstdint>

namespace {

// The length of a valid UTF-8 sequence at text[n] and its code point; 0
// when the bytes there are not one.
std::size_t Utf8At(std::string_view text, std::size_t n, std::uint32_t& c) {
    // n must be below text.size(), as this byte is read without a check.
    const auto b = static_cast<unsigned char>(text[n]);
    std::size_t len = 0;
    std::uint32_t min = 0;
    // The comma operator stores the code point first and then returns the length 1.
    if (b < 0x80)
        return c = b, 1;
    // The high bits of the lead byte give the length, its low bits start the code point. min is
    // the smallest code point that needs that length.
    if ((b & 0xE0) == 0xC0)
        len = 2, c = b & 0x1Fu, min = 0x80;
    else if ((b & 0xF0) == 0xE0)
        len = 3, c = b & 0x0Fu, min = 0x800;
    else if ((b & 0xF8) == 0xF0)
        len = 4, c = b & 0x07u, min = 0x10000;
    else
        return 0;
    // A sequence cut off by the end of the text is refused before its later bytes are read.
    if (n + len > text.size())
        return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto t = static_cast<unsigned char>(text[n + k]);
        if ((t & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: D0 92 starts as 0x10 and becomes 0x10 << 6 | 0x12
        // = 0x412.
        c = (c << 6) | (t & 0x3Fu);
    }
    // Refuses overlong forms (C0 80 gives 0, below its min of 0x80), values past the end of
    // Unicode, and the surrogates, which UTF-8 may not encode.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return len;
}

// Echoes the four inputs as strings, as typed, so a text that is no number can still be shown.
std::string Inputs(const std::array<std::string_view, 4>& inputs) {
    return "{\"U\": " + JsonString(inputs[0]) + ", \"p\": " + JsonString(inputs[1]) +
           ", \"f\": " + JsonString(inputs[2]) + ", \"I\": " + JsonString(inputs[3]) + "}";
}

// value must already be JSON text, as it goes in unquoted and unescaped. first is the caller's
// flag, cleared here so that later members get a comma.
void Member(std::string& out, bool& first, std::string_view key, const std::string& value) {
    out += first ? "" : ", ";
    first = false;
    out += JsonString(key);
    out += ": ";
    out += value;
}

} // namespace

std::string JsonString(std::string_view text) {
    std::string out = "\"";
    for (std::size_t n = 0; n < text.size();) {
        std::uint32_t c = 0;
        const std::size_t len = Utf8At(text, n, c);
        if (len == 0) {
            // These bytes are U+FFFD, the replacement character. Skipping a single byte lets
            // reading resume at the next good one: D0 followed by A gives the replacement and then
            // A.
            out += "\xEF\xBF\xBD";
            ++n;
            continue;
        }
        n += len;
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            static const char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            AppendUtf8CodePoint(out, c);
        }
    }
    out += '"';
    return out;
}

std::string JsonNumber(double v) {
    // JSON has no form for NaN or the infinities. v == v is false for NaN alone.
    if (!(v == v) || v > DBL_MAX || v < -DBL_MAX)
        return "null";
    // The fewest significant digits, from the exact decimal value rounded
    // correctly, that read back as v: the same text on every build (not all
    // the standard libraries we build with have a to_chars for double).
    for (int digits = 1; digits < 17; ++digits) {
        // 0.1 is done at one digit, while 1/3 goes on to 16. The loop stops at 16 because 17
        // significant digits identify any double without a test.
        const std::string text = SignificantDigits(v, digits);
        if (std::strtod(text.c_str(), nullptr) == v)
            return text;
    }
    return SignificantDigits(v, 17);
}

// The order is a contract with JsonPoint, which fills by position: key 0 is the capacitance, 1 to
// 15 the values array, 16 and 17 the inrush, 18 the worst minimum.
const std::array<std::string_view, 19>& CheckJsonKeys() {
    static constexpr std::array<std::string_view, 19> kKeys = {"capacitance_uF",
                                                               "v_mean_V",
                                                               "v_min_V",
                                                               "v_max_V",
                                                               "ripple_pp_V",
                                                               "ripple_rms_pct",
                                                               "ripple_first_harmonic_pct",
                                                               "i_cap_rms_A",
                                                               "i_diode_peak_A",
                                                               "i_diode_rms_A",
                                                               "i_diode_avg_A",
                                                               "conduction_deg",
                                                               "i_source_rms_A",
                                                               "source_VA",
                                                               "power_factor",
                                                               "efficiency_pct",
                                                               "inrush_peak_A",
                                                               "inrush_i2t_A2s",
                                                               "v_min_worst_V"};
    return kKeys;
}

// Carries neither results nor warnings; those collected before the error stay in the caller's
// list.
std::string JsonError(const std::array<std::string_view, 4>& inputs, std::string_view message) {
    return "{\"input\": " + Inputs(inputs) + ", \"error\": " + JsonString(message) + "}";
}

// Needs a network pressed without a fault. Results, parts and ripple are written as strings, the
// texts the rows show; the check figures are written as numbers.
std::string JsonPoint(const std::array<std::string_view, 4>& inputs, const TRectifierNet& net,
                      const TExtraOptions& options, std::vector<std::string>& warnings) {
    const std::size_t firstWarning = 0; // the caller's list holds this point's only
    std::string out = "{\"input\": " + Inputs(inputs);
    const TRectifierOutputs o = net.Outputs();
    out += ", \"results\": {\"diode_voltage_V\": " + JsonString(Cp1251ToUtf8(o.DiodeVoltage)) +
           ", \"diode_current_A\": " + JsonString(Cp1251ToUtf8(o.DiodeCurrent)) +
           ", \"capacitance_uF\": " + JsonString(Cp1251ToUtf8(o.Capacitance)) +
           ", \"capacitor_voltage_V\": " + JsonString(Cp1251ToUtf8(o.CapacitorVoltage)) + "}";
    // The check is switched off in a copy because it is solved below, where the unrounded figures
    // are at hand. Left on, it would run twice and add its warnings twice.
    TExtraOptions plain = options;
    plain.Check.On = false;
    const std::vector<TExtraRow> rows = ExtraRows(net, plain, warnings);
    std::size_t n = 0;
    const auto text = [&](const TExtraRow& row) {
        return row.Value == "-" ? std::string("null") : JsonString(row.Value);
    };
    std::string part;
    if (options.Parts) {
        // The picked part is recovered from the first row, with "-" turned back into the "" that
        // CheckCircuit expects for no part.
        part = rows[0].Value == "-" ? "" : rows[0].Value;
        out += ", \"parts\": {\"capacitance_uF\": " + text(rows[0]) +
               ", \"capacitor_voltage_V\": " + text(rows[1]) +
               ", \"diode_voltage_V\": " + text(rows[2]) +
               ", \"diode_current_A\": " + text(rows[3]) + "}";
        // The ripple rows follow the four parts rows, or start at 0 without --parts.
        n = 4;
    }
    if (options.Ripple) {
        out += ", \"ripple\": {\"estimate_V\": " + text(rows[n]) +
               ", \"peak_to_peak_V\": " + text(rows[n + 1]) +
               ", \"lowest_V\": " + text(rows[n + 2]) +
               ", \"first_harmonic_pct\": " + text(rows[n + 3]) + "}";
    }
    if (options.Check.On) {
        const TSupplyInputs circuit = CheckCircuit(net, options, part, warnings);
        const TSupplyResult r = SolveSupply(circuit);
        // AddCheckRows is called for its warnings; the rows it makes are dropped.
        std::vector<TExtraRow> ignored;
        AddCheckRows(circuit, r, options, ignored, warnings);
        const auto number = [&](bool ok, double v) { return ok ? JsonNumber(v) : "null"; };
        std::string check;
        bool first = true;
        const std::array<std::string_view, 19>& keys = CheckJsonKeys();
        const double values[] = {
            r.VMean,    r.VMin,          r.VMax,
            r.RipplePP, r.RippleRmsPct,  r.FirstHarmonicPct,
            r.CapRms,   r.DiodePeak,     r.DiodeRms,
            r.DiodeAvg, r.ConductionDeg, r.SourceRms,
            r.SourceVA, r.PowerFactor,   r.EfficiencyPct,
        };
        // The capacitance is an input of the model, so it is written even when the solution failed
        // and the other members are null.
        Member(check, first, keys[0], JsonNumber(circuit.Capacitance));
        std::size_t k = 1;
        for (const double v : values)
            Member(check, first, keys[k++], number(r.Ok, v));
        // Inrush and worst case have their own flags, so they can be null while the main figures
        // are present.
        Member(check, first, keys[k++], number(r.Ok && r.InrushOk, r.InrushPeak));
        Member(check, first, keys[k++], number(r.Ok && r.InrushOk, r.InrushI2t));
        Member(check, first, keys[k++], number(r.Ok && r.WorstOk, r.VMinWorst));
        out += ", \"check\": {" + check + "}";
    }
    // Has to come last, since ExtraRows, CheckCircuit and AddCheckRows above append to this list.
    out += ", \"warnings\": [";
    for (std::size_t k = firstWarning; k < warnings.size(); ++k)
        out += (k == firstWarning ? "" : ", ") + JsonString(warnings[k]);
    out += "]}";
    return out;
}

// ok is set to false on a fault and never to true, so the caller has to initialise it. The boxes
// get Windows-1251 text, while the echo in the output uses the original UTF-8.
std::string JsonLine(TRectifierNet& net, const std::array<std::string_view, 4>& inputs, bool& ok,
                     const TExtraOptions& options, std::vector<std::string>& warnings) {
    net.SetInputs(Utf8ToCp1251(inputs[0]), Utf8ToCp1251(inputs[1]), Utf8ToCp1251(inputs[2]),
                  Utf8ToCp1251(inputs[3]));
    // Runs before Press, so the warnings on reading are collected even when Press throws.
    InputWarnings(net, warnings);
    try {
        net.Press();
    } catch (const Exception& e) {
        ok = false;
        return JsonError(inputs, Cp1251ToUtf8(e.Message));
    }
    return JsonPoint(inputs, net, options, warnings);
}

std::string JsonBatchLine(TRectifierNet& net, std::string_view line, bool& ok,
                          const TExtraOptions& options, std::vector<std::string>& warnings) {
    // Drops the carriage return of a CRLF line, which would otherwise end up in the last field.
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    std::array<std::string_view, 4> fields;
    std::size_t count = 0;
    // Counting goes on past the fourth field, so the message gives the true number, but only four
    // are stored. An empty line counts as one field.
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        if (count < fields.size())
            fields[count] = line.substr(start, tab == std::string_view::npos ? tab : tab - start);
        ++count;
        if (tab == std::string_view::npos)
            break;
        start = tab + 1;
    }
    if (count != 4) {
        ok = false;
        // Fields that were absent are echoed as "".
        return JsonError(fields, "expected 4 tab-separated fields (U, p, f, I), got " +
                                     std::to_string(count));
    }
    return JsonLine(net, fields, ok, options, warnings);
}
