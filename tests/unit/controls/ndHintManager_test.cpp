// TNDHintManager: defaults, registration through AttachHintManager, the
// timing of a tip, and the tracking operations.
#include "ControlsFixture.h"

#include "controls/ndEdit.h"
#include "controls/ndHintManager.h"

#include <memory>

namespace {

// Tests here build an edit box, register its hint with the start-up manager or one of their own,
// and then drive the toolkit double's pointer and clock by hand. Results are read from the tool
// record, the visibility of its tip and the toolkit's log.
class HintTest : public ControlsTest {
  protected:
    // The box comes back initialised but not registered: a test calls AttachHintManager, or hands
    // the window to AddTool itself. Returning the unique_ptr does not move the box, so the getter
    // bound to *e stays valid as long as the box lives.
    std::unique_ptr<TNDEdit> MakeBox(const char* hint) {
        auto e = std::make_unique<TNDEdit>(Form);
        e->Left = 10;
        e->Top = 20;
        e->Width = 90;
        e->Height = 20;
        e->Hint = hint;
        e->TextGetter = BindMethod<&TNDEdit::ReadText>(*e);
        e->Init();
        return e;
    }
};

} // namespace

TEST_F(HintTest, TheConstructorFillsTheOperationsAndLeavesTheRestZero) {
    TNDHintManager m;
    ASSERT_NE(m.Ops, nullptr);
    EXPECT_TRUE(m.Ops->AddTool && m.Ops->RemoveTool && m.Ops->SetTipText && m.Ops->SetTipTitle &&
                m.Ops->TrackShow && m.Ops->TrackHide && m.Ops->TrackMove);
    // The operation carries the manager as its data, so a call through Ops reaches this manager
    // and must not be made after m is gone.
    EXPECT_EQ(m.Ops->AddTool.Data, &m);
    // -1 is the one setting checked here that the constructor does not leave at zero or empty.
    // SetHintDefaults leaves it at -1 too, as the next test shows.
    EXPECT_EQ(m.MaxTipWidth, -1);
    EXPECT_EQ(m.InitialDelay, 0);
    EXPECT_EQ(m.AutoPopDelay, 0);
    EXPECT_EQ(m.PlainStyle, 0);
    EXPECT_TRUE(m.Font.Name.empty());
}

TEST_F(HintTest, StartUpMakesTheDefaultManagerWithTheDefaults) {
    ASSERT_NE(DefaultHintManager, nullptr);
    // The list pairs the manager made at start-up with a fresh one that belongs to the loop. The
    // checks inside are EXPECT, which carry on after a failure, so the delete at the end of the
    // body is still reached.
    for (TNDHintManager* m : {DefaultHintManager, new TNDHintManager}) {
        // The start-up manager is checked as it was found; calling SetHintDefaults on it would
        // hide a setting that start-up missed.
        if (m != DefaultHintManager)
            SetHintDefaults(*m);
        EXPECT_EQ(m->Font.Name, "Tahoma");
        EXPECT_EQ(m->Font.Size, 8);
        EXPECT_EQ(m->Font.Style, 0);
        EXPECT_EQ(m->Font.Charset, 1);
        EXPECT_EQ(m->Font.Color, tk::sys::InfoText);
        EXPECT_EQ(m->BackColor, tk::sys::InfoBk);
        EXPECT_EQ(m->PlainStyle, 1);
        EXPECT_EQ(m->InitialDelay, 500);
        EXPECT_EQ(m->AutoPopDelay, 5000);
        EXPECT_EQ(m->TipMargin, 0);
        EXPECT_EQ(m->Tracking, 0);
        EXPECT_EQ(m->MaxTipWidth, -1);
        if (m != DefaultHintManager)
            delete m;
    }
}

TEST_F(HintTest, AControlWithAHintRegistersWithTheDefaultManager) {
    auto e = MakeBox("the ripple in percent");
    e->AttachHintManager(nullptr);
    ASSERT_NE(e->HintTool, nullptr);
    // With nullptr the control falls back to the default manager. What it keeps is the manager's
    // operations table, not the manager object.
    EXPECT_EQ(e->HintManager, DefaultHintManager->Ops);
    EXPECT_EQ(e->HintTool->Window, e->Control->GetHandle());
    EXPECT_EQ(e->HintTool->Id, e->Control->GetHandle());
    EXPECT_EQ(e->HintTool->Flags, 0x111u);
    EXPECT_EQ(e->HintTool->Text, "the ripple in percent");
    EXPECT_EQ(e->Hint.RefCount(), 2u); // the tool shares the control's string
    ASSERT_NE(e->HintTool->Tip, nullptr);
    // Registering creates the tip but does not show it; that waits for the pointer.
    EXPECT_FALSE(e->HintTool->Tip->Visible());
}

// The tip shows after the pointer rests for 500 ms, 20 pixels below it, and
// goes after 5 s, or at once when the pointer leaves or a button is pressed.
TEST_F(HintTest, ATipFollowsTheDelays) {
    enum class Ev { Enter, Move, Leave, Press, Wait };
    // Ms counts for Wait steps and is 0 in the others. Visible is the state expected right after
    // the step.
    struct Step {
        Ev What;
        std::int32_t Ms;
        bool Visible;
    };
    // Shows tells whether the tip appeared at some point in the row, even if it is gone by the
    // end. Moves is the number of events the box's own MouseMoveEvent must have fired.
    struct Row {
        const char* Name;
        std::vector<Step> Steps;
        bool Shows;
        std::size_t Moves;
    };
    // The delay runs from the last enter or move. In the second row 400 ms pass, the move starts
    // the count again, another 400 ms show nothing, and the last 100 complete the 500. The 499 + 1
    // and 4999 + 1 splits pin both limits to the millisecond.
    const Row rows[] = {
        {"shows after 500 ms, goes after 5 s",
         {{Ev::Enter, 0, false},
          {Ev::Wait, 499, false},
          {Ev::Wait, 1, true},
          {Ev::Wait, 4999, true},
          {Ev::Wait, 1, false}},
         true,
         0},
        {"moving before the tip restarts the delay",
         {{Ev::Enter, 0, false},
          {Ev::Wait, 400, false},
          {Ev::Move, 0, false},
          {Ev::Wait, 400, false},
          {Ev::Wait, 100, true}},
         true,
         1},
        {"leaving hides it",
         {{Ev::Enter, 0, false},
          {Ev::Wait, 600, true},
          {Ev::Leave, 0, false},
          {Ev::Wait, 1000, false}},
         true,
         0},
        {"leaving early cancels it",
         {{Ev::Enter, 0, false},
          {Ev::Wait, 300, false},
          {Ev::Leave, 0, false},
          {Ev::Wait, 1000, false}},
         false,
         0},
        {"a press hides it",
         {{Ev::Enter, 0, false}, {Ev::Wait, 500, true}, {Ev::Press, 0, false}},
         true,
         0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Name);
        auto e = MakeBox("tip & text");
        e->AttachHintManager(nullptr);
        // The log runs on through the rows of this test, so without clearing it a tip shown by an
        // earlier row would count for this one.
        Tk().ClearLog();
        TProbe moved;
        moved.Listen(e->MouseMoveEvent);
        // The tip is placed from this screen position, not from the mouse messages: the move step
        // carries 5,5 and the tip is still expected at 300,420.
        Tk().SetPointer(300, 400);
        int i = 0;
        for (const Step& s : r.Steps) {
            SCOPED_TRACE(testing::Message() << "step " << i++);
            switch (s.What) {
            case Ev::Enter:
                Tk().MouseEnter(*e->Control);
                break;
            case Ev::Move:
                Tk().MouseMove(*e->Control, Mouse(0, 0, 5, 5));
                break;
            case Ev::Leave:
                Tk().MouseLeave(*e->Control);
                break;
            case Ev::Press:
                Tk().MouseDown(*e->Control, Mouse(1, tk::ks::LButton));
                break;
            case Ev::Wait:
                Tk().AdvanceTime(s.Ms);
                break;
            }
            EXPECT_EQ(e->HintTool->Tip->Visible(), s.Visible);
        }
        // Placed below the pointer; the control's own handlers still ran.
        EXPECT_EQ(LogCount("Tip ShowAt 300,420 tip & text") > 0, r.Shows);
        EXPECT_EQ(moved.Seen.size(), r.Moves);
    }
}

TEST_F(HintTest, TheTipUsesTheManagersFont) {
    auto e = MakeBox("x");
    e->AttachHintManager(nullptr);
    // The double sizes a tip from its font: 8 points at 96 dpi is an 11-pixel em.
    tk::FontSpec font;
    // A negative height asks for the em height, as in a Windows font: 8 * 96 / 72 = 10.67, rounded
    // to 11. The 4 pixels in the check are what the tip adds to one line of text.
    font.height = -11;
    EXPECT_EQ(e->HintTool->Tip->Bounds().Height(), tk::headless::LineHeight(font) + 4);
}

TEST_F(HintTest, AnExplicitManagerGetsThePointerOperations) {
    // Declared before the box, so if an ASSERT ends the test early the box is destroyed first and
    // its manager still exists at that moment.
    TNDHintManager m;
    SetHintDefaults(m);
    m.Tracking = 1;
    auto e = MakeBox(""); // an explicit manager registers even without a Hint
    e->AttachHintManager(m.Ops);
    ASSERT_NE(e->HintTool, nullptr);
    EXPECT_EQ(e->HintManager, m.Ops);
    EXPECT_TRUE(e->Control->OnMouseEnter());

    TProbe entered;
    entered.Listen(e->MouseEnterEvent);
    Tk().MouseMove(*e->Control, Mouse(0, 0, 30, 40));
    Tk().MouseMove(*e->Control, Mouse(0, 0, 31, 41)); // tracks the previous position
    // A move hands on the position of the one before it, so after moves to 30,40 and 31,41 the
    // tool holds 30,40.
    EXPECT_EQ(e->HintTool->TrackX, 30);
    EXPECT_EQ(e->HintTool->TrackY, 40);
    // No time is advanced here: a tracking tip shows on entry, without the 500 ms delay. The box's
    // own enter event must fire as well, because the manager's operations come on top of it.
    Tk().MouseEnter(*e->Control);
    EXPECT_EQ(entered.Seen.size(), 1u);
    EXPECT_TRUE(e->HintTool->Tip->Visible());
    Tk().MouseLeave(*e->Control);
    EXPECT_FALSE(e->HintTool->Tip->Visible());
    e.reset(); // removes its tool from m before m goes
}

TEST_F(HintTest, WithoutTrackingTheTrackOperationsChangeNothing) {
    struct Row {
        const char* Name;
        std::uint8_t Tracking;
        bool Visible;
        std::int32_t X, Y;
    };
    const Row rows[] = {{"not tracking", 0, false, 0, 0}, {"tracking", 1, true, 12, -3}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Name);
        TNDHintManager m;
        SetHintDefaults(m);
        m.Tracking = r.Tracking;
        auto e = MakeBox("tip");
        // This test skips AttachHintManager and calls AddTool directly, so no control takes the
        // tool away again; the RemoveTool at the end of the row must do it before m is destroyed.
        THintTool* tool = m.AddTool(e->Control->GetHandle());
        m.SetTipText(tool, e->Hint);
        Tk().ClearLog();
        m.TrackMove(tool, 12, -3);
        m.TrackShow(tool);
        EXPECT_EQ(tool->Tip->Visible(), r.Visible);
        EXPECT_EQ(tool->TrackX, r.X);
        EXPECT_EQ(tool->TrackY, r.Y);
        // With tracking on, the move and the show together leave one log entry. With it off both
        // calls return without a trace, and the tool's position stays 0,0.
        EXPECT_EQ(LogCount("Tip"), r.Tracking ? 1 : 0);
        // Hiding must also be harmless for a tip that was not shown, which is the case in the
        // first row.
        m.TrackHide(tool);
        EXPECT_FALSE(tool->Tip->Visible());
        m.RemoveTool(tool);
    }
}

TEST_F(HintTest, SetTipTitleIsKeptWithTheTool) {
    TNDHintManager m;
    THintTool* tool = m.AddTool(0); // a window the toolkit does not know
    m.SetTipTitle(tool, 1, "Title");
    EXPECT_EQ(tool->Title, "Title");
    EXPECT_EQ(tool->TitleIcon, 1);
    m.RemoveTool(tool);
    m.RemoveTool(nullptr); // nothing registered: nothing happens
}

TEST_F(HintTest, DestroyingARegisteredControlRemovesItsTip) {
    auto e = MakeBox("going");
    e->AttachHintManager(nullptr);
    tk::Control* c = e->Control;
    Tk().MouseEnter(*c);
    Tk().AdvanceTime(500);
    EXPECT_EQ(LogCount("Tip ShowAt"), 1);
    e.reset();
    EXPECT_EQ(LogCount("Tip Hide"), 1);
    Tk().AdvanceTime(10000); // no timer of the removed tool runs
    // The 10 s go well past the 5 s after which a shown tip hides by itself. The count staying at
    // 2, one show and one hide, means the removed tool did nothing more.
    EXPECT_EQ(LogCount("Tip"), 2);
}
