// TNDButton: the native button it makes and the value every click carries.
#include "ControlsFixture.h"

#include "controls/ndButton.h"
#include "controls/ndEdit.h"

#include <memory>

namespace {

class ButtonTest : public ControlsTest {
  protected:
    // Everything is set before Init because Init is what pushes the properties, the default flag
    // included, into the native button. Color is left alone, so the button keeps what it took from
    // the form when it was constructed.
    std::unique_ptr<TNDButton> MakeButton(std::uint8_t defaultButton = 0) {
        auto b = std::make_unique<TNDButton>(Form);
        b->Left = 395;
        b->Top = 400;
        b->Width = 130;
        b->Height = 35;
        b->Ctl3D = 1;
        MakeFontRec("MS Sans Serif", 12, 0, b->Font, 1, 0);
        b->Caption = "\xd0\xe0\xf1\xf7\xb8\xf2"; // the calculate button's caption, 1251 bytes
        b->DefaultButton = defaultButton;
        b->Init();
        return b;
    }
};

} // namespace

TEST_F(ButtonTest, InitMakesAWrappingButtonWithItsCaption) {
    Form->SetColor(tk::sys::BtnFace);
    // The button of the first round is destroyed at the end of the loop body, so the form does not
    // hold both at once.
    for (const std::uint8_t def : {std::uint8_t{0}, std::uint8_t{1}}) {
        SCOPED_TRACE(testing::Message() << "DefaultButton " << int(def));
        auto b = MakeButton(def);
        tk::Button& n = *b->ButtonControl();
        EXPECT_EQ(n.GetText(), "\xd0\xe0\xf1\xf7\xb8\xf2");
        EXPECT_NE(n.Style() & tk::ws::MultiLine, 0u);
        EXPECT_EQ((n.Style() & tk::ws::DefPushButton) != 0, def != 0);
        EXPECT_EQ(n.IsDefault(), def != 0);
        EXPECT_EQ(n.Bounds(), (tk::Rect{395, 400, 525, 435}));
        EXPECT_EQ(n.GetColor(), tk::sys::BtnFace); // taken from the parent
        EXPECT_TRUE(n.TabStop());
    }
}

TEST_F(ButtonTest, EveryClickFiresTheSameValueWhatEverTheReceiverDoesWithIt) {
    struct Row {
        const char* Name;
        bool Mutate;
        bool IntValue;
    };
    // The probe records the value first and then, in the altering rows, writes 777 into it. Were
    // ClickValue itself handed out, the first click would record 5 and the second 777; three equal
    // records show that the receiver works on a separate value.
    const Row rows[] = {
        {"null value, polite receiver", false, false},
        {"null value, receiver alters it", true, false},
        {"integer value, receiver alters it", true, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Name);
        auto b = MakeButton();
        if (r.IntValue)
            SetInt(b->ClickValue, 5);
        TProbe clicks;
        clicks.Mutate = r.Mutate;
        clicks.Listen(b->ClickEvent);
        for (int i = 0; i < 3; ++i)
            Tk().Click(*b->Control);
        ASSERT_EQ(clicks.Seen.size(), 3u);
        for (const TSeen& s : clicks.Seen) {
            EXPECT_EQ(s.Kind, r.IntValue ? dtInteger : dtNull);
            EXPECT_EQ(s.Int, r.IntValue ? 5 : 0);
        }
        EXPECT_EQ(b->ClickValue.Kind, r.IntValue ? dtInteger : dtNull);
    }
}

TEST_F(ButtonTest, TheSpaceBarPressesTheFocusedButton) {
    auto b = MakeButton();
    TProbe clicks;
    clicks.Listen(b->ClickEvent);
    Tk().PressKey(*b->Control, tk::vk::Space, ' ');
    // The key and the character that comes with it must add up to one click, not two.
    ASSERT_EQ(clicks.Seen.size(), 1u);
    EXPECT_EQ(clicks.Seen[0].Kind, dtNull);
}

TEST_F(ButtonTest, EnterInAnEditBoxDoesNotPressTheButton) {
    struct Row {
        const char* Name;
        std::uint8_t DefaultButton;
    };
    // The box consumes Enter, so even a default button stays unpressed.
    const Row rows[] = {{"not the default button", 0}, {"the default button", 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Name);
        auto b = MakeButton(r.DefaultButton);
        // EnterEvent is left unconnected: the box uses up Enter even with nobody listening for it,
        // and the default button gets no click.
        TNDEdit e(Form);
        e.TextGetter = BindMethod<&TNDEdit::ReadText>(e);
        e.Init();
        TProbe clicks;
        clicks.Listen(b->ClickEvent);
        Tk().PressKey(*e.Control, tk::vk::Return, '\r');
        EXPECT_TRUE(clicks.Seen.empty());
    }
}
