/*
 * Checks the table of window controls, kLayout, as data, without opening a window. The tests walk
 * the table for unique names, tab order and the grid of edit fields, and look up entries by name
 * to compare their texts byte for byte. The order of the table matters as well as its contents,
 * because it sets the tab order.
 */
#include "app/Layout.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Edges that merely touch do not overlap: a field at 285 with width 90 ends at 375, and a control
// starting at 375 is clear of it.
bool Overlap(const TLayoutEntry& a, const TLayoutEntry& b) {
    return a.Left < b.Left + b.Width && b.Left < a.Left + a.Width && a.Top < b.Top + b.Height &&
           b.Top < a.Top + a.Height;
}

TEST(LayoutTest, NamesAreUniqueAndFoundByName) {
    std::set<std::string> names;
    for (const TLayoutEntry& e : kLayout) {
        EXPECT_TRUE(names.insert(e.Name).second) << e.Name;
        // Comparing addresses, not names, proves that the look-up answers the table's own entry
        // and not a copy or a namesake.
        EXPECT_EQ(FindLayoutEntry(e.Name), &e);
    }
    EXPECT_EQ(FindLayoutEntry("NoSuchControl"), nullptr);
    EXPECT_EQ(FindLayoutEntry("MainForm"), nullptr); // the window is not a control of itself
}

TEST(LayoutTest, FocusableControlsInTableOrderAreTheTabOrder) {
    std::vector<std::string> focusable;
    for (const TLayoutEntry& e : kLayout)
        if (e.Kind == TLayoutKind::Edit || e.Kind == TLayoutKind::Button)
            focusable.push_back(e.Name);
    EXPECT_EQ(focusable,
              (std::vector<std::string>{"EditRipple", "EditFrequency", "EditCurrent", "EditVoltage",
                                        "ButtonCalc", "EditCapacitance", "EditDiodeCurrent",
                                        "EditDiodeVoltage", "EditCapacitorVoltage"}));
}

TEST(LayoutTest, InputAndOutputRowsLineUp) {
    // Inputs at x = 285, outputs at x = 700, rows at y = 140, 200, 260, 320.
    const std::set<int> rows{140, 200, 260, 320};
    for (const TLayoutEntry& e : kLayout) {
        if (e.Kind != TLayoutKind::Edit)
            continue;
        SCOPED_TRACE(e.Name);
        EXPECT_TRUE(e.Left == 285 || e.Left == 700);
        EXPECT_EQ(rows.count(e.Top), 1u);
        EXPECT_EQ(e.Width, 90);
        EXPECT_EQ(e.Height, 20);
        for (const TLayoutEntry& other : kLayout) {
            // Labels are exempt from the overlap check; the field itself is skipped because it
            // would overlap itself.
            if (&other != &e && other.Kind != TLayoutKind::Label) {
                EXPECT_FALSE(Overlap(e, other)) << other.Name;
            }
        }
    }
}

TEST(LayoutTest, CyrillicTextsAreWindows1251) {
    struct TCase {
        const char* Name;
        const char* Bytes;
    };
    // The expected texts are written as byte escapes, so the encoding of this source, whose
    // comments are UTF-8, cannot alter them.
    const TCase cases[] = {
        {"UnitVoltage", "\xC2"}, // Cyrillic capital В, not Latin B
        {"UnitCurrent", "\xC0"}, // Cyrillic capital А, not Latin A
        {"UnitDiodeCurrent", "\xC0"},
        {"UnitDiodeVoltage", "\xC2"},
        {"UnitCapacitorVoltage", "\xC2"},
        {"UnitCapacitance", "\xEC\xEA\xD4"},        // мкФ
        {"ButtonCalc", "\xD0\xE0\xF1\xF7\xB8\xF2"}, // Расчёт, with ё
        {"EditCapacitance", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Stops the test on a missing control, since the next line reads through the pointer.
        ASSERT_NE(FindLayoutEntry(c.Name), nullptr);
        EXPECT_STREQ(FindLayoutEntry(c.Name)->Text, c.Bytes);
    }
    // "Ёмкость" begins with the capital Ё.
    EXPECT_EQ(static_cast<unsigned char>(FindLayoutEntry("LabelCapacitance")->Text[0]), 0xA8);
    EXPECT_STREQ(FindLayoutEntry("LabelTitle")->Text, kMainFormCaption);
    EXPECT_EQ(FindLayoutEntry("LabelTitle")->Font.Charset, 204);
    EXPECT_STREQ(FindLayoutEntry("LabelTitle")->Font.Name, "Arial");
}

} // namespace
