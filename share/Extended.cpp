// TExtended in integer arithmetic. Each operation forms its result exactly
// (or exactly enough: a sticky bit stands for everything shifted out) in a
// 128-bit significand and rounds once, in Pack, as the x87 unit does.
#include "share/Extended.h"

#include <cstring>

namespace {

__extension__ typedef unsigned __int128 U128;

constexpr int kBias = 16383;
constexpr std::uint16_t kMaxExponent = 0x7FFF;
constexpr std::uint64_t kTop = 0x8000000000000000ull;
constexpr std::uint64_t kQuiet = 0x4000000000000000ull;

int LeadingZeros(std::uint64_t v) {
    return __builtin_clzll(v);
}
int LeadingZeros(U128 v) {
    const auto high = static_cast<std::uint64_t>(v >> 64);
    return high ? LeadingZeros(high) : 64 + LeadingZeros(static_cast<std::uint64_t>(v));
}

// v / 2^shift rounded to nearest, ties to even; sticky: bits below v that
// were already non-zero.
U128 ShiftRound(U128 v, int shift, bool sticky) {
    if (shift <= 0)
        return v;
    if (shift > 128)
        return 0; // below half of the smallest step
    const U128 q = shift == 128 ? 0 : v >> shift;
    const U128 rest = shift == 128 ? v : v & ((U128(1) << shift) - 1);
    const U128 half = U128(1) << (shift - 1);
    if (rest > half || (rest == half && (sticky || (q & 1))))
        return q + 1;
    return q;
}

// a × b in full. WebAssembly has no 64 × 64 → 128 multiplication, and the
// run-time library's general 128-bit one costs a call there: four 32-bit
// products instead. Elsewhere the processor's own.
U128 WideProduct(std::uint64_t a, std::uint64_t b) {
#if defined(__wasm__)
    const std::uint64_t aLow = a & 0xFFFFFFFFu, aHigh = a >> 32;
    const std::uint64_t bLow = b & 0xFFFFFFFFu, bHigh = b >> 32;
    const std::uint64_t ll = aLow * bLow, lh = aLow * bHigh, hl = aHigh * bLow, hh = aHigh * bHigh;
    const std::uint64_t middle = (ll >> 32) + (lh & 0xFFFFFFFFu) + (hl & 0xFFFFFFFFu);
    const std::uint64_t low = (middle << 32) | (ll & 0xFFFFFFFFu);
    const std::uint64_t high = hh + (lh >> 32) + (hl >> 32) + (middle >> 32);
    return (U128(high) << 64) | low;
#else
    return U128(a) * b;
#endif
}

// A finite non-zero value as sign, unbiased exponent of the leading bit and
// a significand whose bit 63 is set (denormals normalised).
struct TUnpacked {
    bool Negative;
    int Exp;
    std::uint64_t Sig;
};

TUnpacked Unpack(TExtended x) {
    TUnpacked u{x.Negative(), x.Exponent() - kBias, x.Significand()};
    if (x.Exponent() == 0) {
        const int shift = LeadingZeros(u.Sig);
        u.Sig <<= shift;
        u.Exp = 1 - kBias - shift;
    }
    return u;
}

// The value sig * 2^(exp - 127), sig's bit 127 set, plus a sticky bit,
// rounded to the extended format: denormal below the normal range, infinity
// above it.
TExtended Pack(bool negative, int exp, U128 sig, bool sticky) {
    int biased = exp + kBias;
    if (biased >= 1) {
        // The rounding at bit 64 in two 64-bit halves: the same as
        // ShiftRound(sig, 64, sticky), without 128-bit shifts and masks
        // (calls into the run-time library on 32-bit targets and WebAssembly).
        auto m = static_cast<std::uint64_t>(sig >> 64);
        const auto rest = static_cast<std::uint64_t>(sig);
        // Without a branch on the rounding, which goes either way at random.
        m += static_cast<std::uint64_t>(rest > kTop) |
             (static_cast<std::uint64_t>(rest == kTop) & (static_cast<std::uint64_t>(sticky) | m) &
              1u);
        if (m == 0) { // rounded up into the next binade
            m = kTop;
            ++biased;
        }
        if (biased >= kMaxExponent)
            return TExtended::FromBits(negative, kMaxExponent, kTop);
        return TExtended::FromBits(negative, static_cast<std::uint16_t>(biased), m);
    }
    // Denormal: the step is that of the smallest normal exponent.
    const int shift = 64 + (1 - biased);
    const auto m = static_cast<std::uint64_t>(ShiftRound(sig, shift > 200 ? 200 : shift, sticky));
    return TExtended::FromBits(negative, (m & kTop) ? 1 : 0, m);
}

TExtended Zero(bool negative) {
    return TExtended::FromBits(negative, 0, 0);
}
TExtended Infinity(bool negative) {
    return TExtended::FromBits(negative, kMaxExponent, kTop);
}
// The invalid operation's answer under masked faults: the negative quiet NaN.
TExtended DefaultNaN() {
    return TExtended::FromBits(true, kMaxExponent, kTop | kQuiet);
}
TExtended Quieted(TExtended x) {
    return TExtended::FromBits(x.Negative(), x.Exponent(), x.Significand() | kQuiet);
}
// A NaN operand passes through, made quiet; of two, the larger significand.
TExtended PropagateNaN(TExtended a, TExtended b) {
    if (a.IsNaN() && b.IsNaN()) {
        const std::uint64_t sa = a.Significand() | kQuiet;
        const std::uint64_t sb = b.Significand() | kQuiet;
        if (sa != sb)
            return Quieted(sa > sb ? a : b);
        return Quieted(a.Negative() ? b : a);
    }
    return Quieted(a.IsNaN() ? a : b);
}

// |a| >= |b| for finite non-zero values.
bool MagnitudeNotBelow(const TUnpacked& a, const TUnpacked& b) {
    return a.Exp != b.Exp ? a.Exp > b.Exp : a.Sig >= b.Sig;
}

TExtended AddFinite(TUnpacked a, TUnpacked b) {
    if (!MagnitudeNotBelow(a, b)) {
        const TUnpacked t = a;
        a = b;
        b = t;
    }
    const int diff = a.Exp - b.Exp;
    const U128 big = U128(a.Sig) << 64;
    U128 small = U128(b.Sig) << 64;
    if (diff >= 128) {
        small = 1; // only its stickiness is left
    } else if (diff > 0) {
        const bool lost = (small & ((U128(1) << diff) - 1)) != 0;
        small = (small >> diff) | (lost ? 1 : 0);
    }
    if (a.Negative == b.Negative) {
        // Halve both first so the sum cannot carry out of 128 bits.
        const U128 sum = (big >> 1) + ((small >> 1) | (small & 1));
        if (sum >> 127)
            return Pack(a.Negative, a.Exp + 1, sum, false);
        return Pack(a.Negative, a.Exp, sum << 1, false);
    }
    const U128 difference = big - small;
    if (difference == 0)
        return Zero(false); // x - x is +0 when rounding to nearest
    const int shift = LeadingZeros(difference);
    return Pack(a.Negative, a.Exp - shift, difference << shift, false);
}

} // namespace

TExtended TExtended::FromDouble(double value) noexcept {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    const auto exponent = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & 0xFFFFFFFFFFFFFull;
    if (exponent == 0x7FF) {
        if (fraction == 0)
            return Infinity(negative);
        return FromBits(negative, kMaxExponent, kTop | kQuiet | (fraction << 11));
    }
    if (exponent == 0) {
        if (fraction == 0)
            return Zero(negative);
        const int shift = LeadingZeros(fraction);
        // value = fraction * 2^-1074; the leading bit moves to bit 63.
        return FromBits(negative, static_cast<std::uint16_t>(-1074 + 63 - shift + kBias),
                        fraction << shift);
    }
    return FromBits(negative, static_cast<std::uint16_t>(exponent - 1023 + kBias),
                    kTop | (fraction << 11));
}

TExtended TExtended::FromInt(std::int64_t value) noexcept {
    if (value == 0)
        return Zero(false);
    const bool negative = value < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const int shift = LeadingZeros(magnitude);
    return FromBits(negative, static_cast<std::uint16_t>(63 - shift + kBias), magnitude << shift);
}

TExtended operator+(TExtended a, TExtended b) noexcept {
    if (a.IsNaN() || b.IsNaN())
        return PropagateNaN(a, b);
    if (a.IsInf() || b.IsInf()) {
        if (a.IsInf() && b.IsInf() && a.Negative() != b.Negative())
            return DefaultNaN();
        return a.IsInf() ? a : b;
    }
    if (a.IsZero() || b.IsZero()) {
        if (a.IsZero() && b.IsZero())
            return Zero(a.Negative() && b.Negative());
        return a.IsZero() ? b : a;
    }
    return AddFinite(Unpack(a), Unpack(b));
}

TExtended operator-(TExtended a, TExtended b) noexcept {
    if (b.IsNaN())
        return PropagateNaN(a, b); // the NaN keeps its own sign
    return a + (-b);
}

TExtended operator*(TExtended a, TExtended b) noexcept {
    if (a.IsNaN() || b.IsNaN())
        return PropagateNaN(a, b);
    const bool negative = a.Negative() != b.Negative();
    if (a.IsInf() || b.IsInf()) {
        if (a.IsZero() || b.IsZero())
            return DefaultNaN();
        return Infinity(negative);
    }
    if (a.IsZero() || b.IsZero())
        return Zero(negative);
    const TUnpacked x = Unpack(a);
    const TUnpacked y = Unpack(b);
    const U128 product = WideProduct(x.Sig, y.Sig); // in [2^126, 2^128)
    if (product >> 127)
        return Pack(negative, x.Exp + y.Exp + 1, product, false);
    return Pack(negative, x.Exp + y.Exp, product << 1, false);
}

TExtended operator/(TExtended a, TExtended b) noexcept {
    if (a.IsNaN() || b.IsNaN())
        return PropagateNaN(a, b);
    const bool negative = a.Negative() != b.Negative();
    if (a.IsInf())
        return b.IsInf() ? DefaultNaN() : Infinity(negative);
    if (b.IsInf())
        return Zero(negative);
    if (b.IsZero())
        return a.IsZero() ? DefaultNaN() : Infinity(negative);
    if (a.IsZero())
        return Zero(negative);
    const TUnpacked x = Unpack(a);
    const TUnpacked y = Unpack(b);
    // Two steps of long division give 128 quotient bits and the remainder.
    const U128 numerator = U128(x.Sig) << 64;
    const U128 q1 = numerator / y.Sig; // in (2^63, 2^65)
    const U128 r1 = numerator % y.Sig;
    const U128 q2 = (r1 << 64) / y.Sig; // below 2^64
    const bool r2 = (r1 << 64) % y.Sig != 0;
    if (q1 >> 64) {
        const U128 sig = (q1 << 63) | (q2 >> 1);
        return Pack(negative, x.Exp - y.Exp, sig, (q2 & 1) != 0 || r2);
    }
    return Pack(negative, x.Exp - y.Exp - 1, (q1 << 64) | q2, r2);
}

TExtended TExtended::RoundToInteger() const noexcept {
    if (IsNaN())
        return Quieted(*this);
    if (IsInf() || IsZero())
        return *this;
    const TUnpacked u = Unpack(*this);
    if (u.Exp >= 63)
        return *this; // no fraction bits
    if (u.Exp < -1)
        return Zero(u.Negative); // below one half
    const auto n = static_cast<std::uint64_t>(ShiftRound(u.Sig, 63 - u.Exp, false));
    if (n == 0)
        return Zero(u.Negative);
    const int shift = LeadingZeros(n);
    return FromBits(u.Negative, static_cast<std::uint16_t>(63 - shift + kBias), n << shift);
}

std::int64_t TExtended::ToInt64() const noexcept {
    if (IsZero() || IsNaN() || IsInf())
        return IsZero() ? 0 : INT64_MIN;
    const TUnpacked u = Unpack(*this);
    if (u.Exp < 0)
        return 0;
    if (u.Exp >= 63)
        return INT64_MIN; // out of range, as the x87 unit answers
    const std::uint64_t magnitude = u.Sig >> (63 - u.Exp);
    return u.Negative ? static_cast<std::int64_t>(0 - magnitude)
                      : static_cast<std::int64_t>(magnitude);
}

double TExtended::ToDouble() const noexcept {
    std::uint64_t bits = Negative() ? 0x8000000000000000ull : 0;
    if (IsNaN()) {
        bits |= 0x7FF8000000000000ull | ((significand_ >> 11) & 0xFFFFFFFFFFFFFull);
    } else if (IsInf()) {
        bits |= 0x7FF0000000000000ull;
    } else if (!IsZero()) {
        const TUnpacked u = Unpack(*this);
        int biased = u.Exp + 1023;
        if (biased >= 1) {
            // Ties to even at bit 11, in 64 bits.
            std::uint64_t m = u.Sig >> 11;
            const std::uint64_t rest = u.Sig & 0x7FF;
            m += static_cast<std::uint64_t>(rest > 0x400) |
                 (static_cast<std::uint64_t>(rest == 0x400) & m & 1u);
            if (m >> 53) {
                m >>= 1;
                ++biased;
            }
            if (biased >= 0x7FF)
                bits |= 0x7FF0000000000000ull;
            else
                bits |= (static_cast<std::uint64_t>(biased) << 52) | (m & 0xFFFFFFFFFFFFFull);
        } else {
            // Subnormal: the step is 2^-1074. Rounding up to 2^52 gives the
            // smallest normal, whose encoding is that same bit pattern.
            const int shift = 11 + (1 - biased);
            bits |= static_cast<std::uint64_t>(ShiftRound(u.Sig, shift > 100 ? 100 : shift, false));
        }
    }
    double result = 0;
    std::memcpy(&result, &bits, sizeof result);
    return result;
}

int TExtended::Compare(TExtended a, TExtended b) noexcept {
    if (a.IsNaN() || b.IsNaN())
        return 2;
    if (a.IsZero() && b.IsZero())
        return 0;
    if (a.Negative() != b.Negative())
        return a.Negative() ? -1 : 1;
    // Same sign: the encodings order by exponent, then significand.
    int magnitude = 0;
    if (a.Exponent() != b.Exponent())
        magnitude = a.Exponent() < b.Exponent() ? -1 : 1;
    else if (a.significand_ != b.significand_)
        magnitude = a.significand_ < b.significand_ ? -1 : 1;
    return a.Negative() ? -magnitude : magnitude;
}
