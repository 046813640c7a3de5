// What every fuzz target shares: the process set-up of the program's entry
// (FPU word, error module, live links) and the invariants of a printed number.
// A broken invariant aborts through FuzzFail, which libFuzzer reports as a
// crash together with the input that caused it.
#pragma once

#include "err/err.h"
#include "share/Extended.h"
#include "share/Share.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

// ---- What the printer promises for the value -------------------------------

// Half a unit of the 15th significant digit of a printed text (which has no
// exponent and at most 15 significant digits).
inline long double HalfUnitOfFifteenthDigit(std::string_view t) {
    if (!t.empty() && t.front() == '-')
        t.remove_prefix(1);
    const std::size_t point = t.find('.');
    long long lead = 0; // the decimal exponent of the first significant digit
    if (t.front() != '0')
        lead = static_cast<long long>(point == std::string_view::npos ? t.size() : point) - 1;
    else
        lead = -static_cast<long long>(t.find_first_not_of('0', point + 1) - point);
    const std::string half = "5e" + std::to_string(lead - 15);
    return std::strtold(half.c_str(), nullptr);
}

// The printer rounds the scaled value to an integer of 15 digits, or of 14
// when that already reaches 10^14 (then the text is a power of ten:
// 999999999999995 prints as 1000000000000000). Either way the text lies within
// half a unit of its own 15th digit of the value: for most values that is
// half a unit of their 15th digit, for those just below a power of ten half a
// unit of their 14th. On top of that comes the drift of the scaling by tens in
// extended precision: at most about 340 steps of 2^-64 each.
inline void CheckPrintBound(double v, const TStr& printed) {
    if (v == 0.0 || !std::isfinite(v))
        return;
    const std::string text = printed.str();
    const long double shown = std::fabs(std::strtold(text.c_str(), nullptr));
    const long double exact = std::fabs(static_cast<long double>(v));
    const long double bound = HalfUnitOfFifteenthDigit(printed.view()) * (1 + 0x1p-60L) +
                              exact * 400 * 0x1p-64L +
                              shown * 0x1p-63L; // the last term: strtold's own rounding of the text
    if (std::fabs(shown - exact) > bound)
        FuzzFail("printed digits further than half a unit of their 15th digit", printed);
}

// ---- The reader, modelled with its real rounding ---------------------------

// StrToInt as the rules state it, written independently: optional sign,
// digits modulo 2^32, stop at the first non-digit.
inline std::int32_t ModelStrToInt(std::string_view t) {
    std::size_t i = 0;
    bool negative = false;
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
        negative = t[0] == '-';
        i = 1;
    }
    std::uint64_t v = 0;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i)
        v = (v * 10 + static_cast<std::uint64_t>(t[i] - '0')) & 0xFFFFFFFFu;
    if (negative)
        v = (0x100000000u - v) & 0xFFFFFFFFu;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}

// The weight of the k-th fractional digit (index k - 1) as the reader forms
// it: one tenth rounded to extended precision times the previous weight,
// rounded to a double at every step. It stays within about 2.4e-15 of 10^-k
// while it is a normal double, loses digits among the subnormals (10^-313
// comes out 1.3e-11 too large, 10^-321 0.2 % too small) and is 0 from the
// 324th place on, so the digits there add nothing. Beside each weight, 10^-k
// rounded once to extended, to measure how far the weights move a fraction.
struct TFractionWeights {
    std::vector<double> Weight;
    std::vector<long double> Exact;
};

inline const TFractionWeights& FractionWeights() {
    static const TFractionWeights table = [] {
        // The program's own extended type, so the weights are the reader's on
        // every processor (a long double is not the x87 format everywhere).
        const TExtended tenth = TExtended::FromBits(false, 16383 - 4, 0xCCCCCCCCCCCCCCCDull);
        TFractionWeights t;
        double w = 1.0;
        for (int k = 1;; ++k) {
            w = (tenth * TExtended::FromDouble(w)).ToDouble();
            if (w == 0.0)
                break;
            t.Weight.push_back(w);
            const std::string power = "1e-" + std::to_string(k);
            t.Exact.push_back(std::strtold(power.c_str(), nullptr));
        }
        return t;
    }();
    return table;
}

// The double range ends where rounding to nearest gives infinity: 2^1024 - 2^970.
constexpr long double kOverflowThreshold = 0x1p1024L - 0x1p970L;

// What the reader must, may and must not do with a text. Every digit before
// the point is one step r := 10 r + d, every digit after it one step
// r := d w_k + r, each rounded to a double, and the exponent one product with
// the power of ten. All terms are positive, so every rounding moves the
// running value by at most its own relative error u, which compounds over the
// steps; a step that adds zero (a digit 0 after the point, or any digit whose
// weight is already 0) is exact, and so is every sum of subnormals. Hence the
// result lies within (1 + u)^n of the value M 10^E, where M is the integer
// part plus the sum of digit × weight with the reader's own weights, not the
// exact decimal fraction. Only the last rounding of a subnormal result is
// absolute (half of 2^-1074).
struct TReadModel {
    bool Negative = false;
    std::string IntDigits;  // digits before the point, leading zeros dropped
    std::string FracDigits; // digits after the point
    bool HasExponent = false;
    std::int32_t Exponent = 0;

    long double Integer = 0;     // the integer part (rounded once to extended)
    long double Mantissa = 0;    // Integer + sum of digit × the reader's weight
    long double WeightShift = 0; // bound of |fraction with the weights - exact fraction|
    long double Value = 0;       // Mantissa × 10^Exponent
    long double Drift = 0;       // relative bound of all the roundings
    bool MustFault = false;
    bool MayFault = false;
    long double Low = 0, High = 0; // bounds of the result's magnitude without a fault
};

inline TReadModel ModelRead(std::string_view t) {
    TReadModel m;
    std::size_t i = 0;
    if (!t.empty() && t[0] == '-') {
        m.Negative = true;
        i = 1;
    }
    bool point = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '.') {
            if (point)
                break;
            point = true;
        } else if (c >= '0' && c <= '9') {
            if (point)
                m.FracDigits.push_back(c);
            else if (!(m.IntDigits.empty() && c == '0'))
                m.IntDigits.push_back(c);
        } else if (c == 'e' || c == 'E') {
            m.HasExponent = true;
            m.Exponent = ModelStrToInt(t.substr(i + 1));
            break;
        }
    }

    // One rounding to a double through extended precision: 2^-53 plus the
    // extended rounding(s) before it, rounded up.
    constexpr long double u = 0x1p-53L * (1 + 0x1p-9L);
    const TFractionWeights& weights = FractionWeights();
    std::size_t roundings = m.IntDigits.size();
    m.Integer =
        m.IntDigits.empty() ? 0.0L : std::strtold(m.IntDigits.c_str(), nullptr); // inf if huge
    long double fraction = 0;
    const std::size_t weighted = std::min(m.FracDigits.size(), weights.Weight.size());
    for (std::size_t k = 0; k < weighted; ++k) {
        const int d = m.FracDigits[k] - '0';
        if (d == 0)
            continue;
        ++roundings;
        fraction += d * static_cast<long double>(weights.Weight[k]);
        m.WeightShift += d * std::fabs(weights.Weight[k] - weights.Exact[k]);
    }
    // Digits whose weight is 0 add nothing; all of them are worth less than
    // one unit of the last weighted place.
    if (m.FracDigits.find_first_not_of('0', weighted) != std::string::npos)
        m.WeightShift += weights.Exact.back();
    m.Mantissa = m.Integer + fraction;

    const bool powerOutOfRange = m.HasExponent && (m.Exponent >= 4933 || m.Exponent <= -4933);
    // The model's own roundings in extended precision (2^-64 each) and the
    // power's: squaring up to 10^4096 and the reciprocal stay below 2^-54.
    long double own = (static_cast<long double>(weighted) + 4) * 0x1p-63L;
    m.Value = m.Mantissa;
    if (m.HasExponent && !powerOutOfRange) {
        ++roundings;
        own += 0x1p-53L;
        if (m.Mantissa != 0) {
            const std::string power = "1e" + std::to_string(m.Exponent);
            m.Value = m.Mantissa * std::strtold(power.c_str(), nullptr);
        }
    }
    const long double n = static_cast<long double>(roundings);
    m.Drift = n * u * (1 + n * u) + own; // (1 + u)^n - 1 while n u is small

    const long double top = kOverflowThreshold;
    const bool integerMust = m.Integer * (1 - m.Drift) >= top;
    const bool integerMay = m.Integer * (1 + m.Drift) >= top;
    // Without an exponent a fraction can not carry the value past the top
    // (it adds less than 1); with one the product decides.
    const bool productMust = m.HasExponent && !powerOutOfRange && m.Value * (1 - m.Drift) >= top;
    const bool productMay = !powerOutOfRange && m.Value * (1 + m.Drift) >= top;
    m.MustFault = powerOutOfRange || integerMust || productMust;
    m.MayFault = powerOutOfRange || integerMay || productMay;

    constexpr long double halfSubnormal = 0x1p-1075L;
    m.Low = std::max(0.0L, m.Value * (1 - m.Drift) - halfSubnormal);
    m.High = m.Value * (1 + m.Drift) + halfSubnormal;
    return m;
}

// Checks a reading that did not fault against the model: finite, the sign
// of the text, within the bounds of its roundings.
inline void CheckReadWithinModel(const TReadModel& m, double got, std::string_view text) {
    if (!std::isfinite(got))
        FuzzFail("StrToReal gave a non-finite value", text);
    if (m.Negative ? got > 0 : (got < 0 || std::signbit(got)))
        FuzzFail("StrToReal gave the wrong sign", text);
    const long double magnitude = std::fabs(static_cast<long double>(got));
    if (magnitude < m.Low || magnitude > m.High)
        FuzzFail("StrToReal left the bounds of its roundings", text);
}

// ---- Reading a printed text back --------------------------------------------

// The one printed text that reads back as an overflow: the largest doubles
// (from 1.797693134862315e308 up) round to these 15 digits, a value above
// the double range. Every other printed text is at most 1.79769313486231e308;
// the model's bound of 310 roundings does not settle the few texts from
// 179769313486225e294 up, but these are fixed texts that read without a fault.
inline bool IsTopOfRangeText(std::string_view t) {
    if (!t.empty() && t.front() == '-')
        t.remove_prefix(1);
    return t.size() == 309 && t.substr(0, 15) == "179769313486232" &&
           t.find_first_not_of('0', 15) == std::string_view::npos;
}

// Reads a printed text back. What holds for every value:
// - only the top of the range faults, and it always does (one fixed text);
// - the reading keeps the reader's bounds for that text (CheckReadWithinModel).
//   Together with CheckPrintBound that puts it within half a unit of the 15th
//   digit, plus the shift of the reader's weights (about 2.4e-15 of the value
//   while they are normal; a subnormal may come back smaller or, as far as
//   its weights are rounded up, larger: 10^-313 by 1.3e-11), plus the
//   reader's roundings;
// - an integer text of at most 15 digits reads exactly and prints the same,
//   except 999999999999995 to 999999999999999, which round at 14 digits and
//   print as 1000000000000000.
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
    const TReadModel m = ModelRead(printed.view());
    CheckReadWithinModel(m, back, printed.view());
    if ((back < 0 && original > 0) || (back > 0 && original < 0))
        FuzzFail("a printed text read back with the other sign", printed);
    // The round trip as a whole: the printer's half unit and scaling drift,
    // the shift of the weights and the reader's roundings; no fixed slack, so
    // a subnormal grows back only as far as its weights were rounded up.
    const long double a = std::fabs(static_cast<long double>(original));
    const long double b = std::fabs(static_cast<long double>(back));
    const long double roundTrip = HalfUnitOfFifteenthDigit(printed.view()) * (1 + 0x1p-60L) +
                                  a * 400 * 0x1p-64L + m.WeightShift * (1 + 0x1p-60L) +
                                  m.Mantissa * m.Drift + 0x1p-1075L;
    if (original != 0.0 && std::fabs(a - b) > roundTrip)
        FuzzFail("a printed text read back further than the printer and reader allow", printed);

    std::string_view digits = printed.view();
    if (!digits.empty() && digits.front() == '-')
        digits.remove_prefix(1);
    if (digits.size() <= 15 && digits.find('.') == std::string_view::npos) {
        if (std::fabs(static_cast<long double>(back)) != m.Integer)
            FuzzFail("a short integer text did not read exactly", printed);
        const bool roundsUp = digits.size() == 15 && digits >= "999999999999995";
        std::string want = roundsUp ? "1000000000000000" : std::string(digits);
        if (back < 0)
            want.insert(0, 1, '-');
        if (!(RealToStr(back) == want))
            FuzzFail("a short integer text did not print as the 14-digit rule says", printed);
    }
}
