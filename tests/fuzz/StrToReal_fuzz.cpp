// Fuzzes the text reader (StrToReal, with StrToInt for its exponent) on any
// bytes. Beside "no crash, no undefined behaviour, no hang" it checks the
// reader against a slow model of the lenient grammar: which bytes count, where
// the scan stops, when the overflow fault must, may or must not happen, and
// how far the rounded-every-step result may lie from the exact decimal value.
#include "tests/fuzz/FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// StrToInt as the rules state it, written independently: optional sign,
// digits modulo 2^32, stop at the first non-digit.
std::int32_t ModelStrToInt(std::string_view t) {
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

// What the lenient grammar makes of a text.
struct TReading {
    bool Negative = false;
    std::string IntDigits;  // digits before the point, leading zeros dropped
    std::string FracDigits; // digits after the point
    std::size_t Steps = 0;  // digits the reader rounds at (each one step)
    bool HasExponent = false;
    std::int32_t Exponent = 0;
};

TReading Scan(std::string_view t) {
    TReading r;
    std::size_t i = 0;
    if (!t.empty() && t[0] == '-') {
        r.Negative = true;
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
            ++r.Steps;
            if (point)
                r.FracDigits.push_back(c);
            else if (!(r.IntDigits.empty() && c == '0'))
                r.IntDigits.push_back(c);
        } else if (c == 'e' || c == 'E') {
            r.HasExponent = true;
            r.Exponent = ModelStrToInt(t.substr(i + 1));
            break;
        }
    }
    return r;
}

// The exact value of digits × 10^shift, as long double (strtold rounds once).
long double DecimalValue(const std::string& digits, long long shift) {
    if (digits.empty())
        return 0.0L;
    const std::string text = digits + "e" + std::to_string(shift);
    return std::strtold(text.c_str(), nullptr);
}

constexpr long double kDoubleTop = 1.7976931348623157e308L;

void CheckReader(std::string_view text) {
    const TReading model = Scan(text);
    const long long fracCount = static_cast<long long>(model.FracDigits.size());
    const std::string mantissaDigits = model.IntDigits + model.FracDigits;
    // Value before the exponent, and its integer part alone.
    const long double mantissa = DecimalValue(mantissaDigits, -fracCount);
    const long double integer = DecimalValue(model.IntDigits, 0);
    const bool powerOutOfRange =
        model.HasExponent && (model.Exponent >= 4933 || model.Exponent <= -4933);
    // The scaled value, only where long double holds it.
    long double exact = mantissa;
    bool exactKnown = true;
    if (model.HasExponent && !powerOutOfRange) {
        if (mantissaDigits.empty())
            exact = 0.0L;
        else
            exact =
                DecimalValue(mantissaDigits, static_cast<long long>(model.Exponent) - fracCount);
    }
    if (std::isinf(exact))
        exactKnown = false;

    // The reader runs with a margin of its rounding drift around the top.
    const long double slack = 1.0L + 1e-12L;
    const bool mustFault = powerOutOfRange || integer > kDoubleTop * slack ||
                           (exactKnown && std::fabs(exact) > kDoubleTop * slack) || !exactKnown;
    const bool mayFault = mustFault || integer > kDoubleTop / slack ||
                          mantissa > kDoubleTop / slack || std::fabs(exact) > kDoubleTop / slack;

    double got = 0.0;
    bool faulted = false;
    try {
        got = StrToReal(text);
    } catch (const Exception& e) {
        CheckOverflowException(e);
        faulted = true;
    }
    CheckFpuIntact();
    if (faulted && !mayFault)
        FuzzFail("StrToReal faulted on a text within range", text);
    if (!faulted && mustFault)
        FuzzFail("StrToReal read an out-of-range text without the overflow fault", text);
    if (faulted)
        return;

    if (!std::isfinite(got))
        FuzzFail("StrToReal gave a non-finite value", text);
    if (model.Negative ? got > 0 : (got < 0 || std::signbit(got)))
        FuzzFail("StrToReal gave the wrong sign", text);
    if (mantissaDigits.empty() && got != 0.0)
        FuzzFail("a text without digits read as non-zero", text);

    // Each digit is one rounding to a double (and each tenth of the fraction
    // another); bound the drift by the number of digits read, while every
    // intermediate stays a normal double.
    const long double want = std::fabs(exact);
    const bool normalPath = fracCount <= 280 && want >= 1e-290L && want <= 1e300L &&
                            (mantissa == 0.0L || (mantissa >= 1e-280L && mantissa <= 1e300L));
    if (normalPath) {
        const long double bound = want * static_cast<long double>(model.Steps + 4) * 0x1p-52L;
        if (std::fabs(std::fabs(static_cast<long double>(got)) - want) > bound)
            FuzzFail("StrToReal drifted further than its roundings allow", text);
    }
    // A plain integer of at most 15 digits is read exactly.
    if (!model.HasExponent && model.FracDigits.find_first_not_of('0') == std::string::npos &&
        model.IntDigits.size() <= 15 && static_cast<long double>(std::fabs(got)) != integer)
        FuzzFail("a short integer was not read exactly", text);

    // Determinism: the same text gives the same bits.
    const double again = StrToReal(text);
    if (std::memcmp(&again, &got, sizeof got) != 0)
        FuzzFail("StrToReal gave different results for the same text", text);

    // What the printer makes of it must read back (see CheckReadsBack).
    const TStr printed = RealToStr(got);
    CheckPrinted(printed);
    CheckReadsBack(got, printed);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzProcessSetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (StrToInt(text) != ModelStrToInt(text))
        FuzzFail("StrToInt differs from the wrapping decimal rule", text);
    try {
        CheckReader(text);
    } catch (const Exception& e) {
        FuzzFail("an Exception escaped the checks", e.Message);
    }
    return 0;
}
