#include "cli/RectCalc.h"

#include "calc/RectifierNet.h"
#include "err/err.h"
#include "toolkit/Cp1251.h"

#include <array>
#include <istream>
#include <ostream>

#ifndef RECT_VERSION
#define RECT_VERSION "unknown"
#endif

namespace {

// Captions and units of the window's output rows, in Windows-1251.
struct TOutputRow {
    const char* Caption;
    const char* Unit;
};
constexpr TOutputRow kRows[4] = {
    // "Напряжение диодов", "В"
    {"\xCD\xE0\xEF\xF0\xFF\xE6\xE5\xED\xE8\xE5\x20\xE4\xE8\xEE\xE4\xEE\xE2", "\xC2"},
    // "Ток диодов", "А"
    {"\xD2\xEE\xEA\x20\xE4\xE8\xEE\xE4\xEE\xE2", "\xC0"},
    // "Ёмкость конденсатора, не менее", "мкФ"
    {"\xA8\xEC\xEA\xEE\xF1\xF2\xFC\x20\xEA\xEE\xED\xE4\xE5\xED\xF1\xE0\xF2\xEE\xF0\xE0\x2C\x20"
     "\xED\xE5\x20\xEC\xE5\xED\xE5\xE5",
     "\xEC\xEA\xD4"},
    // "Напряжение конденсатора", "В"
    {"\xCD\xE0\xEF\xF0\xFF\xE6\xE5\xED\xE8\xE5\x20\xEA\xEE\xED\xE4\xE5\xED\xF1\xE0\xF2\xEE\xF0"
     "\xE0",
     "\xC2"},
};

constexpr const char* kUsage = "Usage: rectcalc U p f I\n"
                               "       rectcalc --batch\n"
                               "       rectcalc --help | --version\n";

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
    "2 wrong usage.\n";

bool IsNumberArgument(const std::string& arg) {
    return arg.size() >= 2 && arg[0] == '-' && ((arg[1] >= '0' && arg[1] <= '9') || arg[1] == '.');
}

std::array<TStr, 4> OutputTexts(const TRectifierNet& net) {
    const TRectifierOutputs o = net.Outputs();
    return {o.DiodeVoltage, o.DiodeCurrent, o.Capacitance, o.CapacitorVoltage};
}

} // namespace

std::string RunBatchLine(TRectifierNet& net, std::string_view line, bool& ok) {
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    std::array<std::string_view, 4> fields;
    std::size_t count = 0;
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
    if (count != 4) {
        ok = false;
        return "ERROR\texpected 4 tab-separated fields (U, p, f, I), got " + std::to_string(count);
    }
    net.SetInputs(Utf8ToCp1251(fields[0]), Utf8ToCp1251(fields[1]), Utf8ToCp1251(fields[2]),
                  Utf8ToCp1251(fields[3]));
    try {
        net.Press();
    } catch (const Exception& e) {
        ok = false;
        return "ERROR\t" + Cp1251ToUtf8(e.Message);
    }
    std::string result;
    for (const TStr& text : OutputTexts(net)) {
        if (!result.empty())
            result.push_back('\t');
        result += Cp1251ToUtf8(text);
    }
    return result;
}

int RunRectCalc(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                std::ostream& err) {
    bool batch = false;
    bool optionsEnded = false;
    std::vector<std::string> inputs;
    for (const std::string& arg : args) {
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg == "--help") {
            out << kUsage << '\n' << kHelp;
            return kExitOk;
        } else if (!optionsEnded && arg == "--version") {
            out << "rectcalc " << RECT_VERSION << '\n';
            return kExitOk;
        } else if (!optionsEnded && arg == "--batch") {
            batch = true;
        } else if (!optionsEnded && !arg.empty() && arg[0] == '-' && !IsNumberArgument(arg)) {
            err << "rectcalc: unknown option '" << arg << "'\n" << kUsage;
            return kExitUsage;
        } else {
            inputs.push_back(arg);
        }
    }

    TRectifierNet net;
    if (batch) {
        if (!inputs.empty()) {
            err << "rectcalc: --batch takes no inputs on the command line\n" << kUsage;
            return kExitUsage;
        }
        bool ok = true;
        std::string line;
        while (std::getline(in, line))
            out << RunBatchLine(net, line, ok) << '\n';
        out.flush();
        return ok ? kExitOk : kExitFault;
    }

    if (inputs.size() != 4) {
        err << "rectcalc: expected 4 inputs (U p f I), got " << inputs.size() << '\n' << kUsage;
        return kExitUsage;
    }
    net.SetInputs(Utf8ToCp1251(inputs[0]), Utf8ToCp1251(inputs[1]), Utf8ToCp1251(inputs[2]),
                  Utf8ToCp1251(inputs[3]));
    try {
        net.Press();
    } catch (const Exception& e) {
        err << Cp1251ToUtf8(e.Message) << '\n';
        return kExitFault;
    }
    const auto texts = OutputTexts(net);
    for (std::size_t i = 0; i < texts.size(); ++i)
        out << Cp1251ToUtf8(kRows[i].Caption) << '\t' << Cp1251ToUtf8(texts[i]) << '\t'
            << Cp1251ToUtf8(kRows[i].Unit) << '\n';
    return kExitOk;
}
