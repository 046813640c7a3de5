// The calculator window's controls as tests/data/window_layout.tsv writes
// them out: the table the layout checks hold every build against, kept apart
// from the program's own layout table so that a change there shows up as a
// difference instead of moving the expectation along with it. Texts are UTF-8.
// A missing or malformed table throws, so a check that reads it fails rather
// than passing with no rows. Link rect_test_data for the table's location
// (the Windows driver reads the text from its standard input instead).
#pragma once

#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct TWindowControl {
    std::string Name;
    std::string Kind; // "edit", "button", "label", "picture"
    int Left = 0, Top = 0;
    int Width = 0, Height = 0; // a label's: what the scheme writes before it sizes itself
    std::string Face;
    int Points = 0;
    int Charset = 0;
    std::string Text; // "*": the program chooses the wording

    bool IsLabel() const { return Kind == "label"; }
    bool TextIsFree() const { return Text == "*"; }
    // The font's em in pixels at 96 pixels per inch, as the window asks for it.
    int EmPixels() const { return (Points * 96 + 36) / 72; }
};

// Parses the table's text; line numbers in errors count from 1.
inline std::vector<TWindowControl> ParseWindowLayout(std::string_view text) {
    std::vector<TWindowControl> rows;
    std::size_t lineNo = 0;
    auto number = [&](const std::string& field) {
        char* end = nullptr;
        const long v = std::strtol(field.c_str(), &end, 10);
        if (field.empty() || *end != '\0')
            throw std::runtime_error("window layout, line " + std::to_string(lineNo) +
                                     ": not a number: \"" + field + "\"");
        return static_cast<int>(v);
    };
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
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
        if (f.size() != 10 || f[0].empty())
            throw std::runtime_error("window layout, line " + std::to_string(lineNo) +
                                     ": expected 10 tab-separated fields with a name, got " +
                                     std::to_string(f.size()));
        if (f[1] != "edit" && f[1] != "button" && f[1] != "label" && f[1] != "picture")
            throw std::runtime_error("window layout, line " + std::to_string(lineNo) +
                                     ": unknown kind \"" + f[1] + "\"");
        rows.push_back({f[0], f[1], number(f[2]), number(f[3]), number(f[4]), number(f[5]), f[6],
                        number(f[7]), number(f[8]), f[9]});
    }
    if (rows.empty())
        throw std::runtime_error("window layout: the table has no rows");
    return rows;
}

#ifdef RECT_TEST_DATA_DIR
inline std::string WindowLayoutPath() {
    return std::string(RECT_TEST_DATA_DIR) + "/window_layout.tsv";
}

// Every row, read once per program.
inline const std::vector<TWindowControl>& WindowLayout() {
    static const std::vector<TWindowControl> rows = [] {
        std::ifstream in(WindowLayoutPath(), std::ios::binary);
        if (!in)
            throw std::runtime_error("cannot read " + WindowLayoutPath());
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        return ParseWindowLayout(text);
    }();
    return rows;
}
#endif
