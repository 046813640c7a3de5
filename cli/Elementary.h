// Sine, cosine, exponential and square-root-free helpers built from + - x /
// only, so every build (x86-64, Windows, ARM64, WebAssembly) gives the same
// bits; the C library's versions differ from one platform to the next.
// Accurate to a few units in the last place over the ranges the supply
// model uses (|x| up to about 1e6 for the angles); not a general libm.
#pragma once

namespace elem {

double Exp(double x); // 0 below about -745, +inf above about 709.78
double Sin(double x);
double Cos(double x);
// Inverse sine on [-1, 1] by bisection on Sin: slow, for set-up only.
double Asin(double x);

inline constexpr double kPi = 3.141592653589793238462643383279502884;

} // namespace elem
