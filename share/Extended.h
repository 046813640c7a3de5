// TExtended: the 80-bit extended format (sign, 15-bit exponent, 64-bit
// significand with an explicit integer bit) done in integer arithmetic, so
// every processor computes the same bits. Every operation rounds to nearest,
// ties to even, at 64 bits, with denormals and infinity on overflow, exactly
// as the x87 unit does under the program's control word (all faults masked).
// It offers only what the calculation uses; it raises no faults itself (and
// throws nothing: noexcept spares the callers their unwinding paths): the
// callers test for infinity where the program defines a fault.
#pragma once

#include <cstdint>

class TExtended {
  public:
    // +0.
    constexpr TExtended() = default;

    // The raw encoding: sign, biased exponent (0..0x7FFF) and significand.
    // Only the encodings the x87 unit itself produces are meaningful: the
    // integer bit is set exactly when the exponent is not 0.
    static constexpr TExtended FromBits(bool negative, std::uint16_t exponent,
                                        std::uint64_t significand) {
        TExtended x;
        x.signExp_ = static_cast<std::uint16_t>((negative ? 0x8000u : 0u) | (exponent & 0x7FFFu));
        x.significand_ = significand;
        return x;
    }
    // Exact: every double and every 64-bit integer has an extended value.
    static TExtended FromDouble(double value) noexcept;
    static TExtended FromInt(std::int64_t value) noexcept;

    bool Negative() const { return (signExp_ & 0x8000u) != 0; }
    std::uint16_t Exponent() const { return signExp_ & 0x7FFFu; }
    std::uint64_t Significand() const { return significand_; }

    bool IsZero() const { return Exponent() == 0 && significand_ == 0; }
    bool IsInf() const { return Exponent() == 0x7FFF && significand_ == kIntegerBit; }
    bool IsNaN() const { return Exponent() == 0x7FFF && significand_ != kIntegerBit; }

    TExtended operator-() const { return FromBits(!Negative(), Exponent(), significand_); }
    TExtended Abs() const { return FromBits(false, Exponent(), significand_); }

    friend TExtended operator+(TExtended a, TExtended b) noexcept;
    friend TExtended operator-(TExtended a, TExtended b) noexcept;
    friend TExtended operator*(TExtended a, TExtended b) noexcept;
    friend TExtended operator/(TExtended a, TExtended b) noexcept;

    // The nearest integer, ties to even (the x87 round-to-integer under
    // round-to-nearest); keeps the sign of a zero result.
    TExtended RoundToInteger() const noexcept;
    // The integer part, toward zero; defined for |value| < 2^63 only.
    std::int64_t ToInt64() const noexcept;
    // The nearest double: 53 bits, ties to even, subnormals, and infinity
    // past the largest double (the store that RoundToDouble checks).
    double ToDouble() const noexcept;

    // IEEE comparisons: a NaN is unordered, -0 equals +0.
    friend bool operator==(TExtended a, TExtended b) { return Compare(a, b) == 0; }
    friend bool operator!=(TExtended a, TExtended b) { return Compare(a, b) != 0; }
    friend bool operator<(TExtended a, TExtended b) { return Compare(a, b) == -1; }
    friend bool operator<=(TExtended a, TExtended b) {
        const int c = Compare(a, b);
        return c == -1 || c == 0;
    }
    friend bool operator>(TExtended a, TExtended b) { return Compare(a, b) == 1; }
    friend bool operator>=(TExtended a, TExtended b) {
        const int c = Compare(a, b);
        return c == 1 || c == 0;
    }

  private:
    static constexpr std::uint64_t kIntegerBit = 0x8000000000000000ull;
    // -1 less, 0 equal, 1 greater, 2 unordered.
    static int Compare(TExtended a, TExtended b) noexcept;

    std::uint64_t significand_ = 0;
    std::uint16_t signExp_ = 0;
};
