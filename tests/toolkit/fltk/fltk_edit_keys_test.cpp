// The FLTK backend's edit box in a real window of this process, on the display
// of with-xvfb.sh: key presses go through FLTK's own event dispatch, as the X
// server's would, and pixels come back from the window. A character without a
// key code of its own still reaches the key and character handlers and the
// text; the box keeps its whole frame while its text changes; labels and paint
// boxes never take the focus. Every wait polls with a bound; none sleeps blindly.
// GoogleTest first: the X headers define None as a macro.
#include <gtest/gtest.h>

#include "FltkWait.h"
#include "toolkit/fltk/FltkPeer.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

// 0xRRGGBB of every pixel of a rectangle of the window, rows top-down.
struct Shot {
    int w = 0, h = 0;
    std::vector<std::uint32_t> px;
    std::uint32_t At(int x, int y) const { return px[static_cast<std::size_t>(y * w + x)]; }
};

Shot Grab(::Window xid, int x, int y, int w, int h) {
    Shot s{w, h, {}};
    XImage* img = XGetImage(fl_display, xid, x, y, static_cast<unsigned>(w),
                            static_cast<unsigned>(h), AllPlanes, ZPixmap);
    if (!img)
        return s;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            s.px.push_back(static_cast<std::uint32_t>(XGetPixel(img, i, j) & 0xFFFFFFu));
    XDestroyImage(img);
    return s;
}

// The two outer rings of a box: where every frame FLTK draws for it lies.
std::vector<std::uint32_t> Frame(const Shot& s) {
    std::vector<std::uint32_t> out;
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x)
            if (x < 2 || y < 2 || x >= s.w - 2 || y >= s.h - 2)
                out.push_back(s.At(x, y));
    return out;
}

constexpr std::uint32_t kFace = 0xF0F0F0; // the window's button-face background
constexpr int kKeysymCyrillicVe = 0x6f7;  // "В": no Latin key, no virtual-key code
constexpr int kKeysymGreekLambda = 0x7eb; // outside Windows-1251

class FltkEditKeys : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!e2e::HaveDisplay())
            GTEST_SKIP() << "no X display: run under tests/e2e/with-xvfb.sh";
        tk::Backend& b = tk::CreateBackend();
        window_ = b.NewWindow(nullptr, "Keys");
        window_->SetPosition(40, 40);
        window_->SetSize(400, 160);
        window_->EnableTabNavigation();
        for (int i = 0; i < 3; ++i) {
            tk::Edit* e = b.NewEdit(*window_, false, false);
            e->SetPosition(10 + 120 * i, 20);
            e->SetSize(90, 20);
            edits_.push_back(e);
        }
        label_ = b.NewLabel(*window_, "caption");
        label_->SetPosition(10, 60);
        label_->SetSize(90, 20);
        picture_ = b.NewPaintBox(*window_);
        picture_->SetPosition(130, 60);
        picture_->SetSize(90, 40);
        last_ = b.NewEdit(*window_, false, false);
        last_->SetPosition(250, 60);
        last_->SetSize(90, 20);
        // As the calculator's base does for tab order 0: every control a tab stop.
        for (tk::Control* c : std::vector<tk::Control*>{label_, picture_})
            c->SetTabStop(true);
        // The frames the program chooses: sunken edge, single-line border, static edge.
        edits_[1]->SetCtl3D(false);
        edits_[2]->SetExStyle(tk::wsx::StaticEdge);
        fl_ = tk::fltk::WindowWidget(window_->GetHandle());
        window_->SetVisible(true);
        xid_ = fl_xid(fl_);
        ASSERT_TRUE(e2e::PumpFltkUntil([&] {
            XWindowAttributes a{};
            return XGetWindowAttributes(fl_display, xid_, &a) && a.map_state == IsViewable &&
                   Grab(xid_, 2, 2, 1, 1).px == std::vector<std::uint32_t>{kFace};
        }));
        XSetInputFocus(fl_display, xid_, RevertToParent, CurrentTime);
    }
    void TearDown() override {
        if (window_)
            window_->Destroy();
        Fl::flush();
    }

    // One key press as the X server reports it: keysym and the UTF-8 it types.
    void Press(int keysym, const std::string& utf8) {
        std::string text = utf8;
        Fl::e_keysym = keysym;
        Fl::e_state = 0;
        Fl::e_text = text.data();
        Fl::e_length = static_cast<int>(text.size());
        Fl::handle(FL_KEYBOARD, fl_);
        static char empty[] = "";
        Fl::e_text = empty;
        Fl::e_length = 0;
    }
    void Flushed() {
        Fl::flush();
        XSync(fl_display, False);
    }
    Shot GrabBox(const tk::Control& c) {
        return Grab(xid_, c.Left(), c.Top(), c.Width(), c.Height());
    }
    bool Focus(tk::Control& c) {
        c.SetFocus();
        return e2e::PumpFltkUntil([&] { return c.Focused(); });
    }

    tk::Window* window_ = nullptr;
    std::vector<tk::Edit*> edits_;
    tk::Label* label_ = nullptr;
    tk::PaintBox* picture_ = nullptr;
    tk::Edit* last_ = nullptr;
    Fl_Window* fl_ = nullptr;
    ::Window xid_ = 0;
};

TEST_F(FltkEditKeys, ACharacterWithoutAKeyCodeReachesTheHandlersAndTheText) {
    tk::Edit* e = edits_[0];
    ASSERT_TRUE(Focus(*e));
    std::vector<std::int32_t> keys;
    std::string chars;
    e->SetOnKeyDown([&](tk::Control&, std::int32_t& key, std::uint32_t) { keys.push_back(key); });
    e->SetOnChar([&](tk::Control&, char& ch, std::uint32_t) { chars += ch; });
    Press('1', "1");
    Press('2', "2");
    Press(' ', " ");
    Press(kKeysymCyrillicVe, "\xD0\x92");
    Press(kKeysymGreekLambda, "\xCE\xBB");
    EXPECT_EQ(e->GetText(), "12 \xC2?");
    EXPECT_EQ(chars, "12 \xC2?");
    EXPECT_EQ(keys,
              (std::vector<std::int32_t>{'1', '2', tk::vk::Space, tk::vk::Packet, tk::vk::Packet}));
    // Only a handler setting the key to 0 consumes it, and its character with it.
    e->SetOnKeyDown([](tk::Control&, std::int32_t& key, std::uint32_t) {
        if (key == tk::vk::Packet)
            key = 0;
    });
    Press(kKeysymCyrillicVe, "\xD0\x92");
    Press('5', "5");
    EXPECT_EQ(e->GetText(), "12 \xC2?5");
}

TEST_F(FltkEditKeys, TheFrameStaysWholeWhileTheTextChanges) {
    for (tk::Edit* e : edits_) {
        SCOPED_TRACE(e->Left());
        Flushed();
        const std::vector<std::uint32_t> before = Frame(GrabBox(*e));
        ASSERT_FALSE(before.empty());
        EXPECT_NE(std::count(before.begin(), before.end(), kFace),
                  static_cast<std::ptrdiff_t>(before.size()))
            << "no frame drawn at all";
        ASSERT_TRUE(Focus(*e));
        for (const char* ch : {"1", "2", ",", "5"}) {
            Press(ch[0], ch);
            Flushed();
            EXPECT_EQ(Frame(GrabBox(*e)), before) << "after typing " << ch;
        }
        EXPECT_EQ(e->GetText(), "12,5");
        e->SetText("15.6"); // the program's own change
        Flushed();
        EXPECT_EQ(Frame(GrabBox(*e)), before) << "after the program set the text";
    }
}

TEST_F(FltkEditKeys, TabSkipsLabelsAndPaintBoxesAndClicksLeaveTheFocus) {
    const std::vector<tk::Control*> order{edits_[0], edits_[1], edits_[2], last_};
    ASSERT_TRUE(Focus(*order.front()));
    for (std::size_t i = 1; i <= order.size(); ++i) {
        Press(FL_Tab, "\t");
        tk::Control* want = order[i % order.size()];
        EXPECT_TRUE(e2e::PumpFltkUntil([&] { return want->Focused(); })) << "stop " << i;
    }
    Fl::e_state = FL_SHIFT;
    Fl::e_keysym = FL_Tab;
    Fl::handle(FL_KEYBOARD, fl_);
    Fl::e_state = 0;
    EXPECT_TRUE(e2e::PumpFltkUntil([&] { return last_->Focused(); })) << "Shift+Tab";
    for (tk::Control* c : std::vector<tk::Control*>{label_, picture_}) {
        SCOPED_TRACE(c->Left());
        c->SetFocus();
        Fl::e_x = c->Left() + 5;
        Fl::e_y = c->Top() + 5;
        Fl::e_keysym = FL_Button + FL_LEFT_MOUSE;
        Fl::handle(FL_PUSH, fl_);
        Fl::handle(FL_RELEASE, fl_);
        Fl::wait(0.0);
        EXPECT_TRUE(last_->Focused());
        EXPECT_FALSE(c->Focused());
    }
}

} // namespace
