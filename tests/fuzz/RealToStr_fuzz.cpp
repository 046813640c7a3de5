// Fuzzes the number printer (RealToStr) on every double bit pattern.
//
// Why each check holds for every double:
// - NaN, infinities and zero have fixed texts.
// - The form (CheckPrinted): the digits come from one integer n with
//   10^14 <= n < 10^15 placed around a point and trimmed, so there are never
//   more than 15 significant digits, no exponent, no stray zero or sign.
// - The sign is the value's; -0 is zero and prints 0.
// - The value (CheckPrintBound): n is the scaled value rounded to an integer,
//   so the text is within half a unit of its own 15th digit, plus the drift of
//   at most about 340 scalings by ten in extended precision. For a value just
//   below a power of ten that rounds up at 14 digits this is half a unit of
//   the value's 14th digit: 999999999999995 prints as 1000000000000000.
// - Determinism: no state, so the same bits give the same text.
// - Reading back (CheckReadsBack): see there.
#include "tests/fuzz/FuzzSupport.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

void CheckPrinter(double v) {
    const TStr printed = RealToStr(v);
    CheckFpuIntact();
    // Not reachable from text input; still a defined answer.
    if (std::isnan(v)) {
        if (!(printed == "NAN"))
            FuzzFail("NaN printed otherwise than NAN", printed);
        return;
    }
    if (std::isinf(v)) {
        if (!(printed == (v < 0 ? "-INF" : "INF")))
            FuzzFail("an infinity printed otherwise than INF", printed);
        return;
    }
    CheckPrinted(printed);
    if (v == 0.0) {
        if (!(printed == "0"))
            FuzzFail("zero printed otherwise than 0", printed);
        return;
    }
    if ((printed[0] == '-') != (v < 0))
        FuzzFail("printed with the wrong sign", printed);

    CheckPrintBound(v, printed);

    if (!(RealToStr(v) == printed.view()))
        FuzzFail("RealToStr gave different texts for the same value", printed);
    CheckReadsBack(v, printed);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzProcessSetUp();
    return 0;
}

// The first eight bytes are the double's bits (missing bytes are zero).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint8_t bits[8] = {};
    std::memcpy(bits, data, size < sizeof bits ? size : sizeof bits);
    double v = 0.0;
    std::memcpy(&v, bits, sizeof v);
    try {
        CheckPrinter(v);
    } catch (const Exception& e) {
        FuzzFail("an Exception escaped the printer's checks", e.Message);
    }
    return 0;
}
