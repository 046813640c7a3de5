// TNDEdit: its entries, the caret rule, change notifications and Enter.
#include "ControlsFixture.h"

#include "controls/ndEdit.h"

#include <memory>

namespace {

class EditTest : public ControlsTest {
  protected:
    // A box set up as the calculator's boxes are, with an initial text.
    std::unique_ptr<TNDEdit> MakeBox(const char* text = "") {
        // Init is left to the caller, unlike in the button tests' helper, so that a test can still
        // change properties, drop the getter or listen to events before the native box exists.
        auto e = std::make_unique<TNDEdit>(Form);
        e->Left = 285;
        e->Top = 140;
        e->Width = 90;
        e->Height = 20;
        e->Color = tk::sys::Window;
        e->Ctl3D = 0;
        MakeFontRec("MS Sans Serif", 8, 0, e->Font, 1, 0);
        e->ClearOnEnter = 1;
        e->Text = text;
        // The getter is bound to this one object. The box lives on the heap, so its address stays
        // the same when the pointer is returned.
        e->TextGetter = BindMethod<&TNDEdit::ReadText>(*e);
        return e;
    }
    // Needs a box with a parent whose Init has run; before that there is no native edit to refer
    // to.
    static tk::Edit& Native(TNDEdit& e) { return *e.EditControl(); }
};

} // namespace

TEST_F(EditTest, InitMakesTheNativeBoxFromTheProperties) {
    struct Row {
        const char* Name;
        std::uint8_t Password, ReadOnly, Alignment;
        std::int32_t MaxLength;
        char PasswordChar;
        tk::TextAlign Align;
    };
    // Password 1 gives '*' without the test setting a character, and 0 leaves it at 0. Alignment
    // is 0 for left, 1 for right and 2 for centred; a value outside these, such as 9, falls back
    // to left.
    const Row rows[] = {
        {"plain", 0, 0, 0, 0, 0, tk::TextAlign::Left},
        {"password keeps the platform's character", 1, 0, 0, 0, '*', tk::TextAlign::Left},
        {"read-only, right", 0, 1, 1, 0, 0, tk::TextAlign::Right},
        {"limited, centred", 0, 0, 2, 3, 0, tk::TextAlign::Center},
        {"unknown alignment is left", 0, 0, 9, 0, 0, tk::TextAlign::Left},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Name);
        auto e = MakeBox("start");
        e->Password = r.Password;
        e->ReadOnly = r.ReadOnly;
        e->Alignment = r.Alignment;
        e->MaxLength = r.MaxLength;
        e->Init();
        tk::Edit& n = Native(*e);
        EXPECT_EQ(n.GetText(), "start");
        EXPECT_EQ(n.PasswordChar(), r.PasswordChar);
        EXPECT_EQ(n.ReadOnly(), r.ReadOnly != 0);
        EXPECT_EQ(n.GetTextAlign(), r.Align);
        EXPECT_EQ(n.MaxLength(), r.MaxLength);
        EXPECT_EQ(n.Bounds(), (tk::Rect{285, 140, 375, 160}));
        EXPECT_EQ(n.GetColor(), tk::sys::Window);
        EXPECT_EQ(n.Font().height, -11);
        EXPECT_TRUE(n.TabStop());
    }
}

TEST_F(EditTest, MaxLengthLimitsTypingButNotSetText) {
    auto e = MakeBox();
    e->MaxLength = 3;
    e->Init();
    // Typing stops at the third character. SetText below is not held to the limit, and all six
    // characters arrive.
    Tk().Type(*e->Control, "12345");
    EXPECT_EQ(e->Control->GetText(), "123");
    TData v;
    SetStr(v, "123456");
    e->SetText(v, 0);
    EXPECT_EQ(e->Control->GetText(), "123456");
}

TEST_F(EditTest, SetTextShowsAnyValueAsText) {
    struct Row {
        const char* Name;
        TData Value;
        std::string Shown;
    };
    TData null, i42, real, neg, str;
    SetInt(i42, 42);
    SetReal(real, 5307.85562632696);
    SetInt(neg, -7);
    SetStr(str, "\xc2\xf5\xee\xe4"); // Windows-1251 bytes pass unchanged
    const Row rows[] = {
        {"null empties", null, ""},
        {"integer", i42, "42"},
        {"negative integer", neg, "-7"},
        {"real through the number printer", real, "5307.85562632696"},
        {"string", str, "\xc2\xf5\xee\xe4"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Name);
        auto e = MakeBox("old text");
        e->Init();
        // SetText takes the value by reference and leaves it null, so it is given a copy and the
        // row stays as it is.
        TData v = r.Value;
        e->SetText(v, 0);
        EXPECT_EQ(e->Control->GetText(), r.Shown);
        EXPECT_EQ(v.Kind, dtNull); // the incoming value was consumed
    }
}

TEST_F(EditTest, SetTextPrefersTextLinksAnswer) {
    auto e = MakeBox();
    e->Init();
    TAnswer answer;
    answer.How = TAnswer::Mode::Str;
    answer.Str = "from link";
    // A connected TextLink takes precedence: its answer is shown, and the 5 passed in neither
    // appears nor is turned into null.
    answer.Serve(e->TextLink);
    TData v;
    SetInt(v, 5);
    e->SetText(v, 0);
    EXPECT_EQ(e->Control->GetText(), "from link");
    EXPECT_EQ(v.Kind, dtInteger); // not read, not consumed
}

TEST_F(EditTest, SetTextPutsTheCaretBackAtTheOldSelectionStart) {
    struct Row {
        const char* Name;
        const char* Before;
        std::int32_t SelStart, SelLength;
        const char* After;
        std::int32_t Caret;
    };
    // The caret ends at the smaller of the old selection start and the new text's length: 5
    // against "xy" gives 2, 1 against "uvwxyz" gives 1. The selection itself is lost, so its
    // length is 0 afterwards in every row.
    const Row rows[] = {
        {"caret beyond the new text goes to its end", "abcdef", 5, 0, "xy", 2},
        {"a selection leaves the caret at its start", "abcdef", 1, 3, "uvwxyz", 1},
        {"caret at the start stays", "abcdef", 0, 0, "12345", 0},
        {"caret inside a longer text stays", "abc", 2, 0, "123456", 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Name);
        auto e = MakeBox(r.Before);
        e->Init();
        Native(*e).SetSelection(r.SelStart, r.SelLength);
        TData v;
        SetStr(v, r.After);
        e->SetText(v, 0);
        EXPECT_EQ(Native(*e).SelStart(), r.Caret);
        EXPECT_EQ(Native(*e).SelLength(), 0);
    }
}

TEST_F(EditTest, TextVarAnswersTheCurrentTextAsAString) {
    struct Row {
        const char* Name;
        const char* Typed;
    };
    const Row rows[] = {{"empty box: empty string, not null", ""}, {"typed", "125 V"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Name);
        auto e = MakeBox();
        e->Init();
        Tk().Type(*e->Control, r.Typed);
        TData v;
        SetInt(v, 99);
        e->TextVar(v, 0);
        EXPECT_EQ(v.Kind, dtString);
        EXPECT_EQ(v.StrValue, r.Typed);
    }
}

TEST_F(EditTest, TextVarAnswersNullWhenTheGetterGivesNothing) {
    auto e = MakeBox("text");
    // Without a getter the text cannot be fetched, and the answer is null although the box shows
    // "text". An empty box with a getter answers an empty string instead, so the two cases can be
    // told apart.
    e->TextGetter = {};
    e->Init();
    TData v;
    SetInt(v, 1);
    e->TextVar(v, 0);
    EXPECT_EQ(v.Kind, dtNull);
}

TEST_F(EditTest, TheInitialTextIsNoChangeButTheFirstEditIs) {
    auto e = MakeBox("12");
    TProbe changes;
    // Listening starts before Init, so an event fired while the initial text is put in would be
    // recorded. Init ends with ChangeArmed at 1, and later changes are reported.
    changes.Listen(e->ChangeEvent);
    e->Init();
    EXPECT_TRUE(changes.Seen.empty());
    EXPECT_EQ(e->ChangeArmed, 1);

    Native(*e).SetSelection(2, 0); // the user puts the caret at the end
    Tk().Type(*e->Control, "3");
    ASSERT_EQ(changes.Seen.size(), 1u);
    EXPECT_EQ(changes.Seen[0].Kind, dtString);
    EXPECT_EQ(changes.Seen[0].Str, "123");

    TData v;
    SetReal(v, 18);
    e->SetText(v, 0); // a set text is a change too
    ASSERT_EQ(changes.Seen.size(), 2u);
    EXPECT_EQ(changes.Seen[1].Str, "18");
}

TEST_F(EditTest, EnterWithoutEnterEventIsAKeyDownThatChangesNothing) {
    auto e = MakeBox("12,5");
    e->Init();
    TProbe downs, chars, changes;
    downs.Listen(e->KeyDownEvent);
    chars.Listen(e->CharEvent);
    changes.Listen(e->ChangeEvent);

    Tk().PressKey(*e->Control, tk::vk::Return, '\r');
    ASSERT_EQ(downs.Seen.size(), 1u);
    // The box fires KeyDownEvent and still consumes Enter. That differs from a subclass that
    // zeroes the key without calling the base DoKeyDown, where the event is missing.
    EXPECT_EQ(downs.Seen[0].Int, 13);
    EXPECT_TRUE(chars.Seen.empty());
    EXPECT_TRUE(changes.Seen.empty());
    EXPECT_EQ(e->Control->GetText(), "12,5");
    EXPECT_EQ(e->KeyOverride, 0); // its character is consumed too
}

TEST_F(EditTest, EnterWithEnterEventFiresTheTextAndClearsQuietly) {
    struct Row {
        const char* Name;
        std::uint8_t ClearOnEnter;
        const char* Left;
    };
    const Row rows[] = {{"clears", 1, ""}, {"keeps", 0, "abc"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Name);
        auto e = MakeBox("abc");
        e->ClearOnEnter = r.ClearOnEnter;
        e->Init();
        TProbe enter, downs, chars, changes;
        enter.Listen(e->EnterEvent);
        downs.Listen(e->KeyDownEvent);
        chars.Listen(e->CharEvent);
        changes.Listen(e->ChangeEvent);

        Tk().PressKey(*e->Control, tk::vk::Return, '\r');
        ASSERT_EQ(enter.Seen.size(), 1u);
        EXPECT_EQ(enter.Seen[0].Kind, dtString);
        EXPECT_EQ(enter.Seen[0].Str, "abc");
        // The clearing must not look like an edit by the user: the text is gone, yet ChangeEvent
        // stays silent. With EnterEvent connected, Enter is delivered there and not to
        // KeyDownEvent or CharEvent.
        EXPECT_EQ(e->Control->GetText(), r.Left);
        EXPECT_TRUE(downs.Seen.empty());
        EXPECT_TRUE(chars.Seen.empty());
        EXPECT_TRUE(changes.Seen.empty());

        // Puts the caret after "abc" in the row that keeps its text. The next edit must be
        // reported again, so the quiet clearing may not leave the notifications switched off: one
        // event, with "d" or "abcd".
        Native(*e).SetSelection(3, 0);
        Tk().Type(*e->Control, "d");
        ASSERT_EQ(changes.Seen.size(), 1u);
        EXPECT_EQ(changes.Seen[0].Str, std::string(r.Left) + "d");
    }
}

TEST_F(EditTest, AnOutputBoxCanBeTypedIntoAndSetTextReplacesIt) {
    auto e = MakeBox();
    e->Init();
    Tk().Type(*e->Control, "typed");
    ASSERT_EQ(e->Control->GetText(), "typed");
    TData v;
    SetReal(v, 1.45);
    e->SetText(v, 0);
    EXPECT_EQ(e->Control->GetText(), "1.45");
}

TEST_F(EditTest, EntriesAreBindableThroughLinks) {
    auto in = MakeBox();
    auto out = MakeBox();
    in->Init();
    out->Init();
    Tk().Type(*in->Control, "50");

    // The links call the boxes directly: ReadInto pulls the text of in through TextVar, and
    // FireReal pushes 15.6 into out through SetText, which shows it as text.
    TLinkRec read, write;
    MakeLink<&TNDEdit::TextVar>(0, read, *in);
    MakeLink<&TNDEdit::SetText>(0, write, *out);
    TData v;
    ReadInto(v, read);
    EXPECT_EQ(v.StrValue, "50");
    FireReal(write, 15.6);
    EXPECT_EQ(out->Control->GetText(), "15.6");
}

TEST_F(EditTest, ABoxWithoutParentStaysInert) {
    // Without a parent Init makes no native edit, and the entries have to cope with Control being
    // null. The getter is still bound, so TextVar answers an empty string, not the null that a
    // missing getter gives.
    TNDEdit e(nullptr);
    e.TextGetter = BindMethod<&TNDEdit::ReadText>(e);
    e.Init();
    EXPECT_EQ(e.Control, nullptr);
    TData v;
    SetInt(v, 3);
    e.SetText(v, 0);
    e.TextVar(v, 0);
    EXPECT_EQ(v.Kind, dtString);
    EXPECT_TRUE(v.StrValue.empty());
}
