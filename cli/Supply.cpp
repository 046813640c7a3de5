#include "cli/Supply.h"

#include "cli/Elementary.h"

#include <cfloat>
#include <cmath>

// Frame: the bridge current i >= 0 flows through the pair that conducts,
// driven by s e(t) with s = +1 for the pair that conducts on the positive
// half-wave. With a positive output both pairs can never conduct at once,
// so one pair's current has to die before the other's can start. The half
// period map is symmetric: a steady state has the second pair start exactly
// half a period after the first, and at every start the state is fixed by
// its instant (no current, output equal to the rectified EMF less drops).

namespace {

using elem::Cos;
using elem::Exp;
using elem::Sin;

bool Finite(double v) {
    return v == v && v <= DBL_MAX && v >= -DBL_MAX;
}

// 8-point Gauss-Legendre on [-1, 1].
constexpr double kGaussX[4] = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267,
                               0.9602898564975363};
constexpr double kGaussW[4] = {0.3626837833783620, 0.3137066458778873, 0.2223810344533745,
                               0.1012285362903763};

struct TPoint {
    double Vc = 0, I = 0, Out = 0, Load = 0, Cap = 0, Drive = 0; // Drive = s e(t)
};

struct TSegment {
    bool On = false;
    int Pair = 1;
    double T0 = 0, T1 = 0;
    double H[2] = {0, 0}; // conduction: state minus the forced response at T0
    double Vc0 = 0;       // off: capacitor voltage at T0
};

class TCircuit {
  public:
    explicit TCircuit(const TSupplyInputs& in) {
        U = in.Voltage;
        W = 2 * elem::kPi * in.Frequency;
        Period = 1 / in.Frequency;
        C = in.Capacitance * 1e-6;
        R = in.SourceResistance + 2 * in.DiodeResistance;
        L = in.SourceInductance;
        D = 2 * in.DiodeDrop;
        Esr = in.Esr;
        I = in.Current;
        RL = in.LoadResistance;
        Resistive = RL > 0;
        Kappa = Resistive ? RL / (RL + Esr) : 1;
        Dim = L > 0 ? 2 : (R + Esr > 0 ? 1 : 0);
        Step = Period / 256;
        Prepare();
    }

    bool Resistive = false;
    int Dim = 0;
    double U = 0, W = 0, Period = 0, C = 0, R = 0, L = 0, D = 0, Esr = 0, I = 0, RL = 0, Kappa = 1;
    double Step = 0;
    bool Singular = false; // the circuit resonates at the mains frequency without loss

    double Emf(double t) const { return U * Sin(W * t); }

    // Output voltage with no bridge current, from the capacitor voltage.
    double OutOff(double vc) const { return Resistive ? Kappa * vc : vc - Esr * I; }
    double VcFromOutOff(double out) const { return Resistive ? out / Kappa : out + Esr * I; }

    TPoint Off(const TSegment& s, double t) const {
        TPoint p;
        const double tau = t - s.T0;
        p.Vc = Resistive ? s.Vc0 * Exp(-tau / (C * (RL + Esr))) : s.Vc0 - I / C * tau;
        p.Out = OutOff(p.Vc);
        p.Load = Resistive ? p.Out / RL : I;
        p.Cap = -p.Load;
        p.Drive = s.Pair * Emf(t);
        return p;
    }

    // A conduction interval from state (vc, i) at t0; i only counts with an
    // inductance.
    TSegment StartOn(int pair, double t0, double vc, double i) const {
        TSegment s;
        s.On = true;
        s.Pair = pair;
        s.T0 = s.T1 = t0;
        double xp[2];
        Forced(pair, t0, xp);
        if (Dim == 2) {
            s.H[0] = i - xp[0];
            s.H[1] = vc - xp[1];
        } else if (Dim == 1) {
            s.H[0] = vc - xp[0];
        }
        return s;
    }

    TPoint On(const TSegment& s, double t) const {
        TPoint p;
        const double e = s.Pair * Emf(t);
        p.Drive = e;
        if (Dim == 0) {
            p.Vc = e - D;
            p.Out = p.Vc;
            p.Load = Resistive ? p.Out / RL : I;
            p.Cap = C * s.Pair * U * W * Cos(W * t);
            p.I = p.Cap + p.Load;
            return p;
        }
        double x[2];
        Forced(s.Pair, t, x);
        double h[2];
        Propagate(t - s.T0, s.H, h);
        if (Dim == 2) {
            p.I = x[0] + h[0];
            p.Vc = x[1] + h[1];
            p.Out = Resistive ? Kappa * (p.Vc + Esr * p.I) : p.Vc + Esr * (p.I - I);
        } else {
            p.Vc = x[0] + h[0];
            p.I = Resistive ? (e - D - Kappa * p.Vc) / (R + Kappa * Esr)
                            : (e - D - p.Vc + Esr * I) / (R + Esr);
            p.Out = e - D - R * p.I;
        }
        p.Load = Resistive ? p.Out / RL : I;
        p.Cap = p.I - p.Load;
        return p;
    }

    TPoint At(const TSegment& s, double t) const { return s.On ? On(s, t) : Off(s, t); }

  private:
    // x' = A x + Ge U sin(wt) + G1 for the pair s = +1 (Ge flips with s).
    double A[2][2] = {{0, 0}, {0, 0}};
    double P[2] = {0, 0}, Q[2] = {0, 0}, K[2] = {0, 0}; // forced: P sin + Q cos + K
    // e^{A tau} = c0 I + c1 (A - m I), with m the mean of the eigenvalues.
    double M = 0, Q2 = 0, Root = 0, Big = 0, Small = 0;

    void Prepare() {
        double ge[2] = {0, 0}, g1[2] = {0, 0};
        if (Dim == 2) {
            if (Resistive) {
                A[0][0] = -(R + Kappa * Esr) / L;
                A[0][1] = -Kappa / L;
                A[1][0] = Kappa / C;
                A[1][1] = -1 / (C * (RL + Esr));
                g1[0] = -D / L;
            } else {
                A[0][0] = -(R + Esr) / L;
                A[0][1] = -1 / L;
                A[1][0] = 1 / C;
                A[1][1] = 0;
                g1[0] = (-D + Esr * I) / L;
                g1[1] = -I / C;
            }
            ge[0] = U / L;
            // (A^2 + w^2) Q = -w ge; P = A Q / w; K = -A^-1 g1.
            const double a = A[0][0], b = A[0][1], c = A[1][0], d = A[1][1];
            const double m00 = a * a + b * c + W * W, m01 = a * b + b * d;
            const double m10 = c * a + d * c, m11 = c * b + d * d + W * W;
            const double det = m00 * m11 - m01 * m10;
            Singular = !(det != 0) || !Finite(det);
            if (!Singular) {
                const double r0 = -W * ge[0], r1 = -W * ge[1];
                Q[0] = (m11 * r0 - m01 * r1) / det;
                Q[1] = (m00 * r1 - m10 * r0) / det;
                P[0] = (a * Q[0] + b * Q[1]) / W;
                P[1] = (c * Q[0] + d * Q[1]) / W;
                const double da = a * d - b * c;
                K[0] = -(d * g1[0] - b * g1[1]) / da;
                K[1] = -(a * g1[1] - c * g1[0]) / da;
            }
            M = (a + d) / 2;
            const double half = (a - d) / 2;
            Q2 = half * half + b * c;
            if (Q2 > 0) {
                Root = std::sqrt(Q2);
                // The eigenvalues without cancellation: the larger in size
                // directly, the other from their product.
                Big = M <= 0 ? M - Root : M + Root;
                Small = (a * d - b * c) / Big;
            } else {
                Root = std::sqrt(-Q2);
            }
        } else if (Dim == 1) {
            if (Resistive) {
                const double rx = R + Kappa * Esr;
                A[0][0] = (-Kappa * Kappa / rx - 1 / (RL + Esr)) / C;
                ge[0] = U * Kappa / (C * rx);
                g1[0] = -D * Kappa / (C * rx);
            } else {
                A[0][0] = -1 / (C * (R + Esr));
                ge[0] = U / (C * (R + Esr));
                g1[0] = (-D + Esr * I) / (C * (R + Esr)) - I / C;
            }
            const double a = A[0][0];
            Q[0] = -W * ge[0] / (a * a + W * W);
            P[0] = a * Q[0] / W;
            K[0] = -g1[0] / a;
        }
    }

    void Forced(int pair, double t, double x[2]) const {
        const double s = Sin(W * t) * pair, c = Cos(W * t) * pair;
        x[0] = P[0] * s + Q[0] * c + K[0];
        x[1] = P[1] * s + Q[1] * c + K[1];
    }

    void Propagate(double tau, const double h[2], double out[2]) const {
        if (Dim == 1) {
            out[0] = Exp(A[0][0] * tau) * h[0];
            out[1] = 0;
            return;
        }
        double c0 = 0, c1 = 0;
        if (Q2 > 0) {
            const double z = Root * tau;
            if (z < 0.5) {
                // cosh z and sinh z / z by their series: the difference of
                // exponentials would cancel.
                const double em = Exp(M * tau), zz = z * z;
                double sh = 1, ch = 1, term = 1;
                for (int k = 1; k <= 9; ++k) {
                    term *= zz / ((2 * k) * (2 * k + 1.0));
                    sh += term;
                }
                term = 1;
                for (int k = 1; k <= 9; ++k) {
                    term *= zz / ((2 * k - 1.0) * (2 * k));
                    ch += term;
                }
                c0 = em * ch;
                c1 = em * sh * tau;
            } else {
                const double e1 = Exp(Small * tau), e2 = Exp(Big * tau);
                // Big = M -/+ Root: sort the difference by sign.
                const double plus = M <= 0 ? e1 : e2, minus = M <= 0 ? e2 : e1;
                c0 = (plus + minus) / 2;
                c1 = (plus - minus) / (2 * Root);
            }
        } else if (Q2 < 0) {
            const double em = Exp(M * tau), z = Root * tau;
            c0 = em * Cos(z);
            c1 = em * Sin(z) / Root;
        } else {
            const double em = Exp(M * tau);
            c0 = em;
            c1 = em * tau;
        }
        const double a = A[0][0] - M, b = A[0][1], c = A[1][0], d = A[1][1] - M;
        out[0] = c0 * h[0] + c1 * (a * h[0] + b * h[1]);
        out[1] = c0 * h[1] + c1 * (c * h[0] + d * h[1]);
    }
};

// A root of f between a (f(a) > 0) and b (f(b) <= 0) by the Illinois
// variant of regula falsi, which keeps the bracket and converges fast.
template <class F> double Root(F&& f, double a, double fa, double b, double fb) {
    int side = 0;
    for (int n = 0; n < 100; ++n) {
        const double width = b - a;
        if (!(std::fabs(width) > 4 * DBL_EPSILON * (std::fabs(a) + std::fabs(b))))
            break;
        double x = (fa - fb) != 0 ? a + width * fa / (fa - fb) : a + width / 2;
        if (!(x > std::fmin(a, b) && x < std::fmax(a, b)))
            x = a + width / 2;
        // Every fourth step halves, so a stubborn end cannot stall it.
        if (n % 4 == 3)
            x = a + width / 2;
        const double fx = f(x);
        if (fx > 0) {
            a = x;
            fa = fx;
            if (side == 1)
                fb /= 2;
            side = 1;
        } else {
            b = x;
            fb = fx;
            if (side == -1)
                fa /= 2;
            side = -1;
        }
    }
    return b;
}

// The first instant after t0 (up to limit) where f, once positive, turns
// not positive; t0 when it is not positive a grid step on, limit when it
// does not turn. Looks closely after t0 first, where a short interval ends;
// the first few probes there may show only rounding noise (f starts at
// zero) and count only once they are positive, and the closest stays far
// enough out for a current growing with the square of the time to show.
template <class F> double FirstFall(F&& f, double t0, double step, double limit) {
    double prev = t0, fprev = 0;
    bool have = false;
    for (int k = 13; k >= 1; k -= 2) {
        const double t = t0 + std::ldexp(step, -k);
        if (t >= limit)
            break;
        const double ft = f(t);
        if (have && !(ft > 0))
            return Root(f, prev, fprev, t, ft);
        if (ft > 0) {
            prev = t;
            fprev = ft;
            have = true;
        }
    }
    for (double t = t0 + step;; t += step) {
        const double at = t < limit ? t : limit;
        const double ft = f(at);
        if (!(ft > 0))
            return have ? Root(f, prev, fprev, at, ft) : t0;
        if (at >= limit)
            return limit;
        prev = at;
        fprev = ft;
        have = true;
    }
}

enum class TEnd { Normal, Emptied, BackToBack, Stuck };

struct TRun {
    std::vector<TSegment> Segments;
    double Next = 0; // where the other pair starts
    TEnd End = TEnd::Normal;
};

class TSolver {
  public:
    explicit TSolver(const TCircuit& c) : Ck(c) {}

    // The first start of a conduction on the rising edge, from an empty
    // output: the earliest instant a pair can conduct at all.
    double Earliest() const { return elem::Asin(Ck.D / Ck.U) / Ck.W; }

    // Half a period from a start at t0, to where the other pair starts.
    TRun Run(double t0) const {
        TRun run;
        const double out = Ck.Emf(t0) - Ck.D;
        TSegment seg = Ck.StartOn(1, t0, Ck.VcFromOutOff(out), 0);
        for (int pass = 0; pass < 16; ++pass) {
            const double limit = seg.T0 + Ck.Period;
            const double end =
                FirstFall([&](double t) { return Ck.On(seg, t).I; }, seg.T0, Ck.Step, limit);
            if (end >= limit) {
                // A current that flows for a whole period means the load has
                // pulled the output below zero through the bridge.
                run.End = TEnd::Emptied;
                run.Next = Earliest() + Ck.Period / 2;
                return run;
            }
            seg.T1 = end;
            const TPoint last = Ck.On(seg, end);
            run.Segments.push_back(seg);
            TSegment off;
            off.T0 = end;
            off.Vc0 = last.Vc;
            // The output would fall to zero here with no current coming in.
            const double out0 = Ck.OutOff(off.Vc0);
            double empty = DBL_MAX;
            if (!Ck.Resistive)
                empty = out0 > 0 ? end + out0 / (Ck.I / Ck.C) : end;
            if (!(out0 > 0)) {
                off.T1 = end;
                off.Pair = seg.Pair;
                run.Segments.push_back(off);
                run.End = TEnd::Emptied;
                run.Next = Earliest() + Ck.Period / 2;
                return run;
            }
            // Forward bias of whichever pair the EMF now favours.
            const auto bias = [&](double t) {
                return Ck.OutOff(Ck.Off(off, t).Vc) - (std::fabs(Ck.Emf(t)) - Ck.D);
            };
            double start;
            if (!(bias(end) > 0) && Ck.Emf(end) * seg.Pair < 0) {
                start = end;
                run.End = TEnd::BackToBack;
            } else {
                const double searchTo = std::fmin(end + Ck.Period, empty);
                start = FirstFall(bias, end, Ck.Step, searchTo);
                if (start >= searchTo && empty <= searchTo) {
                    off.T1 = empty;
                    off.Pair = seg.Pair;
                    run.Segments.push_back(off);
                    run.End = TEnd::Emptied;
                    run.Next = Earliest() + Ck.Period / 2;
                    return run;
                }
                if (start >= searchTo) {
                    run.End = TEnd::Stuck;
                    return run;
                }
            }
            off.T1 = start;
            off.Pair = seg.Pair;
            run.Segments.push_back(off);
            const int pair = Ck.Emf(start) >= 0 ? 1 : -1;
            if (pair == -1) {
                run.Next = start;
                return run;
            }
            seg = Ck.StartOn(1, start, Ck.Off(off, start).Vc, 0);
        }
        run.End = TEnd::Stuck;
        return run;
    }

    const TCircuit& Ck;
};

// Extremes of a smooth function on [a, b]: samples, then golden section
// around the best one.
template <class F> double Extreme(F&& f, double a, double b, int samples, bool highest) {
    const double sign = highest ? 1 : -1;
    double best = sign * f(a), bestT = a;
    const double h = (b - a) / samples;
    for (int k = 1; k <= samples; ++k) {
        const double t = k == samples ? b : a + k * h;
        const double v = sign * f(t);
        if (v > best) {
            best = v;
            bestT = t;
        }
    }
    double lo = std::fmax(a, bestT - h), hi = std::fmin(b, bestT + h);
    constexpr double kG = 0.6180339887498949;
    double x1 = hi - kG * (hi - lo), x2 = lo + kG * (hi - lo);
    double f1 = sign * f(x1), f2 = sign * f(x2);
    for (int n = 0; n < 60 && hi - lo > 1e-15 * (std::fabs(hi) + std::fabs(lo)); ++n) {
        if (f1 > f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - kG * (hi - lo);
            f1 = sign * f(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + kG * (hi - lo);
            f2 = sign * f(x2);
        }
    }
    best = std::fmax(best, std::fmax(f1, f2));
    return sign * best;
}

// Gauss pieces on [a, b], graded towards a, where a fast exponential
// starts: boundaries a + (b - a) u^2.
template <class F> void Integrate(F&& f, double a, double b, int pieces, bool graded) {
    for (int j = 0; j < pieces; ++j) {
        double u0 = static_cast<double>(j) / pieces, u1 = static_cast<double>(j + 1) / pieces;
        if (graded) {
            u0 *= u0;
            u1 *= u1;
        }
        const double x0 = a + (b - a) * u0, x1 = j + 1 == pieces ? b : a + (b - a) * u1;
        const double mid = (x0 + x1) / 2, half = (x1 - x0) / 2;
        for (int k = 0; k < 4; ++k) {
            f(mid - half * kGaussX[k], half * kGaussW[k]);
            f(mid + half * kGaussX[k], half * kGaussW[k]);
        }
    }
}

std::string Check(const TSupplyInputs& in) {
    const double all[] = {in.Voltage,        in.Frequency,        in.Current,
                          in.Capacitance,    in.SourceResistance, in.SourceInductance,
                          in.DiodeDrop,      in.DiodeResistance,  in.Esr,
                          in.LoadResistance, in.MainsLow};
    for (const double v : all)
        if (!Finite(v))
            return "an input is not a finite number";
    if (!(in.Voltage > 0) || !(in.Frequency > 0) || !(in.Capacitance > 0))
        return "U, f and C must be positive";
    if (!(in.LoadResistance > 0) && !(in.Current > 0))
        return "the load current must be positive";
    if (in.SourceResistance < 0 || in.SourceInductance < 0 || in.DiodeDrop < 0 ||
        in.DiodeResistance < 0 || in.Esr < 0 || in.LoadResistance < 0)
        return "a resistance, inductance or drop is negative";
    if (!(2 * in.DiodeDrop < in.Voltage))
        return "the drop of two diodes is not below U: the capacitor never charges";
    // Far outside any supply the exponentials and the time grid lose their
    // meaning; refuse rather than print noise.
    if (in.Voltage > 1e7 || in.Frequency > 1e7 || in.Frequency < 1e-3 || in.Capacitance > 1e12 ||
        in.Capacitance < 1e-9 || in.Current > 1e7 || in.Current < 1e-12 * (in.LoadResistance > 0))
        return "an input is outside the range the model covers";
    return "";
}

// The steady state: the start instant and its half period.
bool Steady(const TSolver& solver, TRun& run, double& start, std::string& why) {
    const TCircuit& ck = solver.Ck;
    if (ck.Singular) {
        why = "the inductance resonates with the capacitor at the mains frequency";
        return false;
    }
    const double half = ck.Period / 2;
    const double a = solver.Earliest();
    // The latest start worth trying: on the falling side, halfway down;
    // a steady start is near the peak, mostly before it.
    const double b = half - elem::Asin((ck.U + ck.D) / (2 * ck.U)) / ck.W;
    const auto g = [&](double t) {
        const TRun r = solver.Run(t);
        // No start within a period (an overshoot above U) is a late one.
        if (r.End == TEnd::Stuck)
            return half;
        return r.Next - t - half;
    };
    const TRun first = solver.Run(a);
    if (first.End == TEnd::Emptied) {
        why = "the capacitor empties within a half-cycle";
        return false;
    }
    const double ga = first.End == TEnd::Stuck ? half : first.Next - a - half;
    const double gb = g(b);
    if (!(ga > 0) || gb > 0) {
        why = ga > 0 ? "no steady state found" : "the capacitor empties within a half-cycle";
        return false;
    }
    start = Root(g, a, ga, b, gb);
    run = solver.Run(start);
    if (run.End == TEnd::Emptied) {
        why = "the capacitor empties within a half-cycle";
        return false;
    }
    if (run.End == TEnd::BackToBack) {
        why = "the source current never pauses (continuous conduction), which is not modelled";
        return false;
    }
    if (run.End == TEnd::Stuck || !(std::fabs(run.Next - start - half) <= 1e-9 * ck.Period)) {
        why = "no steady state found";
        return false;
    }
    run.Segments.back().T1 = start + half;
    return true;
}

// Lowest output voltage of the steady state; false when there is none.
bool Lowest(const TSupplyInputs& in, double& lowest, std::string& why) {
    const TCircuit ck(in);
    const TSolver solver(ck);
    TRun run;
    double start = 0;
    if (!Steady(solver, run, start, why))
        return false;
    lowest = DBL_MAX;
    for (const TSegment& s : run.Segments) {
        const auto out = [&](double t) { return ck.At(s, t).Out; };
        lowest = std::fmin(lowest, s.On ? Extreme(out, s.T0, s.T1, 64, false)
                                        : std::fmin(out(s.T0), out(s.T1)));
    }
    return true;
}

} // namespace

TSupplyResult SolveSupply(const TSupplyInputs& in) {
    TSupplyResult r;
    r.CapacitanceUf = in.Capacitance;
    r.Why = Check(in);
    if (!r.Why.empty()) {
        r.InrushWhy = r.WorstWhy = r.Why;
        return r;
    }
    const TCircuit ck(in);
    const TSolver solver(ck);
    TRun run;
    double start = 0;
    if (!Steady(solver, run, start, r.Why)) {
        r.InrushWhy = r.WorstWhy = r.Why;
        return r;
    }
    const double half = ck.Period / 2;
    const double ref = ck.At(run.Segments.front(), start).Out;
    double sv = 0, sv2 = 0, sc = 0, ss = 0, sic2 = 0, si = 0, si2 = 0, sp = 0, spo = 0, on = 0;
    double vmin = DBL_MAX, vmax = -DBL_MAX, ipeak = 0;
    for (const TSegment& s : run.Segments) {
        if (!(s.T1 > s.T0))
            continue;
        Integrate(
            [&](double t, double w) {
                const TPoint p = ck.At(s, t);
                const double dv = p.Out - ref;
                sv += w * dv;
                sv2 += w * dv * dv;
                sc += w * dv * Cos(2 * ck.W * t);
                ss += w * dv * Sin(2 * ck.W * t);
                sic2 += w * p.Cap * p.Cap;
                si += w * p.I;
                si2 += w * p.I * p.I;
                sp += w * p.Drive * p.I;
                spo += w * p.Out * p.Load;
            },
            s.T0, s.T1, s.On ? 32 : 4, s.On);
        const auto out = [&](double t) { return ck.At(s, t).Out; };
        if (s.On) {
            on += s.T1 - s.T0;
            vmin = std::fmin(vmin, Extreme(out, s.T0, s.T1, 64, false));
            vmax = std::fmax(vmax, Extreme(out, s.T0, s.T1, 64, true));
            ipeak = std::fmax(
                ipeak, Extreme([&](double t) { return ck.On(s, t).I; }, s.T0, s.T1, 64, true));
        } else {
            vmin = std::fmin(vmin, std::fmin(out(s.T0), out(s.T1)));
            vmax = std::fmax(vmax, std::fmax(out(s.T0), out(s.T1)));
        }
    }
    const double meanDev = sv / half;
    r.VMean = ref + meanDev;
    if (!(vmin > 0) || !(r.VMean > 0) || !(sp > 0)) {
        r.Why = "the capacitor empties within a half-cycle";
        r.InrushWhy = r.WorstWhy = r.Why;
        return r;
    }
    r.VMin = vmin;
    r.VMax = vmax;
    r.RipplePP = vmax - vmin;
    const double var = sv2 / half - meanDev * meanDev;
    r.RippleRmsPct = 100 * std::sqrt(var > 0 ? var : 0) / r.VMean;
    const double amp = 2 / half * std::sqrt(sc * sc + ss * ss);
    r.FirstHarmonicPct = 100 * amp / r.VMean;
    r.CapRms = std::sqrt(sic2 / half);
    r.DiodePeak = ipeak;
    r.DiodeRms = std::sqrt(si2 / ck.Period);
    r.DiodeAvg = si / ck.Period;
    r.ConductionDeg = 360 * on / ck.Period;
    r.SourceRms = std::sqrt(si2 / half);
    r.SourceVA = ck.U / std::sqrt(2.0) * r.SourceRms;
    const double power = sp / half;
    r.PowerFactor = power / r.SourceVA;
    r.EfficiencyPct = 100 * (spo / half) / power;
    const double values[] = {
        r.VMean,     r.VMin,     r.VMax,     r.RippleRmsPct, r.FirstHarmonicPct, r.CapRms,
        r.DiodePeak, r.DiodeRms, r.SourceVA, r.PowerFactor,  r.EfficiencyPct};
    for (const double v : values)
        if (!Finite(v)) {
            r.Why = "a value leaves the range of a double";
            r.InrushWhy = r.WorstWhy = r.Why;
            return r;
        }
    if (!(r.VMin > 0)) {
        r.Why = "the capacitor empties within a half-cycle";
        r.InrushWhy = r.WorstWhy = r.Why;
        return r;
    }
    r.Ok = true;

    // Switch-on at the EMF's peak, the capacitor empty, the load connected.
    if (ck.Dim == 0) {
        r.InrushWhy = "without resistance or inductance the first current pulse is unbounded";
    } else {
        const double t0 = ck.Period / 4;
        TSegment s = ck.StartOn(1, t0, 0, 0);
        const auto current = [&](double t) { return ck.On(s, t).I; };
        const double end = FirstFall(current, t0, ck.Step, t0 + 1000 * ck.Period);
        if (!(end > t0) || end >= t0 + 1000 * ck.Period) {
            r.InrushWhy = "the first current pulse does not end";
        } else {
            s.T1 = end;
            double i2t = 0;
            Integrate(
                [&](double t, double w) {
                    const double i = current(t);
                    i2t += w * i * i;
                },
                t0, end, 64, true);
            r.InrushPeak = Extreme(current, t0, end, 256, true);
            r.InrushI2t = i2t;
            r.InrushEnd = end - t0;
            r.InrushOk = Finite(r.InrushPeak) && Finite(i2t);
            if (!r.InrushOk)
                r.InrushWhy = "a value leaves the range of a double";
        }
    }

    // The worst case: the mains low and, for a part, the capacitor low.
    TSupplyInputs worst = in;
    worst.Voltage = in.Voltage * (1 - in.MainsLow / 100);
    if (in.CapTolerance >= 0)
        worst.Capacitance = in.Capacitance * (1 - in.CapTolerance / 100);
    const std::string why = Check(worst);
    if (!why.empty()) {
        r.WorstWhy = "worst case: " + why;
    } else if (Lowest(worst, r.VMinWorst, r.WorstWhy)) {
        r.WorstOk = true;
    } else {
        r.WorstWhy = "worst case: " + r.WorstWhy;
    }
    return r;
}

std::vector<TWaveSample> SupplyWaveform(const TSupplyInputs& in, int pointsPerPeriod) {
    std::vector<TWaveSample> samples;
    if (!Check(in).empty() || pointsPerPeriod < 2)
        return samples;
    const TCircuit ck(in);
    const TSolver solver(ck);
    TRun run;
    double start = 0;
    std::string why;
    if (!Steady(solver, run, start, why))
        return samples;
    const double half = ck.Period / 2;
    // The half period [start, start + half) repeats with the pairs swapped.
    for (int n = 0; n <= 2 * pointsPerPeriod; ++n) {
        const double t = ck.Period * n / pointsPerPeriod;
        double local = t - start;
        const double k = std::floor(local / half);
        local -= k * half;
        const int flip = static_cast<long long>(k) % 2 == 0 ? 1 : -1;
        const double at = start + local;
        const TSegment* seg = &run.Segments.back();
        for (const TSegment& s : run.Segments)
            if (at >= s.T0 && at <= s.T1) {
                seg = &s;
                break;
            }
        const TPoint p = ck.At(*seg, at);
        TWaveSample w;
        w.T = t;
        w.Source = ck.Emf(t);
        w.Rectified = std::fabs(w.Source);
        w.Out = p.Out;
        w.Cap = p.Cap;
        w.SourceCurrent = seg->On ? flip * seg->Pair * p.I : 0;
        w.Diode = seg->On && flip * seg->Pair > 0 ? p.I : 0;
        samples.push_back(w);
    }
    return samples;
}
