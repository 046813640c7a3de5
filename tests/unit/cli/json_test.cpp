// rectcalc --json: the JSON text helpers, and whole lines through the
// command: the keys, null for "-", errors as objects, exit codes.
#include "RectCalcFixture.h"

#include "cli/Json.h"

#include <cmath>
#include <cstdlib>

namespace {

using JsonTest = RectCalcFixture;

TEST_F(JsonTest, StringsAreEscapedAndAlwaysValid) {
    const struct {
        // A view with an explicit length lets a row hold arbitrary bytes.
        std::string_view Text;
        const char* Json;
    } rows[] = {
        {"12", "\"12\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {std::string_view("\t\n\x01\x7f", 4), "\"\\u0009\\u000a\\u0001\\u007f\""},
        {"Ёмкость", "\"Ёмкость\""},
        {"\xff"
         "12\xd0",
         "\"\xEF\xBF\xBD"
         "12\xEF\xBF\xBD\""},                                         // not UTF-8
        {"\xed\xa0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""}, // a surrogate
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Json);
        EXPECT_EQ(JsonString(row.Text), row.Json);
    }
}

TEST_F(JsonTest, NumbersAreTheShortestThatReadBack) {
    for (const double v : {0.1, 1.0 / 3, 6.806, 1e-300, 123456789012345678.0, -2.5}) {
        const std::string text = JsonNumber(v);
        // Exact comparison is intended: the text must lead back to the very same double, not to a
        // near one.
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), v) << text;
    }
    // Reading back alone would also accept 0.10000000000000001, so this pins the short form.
    EXPECT_EQ(JsonNumber(0.1), "0.1");
    EXPECT_EQ(JsonNumber(6800), "6800");
    // JSON has no spelling for infinity or NaN, so both become null and the line stays parseable.
    EXPECT_EQ(JsonNumber(HUGE_VAL), "null");
    EXPECT_EQ(JsonNumber(NAN), "null");
}

TEST_F(JsonTest, OnePointHasEveryKey) {
    const CliResult r = Run({"--json", "--parts", "--ripple", "--check", "--source-resistance", "1",
                             "--diode-drop", "0.7", "--esr", "0.03", "12", "5", "50", "1"});
    EXPECT_EQ(r.Code, kExitOk);
    ASSERT_EQ(r.Out.back(), '\n');
    // The first newline is also the last character, so the output is exactly one line.
    EXPECT_EQ(r.Out.find('\n'), r.Out.size() - 1); // one line
    // rfind with position 0 looks only at the start, which makes this a prefix test. Results and
    // parts are quoted strings holding the printed texts, whereas the check values further on are
    // bare numbers.
    EXPECT_EQ(r.Out.rfind("{\"input\": {\"U\": \"12\", \"p\": \"5\", \"f\": \"50\", \"I\": \"1\"}, "
                          "\"results\": {\"diode_voltage_V\": \"18\", \"diode_current_A\": "
                          "\"1.45\", \"capacitance_uF\": \"5307.85562632696\", "
                          "\"capacitor_voltage_V\": \"15.6\"}, \"parts\": {\"capacitance_uF\": "
                          "\"6800\"",
                          0),
              0u)
        << r.Out;
    // Looks for each piece anywhere in the line, so neither their order nor the digits of most
    // values are fixed here.
    for (const char* key : {"\"ripple\": {\"estimate_V\": \"1.47\"",
                            "\"check\": {\"capacitance_uF\": 6800,",
                            "\"v_mean_V\": ",
                            "\"v_min_V\": ",
                            "\"v_max_V\": ",
                            "\"ripple_pp_V\": ",
                            "\"ripple_rms_pct\": ",
                            "\"ripple_first_harmonic_pct\": ",
                            "\"i_cap_rms_A\": ",
                            "\"i_diode_peak_A\": ",
                            "\"i_diode_rms_A\": ",
                            "\"i_diode_avg_A\": ",
                            "\"conduction_deg\": ",
                            "\"i_source_rms_A\": ",
                            "\"source_VA\": ",
                            "\"power_factor\": ",
                            "\"efficiency_pct\": ",
                            "\"inrush_peak_A\": 10.3",
                            "\"inrush_i2t_A2s\": ",
                            "\"v_min_worst_V\": ",
                            "\"warnings\": []}"})
        EXPECT_NE(r.Out.find(key), std::string::npos) << key;
}

TEST_F(JsonTest, BatchGivesOneObjectPerLineWithNullsAndErrors) {
    const CliResult r = Run({"--batch", "--json", "--check"}, "12\t5\t50\t1\n"
                                                              "1e309\t5\t50\t1\n"
                                                              "12\t5\n"
                                                              "12\t200\t50\t1\n");
    // One bad row is enough for the fault code, yet the rows after it are still computed and
    // printed.
    EXPECT_EQ(r.Code, kExitFault);
    std::vector<std::string> lines;
    // Collects only lines closed by a newline; an unfinished last line would be missing from the
    // count asserted below.
    for (std::size_t at = 0, nl; (nl = r.Out.find('\n', at)) != std::string::npos; at = nl + 1)
        lines.push_back(r.Out.substr(at, nl - at));
    ASSERT_EQ(lines.size(), 4u);
    // No source resistance was given, so there is no finite inrush peak to print: the key stays,
    // with null, and a warning says why.
    EXPECT_NE(lines[0].find("\"inrush_peak_A\": null"), std::string::npos);
    EXPECT_NE(lines[0].find("\"warnings\": [\"check: inrush: without resistance"),
              std::string::npos);
    EXPECT_EQ(lines[1], "{\"input\": {\"U\": \"1e309\", \"p\": \"5\", \"f\": \"50\", \"I\": "
                        "\"1\"}, \"error\": \"Floating point overflow\"}");
    // Fields that were not supplied appear as empty strings, so the input object keeps its four
    // keys even in an error.
    EXPECT_EQ(lines[2], "{\"input\": {\"U\": \"12\", \"p\": \"5\", \"f\": \"\", \"I\": \"\"}, "
                        "\"error\": \"expected 4 tab-separated fields (U, p, f, I), got 2\"}");
    // A ripple of 200 percent gives a capacitor that empties within the half-cycle, so the lowest
    // voltage has no value.
    EXPECT_NE(lines[3].find("\"v_min_V\": null"), std::string::npos);
    EXPECT_NE(lines[3].find("\"check: the capacitor empties within a half-cycle\""),
              std::string::npos);
}

} // namespace
