#include "cli/Elementary.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

namespace elem {

namespace {

// 2^n for an integer n in the normal range, built exactly.
double TwoTo(int n) {
    double r = 1;
    double b = n >= 0 ? 2.0 : 0.5;
    unsigned m = static_cast<unsigned>(n >= 0 ? n : -n);
    while (m) {
        if (m & 1u)
            r *= b;
        b *= b;
        m >>= 1;
    }
    return r;
}

// Taylor polynomials on the reduced ranges; Horner with rounding after every
// step (no contraction), so the result is the same everywhere.
double SinPoly(double r) {
    const double z = r * r;
    double p = 1.0 / 355687428096000.0; // 1/17!
    p = p * z - 1.0 / 1307674368000.0;
    p = p * z + 1.0 / 6227020800.0;
    p = p * z - 1.0 / 39916800.0;
    p = p * z + 1.0 / 362880.0;
    p = p * z - 1.0 / 5040.0;
    p = p * z + 1.0 / 120.0;
    p = p * z - 1.0 / 6.0;
    return r + r * z * p;
}

double CosPoly(double r) {
    const double z = r * r;
    double p = 1.0 / 20922789888000.0; // 1/16!
    p = p * z - 1.0 / 87178291200.0;
    p = p * z + 1.0 / 479001600.0;
    p = p * z - 1.0 / 3628800.0;
    p = p * z + 1.0 / 40320.0;
    p = p * z - 1.0 / 720.0;
    p = p * z + 1.0 / 24.0;
    p = p * z - 0.5;
    return 1.0 + z * p;
}

// x = q pi/2 + r with |r| <= pi/4; pi/2 in three parts whose leading ones
// have trailing zeros, so q x part is exact for |q| below 2^20.
double Reduce(double x, std::int64_t& q) {
    constexpr double kTwoOverPi = 0.63661977236758134308;
    constexpr double kP1 = 1.57079632673412561417e+00; // 33 bits
    constexpr double kP2 = 6.07710050630396597660e-11; // the next 33
    constexpr double kP3 = 2.02226624879595063154e-21;
    const double t = x * kTwoOverPi;
    const double n = static_cast<double>(static_cast<std::int64_t>(t >= 0 ? t + 0.5 : t - 0.5));
    q = static_cast<std::int64_t>(n);
    return ((x - n * kP1) - n * kP2) - n * kP3;
}

} // namespace

double Exp(double x) {
    if (!(x == x))
        return x;
    if (x > 709.78)
        return HUGE_VAL;
    if (x < -745.2)
        return 0.0;
    constexpr double kLn2Hi = 6.93147180369123816490e-01; // 32 bits
    constexpr double kLn2Lo = 1.90821492927058770002e-10;
    constexpr double kInvLn2 = 1.44269504088896338700;
    const double t = x * kInvLn2;
    const int k = static_cast<int>(t >= 0 ? t + 0.5 : t - 0.5);
    const double r = (x - k * kLn2Hi) - k * kLn2Lo; // |r| <= 0.35
    double p = 1.0 / 6227020800.0;                  // 1/13!
    const double inv[] = {1.0 / 479001600.0,
                          1.0 / 39916800.0,
                          1.0 / 3628800.0,
                          1.0 / 362880.0,
                          1.0 / 40320.0,
                          1.0 / 5040.0,
                          1.0 / 720.0,
                          1.0 / 120.0,
                          1.0 / 24.0,
                          1.0 / 6.0,
                          0.5,
                          1.0};
    for (const double c : inv)
        p = p * r + c;
    const double er = 1.0 + r * p;
    // Two factors keep 2^k representable near both ends of the range.
    const int half = k / 2;
    return er * TwoTo(half) * TwoTo(k - half);
}

double Sin(double x) {
    if (!(x == x) || x > DBL_MAX || x < -DBL_MAX)
        return x - x;
    std::int64_t q = 0;
    const double r = Reduce(x, q);
    switch (q & 3) {
    case 0:
        return SinPoly(r);
    case 1:
        return CosPoly(r);
    case 2:
        return -SinPoly(r);
    default:
        return -CosPoly(r);
    }
}

double Cos(double x) {
    if (!(x == x) || x > DBL_MAX || x < -DBL_MAX)
        return x - x;
    std::int64_t q = 0;
    const double r = Reduce(x, q);
    switch (q & 3) {
    case 0:
        return CosPoly(r);
    case 1:
        return -SinPoly(r);
    case 2:
        return -CosPoly(r);
    default:
        return SinPoly(r);
    }
}

double Asin(double x) {
    if (!(x >= -1 && x <= 1))
        return NAN;
    double lo = -kPi / 2, hi = kPi / 2;
    for (int n = 0; n < 200; ++n) {
        const double mid = lo + (hi - lo) / 2;
        if (mid <= lo || mid >= hi)
            break;
        (Sin(mid) < x ? lo : hi) = mid;
    }
    return lo + (hi - lo) / 2;
}

} // namespace elem
