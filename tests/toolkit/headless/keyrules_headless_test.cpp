// The shared key-rule table (tests/toolkit/shared/KeyRuleTable.h) against the
// headless double: the keys go in through its inspector, one row at a time.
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

TEST_P(HeadlessKeyRules, LeavesTheExpectedLog) {
    const keyrules::Row& row = GetParam();
    SCOPED_TRACE(row.name);
    keyrules::Scene scene(toolkit);
    scene.Window().SetVisible(true);
    tk::Control* start = scene.Find(row.start);
    ASSERT_NE(start, nullptr);
    start->SetFocus();
    ASSERT_TRUE(start->Focused());
    scene.Begin(row);
    for (const keyrules::Key& k : row.keys) {
        tk::Control* target = toolkit.FocusedControl();
        b.PressKey(target ? *target : scene.Window(), k.vk, k.ch, k.shift);
    }
    EXPECT_EQ(scene.Log(), row.expected);
}

std::string RowName(const ::testing::TestParamInfo<keyrules::Row>& p) {
    return "row" + std::to_string(p.index);
}

INSTANTIATE_TEST_SUITE_P(Table, HeadlessKeyRules, ::testing::ValuesIn(keyrules::Rows()), RowName);

} // namespace
