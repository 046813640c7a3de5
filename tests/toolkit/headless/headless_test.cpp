// The model on the recording platform, and the platform-neutral rules of the
// toolkit (tab order, docking, colours, packing): the controls' unit tests
// trust this pair to report as a platform does.
#include "toolkit/model/Colors.h"
#include "toolkit/model/Docking.h"
#include "toolkit/model/Faces.h"
#include "toolkit/model/Focus.h"
#include "toolkit/model/Keys.h"
#include "toolkit/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using tk::headless::HeadlessBackend;

// The fixture works one platform from two sides: b plays the user and reads what was recorded,
// while toolkit is the interface through which controls are made. HeadlessBackend::Get() hands
// every test the same backend object, so each test has to start from a reset state and leave one
// behind.
class Headless : public ::testing::Test {
  protected:
    void SetUp() override {
        // The reset comes before the window is made, since resetting starts the platform afresh
        // and control numbers count from 1 again.
        b.Reset();
        w = toolkit.NewWindow(nullptr, "Form");
    }
    void TearDown() override { b.Reset(); }

    // Every raw message a control receives, in order, as "id" or "id:cx,cy".
    void Watch(tk::Control& c, std::vector<std::string>& seen, bool consume = false) {
        // The handler keeps a reference to seen, so the vector has to outlive the control's use of
        // it. The returned value tells the toolkit whether the message was consumed; true stops
        // the default handling, such as erasing the background or closing.
        c.SetOnMessage([&seen, consume](tk::Control&, tk::Message& m, std::intptr_t&) {
            std::string s = std::to_string(m.id);
            // Only messages that propose a position carry pos; for the others it is null and the
            // id alone is noted.
            if (m.pos)
                s += ":" + std::to_string(m.pos->cx) + "," + std::to_string(m.pos->cy);
            seen.push_back(s);
            return consume;
        });
    }

    HeadlessBackend& b = HeadlessBackend::Get(); // the user and the log
    tk::Backend& toolkit = tk::CreateBackend();  // what the components see
    // Made anew in SetUp for each test. A test that calls Reset itself makes its own window
    // afterwards and leaves this one alone.
    tk::Window* w = nullptr;
};

// Two signed 16-bit values share one 32-bit number. The negative rows show that unpacking extends
// the sign, and 32767 with -32768 are the ends of the range.
TEST(Packing, PositionsRoundTripThroughTheWindowsLayout) {
    struct Row {
        std::int32_t x, y;
    } rows[] = {{0, 0}, {1, 2}, {-1, -2}, {32767, -32768}, {917, 748}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.x) + "," + std::to_string(r.y));
        const std::int32_t packed = tk::PackXY(r.x, r.y);
        EXPECT_EQ(tk::LowX(packed), r.x);
        EXPECT_EQ(tk::HighY(packed), r.y);
    }
    // x goes into the low word and y into the high one: 3 gives 0x0003, 2 gives 0x0002 above it.
    EXPECT_EQ(tk::PackXY(3, 2), 0x00020003);
}

// Plain values are in the Windows order, blue-green-red from the top, so 0x000000FF is red and
// comes back unchanged. The last row has its top byte set without being a known system colour; it
// resolves to black and not to its low 24 bits.
TEST(Colors, SystemColoursResolveAndRgbPassesThrough) {
    struct Row {
        tk::Color in, rgb;
    } rows[] = {
        {tk::sys::Window, 0xFFFFFF}, {tk::sys::BtnFace, 0xF0F0F0},
        {tk::sys::WindowText, 0},    {tk::sys::InfoBk, 0xE1FFFF},
        {tk::sys::InfoText, 0},      {0x000000FF, 0x0000FF},
        {0x00123456, 0x123456},      {0xFF0000FE, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.in);
        EXPECT_EQ(tk::core::ResolveColorValue(r.in), r.rgb);
    }
}

// The whole name has to match apart from case: "MS Sans Serif" is known, but the same name with a
// trailing space is not. An unknown name gives an empty face, while an empty name gives the
// default one.
TEST(Faces, WindowsFaceNamesGetTheirFreeFaceWhateverTheirCase) {
    struct Row {
        const char* windows;
        std::string_view face; // empty: left to the platform
    } rows[] = {
        {"MS Sans Serif", "Liberation Sans"},
        {"ms shell dlg 2", "Liberation Sans"},
        {"", "Liberation Sans"},
        {"Arial Narrow", "Liberation Sans Narrow"},
        {"VERDANA", "DejaVu Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier", "Liberation Mono"},
        {"Arial Black", ""},
        {"MS Sans Serif ", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.windows);
        EXPECT_EQ(tk::core::StandardFace(r.windows), r.face);
    }
}

// A negative height is the em size itself, so -13 gives 13. A positive one is the cell height,
// which includes leading, so 15 shrinks to 13, yet 1 stays 1 and does not drop to 0. Zero asks for
// the default, 11. INT32_MIN has no positive counterpart in 32 bits, so it ends at INT32_MAX.
TEST(Faces, HeightsFollowTheWindowsConvention) {
    struct Row {
        std::int32_t height, em;
    } rows[] = {
        {-13, 13}, {-1, 1}, {15, 13}, {16, 14}, {1, 1}, {0, 11}, {INT32_MIN, INT32_MAX},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.height);
        tk::FontSpec f;
        f.height = r.height;
        EXPECT_EQ(tk::core::EmPixels(f), r.em);
    }
}

// The three spaces after OK belong to the layout, as do the CRLF line ends; comparing the whole
// string catches a change in either.
TEST(MessageBoxText, HasTheWindowsCopyLayout) {
    EXPECT_EQ(tk::core::MessageBoxClipboardText("Cap", "Text"),
              "---------------------------\r\nCap\r\n---------------------------\r\nText\r\n"
              "---------------------------\r\nOK   \r\n---------------------------\r\n");
}

TEST_F(Headless, ResizeProposesTheSizeFirstAndMayBeChangedByTheHandler) {
    tk::Edit* e = toolkit.NewEdit(*w, false, false);
    e->SetPosition(10, 20);
    e->SetSize(90, 20);
    std::vector<std::string> seen;
    e->SetOnMessage([&](tk::Control&, tk::Message& m, std::intptr_t&) {
        seen.push_back(std::to_string(m.id));
        // The proposal is changed in place through m.pos, before the control takes it. With NoSize
        // set the call is a pure move, so the handler leaves cy alone; otherwise a move would turn
        // into a resize.
        if (m.id == tk::wm::WindowPosChanging && !(m.pos->flags & tk::swp::NoSize))
            m.pos->cy = 30; // a height link that answers with its own height
        return false;
    });
    e->SetSize(0, 50); // 0 keeps the width
    // The rectangle holds edges, not sizes: left 10 plus the kept width 90 is 100, and top 20 plus
    // the handler's 30 is 50. The 50 asked for as height is gone.
    EXPECT_EQ(e->Bounds(), (tk::Rect{10, 20, 100, 50}));
    EXPECT_EQ(seen, (std::vector<std::string>{"70", "5"})); // position-changing, then size
    seen.clear();
    e->SetPosition(1, 2);
    // The height of 30 from the earlier answer survives the move: 1 + 90 = 91 and 2 + 30 = 32.
    EXPECT_EQ(e->Bounds(), (tk::Rect{1, 2, 91, 32}));
    EXPECT_EQ(seen, (std::vector<std::string>{"70", "3"})); // size kept: only a move
    seen.clear();
    // Zero keeps a dimension, so this asks for no change at all, and then not even the
    // position-changing message is sent.
    e->SetSize(0, 0);
    EXPECT_TRUE(seen.empty());
}

TEST_F(Headless, SettingTheTextOfAnEditRaisesItsChangeNoticeAtOnce) {
    tk::Edit* e = toolkit.NewEdit(*w, false, false);
    std::vector<tk::Text> changes;
    // The handler reads the text back through the control, so the new text must already be in
    // place when the notice comes. Clearing the box counts as a change too.
    e->SetOnChange([&](tk::Control& c) { changes.push_back(c.GetText()); });
    e->SetText("12,5");
    e->SetText("");
    EXPECT_EQ(changes, (std::vector<tk::Text>{"12,5", ""}));
}

// Both ends of the range are clamped, not just the start. For {4, 10} the end 14 falls back to 6,
// which leaves length 2. For {-3, 2} the end is -1, so the result is an empty selection at 0 and
// not two characters.
TEST_F(Headless, SelectionIsClampedToTheText) {
    tk::Edit* e = toolkit.NewEdit(*w, false, false);
    e->SetText("abcdef");
    struct Row {
        std::int32_t start, length, wantStart, wantLength;
    } rows[] = {{1, 3, 1, 3}, {5, 0, 5, 0}, {9, 0, 6, 0}, {4, 10, 4, 2}, {-3, 2, 0, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.start) + "+" + std::to_string(r.length));
        e->SetSelection(r.start, r.length);
        EXPECT_EQ(e->SelStart(), r.wantStart);
        EXPECT_EQ(e->SelLength(), r.wantLength);
    }
}

TEST_F(Headless, TypingEditsAtTheCaretWithinTheLimits) {
    tk::Edit* e = toolkit.NewEdit(*w, false, false);
    int changes = 0;
    e->SetOnChange([&](tk::Control&) { ++changes; });
    b.Type(*e, "12x");
    // Backspace comes with its control character, as a real key press does. It removes the x and
    // counts as one change.
    b.PressKey(*e, tk::vk::Back, '\b');
    EXPECT_EQ(e->GetText(), "12");
    e->SetSelection(1, 0);
    b.Type(*e, ",");
    EXPECT_EQ(e->GetText(), "1,2");
    EXPECT_EQ(e->SelStart(), 2);
    e->SetMaxLength(3);
    b.Type(*e, "9");
    EXPECT_EQ(e->GetText(), "1,2"); // full: the key is dropped
    // A limit of 0 means no limit. Lifting it here leaves read-only as the only reason for the
    // next key to be refused.
    e->SetMaxLength(0);
    e->SetReadOnly(true);
    b.Type(*e, "9");
    EXPECT_EQ(e->GetText(), "1,2");
    // Three characters of "12x", the Backspace and the comma make five; the two refused keys raise
    // no notice.
    EXPECT_EQ(changes, 5);
}

// The editing rules a platform's edit box may lack: the model applies them
// unless the platform says its widget does (Win32's EDIT).
TEST_F(Headless, TheModelAppliesTheEditingRulesTheNativeBoxLacks) {
    struct Row {
        const char* name;
        // True when the platform claims to apply the editing rules itself, in which case the model
        // keeps out of the way. The recording platform enforces neither the limit nor the paste,
        // so the native rows show just what the model left undone: "123" under a limit of 2, and a
        // paste that adds nothing.
        bool native;
        std::int32_t limit;
        bool readOnly;
        const char* typed; // typed after "1"; ',' comes out as '.'
        const char* pasted;
        const char* text;
        // Counts the notices for typing and pasting only. A paste is one change however long it
        // is, and a dropped key or an empty paste is none.
        int changes;        // after the first SetText
        const char* logged; // a log line of the edit that must be there, or ""
    } rows[] = {
        {"a replaced character is typed by the model", false, 0, false, ",", "", "1.", 1,
         "ReplaceSelection ."},
        {"the native box types a replaced character itself", true, 0, false, ",", "", "1.", 1,
         "Typed 1."},
        {"a full box drops a printable key", false, 2, false, "23", "", "12", 1, "Typed 12"},
        {"a native full box is left to apply its limit", true, 2, false, "23", "", "123", 2, ""},
        {"a paste is cut to the limit", false, 4, false, "", "abcdef", "1abc", 1,
         "ReplaceSelection abc"},
        {"a paste into a full box adds nothing", false, 1, false, "", "abc", "1", 0, ""},
        {"a paste without a limit goes in whole", false, 0, false, "", "abc", "1abc", 1, ""},
        {"a native box takes its paste itself", true, 4, false, "", "abcdef", "1", 0, ""},
        {"a read-only box takes no paste", false, 0, true, "", "abc", "1", 0, ""},
        {"a read-only box types no replaced character", false, 0, true, ",", "", "1", 0, ""},
    };
    // Platforms differ in whether a character arrives together with its key or as a separate event
    // afterwards. Each row has to give the same text, notices and log both ways.
    for (const bool after : {false, true})
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(r.name) + (after ? ", the character after the key" : ""));
            // Set before the edit is made, so the box is under the row's rule from the start.
            b.SetNativeEditRules(r.native);
            tk::Edit* e = toolkit.NewEdit(*w, false, false);
            // The handler gets the character by reference, and changing it replaces what is typed.
            // This is how the comma rows end with a full stop.
            e->SetOnChar([](tk::Control&, char& ch, std::uint32_t) {
                if (ch == ',')
                    ch = '.';
            });
            // The starting text goes in before the limit, the read-only flag and the change
            // handler, so none of them affects it and its own notice is not counted. The caret is
            // then put behind the "1".
            e->SetText("1");
            e->SetSelection(1, 0);
            e->SetMaxLength(r.limit);
            e->SetReadOnly(r.readOnly);
            int changes = 0;
            e->SetOnChange([&](tk::Control&) { ++changes; });
            // Drops the lines from setting up the edit, so the line looked for below can only come
            // from the typing or the paste.
            b.ClearLog();
            for (const char* p = r.typed; *p; ++p) {
                const std::int32_t key = *p == ',' ? 188 : *p; // digits are their own keys
                if (after)
                    b.PressKeyThenChar(*e, key, *p);
                else
                    b.PressKey(*e, key, *p);
            }
            // With limit 4 and "1" in the box there is room for three characters, so "abcdef" is
            // cut to "abc".
            if (*r.pasted)
                b.Paste(*e, r.pasted);
            EXPECT_EQ(e->GetText(), r.text);
            EXPECT_EQ(changes, r.changes);
            if (*r.logged) {
                // Log lines start with the control's kind and number, so an entry of another
                // control cannot match.
                const std::string line = "Edit#" + std::to_string(b.IdOf(*e)) + " " + r.logged;
                EXPECT_NE(std::find(b.Log().begin(), b.Log().end(), line), b.Log().end()) << line;
            }
            e->Destroy();
        }
}

TEST_F(Headless, APlacementByThePlatformAsksTheHandlerAndIsNotSentBack) {
    std::vector<std::string> seen;
    w->SetOnMessage([&](tk::Control&, tk::Message& m, std::intptr_t&) {
        seen.push_back(std::to_string(m.id));
        if (m.id == tk::wm::WindowPosChanging && !(m.pos->flags & tk::swp::NoSize))
            m.pos->cy = 250; // a height link keeps its own height
        return false;
    });
    // Creating the window has logged lines of its own; they must go before the log can be checked
    // for being empty.
    b.ClearLog();
    const tk::Rect got = b.PlaceByPlatform(*w, {10, 20, 510, 420});
    // The platform proposes 500 by 400. The handler puts the height at 250, so the bottom edge is
    // 20 + 250 = 270 and not 420.
    EXPECT_EQ(got, (tk::Rect{10, 20, 510, 270}));
    EXPECT_EQ(w->Bounds(), got);
    // Position-changing comes first, while the answer can still be altered; the move and the size
    // are reported after it, in that order.
    EXPECT_EQ(seen, (std::vector<std::string>{"70", "3", "5"}));
    EXPECT_TRUE(b.Log().empty()); // the platform applies the answer itself
    seen.clear();
    EXPECT_EQ(b.PlaceByPlatform(*w, got), got); // nothing changes: nothing is asked
    EXPECT_TRUE(seen.empty());
}

// Showing activates once, after OnShow, whether or not the platform reports
// the activation from inside the show; the platform's reports of changes the
// model already knows change nothing.
TEST_F(Headless, AWindowHearsEachActivationOnce) {
    // Both kinds of platform must give the same list of events. If the model trusted only the
    // platform's report, the first kind would hear no activation; if it added its own without
    // checking, the second would hear two.
    for (const bool reportsOnShow : {false, true}) {
        SCOPED_TRACE(reportsOnShow ? "the platform reports the show's activation" : "it does not");
        b.SetActivatesOnShow(reportsOnShow);
        tk::Window* f = toolkit.NewWindow(nullptr, "f");
        tk::Edit* e = toolkit.NewEdit(*f, false, false);
        std::vector<std::string> seen;
        f->SetOnShow([&](tk::Control&) { seen.push_back("show"); });
        f->SetOnMessage([&](tk::Control&, tk::Message& m, std::intptr_t&) {
            if (m.id == tk::wm::Activate)
                seen.push_back("activate " + std::to_string(m.wParam));
            return false;
        });
        f->SetVisible(true);
        EXPECT_TRUE(e->Focused());
        b.Activate(*f, true); // already active
        b.Activate(*f, false);
        // An inactive window leaves nothing focused in the whole toolkit, but it remembers its
        // control for the next activation.
        EXPECT_EQ(toolkit.FocusedControl(), nullptr);
        b.Activate(*f, false);
        b.Activate(*f, true);
        EXPECT_TRUE(e->Focused()); // the control that had the focus last
        // Hiding the window sends no "activate 0", yet it does end the active state, because the
        // second show activates again.
        f->SetVisible(false);
        f->SetVisible(true);
        EXPECT_EQ(seen, (std::vector<std::string>{"show", "activate 1", "activate 0", "activate 1",
                                                  "show", "activate 1"}));
        f->Destroy();
    }
}

TEST_F(Headless, AConsumedKeyProducesNoCharacterAndAConsumedCharacterNoText) {
    tk::Edit* e = toolkit.NewEdit(*w, false, false);
    std::vector<std::string> seen;
    // The key comes by reference, and setting it to 0 consumes it. No character event follows,
    // which is why "char" is missing after "down 13".
    e->SetOnKeyDown([&](tk::Control&, std::int32_t& key, std::uint32_t) {
        seen.push_back("down " + std::to_string(key));
        if (key == tk::vk::Return)
            key = 0;
    });
    // The character can be cleared in the same way, but one step later: x is still reported to
    // this handler and only then kept out of the text.
    e->SetOnChar([&](tk::Control&, char& ch, std::uint32_t) {
        seen.push_back(std::string("char ") + ch);
        if (ch == 'x')
            ch = 0;
    });
    b.PressKey(*e, tk::vk::Return, '\r');
    b.PressKey(*e, 'X', 'x');
    b.PressKey(*e, 'A', 'a');
    EXPECT_EQ(seen,
              (std::vector<std::string>{"down 13", "down 88", "char x", "down 65", "char a"}));
    EXPECT_EQ(e->GetText(), "a");
    // A child can reach its parent's handler to run it first.
    int parentKeys = 0;
    w->SetOnKeyDown([&](tk::Control&, std::int32_t&, std::uint32_t) { ++parentKeys; });
    std::int32_t key = 'A';
    // The window's handler is called directly, with the window as sender. It takes the key by
    // reference, so key has to be a variable, and a parent that cleared it would be seen by the
    // caller.
    tk::KeyHandler(e->Parent()->OnKeyDown())(*w, key, 0);
    EXPECT_EQ(parentKeys, 1);
}

TEST_F(Headless, TabNavigationSkipsWhatCannotTakeTheFocusAndWraps) {
    tk::Edit* a = toolkit.NewEdit(*w, false, false);
    tk::Label* l = toolkit.NewLabel(*w, "caption");
    tk::Edit* hidden = toolkit.NewEdit(*w, false, false);
    tk::Button* btn = toolkit.NewButton(*w, "OK");
    tk::Edit* off = toolkit.NewEdit(*w, false, false);
    tk::Edit* last = toolkit.NewEdit(*w, false, false);
    // The hidden and the disabled box stand between controls that can take the focus, so Tab has
    // to step over them and not stop there.
    hidden->SetVisible(false);
    off->SetEnabled(false);
    w->EnableTabNavigation();
    w->SetVisible(true);
    ASSERT_TRUE(a->Focused()); // the first focusable control at the first show
    (void)l;
    // Shift reverses the direction, and going back from the first control wraps to the last. The
    // Ctrl row ends where it began, as Ctrl+Tab is not taken for navigation.
    struct Row {
        tk::Control* from;
        std::uint32_t shift;
        tk::Control* to;
    } rows[] = {
        {a, 0, btn},
        {btn, 0, last},
        {last, 0, a},
        {a, tk::ks::Shift, last},
        {btn, tk::ks::Shift, a},
        {a, tk::ks::Ctrl, a},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(b.IdOf(*r.from));
        r.from->SetFocus();
        b.PressKey(*r.from, tk::vk::Tab, '\t', r.shift);
        EXPECT_TRUE(r.to->Focused());
    }
    // An explicit position moves the control in the tab order.
    last->SetTabOrder(0);
    a->SetFocus();
    b.PressKey(*a, tk::vk::Tab, '\t');
    EXPECT_TRUE(btn->Focused());
    b.PressKey(*btn, tk::vk::Tab, '\t');
    EXPECT_TRUE(last->Focused());
    EXPECT_EQ(a->GetText(), ""); // the Tab never reached the box
}

// The calculator's controls all keep tab order 0, which marks labels and the
// picture as tab stops too: they must still never take the focus.
class TabStopsOnStatics : public Headless {
  protected:
    void SetUp() override {
        // The base fixture goes first because the controls below need its window. The window is
        // left unshown, so that a test can still change the tab order before the first show picks
        // a control to focus.
        Headless::SetUp();
        first = toolkit.NewEdit(*w, false, false);
        label = toolkit.NewLabel(*w, "caption");
        picture = toolkit.NewPaintBox(*w);
        btn = toolkit.NewButton(*w, "OK");
        label2 = toolkit.NewLabel(*w, "units");
        last = toolkit.NewEdit(*w, false, false);
        // The flag is forced on for the labels and the picture as well, so only the kind of
        // control can keep them out of the tab order.
        for (tk::Control* c : std::vector<tk::Control*>{first, label, picture, btn, label2, last})
            c->SetTabStop(true);
        w->EnableTabNavigation();
    }
    tk::Edit* first = nullptr;
    tk::Label* label = nullptr;
    tk::PaintBox* picture = nullptr;
    tk::Button* btn = nullptr;
    tk::Label* label2 = nullptr;
    tk::Edit* last = nullptr;
};

TEST_F(TabStopsOnStatics, TabAndShiftTabSkipLabelsAndPaintBoxes) {
    w->SetVisible(true);
    ASSERT_TRUE(first->Focused());
    struct Row {
        tk::Control* from;
        std::uint32_t shift;
        tk::Control* to;
    } rows[] = {
        {first, 0, btn},
        {btn, 0, last},
        {last, 0, first},
        {first, tk::ks::Shift, last},
        {last, tk::ks::Shift, btn},
        {btn, tk::ks::Shift, first},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(b.IdOf(*r.from)) + (r.shift ? " back" : ""));
        r.from->SetFocus();
        b.PressKey(*r.from, tk::vk::Tab, '\t', r.shift);
        EXPECT_TRUE(r.to->Focused());
    }
    for (tk::Control* c : std::vector<tk::Control*>{label, picture}) {
        SCOPED_TRACE(b.IdOf(*c));
        EXPECT_TRUE(c->TabStop()); // the flag stays as set; only the focus is refused
        EXPECT_FALSE(tk::core::TabFocusable(*c));
    }
    EXPECT_TRUE(tk::core::TabFocusable(*first));
    // The window itself is no tab stop either, although it takes part in focus and activation.
    EXPECT_FALSE(tk::core::TabFocusable(*w));
}

TEST_F(TabStopsOnStatics, FocusingOrClickingAStaticLeavesTheFocusWhereItWas) {
    w->SetVisible(true);
    last->SetFocus();
    // The three ways to reach a control are tried in turn: a call by the program, a click and a
    // key press. None may take the focus from the last box.
    for (tk::Control* c : std::vector<tk::Control*>{label, picture}) {
        SCOPED_TRACE(b.IdOf(*c));
        c->SetFocus();
        b.Click(*c);
        b.PressKey(*c, 'A', 'a');
        EXPECT_TRUE(last->Focused());
        EXPECT_FALSE(c->Focused());
    }
    EXPECT_EQ(last->GetText(), ""); // the key went to the label, not to the box
}

TEST_F(TabStopsOnStatics, AStaticFirstInTabOrderIsPassedOverAtTheFirstShow) {
    // Each control is moved to the front, so the order starts with the picture and then the label.
    // The first show has to go past both to reach the edit.
    label->SetTabOrder(0);
    picture->SetTabOrder(0);
    w->SetVisible(true);
    EXPECT_TRUE(first->Focused());
}

// A key pressed on a control offers it the focus, as the user's click into it
// would; the model gives it only to one that can take it.
TEST_F(Headless, AKeyPressFocusesOnlyAControlThatTakesTheFocus) {
    tk::Edit* had = toolkit.NewEdit(*w, false, false);
    tk::Edit* other = toolkit.NewEdit(*w, false, false);
    tk::Edit* off = toolkit.NewEdit(*w, false, false);
    off->SetEnabled(false);
    tk::Button* btn = toolkit.NewButton(*w, "OK");
    tk::Label* label = toolkit.NewLabel(*w, "caption");
    tk::PaintBox* picture = toolkit.NewPaintBox(*w);
    w->SetVisible(true);
    struct Row {
        tk::Control* pressed;
        bool takes;
    } rows[] = {{other, true}, {btn, true}, {off, false}, {label, false}, {picture, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(b.IdOf(*r.pressed));
        // Puts the focus back before each row. Otherwise a control that took it in one row would
        // make the next comparison with had meaningless.
        had->SetFocus();
        // A key without a character, so nothing is typed and the focus is the only thing under
        // test.
        b.PressKey(*r.pressed, tk::vk::Right);
        EXPECT_EQ(toolkit.FocusedControl(), r.takes ? r.pressed : had);
    }
}

TEST_F(Headless, CharactersWithoutAKeyOfTheirOwnStillReachTheBox) {
    tk::Edit* e = toolkit.NewEdit(*w, false, false);
    std::vector<std::int32_t> keys;
    std::string chars;
    e->SetOnKeyDown([&](tk::Control&, std::int32_t& key, std::uint32_t) { keys.push_back(key); });
    e->SetOnChar([&](tk::Control&, char& ch, std::uint32_t) { chars += ch; });
    const tk::Text typed = "12,5 \xC2"; // "12,5 В" in Windows-1251
    b.Type(*e, typed);
    EXPECT_EQ(e->GetText(), typed);
    EXPECT_EQ(chars, typed);
    // The comma has a key code of its own, 188, which differs from its character. The Cyrillic
    // letter has no key, so it arrives under the stand-by code Packet, with the character
    // alongside.
    EXPECT_EQ(keys, (std::vector<std::int32_t>{'1', '2', 188, '5', tk::vk::Space, tk::vk::Packet}));
    // Key 0 with a character is the same character-only press.
    keys.clear();
    b.PressKey(*e, 0, '\xE2'); // "в"
    EXPECT_EQ(e->GetText(), typed + "\xE2");
    EXPECT_EQ(keys, (std::vector<std::int32_t>{tk::vk::Packet}));
    // Only a handler setting the key to 0 consumes it, character and all.
    e->SetOnKeyDown([](tk::Control&, std::int32_t& key, std::uint32_t) {
        // Clearing the Packet code drops the letter with it, so the text keeps its earlier ending.
        if (key == tk::vk::Packet)
            key = 0;
    });
    b.Type(*e, "\xC0"); // "А"
    EXPECT_EQ(e->GetText(), typed + "\xE2");
}

TEST_F(Headless, FocusMovesWithKillFocusBeforeSetFocus) {
    tk::Edit* a = toolkit.NewEdit(*w, false, false);
    tk::Edit* c = toolkit.NewEdit(*w, false, false);
    std::vector<std::string> seen;
    for (tk::Edit* e : {a, c})
        e->SetOnMessage([&seen, e, a](tk::Control&, tk::Message& m, std::intptr_t&) {
            if (m.id == tk::wm::SetFocus || m.id == tk::wm::KillFocus)
                seen.push_back((e == a ? "a " : "c ") + std::to_string(m.id));
            return false;
        });
    a->SetFocus();
    c->SetFocus();
    // The first SetFocus has no previous holder, so no KillFocus is sent. The second tells a
    // first, and c only after that.
    EXPECT_EQ(seen, (std::vector<std::string>{"a 7", "a 8", "c 7"}));
}

TEST_F(Headless, LabelsFitTheirText) {
    tk::Label* l = toolkit.NewLabel(*w, "");
    l->SetFontHeight(-13);
    l->SetAutoSize(true);
    // A fitted label is at least one pixel each way, even without text; it does not collapse to
    // zero.
    EXPECT_EQ(l->Width(), 1);
    EXPECT_EQ(l->Height(), 1);
    // The recording platform measures with fixed steps: at this font a character is 7 wide, or 8
    // in bold, italic adds one more character's width, and the result gets one extra pixel. So
    // "abc" is 3 * 7 + 1 = 22 wide. The & is counted like any other character.
    struct Row {
        tk::Text text;
        std::uint8_t style;
        tk::Dock dock;
        std::int32_t w, h;
    } rows[] = {
        {"abc", 0, tk::Dock::Off, 3 * 7 + 1, 17 + 1},
        {"abc", tk::fs::Italic, tk::Dock::Off, 4 * 7 + 1, 17 + 1},
        {"a&b", tk::fs::Bold, tk::Dock::Off, 3 * 8 + 1, 17 + 1},
        {"abcd", 0, tk::Dock::Top, 400, 17 + 1}, // docked: the parent's width
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        tk::Label* x = toolkit.NewLabel(*w, "");
        // A size that fits none of the texts, so the expected values can only come from the
        // fitting.
        x->SetSize(100, 50);
        x->SetDock(r.dock);
        x->SetFontHeight(-13);
        x->SetFontStyle(r.style);
        x->SetAutoSize(true);
        // Set last, after font, docking and auto-size, so the change of text itself has to trigger
        // the fitting.
        x->SetText(r.text);
        EXPECT_EQ(x->Width(), r.w);
        EXPECT_EQ(x->Height(), r.h);
    }
}

TEST_F(Headless, ACloseRequestGoesThroughTheRawHandlerAndEndsTheLoop) {
    std::vector<std::string> seen;
    Watch(*w, seen, /*consume=*/true);
    w->SetVisible(true);
    EXPECT_FALSE(b.RequestClose(*w)); // consumed: the window stays
    EXPECT_TRUE(w->Visible());
    // Taking the handler away also stops writing to seen, and a later close is no longer consumed.
    w->SetOnMessage(nullptr);
    const std::uint32_t inner = toolkit.RegisterMessage("inner message");
    // Registering a name a second time gives the same number, so separate parts of a program can
    // agree on a message by name.
    EXPECT_EQ(inner, toolkit.RegisterMessage("inner message"));
    EXPECT_GE(inner, tk::wm::RegisteredFirst);
    std::vector<std::uint32_t> delivered;
    w->SetOnMessage([&](tk::Control&, tk::Message& m, std::intptr_t&) {
        delivered.push_back(m.id);
        return false;
    });
    toolkit.PostTo(w->GetHandle(), inner, 0, 0);
    b.QueueAction([&] { b.RequestClose(*w); });
    // Must stay in the queue: the close ends the loop before the next action gets its turn.
    b.QueueAction([&] { FAIL() << "the loop went on after the close"; });
    toolkit.App().Run();
    // The posted message is delivered before the queued close. The handler returns false for
    // Close, so the default action follows and hides the window.
    EXPECT_EQ(delivered, (std::vector<std::uint32_t>{inner, tk::wm::Close}));
    EXPECT_FALSE(w->Visible());
}

TEST_F(Headless, TerminateTellsEveryControlAndLeavesThemInert) {
    tk::Edit* e = toolkit.NewEdit(*w, false, false);
    int gone = 0;
    w->SetOnDestroy([&](tk::Control&) { ++gone; });
    e->SetOnDestroy([&](tk::Control&) { ++gone; });
    // The control objects outlive their windows here: e may still be called, but it reports itself
    // dead, ignores new text and returns an empty one.
    toolkit.App().Terminate();
    EXPECT_EQ(gone, 2);
    EXPECT_FALSE(e->Alive());
    e->SetText("x"); // harmless
    // Destroying a dead control does nothing, so OnDestroy is not raised twice and gone stays at
    // 2.
    e->Destroy();
    EXPECT_EQ(e->GetText(), "");
    EXPECT_EQ(gone, 2);
}

TEST_F(Headless, ExceptionsFromCallbacksGoToTheHandlerOrOutOfRun) {
    tk::Button* btn = toolkit.NewButton(*w, "OK");
    btn->SetOnClick([](tk::Control&) { throw std::runtime_error("overflow"); });
    std::string caught;
    toolkit.SetExceptionHandler([&](std::exception_ptr p) {
        try {
            std::rethrow_exception(p);
        } catch (const std::exception& x) {
            caught = x.what();
        }
    });
    b.Click(*btn);
    EXPECT_EQ(caught, "overflow");
    // Without a handler the exception has nowhere to go but out of Run, and the action queued
    // behind it is not executed.
    toolkit.SetExceptionHandler(nullptr);
    // The click is queued so that it happens inside Run; clicking directly would throw into the
    // test itself.
    b.QueueAction([&] { b.Click(*btn); });
    b.QueueAction([] { FAIL() << "the loop went on after the exception"; });
    EXPECT_THROW(toolkit.App().Run(), std::runtime_error);
}

TEST_F(Headless, TheSessionEndsOnlyWhenTheShutdownQueryAgrees) {
    struct Row {
        const char* name;
        // The query's answer decides, and having none counts as agreement. A query that throws
        // does not block the end of the session either: its exception goes to the handler, and the
        // answer is taken as yes.
        int query; // 0 none, 1 yes, 2 no, 3 throws
        bool mayEnd;
        bool caught;
    } rows[] = {{"no query", 0, true, false},
                {"agrees", 1, true, false},
                {"refuses", 2, false, false},
                {"throws: the handler hears it, the session may end", 3, true, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        bool caught = false;
        toolkit.SetExceptionHandler([&](std::exception_ptr) { caught = true; });
        if (r.query == 0)
            toolkit.App().SetOnShutdownQuery(nullptr);
        else
            toolkit.App().SetOnShutdownQuery([q = r.query]() -> bool {
                // q is the lambda's own copy of the row's number, so the query does not depend on
                // r after this pass of the loop.
                if (q == 3)
                    throw std::runtime_error("query");
                return q == 1;
            });
        EXPECT_EQ(b.SessionEnding(*w), r.mayEnd);
        EXPECT_EQ(caught, r.caught);
    }
    int gone = 0;
    w->SetOnDestroy([&](tk::Control&) { ++gone; });
    // Asking and ending are separate steps: SessionEnding left the window alive through all the
    // rows, and only this call destroys it and raises OnDestroy.
    b.SessionEnded(*w);
    EXPECT_EQ(gone, 1);
    EXPECT_FALSE(w->Alive());
}

// An event the platform reports from inside a call the program made throws
// to that call; the exception handler hears only what came from outside.
TEST_F(Headless, AnExceptionInsideAProgramsOwnCallReachesThatCall) {
    tk::Button* btn = toolkit.NewButton(*w, "OK");
    btn->SetOnClick([](tk::Control&) { throw std::runtime_error("inside"); });
    tk::Edit* e = toolkit.NewEdit(*w, false, false);
    int handed = 0;
    toolkit.SetExceptionHandler([&](std::exception_ptr) { ++handed; });
    // The hook runs while the model is passing a control's new state to the platform, which places
    // the click in the middle of SetText. The check on e keeps it from firing for other controls.
    b.SetOnApply([&](tk::Control& c, std::uint32_t) {
        if (&c == e)
            b.Click(*btn); // reported while the edit shows its text
    });
    EXPECT_THROW(e->SetText("x"), std::runtime_error);
    EXPECT_EQ(handed, 0);
    // The text is stored even though the call threw, so a caller that catches the exception finds
    // the new value in place.
    EXPECT_EQ(e->GetText(), "x");
    b.SetOnApply(nullptr);
    // The same click, now from outside any call by the program, goes to the handler and is not
    // thrown at the test.
    b.Click(*btn);
    EXPECT_EQ(handed, 1);
}

// Where the handler runs: inside the event that threw, or from the loop
// once the event is over (the page); a handler that throws ends the loop.
TEST_F(Headless, TheExceptionHandlerRunsInTheEventOrFromTheLoop) {
    struct Row {
        const char* name;
        // Chooses between the two kinds of platform: one lets the handler run while the event is
        // still being handled, the other keeps the exception until the event has returned to the
        // loop.
        bool fromLoop;
        bool handlerThrows;
        std::vector<std::string> seen;
        bool runThrows;
    } rows[] = {
        {"inside the event", false, false, {"handler in event", "next action"}, false},
        {"from the loop", true, false, {"event over", "handler", "next action"}, false},
        {"a handler that throws ends the loop", true, true, {"event over", "handler"}, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Clears the mode, the handler and any actions a former row left in the queue. The third
        // row does leave one, because its loop ends early.
        b.Reset();
        b.SetExceptionsFromLoop(r.fromLoop);
        tk::Window* f = toolkit.NewWindow(nullptr, "f");
        tk::Button* btn = toolkit.NewButton(*f, "OK");
        btn->SetOnClick([](tk::Control&) { throw std::runtime_error("click"); });
        std::vector<std::string> seen;
        bool inEvent = false;
        toolkit.SetExceptionHandler([&](std::exception_ptr) {
            seen.push_back(inEvent ? "handler in event" : "handler");
            // A different type from the click's runtime_error, so the check on Run can tell the
            // handler's exception from the original one.
            if (r.handlerThrows)
                throw std::logic_error("handler");
        });
        b.QueueAction([&] {
            // The flag is raised only around the click, so the handler can record whether it was
            // called within the event or after it.
            inEvent = true;
            b.Click(*btn);
            inEvent = false;
            // Noted only in the rows that use the loop, where it shows that Click returned
            // normally before the handler was called.
            if (r.fromLoop)
                seen.push_back("event over");
        });
        b.QueueAction([&] { seen.push_back("next action"); });
        if (r.runThrows)
            EXPECT_THROW(toolkit.App().Run(), std::logic_error);
        else
            EXPECT_NO_THROW(toolkit.App().Run());
        EXPECT_EQ(seen, r.seen);
    }
}

// A handle is the platform's own where it has one, else the model's number;
// either finds the control again while it lives, and only then.
TEST_F(Headless, HandlesFindTheControlWhileItLives) {
    for (const bool native : {false, true}) {
        SCOPED_TRACE(native ? "native handles" : "the model's numbers");
        b.Reset();
        b.SetNativeHandles(native);
        tk::Window* f = toolkit.NewWindow(nullptr, "f");
        tk::Edit* e = toolkit.NewEdit(*f, false, false);
        const tk::Handle h = e->GetHandle();
        // The numbers start again after the reset: the window is 1 and the edit 2. The recording
        // platform's native handles are the same numbers with 0x10000 added.
        EXPECT_EQ(h, native ? 0x10000u + 2 : 2u);
        EXPECT_EQ(toolkit.FromHandle(h), e);
        // A number from the other scheme finds nothing, so the two kinds of handle are not mixed
        // up. Zero stands for no control.
        EXPECT_EQ(toolkit.FromHandle(native ? 2 : 0x10002), nullptr);
        EXPECT_EQ(toolkit.FromHandle(0), nullptr);
        std::vector<std::uint32_t> got;
        e->SetOnMessage([&](tk::Control&, tk::Message& m, std::intptr_t&) {
            got.push_back(m.id);
            return false;
        });
        toolkit.PostTo(h, 0x8001, 0, 0);
        toolkit.PostTo(h + 1, 0x8002, 0, 0); // nobody's: ignored
        // Nobody quits here: the recording platform's loop returns once nothing is left waiting.
        toolkit.App().Run();
        EXPECT_EQ(got, std::vector<std::uint32_t>{0x8001});
        e->Destroy();
        EXPECT_EQ(toolkit.FromHandle(h), nullptr);
        // A destroyed control gives up its handle and reports 0, which FromHandle answers with
        // null.
        EXPECT_EQ(e->GetHandle(), 0u);
    }
}

// The client area is the bounds less the platform's frame; a child's screen
// position adds up its window's client origin and the places inside it.
TEST_F(Headless, TheClientAreaIsTheBoundsLessTheFrame) {
    b.SetWindowFrame({4, 24, 4, 4}); // left, title bar, right, bottom
    tk::Window* f = toolkit.NewWindow(nullptr, "f");
    f->SetPosition(100, 50);
    f->SetClientSize(300, 200);
    // The outer size is the client size plus the frame: 300 + 4 + 4 = 308 wide and 200 + 24 + 4 =
    // 228 high, added to the corner at 100, 50.
    EXPECT_EQ(f->Bounds(), (tk::Rect{100, 50, 408, 278}));
    EXPECT_EQ(f->ClientWidth(), 300);
    EXPECT_EQ(f->ClientHeight(), 200);
    tk::PaintBox* p = toolkit.NewPaintBox(*f);
    p->SetPosition(10, 20);
    tk::Edit* e = toolkit.NewEdit(*p, false, false);
    e->SetPosition(1, 2);
    std::int32_t x = 5, y = 6;
    e->ClientToScreen(x, y);
    // The sum runs from the outside in: window position, left frame, paint box, edit, and the
    // point itself. It comes to 120 across and 102 down.
    EXPECT_EQ(x, 100 + 4 + 10 + 1 + 5);
    EXPECT_EQ(y, 50 + 24 + 20 + 2 + 6);
    e->SetDock(tk::Dock::Client); // docking fills the client area, not the bounds
    // The edit was docked first, inside a box that still had its old size. Docking the box now
    // must pass the new size on to the edit.
    p->SetDock(tk::Dock::Client);
    EXPECT_EQ(p->Bounds(), (tk::Rect{0, 0, 300, 200}));
    EXPECT_EQ(e->Bounds(), (tk::Rect{0, 0, 300, 200}));
}

// A frame the window manager names after the show keeps the outer bounds and
// shrinks the client area; docked children follow it.
TEST_F(Headless, ALateFrameLaysOutTheDockedChildrenAgain) {
    tk::Window* f = toolkit.NewWindow(nullptr, "f");
    f->SetSize(300, 200);
    tk::PaintBox* p = toolkit.NewPaintBox(*f);
    p->SetDock(tk::Dock::Client);
    f->SetVisible(true);
    ASSERT_EQ(p->Bounds(), (tk::Rect{0, 0, 300, 200}));
    b.ChangeWindowFrame(*f, {4, 24, 4, 4});
    // The outer bounds stay as they were, and the frame is taken from the inside: 300 - 8 = 292
    // and 200 - 28 = 172.
    EXPECT_EQ(f->Bounds(), (tk::Rect{0, 0, 300, 200}));
    EXPECT_EQ(f->ClientWidth(), 292);
    EXPECT_EQ(p->Bounds(), (tk::Rect{0, 0, 292, 172}));
}

// The platform's focus on the window itself (nothing inside had it) goes on
// to the control that had it last; the window never holds it.
TEST_F(Headless, TheWindowsOwnFocusGoesOnToItsLastFocusedControl) {
    tk::Window* f = toolkit.NewWindow(nullptr, "f");
    tk::Edit* first = toolkit.NewEdit(*f, false, false);
    tk::Edit* second = toolkit.NewEdit(*f, false, false);
    f->SetVisible(true);
    // Focus moves away from the control the first show picked, so that the last focused one and
    // the first in tab order are different controls.
    second->SetFocus();
    b.Activate(*f, false);
    ASSERT_EQ(toolkit.FocusedControl(), nullptr);
    b.FocusWindow(*f);
    EXPECT_EQ(toolkit.FocusedControl(), second);
    EXPECT_FALSE(first->Focused());
}

// A program that quits while it builds its window (before Run) never runs
// its loop: what waits in it stays undone.
TEST_F(Headless, AQuitBeforeRunEndsRunAtOnce) {
    toolkit.NewWindow(nullptr, "main");
    bool ran = false;
    b.QueueAction([&] { ran = true; });
    // The request to quit is remembered until Run starts, which then returns without taking the
    // waiting action.
    toolkit.App().Quit();
    toolkit.App().Run();
    EXPECT_FALSE(ran);
}

TEST_F(Headless, TimersRunOnceOrRepeatUntilStopped) {
    auto once = toolkit.NewTimer();
    auto every = toolkit.NewTimer();
    std::vector<std::string> seen;
    once->Start(500, false, [&] { seen.push_back("once@" + std::to_string(b.Now())); });
    every->Start(200, true, [&] { seen.push_back("every@" + std::to_string(b.Now())); });
    // One step covers several due times. The timers fire in the order of those times, and the
    // clock reads each one's own time during its callback, not 650.
    b.AdvanceTime(650);
    every->Stop();
    // Nothing more is heard in this second: the repeating timer was stopped, and the single one
    // ended by itself after firing at 500.
    b.AdvanceTime(1000);
    EXPECT_EQ(seen, (std::vector<std::string>{"every@200", "every@400", "once@500", "every@600"}));
    EXPECT_FALSE(once->Active());
}

TEST_F(Headless, PaintingFillsTheBackgroundUnlessTheEraseIsConsumed) {
    w->SetSize(40, 30);
    w->SetColor(tk::sys::BtnFace);
    auto ops = b.Paint(*w);
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].rect, (tk::Rect{0, 0, 40, 30}));
    // The operation records the system colour as it was set, not the RGB value it resolves to.
    EXPECT_EQ(ops[0].color, tk::sys::BtnFace);
    std::vector<std::string> seen;
    // This handler consumes every message, the background erase among them, so painting the window
    // records no fill.
    Watch(*w, seen, /*consume=*/true);
    EXPECT_TRUE(b.Paint(*w).empty());

    tk::PaintBox* box = toolkit.NewPaintBox(*w);
    auto bmp = toolkit.NewBitmap();
    // Four bytes a pixel: 2 by 1 needs exactly the 8 given.
    bmp->TakePixels({2, 1, std::vector<std::uint8_t>(8, 0)});
    ASSERT_FALSE(bmp->Empty());
    box->SetOnPaint([&](tk::Control&, tk::Canvas& c) {
        c.SetStretchMode(tk::stretch::HalfTone);
        c.StretchDraw(*bmp, {0, 2, 260, 123});
    });
    ops = b.Paint(*box);
    // The first operation is the box's own background fill and the second the stretched bitmap.
    // The window's consuming handler has no effect on painting the child.
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[1].what, tk::headless::PaintOp::What::Stretch);
    EXPECT_EQ(ops[1].mode, tk::stretch::HalfTone);
    EXPECT_EQ(ops[1].rect, (tk::Rect{0, 2, 260, 123}));
    // 2 by 2 needs 16 bytes. Pixels of the wrong size are refused, and the picture held before is
    // dropped too, leaving the bitmap empty.
    bmp->TakePixels({2, 2, std::vector<std::uint8_t>(8, 0)}); // too few bytes
    EXPECT_TRUE(bmp->Empty());
}

TEST_F(Headless, EnterPressesOnlyTheDefaultButton) {
    tk::Edit* e = toolkit.NewEdit(*w, false, false);
    tk::Button* btn = toolkit.NewButton(*w, "OK");
    int clicks = 0;
    btn->SetOnClick([&](tk::Control&) { ++clicks; });
    b.PressKey(*e, tk::vk::Return, '\r');
    EXPECT_EQ(clicks, 0);
    btn->SetDefault(true);
    // Being the default button is kept as a style bit, so code that reads the style sees it as
    // well.
    EXPECT_TRUE(btn->Style() & tk::ws::DefPushButton);
    b.PressKey(*e, tk::vk::Return, '\r');
    // Space presses the button that has the focus, whether or not it is the default, which makes
    // this the second click.
    b.PressKey(*btn, tk::vk::Space, ' ');
    EXPECT_EQ(clicks, 2);
    btn->SetDefault(false);
    b.PressKey(*e, tk::vk::Return, '\r');
    EXPECT_EQ(clicks, 2);
}

TEST(TabOrder, NextWrapsAndFindsNothingWhenNothingFits) {
    std::vector<tk::Control*> none;
    // An empty list with no current control is the smallest case: the search has to end with null
    // and not go round looking for a match.
    EXPECT_EQ(tk::core::NextInTabOrder(none, nullptr, false, [](tk::Control&) { return true; }),
              nullptr);
}

} // namespace
