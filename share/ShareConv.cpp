// Number <-> text. Every step computes in the 80-bit extended format
// (TExtended, the same bits on every processor) and rounds to a double exactly
// where the program's arithmetic always has; a correctly rounded parser or
// printf would give different digits in rare cases.
#include "share/Share.h"

#include "err/err.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

// One tenth rounded to extended precision: significand CCCCCCCCCCCCCCCD,
// binary exponent -4. Built from its bits, not from a decimal literal.
constexpr TExtended kTenth = TExtended::FromBits(false, 16383 - 4, 0xCCCCCCCCCCCCCCCDull);

TExtended Ext(double value) {
    return TExtended::FromDouble(value);
}
TExtended Ext(std::int64_t value) {
    return TExtended::FromInt(value);
}

} // namespace

double RoundToDouble(TExtended value) {
    const double result = value.ToDouble();
    // Every operand is a finite double, so an infinite result, whether the
    // extended product itself overflowed (99e4931) or only its rounding did,
    // is the overflow fault.
    if (std::isinf(result))
        RaiseFloatOverflow();
    return result;
}

TExtended PowerOfTen(std::int32_t exponent) {
    const TExtended one = Ext(std::int64_t{1});
    if (exponent == 0)
        return one;
    // |INT_MIN| needs the unsigned type.
    std::uint32_t n = exponent < 0 ? 0u - static_cast<std::uint32_t>(exponent)
                                   : static_cast<std::uint32_t>(exponent);
    TExtended result = one;
    TExtended x = Ext(std::int64_t{10});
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
    if (result.IsInf())
        RaiseFloatOverflow();
    if (exponent < 0)
        result = one / result;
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
                TExtended t = Ext(result) * Ext(std::int64_t{10});
                t = t + Ext(std::int64_t{c});
                t = t - Ext(std::int64_t{48});
                result = RoundToDouble(t);
            } else {
                scale = RoundToDouble(kTenth * Ext(scale));
                TExtended t = Ext(std::int64_t{c - '0'}) * Ext(scale);
                t = t + Ext(result);
                result = RoundToDouble(t);
            }
        } else if (c == 'e' || c == 'E') {
            const std::int32_t exponent = StrToInt(text.substr(i + 1));
            result = RoundToDouble(PowerOfTen(exponent) * Ext(result));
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
    TExtended x = Ext(value).Abs();
    int p = 15;
    const TExtended kLow = Ext(std::int64_t{5000000000000});      // exact
    const TExtended kHigh = Ext(std::int64_t{10000000000000});    // exact
    const TExtended kDigits = Ext(std::int64_t{100000000000000}); // exact
    const TExtended ten = Ext(std::int64_t{10});

    bool multiplied = false;
    while (x < kLow) {
        x = x * ten;
        --p;
        multiplied = true;
    }
    if (!multiplied) {
        while (x >= kHigh) {
            x = x / ten;
            ++p;
        }
    }
    TExtended n = x.RoundToInteger(); // nearest, ties to even
    while (n < kDigits) {
        x = x * ten;
        --p;
        n = x.RoundToInteger();
    }
    // 10^14 <= n < 10^15: exactly fifteen digits.
    char digits[15];
    auto whole = static_cast<std::uint64_t>(n.ToInt64());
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
