/*
 * Builds the complete scheme on the headless toolkit and compares it with three tables: the
 * component list below, the window layout and the worked cases. Each test calls Build first, which
 * creates the components but leaves the window hidden and the click without effect. Tests that
 * type, press or move the focus then call Start on the main form, except the one that proves a
 * press does nothing before it. Expected results are read back from the native controls, from the
 * scheme's own fields or from the toolkit's log, where the order of lines stands for the order of
 * events.
 */
#include "SchemeFixture.h"

#include "calc/ndHub.h"
#include "calc/ndMath.h"
#include "controls/ndButton.h"
#include "controls/ndEdit.h"
#include "controls/ndImage.h"
#include "controls/ndLabel.h"
#include "tests/support/WindowLayout.h"
#include "tests/support/WorkedCases.h"
#include "text/Cp1251.h"

#include <algorithm>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using tk::headless::HeadlessBackend;

// Type can be a reference because the object that typeid yields lives until the program ends, so
// the table never dangles.
struct TExpectedComponent {
    const char* Name;
    const std::type_info& Type;
};

// The 38 components in their order of creation.
const TExpectedComponent kComponents[] = {
    {"MainForm", typeid(TNDMainForm)},
    {"Math1", typeid(TNDMath)},
    {"Math2", typeid(TNDMath)},
    {"Math3", typeid(TNDMath)},
    {"EditRipple", typeid(TNDEdit)},
    {"EditFrequency", typeid(TNDEdit)},
    {"EditCurrent", typeid(TNDEdit)},
    {"EditVoltage", typeid(TNDEdit)},
    {"Math4", typeid(TNDMath)},
    {"ButtonCalc", typeid(TNDButton)},
    {"Hub", typeid(TNDHub)},
    {"EditCapacitance", typeid(TNDEdit)},
    {"Math5", typeid(TNDMath)},
    {"Math6", typeid(TNDMath)},
    {"Math7", typeid(TNDMath)},
    {"Math8", typeid(TNDMath)},
    {"EditDiodeCurrent", typeid(TNDEdit)},
    {"EditDiodeVoltage", typeid(TNDEdit)},
    {"EditCapacitorVoltage", typeid(TNDEdit)},
    {"LabelVoltage", typeid(TNDLabel)},
    {"LabelRipple", typeid(TNDLabel)},
    {"LabelFrequency", typeid(TNDLabel)},
    {"LabelCurrent", typeid(TNDLabel)},
    {"UnitVoltage", typeid(TNDLabel)},
    {"UnitRipple", typeid(TNDLabel)},
    {"UnitFrequency", typeid(TNDLabel)},
    {"UnitCurrent", typeid(TNDLabel)},
    {"UnitCapacitorVoltage", typeid(TNDLabel)},
    {"UnitDiodeCurrent", typeid(TNDLabel)},
    {"UnitDiodeVoltage", typeid(TNDLabel)},
    {"UnitCapacitance", typeid(TNDLabel)},
    {"LabelCapacitorVoltage", typeid(TNDLabel)},
    {"LabelDiodeCurrent", typeid(TNDLabel)},
    {"LabelDiodeVoltage", typeid(TNDLabel)},
    {"LabelCapacitance", typeid(TNDLabel)},
    {"Schematic", typeid(TNDImage)},
    {"LabelTitle", typeid(TNDLabel)},
    {"LabelCredit", typeid(TNDLabel)},
};

// How the toolkit's log names a control: "Edit#3".
std::string Tag(const tk::Control& c) {
    // Four kinds are told apart by name; whatever is left is called PaintBox, so a new kind of
    // control would need its own branch here to be found in the log.
    const char* kind = c.GetKind() == tk::Kind::Edit     ? "Edit"
                       : c.GetKind() == tk::Kind::Label  ? "Label"
                       : c.GetKind() == tk::Kind::Button ? "Button"
                       : c.GetKind() == tk::Kind::Window ? "Window"
                                                         : "PaintBox";
    // The parentheses matter: they build a std::string first, to which the plain character pointer
    // can then be joined. Without them the two literals would be added as pointers, which does not
    // compile.
    return kind + ("#" + std::to_string(HeadlessBackend::Get().IdOf(c)));
}

// Gives the position of the first log line equal to the whole of line, or log.size() when there is
// none. Callers therefore compare the result with log.size() to learn whether the line was logged
// at all.
std::size_t LogIndex(const std::vector<std::string>& log, const std::string& line) {
    return static_cast<std::size_t>(std::find(log.begin(), log.end(), line) - log.begin());
}

class SchemeTest : public SchemeFixture {};

// Order is checked by index, so inserting or moving a component means changing kComponents at the
// same place.
TEST_F(SchemeTest, CreatesTheThirtyEightComponentsInOrder) {
    Build();
    const auto components = Scheme->Components();
    // Stops the test on a mismatch, because the loop indexes kComponents with the other list's
    // length.
    ASSERT_EQ(components.size(), std::size(kComponents));
    for (std::size_t i = 0; i < components.size(); ++i) {
        SCOPED_TRACE(kComponents[i].Name);
        EXPECT_STREQ(components[i].Name, kComponents[i].Name);
        // Must come before the typeid below, which throws std::bad_typeid when a null pointer is
        // dereferenced in it.
        ASSERT_NE(components[i].Object, nullptr);
        // Dereferencing makes typeid report the object's dynamic class, and the match is exact: a
        // class derived from the expected one fails.
        EXPECT_EQ(typeid(*components[i].Object), kComponents[i].Type);
    }
    EXPECT_EQ(SchemeInstance, Scheme.get());
    EXPECT_EQ(static_cast<TObject*>(Scheme->MainForm), components.front().Object);
    EXPECT_EQ(static_cast<TObject*>(Scheme->LabelCredit), components.back().Object);
    // Counting from zero, Hub is entry 10 of kComponents: the form, Math1 to Math3, four edit
    // boxes, Math4 and the button come before it.
    EXPECT_EQ(static_cast<TObject*>(Scheme->Hub), components[10].Object);
}

TEST_F(SchemeTest, EachControlIsCompleteBeforeTheNextIsCreated) {
    Build();
    const std::vector<tk::Control*> all = Toolkit().AllControls();
    const std::vector<TWindowControl>& rows = WindowLayout();
    // The main window has no row in the layout table, which explains the extra one. Row i
    // therefore belongs to all[i + 1], and the control created after it is all[i + 2].
    ASSERT_EQ(all.size(), 1 + rows.size());
    EXPECT_EQ(all[0], Scheme->MainForm->Control);
    const auto& log = Toolkit().Log();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].Name);
        tk::Control* c = all[i + 1];
        ASSERT_NE(Scheme->FindWindowed(rows[i].Name), nullptr);
        EXPECT_EQ(c, Scheme->FindWindowed(rows[i].Name)->Control);
        EXPECT_EQ(c->Parent(), Scheme->MainForm->Control);
        // The last control has no successor to compare with, and all[i + 2] would lie past the
        // end.
        if (i + 1 == rows.size())
            continue;
        // Init's last base steps make the native window; that happens
        // before the next control exists.
        const std::size_t made = LogIndex(log, Tag(*c) + " CreateHandle");
        const std::size_t nextCreated = LogIndex(log, Tag(*all[i + 2]) + " Create");
        // A missing CreateHandle line gives log.size(), so this tells "never made" apart from
        // "made too late".
        ASSERT_LT(made, log.size());
        EXPECT_LT(made, nextCreated);
    }
}

// The recording platform measures every face alike: an em of E pixels gives
// characters (E + 1) / 2 wide and lines E * 4 / 3 high (HeadlessBackend.h).
// Worked out here from the table's font, not asked of the double.
int DoubleTextWidth(const TWindowControl& row, const std::string& cp1251) {
    // Windows-1251 uses one byte for a character, so size() counts characters; UTF-8 text would
    // count each Cyrillic letter twice. With an em of 13 a character is (13 + 1) / 2 = 7 wide, so
    // ten characters take 70 pixels.
    return (row.EmPixels() + 1) / 2 * static_cast<int>(cp1251.size());
}
int DoubleLineHeight(const TWindowControl& row) {
    // Multiplies before the integer division, so the fraction is dropped only once: an em of 13
    // gives 52 / 3 = 17.
    return row.EmPixels() * 4 / 3;
}

// Checks what all controls share first, then what differs by the row's kind. Labels are the
// exception in size: theirs is computed from the text shown and not read from the table.
TEST_F(SchemeTest, ControlsSitWhereTheWindowLayoutTableSays) {
    Build();
    const std::map<std::string, tk::Kind> kinds{{"edit", tk::Kind::Edit},
                                                {"button", tk::Kind::Button},
                                                {"label", tk::Kind::Label},
                                                {"picture", tk::Kind::PaintBox}};
    for (const TWindowControl& row : WindowLayout()) {
        SCOPED_TRACE(row.Name);
        TNDWin* found = Scheme->FindWindowed(row.Name);
        ASSERT_NE(found, nullptr);
        TNDWin& w = *found;
        tk::Control& c = *w.Control;
        // at() throws on a kind the map does not know, so a misspelt row fails the test instead of
        // adding an entry.
        EXPECT_EQ(c.GetKind(), kinds.at(row.Kind));
        EXPECT_EQ(c.Left(), row.Left);
        EXPECT_EQ(c.Top(), row.Top);
        const tk::FontSpec font = c.Font();
        EXPECT_EQ(font.name, row.Face);
        EXPECT_EQ(font.height, -row.EmPixels()); // the headless screen has 96 pixels per inch
        EXPECT_EQ(font.charset, row.Charset);
        EXPECT_EQ(font.style, 0);
        EXPECT_EQ(font.color, 0u);
        EXPECT_TRUE(c.Enabled());
        EXPECT_TRUE(w.Hint.empty());
        const std::string text = Utf8ToCp1251(row.Text);
        if (row.Kind == "edit") {
            EXPECT_EQ(c.Width(), row.Width);
            EXPECT_EQ(c.Height(), row.Height);
            EXPECT_EQ(c.GetColor(), tk::sys::Window);
            // The table's text for an edit box is expected in TagText, while the native box itself
            // starts out empty.
            EXPECT_EQ(w.TagText, text);
            EXPECT_EQ(c.GetText(), "");
            // The cast is not checked at run time; it relies on the row's kind matching the class
            // of the component.
            EXPECT_EQ(static_cast<TNDEdit&>(w).ClearOnEnter, 1);
        } else if (row.Kind == "button") {
            EXPECT_EQ(c.Width(), row.Width);
            EXPECT_EQ(c.Height(), row.Height);
            EXPECT_EQ(c.GetColor(), tk::sys::BtnFace); // taken from the window
            EXPECT_EQ(c.GetText(), text);
            EXPECT_FALSE(static_cast<tk::Button&>(c).IsDefault());
        } else if (row.Kind == "label") {
            // Auto-size: the caption's one-line extent in its font, plus one
            // pixel each way, whatever the scheme wrote before.
            const std::string shown = c.GetText();
            // For rows whose wording is left free only the form is fixed: some text, on a single
            // line. The size below is worked out from the text actually shown, so it holds for
            // these rows too.
            if (row.TextIsFree()) {
                EXPECT_FALSE(shown.empty());
                EXPECT_EQ(shown.find_first_of("\r\n"), std::string::npos);
            } else {
                EXPECT_EQ(shown, text);
            }
            // With an em of 13 and ten characters the label must be 70 + 1 = 71 wide and 17 + 1 =
            // 18 high.
            EXPECT_EQ(c.Width(), DoubleTextWidth(row, shown) + 1);
            EXPECT_EQ(c.Height(), DoubleLineHeight(row) + 1);
            EXPECT_EQ(c.GetColor(), tk::sys::BtnFace);
            EXPECT_TRUE(w.TagText.empty());
        } else {
            EXPECT_EQ(c.Width(), row.Width);
            EXPECT_EQ(c.Height(), row.Height);
            EXPECT_EQ(c.GetColor(), tk::sys::BtnFace);
            ASSERT_NE(static_cast<TNDImage&>(w).Bitmap, nullptr);
            EXPECT_EQ(static_cast<TNDImage&>(w).Bitmap->Width(), 343);
            EXPECT_EQ(static_cast<TNDImage&>(w).Bitmap->Height(), 159);
            EXPECT_EQ(static_cast<TNDImage&>(w).StretchMode, tk::stretch::HalfTone);
        }
    }
}

TEST_F(SchemeTest, MainWindowIsAFixedHiddenWindowUntilStart) {
    Build();
    TNDMainForm& form = *Scheme->MainForm;
    tk::Window& window = *form.WindowControl();
    EXPECT_EQ(form.OwnsApplication, 1);
    EXPECT_EQ(window.GetText(), kMainFormCaption);
    EXPECT_EQ(tk::CreateBackend().App().Title(), kMainFormCaption);
    EXPECT_EQ(window.Bounds(), (tk::Rect{0, 0, 917, 748}));
    EXPECT_EQ(window.GetColor(), tk::sys::BtnFace);
    // Border style 3: title bar and system menu, no sizing frame, no boxes.
    EXPECT_EQ(window.Style() & tk::ws::Caption, tk::ws::Caption);
    EXPECT_NE(window.Style() & tk::ws::SysMenu, 0u);
    EXPECT_EQ(window.Style() & (tk::ws::SizeBox | tk::ws::MinimizeBox | tk::ws::MaximizeBox), 0u);
    // Of the bits in this mask only WindowEdge may be set; the others must be clear.
    EXPECT_EQ(window.ExStyle() & 0x181u, tk::wsx::WindowEdge);
    EXPECT_EQ(window.Alpha(), 255);
    EXPECT_EQ(window.ExStyle() & tk::wsx::Layered, 0u);
    EXPECT_TRUE(window.TabNavigation());
    EXPECT_FALSE(window.Visible());
    EXPECT_TRUE(form.PositionKey.empty());
    EXPECT_TRUE(form.PositionHook);
    // One entry waits in the list until Start, which has to leave it empty, as checked further
    // down.
    EXPECT_EQ(DeferredInitList.size(), 1u);
    const auto& log = Toolkit().Log();
    EXPECT_NE(LogIndex(log, "Window#1 SetIcon 48x48"), log.size());
    EXPECT_NE(LogIndex(log, "App SetIcon 48x48"), log.size());

    // Start is the step that shows both the window and the application and works off the deferred
    // list, so everything above it describes the state after Build alone.
    form.Start();
    EXPECT_TRUE(window.Visible());
    EXPECT_TRUE(tk::CreateBackend().App().Visible());
    EXPECT_TRUE(DeferredInitList.empty());
    EXPECT_EQ(form.ShownOnce, 1);
}

TEST_F(SchemeTest, AClickComputesTheFourOutputs) {
    Build();
    // Without this the presses below would leave the outputs empty, as
    // NothingFiresBeforeTheStartStep shows.
    Scheme->MainForm->Start();
    for (const TWorkedCase& c : WorkedCases()) {
        SCOPED_TRACE(c.Name);
        // The boxes hold Windows-1251 text; the table is written as typed.
        const std::string u = Utf8ToCp1251(c.U), p = Utf8ToCp1251(c.P), f = Utf8ToCp1251(c.F),
                          i = Utf8ToCp1251(c.I);
        // The order is voltage, ripple, frequency, current. All cases run through one scheme, so
        // the boxes still hold the previous case's texts when the next one is typed.
        SetInputs(u.c_str(), p.c_str(), f.c_str(), i.c_str());
        Press();
        EXPECT_EQ(TextOf("EditDiodeVoltage"), c.DiodeVoltage);
        EXPECT_EQ(TextOf("EditDiodeCurrent"), c.DiodeCurrent);
        EXPECT_EQ(TextOf("EditCapacitance"), c.Capacitance);
        EXPECT_EQ(TextOf("EditCapacitorVoltage"), c.CapacitorVoltage);
        // The inputs are left as typed.
        EXPECT_EQ(TextOf("EditVoltage"), u);
        EXPECT_EQ(TextOf("EditCurrent"), i);
    }
}

// Uses inputs that do give results once the form has started (a diode voltage of 18, for one), so
// the empty outputs can only come from the missing Start.
TEST_F(SchemeTest, NothingFiresBeforeTheStartStep) {
    Build();
    SetInputs("12", "5", "50", "1");
    Press();
    for (const char* out :
         {"EditDiodeVoltage", "EditDiodeCurrent", "EditCapacitance", "EditCapacitorVoltage"})
        EXPECT_EQ(TextOf(out), "") << out;
}

TEST_F(SchemeTest, FocusStartsInTheRippleBoxAndTabWalksCreationOrder) {
    Build();
    Scheme->MainForm->Start();
    // These are the edit boxes and the button in the order kComponents lists them; a new control
    // that takes the focus has to be added at its place of creation.
    const char* order[] = {"EditRipple",       "EditFrequency",    "EditCurrent",
                           "EditVoltage",      "ButtonCalc",       "EditCapacitance",
                           "EditDiodeCurrent", "EditDiodeVoltage", "EditCapacitorVoltage"};
    const std::size_t n = std::size(order);
    ASSERT_EQ(tk::CreateBackend().FocusedControl(), &Native("EditRipple"));
    for (std::size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(order[i]);
        ASSERT_EQ(tk::CreateBackend().FocusedControl(), &Native(order[i]))
            << Tag(*tk::CreateBackend().FocusedControl());
        // The focus is checked before each Tab, so the ninth press leaves the last box and has to
        // wrap round to the first.
        Toolkit().PressKey(*tk::CreateBackend().FocusedControl(), tk::vk::Tab);
    }
    // Labels and the picture never take the focus: after the last box comes the first.
    EXPECT_EQ(tk::CreateBackend().FocusedControl(), &Native("EditRipple"))
        << Tag(*tk::CreateBackend().FocusedControl());
    // Testing before decrementing lets an unsigned index run from n - 1 down to 0 without
    // wrapping. The first Shift+Tab starts in EditRipple and must go backwards round the end to
    // EditCapacitorVoltage.
    for (std::size_t i = n; i-- > 0;) {
        Toolkit().PressKey(*tk::CreateBackend().FocusedControl(), tk::vk::Tab, 0, tk::ks::Shift);
        SCOPED_TRACE(order[i]);
        EXPECT_EQ(tk::CreateBackend().FocusedControl(), &Native(order[i]))
            << Tag(*tk::CreateBackend().FocusedControl());
    }
}

TEST_F(SchemeTest, EnterInAnEditBoxChangesNothing) {
    Build();
    Scheme->MainForm->Start();
    SetInputs("12", "5", "50", "1");
    // Enter must neither add a character to the box nor press the button, which fits the layout
    // test's check that the button is not the default one.
    Toolkit().PressKey(Native("EditVoltage"), tk::vk::Return, '\r');
    EXPECT_EQ(TextOf("EditVoltage"), "12");
    EXPECT_EQ(TextOf("EditDiodeVoltage"), "");
}

TEST_F(SchemeTest, AnOutputBoxTypedIntoIsOverwrittenByTheNextPress) {
    Build();
    Scheme->MainForm->Start();
    SetInputs("12", "5", "50", "1");
    Toolkit().Type(Native("EditDiodeVoltage"), "999");
    EXPECT_EQ(TextOf("EditDiodeVoltage"), "999");
    Press();
    // 12 times the factor 1.5 is 18, and it replaces the typed text instead of being joined to it.
    EXPECT_EQ(TextOf("EditDiodeVoltage"), "18");
}

TEST_F(SchemeTest, DestroysComponentsInReverseOrderWithTheMainWindowLast) {
    Build();
    std::vector<std::string> created;
    for (tk::Control* c : Toolkit().AllControls())
        created.push_back(std::to_string(Toolkit().IdOf(*c)));
    // Drops the lines logged while building, so that only those from the teardown are read below.
    // The ids were collected beforehand, since the controls are gone after the reset.
    Toolkit().ClearLog();
    Scheme.reset();
    EXPECT_EQ(SchemeInstance, nullptr);
    std::vector<std::string> destroyed;
    for (const std::string& line : Toolkit().Log()) {
        const std::size_t hash = line.find('#');
        const std::size_t space = line.find(' ');
        if (hash != std::string::npos && line.ends_with(" Destroy"))
            destroyed.push_back(line.substr(hash + 1, space - hash - 1));
    }
    // The main window was created first, so reversing the list also demands that it is destroyed
    // last.
    std::reverse(created.begin(), created.end());
    EXPECT_EQ(destroyed, created);
}

TEST_F(SchemeTest, ClosingTheWindowAsksNobodyAndEndsTheLoop) {
    Build();
    TNDMainForm& form = *Scheme->MainForm;
    form.Start();
    EXPECT_TRUE(Toolkit().RequestClose(*form.WindowControl()));
    EXPECT_TRUE(Toolkit().QuitRequested());
    // The form still exists after the close request and still agrees to a shutdown; the request
    // ends the loop without destroying the scheme.
    EXPECT_TRUE(form.DoShutdownQuery());
}

} // namespace
