// TExtended on the cases where the 80-bit rounding is hard: ties at the 64th
// bit, the denormal boundary, the ends of the range, the program's one-tenth
// constant, products of doubles near the largest double, and the rounding to
// a double. Each row holds the x87 unit's answer, so every processor checks
// the same bits; on x87 machines the row is also recomputed by the hardware.
#include "CoreFixture.h"

#include "share/Extended.h"
#include "tests/support/X87Bits.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>

namespace {

class ExtendedTest : public CoreTest {};

// Builds a value from raw parts: the exponent is biased by 16383 and bit 63 of the significand is
// the explicit integer bit, so E(0, 16383, 0x8000000000000000) is 1. Taking the exponent as int
// lets the rows write offsets such as 16383 - 64; the cast keeps only 16 bits, so the sum must
// stay within 0 to 0x7FFF.
constexpr TExtended E(bool negative, int exponent, std::uint64_t significand) {
    return TExtended::FromBits(negative, static_cast<std::uint16_t>(exponent), significand);
}
// Exact, since a double's 53 significant bits fit in 64. A literal passed here has already been
// rounded to a double, which is why the one-tenth constant is spelled with E instead of D(0.1).
TExtended D(double v) {
    return TExtended::FromDouble(v);
}
// Fills the Want column of the d rows, which is not read there, and serves as plain zero in the
// comparisons. It stays above kRows because objects in one source file are initialised in order of
// definition and the table copies it.
const TExtended Z;

struct Row {
    // Names the row in a failure message through SCOPED_TRACE.
    const char* Name;
    char Op; // + - * / , r: round to integer, d: round to a double
    // B is ignored for r and d; those rows pass D(0) to fill the place.
    TExtended A, B;
    // Rounding is to nearest with ties to even. In 1 + 2^-64 the last bit of the significand
    // weighs 2^-63, so the addend is exactly half a step: 0x8000000000000000 is even and stays,
    // while 0x8000000000000001 goes up to 0x8000000000000002.
    TExtended Want;         // ops other than d
    // A double keeps 53 of the 64 bits, so the low 11 are rounded away and 0x400 is exactly half a
    // step. A significand ending in 400 therefore falls back to 0x3ff0000000000000, and one ending
    // in C00 rises to 0x3ff0000000000002.
    std::uint64_t WantBits; // d: the double's bits
};

// The d rows must be handled before this call: a letter other than the four operators lands in the
// default branch and is rounded to an integer.
TExtended Apply(const Row& row) {
    switch (row.Op) {
    case '+':
        return row.A + row.B;
    case '-':
        return row.A - row.B;
    case '*':
        return row.A * row.B;
    case '/':
        return row.A / row.B;
    default:
        return row.A.RoundToInteger();
    }
}

// Prints the fields in the order E takes them, so a failing value can be carried back into a row:
// 1 shows as +3fff:8000000000000000. That is 22 characters and the terminator, well within the
// buffer.
std::string Show(TExtended x) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%c%04x:%016llx", x.Negative() ? '-' : '+', x.Exponent(),
                  static_cast<unsigned long long>(x.Significand()));
    return buf;
}

// Comparing bit patterns tells -0.0 from 0.0, which == treats as equal. The copy through memcpy
// avoids reading a double through a pointer of another type.
std::uint64_t Bits(double d) {
    std::uint64_t u = 0;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

#if RECT_HAVE_X87
// The same operation on the x87 unit, under the control word set by InitFpu.
TExtended Hardware(const Row& row) {
    // volatile forces the operands to be loaded at run time; otherwise the compiler could fold the
    // operation itself and the processor would never be asked.
    volatile long double x = ToLong(row.A);
    volatile long double y = ToLong(row.B);
    switch (row.Op) {
    case '+':
        return FromLong(x + y);
    case '-':
        return FromLong(x - y);
    case '*':
        return FromLong(x * y);
    case '/':
        return FromLong(x / y);
    default:
        // nearbyintl follows the current rounding mode, so the halves go to even only while the
        // control word selects rounding to nearest: 2.5 gives 2 and 3.5 gives 4.
        return FromLong(std::nearbyintl(x));
    }
}
#endif

// clang-format off
const Row kRows[] = {
    {"tie at bit 64 stays even", '+', E(0, 16383, 0x8000000000000000), E(0, 16383 - 64, 0x8000000000000000), E(0, 0x3fff, 0x8000000000000000), 0},
    {"tie at bit 64 rounds up to even", '+', E(0, 16383, 0x8000000000000001), E(0, 16383 - 64, 0x8000000000000000), E(0, 0x3fff, 0x8000000000000002), 0},
    {"just above the tie rounds up", '+', E(0, 16383, 0x8000000000000000), E(0, 16383 - 64, 0x8000000000000001), E(0, 0x3fff, 0x8000000000000001), 0},
    {"tie below one, into the upper binade", '-', E(0, 16383, 0x8000000000000000), E(0, 16383 - 65, 0x8000000000000000), E(0, 0x3fff, 0x8000000000000000), 0},
    {"far smaller operand only sticks", '-', E(0, 16383, 0x8000000000000000), E(0, 16383 - 200, 0x8000000000000000), E(0, 0x3fff, 0x8000000000000000), 0},
    {"sum carries into the next binade", '+', E(0, 16383, 0xFFFFFFFFFFFFFFFF), E(0, 16383 - 64, 0x8000000000000000), E(0, 0x4000, 0x8000000000000000), 0},
    {"cancellation is exact", '-', E(0, 16383, 0x8000000000000001), E(0, 16383, 0x8000000000000000), E(0, 0x3fc0, 0x8000000000000000), 0},
    {"x - x is +0", '-', D(-3.5), D(-3.5), E(0, 0x0000, 0x0000000000000000), 0},
    {"-0 + -0 is -0", '+', D(-0.0), D(-0.0), E(1, 0x0000, 0x0000000000000000), 0},
    {"product tie at bit 64", '*', E(0, 16383, 0x8000000000000001), E(0, 16383, 0xFFFFFFFFFFFFFFFF), E(0, 0x4000, 0x8000000000000000), 0},
    {"product of odd significands", '*', E(0, 16383, 0xFFFFFFFFFFFFFFFF), E(0, 16383, 0xFFFFFFFFFFFFFFFF), E(0, 0x4000, 0xfffffffffffffffe), 0},
    {"one tenth times ten", '*', E(0, 16379, 0xCCCCCCCCCCCCCCCD), D(10.0), E(0, 0x3fff, 0x8000000000000000), 0},
    {"one tenth times a double", '*', E(0, 16379, 0xCCCCCCCCCCCCCCCD), D(0.30000000000000004), E(0, 0x3ff9, 0xf5c28f5c28f5cccd), 0},
    {"ten divided into one", '/', D(1.0), D(10.0), E(0, 0x3ffb, 0xcccccccccccccccd), 0},
    {"a third", '/', D(1.0), D(3.0), E(0, 0x3ffd, 0xaaaaaaaaaaaaaaab), 0},
    {"quotient in the lower binade", '/', E(0, 16383, 0x8000000000000000), E(0, 16383, 0xFFFFFFFFFFFFFFFF), E(0, 0x3ffe, 0x8000000000000001), 0},
    {"quotient of all-ones by one above one", '/', E(0, 16383, 0xFFFFFFFFFFFFFFFF), E(0, 16383, 0x8000000000000001), E(0, 0x3fff, 0xfffffffffffffffd), 0},
    {"half of the smallest normal is denormal", '/', E(0, 1, 0x8000000000000000), D(2.0), E(0, 0x0000, 0x4000000000000000), 0},
    {"denormal quotient rounds up into the normal range", '/', E(0, 1, 0xFFFFFFFFFFFFFFFF), D(2.0), E(0, 0x0001, 0x8000000000000000), 0},
    {"denormal product rounds up into the normal range", '*', E(0, 1, 0xFFFFFFFFFFFFFFFF), D(0.5), E(0, 0x0001, 0x8000000000000000), 0},
    {"half the smallest denormal ties to zero", '/', E(0, 0, 1), D(2.0), E(0, 0x0000, 0x0000000000000000), 0},
    {"one and a half denormal steps tie to two", '*', E(0, 0, 1), D(1.5), E(0, 0x0000, 0x0000000000000002), 0},
    {"three halves of a step above the tie", '*', E(0, 0, 3), D(0.5), E(0, 0x0000, 0x0000000000000002), 0},
    {"largest denormal plus the smallest", '+', E(0, 0, 0x7FFFFFFFFFFFFFFF), E(0, 0, 1), E(0, 0x0001, 0x8000000000000000), 0},
    {"denormal times large", '*', E(0, 0, 0x123456789), E(0, 16383 + 100, 0x8000000000000000), E(0, 0x0046, 0x91a2b3c480000000), 0},
    {"product far below the denormals is zero", '*', E(0, 1, 0x8000000000000000), E(1, 16383 - 100, 0x8000000000000000), E(1, 0x0000, 0x0000000000000000), 0},
    {"largest finite plus half a step overflows", '+', E(0, 0x7FFE, 0xFFFFFFFFFFFFFFFF), E(0, 0x7FFE - 64, 0x8000000000000000), E(0, 0x7fff, 0x8000000000000000), 0},
    {"largest finite plus less than half a step", '+', E(0, 0x7FFE, 0xFFFFFFFFFFFFFFFF), E(0, 0x7FFE - 65, 0xFFFFFFFFFFFFFFFF), E(0, 0x7ffe, 0xffffffffffffffff), 0},
    {"largest finite doubled is infinite", '*', E(0, 0x7FFE, 0xFFFFFFFFFFFFFFFF), D(2.0), E(0, 0x7fff, 0x8000000000000000), 0},
    {"largest finite negated product", '*', E(0, 0x7FFE, 0x8000000000000000), D(-2.0), E(1, 0x7fff, 0x8000000000000000), 0},
    {"quotient overflows", '/', E(0, 0x7FFE, 0x8000000000000000), D(0.25), E(0, 0x7fff, 0x8000000000000000), 0},
    {"division by zero is infinite", '/', D(-1.0), D(0.0), E(1, 0x7fff, 0x8000000000000000), 0},
    {"zero by zero is NaN", '/', D(0.0), D(0.0), E(1, 0x7fff, 0xc000000000000000), 0},
    {"DBL_MAX squared stays finite", '*', D(1.7976931348623157e308), D(1.7976931348623157e308), E(0, 0x47fe, 0xfffffffffffff000), 0},
    {"DBL_MAX times 1+2^-52", '*', D(1.7976931348623157e308), D(1.0000000000000002), E(0, 0x43ff, 0x8000000000000400), 0},
    {"DBL_MAX times ten stays finite", '*', D(1.7976931348623157e308), D(10.0), E(0, 0x4402, 0x9ffffffffffffb00), 0},
    {"round 2.5 to even", 'r', D(2.5), D(0), E(0, 0x4000, 0x8000000000000000), 0},
    {"round 3.5 to even", 'r', D(3.5), D(0), E(0, 0x4001, 0x8000000000000000), 0},
    {"round -0.5 to -0", 'r', D(-0.5), D(0), E(1, 0x0000, 0x0000000000000000), 0},
    {"round just above a half", 'r', E(0, 16382, 0x8000000000000001), D(0), E(0, 0x3fff, 0x8000000000000000), 0},
    {"round 2^63 - 1/2", 'r', E(0, 16383 + 62, 0xFFFFFFFFFFFFFFFF), D(0), E(0, 0x403e, 0x8000000000000000), 0},
    {"round 99999999999999.98", 'r', D(99999999999999.98), D(0), E(0, 0x402d, 0xb5e620f480000000), 0},
    {"to double: tie rounds to even", 'd', E(0, 16383, 0x8000000000000400), D(0), Z, 0x3ff0000000000000},
    {"to double: tie rounds up to even", 'd', E(0, 16383, 0x8000000000000C00), D(0), Z, 0x3ff0000000000002},
    {"to double: just above the tie", 'd', E(0, 16383, 0x8000000000000401), D(0), Z, 0x3ff0000000000001},
    {"to double: into the next binade", 'd', E(0, 16383, 0xFFFFFFFFFFFFFC00), D(0), Z, 0x4000000000000000},
    {"to double: the largest double", 'd', E(0, 16383 + 1023, 0xFFFFFFFFFFFFF800), D(0), Z, 0x7fefffffffffffff},
    {"to double: below the overflow tie", 'd', E(0, 16383 + 1023, 0xFFFFFFFFFFFFFBFF), D(0), Z, 0x7fefffffffffffff},
    {"to double: the overflow tie", 'd', E(0, 16383 + 1023, 0xFFFFFFFFFFFFFC00), D(0), Z, 0x7ff0000000000000},
    {"to double: beyond the range", 'd', E(1, 16383 + 2000, 0x8000000000000000), D(0), Z, 0xfff0000000000000},
    {"to double: subnormal", 'd', E(0, 16383 - 1050, 0xABCDEF0123456789), D(0), Z, 0x0000000001579bde},
    {"to double: subnormal tie to even", 'd', E(0, 16383 - 1074, 0xC000000000000000), D(0), Z, 0x0000000000000002},
    {"to double: half the smallest ties to zero", 'd', E(0, 16383 - 1075, 0x8000000000000000), D(0), Z, 0x0000000000000000},
    {"to double: above half the smallest", 'd', E(0, 16383 - 1075, 0x8000000000000001), D(0), Z, 0x0000000000000001},
    {"to double: up into the normal doubles", 'd', E(0, 16383 - 1023, 0xFFFFFFFFFFFFFFFF), D(0), Z, 0x0010000000000000},
    {"to double: extended denormal is zero", 'd', E(1, 0, 0x7FFFFFFFFFFFFFFF), D(0), Z, 0x8000000000000000},
};
// clang-format on

bool SameBits(TExtended a, TExtended b) {
    // Stricter than == on zeros, where +0 and -0 must differ, and usable on NaN, which is unequal
    // to itself under ==. The zero by zero row depends on this to match its sign and payload.
    return a.Negative() == b.Negative() && a.Exponent() == b.Exponent() &&
           a.Significand() == b.Significand();
}

TEST_F(ExtendedTest, HardCasesGiveTheX87Bits) {
    // The checks are EXPECT, not ASSERT, so one bad row does not hide the rows after it.
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.Name);
        if (row.Op == 'd') {
            EXPECT_EQ(Bits(row.A.ToDouble()), row.WantBits);
#if RECT_HAVE_X87
            volatile long double x = ToLong(row.A);
            // The cast rounds the 80-bit value to a double in hardware. A failure marked "recorded
            // bits" means that the table disagrees with the processor, whatever TExtended gave.
            EXPECT_EQ(Bits(static_cast<double>(x)), row.WantBits) << "recorded bits";
#endif
            // Without this a d row would go on to Apply, be rounded to an integer and be compared
            // with the unused Want.
            continue;
        }
        const TExtended got = Apply(row);
        EXPECT_TRUE(SameBits(got, row.Want)) << Show(got) << " want " << Show(row.Want);
#if RECT_HAVE_X87
        EXPECT_TRUE(SameBits(Hardware(row), row.Want)) << "recorded bits";
#endif
    }
}

TEST_F(ExtendedTest, ConversionsInAreExact) {
    // The list mixes signed zeros, both ends of the normal range and subnormals. The round trip
    // must lose nothing, and comparing through Bits also catches a lost sign on -0.0.
    const double doubles[] = {0.0,     -0.0,         1.0,     -2.5,         0.1,
                              DBL_MAX, -DBL_MAX,     DBL_MIN, DBL_TRUE_MIN, 3 * DBL_TRUE_MIN,
                              1e-310,  123456789.125};
    for (const double d : doubles) {
        SCOPED_TRACE(d);
        EXPECT_EQ(Bits(TExtended::FromDouble(d).ToDouble()), Bits(d));
    }
    // The smallest subnormal double, 2^-1074, is a normal extended value: the 15-bit exponent
    // reaches far lower, so the single bit moves up to bit 63 and the exponent field becomes 16383
    // - 1074 = 15309.
    EXPECT_TRUE(SameBits(TExtended::FromDouble(DBL_TRUE_MIN), E(0, 16383 - 1074, 1ull << 63)));
    // The magnitude 2^63 does not fit a signed 64-bit integer, so a conversion that simply negated
    // its argument would overflow here.
    EXPECT_TRUE(SameBits(TExtended::FromInt(INT64_MIN), E(1, 16383 + 63, 1ull << 63)));
    // 2^63 - 1 has 63 one bits. Normalising shifts them left by one, which leaves bit 0 clear and
    // lowers the exponent to 62.
    EXPECT_TRUE(SameBits(TExtended::FromInt(INT64_MAX), E(0, 16383 + 62, ~0ull << 1)));
    EXPECT_TRUE(SameBits(TExtended::FromInt(-10), D(-10.0)));
    EXPECT_EQ(TExtended::FromInt(-1234567).ToInt64(), -1234567);
    EXPECT_EQ(D(-2.75).ToInt64(), -2); // toward zero
}

TEST_F(ExtendedTest, ComparisonsFollowIeee) {
    const TExtended nan = D(0.0) / D(0.0);
    EXPECT_TRUE(nan.IsNaN());
    EXPECT_FALSE(nan == nan);
    EXPECT_TRUE(nan != nan);
    // NaN is unordered, so both comparisons must be false; >= therefore cannot be written as the
    // negation of <.
    EXPECT_FALSE(nan < D(1.0) || nan >= D(1.0));
    // These two differ under SameBits but must be equal as numbers.
    EXPECT_TRUE(D(0.0) == D(-0.0));
    // For negative values the larger magnitude is the smaller number, so the order of the
    // exponents has to be reversed.
    EXPECT_TRUE(D(-1.0) < D(-0.5));
    EXPECT_TRUE(E(0, 0, 1) > Z);                            // a denormal
    // These are neighbours: exponent fields 0 and 1 share the same scale, so only the significands
    // 2^63 and 2^63 - 1 separate them.
    EXPECT_TRUE(E(0, 1, 1ull << 63) > E(0, 0, ~0ull >> 1)); // across the boundary
    // The right side is the most negative finite value; infinity sorts beyond it through its
    // exponent field 0x7FFF.
    EXPECT_TRUE(D(-INFINITY) < E(1, 0x7FFE, ~0ull));
    EXPECT_TRUE(D(5e12) <= D(5e12));
    EXPECT_TRUE((D(1.0) / D(0.0)).IsInf());
}

} // namespace
