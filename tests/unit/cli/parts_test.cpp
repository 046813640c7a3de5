// Standard parts: the decimal comparison at the edges of each step, every
// series and list, and the refusals.
#include "../share/CoreFixture.h"

#include "cli/Parts.h"

#include <string>

namespace {

using PartsTest = CoreTest;

// Needs are passed as decimal text and compared digit by digit in effect: 6800 is met by 6800, but
// 6800.00000000001 already takes the next E6 step, 10000. The steps repeat in every decade, so
// 99.9 goes on to 100 and 0.00681 to 0.01. Large and small values are written out in full, without
// an exponent.
TEST_F(PartsTest, ESeriesPicksTheSmallestValueAtOrAbove) {
    const struct {
        TESeries Series;
        const char* Need;
        const char* Value; // "" when there is none
    } rows[] = {
        {TESeries::E6, "6634.8195329087", "6800"},
        {TESeries::E6, "6800", "6800"},
        {TESeries::E6, "6800.00000000001", "10000"},
        {TESeries::E6, "6799.99999999999", "6800"},
        {TESeries::E6, "1", "1"},
        {TESeries::E6, "1.00000000000001", "1.5"},
        {TESeries::E6, "0.0068", "0.0068"},
        {TESeries::E6, "0.00681", "0.01"},
        {TESeries::E6, "0.333333333333333", "0.47"},
        {TESeries::E6, "99.9", "100"},
        {TESeries::E3, "2.3", "4.7"},
        {TESeries::E3, "4.71", "10"},
        {TESeries::E12, "6634.8195329087", "6800"},
        {TESeries::E12, "5307.85562632696", "5600"},
        {TESeries::E12, "8.21", "10"},
        {TESeries::E24, "5307.85562632696", "5600"},
        {TESeries::E24, "1.95", "2"},
        {TESeries::E24, "9.11", "10"},
        {TESeries::E24, "2.9", "3"},
        {TESeries::E6, "602000000000000000000000", "680000000000000000000000"},
        {TESeries::E6, "0.00000000000000000001", "0.00000000000000000001"},
        {TESeries::E6, "0", ""},
        {TESeries::E6, "-5307.85562632696", ""},
        {TESeries::E6, "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Need);
        const TPartChoice c = PickESeries(row.Series, row.Need);
        EXPECT_EQ(c.Value, row.Value);
        // The right side is true when a value is expected. A choice therefore has either a value
        // or a reason in Why, never both and never neither.
        EXPECT_EQ(c.Why.empty(), *row.Value != 0);
    }
}

// Unlike the E series these lists end. A need equal to a class is met by it, the smallest excess
// moves to the next one (500.000000000001 to 550), and a need above the last class has no value. A
// small positive need gets the lowest class, as 0.39 gets 6.3; zero and negative needs get none.
TEST_F(PartsTest, RatedListsPickTheSmallestClassAtOrAbove) {
    const struct {
        TRatedList List;
        const char* Need;
        const char* Value;
    } rows[] = {
        {TRatedList::CapacitorVoltage, "15.6", "16"},
        {TRatedList::CapacitorVoltage, "0.39", "6.3"},
        {TRatedList::CapacitorVoltage, "6.3", "6.3"},
        {TRatedList::CapacitorVoltage, "6.30000000000001", "10"},
        {TRatedList::CapacitorVoltage, "315", "315"},
        {TRatedList::CapacitorVoltage, "403", "450"},
        {TRatedList::CapacitorVoltage, "500", "500"},
        {TRatedList::CapacitorVoltage, "500.000000000001", "550"},
        {TRatedList::CapacitorVoltage, "585", "630"},
        {TRatedList::CapacitorVoltage, "630", "630"},
        {TRatedList::CapacitorVoltage, "630.000000000001", ""},
        {TRatedList::DiodeVoltage, "18", "50"},
        {TRatedList::DiodeVoltage, "465", "600"},
        {TRatedList::DiodeVoltage, "1000", "1000"},
        {TRatedList::DiodeVoltage, "1001", "1200"},
        {TRatedList::DiodeVoltage, "1500", "1600"},
        {TRatedList::DiodeVoltage, "1600.00000000001", ""},
        {TRatedList::DiodeVoltage, "-18", ""},
        {TRatedList::DiodeCurrent, "1.45", "1.5"},
        {TRatedList::DiodeCurrent, "0.725", "1"},
        {TRatedList::DiodeCurrent, "0.0001", "0.5"},
        {TRatedList::DiodeCurrent, "2.9", "3"},
        {TRatedList::DiodeCurrent, "50", "50"},
        {TRatedList::DiodeCurrent, "145", ""},
        {TRatedList::DiodeCurrent, "0", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Need);
        const TPartChoice c = PickRated(row.List, row.Need);
        EXPECT_EQ(c.Value, row.Value);
        EXPECT_EQ(c.Why.empty(), *row.Value != 0);
    }
    // The three refusals differ in their reason, and the first one names the end of the list that
    // was searched, here 50 for the diode current.
    EXPECT_EQ(PickRated(TRatedList::DiodeCurrent, "145").Why,
              "the requirement is above the largest value, 50");
    EXPECT_EQ(PickRated(TRatedList::DiodeCurrent, "0").Why, "the requirement is zero");
    EXPECT_EQ(PickRated(TRatedList::DiodeVoltage, "-1").Why, "the requirement is negative");
}

// 700 / 0.7 is 1000.0000000000001 as a double: as printed it is 1000, and
// 1000 is what a buyer needs, not 1500.
TEST_F(PartsTest, CapacitanceRequirementIsThePrintedQuotient) {
    // The need is Minimum / (1 - Tolerance / 100): a part that may be 20 % low has to be 5307.86 /
    // 0.8 = 6634.82 so that it still holds the minimum. The sign is kept, so -100 at 50 gives
    // -200. 1.7e308 / 0.5 does not fit a double and gives an empty text, for which PickESeries has
    // no value.
    const struct {
        double Minimum, Tolerance;
        const char* Need;
    } rows[] = {
        {5307.85562632696, 20, "6634.8195329087"},
        {5307.85562632696, 0, "5307.85562632696"},
        {700, 30, "1000"},
        {329, 30, "470"},
        {0, 20, "0"},
        {-100, 50, "-200"},
        {1.7e308, 50, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Need);
        EXPECT_EQ(CapacitanceRequirement(row.Minimum, row.Tolerance), row.Need);
    }
    // The result is plain decimal text even at this size, a 1 and 308 zeros, in the form that
    // PickESeries takes.
    EXPECT_EQ(CapacitanceRequirement(1e308, 0), "1" + std::string(308, '0'));
    // The two functions chained as text. Rounding the quotient before the comparison keeps it on
    // the 1000 step; the raw double lies just above it and would be sent on to the next.
    EXPECT_EQ(PickESeries(TESeries::E6, CapacitanceRequirement(700, 30)).Value, "1000");
}

// Names must match exactly: a small letter, a space at the end or the bare number gives no series,
// and so does a series that is not among the four.
TEST_F(PartsTest, SeriesNames) {
    EXPECT_EQ(ParseESeries("E3"), TESeries::E3);
    EXPECT_EQ(ParseESeries("E6"), TESeries::E6);
    EXPECT_EQ(ParseESeries("E12"), TESeries::E12);
    EXPECT_EQ(ParseESeries("E24"), TESeries::E24);
    for (const char* bad : {"E5", "e6", "E48", "", "E6 ", "6"})
        EXPECT_FALSE(ParseESeries(bad).has_value()) << bad;
}

} // namespace
