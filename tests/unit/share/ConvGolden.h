// One row of the reader/printer golden file: the text, the 16 hex digits of
// the double StrToReal reads from it (or ERROR), and what RealToStr prints for
// that double (or the fault's message). Shared by the program that writes the
// file and the test that checks every build against it.
#pragma once

#include "err/err.h"
#include "share/Share.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

inline std::string ConvGoldenRow(std::string_view text) {
    std::string row(text);
    row.push_back('\t');
    try {
        const double value = StrToReal(text);
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(bits));
        row += hex;
        row.push_back('\t');
        row += RealToStr(value).view();
    } catch (const Exception& e) {
        row += "ERROR\t";
        row += e.Message;
    }
    return row;
}
