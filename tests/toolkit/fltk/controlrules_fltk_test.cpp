// The shared control table (tests/toolkit/shared/ControlRuleTable.h) against
// the FLTK backend in a real window of this process, on the display of
// with-xvfb.sh: the steps through the toolkit interface, each typed key
// through FLTK's own event dispatch with the keysym and text the X server
// would report, the posted messages through FLTK's loop. Every wait polls
// with a bound.
// GoogleTest first: the X headers define None as a macro.
#include <gtest/gtest.h>

#include "FltkWait.h"
#include "tests/toolkit/shared/ControlRuleTable.h"
#include "toolkit/fltk/FltkPeer.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <memory>
#include <string>

namespace {

class FltkControlRules : public ::testing::TestWithParam<controlrules::Row> {
  protected:
    void SetUp() override {
        if (!e2e::HaveDisplay())
            GTEST_SKIP() << "no X display: run under tests/e2e/with-xvfb.sh";
        scene_ = std::make_unique<controlrules::Scene>(tk::CreateBackend());
        fl_ = e2e::ShowTableWindow(scene_->Window());
        ASSERT_NE(fl_, nullptr) << "the table's window never became viewable";
    }
    void TearDown() override {
        if (scene_)
            scene_->Window().Destroy();
        Fl::flush();
    }

    // One typed letter or digit as the X server reports it.
    static void Type(char ch) {
        char text[2] = {ch, 0};
        Fl::e_keysym = static_cast<unsigned char>(ch);
        Fl::e_state = 0;
        Fl::e_text = text;
        Fl::e_length = 1;
        Fl::handle(FL_KEYBOARD, Fl::first_window());
        static char empty[] = "";
        Fl::e_text = empty;
        Fl::e_length = 0;
    }

    std::unique_ptr<controlrules::Scene> scene_;
    Fl_Window* fl_ = nullptr;
};

TEST_P(FltkControlRules, HearsAndAnswersAsTheRowSays) {
    const controlrules::Row& row = GetParam();
    SCOPED_TRACE(row.name);
    ASSERT_EQ(scene_->Begin(row), "");
    for (const char* p = row.typed; *p; ++p) {
        ASSERT_NE(scene_->Focused(), nullptr) << "nothing has the focus to type into";
        Type(*p);
    }
    scene_->PostEnd();
    // What the X server sends back (focus, mapping) may come after the marker.
    EXPECT_TRUE(
        e2e::PumpFltkUntil([&] { return scene_->Posted() && scene_->Log() == row.heard; }, 5.0));
    EXPECT_EQ(scene_->Log(), row.heard);
    EXPECT_EQ(scene_->Read(row), row.answers);
    scene_->End();
}

std::string RowName(const ::testing::TestParamInfo<controlrules::Row>& p) {
    return "row" + std::to_string(p.index);
}

INSTANTIATE_TEST_SUITE_P(Table, FltkControlRules, ::testing::ValuesIn(controlrules::Rows()),
                         RowName);

} // namespace
