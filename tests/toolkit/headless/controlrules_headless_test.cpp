// The shared control table (tests/toolkit/shared/ControlRuleTable.h) against
// the recording platform: the steps through the toolkit interface, the typing
// through its inspector, the posted messages through its loop.
#include "tests/toolkit/shared/ControlRuleTable.h"
#include "toolkit/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

namespace {

using tk::headless::HeadlessBackend;

class HeadlessControlRules : public ::testing::TestWithParam<controlrules::Row> {
  protected:
    void SetUp() override { b.Reset(); }
    void TearDown() override { b.Reset(); }
    HeadlessBackend& b = HeadlessBackend::Get(); // the user and the log
    tk::Backend& toolkit = tk::CreateBackend();  // what the components see
};

TEST_P(HeadlessControlRules, HearsAndAnswersAsTheRowSays) {
    const controlrules::Row& row = GetParam();
    SCOPED_TRACE(row.name);
    controlrules::Scene scene(toolkit);
    scene.Window().SetVisible(true);
    ASSERT_EQ(scene.Begin(row), "");
    for (const char* p = row.typed; *p; ++p) {
        tk::Control* target = toolkit.FocusedControl();
        ASSERT_NE(target, nullptr) << "nothing has the focus to type into";
        const char ch = *p;
        const std::int32_t vk = ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch;
        b.PressKey(*target, vk, ch);
    }
    scene.PostEnd();
    toolkit.App().Run();
    EXPECT_TRUE(scene.Posted());
    EXPECT_EQ(scene.Log(), row.heard);
    EXPECT_EQ(scene.Read(row), row.answers);
    scene.End();
}

std::string RowName(const ::testing::TestParamInfo<controlrules::Row>& p) {
    return "row" + std::to_string(p.index);
}

INSTANTIATE_TEST_SUITE_P(Table, HeadlessControlRules, ::testing::ValuesIn(controlrules::Rows()),
                         RowName);

} // namespace
