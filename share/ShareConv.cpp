// Number <-> text. Every step computes in the x87 80-bit format and rounds to
// a double exactly where the program's arithmetic always has; a correctly
// rounded parser or printf would give different digits in rare cases.
#include "share/Share.h"

#include "err/err.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

static_assert(std::numeric_limits<long double>::digits == 64,
              "the conversions need the x87 80-bit long double");

namespace {

// One tenth rounded to extended precision: significand CCCCCCCCCCCCCCCD,
// binary exponent -4. Built from its bits, not from a decimal literal.
constexpr long double kTenth = static_cast<long double>(0xCCCCCCCCCCCCCCCDull) * 0x1p-67L;

} // namespace

double RoundToDouble(long double value) {
    // volatile: the store is the rounding, and the compiler must not keep
    // the value in an 80-bit register instead.
    volatile double stored = static_cast<double>(value);
    const double result = stored;
    // Every operand is a finite double, so an infinite result, whether the
    // extended product itself overflowed (99e4931) or only its rounding did,
    // is the overflow fault.
    if (std::isinf(result))
        RaiseFloatOverflow();
    return result;
}

long double PowerOfTen(std::int32_t exponent) {
    if (exponent == 0)
        return 1.0L;
    // |INT_MIN| needs the unsigned type.
    std::uint32_t n = exponent < 0 ? 0u - static_cast<std::uint32_t>(exponent)
                                   : static_cast<std::uint32_t>(exponent);
    long double result = 1.0L;
    long double x = 10.0L;
    for (;;) {
        const bool bit = (n & 1u) != 0;
        n >>= 1;
        if (bit) {
            result = result * x;
            if (n == 0)
                break;
        }
        x = x * x;
    }
    // Past the extended range the power is infinite (its reciprocal would be
    // a silent zero): both are the overflow fault.
    if (std::isinf(result))
        RaiseFloatOverflow();
    if (exponent < 0)
        result = 1.0L / result;
    return result;
}

double StrToReal(std::string_view text) {
    if (text.empty())
        return 0.0;
    std::size_t i = 0;
    const bool negative = text[0] == '-';
    if (negative)
        i = 1;
    double result = 0.0;
    double scale = 1.0;
    bool pointSeen = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.') {
            if (pointSeen)
                break;
            pointSeen = true;
        } else if (c >= '0' && c <= '9') {
            if (!pointSeen) {
                long double t = static_cast<long double>(result) * 10.0L;
                t = t + static_cast<long double>(c);
                t = t - 48.0L;
                result = RoundToDouble(t);
            } else {
                scale = RoundToDouble(kTenth * static_cast<long double>(scale));
                long double t = static_cast<long double>(c - '0') * static_cast<long double>(scale);
                t = t + static_cast<long double>(result);
                result = RoundToDouble(t);
            }
        } else if (c == 'e' || c == 'E') {
            const std::int32_t exponent = StrToInt(text.substr(i + 1));
            result = RoundToDouble(PowerOfTen(exponent) * static_cast<long double>(result));
            break;
        }
        // Any other byte is skipped.
    }
    if (negative)
        result = -result;
    return result;
}

std::int32_t StrToInt(std::string_view text) {
    if (text.empty())
        return 0;
    std::size_t i = 0;
    const bool negative = text[0] == '-';
    if (text[0] == '-' || text[0] == '+')
        i = 1;
    std::uint32_t value = 0; // wraps modulo 2^32 by design
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
    if (negative)
        value = 0u - value;
    return static_cast<std::int32_t>(value);
}

TStr IntToStr(std::int32_t value) {
    char buf[16];
    char* end = buf + sizeof buf;
    char* p = end;
    std::uint32_t magnitude =
        value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    do {
        *--p = static_cast<char>('0' + magnitude % 10u);
        magnitude /= 10u;
    } while (magnitude != 0);
    if (value < 0)
        *--p = '-';
    return TStr(p, static_cast<std::size_t>(end - p));
}

TStr RealToStr(double value) {
    if (value == 0.0)
        return TStr("0");
    // Not reachable from text input; a defined answer instead of an endless
    // scaling loop.
    if (std::isnan(value))
        return TStr("NAN");
    if (std::isinf(value))
        return TStr(value < 0 ? "-INF" : "INF");

    const bool negative = value < 0;
    long double x = std::fabs(static_cast<long double>(value));
    int p = 15;
    constexpr long double kLow = 5e12L;  // exact in extended precision
    constexpr long double kHigh = 1e13L; // exact
    constexpr long double kDigits = 1e14L;

    bool multiplied = false;
    while (x < kLow) {
        x = x * 10.0L;
        --p;
        multiplied = true;
    }
    if (!multiplied) {
        while (x >= kHigh) {
            x = x / 10.0L;
            ++p;
        }
    }
    long double n = std::nearbyintl(x); // nearest, ties to even
    while (n < kDigits) {
        x = x * 10.0L;
        --p;
        n = std::nearbyintl(x);
    }
    // 10^14 <= n < 10^15: exactly fifteen digits.
    char digits[15];
    auto whole = static_cast<std::uint64_t>(n);
    for (int k = 14; k >= 0; --k) {
        digits[k] = static_cast<char>('0' + whole % 10u);
        whole /= 10u;
    }

    std::string text;
    if (negative)
        text.push_back('-');
    const std::size_t start = text.size();
    if (p >= 15) {
        text.append(digits, 15);
        text.append(static_cast<std::size_t>(p - 15), '0');
        return TStr(text); // an integer: no point, nothing to trim
    }
    if (p > 0) {
        text.append(digits, static_cast<std::size_t>(p));
        text.push_back('.');
        text.append(digits + p, static_cast<std::size_t>(15 - p));
    } else {
        text.append("0.");
        text.append(static_cast<std::size_t>(-p), '0');
        text.append(digits, 15);
    }
    // Trim trailing zeros, and the point when it becomes last.
    while (text.size() > start + 1 && text.back() == '0')
        text.pop_back();
    if (text.size() > start + 1 && text.back() == '.')
        text.pop_back();
    return TStr(text);
}
