// Benchmark-only stand-in for share/Extended.h: the same TExtended interface
// on the x87 unit's own long double, so bench_core_x87 measures the program's
// code with hardware extended arithmetic next to bench_core with the software
// type. Only x86 builds of the benchmarks use it; the program never does.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>

static_assert(LDBL_MANT_DIG == 64, "the x87 variant needs the 80-bit long double");

class TExtended {
  public:
    constexpr TExtended() = default;
    static constexpr TExtended FromBits(bool negative, std::uint16_t exponent,
                                        std::uint64_t significand) {
        // Only the finite normal encodings the program's constants use.
        long double v = static_cast<long double>(significand);
        for (int e = exponent - 16383 - 63; e < 0; ++e)
            v /= 2;
        for (int e = exponent - 16383 - 63; e > 0; --e)
            v *= 2;
        return TExtended(negative ? -v : v);
    }
    static TExtended FromDouble(double value) { return TExtended(value); }
    static TExtended FromInt(std::int64_t value) {
        return TExtended(static_cast<long double>(value));
    }

    bool IsZero() const { return v_ == 0; }
    bool IsInf() const { return std::isinf(v_); }
    bool IsNaN() const { return std::isnan(v_); }
    TExtended operator-() const { return TExtended(-v_); }
    TExtended Abs() const { return TExtended(std::fabs(v_)); }

    friend TExtended operator+(TExtended a, TExtended b) { return TExtended(a.v_ + b.v_); }
    friend TExtended operator-(TExtended a, TExtended b) { return TExtended(a.v_ - b.v_); }
    friend TExtended operator*(TExtended a, TExtended b) { return TExtended(a.v_ * b.v_); }
    friend TExtended operator/(TExtended a, TExtended b) { return TExtended(a.v_ / b.v_); }

    TExtended RoundToInteger() const { return TExtended(std::nearbyintl(v_)); }
    std::int64_t ToInt64() const { return static_cast<std::int64_t>(v_); }
    double ToDouble() const {
        volatile double stored = static_cast<double>(v_); // the store is the rounding
        return stored;
    }

    friend bool operator==(TExtended a, TExtended b) { return a.v_ == b.v_; }
    friend bool operator!=(TExtended a, TExtended b) { return a.v_ != b.v_; }
    friend bool operator<(TExtended a, TExtended b) { return a.v_ < b.v_; }
    friend bool operator<=(TExtended a, TExtended b) { return a.v_ <= b.v_; }
    friend bool operator>(TExtended a, TExtended b) { return a.v_ > b.v_; }
    friend bool operator>=(TExtended a, TExtended b) { return a.v_ >= b.v_; }

  private:
    constexpr explicit TExtended(long double v) : v_(v) {}
    long double v_ = 0;
};
