// Differential fuzzing of TExtended against the x87 unit's own long double
// under the program's control word: every operation, on operands read from
// the input as doubles, integers, raw extended encodings or picked from a
// table of boundary values, must give the same bits (any NaN matches any NaN).
// Only x87 machines have the reference; elsewhere every input passes (and
// the corpus replay reports skipped).
#include "tests/fuzz/FuzzSupport.h"

#include "share/Extended.h"
#include "tests/support/X87Bits.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

class TReader {
  public:
    TReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Empty() const { return pos_ >= size_; }
    std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    std::uint64_t Word(int bytes) {
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= static_cast<std::uint64_t>(Byte()) << (8 * i);
        return v;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// An encoding the x87 unit produces itself: the integer bit set exactly
// when the exponent is not 0.
TExtended Canonical(bool negative, std::uint16_t exponent, std::uint64_t significand) {
    exponent &= 0x7FFF;
    if (exponent == 0)
        significand &= ~0x8000000000000000ull;
    else
        significand |= 0x8000000000000000ull;
    return TExtended::FromBits(negative, exponent, significand);
}

// Where rounding is hard: range ends, the denormal boundary, ties, the
// double range's ends, the program's one-tenth constant.
const TExtended kBoundary[] = {
    TExtended::FromBits(false, 0x7FFE, ~0ull),                       // largest finite
    TExtended::FromBits(false, 0x7FFE, 0x8000000000000000ull),       // a power of two near the top
    TExtended::FromBits(false, 1, 0x8000000000000000ull),            // smallest normal
    TExtended::FromBits(false, 0, 0x7FFFFFFFFFFFFFFFull),            // largest denormal
    TExtended::FromBits(false, 0, 1),                                // smallest denormal
    TExtended::FromBits(false, 0, 3),                                // denormal, odd
    TExtended::FromBits(false, 16383, 0x8000000000000001ull),        // 1 + one step
    TExtended::FromBits(false, 16383, ~0ull),                        // 2 - one step
    TExtended::FromBits(false, 16383 - 4, 0xCCCCCCCCCCCCCCCDull),    // one tenth
    TExtended::FromBits(false, 16383 + 1023, ~0ull),                 // above the largest double
    TExtended::FromBits(false, 16383 + 1023, 0xFFFFFFFFFFFFF800ull), // the largest double
    TExtended::FromBits(false, 16383 + 1023, 0xFFFFFFFFFFFFFC00ull), // its rounding tie
    TExtended::FromBits(false, 16383 - 1022, 0x8000000000000000ull), // smallest normal double
    TExtended::FromBits(false, 16383 - 1075, 0x8000000000000000ull), // half the smallest double
    TExtended::FromBits(false, 16383 - 1075, 0x8000000000000001ull), // just above that
    TExtended::FromBits(false, 16383 + 52, 0x8000000000000400ull),   // 2^52 + 1/2 in doubles
    TExtended::FromBits(false, 16383 + 63, ~0ull),                   // 2^64 - 1
    TExtended::FromBits(false, 16383 - 1, 0x8000000000000000ull),    // one half
    TExtended::FromBits(false, 16383 + 1, 0xA000000000000000ull),    // 5 / 2
    TExtended::FromBits(false, 0x7FFF, 0x8000000000000000ull),       // infinity
    TExtended::FromBits(true, 0x7FFF, 0xC000000000000000ull),        // the default NaN
    TExtended::FromBits(false, 0, 0),
};

TExtended Operand(TReader& in) {
    const std::uint8_t kind = in.Byte();
    TExtended x;
    switch (kind % 6) {
    case 0: {
        const std::uint64_t bits = in.Word(8);
        double d = 0;
        std::memcpy(&d, &bits, sizeof d);
        x = TExtended::FromDouble(d);
        break;
    }
    case 1:
        x = TExtended::FromInt(static_cast<std::int64_t>(in.Word(8)));
        break;
    case 2: {
        const std::uint64_t sig = in.Word(8);
        const auto se = static_cast<std::uint16_t>(in.Word(2));
        x = Canonical((se & 0x8000) != 0, se, sig);
        break;
    }
    case 3: {
        // A boundary value, nudged by up to a few steps in its last bits.
        const TExtended base = kBoundary[in.Byte() % (sizeof kBoundary / sizeof kBoundary[0])];
        const int nudge = static_cast<std::int8_t>(in.Byte()) % 4;
        x = Canonical((kind & 0x80) != 0, base.Exponent(),
                      base.Significand() + static_cast<std::uint64_t>(nudge));
        break;
    }
    case 4: {
        // Exponent near a boundary of the extended or the double range.
        static const int kCentres[] = {0,     1, 16383 - 1074, 16383 - 1022, 16383, 16383 + 1023,
                                       0x7FFE};
        const int centre = kCentres[in.Byte() % 7];
        const int exponent = centre + static_cast<std::int8_t>(in.Byte()) % 70;
        if (exponent < 0 || exponent > 0x7FFE)
            return TExtended::FromBits(false, 1, 0x8000000000000000ull);
        x = Canonical((kind & 0x80) != 0, static_cast<std::uint16_t>(exponent), in.Word(8));
        break;
    }
    default:
        x = TExtended::FromInt(static_cast<std::int8_t>(in.Byte()));
        break;
    }
    return x;
}

#if RECT_HAVE_X87
std::string Show(TExtended x) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%c%04x:%016llx", x.Negative() ? '-' : '+', x.Exponent(),
                  static_cast<unsigned long long>(x.Significand()));
    return buf;
}

void Same(const char* op, TExtended a, TExtended b, TExtended soft, long double hard) {
    const TExtended want = FromLong(hard);
    const bool same = (soft.IsNaN() && want.IsNaN()) ||
                      (soft.Negative() == want.Negative() && soft.Exponent() == want.Exponent() &&
                       soft.Significand() == want.Significand());
    if (!same)
        FuzzFail(op, Show(a) + " , " + Show(b) + " -> " + Show(soft) + " want " + Show(want));
}

void SameDouble(const char* op, TExtended a, double soft, double hard) {
    std::uint64_t s = 0, h = 0;
    std::memcpy(&s, &soft, 8);
    std::memcpy(&h, &hard, 8);
    if (s != h && !(std::isnan(soft) && std::isnan(hard)))
        FuzzFail(op, Show(a));
}

// volatile operands keep the compiler from folding or reordering the x87
// operations; each one rounds under the control word at 64 bits.
void Check(TExtended a, TExtended b) {
    volatile long double x = ToLong(a);
    volatile long double y = ToLong(b);
    Same("add", a, b, a + b, x + y);
    Same("sub", a, b, a - b, x - y);
    Same("mul", a, b, a * b, x * y);
    Same("div", a, b, a / b, x / y);
    Same("round to integer", a, b, a.RoundToInteger(), std::nearbyintl(x));
    Same("negate", a, b, -a, -x);
    Same("abs", a, b, a.Abs(), std::fabs(x));
    SameDouble("to double", a, a.ToDouble(), static_cast<double>(x));
    const long double lx = x, ly = y;
    const bool compares[] = {a == b, a != b, a<b, a <= b, a> b, a >= b};
    const bool wants[] = {lx == ly, lx != ly, lx<ly, lx <= ly, lx> ly, lx >= ly};
    for (int i = 0; i < 6; ++i)
        if (compares[i] != wants[i])
            FuzzFail("compare", Show(a) + " , " + Show(b) + " op " + std::to_string(i));
    if (!a.IsNaN() && !a.IsInf() && std::fabs(lx) < 0x1p63L &&
        a.ToInt64() != static_cast<std::int64_t>(lx))
        FuzzFail("to integer", Show(a));
    // The conversions in: every double and every 64-bit integer is exact.
    const double d = b.ToDouble();
    Same("from double", b, b, TExtended::FromDouble(d), static_cast<long double>(d));
    const std::int64_t n = static_cast<std::int64_t>(b.Significand() ^ (b.Exponent() * 0x9E37ull));
    Same("from integer", b, b, TExtended::FromInt(n), static_cast<long double>(n));
}
#endif

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzProcessSetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TReader in(data, size);
    // Operand pairs until the input runs out; the first pair always runs.
    do {
        const TExtended a = Operand(in);
        const TExtended b = Operand(in);
#if RECT_HAVE_X87
        Check(a, b);
        CheckFpuIntact();
#else
        (void)a;
        (void)b;
#endif
    } while (!in.Empty());
    return 0;
}
