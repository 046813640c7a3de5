// The shared key-rule table (tests/toolkit/shared/KeyRuleTable.h) against the FLTK
// backend in a real window of this process, on the display of with-xvfb.sh:
// each key goes through FLTK's own event dispatch with the keysym, state and
// text the X server would report for it. Every wait polls with a bound.
// GoogleTest first: the X headers define None as a macro.
#include <gtest/gtest.h>

#include "FltkWait.h"
#include "tests/toolkit/shared/KeyRuleTable.h"
#include "toolkit/fltk/FltkPeer.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <functional>
#include <string>

namespace {

// The X keysym of a virtual key of the table.
int KeysymOf(std::int32_t vk) {
    switch (vk) {
    case tk::vk::Tab:
        return FL_Tab;
    case tk::vk::Return:
        return FL_Enter;
    case tk::vk::Escape:
        return FL_Escape;
    case tk::vk::Left:
        return FL_Left;
    case tk::vk::Up:
        return FL_Up;
    case tk::vk::Right:
        return FL_Right;
    case tk::vk::Down:
        return FL_Down;
    default:
        return vk >= 'A' && vk <= 'Z' ? vk - 'A' + 'a' : vk; // letters, digits, Space
    }
}

class FltkKeyRules : public ::testing::TestWithParam<keyrules::Row> {
  protected:
    void SetUp() override {
        if (!e2e::HaveDisplay())
            GTEST_SKIP() << "no X display: run under tests/e2e/with-xvfb.sh";
        scene_ = std::make_unique<keyrules::Scene>(tk::CreateBackend());
        fl_ = e2e::ShowTableWindow(scene_->Window());
        ASSERT_NE(fl_, nullptr) << "the table's window never became viewable";
    }
    void TearDown() override {
        if (scene_)
            scene_->Window().Destroy();
        Fl::flush();
    }

    // One key press as the X server reports it.
    void Press(const keyrules::Key& k) {
        std::string text = k.ch ? std::string(1, k.ch) : std::string();
        Fl::e_keysym = KeysymOf(k.vk);
        Fl::e_state = (k.shift & tk::ks::Shift) ? FL_SHIFT : 0;
        Fl::e_text = text.data();
        Fl::e_length = static_cast<int>(text.size());
        Fl::handle(FL_KEYBOARD, fl_);
        static char empty[] = "";
        Fl::e_text = empty;
        Fl::e_length = 0;
        Fl::e_state = 0;
    }

    std::unique_ptr<keyrules::Scene> scene_;
    Fl_Window* fl_ = nullptr;
};

TEST_P(FltkKeyRules, LeavesTheExpectedLog) {
    const keyrules::Row& row = GetParam();
    SCOPED_TRACE(row.name);
    tk::Control* start = scene_->Find(row.start);
    ASSERT_NE(start, nullptr);
    start->SetFocus();
    ASSERT_TRUE(e2e::PumpFltkUntil([&] { return start->Focused(); }));
    scene_->Begin(row);
    // FLTK handles each key, and the focus moves it causes, before it returns.
    for (const keyrules::Key& k : row.keys)
        Press(k);
    EXPECT_EQ(scene_->Log(), row.expected);
}

std::string RowName(const ::testing::TestParamInfo<keyrules::Row>& p) {
    return "row" + std::to_string(p.index);
}

INSTANTIATE_TEST_SUITE_P(Table, FltkKeyRules, ::testing::ValuesIn(keyrules::Rows()), RowName);

} // namespace
