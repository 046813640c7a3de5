// TNDWin: font heights, Init's effect on the native control, the key hooks,
// the mouse events, the size links, message chaining and destruction.
#include "ControlsFixture.h"

#include "controls/ndButton.h"
#include "controls/ndEdit.h"

#include <memory>

namespace {

// A base control on a native edit that consumes one chosen key in DoKeyDown,
// as a subclass may, and counts what reaches its handlers.
class TKeyEater : public TNDWin {
  public:
    using TNDWin::TNDWin;
    // Control has to exist before the base Init runs, because that call pushes the properties into
    // it.
    void Init() override {
        Control = ParentControl->Owner().NewEdit(*ParentControl, false, false);
        TNDWin::Init();
    }
    // The counter goes up before the test, so a consumed key is counted too. A consumed key is set
    // to 0 and kept from the base method, which is why no KeyDownEvent follows it.
    void DoKeyDown(std::int32_t& key, std::uint32_t shift) override {
        ++KeyDowns;
        if (key == Eat)
            key = 0;
        else
            TNDWin::DoKeyDown(key, shift);
    }
    // The default of -1 matches none of the keys the tests press, so an eater left as it is passes
    // them all to the base class.
    std::int32_t Eat = -1;
    int KeyDowns = 0;
};

// The size is set before Init so that the native control starts at 90 x 20. The size link tests
// calculate from these two numbers.
std::unique_ptr<TKeyEater> MakeEater(tk::Control* parent) {
    auto w = std::make_unique<TKeyEater>(parent);
    w->Width = 90;
    w->Height = 20;
    w->Init();
    return w;
}

} // namespace

// --- fonts -------------------------------------------------------------------

TEST_F(ControlsTest, PointsToHeightFollowsTheScreenResolution) {
    struct Row {
        std::int32_t Dpi, Size, Height;
    };
    // The height is the point size times the resolution over 72, rounded to the nearest whole
    // number and negated. 8 pt at 96 dpi is 10.67, giving -11; 10 pt at 96 dpi is 13.33, giving
    // -13; 10 pt at 120 dpi is 16.67, giving -17.
    const Row rows[] = {
        {96, 0, 0},  {96, 8, -11},  {96, 10, -13},  {96, 12, -16},  {96, 24, -32},
        {120, 0, 0}, {120, 8, -13}, {120, 10, -17}, {120, 12, -20}, {120, 24, -40},
        {144, 0, 0}, {144, 8, -16}, {144, 10, -20}, {144, 12, -24}, {144, 24, -48},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.Dpi << " dpi, " << r.Size << " pt");
        // Zero marks the resolution as unknown, so the next call asks the toolkit again. Without
        // this the 96 from the first rows would still be used for the 120 and 144 dpi rows.
        ScreenDpiY = 0;
        Tk().SetDpi(r.Dpi);
        EXPECT_EQ(PointsToHeight(r.Size), r.Height);
        EXPECT_EQ(ScreenDpiY, r.Dpi);
    }
}

TEST_F(ControlsTest, ScreenResolutionIsAskedOnceAndAgainOnlyWhileUnknown) {
    Tk().SetDpi(0); // a screen that cannot be asked
    EXPECT_EQ(PointsToHeight(8), 0);
    EXPECT_EQ(PointsToHeight(24), 0);
    // Both calls had to ask, because an answer of 0 is not kept as a known resolution; the height
    // is 0 meanwhile.
    EXPECT_EQ(Tk().DpiQueries(), 2);

    Tk().SetDpi(96);
    EXPECT_EQ(PointsToHeight(8), -11);
    Tk().SetDpi(144); // never refreshed once known
    EXPECT_EQ(PointsToHeight(8), -11);
    // One more query than before: the first call at 96 dpi asked and kept the answer, and the call
    // after the change to 144 used the kept 96.
    EXPECT_EQ(Tk().DpiQueries(), 3);
}

TEST_F(ControlsTest, MakeFontRecFillsEveryFieldAndSharesTheName) {
    const TStr name("MS Sans Serif");
    TFontRec font;
    MakeFontRec(name, 10, tk::fs::Bold, font, 204, 0x0000FF);
    EXPECT_EQ(font.Name, "MS Sans Serif");
    EXPECT_EQ(font.Size, 10);
    EXPECT_EQ(font.Style, tk::fs::Bold);
    EXPECT_EQ(font.Charset, 204);
    EXPECT_EQ(font.Color, 0x0000FFu);
    // The two references are the local name and the record's Name, which share one string instead
    // of holding a copy each.
    EXPECT_EQ(name.RefCount(), 2u);
}

// --- construction and Init ---------------------------------------------------

TEST_F(ControlsTest, CreateTakesTheParentsColourAndTheDefaults) {
    // The form's colour must be set before the control is constructed, since the constructor is
    // what reads it.
    Form->SetColor(tk::sys::BtnFace);
    // This control is not initialised, so Control stays null and the destructor has to cope with
    // having no native control.
    TNDWin w(Form);
    EXPECT_EQ(w.ParentControl, Form);
    EXPECT_EQ(w.Color, tk::sys::BtnFace);
    EXPECT_EQ(w.Ctl3D, 2);
    EXPECT_EQ(w.Visible, 1);
    EXPECT_EQ(w.Enabled, 1);
    EXPECT_EQ(w.ParentKeyPreview, 1);
    EXPECT_EQ(w.MouseCapture, 0);
    EXPECT_EQ(w.KeyOverride, 0);
    EXPECT_EQ(w.Control, nullptr);

    // With no parent there is no colour to take over, and the colour falls back to 0.
    TNDWin top(nullptr);
    EXPECT_EQ(top.Color, 0u);
}

TEST_F(ControlsTest, InitPushesThePropertiesIntoTheNativeControl) {
    TNDButton b(Form);
    b.Left = 395;
    b.Top = 400;
    b.Width = 130;
    b.Height = 35;
    b.Color = 0x00112233;
    MakeFontRec("MS Sans Serif", 12, tk::fs::Italic, b.Font, 1, 0x000000FF);
    b.Cursor = tk::cursor::Hand;
    b.Flat = 1;
    b.Enabled = 0;
    b.Align = 0;
    b.Init();

    tk::Control& c = *b.Control;
    // The rectangle holds edges, not sizes: 395 + 130 = 525 on the right and 400 + 35 = 435 at the
    // bottom.
    EXPECT_EQ(c.Bounds(), (tk::Rect{395, 400, 525, 435}));
    EXPECT_EQ(c.GetColor(), 0x00112233u);
    const tk::FontSpec f = c.Font();
    EXPECT_EQ(f.name, "MS Sans Serif");
    // Init converts the 12 points to a pixel height; -16 is the value for 96 dpi.
    EXPECT_EQ(f.height, -16);
    EXPECT_EQ(f.style, tk::fs::Italic);
    EXPECT_EQ(f.color, 0x000000FFu);
    EXPECT_EQ(c.Cursor(), tk::cursor::Hand);
    EXPECT_NE(c.Style() & tk::ws::Flat, 0u);
    EXPECT_FALSE(c.Enabled());
    EXPECT_TRUE(c.Visible());
    EXPECT_TRUE(Tk().Created(c));
    EXPECT_EQ(b.GetControlGetter()(), b.Control);
}

TEST_F(ControlsTest, InitWithParentFontCopiesTheParentsFont) {
    Form->SetFontName("Arial");
    Form->SetFontHeight(-32);
    TNDEdit e(Form);
    // The component's own font differs from the form's in both name and height, so the checks can
    // tell which one was used. Its 8 pt would not give -32 at any resolution in the table above;
    // that height comes over from the parent unconverted.
    MakeFontRec("MS Sans Serif", 8, 0, e.Font, 1, 0);
    e.ParentFont = 1;
    e.Init();
    EXPECT_EQ(e.Control->Font().name, "Arial");
    EXPECT_EQ(e.Control->Font().height, -32);
}

TEST_F(ControlsTest, InitHidesAControlThatIsNotVisible) {
    TNDEdit e(Form);
    // Being invisible does not put off creation: the native control exists after Init and is
    // merely hidden.
    e.Visible = 0;
    e.Init();
    EXPECT_FALSE(e.Control->Visible());
    EXPECT_TRUE(Tk().Created(*e.Control));
}

// Ctl3D and FrameStyle end in the extended style word; a button is created
// without a 3D edge, an edit with one. The platform is asked to redo the edge
// once per change, never for an edge the control already has.
TEST_F(ControlsTest, InitSetsTheFrameFromCtl3DAndFrameStyle) {
    struct Row {
        const char* Name;
        bool Button;
        std::uint8_t Ctl3D, FrameStyle;
        std::uint32_t ExStyle;
        int EdgeChanges;
    };
    // Ctl3D 0 asks for a sunken edge, 1 for a flat one, and 2 leaves the edge as created.
    // FrameStyle then refines a sunken edge: 0 keeps it, 1 removes it, 2 makes it static, 3 gives
    // a dialog frame and 4 combines the client edge with the dialog frame. The row with Ctl3D 2
    // and FrameStyle 1 shows that FrameStyle has no effect when the edge is left as created.
    const Row rows[] = {
        {"edit sunken, keep", false, 0, 0, tk::wsx::ClientEdge, 0},
        {"edit sunken, no frame", false, 0, 1, 0, 1},
        {"edit sunken, static edge", false, 0, 2, tk::wsx::StaticEdge, 1},
        {"edit sunken, dialog frame", false, 0, 3, tk::wsx::DlgModalFrame, 1},
        {"edit sunken, both", false, 0, 4, tk::wsx::ClientEdge | tk::wsx::DlgModalFrame, 1},
        {"edit flat", false, 1, 1, 0, 1},
        {"edit as created", false, 2, 1, tk::wsx::ClientEdge, 0},
        {"button flat: nothing to change", true, 1, 0, 0, 0},
        {"button sunken", true, 0, 0, tk::wsx::ClientEdge, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Name);
        // The log is shared by all rows, so edge lines from the row before would otherwise be
        // counted here.
        Tk().ClearLog();
        std::unique_ptr<TNDWin> w;
        if (r.Button)
            w = std::make_unique<TNDButton>(Form);
        else
            w = std::make_unique<TNDEdit>(Form);
        w->Ctl3D = r.Ctl3D;
        w->FrameStyle = r.FrameStyle;
        w->Init();
        EXPECT_EQ(w->Control->ExStyle(), r.ExStyle);
        // The log's edge lines end in the extended style word asked for.
        std::string edge = r.Button ? "0" : "0x200";
        int changes = 0;
        for (const auto& line : Tk().Log()) {
            if (line.find(" SetEdge ") == std::string::npos)
                continue;
            const std::string ex = line.substr(line.rfind(' ') + 1);
            // A line counts when its word differs from the one before it, starting from the edge
            // the control was created with. For "edit sunken, no frame" the word goes from 0x200
            // to 0, which makes one change.
            changes += ex != edge;
            edge = ex;
        }
        EXPECT_EQ(changes, r.EdgeChanges);
    }
}

TEST_F(ControlsTest, TabOrderDecidesWhetherAndWhereTheKeyboardFocusGoes) {
    Form->EnableTabNavigation();
    Form->SetVisible(true);
    TNDEdit a(Form), b(Form), c(Form), d(Form);
    // All four are constructed first and initialised in this order below, so a and c, which ask
    // for no place, follow the order of the Init calls.
    b.TabOrder = -1; // never focusable
    d.TabOrder = 1;  // explicit place: right after a
    for (TNDEdit* e : {&a, &b, &c, &d})
        e->Init();

    EXPECT_TRUE(a.Control->TabStop());
    EXPECT_FALSE(b.Control->TabStop());
    EXPECT_NE(d.Control->Style() & tk::ws::TabStop, 0u);
    EXPECT_EQ(d.Control->TabOrder(), 1);

    // The focus order is a, d, c, with b left out. The expected walk from a runs d, c, back round
    // to a, then d again, which moves against neither d's explicit place nor the wrap at the end.
    const std::vector<tk::Control*> expected = {d.Control, c.Control, a.Control, d.Control};
    a.Control->SetFocus();
    for (tk::Control* next : expected) {
        // The key goes to whichever control has the focus at that moment, as each Tab has moved it
        // on.
        Tk().PressKey(*tk::CreateBackend().FocusedControl(), tk::vk::Tab);
        EXPECT_EQ(tk::CreateBackend().FocusedControl(), next);
    }
}

// --- keys --------------------------------------------------------------------

// The hooks as the platform calls them, one message at a time: a consumed
// key takes its character with it; the next key that passes lets its
// character through again.
TEST_F(ControlsTest, AConsumedKeyConsumesItsCharacter) {
    // Out is what the hook leaves in its by-reference argument; 0 means the key or character was
    // consumed.
    struct Step {
        char What; // 'D' key down, 'C' character, 'U' key up
        std::int32_t In;
        std::int32_t Out;
    };
    struct Row {
        const char* Name;
        std::vector<Step> Steps;
        std::vector<std::string> Chars;
    };
    const std::int32_t eaten = 'X';
    // In the first row 'X' and its 'x' both become 0, yet the key-up passes unchanged, and 'A'
    // then lets 'a' through. The third row fixes the starting state: until some key-down has
    // passed, a character is swallowed and fires no event.
    const Row rows[] = {
        {"consumed, then a plain key",
         {{'D', eaten, 0}, {'C', 'x', 0}, {'U', eaten, eaten}, {'D', 'A', 'A'}, {'C', 'a', 'a'}},
         {"a"}},
        {"plain key, then consumed",
         {{'D', 'B', 'B'}, {'C', 'b', 'b'}, {'D', eaten, 0}, {'C', 'x', 0}},
         {"b"}},
        {"a character before any key is consumed", {{'C', 'q', 0}}, {}},
        {"two characters from one key",
         {{'D', 'C', 'C'}, {'C', 'c', 'c'}, {'C', 'c', 'c'}},
         {"c", "c"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Name);
        // Each row needs a new control, because the control remembers whether its last key was
        // consumed, and the third row tests the state before any key.
        auto w = MakeEater(Form);
        w->Eat = eaten;
        TProbe chars;
        chars.Listen(w->CharEvent);
        for (const Step& s : r.Steps) {
            SCOPED_TRACE(testing::Message() << s.What << " " << s.In);
            if (s.What == 'C') {
                char ch = static_cast<char>(s.In);
                w->CharHook(ch, 0);
                EXPECT_EQ(ch, static_cast<char>(s.Out));
            } else {
                std::int32_t key = s.In;
                if (s.What == 'D')
                    w->KeyDownHook(key, 0);
                else
                    w->KeyUpHook(key, 0);
                EXPECT_EQ(key, s.Out);
            }
        }
        std::vector<std::string> got;
        for (const TSeen& seen : chars.Seen)
            got.push_back(seen.Str);
        EXPECT_EQ(got, r.Chars);
    }
}

TEST_F(ControlsTest, KeysThroughTheToolkitFireKeyAndCharacterEvents) {
    auto w = MakeEater(Form);
    w->Eat = tk::vk::Return;
    TProbe downs, ups, chars;
    downs.Listen(w->KeyDownEvent);
    ups.Listen(w->KeyUpEvent);
    chars.Listen(w->CharEvent);

    // The eater consumes Return, so neither KeyDownEvent nor CharEvent fires for it and the '\r'
    // does not reach the edit's text.
    Tk().PressKey(*w->Control, tk::vk::Return, '\r');
    Tk().PressKey(*w->Control, 'A', 'a');
    Tk().KeyUp(*w->Control, 'A');

    ASSERT_EQ(downs.Seen.size(), 1u);
    EXPECT_EQ(downs.Seen[0].Int, 'A');
    ASSERT_EQ(chars.Seen.size(), 1u);
    EXPECT_EQ(chars.Seen[0].Str, "a");
    // The single event comes from the explicit KeyUp call; PressKey fires no key-up of its own.
    ASSERT_EQ(ups.Seen.size(), 1u);
    EXPECT_EQ(ups.Seen[0].Int, 'A');
    EXPECT_EQ(w->Control->GetText(), "a");
}

TEST_F(ControlsTest, AParentHandlerThatConsumesTheKeyStopsTheChild) {
    struct Row {
        const char* Name;
        std::uint8_t Preview;
        std::int32_t Key;
        int KeyDowns;
    };
    const Row rows[] = {
        {"previewed and consumed", 1, 'X', 0},
        {"previewed, passed on", 1, 'Y', 1},
        {"no preview", 0, 'X', 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Name);
        int parentSaw = 0;
        // The handler is installed again for each row because it captures that row's parentSaw by
        // reference, and that variable ends with the row.
        Form->SetOnKeyDown([&](tk::Control&, std::int32_t& key, std::uint32_t) {
            ++parentSaw;
            if (key == 'X')
                key = 0;
        });
        // The control is built by hand, not with MakeEater, so that ParentKeyPreview is set before
        // Init. Eat keeps its default, so a missing key-down can be put down to the parent alone.
        auto w = std::make_unique<TKeyEater>(Form);
        w->ParentKeyPreview = r.Preview;
        w->Init();
        TProbe downs;
        downs.Listen(w->KeyDownEvent);
        Tk().PressKey(*w->Control, r.Key, static_cast<char>(r.Key));
        EXPECT_EQ(w->KeyDowns, r.KeyDowns);
        EXPECT_EQ(downs.Seen.size(), static_cast<std::size_t>(r.KeyDowns));
        EXPECT_EQ(parentSaw, r.Preview ? 1 : 0);
    }
}

// --- mouse -------------------------------------------------------------------

TEST_F(ControlsTest, MouseEventsCarryTheButtonAndThePreviouslyHeldButton) {
    enum class Ev { Down, Up, Move, Wheel, Dbl };
    struct Step {
        Ev What;
        int Button;
        std::int32_t Keys;
        std::int32_t Fired; // value of the event this step fires
    };
    const std::int32_t shiftLeft = tk::ks::LButton | tk::ks::Shift;
    // The steps share one control and their order matters: a move reports the button held
    // according to the step before it, or -1 if that was none or a combination. Presses, releases
    // and double-clicks report the button number less one, so button 3 gives 2. The wheel reports
    // the signed second half of its packed word, -120 even with Ctrl in the first half.
    const Step steps[] = {
        {Ev::Down, 1, tk::ks::LButton, 0},
        {Ev::Move, 0, tk::ks::LButton, 0}, // previous keys: left
        {Ev::Move, 0, 0, 0},               // previous keys still left
        {Ev::Move, 0, 0, -1},              // previous keys: none
        {Ev::Up, 1, 0, 0},
        {Ev::Down, 2, tk::ks::RButton, 1},
        {Ev::Move, 0, tk::ks::MButton, 1},
        {Ev::Move, 0, shiftLeft, 2}, // previous: middle
        {Ev::Move, 0, 0, -1},        // previous: left with Shift is no single button
        {Ev::Down, 3, tk::ks::MButton, 2},
        {Ev::Up, 3, 0, 2},
        {Ev::Up, 2, 0, 1},
        {Ev::Wheel, 0, tk::PackXY(tk::ks::Ctrl, -120), -120},
        {Ev::Wheel, 0, tk::PackXY(0, 120), 120},
        {Ev::Dbl, 1, 0, 0},
        {Ev::Dbl, 2, 0, 1},
    };
    auto w = MakeEater(Form);
    TProbe down, up, move, wheel, dbl;
    down.Listen(w->MouseDownEvent);
    up.Listen(w->MouseUpEvent);
    move.Listen(w->MouseMoveEvent);
    wheel.Listen(w->MouseWheelEvent);
    dbl.Listen(w->DblClickEvent);
    int i = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "step " << i++);
        const tk::MouseData m = Mouse(s.Button, s.Keys, 7, 9);
        TProbe* probe = nullptr;
        switch (s.What) {
        case Ev::Down:
            Tk().MouseDown(*w->Control, m), probe = &down;
            break;
        case Ev::Up:
            Tk().MouseUp(*w->Control, m), probe = &up;
            break;
        case Ev::Move:
            Tk().MouseMove(*w->Control, m), probe = &move;
            break;
        case Ev::Wheel:
            Tk().MouseWheel(*w->Control, m), probe = &wheel;
            break;
        case Ev::Dbl:
            Tk().DblClick(*w->Control, m), probe = &dbl;
            break;
        }
        // The assertion stops the test here, since calling back() on an empty vector is undefined.
        ASSERT_FALSE(probe->Seen.empty());
        EXPECT_EQ(probe->Seen.back().Kind, dtInteger);
        EXPECT_EQ(probe->Seen.back().Int, s.Fired);
        // Double-clicks are left out: the test asks for the stored keys and position to follow the
        // other four kinds of event.
        if (s.What != Ev::Dbl) {
            EXPECT_EQ(w->MouseKeys, s.Keys);
            EXPECT_EQ(w->MousePos, tk::PackXY(7, 9));
        }
    }
}

TEST_F(ControlsTest, MouseCaptureHoldsThePointerFromPressToRelease) {
    for (const std::uint8_t capture : {std::uint8_t{0}, std::uint8_t{1}}) {
        // The cast makes the message show 0 or 1; a uint8_t would be streamed as a character.
        SCOPED_TRACE(testing::Message() << "MouseCapture " << int(capture));
        auto w = std::make_unique<TKeyEater>(Form);
        w->MouseCapture = capture;
        w->Init();
        Tk().MouseDown(*w->Control, Mouse(1, tk::ks::LButton));
        // The pointer is held between press and release if MouseCapture is set; otherwise the
        // press captures nothing.
        EXPECT_EQ(Tk().Captured(), capture ? w->Control : nullptr);
        Tk().MouseUp(*w->Control, Mouse(1, 0));
        EXPECT_EQ(Tk().Captured(), nullptr);
    }
}

// --- messages ----------------------------------------------------------------

TEST_F(ControlsTest, HeightLinkMayCancelOrAdjustAHeightChange) {
    struct Row {
        const char* Name;
        bool Connected;
        TAnswer::Mode How;
        std::int32_t Answer;
        std::int32_t Height;
    };
    // The link answers with a change in height, not with a height. The control starts at 20 and is
    // offered +30: an answer of 5 gives 25, 0 leaves it at 20, and an untouched offer gives 50.
    // The text "7" is not read as a number, so the proposal stands.
    const Row rows[] = {
        {"unconnected", false, TAnswer::Mode::Keep, 0, 50},
        {"answers 0: cancelled", true, TAnswer::Mode::Int, 0, 20},
        {"answers null: as proposed", true, TAnswer::Mode::Null, 0, 50},
        {"answers 5: adjusted", true, TAnswer::Mode::Int, 5, 25},
        {"leaves the offer: as proposed", true, TAnswer::Mode::Keep, 0, 50},
        {"answers text: as proposed", true, TAnswer::Mode::Str, 0, 50},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Name);
        auto w = MakeEater(Form); // 90 x 20
        TAnswer answer;
        answer.How = r.How;
        answer.Int = r.Answer;
        answer.Str = "7";
        if (r.Connected)
            answer.Serve(w->HeightLink);
        // A width of 0 means that the width stays as it is, which the check for 90 below confirms.
        w->Control->SetSize(0, 50);
        EXPECT_EQ(w->Control->Height(), r.Height);
        EXPECT_EQ(w->Control->Width(), 90);
        EXPECT_EQ(answer.Reads, r.Connected ? 1 : 0);
        if (r.Connected) {
            EXPECT_EQ(answer.LastAsked, 30); // proposed - current
        }
    }
}

TEST_F(ControlsTest, WidthLinkIsAskedOnlyWhenTheWidthChanges) {
    auto w = MakeEater(Form);
    TAnswer width, height;
    // Int keeps its default of 0 in both answers, so either link would cancel a change it was
    // asked about.
    width.How = height.How = TAnswer::Mode::Int;
    width.Serve(w->WidthLink);
    height.Serve(w->HeightLink);

    w->Control->SetSize(120, 0); // width only: cancelled
    EXPECT_EQ(w->Control->Width(), 90);
    EXPECT_EQ(width.Reads, 1);
    EXPECT_EQ(height.Reads, 0);

    // The two counts below are unchanged from above, so a move alone puts no question to either
    // link.
    w->Control->SetPosition(5, 5); // a move keeps the size: nobody is asked
    EXPECT_EQ(width.Reads, 1);
    EXPECT_EQ(height.Reads, 0);
}

TEST_F(ControlsTest, DoMessageFiresFocusAndMoveEventsAndChainsToThePreviousHandler) {
    TNDEdit e(Form); // only takes the focus away
    e.Init();
    // A raw handler the native control had before Init stays behind DoMessage.
    std::vector<std::uint32_t> chained;
    TKeyEater w(Form);
    w.Control = Form->Owner().NewEdit(*Form, false, false);
    // The handler claims just the message 0x1234 as handled, and its result of 42 is what the
    // sender should get back.
    w.Control->SetOnMessage([&](tk::Control&, tk::Message& m, std::intptr_t& result) {
        chained.push_back(m.id);
        result = 42;
        return m.id == 0x1234u;
    });
    // The qualified call skips TKeyEater::Init, which would create another edit and lose the one
    // carrying the raw handler.
    w.TNDWin::Init();
    TProbe focus, lost, moved;
    focus.Listen(w.FocusEvent);
    lost.Listen(w.FocusLostEvent);
    moved.Listen(w.MoveEvent);

    w.Control->SetFocus();
    // Giving the focus to the other edit is what makes w lose it and fire FocusLostEvent.
    e.Control->SetFocus();
    w.Control->SetPosition(10, 20);
    EXPECT_EQ(focus.Seen.size(), 1u);
    EXPECT_EQ(lost.Seen.size(), 1u);
    EXPECT_EQ(moved.Seen.size(), 1u);
    EXPECT_EQ(focus.Seen[0].Kind, dtNull);

    // The focus and move messages above may already have been recorded, and the check below
    // expects exactly one entry.
    chained.clear();
    EXPECT_EQ(w.Control->Send(0x1234, 0, 0), 42);
    EXPECT_EQ(chained, std::vector<std::uint32_t>{0x1234u});
}

// --- destruction -------------------------------------------------------------

TEST_F(ControlsTest, DestructorHidesAndDestroysTheNativeControl) {
    auto e = std::make_unique<TNDEdit>(Form);
    e->Init();
    // The pointer is saved because the component is gone by the time it is checked. Reading it
    // afterwards relies on the headless toolkit keeping a destroyed control's object.
    tk::Control* c = e->Control;
    e.reset();
    EXPECT_FALSE(c->Alive());
    EXPECT_EQ(LogCount("Destroy"), 1);
}

TEST_F(ControlsTest, AControlDestroyedByTheToolkitIsNotDestroyedAgain) {
    // The toolkit ends the window together with its parent: the component hears it.
    auto e = std::make_unique<TNDEdit>(Form);
    e->Init();
    Form->Destroy();
    EXPECT_EQ(e->ControlGone, 1);

    // A component told its control is gone leaves the control alone.
    tk::Window* other = tk::CreateBackend().NewWindow(nullptr, "other");
    auto f = std::make_unique<TNDEdit>(other);
    f->Init();
    // The notice is given by hand while the native control is still alive, so a destructor that
    // destroyed it anyway would show up in the Alive check.
    f->DoControlGone();
    tk::Control* c = f->Control;
    // This drops the lines logged while the form was destroyed and f was set up, so that the log
    // holds just what the two destructors cause.
    Tk().ClearLog();
    f.reset();
    e.reset();
    EXPECT_TRUE(c->Alive());
    // An empty log covers both cases: e, whose control really ended with the form, and f, which
    // was merely told so.
    EXPECT_TRUE(Tk().Log().empty());
}

TEST_F(ControlsTest, AttachHintManagerWithNothingToShowDoesNothing) {
    TNDEdit e(Form);
    e.Init();
    // The lines logged by Init are cleared so that the final check sees the two attach calls
    // alone.
    Tk().ClearLog();
    e.AttachHintManager(nullptr);
    e.AttachLayout(nullptr);
    EXPECT_EQ(e.HintTool, nullptr);
    EXPECT_EQ(e.HintManager, nullptr);
    // With no hint manager given, no mouse enter or leave handler is installed on the native
    // control.
    EXPECT_FALSE(e.Control->OnMouseEnter());
    EXPECT_FALSE(e.Control->OnMouseLeave());
    EXPECT_TRUE(Tk().Log().empty());
}
