// Fuzzes the whole rectifier network on four arbitrary input texts (the
// input split at its first three line feeds). One press must either write all
// four outputs or stop with the overflow fault at the node the closed formulas
// predict, keeping the outputs written before it and leaving the others as
// they were; the texts shown are the printer's text of the predicted values.
//
// Why each check holds for every four texts:
// - The prediction repeats each node's rule step for step: the operands in
//   the order the node reads them, the exact product or quotient rounded to
//   extended and then to a double (the same two roundings, in the same FPU
//   set-up), a zero divisor of either sign giving a null that the next node
//   reads as 0, and the texts read by StrToReal itself (its own faults are
//   checked by the reader's target). So the predicted values are the
//   network's bit for bit, and the fault comes at the same node.
// - An output the press writes shows RealToStr of its value, the same
//   function of the same bits; an output past the fault keeps "untouched".
// - Each input is only read, and the network keeps no state between presses
//   that a press reads before writing it.
// - An Exception other than the overflow fault, or a changed FPU control
//   word, is a bug for every input.
#include "calc/RectifierNet.h"
#include "tests/fuzz/FuzzSupport.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace {

// One node's arithmetic as the rules state it: the exact product or quotient
// of two doubles rounded once to extended and then to a double; no value when
// that leaves the double range (the overflow fault).
std::optional<double> Rounded(long double x) {
    volatile double stored = static_cast<double>(x);
    const double d = stored;
    if (std::isinf(d))
        return std::nullopt;
    return d;
}

std::optional<double> Read(std::string_view text) {
    try {
        return StrToReal(text);
    } catch (const Exception& e) {
        CheckOverflowException(e);
        return std::nullopt;
    }
}

// What a press shows, by the closed formulas, node by node in the hub's
// order; an empty optional where the output is not reached.
struct TExpected {
    bool Faults = false;
    std::optional<double> Capacitance, DiodeVoltage, DiodeCurrent, CapacitorVoltage;
};

TExpected Predict(std::string_view u, std::string_view p, std::string_view f, std::string_view i) {
    TExpected e;
    auto fault = [&e]() {
        e.Faults = true;
        return e;
    };
    using LD = long double;
    const auto U = Read(u); // Math1 reads the voltage first of all
    if (!U)
        return fault();
    const auto m1 = Rounded(LD(*U) * LD(6.28));
    if (!m1)
        return fault();
    const auto P = Read(p);
    if (!P)
        return fault();
    const auto m2 = Rounded(LD(*m1) * LD(*P));
    if (!m2)
        return fault();
    const auto F = Read(f);
    if (!F)
        return fault();
    const auto m3 = Rounded(LD(*m2) * LD(*F));
    if (!m3)
        return fault();
    const auto I = Read(i);
    if (!I)
        return fault();
    double m4 = 0.0; // a zero divisor makes the node null, which reads as 0
    if (*m3 != 0.0) {
        const auto q = Rounded(LD(*I) / LD(*m3));
        if (!q)
            return fault();
        m4 = *q;
    }
    e.Capacitance = Rounded(LD(m4) * LD(100000000.0));
    if (!e.Capacitance)
        return fault();
    e.DiodeVoltage = Rounded(LD(*U) * LD(1.5));
    if (!e.DiodeVoltage)
        return fault();
    e.DiodeCurrent = Rounded(LD(*I) * LD(1.45));
    if (!e.DiodeCurrent)
        return fault();
    e.CapacitorVoltage = Rounded(LD(*U) * LD(1.3));
    if (!e.CapacitorVoltage)
        return fault();
    return e;
}

// Outputs untouched by a press keep this text.
constexpr std::string_view kUntouched = "untouched";

void CheckOutput(const char* name, const TStr& shown, const std::optional<double>& expected) {
    if (!expected) {
        if (!(shown == kUntouched))
            FuzzFail(name, "written after the fault");
        return;
    }
    CheckPrinted(shown);
    if (!(shown == RealToStr(*expected).view()))
        FuzzFail(name, shown);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzProcessSetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One network for the whole run, as the window keeps one: results left
    // from the previous press must not matter.
    static TRectifierNet net;

    std::array<std::string_view, 4> texts{};
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    for (std::size_t k = 0; k < 3; ++k) {
        const std::size_t cut = rest.find('\n');
        if (cut == std::string_view::npos) {
            texts[k] = rest;
            rest = {};
            continue;
        }
        texts[k] = rest.substr(0, cut);
        rest.remove_prefix(cut + 1);
    }
    texts[3] = rest;

    const TExpected want = Predict(texts[0], texts[1], texts[2], texts[3]);

    net.SetInputs(TStr(texts[0]), TStr(texts[1]), TStr(texts[2]), TStr(texts[3]));
    for (TStandInEdit* out : {&net.EditDiodeVoltage, &net.EditDiodeCurrent, &net.EditCapacitance,
                              &net.EditCapacitorVoltage})
        out->Text = TStr(kUntouched);
    bool faulted = false;
    try {
        net.Press();
    } catch (const Exception& e) {
        CheckOverflowException(e);
        faulted = true;
    }
    CheckFpuIntact();
    if (faulted != want.Faults)
        FuzzFail(faulted ? "the press faulted where the formulas stay in range"
                         : "the press ran through where the formulas overflow");
    const TRectifierOutputs got = net.Outputs();
    CheckOutput("capacitance", got.Capacitance, want.Capacitance);
    CheckOutput("diode voltage", got.DiodeVoltage, want.DiodeVoltage);
    CheckOutput("diode current", got.DiodeCurrent, want.DiodeCurrent);
    CheckOutput("capacitor voltage", got.CapacitorVoltage, want.CapacitorVoltage);
    // The inputs are only read.
    if (!(net.EditVoltage.Text == texts[0]) || !(net.EditCurrent.Text == texts[3]))
        FuzzFail("an input box changed");
    return 0;
}
