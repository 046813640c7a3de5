// The shared key-rule table (tests/toolkit/shared/KeyRuleTable.h) against the
// recording platform: the keys go in through its inspector, one row at a
// time, once with the character riding on the key (as FLTK and the page
// report it) and once with the character after the key (as Win32 does).
#include "tests/toolkit/shared/KeyRuleTable.h"
#include "toolkit/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

namespace {

using tk::headless::HeadlessBackend;

class HeadlessKeyRules : public ::testing::TestWithParam<keyrules::Row> {
  protected:
    void SetUp() override { b.Reset(); }
    void TearDown() override { b.Reset(); }
    HeadlessBackend& b = HeadlessBackend::Get(); // the user and the log
    tk::Backend& toolkit = tk::CreateBackend();  // what the components see
};

void RunRow(HeadlessBackend& b, tk::Backend& toolkit, const keyrules::Row& row,
            bool characterAfterKey) {
    keyrules::Scene scene(toolkit);
    scene.Window().SetVisible(true);
    tk::Control* start = scene.Find(row.start);
    ASSERT_NE(start, nullptr);
    start->SetFocus();
    ASSERT_TRUE(start->Focused());
    scene.Begin(row);
    for (const keyrules::Key& k : row.keys) {
        tk::Control* target = toolkit.FocusedControl();
        tk::Control& to = target ? *target : scene.Window();
        if (characterAfterKey)
            b.PressKeyThenChar(to, k.vk, k.ch, k.shift);
        else
            b.PressKey(to, k.vk, k.ch, k.shift);
    }
    EXPECT_EQ(scene.Log(), row.expected);
}

TEST_P(HeadlessKeyRules, LeavesTheExpectedLog) {
    SCOPED_TRACE(GetParam().name);
    RunRow(b, toolkit, GetParam(), false);
}

TEST_P(HeadlessKeyRules, LeavesTheExpectedLogWithTheCharacterAfterTheKey) {
    SCOPED_TRACE(GetParam().name);
    RunRow(b, toolkit, GetParam(), true);
}

std::string RowName(const ::testing::TestParamInfo<keyrules::Row>& p) {
    return "row" + std::to_string(p.index);
}

INSTANTIATE_TEST_SUITE_P(Table, HeadlessKeyRules, ::testing::ValuesIn(keyrules::Rows()), RowName);

} // namespace
