/*
 * Runs the command-line tool from arguments to exit status. ReadCommandLine fills a TCommandLine,
 * or gives a message before anything is calculated; the inputs then go into the boxes of a
 * TRectifierNet, Press calculates, and the boxes are read back as captioned lines, JSON or batch
 * rows. A batch reuses one network and its buffers from line to line, and a failed line marks the
 * exit status without stopping the rest. Messages pass through WriteError, which flushes the
 * results first, so the two streams keep their order.
 */
#include "cli/RectCalc.h"

#include "calc/RectifierNet.h"
#include "cli/Extras.h"
#include "cli/Json.h"
#include "cli/Plot.h"
#include "err/err.h"
#include "text/Cp1251.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#ifndef RECT_VERSION
// Must be a string literal, since --version joins it to its neighbours by literal concatenation; a
// build that defines it has to include the quotes.
#define RECT_VERSION "unknown"
#endif

namespace {

// Captions and units of the window's output rows, in Windows-1251; the
// Russian ones are the window's own texts.
constexpr TCaptionedUnit kRows[4] = {
    // "Напряжение диодов", "В"
    {{"\xCD\xE0\xEF\xF0\xFF\xE6\xE5\xED\xE8\xE5\x20\xE4\xE8\xEE\xE4\xEE\xE2", "Diode voltage"},
     {"\xC2", "V"}},
    // "Ток диодов", "А"
    {{"\xD2\xEE\xEA\x20\xE4\xE8\xEE\xE4\xEE\xE2", "Diode current"}, {"\xC0", "A"}},
    // "Ёмкость конденсатора, не менее", "мкФ"
    {{"\xA8\xEC\xEA\xEE\xF1\xF2\xFC\x20\xEA\xEE\xED\xE4\xE5\xED\xF1\xE0\xF2\xEE\xF0\xE0\x2C\x20"
      "\xED\xE5\x20\xEC\xE5\xED\xE5\xE5",
      "Capacitance, at least"},
     {"\xEC\xEA\xD4", "\xB5\x46"}},
    // "Напряжение конденсатора", "В"
    {{"\xCD\xE0\xEF\xF0\xFF\xE6\xE5\xED\xE8\xE5\x20\xEA\xEE\xED\xE4\xE5\xED\xF1\xE0\xF2\xEE\xF0"
      "\xE0",
      "Capacitor voltage"},
     {"\xC2", "V"}},
};

// Follows the message of each usage error and opens --help, so a new option in ReadCommandLine
// needs its place here too.
constexpr const char* kUsage =
    "Usage: rectcalc [--parts [--series E3|E6|E12|E24] [--tolerance PCT]]\n"
    "                [--ripple] [--check [circuit options]] [--diode-drop V]\n"
    "                [--waveform FILE] [--plot FILE] [--json] [--quiet] [--lang ru|en]\n"
    "                U p f I\n"
    "       rectcalc --batch [the same options]\n"
    "       rectcalc --help | --version\n";

// The defaults named here, such as 20 for --tolerance, are plain text; changing one in the options
// means changing it here by hand. The doubled backslashes in the last example print as single ones
// for the shell.
constexpr const char* kHelp =
    "Single-phase bridge rectifier with a smoothing capacitor.\n"
    "\n"
    "  U  amplitude of the input voltage, V\n"
    "  p  ripple, %\n"
    "  f  frequency, Hz\n"
    "  I  output current, A\n"
    "\n"
    "Prints the diode voltage, the diode current, the minimum capacitance (uF)\n"
    "and the capacitor voltage, one per line: caption, value and unit separated\n"
    "by tabs. Numbers are read as the calculator window reads them: a comma is\n"
    "skipped, other characters are ignored. An argument that starts with '-'\n"
    "and a digit or a point is a number; '--' ends the options.\n"
    "\n"
    "--batch reads lines of four tab-separated inputs (U, p, f, I) from standard\n"
    "input and writes one line of four tab-separated outputs for each, or\n"
    "ERROR and a message. Exit status: 0 success, 1 a calculation failed,\n"
    "2 wrong usage, 3 standard output could not be written or standard input\n"
    "could not be read.\n"
    "\n"
    "Options (before the inputs, in any order):\n"
    "  --parts           add four lines: the standard capacitance at or above the\n"
    "                    minimum divided by (1 - tolerance/100), the capacitor's\n"
    "                    rated voltage, the diodes' voltage and current classes\n"
    "  --series S        E-series for the capacitance: E3, E6 (default), E12, E24\n"
    "  --tolerance PCT   the capacitor's negative tolerance, 0 <= PCT < 100\n"
    "                    (default 20)\n"
    "  --ripple          add four lines from a model of the bridge, the capacitor\n"
    "                    and a constant-current load: the estimate I/(2fC), the\n"
    "                    peak-to-peak ripple, the lowest voltage and the ripple\n"
    "                    factor (first harmonic over the mean), 3 significant digits\n"
    "  --diode-drop V    forward drop of one diode for the models, V >= 0 (default 0)\n"
    "  --check           add 19 lines from a real supply in steady state: the\n"
    "                    capacitance modelled; mean, lowest, highest output and\n"
    "                    peak-to-peak ripple; ripple factor (RMS, first harmonic);\n"
    "                    capacitor RMS current; per diode peak, RMS and average\n"
    "                    current and conduction angle; secondary RMS current, VA,\n"
    "                    power factor, efficiency; inrush peak and I^2t; lowest\n"
    "                    output in the worst case; 4 significant digits\n"
    "  --quiet           no warnings on standard error\n"
    "  --lang ru|en      the captions' language; by default Russian when the first\n"
    "                    of LC_ALL, LC_MESSAGES and LANG that is set and not empty\n"
    "                    starts with \"ru\" (on Windows: when the user's interface\n"
    "                    language is Russian), else English. Numbers, --batch\n"
    "                    columns and --json keys are the same in both\n"
    "  --waveform FILE   with --check: two steady-state periods as CSV (t_s,\n"
    "                    v_source_V, v_rectified_V, v_out_V, i_diode_A, i_cap_A,\n"
    "                    i_source_A), 2000 points a period; '-' for standard output\n"
    "                    instead of the lines\n"
    "  --plot FILE       with --check: the same as an SVG picture (800 x 500)\n"
    "  --json            one JSON object per design point instead of the lines\n"
    "                    (JSON Lines with --batch); keys in the manual page\n"
    "Circuit options (with --check; numbers >= 0 unless said):\n"
    "  --source-resistance OHM  winding resistance referred to the secondary\n"
    "  --source-inductance H    leakage inductance\n"
    "  --diode-resistance OHM   resistance of one diode\n"
    "  --esr OHM                the capacitor's series resistance\n"
    "  --load-resistance OHM    a resistive load (> 0) instead of the current I\n"
    "  --capacitance UF         the capacitor (> 0); default the part --parts\n"
    "                           picks, else the minimum capacitance\n"
    "  --mains-low PCT          mains tolerance for the worst case, 0 <= PCT < 100\n"
    "                           (default 10)\n"
    "  --dropout V              warn when the worst-case lowest output is below V\n"
    "  --cap-ripple-rating A    warn when the capacitor current is above A (> 0)\n"
    "With --batch the values of the added lines follow the four outputs, tab-\n"
    "separated, in the same order. A '-' marks a value that cannot be given; a\n"
    "warning on standard error says why. Warnings also tell when an input was\n"
    "not a clean number (\"12,5\" reads as 125: the comma is skipped).\n"
    "\n"
    "Examples:\n"
    "  rectcalc --parts 12 5 50 1            6800 uF, 16 V, 50 V and 1.5 A parts\n"
    "  rectcalc --parts --series E12 --tolerance 5 12 5 50 1\n"
    "  rectcalc --ripple --diode-drop 0.7 12 5 50 1\n"
    "  rectcalc --check --source-resistance 1 --diode-drop 0.7 --esr 0.03 12 5 50 1\n"
    "                                        lowest 6.806 V, 1.227 A in the capacitor\n"
    "  rectcalc --quiet 12,5 5 50 1          computes with 125 V, no warning\n"
    "  printf '12\\t5\\t50\\t1\\n' | rectcalc --batch --parts --ripple\n";

// Tells a negative input from an option: -5 and -.5 are numbers, -x is not. A lone '-' is too
// short and ends up as an unknown option, unless it is the value of --waveform or --plot.
bool IsNumberArgument(const std::string& arg) {
    return arg.size() >= 2 && arg[0] == '-' && ((arg[1] >= '0' && arg[1] <= '9') || arg[1] == '.');
}

// The order must be that of kRows, because RunRectCalc pairs the two by index.
std::array<TStr, 4> OutputTexts(const TRectifierNet& net) {
    const TRectifierOutputs o = net.Outputs();
    return {o.DiodeVoltage, o.DiodeCurrent, o.Capacitance, o.CapacitorVoltage};
}

// An option's number: plain decimal, optionally with an exponent; nothing
// is skipped here, unlike the inputs, because a mistyped option must stop.
// A value that overflows, or underflows to zero, is refused too.
bool ParseOptionNumber(std::string_view text, double& value) {
    if (text.starts_with('+'))
        text.remove_prefix(1);
    const std::string number(text);
    std::size_t n = number.starts_with('-') ? 1 : 0;
    // Moves n past a run of digits and returns its length, so the caller can tell an empty run
    // from a present one.
    const auto digits = [&] {
        const std::size_t from = n;
        while (n < number.size() && number[n] >= '0' && number[n] <= '9')
            ++n;
        return n - from;
    };
    // Digits on both sides of the point are counted together, so "5." and ".5" pass while a lone
    // point does not.
    std::size_t mantissa = digits();
    if (n < number.size() && number[n] == '.') {
        ++n;
        mantissa += digits();
    }
    if (mantissa == 0)
        return false;
    // True when no non-zero digit stands in the mantissa. It has to be taken before n moves over
    // the exponent: in 0e5 the 5 lies at position 2, not before n = 1, so the text is a real zero.
    // For 1e-999 it is false, and the 0 from strtod is recognised as underflow.
    const bool zero = number.find_first_of("123456789") >= n;
    if (n < number.size() && (number[n] == 'e' || number[n] == 'E')) {
        ++n;
        if (n < number.size() && (number[n] == '+' || number[n] == '-'))
            ++n;
        if (digits() == 0)
            return false;
    }
    // Text left over, as in 5V or 12,5, refuses the whole value.
    if (n != number.size())
        return false;
    // The syntax is checked, so strtod reads all of it; it rounds correctly.
    value = std::strtod(number.c_str(), nullptr);
    return std::isfinite(value) && (value != 0 || zero);
}

// One text from its pieces: a single allocation, and far less code than a
// chain of operator+ expanded in place.
std::string Join(std::initializer_list<std::string_view> parts) {
    // One pass for the sizes and one for the copies. The views may point into temporaries of the
    // caller's expression, such as a std::to_string result, which live until the call is over.
    std::size_t size = 0;
    for (const std::string_view part : parts)
        size += part.size();
    std::string text;
    text.reserve(size);
    for (const std::string_view part : parts)
        text += part;
    return text;
}

// Standard error after standard output, so that in a shared file every
// message follows the results written before it.
void WriteError(TOutput& out, TOutput& err, std::string_view text) {
    out.Flush();
    err.Write(text);
    err.Flush();
}

void WriteWarnings(TOutput& out, TOutput& err, const std::vector<std::string>& warnings, bool quiet,
                   std::size_t line) {
    // Silences warnings alone; errors go through WriteError directly and still appear.
    if (quiet)
        return;
    for (const std::string& w : warnings) {
        std::string text = "rectcalc: warning: ";
        // Batch lines count from 1, so 0 is free to mean a single design point, whose warnings
        // carry no line number.
        if (line)
            text += Join({"line ", std::to_string(line), ": "});
        text += w;
        text += '\n';
        WriteError(out, err, text);
    }
}

// Lines as std::getline splits them: at each '\n', bytes kept as they are
// (NUL too), and a last line without '\n' still counts.
class TLineReader {
  public:
    explicit TLineReader(TInput& in) : In(in) {}

    bool Next(std::string& line, TOutput& out) {
        line.clear();
        // Set once bytes without a newline are collected, and returned at the end of the input.
        // For "a\nb" the second call gathers b, meets the end and returns true; the third finds
        // nothing and returns false. An input that ends in '\n' therefore gives no extra empty
        // line.
        bool any = false;
        for (;;) {
            if (Begin == End) {
                if (Ended)
                    return any;
                out.Flush(); // the answers so far, before waiting for more
                End = In.Read(Block.data(), Block.size());
                Begin = 0;
                if (End == 0) {
                    // Remembered so that later calls do not read again; a terminal could otherwise
                    // wait for input once more after its end.
                    Ended = true;
                    return any;
                }
            }
            const char* from = Block.data() + Begin;
            const auto* newline = static_cast<const char*>(std::memchr(from, '\n', End - Begin));
            if (newline) {
                line.append(from, newline);
                // The added one steps over the newline, which is not part of the line.
                Begin += static_cast<std::size_t>(newline - from) + 1;
                return true;
            }
            // No newline in the rest of the block: keep it and go round for the next block, so a
            // line may be longer than Block.
            line.append(from, End - Begin);
            Begin = End;
            any = true;
        }
    }

  private:
    // Held by reference, so the input must outlive the reader.
    TInput& In;
    std::array<char, 16384> Block{};
    // The unread bytes of Block are those from Begin up to, but not including, End; equal values
    // mean that a new block is needed.
    std::size_t Begin = 0, End = 0;
    bool Ended = false;
};

// The end of --help: every row's caption in both languages.
std::string CaptionList() {
    std::string list = "\nCaptions, Russian / English [unit]:\n";
    const auto add = [&](const TCaptionedUnit& row) {
        // A caption without a unit has an empty text there and gets no brackets; Diode voltage is
        // listed with [V].
        const auto unit = [&](const char* text) {
            return *text ? Join({" [", Cp1251ToUtf8(text), "]"}) : std::string();
        };
        list += Join({"  ", Cp1251ToUtf8(row.Caption.Ru), unit(row.Unit.Ru), " / ",
                      Cp1251ToUtf8(row.Caption.En), unit(row.Unit.En), "\n"});
    };
    for (const TCaptionedUnit& row : kRows)
        add(row);
    for (const TCaptionedUnit& row : ExtraCaptions())
        add(row);
    return list;
}

} // namespace

std::string RunBatchLine(TRectifierNet& net, std::string_view line, bool& ok) {
    // Collected because the full form asks for a place to put them, then dropped with this call.
    std::vector<std::string> warnings;
    return RunBatchLine(net, line, ok, TExtraOptions{}, warnings);
}

namespace {

bool IsAscii(std::string_view text) {
    // The cast matters where char is signed: a byte such as 0xC2 would be negative and pass as
    // below 0x80.
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

bool IsPlainNumber(std::string_view text) {
    // Stricter than the reader on purpose of speed alone: -5 and 1e3 are refused here though they
    // are clean numbers, which costs no more than a call of InputWarnings. Accepting a text that
    // deserves a note would lose the warning. An empty text or a lone point has no digit and is
    // refused.
    bool digit = false, point = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c == '.' && !point)
            point = true;
        else
            return false;
    }
    return digit;
}

// An input as the network's text: ASCII is the same bytes in both code
// pages, and a batch's numbers are nearly always ASCII.
TStr InputText(std::string_view utf8) {
    if (IsAscii(utf8))
        return TStr(utf8);
    return TStr(Utf8ToCp1251(utf8));
}

void AppendUtf8(std::string& out, std::string_view text) {
    // Digits and points need no conversion, so the usual result is appended without building a
    // temporary string.
    if (IsAscii(text))
        out += text;
    else
        out += Cp1251ToUtf8(text);
}

// RunBatchLine appending to out, so that the loop over the lines reuses one
// buffer instead of building a string for every line.
void AppendBatchLine(TRectifierNet& net, std::string_view line, bool& ok,
                     const TExtraOptions& options, std::vector<std::string>& warnings,
                     std::string& out) {
    // Lines ending in "\r\n" keep the '\r' after the split at '\n'; left in place it would belong
    // to the fourth field and be reported as a skipped character.
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    std::array<std::string_view, 4> fields;
    std::size_t count = 0;
    // Empty fields count as fields, so an empty line has one. The count goes on past four, while
    // only the first four are stored, so that the message can give the real number.
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        const std::string_view field = line.substr(
            start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
        if (count < fields.size())
            fields[count] = field;
        ++count;
        if (tab == std::string_view::npos)
            break;
        start = tab + 1;
    }
    // Checked before the boxes are filled, so a malformed line does not touch the network.
    if (count != 4) {
        // ok is set to false here or left alone, never back to true, so one bad line stays visible
        // in the exit status of the batch.
        ok = false;
        out += "ERROR\texpected 4 tab-separated fields (U, p, f, I), got " + std::to_string(count);
        return;
    }
    // As SetInputs, one box at a time: no four texts held at once, nothing to
    // release around each call should one fail (under Node every call with
    // such a cleanup goes out through a JavaScript wrapper).
    net.EditVoltage.Text = InputText(fields[0]);
    net.EditRipple.Text = InputText(fields[1]);
    net.EditFrequency.Text = InputText(fields[2]);
    net.EditCurrent.Text = InputText(fields[3]);
    // A field of digits with at most one point is a clean number, about
    // which the reading notes have nothing to say.
    if (!IsPlainNumber(fields[0]) || !IsPlainNumber(fields[1]) || !IsPlainNumber(fields[2]) ||
        !IsPlainNumber(fields[3]))
        InputWarnings(net, warnings);
    // The warnings about the inputs were gathered above, so a line that faults still explains how
    // its numbers were read.
    try {
        net.Press();
    } catch (const Exception& e) {
        // Outputs are appended only after Press has succeeded, so ERROR stands at the start of the
        // row and no partial results come before it.
        ok = false;
        out += "ERROR\t";
        out += Cp1251ToUtf8(e.Message);
        return;
    }
    // The boxes' own texts, not copies (Outputs()): the same bytes.
    AppendUtf8(out, net.EditDiodeVoltage.Text);
    out += '\t';
    AppendUtf8(out, net.EditDiodeCurrent.Text);
    out += '\t';
    AppendUtf8(out, net.EditCapacitance.Text);
    out += '\t';
    AppendUtf8(out, net.EditCapacitorVoltage.Text);
    // Always: besides the rows of the options, it warns of a capacitance that
    // no finite capacitor meets.
    for (const TExtraRow& row : ExtraRows(net, options, warnings)) {
        // Just the value: captions and units have no column in a batch row, and the order of
        // ExtraRows decides the order of the columns.
        out += '\t';
        out += row.Value;
    }
}

} // namespace

std::string RunBatchLine(TRectifierNet& net, std::string_view line, bool& ok,
                         const TExtraOptions& options, std::vector<std::string>& warnings) {
    std::string result;
    AppendBatchLine(net, line, ok, options, warnings, result);
    return result;
}

std::string ReadCommandLine(const std::vector<std::string>& args, TCommandLine& line) {
    // The result is an empty string for a usable command line, otherwise the message without the
    // program's name. Options may come in any order and between inputs, so rules that involve two
    // options wait until the loop is over.
    bool optionsEnded = false;
    // Whether an option was given cannot be told from its value, which may equal the default, so
    // the checks after the loop use these flags.
    bool seriesGiven = false, toleranceGiven = false, dropGiven = false;
    TExtraOptions& extras = line.Extras;
    for (std::size_t n = 0; n < args.size(); ++n) {
        const std::string& arg = args[n];
        if (!optionsEnded && arg == "--lang") {
            if (n + 1 == args.size())
                return "option '--lang' needs a value";
            // Stepping n here consumes the value, so the loop does not take it for an input or an
            // option.
            const auto chosen = ParseLanguage(args[++n]);
            if (!chosen)
                return Join({"unknown language '", args[n], "' (ru or en)"});
            extras.Language = *chosen;
            continue;
        }
        if (!optionsEnded && (arg == "--waveform" || arg == "--plot")) {
            if (n + 1 == args.size())
                return Join({"option '", arg, "' needs a file name"});
            (arg == "--waveform" ? line.Waveform : line.Plot) = args[++n];
            continue;
        }
        if (!optionsEnded && (arg == "--series" || arg == "--tolerance" || arg == "--diode-drop" ||
                              IsCheckValueOption(arg))) {
            if (n + 1 == args.size())
                return Join({"option '", arg, "' needs a value"});
            const std::string& value = args[++n];
            double number = 0;
            // The series comes first in this chain because E6 is not a number. The next branch
            // parses the text and, when that succeeds, leaves number filled for the branches below
            // it.
            if (arg == "--series") {
                const auto series = ParseESeries(value);
                if (!series)
                    return Join({"unknown series '", value, "' (E3, E6, E12 or E24)"});
                extras.Series = *series;
                seriesGiven = true;
            } else if (!ParseOptionNumber(value, number)) {
                return Join({"option '", arg, "' needs a number, not '", value, "'"});
            } else if (IsCheckValueOption(arg)) {
                // The limits of the circuit options are checked there; an empty text means the
                // value was accepted.
                const std::string wrong = SetCheckOption(arg, value, number, extras.Check);
                if (!wrong.empty())
                    return wrong;
            } else if (arg == "--tolerance") {
                // Below 100 keeps 1 - tolerance/100 above zero, the divisor in
                // CapacitanceRequirement.
                if (!(number >= 0 && number < 100))
                    return Join(
                        {"--tolerance must be at least 0 and below 100, not '", value, "'"});
                extras.Tolerance = number;
                toleranceGiven = true;
            } else {
                if (!(number >= 0))
                    return Join({"--diode-drop must not be negative, not '", value, "'"});
                extras.DiodeDrop = number;
                dropGiven = true;
            }
        } else if (!optionsEnded && arg == "--parts") {
            extras.Parts = true;
        } else if (!optionsEnded && arg == "--ripple") {
            extras.Ripple = true;
        } else if (!optionsEnded && arg == "--json") {
            line.Json = true;
        } else if (!optionsEnded && arg == "--check") {
            extras.Check.On = true;
        } else if (!optionsEnded && arg == "--quiet") {
            line.Quiet = true;
        } else if (!optionsEnded && arg == "--") {
            // From here on even a text such as --parts is taken as an input.
            optionsEnded = true;
        } else if (!optionsEnded && arg == "--help") {
            line.Help = true;
            // Returns at once, so the arguments after it are not read and the checks below the
            // loop are skipped: --series E6 --help works without --parts. A mistake before it is
            // still reported, and of --help and --version the first one wins.
            return "";
        } else if (!optionsEnded && arg == "--version") {
            line.Version = true;
            return "";
        } else if (!optionsEnded && arg == "--batch") {
            line.Batch = true;
        } else if (!optionsEnded && !arg.empty() && arg[0] == '-' && !IsNumberArgument(arg)) {
            // Reached after the known names have been tried; a negative number is let through to
            // the inputs.
            return Join({"unknown option '", arg, "'"});
        } else {
            // How many inputs there should be depends on --batch, so RunRectCalc counts them.
            line.Inputs.push_back(arg);
        }
    }
    // With both given, the message names --series; fixing that by adding --parts settles both.
    if ((seriesGiven || toleranceGiven) && !extras.Parts)
        return std::string(seriesGiven ? "--series" : "--tolerance") + " needs --parts";
    // Either model uses the drop, so one of the two options is enough.
    if (dropGiven && !extras.Ripple && !extras.Check.On)
        return "--diode-drop needs --ripple or --check";
    if (!extras.Check.FirstGiven.empty() && !extras.Check.On)
        return extras.Check.FirstGiven + " needs --check";

    const std::string& waveform = line.Waveform;
    const std::string& plot = line.Plot;
    if ((!waveform.empty() || !plot.empty()) && !extras.Check.On)
        return std::string(waveform.empty() ? "--plot" : "--waveform") + " needs --check";
    if ((!waveform.empty() || !plot.empty()) && (line.Batch || line.Json))
        return "--waveform and --plot take one design point, without --batch or --json";
    // RunRectCalc keeps a single text for standard output, and the picture would replace the data
    // in it.
    if (waveform == "-" && plot == "-")
        return "--waveform and --plot cannot both write to standard output";
    return "";
}

int RunRectCalc(const std::vector<std::string>& args, TInput& in, TOutput& out, TOutput& err,
                TLanguage language) {
    TCommandLine command;
    // Set before the arguments are read, so that --lang can override the language handed in.
    command.Extras.Language = language;
    const std::string wrong = ReadCommandLine(args, command);
    if (!wrong.empty()) {
        WriteError(out, err, Join({"rectcalc: ", wrong, "\n", kUsage}));
        return kExitUsage;
    }
    if (command.Help) {
        // Asking for help is a success and goes to standard output; the same usage text after a
        // mistake goes to standard error.
        out.Write(Join({kUsage, "\n", kHelp, CaptionList()}));
        return kExitOk;
    }
    if (command.Version) {
        out.Write("rectcalc " RECT_VERSION "\n");
        return kExitOk;
    }
    const bool batch = command.Batch, quiet = command.Quiet, json = command.Json;
    const std::string &waveform = command.Waveform, &plot = command.Plot;
    const TExtraOptions& extras = command.Extras;
    const std::vector<std::string>& inputs = command.Inputs;

    // One network serves the whole run; in a batch the boxes are overwritten line by line.
    TRectifierNet net;
    if (batch) {
        if (!inputs.empty()) {
            WriteError(out, err,
                       std::string("rectcalc: --batch takes no inputs on the command line\n") +
                           kUsage);
            return kExitUsage;
        }
        // Starts as true and is only lowered by a failing line, so an empty batch succeeds.
        bool ok = true;
        std::string line, result;
        std::vector<std::string> warnings;
        TLineReader lines(in);
        // Lines that fail are counted too, so the number in a warning is the position in the
        // input.
        for (std::size_t number = 1; lines.Next(line, out); ++number) {
            // The vector is shared by the loop; without this the warnings of earlier lines would
            // be printed again.
            warnings.clear();
            if (json) {
                result = JsonBatchLine(net, line, ok, extras, warnings);
            } else {
                result.clear();
                AppendBatchLine(net, line, ok, extras, warnings, result);
            }
            result += '\n';
            out.Write(result);
            // After the write of the row, so that the flush in WriteError puts the answer ahead of
            // its warnings.
            WriteWarnings(out, err, warnings, quiet, number);
        }
        out.Flush();
        return ok ? kExitOk : kExitFault;
    }

    if (inputs.size() != 4) {
        WriteError(out, err,
                   Join({"rectcalc: expected 4 inputs (U p f I), got ",
                         std::to_string(inputs.size()), "\n", kUsage}));
        return kExitUsage;
    }
    if (json) {
        std::vector<std::string> warnings;
        bool ok = true;
        // The inputs are passed as views of the strings in command, which stays alive through the
        // call, and in UTF-8 as typed.
        const std::string line =
            JsonLine(net, {inputs[0], inputs[1], inputs[2], inputs[3]}, ok, extras, warnings);
        out.Write(line + "\n");
        WriteWarnings(out, err, warnings, quiet, 0);
        return ok ? kExitOk : kExitFault;
    }
    // The boxes hold Windows-1251 like the window, while the arguments are UTF-8, hence the
    // conversion here and the way back on output.
    net.SetInputs(Utf8ToCp1251(inputs[0]), Utf8ToCp1251(inputs[1]), Utf8ToCp1251(inputs[2]),
                  Utf8ToCp1251(inputs[3]));
    std::vector<std::string> warnings;
    // Done before Press, so that the notes exist even when the calculation faults; they are then
    // printed ahead of the fault they may explain.
    InputWarnings(net, warnings);
    try {
        net.Press();
    } catch (const Exception& e) {
        WriteWarnings(out, err, warnings, quiet, 0);
        WriteError(out, err, Join({Cp1251ToUtf8(e.Message), "\n"}));
        return kExitFault;
    }
    const auto texts = OutputTexts(net);
    // The lines are gathered instead of written at once, because a picture that cannot be made or
    // saved must end the run with nothing on standard output.
    std::string result;
    // Row i takes its caption and unit from kRows and its value from texts, which relies on both
    // having the same order.
    for (std::size_t i = 0; i < texts.size(); ++i)
        result +=
            Join({Cp1251ToUtf8(kRows[i].Caption.In(extras.Language)), "\t", Cp1251ToUtf8(texts[i]),
                  "\t", Cp1251ToUtf8(kRows[i].Unit.In(extras.Language)), "\n"});
    // Has to follow Press, since the extra rows are worked out from the pressed network; what it
    // finds joins the input warnings.
    for (const TExtraRow& row : ExtraRows(net, extras, warnings))
        result +=
            Join({Cp1251ToUtf8(row.Caption), "\t", row.Value, "\t", Cp1251ToUtf8(row.Unit), "\n"});
    if (!waveform.empty() || !plot.empty()) {
        std::string csv, svg;
        if (!Pictures(net, extras, inputs, !waveform.empty(), !plot.empty(), csv, svg, warnings)) {
            WriteWarnings(out, err, warnings, quiet, 0);
            WriteError(out, err, "rectcalc: no waveform: the circuit has no steady state\n");
            return kExitFault;
        }
        // An empty file name marks an output that was not asked for, and its text is empty as
        // well.
        const std::pair<std::string, std::string> targets[] = {{waveform, csv}, {plot, svg}};
        for (const auto& [file, text] : targets) {
            if (file.empty())
                continue;
            if (file == "-") {
                // Assigned, not appended. The loop goes on, so the other target can still be
                // written to a file in the same run.
                result = text; // the data or the picture instead of the lines
                continue;
            }
            // Binary mode keeps '\n' as one byte on Windows too.
            std::FILE* f = std::fopen(file.c_str(), "wb");
            bool written = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
            // Buffered bytes may reach the disk only on closing, so a full disk can show up here
            // after fwrite has reported success.
            if (f && std::fclose(f) != 0)
                written = false;
            if (!written) {
                // The warnings collected so far are still shown. If the picture fails, a waveform
                // file written just before it stays on the disk.
                WriteWarnings(out, err, warnings, quiet, 0);
                WriteError(out, err, Join({"rectcalc: cannot write '", file, "'\n"}));
                return kExitFault;
            }
        }
    }
    out.Write(result);
    WriteWarnings(out, err, warnings, quiet, 0);
    return kExitOk;
}
