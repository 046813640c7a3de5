// rectcalc --check inside the page: the page's supply check hands over a
// command line as rectcalc takes it, and gets back, as one JSON object, what
// the command would print: the rows of the check with their --json keys,
// captions and texts, its warnings, and its picture. It is a module of its
// own beside the window's program, which the page loads once the window runs;
// its first run sets up what rectcalc's start does (the floating-point word,
// the error module, the live links).
#include "calc/RectifierNet.h"
#include "cli/Extras.h"
#include "cli/Json.h"
#include "cli/Plot.h"
#include "cli/RectCalc.h"
#include "err/err.h"
#include "share/Share.h"
#include "text/Cp1251.h"

#include <emscripten.h>

#include <exception>
#include <new>
#include <string>
#include <vector>

namespace {

std::string gArguments, gAnswer;

std::string Warnings(const std::vector<std::string>& warnings) {
    std::string list = "[";
    for (std::size_t k = 0; k < warnings.size(); ++k)
        list += (k ? ", " : "") + JsonString(warnings[k]);
    return list + "]";
}

// {"usage": message} for a command line rectcalc refuses, {"fault":
// message, "warnings": [...]} for a calculation that fails, else {"rows":
// [[key, caption, text, unit], ...], "warnings": [...], "svg": picture or ""}.
std::string Answer(const std::vector<std::string>& args) {
    TCommandLine line;
    line.Extras.Language = TLanguage::Russian;
    std::string wrong = ReadCommandLine(args, line);
    if (wrong.empty() && (!line.Extras.Check.On || line.Inputs.size() != 4))
        wrong = "expected --check and 4 inputs (U p f I)";
    if (!wrong.empty())
        return "{\"usage\": " + JsonString(wrong) + "}";
    const TExtraOptions& options = line.Extras;
    const std::vector<std::string>& in = line.Inputs;
    TRectifierNet net;
    net.SetInputs(Utf8ToCp1251(in[0]), Utf8ToCp1251(in[1]), Utf8ToCp1251(in[2]),
                  Utf8ToCp1251(in[3]));
    std::vector<std::string> warnings;
    InputWarnings(net, warnings);
    try {
        net.Press();
    } catch (const Exception& e) {
        return "{\"fault\": " + JsonString(Cp1251ToUtf8(e.Message)) +
               ", \"warnings\": " + Warnings(warnings) + "}";
    }
    const std::vector<TExtraRow> rows = ExtraRows(net, options, warnings);
    const auto& keys = CheckJsonKeys();
    std::string out = "{\"rows\": [";
    // The check's rows come last, in the order of its keys.
    const std::size_t first = rows.size() - keys.size();
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const TExtraRow& row = rows[first + k];
        out += (k ? ", [" : "[") + JsonString(keys[k]) + ", " +
               JsonString(Cp1251ToUtf8(row.Caption)) + ", " + JsonString(row.Value) + ", " +
               JsonString(Cp1251ToUtf8(row.Unit)) + "]";
    }
    std::string csv, svg;
    std::vector<std::string> again; // the same warnings once more
    if (!Pictures(net, options, in, false, true, csv, svg, again))
        svg.clear();
    return out + "], \"warnings\": " + Warnings(warnings) + ", \"svg\": " + JsonString(svg) + "}";
}

} // namespace

extern "C" {

// A buffer of size bytes for the command line: the arguments in UTF-8, each
// ended by a NUL byte.
EMSCRIPTEN_KEEPALIVE char* rect_check_arguments(int size) {
    gArguments.assign(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    return gArguments.data();
}

// Runs the command line in that buffer; the answer (UTF-8, ended by a NUL)
// stays until the next run.
EMSCRIPTEN_KEEPALIVE const char* rect_check() {
    static const bool started = [] {
        InitFpu();
        StartErrorModule();
        EnableLinks();
        return true;
    }();
    (void)started;
    std::vector<std::string> args;
    for (std::size_t from = 0; from < gArguments.size();) {
        std::size_t end = gArguments.find('\0', from);
        if (end == std::string::npos)
            end = gArguments.size();
        args.emplace_back(gArguments, from, end - from);
        from = end + 1;
    }
    try {
        gAnswer = Answer(args);
    } catch (const std::bad_alloc&) {
        gAnswer = "{\"fault\": \"Out of memory\", \"warnings\": []}";
    } catch (const std::exception& e) {
        gAnswer = "{\"fault\": " + JsonString(e.what()) + ", \"warnings\": []}";
    }
    return gAnswer.c_str();
}
}
