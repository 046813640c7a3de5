// What the web probe pages hand the browser tests: JSON strings and a row of
// a shared table by its number.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace probe {

inline std::string Quoted(const std::string& s) {
    std::string out = "\"";
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u >= 0x80) {
            // Bytes of Windows-1251 text travel as their code, one escape each.
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Row i of rows, or nullptr when there is none.
template <typename Row> const Row* RowAt(const std::vector<Row>& rows, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < rows.size() ? &rows[static_cast<std::size_t>(i)]
                                                               : nullptr;
}

} // namespace probe
