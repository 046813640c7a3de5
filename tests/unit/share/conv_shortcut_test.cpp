// The shortcuts of StrToReal and RealToStr against the stepwise readings
// they replace: the same bits, or the same fault, on the texts and values
// where a shortcut has an edge, and on a fixed-seed sweep of random ones.
#include "CoreFixture.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

class ConvShortcutTest : public CoreTest {};

std::uint64_t BitsOf(double v) {
    std::uint64_t b = 0;
    std::memcpy(&b, &v, sizeof b);
    return b;
}
double FromBits(std::uint64_t b) {
    double v = 0;
    std::memcpy(&v, &b, sizeof v);
    return v;
}

// "same", or why not; a fault counts as a result of its own.
std::string CompareReading(const std::string& text) {
    const auto fast = CatchFault([&] { (void)StrToReal(text); });
    const auto step = CatchFault([&] { (void)StrToRealStepwise(text); });
    if (fast.has_value() != step.has_value())
        return fast ? "only the shortcut faulted" : "only the stepwise reading faulted";
    if (fast)
        return fast->Message == step->Message ? "same" : "different faults";
    const double a = StrToReal(text);
    const double b = StrToRealStepwise(text);
    if (BitsOf(a) != BitsOf(b))
        return "bits differ";
    return "same";
}

std::string ComparePrinting(double v) {
    const TStr fast = RealToStr(v);
    const TStr step = RealToStrStepwise(v);
    return fast == step.view() ? std::string("same") : fast.str() + " against " + step.str();
}

TEST_F(ConvShortcutTest, ReadingEdgesGiveTheStepwiseBits) {
    const std::string zeros330(330, '0');
    const std::string cases[] = {
        // The integer gathering: up to 2^53 exact, then the general steps.
        "9007199254740991",
        "9007199254740992",
        "9007199254740993",
        "9007199254740994",
        "9007199254740995",
        "90071992547409931",
        "18014398509481985",
        "18446744073709551615",
        "18446744073709551617",
        "123456789012345678901234567890",
        std::string(309, '9'), // faults
        "1" + std::string(308, '0'),
        // Digits around other bytes, which are skipped.
        "1 000 000",
        "12,5",
        "9007,199254740993",
        "-9007199254740993",
        "--5",
        "5-",
        "+5",
        // Fractions: one place, a few, and ties of the two roundings.
        "0.1",
        "0.3",
        "0.7",
        "314.75",
        "0.000001",
        "2.675",
        "1.005",
        "0.5",
        "0.25",
        "4503599627370495.5",
        "4503599627370496.5",
        "9007199254740992.5",
        "9007199254740993.5",
        "1.00000000000000011102230246251565404236316680908203125",
        "1.00000000000000011102230246251565404236316680908203124",
        "0.30000000000000004",
        "0.1234567890123456789012345678901234567890",
        "0.99999999999999999999999999999999",
        "999999999999999.99999999999999",
        // Weights far down: subnormal from the 308th place, 0 from the 324th.
        "0." + std::string(307, '0') + "1",
        "0." + std::string(315, '0') + "7",
        "0." + std::string(322, '0') + "9",
        "0." + zeros330 + "1",
        "12." + zeros330 + "55",
        // Exponents: in range, faulting, past the extended range.
        "1e308",
        "1.7976931348623157e308",
        "1.7976931348623159e308",
        "1e309",
        "1e-400",
        "1e-5000",
        "0e5000",
        "5e-324",
        "2.4703282292062328e-324",
        "1.5e2",
        "1e2.5",
        "1e",
        "e5",
        "9007199254740993e3",
        "0.1e1",
        "1.2.3e4",
        // Nothing to read.
        "",
        "-",
        ".",
        "abc",
        "\xC0\xE1",
    };
    for (const std::string& text : cases)
        EXPECT_EQ(CompareReading(text), "same") << text;
}

TEST_F(ConvShortcutTest, PrintingEdgesGiveTheStepwiseText) {
    const double cases[] = {
        1,
        10,
        0.1,
        0.3,
        1.0 / 3,
        2.0 / 3,
        438.186504439638,
        472.125,
        21.634,
        5e12,
        std::nextafter(5e12, 0.0),
        std::nextafter(5e12, 1e13),
        std::nextafter(1e13, 0.0),
        1e13,
        1e14,
        99999999999999.98,
        std::nextafter(1.0, 0.0),
        999999999999995,
        1234567890123456,
        6.02e23,
        1e-5,
        5e-324,
        std::numeric_limits<double>::min(),
        std::numeric_limits<double>::max(),
        0.30000000000000004,
        0.5,
        0.25,
        4503599627370497,
        // Products that fit in 64 bits for many steps, then must round.
        0.125,
        3.0517578125e-05,
        1099511627775.5,
        0.000244140625,
        -2.5,
        -0.0,
        0.0,
        -1e-300,
        std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(),
    };
    for (const double v : cases)
        EXPECT_EQ(ComparePrinting(v), "same") << v;
}

// Fixed seeds, so every run and every processor sees the same values.
TEST_F(ConvShortcutTest, RandomValuesAndTextsGiveTheStepwiseResults) {
    std::mt19937_64 random(20270101);
    int printed = 0, read = 0;
    for (int i = 0; i < 20000; ++i) {
        // Any bits, and the same significand scaled into the shortcut's range.
        const std::uint64_t bits = random();
        const std::uint64_t scaled = (bits & 0x800FFFFFFFFFFFFFull) | ((0x3C0 + bits % 0x6A) << 52);
        for (const double v : {FromBits(bits), FromBits(scaled)}) {
            const std::string verdict = ComparePrinting(v);
            if (verdict != "same")
                ADD_FAILURE() << "bits " << std::hex << BitsOf(v) << ": " << verdict;
            ++printed;
        }
    }
    const char alphabet[] = "0123456789012345678901234567890123456789..e-+, ";
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        const std::size_t length = 1 + random() % 40;
        for (std::size_t k = 0; k < length; ++k)
            text.push_back(alphabet[random() % (sizeof alphabet - 1)]);
        const std::string verdict = CompareReading(text);
        if (verdict != "same")
            ADD_FAILURE() << "\"" << text << "\": " << verdict;
        ++read;
        // Design points as a batch holds them: two decimals, then more.
        const std::string point = std::to_string(random() % 40000) + "." +
                                  std::to_string(random() % 100000000000000000ull);
        EXPECT_EQ(CompareReading(point), "same") << point;
    }
    EXPECT_EQ(printed, 40000);
    EXPECT_EQ(read, 20000);
}

} // namespace
