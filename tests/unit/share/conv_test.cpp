// Number <-> text, digit for digit, including where the program's running
// scale differs from a correctly rounded parse.
#include "CoreFixture.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

class ConvTest : public CoreTest {};

struct ReadRow {
    std::string Text;
    double Read;
    const char* Printed;
};

TEST_F(ConvTest, StrToRealReadsAndPrintsBack) {
    const ReadRow rows[] = {
        {"", 0, "0"},
        {"0", 0, "0"},
        {"1", 1, "1"},
        {"-2.5", -2.5, "-2.5"},
        {"0.001", 0.001, "0.001"},
        {"12,5", 125, "125"},
        {"0,001", 1, "1"},
        {"1 000", 1000, "1000"},
        {"+5", 5, "5"},
        {"--5", -5, "-5"},
        {"5-", 5, "5"},
        {"-", 0, "0"},
        {"-.5", -0.5, "-0.5"},
        {"2.5.7", 2.5, "2.5"},
        {"1E-3", 0.001, "0.001"},
        {"1.5e2", 150, "150"},
        {"1e2.5", 100, "100"},
        {"1e", 1, "1"},
        {"1e 5", 1, "1"},
        {"1e+5", 100000, "100000"},
        {"e5", 0, "0"},
        {"12abc", 12, "12"},
        {"abc", 0, "0"},
        {"12 \xC2", 12, "12"}, // "12 В": Cyrillic bytes are skipped
        {"3.14159265358979323846", 3.141592653589793, "3.14159265358979"},
        {"1e-400", 0, "0"},
        {"1e-4932", 0, "0"},
        {"0e4932", 0, "0"},
        // The running scale ends one unit in the last place above the
        // nearest double; strtod would give 0.3 and 1e-6 exactly.
        {"0.3", 0.30000000000000004, "0.3"},
        {"0.000001", 1.0000000000000002e-6, "0.000001"},
        // The weight of a fractional digit is a double, a tenth of the one
        // before: subnormal from the 308th place, 0 from the 324th, so later
        // digits add nothing, whatever the exponent.
        {"0." + std::string(410, '0') + "1e3081", 0, "0"},
        {"-0." + std::string(600, '0') + "3e4000", -0.0, "0"},
        // The 321st place weighs 9.98e-322, not 1e-321.
        {"0." + std::string(320, '0') + "7e330", 6986088232.1952257, "6986088232.19523"},
    };
    for (const ReadRow& row : rows) {
        SCOPED_TRACE("text: " + row.Text.substr(0, 40));
        const double read = StrToReal(row.Text);
        EXPECT_EQ(read, row.Read);
        if (row.Printed) {
            EXPECT_EQ(RealToStr(read), row.Printed);
        }
    }
    EXPECT_NE(StrToReal("0.3"), 0.3); // not the correctly rounded double
    // 309 digits within the range read without a fault.
    const double big = StrToReal("1" + std::string(308, '0'));
    EXPECT_GT(big, 9.99e307);
    EXPECT_EQ(RealToStr(big), "1" + std::string(308, '0'));
    // So do the printed texts just below the top of the range, although the
    // reader rounds at each of their 309 digits.
    for (int last = 225; last <= 231; ++last) {
        const std::string text = "179769313486" + std::to_string(last) + std::string(294, '0');
        SCOPED_TRACE(text.substr(0, 16));
        EXPECT_EQ(RealToStr(StrToReal(text)), text);
    }
}

TEST_F(ConvTest, StrToRealFaultsWithOverflow) {
    const std::string rows[] = {
        "1e309",
        "-1e309",
        "1e-5000",
        "1e-4933",
        "1e4933",
        "0e5000",       // the power is formed even for a zero mantissa
        "1e4932",       // the power is fine, the double is not
        "1e2147483648", // the exponent wraps to -2^31
        std::string(310, '1'),
        std::string(309, '9'),
        "2.5" + std::string(400, '0') + "e308",
        "0.00001e-5000",
        "99e4931", // the extended product itself leaves the range
    };
    for (const std::string& text : rows) {
        SCOPED_TRACE("text: " + text.substr(0, 40));
        const auto fault = CatchFault([&] { (void)StrToReal(text); });
        ASSERT_TRUE(fault.has_value());
        EXPECT_EQ(fault->ErrorKind, kKindOverflow);
        EXPECT_EQ(fault->Message, "Floating point overflow");
        EXPECT_NE(fault->Address, nullptr);
    }
}

TEST_F(ConvTest, StrToRealReadsMegabyteTexts) {
    const std::size_t mb = std::size_t{1} << 20;
    EXPECT_EQ(StrToReal(std::string(mb, '0') + "1"), 1.0);
    EXPECT_EQ(StrToReal("0." + std::string(mb, '0') + "1"), 0.0);
    EXPECT_EQ(StrToReal(std::string(mb, 'x') + "7"), 7.0);
    EXPECT_EQ(StrToReal("1e" + std::string(mb, '0') + "5"), 100000.0);
    const auto fault = CatchFault([&] { (void)StrToReal(std::string(mb, '9')); });
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->ErrorKind, kKindOverflow);
}

struct PrintRow {
    double Value;
    std::string Text;
};

TEST_F(ConvTest, RealToStrPrintsFifteenDigitsWithoutExponent) {
    const PrintRow rows[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {2200, "2200"},
        {12345.678, "12345.678"},
        {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1234567890123460"},
        {0.9999999999999999, "1"},
        {99999999999999.98, "100000000000000"},
        // Rounded at 14 digits first, which already reaches 10^14 here: the
        // printer stops there instead of giving 15 nines.
        {999999999999995.0, "1000000000000000"},
        {999999999999999.0, "1000000000000000"},
        {999999999999994.0, "999999999999994"},
        {0.999999999999995, "1"},
        {0.999999999999994, "0.999999999999994"},
        {6.02e23, "602000000000000000000000"},
        {1e-5, "0.00001"},
        {0.1 + 0.2, "0.3"},
        {1e20, "100000000000000000000"},
        {1e-20, "0.00000000000000000001"},
        {-2.5, "-2.5"},
        {-1234567890123456.0, "-1234567890123460"},
        {5e12, "5000000000000"},
        {1e13, "10000000000000"},
        {std::numeric_limits<double>::max(), "179769313486232" + std::string(294, '0')},
        {5e-324, "0." + std::string(323, '0') + "494065645841247"},
        {-5e-324, "-0." + std::string(323, '0') + "494065645841247"},
    };
    for (const PrintRow& row : rows) {
        SCOPED_TRACE(testing::Message() << "value: " << row.Value);
        EXPECT_EQ(RealToStr(row.Value).view(), row.Text);
    }
}

TEST_F(ConvTest, RealToStrGivesDefinedTextsForNonFiniteValues) {
    EXPECT_EQ(RealToStr(std::numeric_limits<double>::infinity()), "INF");
    EXPECT_EQ(RealToStr(-std::numeric_limits<double>::infinity()), "-INF");
    EXPECT_EQ(RealToStr(std::numeric_limits<double>::quiet_NaN()), "NAN");
}

TEST_F(ConvTest, StrToIntStopsAtTheFirstOtherCharacterAndWraps) {
    const struct {
        const char* Text;
        std::int32_t Value;
    } rows[] = {
        {"", 0},
        {"12.7", 12},
        {" 12", 0},
        {"+7x", 7},
        {"-", 0},
        {"+", 0},
        {"-12", -12},
        {"2147483647", 2147483647},
        {"2147483648", std::numeric_limits<std::int32_t>::min()},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"4294967296", 0},
        {"99999999999", 1215752191},
        {"+-5", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Text);
        EXPECT_EQ(StrToInt(row.Text), row.Value);
    }
}

TEST_F(ConvTest, IntToStr) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(42), "42");
    EXPECT_EQ(IntToStr(-42), "-42");
    EXPECT_EQ(IntToStr(2147483647), "2147483647");
    EXPECT_EQ(IntToStr(std::numeric_limits<std::int32_t>::min()), "-2147483648");
}

TEST_F(ConvTest, PowerOfTenInExtendedPrecision) {
    const TExtended one = TExtended::FromInt(1);
    const TExtended ten = TExtended::FromInt(10);
    EXPECT_EQ(PowerOfTen(0), one);
    EXPECT_EQ(PowerOfTen(1), ten);
    EXPECT_EQ(PowerOfTen(-1), one / ten);
    // Exact: 5^27 fits the 64-bit significand.
    EXPECT_EQ(PowerOfTen(27),
              TExtended::FromInt(1000000000000000000) * TExtended::FromInt(1000000000));
    EXPECT_FALSE(PowerOfTen(4932).IsInf());
    EXPECT_GT(PowerOfTen(-4932), TExtended());
    for (const std::int32_t e : {4933, -4933, 5000, -5000, std::numeric_limits<std::int32_t>::max(),
                                 std::numeric_limits<std::int32_t>::min()}) {
        SCOPED_TRACE(e);
        const auto fault = CatchFault([&] { (void)PowerOfTen(e); });
        ASSERT_TRUE(fault.has_value());
        EXPECT_EQ(fault->ErrorKind, kKindOverflow);
    }
}

TEST_F(ConvTest, RoundToDoubleFaultsWhenTheResultLeavesTheRange) {
    // One tenth in extended precision (the reader's constant).
    EXPECT_EQ(RoundToDouble(TExtended::FromBits(false, 16379, 0xCCCCCCCCCCCCCCCDull)), 0.1);
    EXPECT_EQ(RoundToDouble(PowerOfTen(-400)), 0.0); // underflow is silent
    // An extended value beyond the double range, or one that already
    // overflowed the extended range, never reaches a double.
    for (const TExtended value : {PowerOfTen(309), -PowerOfTen(309),
                                  TExtended::FromDouble(std::numeric_limits<double>::infinity())}) {
        const auto fault = CatchFault([value] { (void)RoundToDouble(value); });
        ASSERT_TRUE(fault.has_value());
        EXPECT_EQ(fault->ErrorKind, kKindOverflow);
    }
}

} // namespace
