// What the FLTK backend tells a window manager, checked on plain X windows of
// the display of with-xvfb.sh (no manager needed): titles of several scripts
// read back through Xlib's own compound-text decoder, the frame hints for the
// style words, and the frame question answered with nothing when no manager
// runs.
// GoogleTest first: the X headers define None as a macro.
#include <gtest/gtest.h>

#include "Wait.h"
#include "toolkit/Toolkit.h"
#include "toolkit/fltk/FltkFrame.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <clocale>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace tk::fltk;

// One connection for all tests; a loaded server may refuse one for a moment.
Display* OpenDisplay() {
    Display* d = nullptr;
    e2e::WaitFor([&] { return (d = XOpenDisplay(nullptr)) != nullptr; }, 10.0);
    return d;
}

class FrameTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Xlib decodes compound text into UTF-8 only under a UTF-8 locale.
        std::setlocale(LC_CTYPE, "C.UTF-8");
        display_ = OpenDisplay();
    }
    static void TearDownTestSuite() {
        if (display_)
            XCloseDisplay(display_);
        display_ = nullptr;
    }
    void SetUp() override {
        d_ = display_;
        ASSERT_NE(d_, nullptr) << "no X display: run under tests/e2e/with-xvfb.sh";
        w_ = XCreateSimpleWindow(d_, DefaultRootWindow(d_), 0, 0, 10, 10, 0, 0, 0);
    }
    void TearDown() override {
        if (d_)
            XDestroyWindow(d_, w_);
    }

    // A text property decoded by Xlib, with the name of its type.
    std::string Decoded(const char* property, std::string& type) {
        XTextProperty p{};
        if (!XGetTextProperty(d_, w_, &p, XInternAtom(d_, property, False)) || !p.value)
            return "<missing>";
        char* name = XGetAtomName(d_, p.encoding);
        type = name ? name : "";
        if (name)
            XFree(name);
        char** list = nullptr;
        int count = 0;
        const int rc = Xutf8TextPropertyToTextList(d_, &p, &list, &count);
        XFree(p.value);
        // An empty property decodes to an empty list.
        std::string out = rc != Success ? "<undecodable>" : count > 0 && list ? list[0] : "";
        if (list)
            XFreeStringList(list);
        return out;
    }

    std::vector<long> Motif() {
        const Atom motif = XInternAtom(d_, "_MOTIF_WM_HINTS", False);
        Atom actual = 0;
        int format = 0;
        unsigned long n = 0, after = 0;
        unsigned char* data = nullptr;
        std::vector<long> out;
        if (XGetWindowProperty(d_, w_, motif, 0, 5, False, motif, &actual, &format, &n, &after,
                               &data) == Success &&
            data) {
            const auto* v = reinterpret_cast<const long*>(data);
            out.assign(v, v + n);
            XFree(data);
        }
        return out;
    }

    static inline Display* display_ = nullptr;
    Display* d_ = nullptr;
    ::Window w_ = 0;
};

struct TTitleCase {
    const char* Name;
    const char* Utf8;
    const char* Decoded; // what a compound-text reader gets back
};

const TTitleCase kTitles[] = {
    {"ASCII", "Calculator 2", "Calculator 2"},
    {"Cyrillic", "Расчёт выпрямителя", "Расчёт выпрямителя"},
    {"Latin-1", "Größe café", "Größe café"},
    {"Cyrillic and Latin-1 in turn", "Ёж é Ж ü № 5", "Ёж é Ж ü № 5"},
    {"neither set", "a → 電 ✓ б", "a → 電 ✓ б"},
    {"control characters dropped",
     "a\x01\x1B"
     "b\tc",
     "ab\tc"},
    {"malformed UTF-8 dropped", "x\xFF\xC3y", "xy"},
    {"empty", "", ""},
};

TEST_F(FrameTest, TheTitleReachesOldAndNewReaders) {
    for (const TTitleCase& c : kTitles) {
        SCOPED_TRACE(c.Name);
        WriteTitle(d_, w_, c.Utf8);
        for (const char* property : {"WM_NAME", "WM_ICON_NAME"}) {
            SCOPED_TRACE(property);
            std::string type;
            EXPECT_EQ(Decoded(property, type), c.Decoded);
            EXPECT_EQ(type, "COMPOUND_TEXT");
        }
        for (const char* property : {"_NET_WM_NAME", "_NET_WM_ICON_NAME"}) {
            SCOPED_TRACE(property);
            std::string type;
            EXPECT_EQ(Decoded(property, type), c.Utf8);
            EXPECT_EQ(type, "UTF8_STRING");
        }
    }
}

struct THintCase {
    const char* Name;
    std::uint32_t Style;
    long Functions;   // move 4, close 32, resize 2, minimise 8, maximise 16
    long Decorations; // border 2, resize handle 4, title 8, menu 16, minimise 32, maximise 64
    bool Fixed;       // minimum = maximum size
};

const THintCase kHints[] = {
    {"caption, menu and close only", tk::ws::Caption | tk::ws::SysMenu, 4 | 32, 2 | 8 | 16, true},
    {"a new window's style", tk::ws::OverlappedWindow, 4 | 32 | 2 | 8 | 16,
     2 | 8 | 16 | 32 | 64 | 4, false},
    {"minimise box on a fixed frame", tk::ws::Caption | tk::ws::SysMenu | tk::ws::MinimizeBox,
     4 | 32 | 8, 2 | 8 | 16 | 32, true},
    {"no title bar", 0, 4 | 32, 0, true},
};

TEST_F(FrameTest, TheFrameHintsFollowTheStyleWord) {
    for (const THintCase& c : kHints) {
        SCOPED_TRACE(c.Name);
        WriteFrameHints(d_, w_, FrameFunctionsOf(c.Style), 7, 9, 300, 200);
        const std::vector<long> m = Motif();
        ASSERT_EQ(m.size(), 5u);
        EXPECT_EQ(m[0], 1 | 2) << "functions and decorations given";
        EXPECT_EQ(m[1], c.Functions);
        EXPECT_EQ(m[2], c.Decorations);

        XSizeHints h{};
        long supplied = 0;
        ASSERT_TRUE(XGetWMNormalHints(d_, w_, &h, &supplied));
        EXPECT_TRUE(h.flags & USPosition);
        EXPECT_EQ(h.x, 7);
        EXPECT_EQ(h.y, 9);
        EXPECT_EQ(h.win_gravity, StaticGravity);
        EXPECT_EQ((h.flags & PMaxSize) != 0, c.Fixed);
        if (c.Fixed) {
            EXPECT_EQ(h.min_width, 300);
            EXPECT_EQ(h.max_width, 300);
            EXPECT_EQ(h.min_height, 200);
            EXPECT_EQ(h.max_height, 200);
        }
    }
}

TEST_F(FrameTest, WithoutAManagerNoFrameIsAskedFor) {
    ASSERT_FALSE(WindowManagerRunning(d_)) << "this test runs on a display without a manager";
    EXPECT_FALSE(
        RequestFrameExtents(d_, FrameFunctions{}, 917, 748, std::chrono::milliseconds(200)));
    EXPECT_FALSE(ReadFrameExtents(d_, w_));
}

} // namespace
