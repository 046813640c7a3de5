// The calculator's worked cases, read from tests/data/worked_cases.tsv: the
// one list of inputs and expected outputs that the network, scheme, rectcalc
// and real-window tests share. Texts are UTF-8, as a user types them; a test
// of the program's insides converts them to Windows-1251 itself.
// A missing or malformed table throws, so a test that reads it fails rather
// than passing with no rows. Link rect_test_data for the table's location.
#pragma once

#include <cstddef>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct TWorkedCase {
    std::string Name;
    std::string U, P, F, I;
    std::string DiodeVoltage, DiodeCurrent, Capacitance, CapacitorVoltage;

    // The outputs in the order the window shows them and rectcalc prints them.
    std::vector<std::string> Outputs() const {
        return {DiodeVoltage, DiodeCurrent, Capacitance, CapacitorVoltage};
    }
    // The line `rectcalc --batch` writes for the case, without the newline.
    std::string BatchLine() const {
        return DiodeVoltage + '\t' + DiodeCurrent + '\t' + Capacitance + '\t' + CapacitorVoltage;
    }
};

// Parses the table's text; line numbers in errors count from 1.
inline std::vector<TWorkedCase> ParseWorkedCases(std::string_view text) {
    std::vector<TWorkedCase> cases;
    std::size_t lineNo = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNo;
        if (line.empty() || line.front() == '#')
            continue;
        std::vector<std::string> f;
        for (std::size_t start = 0;;) {
            const std::size_t tab = line.find('\t', start);
            f.emplace_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
            if (tab == std::string_view::npos)
                break;
            start = tab + 1;
        }
        if (f.size() != 9 || f[0].empty())
            throw std::runtime_error("worked cases, line " + std::to_string(lineNo) +
                                     ": expected 9 tab-separated fields with a name, got " +
                                     std::to_string(f.size()));
        cases.push_back({f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8]});
    }
    if (cases.empty())
        throw std::runtime_error("worked cases: the table has no rows");
    return cases;
}

inline std::string WorkedCasesPath() {
    return std::string(RECT_TEST_DATA_DIR) + "/worked_cases.tsv";
}

// Every case, read once per program.
inline const std::vector<TWorkedCase>& WorkedCases() {
    static const std::vector<TWorkedCase> cases = [] {
        std::ifstream in(WorkedCasesPath(), std::ios::binary);
        if (!in)
            throw std::runtime_error("cannot read " + WorkedCasesPath());
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        return ParseWorkedCases(text);
    }();
    return cases;
}

// The case of that name; throws when the table has none.
inline const TWorkedCase& WorkedCase(std::string_view name) {
    for (const TWorkedCase& c : WorkedCases())
        if (c.Name == name)
            return c;
    throw std::runtime_error("no worked case named \"" + std::string(name) + "\"");
}
