// FLTK's options without its preference files: once the backend has set them,
// consulting an option or building a widget reads and writes no file (FLTK
// 1.3 would otherwise create ~/.fltk and rewrite its preferences there), and
// the options hold FLTK's own defaults. Needs no display.
#include "toolkit/fltk/FltkPeer.h"

#include <FL/Fl.H>
#include <FL/Fl_Input.H>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;

struct TOptionRow {
    Fl::Fl_Option Option;
    bool On;
};

const TOptionRow kDefaults[] = {
    {Fl::OPTION_ARROW_FOCUS, false},  {Fl::OPTION_VISIBLE_FOCUS, true}, {Fl::OPTION_DND_TEXT, true},
    {Fl::OPTION_SHOW_TOOLTIPS, true}, {Fl::OPTION_FNFC_USES_GTK, true},
};

// One test: the options are read once per process, so the order is the point.
TEST(FltkOptions, HoldFltkDefaultsAndTouchNoPreferenceFile) {
    char dir[] = "/tmp/fltk-home.XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const fs::path home = dir;
    ASSERT_EQ(setenv("HOME", dir, 1), 0);

    tk::fltk::SkipFltkPreferences();
    for (const TOptionRow& row : kDefaults) {
        SCOPED_TRACE(static_cast<int>(row.Option));
        EXPECT_EQ(Fl::option(row.Option), row.On);
    }
    // Widgets consult the options when they are built and when they take keys.
    auto input = std::make_unique<Fl_Input>(0, 0, 100, 20);
    EXPECT_TRUE(Fl::visible_focus());
    input.reset();

    EXPECT_FALSE(fs::exists(home / ".fltk")) << "FLTK wrote its preferences under HOME";
    fs::remove_all(home);
}

} // namespace
