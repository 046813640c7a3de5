// Differential fuzzing of the number conversions' shortcuts: StrToReal and
// RealToStr against the literal step-by-step readings they stand in for
// (StrToRealStepwise, RealToStrStepwise). Both must give the same bits, or
// both the overflow fault, for every input.
//
// One input feeds several comparisons:
// - the bytes as a text, as they are;
// - the first 8 bytes as a double's bits, printed by both printers, and the
//   printed text read back by both readers;
// - texts built from the remaining bytes (each byte a digit) where the
//   shortcuts have their edges: an integer part past 2^53, a fraction of many
//   places (the 128-bit sum falls back, subnormal weights, weights of 0), a
//   value just beside a tie, an exponent, and the printed double with digits
//   appended.
#include "tests/fuzz/FuzzSupport.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

struct TReading {
    bool Faulted = false;
    std::uint64_t Bits = 0;
};

template <class F> TReading Read(F reader, std::string_view text) {
    TReading r;
    try {
        const double v = reader(text);
        std::memcpy(&r.Bits, &v, sizeof v);
    } catch (const Exception& e) {
        CheckOverflowException(e);
        r.Faulted = true;
    }
    return r;
}

void CompareReaders(std::string_view text) {
    const TReading fast = Read([](std::string_view t) { return StrToReal(t); }, text);
    const TReading step = Read([](std::string_view t) { return StrToRealStepwise(t); }, text);
    CheckFpuIntact();
    if (fast.Faulted != step.Faulted)
        FuzzFail("StrToReal and the stepwise reading disagree about the overflow fault", text);
    if (fast.Bits != step.Bits)
        FuzzFail("StrToReal and the stepwise reading give different bits", text);
}

void ComparePrinters(double value) {
    const TStr fast = RealToStr(value);
    const TStr step = RealToStrStepwise(value);
    if (!(fast == step.view()))
        FuzzFail("RealToStr and the stepwise printing give different texts", step.view());
    CompareReaders(fast.view());
}

std::string Digits(const std::uint8_t* data, std::size_t size) {
    std::string digits;
    digits.reserve(size);
    for (std::size_t i = 0; i < size; ++i)
        digits.push_back(static_cast<char>('0' + data[i] % 10));
    return digits;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzProcessSetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CompareReaders(text);
    if (size < 8)
        return 0;

    std::uint64_t bits = 0;
    std::memcpy(&bits, data, sizeof bits);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    ComparePrinters(value);
    // The same significand at the magnitudes the printer's shortcut covers
    // (below 10^13, down to the subnormals) more often than random bits give.
    const std::uint64_t exponents[] = {0x3FF, 0x400 + (bits >> 60), 0x3C0 + ((bits >> 56) & 0x7F),
                                       0};
    for (const std::uint64_t field : exponents) {
        const std::uint64_t b = (bits & 0x800FFFFFFFFFFFFFull) | (field << 52);
        double v = 0;
        std::memcpy(&v, &b, sizeof v);
        ComparePrinters(v);
    }

    const std::string digits = Digits(data + 8, size - 8);
    if (digits.empty())
        return 0;
    // Integer digits past 2^53 (9007199254740992): the exact gathering hands
    // over to the general steps there.
    CompareReaders("90071992547409" + digits);
    CompareReaders(digits + "." + digits);
    // Many places after the point, behind a small or a large integer part.
    CompareReaders("0." + digits + digits + digits);
    CompareReaders("314." + digits);
    CompareReaders("4503599627370495." + digits);
    // Beside a tie: a half in the 54th or 65th bit of the value.
    CompareReaders("0.5000000000000000" + digits);
    CompareReaders("1.00000000000000011102230246251565" + digits);
    // Far below 1, where the weights are subnormal or 0.
    CompareReaders("0." + std::string(300 + data[8] % 40, '0') + digits);
    // With an exponent (the digits read, then scaled).
    CompareReaders("1." + digits + "e" + std::to_string(static_cast<int>(data[8]) - 128));
    CompareReaders(std::string(RealToStr(value).view()) + digits);
    return 0;
}
