// Fuzzes the text reader (StrToReal, with StrToInt for its exponent) on any
// bytes. Beside "no crash, no undefined behaviour, no hang" it checks the
// reader against a model with the reader's own rounding (ModelRead): which
// bytes count, where the scan stops, the weights of the fractional digits as
// the reader forms them (subnormal from the 308th place, 0 from the 324th), when the
// overflow fault must, may or must not happen, and how far the result may lie
// from the value those weights give.
//
// Why each check holds for every text:
// - StrToInt: the wrapping decimal rule is exact integer arithmetic.
// - The fault: the model bounds every rounding of the reader in relative
//   terms (all terms are positive), so a value that stays below the top even
//   with all roundings against it can not fault, and one above it even with
//   all roundings in its favour must. Between the two the model claims
//   nothing. A text with a power of ten of magnitude 4933 or more faults
//   whatever its digits.
// - The value: the same bounds, plus half the smallest subnormal for the last
//   rounding below the normal range. The weights are the reader's, so a
//   fraction longer than the double range reads as what its weights give
//   (0.000...1e3081 with 410 zeros is 0, not an overflow).
// - A plain integer of at most 15 digits: every step 10 r + d is an integer
//   below 2^53, so no rounding happens.
#include "tests/fuzz/FuzzSupport.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

void CheckReader(std::string_view text) {
    const TReadModel model = ModelRead(text);

    double got = 0.0;
    bool faulted = false;
    try {
        got = StrToReal(text);
    } catch (const Exception& e) {
        CheckOverflowException(e);
        faulted = true;
    }
    CheckFpuIntact();
    if (faulted && !model.MayFault)
        FuzzFail("StrToReal faulted on a text within range", text);
    if (!faulted && model.MustFault)
        FuzzFail("StrToReal read an out-of-range text without the overflow fault", text);
    if (faulted)
        return;

    CheckReadWithinModel(model, got, text);
    if (model.IntDigits.empty() && model.FracDigits.find_first_not_of('0') == std::string::npos &&
        got != 0.0)
        FuzzFail("a text without a non-zero digit read as non-zero", text);
    // A plain integer of at most 15 digits is read exactly.
    if (!model.HasExponent && model.FracDigits.find_first_not_of('0') == std::string::npos &&
        model.IntDigits.size() <= 15 && static_cast<long double>(std::fabs(got)) != model.Integer)
        FuzzFail("a short integer was not read exactly", text);

    // Determinism: the same text gives the same bits.
    const double again = StrToReal(text);
    if (std::memcmp(&again, &got, sizeof got) != 0)
        FuzzFail("StrToReal gave different results for the same text", text);

    // What the printer makes of it keeps the printer's promises and reads
    // back (see CheckReadsBack).
    const TStr printed = RealToStr(got);
    CheckPrinted(printed);
    CheckPrintBound(got, printed);
    CheckReadsBack(got, printed);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzProcessSetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (StrToInt(text) != ModelStrToInt(text))
        FuzzFail("StrToInt differs from the wrapping decimal rule", text);
    try {
        CheckReader(text);
    } catch (const Exception& e) {
        FuzzFail("an Exception escaped the checks", e.Message);
    }
    return 0;
}
