// Fuzzes the number printer (RealToStr) on every double bit pattern: the text
// has no exponent, at most 15 significant digits and no stray zeros or signs;
// it lies within half a unit of the 15th digit of the value; and reading it
// back never faults (except the top of the range, which rounds above it).
#include "tests/fuzz/FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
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

    // Fifteen digits: the text is within half a unit of the 15th digit, that
    // is 5e-15 of the value; the scaling in extended precision adds far less.
    const std::string text = printed.str();
    const long double shown = std::strtold(text.c_str(), nullptr);
    const long double exact = static_cast<long double>(v);
    if (std::fabs(shown - exact) > std::fabs(exact) * 5.05e-15L)
        FuzzFail("printed digits further than half a unit of the 15th digit", printed);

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
