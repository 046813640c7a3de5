#include "cli/Ripple.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

// Units: the phase x = 2 pi f t with the origin at a peak of the rectified
// source, voltages as fractions of U. The capacitor then discharges with
// slope k = I / (C U 2 pi f) per radian and the ripple period is pi.
// Conduction runs from -psi (where the source catches the falling capacitor)
// to a = asin k (where the source starts to fall faster than k), the
// discharge from a to pi - psi.

namespace {

constexpr double kPi = std::numbers::pi;

bool Finite(double v) {
    return v == v && v <= DBL_MAX && v >= -DBL_MAX;
}

// Source minus discharge line at -psi: positive at the peak, decreasing.
// 1 - cos psi is written 2 sin^2(psi/2) and 1 - sqrt(1 - k^2) as
// k^2 / (1 + sqrt(1 - k^2)), so a small ripple keeps its digits.
double Gap(double psi, double k, double oneMinusRoot) {
    const double s = std::sin(psi / 2);
    return oneMinusRoot - 2 * s * s + k * (kPi / 2 + std::acos(k) - psi);
}

// All the decimal digits of a positive finite double, which has a finite
// decimal expansion: digits gets them without leading or trailing zeros,
// the result is the exponent e with value = 0.digits x 10^e. The double is
// M x 2^q; for q < 0 that is M x 5^-q / 10^-q. Limbs hold 9 decimal digits,
// least significant first.
int ExactDigits(double value, std::string& digits) {
    int binary = 0;
    const double fraction = std::frexp(value, &binary);
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    int q = binary - 53;
    constexpr std::uint32_t kBase = 1000000000;
    std::vector<std::uint32_t> limbs;
    for (; mantissa; mantissa /= kBase)
        limbs.push_back(static_cast<std::uint32_t>(mantissa % kBase));
    const auto multiply = [&limbs](std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : limbs) {
            const std::uint64_t product = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product % kBase);
            carry = product / kBase;
        }
        for (; carry; carry /= kBase)
            limbs.push_back(static_cast<std::uint32_t>(carry % kBase));
    };
    int exp10 = 0;
    if (q >= 0) {
        for (; q > 0; q -= std::min(q, 29))
            multiply(std::uint32_t{1} << std::min(q, 29));
    } else {
        exp10 = q;
        for (int k = -q; k > 0; k -= std::min(k, 13)) {
            std::uint32_t power = 1;
            for (int n = std::min(k, 13); n > 0; --n)
                power *= 5;
            multiply(power);
        }
    }
    digits = std::to_string(limbs.back());
    for (std::size_t n = limbs.size() - 1; n-- > 0;) {
        const std::string part = std::to_string(limbs[n]);
        digits.append(9 - part.size(), '0');
        digits += part;
    }
    exp10 += static_cast<int>(digits.size());
    while (digits.back() == '0')
        digits.pop_back();
    return exp10;
}

} // namespace

TRippleResult SimulateRipple(const TRippleInputs& in) {
    TRippleResult r;
    const double u = in.Voltage, f = in.Frequency, i = in.Current, c = in.Capacitance;
    if (!Finite(u) || !Finite(f) || !Finite(i) || !Finite(c) || !Finite(in.DiodeDrop)) {
        r.Why = "an input is not a finite number";
        return r;
    }
    if (!(u > 0) || !(f > 0) || !(i > 0) || !(c > 0)) {
        r.Why = "U, f, I and C must be positive";
        return r;
    }
    if (!(in.DiodeDrop >= 0)) {
        r.Why = "the diode drop is negative";
        return r;
    }
    // Logarithms keep every intermediate inside the range of a double.
    const double logK = std::log(i) - std::log(c) + 6 * std::log(10.0) - std::log(u) -
                        std::log(2 * kPi) - std::log(f);
    const bool dropped = in.DiodeDrop > 0;
    const double logDrop = dropped ? std::log(2.0) + std::log(in.DiodeDrop) - std::log(u) : 0.0;
    if (dropped && logDrop >= 0) {
        r.Why = "the drop of two diodes is not below U: the capacitor never charges";
        return r;
    }
    if (logK >= 0) {
        r.Why = "the capacitor empties within a half-cycle";
        return r;
    }
    const double k = std::exp(logK);
    const double d = dropped ? std::exp(logDrop) : 0.0;
    const double root = std::sqrt((1 - k) * (1 + k));
    const double oneMinusRoot = k * k / (1 + root);
    // The source reaches zero at psiMax before the peak; the line must still
    // be above zero there, else the capacitor is empty before it recharges.
    const double psiMax = kPi / 2 - std::asin(d);
    if (Gap(psiMax, k, oneMinusRoot) >= 0) {
        r.Why = "the capacitor empties within a half-cycle";
        return r;
    }
    double lo = 0, hi = psiMax;
    for (int n = 0; n < 200 && lo < hi; ++n) {
        const double mid = lo + (hi - lo) / 2;
        if (mid <= lo || mid >= hi)
            break;
        (Gap(mid, k, oneMinusRoot) > 0 ? lo : hi) = mid;
    }
    const double psi = lo + (hi - lo) / 2;
    const double half = std::sin(psi / 2);
    const double peakToPeak = 2 * half * half; // 1 - cos psi
    const double lowest = std::cos(psi) - d;
    if (!(lowest > 0)) {
        r.Why = "the capacitor empties within a half-cycle";
        return r;
    }

    // Mean and first harmonic over one period [-psi, pi - psi].
    const double a = std::asin(k);
    const double end = kPi - psi;
    const double length = end - a;
    const double mean =
        (std::sin(a) + std::sin(psi) + root * length - k * length * length / 2) / kPi - d;
    double amplitude;
    if (k < 1e-9) {
        // The first harmonic of a sawtooth falling at slope k over a period pi
        // is k; the short conduction changes that by about psi^2, far below
        // three digits, while the closed form below would lose its digits to
        // cancellation here.
        amplitude = k;
    } else {
        // cos x on the conduction part; B + C x with B = root + k a, C = -k on
        // the discharge; the drop d adds nothing to a harmonic.
        const auto condCos = [](double x) { return (std::sin(x) + std::sin(3 * x) / 3) / 2; };
        const auto condSin = [](double x) { return -(std::cos(3 * x) / 3 + std::cos(x)) / 2; };
        const double b0 = root + k * a, c1 = -k;
        const auto disCos = [&](double x) {
            return (b0 + c1 * x) * std::sin(2 * x) / 2 + c1 * std::cos(2 * x) / 4;
        };
        const auto disSin = [&](double x) {
            return -(b0 + c1 * x) * std::cos(2 * x) / 2 + c1 * std::sin(2 * x) / 4;
        };
        const double cc = (condCos(a) - condCos(-psi) + disCos(end) - disCos(a)) * 2 / kPi;
        const double ss = (condSin(a) - condSin(-psi) + disSin(end) - disSin(a)) * 2 / kPi;
        amplitude = std::hypot(cc, ss);
    }

    r.Estimate = kPi * k * u;
    r.PeakToPeak = peakToPeak * u;
    r.Lowest = lowest * u;
    r.FactorPercent = 100 * amplitude / mean;
    if (!Finite(r.Estimate) || !Finite(r.PeakToPeak) || !Finite(r.Lowest) ||
        !Finite(r.FactorPercent)) {
        r.Why = "a value leaves the range of a double";
        return r;
    }
    r.Ok = true;
    return r;
}

std::string ThreeDigits(double v) {
    return SignificantDigits(v, 3);
}

std::string SignificantDigits(double v, int count) {
    if (v == 0 || !Finite(v))
        return v == 0 ? "0" : "-";
    std::string digits;
    int exp = ExactDigits(std::fabs(v), digits); // value = 0.digits x 10^exp
    // count significant digits, the rest rounded half to even on the exact
    // value, as a correctly rounding printf("%.*e") does.
    const auto n3 = static_cast<std::size_t>(count < 1 ? 1 : count);
    const std::size_t kept = std::min<std::size_t>(digits.size(), n3);
    bool up = false;
    if (digits.size() > n3) {
        const char next = digits[n3];
        up = next > '5' ||
             (next == '5' && (digits.find_first_not_of('0', n3 + 1) != std::string::npos ||
                              (digits[n3 - 1] - '0') % 2 == 1));
    }
    digits.resize(kept);
    if (up) {
        std::size_t n = kept;
        while (n > 0 && digits[n - 1] == '9')
            digits[--n] = '0';
        if (n == 0) {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exp;
        } else {
            ++digits[n - 1];
        }
    }
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    const int n = static_cast<int>(digits.size());
    std::string text;
    if (exp <= 0)
        text = "0." + std::string(static_cast<std::size_t>(-exp), '0') + digits;
    else if (exp >= n)
        text = digits + std::string(static_cast<std::size_t>(exp - n), '0');
    else
        text = digits.substr(0, static_cast<std::size_t>(exp)) + "." +
               digits.substr(static_cast<std::size_t>(exp));
    return v < 0 ? "-" + text : text;
}
