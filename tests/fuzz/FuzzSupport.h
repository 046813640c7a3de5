// What every fuzz target shares: the process set-up of the program's entry
// (FPU word, error module, live links) and the invariants of a printed number.
// A broken invariant aborts through FuzzFail, which libFuzzer reports as a
// crash together with the input that caused it.
#pragma once

#include "err/err.h"
#include "share/Share.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// The one fault a user can provoke: floating-point overflow (kind 13).
constexpr std::uint8_t kOverflowKind = 13;

[[noreturn]] inline void FuzzFail(const char* what, std::string_view detail = {}) {
    std::fprintf(stderr, "INVARIANT BROKEN: %s [%.*s]\n", what, static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

// As the program's entry does it, so the arithmetic runs in the same
// environment and an overflow carries its real message.
inline void FuzzProcessSetUp() {
    InitFpu();
    StartErrorModule();
    EnableLinks();
}

inline void CheckFpuIntact() {
    if (FpuControlWord() != kFpuControlWord)
        FuzzFail("the FPU control word changed");
}

// An Exception that reaches a fuzz target must be the overflow fault with
// its message; anything else is a bug.
inline void CheckOverflowException(const Exception& e) {
    if (e.ErrorKind != kOverflowKind)
        FuzzFail("an Exception of a kind other than overflow", e.Message);
    if (e.Message != "Floating point overflow")
        FuzzFail("the overflow Exception without its message", e.Message);
    CheckFpuIntact();
}

// The printer's promises: only "-", digits and one point; no exponent; at
// most 15 significant digits; no "-0", no leading zero before another digit,
// no trailing zero after the point, no point at the end.
inline void CheckPrinted(std::string_view t) {
    if (t.empty())
        FuzzFail("empty printed text");
    std::string_view body = t;
    if (body.front() == '-') {
        body.remove_prefix(1);
        if (body == "0")
            FuzzFail("printed -0", t);
    }
    if (body.empty())
        FuzzFail("printed a lone minus", t);
    int points = 0;
    int significant = 0;
    bool leadingZeros = true;
    for (char c : body) {
        if (c == '.') {
            ++points;
            continue;
        }
        if (c < '0' || c > '9')
            FuzzFail("printed a byte other than a digit, a point or a leading minus", t);
        if (c != '0')
            leadingZeros = false;
        if (!leadingZeros)
            ++significant;
    }
    if (points > 1)
        FuzzFail("printed more than one point", t);
    const std::size_t point = body.find('.');
    if (point != std::string_view::npos) {
        // Zeros between the last non-zero digit and the point count as
        // places, not digits, only in an integer; after a point they are trimmed.
        if (body.back() == '0' || body.back() == '.')
            FuzzFail("printed a trailing zero or point", t);
        if (point == 0)
            FuzzFail("printed a point without a leading digit", t);
        if (point > 1 && body.front() == '0')
            FuzzFail("printed a leading zero", t);
    } else {
        if (body.size() > 1 && body.front() == '0')
            FuzzFail("printed a leading zero", t);
        // An integer keeps its zeros up to the point; only the first 15
        // digits may be non-zero.
        std::size_t nonZeroSpan = body.find_last_not_of('0');
        if (nonZeroSpan != std::string_view::npos && nonZeroSpan + 1 > 15)
            FuzzFail("printed an integer with more than 15 significant digits", t);
        return;
    }
    // In a fraction, significant digits run from the first non-zero digit to
    // the end (trailing zeros are trimmed).
    if (significant > 15)
        FuzzFail("printed more than 15 significant digits", t);
}

// The largest value whose 15-digit print still reads back below the double
// range: the largest double itself prints as 179769313486232e294, which is
// above it, so reading that text is an overflow by the reader's own rule.
inline bool PrintReadsBackInRange(double v) {
    return std::fabs(v) < 1.79769313486231e308;
}

// The one printed text that reads back as an overflow: the largest doubles
// (from 1.797693134862315e308 up) round to these 15 digits, a value above
// the double range.
inline bool IsTopOfRangeText(std::string_view t) {
    if (!t.empty() && t.front() == '-')
        t.remove_prefix(1);
    return t.size() == 309 && t.substr(0, 15) == "179769313486232" &&
           t.find_first_not_of('0', 15) == std::string_view::npos;
}

// Reads a printed text back and checks what the reader promises for it:
// no fault except for the top of the range, a finite value of the same sign,
// and, while the reading stays among normal doubles, within 1e-14 of the
// printed value (15 digits of the printer plus the reader's rounding drift;
// the reader rounds every step, so its last digit may differ from the text).
inline void CheckReadsBack(double original, const TStr& printed) {
    double back = 0.0;
    try {
        back = StrToReal(printed);
    } catch (const Exception& e) {
        CheckOverflowException(e);
        if (!IsTopOfRangeText(printed))
            FuzzFail("reading a printed text faulted", printed);
        return;
    }
    if (IsTopOfRangeText(printed))
        FuzzFail("the top of the range read back without the overflow fault", printed);
    if (!std::isfinite(back))
        FuzzFail("a printed text read back as a non-finite value", printed);
    if ((back < 0 && original > 0) || (back > 0 && original < 0))
        FuzzFail("a printed text read back with the other sign", printed);
    const long double a = std::fabs(static_cast<long double>(original));
    const long double b = std::fabs(static_cast<long double>(back));
    if (a >= 1e-300L) {
        if (std::fabs(a - b) > a * 1e-14L)
            FuzzFail("a printed text read back more than 1e-14 away", printed);
    } else if (b > a * (1 + 1e-14L) + 1e-300L) {
        // Among subnormals the reader loses digits (its tenths underflow), but
        // it never grows the value.
        FuzzFail("a tiny printed text read back larger", printed);
    }
    // An integer below 10^13 reads exactly and prints without any division,
    // so it prints the same. Longer ones need not: the printer divides by a
    // true 10, and 999999999999995 prints as 1000000000000000.
    std::string_view digits = printed.view();
    if (!digits.empty() && digits.front() == '-')
        digits.remove_prefix(1);
    if (digits.size() <= 13 && digits.find('.') == std::string_view::npos &&
        !(RealToStr(back) == printed.view()))
        FuzzFail("a short integer text did not print the same after reading", printed);
}
