// Number <-> text. Every step computes in the 80-bit extended format
// (TExtended, the same bits on every processor) and rounds to a double exactly
// where the program's arithmetic always has; a correctly rounded parser or
// printf would give different digits in rare cases.
#include "share/Share.h"

#include "err/err.h"

#include <cmath>
#include <cstdint>
#include <cstring>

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

namespace {

// One digit before the point: ((result × 10) + the character's code) − 48.
double IntegerStep(double result, char c) {
    TExtended t = Ext(result) * Ext(std::int64_t{10});
    t = t + Ext(std::int64_t{c});
    t = t - Ext(std::int64_t{48});
    return RoundToDouble(t);
}

// One digit after the point, with that place's weight: digit × weight + result.
double FractionStep(double result, int digit, double weight) {
    const TExtended t = Ext(std::int64_t{digit}) * Ext(weight);
    return RoundToDouble(t + Ext(result));
}

// "e" and what follows it: the power of ten of the exponent's text, times the result.
double ExponentStep(double result, std::string_view exponentText) {
    const std::int32_t exponent = StrToInt(exponentText);
    return RoundToDouble(PowerOfTen(exponent) * Ext(result));
}

constexpr std::uint64_t kHidden = 1ull << 52;
constexpr std::uint64_t kFraction = kHidden - 1;
constexpr std::uint64_t kTwo53 = 1ull << 53;

std::uint64_t DoubleBits(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
double DoubleFromBits(std::uint64_t bits) {
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
int BitLength(std::uint64_t v) {
    return 64 - __builtin_clzll(v);
}

// 1 when the bits below the kept ones (rest, of which half is the middle)
// round the kept value up, to nearest with ties to even; without a branch,
// since which way it goes is as good as random.
std::uint64_t RoundsUp(std::uint64_t rest, std::uint64_t half, std::uint64_t kept) {
    return static_cast<std::uint64_t>(rest > half) |
           (static_cast<std::uint64_t>(rest == half) & kept & 1u);
}

// The weight of each place after the point as the reading forms it: one
// tenth times the weight before, rounded to a double every time. It depends
// on the place alone, so the first places' weights are formed once; a text
// with more places goes on from the last of them by the same steps.
constexpr std::size_t kTabledPlaces = 32;

const double* PlaceWeights() {
    // Filled on first use (single-threaded, as the whole program); a table
    // with an initialiser would be formed at start-up by every program.
    static double table[kTabledPlaces];
    if (table[0] == 0.0) {
        double weight = 1.0;
        for (double& w : table)
            w = weight = RoundToDouble(kTenth * Ext(weight));
    }
    return table;
}

// FractionStep without the general operations, where every operand is a
// normal double. The product of a digit (at most 4 bits) and the weight (53)
// is exact in the 64-bit significand, so the extended product is the exact
// one; the sum is formed exactly in two 64-bit halves, then rounded to 64
// bits and that to 53, to nearest with ties to even each time: the same two
// roundings as the extended addition and the store. False, and nothing
// written, where an operand is subnormal, the two lie more than 69 bits
// apart (the sum would not fit in 127 bits) or the result would leave the
// normal range; the caller takes the general step there. 64-bit operations
// only: 128-bit shifts are calls into the run-time library under WebAssembly.
bool FractionStepExact(double result, int digit, double weight, double& sum) {
    const std::uint64_t wb = DoubleBits(weight);
    const auto wExp = static_cast<int>(wb >> 52); // weights are positive
    if (wExp == 0 || wExp == 0x7FF)
        return false;
    const std::uint64_t a = static_cast<std::uint64_t>(digit) * ((wb & kFraction) | kHidden);
    const int ea = wExp - 1075; // weight = significand × 2^(wExp - 1023 - 52)
    // The exact sum: high × 2^64 + low, times 2^e.
    std::uint64_t high = 0, low = a;
    int e = ea;
    if (result != 0.0) {
        const std::uint64_t rb = DoubleBits(result);
        const auto rExp = static_cast<int>(rb >> 52); // non-negative during the scan
        if (rExp == 0 || rExp == 0x7FF)
            return false;
        const std::uint64_t r = (rb & kFraction) | kHidden;
        const int er = rExp - 1075;
        // The operand with the higher exponent, shifted up onto the other's.
        std::uint64_t upper = r, lower = a;
        int shift = er - ea;
        if (shift < 0) {
            upper = a;
            lower = r;
            shift = -shift;
            e = er;
        }
        if (shift > 69)
            return false;
        if (shift == 0) {
            low = upper;
        } else if (shift < 64) {
            high = upper >> (64 - shift);
            low = upper << shift;
        } else {
            high = upper << (shift - 64); // upper < 2^57, shift - 64 <= 5
            low = 0;
        }
        low += lower;
        high += low < lower ? 1 : 0;
    }
    // To the 64 bits of the extended format (the sum has at most 127 bits).
    std::uint64_t q = low;
    if (high != 0) {
        const int drop = BitLength(high); // 1..63
        q = (high << (64 - drop)) | (low >> drop);
        const std::uint64_t rest = low & ((1ull << drop) - 1);
        const std::uint64_t half = 1ull << (drop - 1);
        e += drop;
        q += RoundsUp(rest, half, q);
        if (q == 0) { // carried into the next binade
            q = 1ull << 63;
            ++e;
        }
    }
    // To the 53 bits of a double.
    std::uint64_t m = 0;
    const int length = BitLength(q);
    if (length > 53) {
        const int drop = length - 53;
        m = q >> drop;
        const std::uint64_t rest = q & ((1ull << drop) - 1);
        const std::uint64_t half = 1ull << (drop - 1);
        e += drop;
        m += RoundsUp(rest, half, m);
        if (m == kTwo53) {
            m = kHidden;
            ++e;
        }
    } else {
        m = q << (53 - length);
        e -= 53 - length;
    }
    const int biased = e + 1075; // value = m × 2^e with 2^52 <= m < 2^53
    if (biased < 1 || biased > 2046)
        return false;
    sum = DoubleFromBits((static_cast<std::uint64_t>(biased) << 52) | (m & kFraction));
    return true;
}

} // namespace

double StrToRealStepwise(std::string_view text) {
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
                result = IntegerStep(result, c);
            } else {
                scale = RoundToDouble(kTenth * Ext(scale));
                result = FractionStep(result, c - '0', scale);
            }
        } else if (c == 'e' || c == 'E') {
            result = ExponentStep(result, text.substr(i + 1));
            break;
        }
        // Any other byte is skipped.
    }
    if (negative)
        result = -result;
    return result;
}

// The stepwise reading with two shortcuts that give the same bits:
// - digits before the point are gathered in an integer while the value stays
//   at most 2^53: there every step of the reading (times ten, plus the code,
//   minus 48, rounded to a double) is exact, so the result is that integer;
// - a digit after the point takes its place's weight from a table and adds it
//   in integer arithmetic (FractionStepExact); a digit 0, and any digit whose
//   weight is 0, adds exactly 0 and leaves the value as it is.
// Where a shortcut can not show the same result it takes the general step.
double StrToReal(std::string_view text) {
    if (text.empty())
        return 0.0;
    const double* weights = PlaceWeights();
    double weight = 0.0; // past the table: the weight of the place just read
    std::size_t i = 0;
    const bool negative = text[0] == '-';
    if (negative)
        i = 1;
    std::uint64_t whole = 0;
    bool gathering = true; // the value is `whole`, not yet `result`
    double result = 0.0;
    std::size_t place = 0;
    bool pointSeen = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            const int digit = c - '0';
            if (!pointSeen) {
                if (gathering) {
                    const std::uint64_t next = whole * 10 + static_cast<std::uint64_t>(digit);
                    if (next <= kTwo53) {
                        whole = next;
                        continue;
                    }
                    gathering = false;
                    result = static_cast<double>(whole); // exact
                }
                result = IntegerStep(result, c);
                continue;
            }
            if (gathering) {
                gathering = false;
                result = static_cast<double>(whole);
            }
            ++place;
            if (place <= kTabledPlaces)
                weight = weights[place - 1];
            else if (weight != 0.0) // once 0, every later weight is 0
                weight = RoundToDouble(kTenth * Ext(weight));
            if (digit == 0 || weight == 0.0)
                continue;
            double sum = 0.0;
            result = FractionStepExact(result, digit, weight, sum)
                         ? sum
                         : FractionStep(result, digit, weight);
        } else if (c == '.') {
            if (pointSeen)
                break;
            pointSeen = true;
        } else if (c == 'e' || c == 'E') {
            if (gathering) {
                gathering = false;
                result = static_cast<double>(whole);
            }
            result = ExponentStep(result, text.substr(i + 1));
            break;
        }
        // Any other byte is skipped.
    }
    if (gathering)
        result = static_cast<double>(whole);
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

namespace {

// The text of 0.d1..d15 × 10^p: the digits placed around the point, trailing
// zeros trimmed, the sign in front. At most 1 + 2 + 323 + 15 characters (the
// smallest subnormal), or 1 + 309 for the largest double.
TStr DigitsText(bool negative, const char (&digits)[15], int p) {
    char text[400];
    std::size_t size = 0;
    if (negative)
        text[size++] = '-';
    const std::size_t start = size;
    if (p >= 15) {
        std::memcpy(text + size, digits, 15);
        size += 15;
        std::memset(text + size, '0', static_cast<std::size_t>(p - 15));
        size += static_cast<std::size_t>(p - 15);
        return TStr(text, size); // an integer: no point, nothing to trim
    }
    if (p > 0) {
        std::memcpy(text + size, digits, static_cast<std::size_t>(p));
        size += static_cast<std::size_t>(p);
        text[size++] = '.';
        std::memcpy(text + size, digits + p, static_cast<std::size_t>(15 - p));
        size += static_cast<std::size_t>(15 - p);
    } else {
        text[size++] = '0';
        text[size++] = '.';
        std::memset(text + size, '0', static_cast<std::size_t>(-p));
        size += static_cast<std::size_t>(-p);
        std::memcpy(text + size, digits, 15);
        size += 15;
    }
    // Trim trailing zeros, and the point when it becomes last.
    while (size > start + 1 && text[size - 1] == '0')
        --size;
    if (size > start + 1 && text[size - 1] == '.')
        --size;
    return TStr(text, size);
}

// The fifteen digits of 10^14 <= n < 10^15.
void FifteenDigits(std::uint64_t n, char (&digits)[15]) {
    for (int k = 14; k >= 0; --k) {
        digits[k] = static_cast<char>('0' + n % 10u);
        n /= 10u;
    }
}

// x := x × 10 in extended precision, x = m × 2^(e − 63) with bit 63 of m
// set: the product 10 m has 67 or 68 bits and is exact here, and it is
// rounded once to 64, to nearest with ties to even, as the extended
// multiplication rounds it. 64-bit operations only (the web build has no
// native 128-bit multiply).
void TimesTen(std::uint64_t& m, int& e) {
    const std::uint64_t eight = m << 3;
    const std::uint64_t low = eight + (m << 1);
    const std::uint64_t high = (m >> 61) + (m >> 63) + (low < eight ? 1 : 0); // 5..9
    const int drop = high >= 8 ? 4 : 3;
    std::uint64_t q = (high << (64 - drop)) | (low >> drop);
    const std::uint64_t rest = low & ((1ull << drop) - 1);
    const std::uint64_t half = 1ull << (drop - 1);
    e += drop;
    q += RoundsUp(rest, half, q);
    if (q == 0) { // carried into the next binade
        q = 1ull << 63;
        ++e;
    }
    m = q;
}

// x rounded to an integer, ties to even, for 2^42 <= x < 2^63 (e in 42..62).
std::uint64_t RoundedInteger(std::uint64_t m, int e) {
    const int drop = 63 - e;
    std::uint64_t n = m >> drop;
    const std::uint64_t rest = m & ((1ull << drop) - 1);
    const std::uint64_t half = 1ull << (drop - 1);
    return n + RoundsUp(rest, half, n);
}

} // namespace

TStr RealToStrStepwise(double value) {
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
    FifteenDigits(static_cast<std::uint64_t>(n.ToInt64()), digits);
    return DigitsText(negative, digits, p);
}

// The stepwise printing for every value below 10^13, the scaling by ten
// done by TimesTen and the comparisons on the integer significand; larger
// values (which are divided) take the general code.
TStr RealToStr(double value) {
    const double magnitude = std::fabs(value);
    if (!(magnitude > 0 && magnitude < 1e13)) // also 0, NaN and infinity
        return RealToStrStepwise(value);
    // The extended form x = m × 2^(e − 63), bit 63 of m set, from the
    // double's bits (subnormals normalised).
    const std::uint64_t bits = DoubleBits(magnitude);
    const auto field = static_cast<int>(bits >> 52);
    std::uint64_t m = field == 0 ? (bits & kFraction) : ((bits & kFraction) | kHidden);
    const int shift = __builtin_clzll(m);
    m <<= shift;
    int e = (field == 0 ? 1 : field) - 1075 + 63 - shift;
    // 5×10^12 = 2^42 × (5×10^12 × 2^-42); as a significand with bit 63 set.
    constexpr int kLowExp = 42;
    constexpr std::uint64_t kLowSig = 5000000000000ull << (63 - kLowExp);
    constexpr std::uint64_t kDigits = 100000000000000ull;
    int p = 15;
    // Below 5×10^12 the general code multiplies and never divides; from there
    // to 10^13 it does neither.
    while (e < kLowExp || (e == kLowExp && m < kLowSig)) {
        TimesTen(m, e);
        --p;
    }
    std::uint64_t n = RoundedInteger(m, e);
    while (n < kDigits) {
        TimesTen(m, e);
        --p;
        n = RoundedInteger(m, e);
    }
    char digits[15];
    FifteenDigits(n, digits);
    return DigitsText(value < 0, digits, p);
}
