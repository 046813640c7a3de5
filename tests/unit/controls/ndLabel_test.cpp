// TNDLabel: auto-size, alignment, clicks and the hover effects.
#include "ControlsFixture.h"

#include "controls/ndLabel.h"

#include <memory>

namespace {

// Labels are measured and clicked through the headless toolkit, whose TextWidth and LineHeight
// also give the expected sizes, so no pixel counts of a real font are written down here.
class LabelTest : public ControlsTest {
  protected:
    // A label set up in the scheme's order: properties, Caption, SetAutoSize,
    // SetAlignment, then Init.
    std::unique_ptr<TNDLabel> MakeLabel(const char* caption, std::uint8_t size = 10,
                                        std::uint8_t style = 0) {
        auto l = std::make_unique<TNDLabel>(Form);
        l->Left = 40;
        l->Top = 140;
        l->Width = 236;
        l->Height = 20;
        l->Color = tk::sys::BtnFace;
        l->Ctl3D = 1;
        MakeFontRec("MS Sans Serif", size, style, l->Font, 1, 0);
        l->Caption = caption;
        l->SetAutoSize(true);
        l->SetAlignment(0);
        // Init is left to the caller, so a test can still change AutoSize, ClickSendsText or the
        // hover settings that Init takes up.
        return l;
    }
};

} // namespace

TEST_F(LabelTest, TheNativeLabelExistsBeforeInit) {
    TNDLabel l(Form);
    ASSERT_NE(l.Control, nullptr);
    EXPECT_EQ(l.Control->GetKind(), tk::Kind::Label);
    EXPECT_EQ(l.Control->GetText(), "");
    // The constructor already made the native label, so the alignment reaches it at once, without
    // Init. The value 2 stands for centred.
    l.SetAlignment(2);
    EXPECT_EQ(l.LabelControl()->GetTextAlign(), tk::TextAlign::Center);
}

TEST_F(LabelTest, AutoSizeMakesTheLabelItsTextExtentPlusOne) {
    struct Row {
        const char* Name;
        const char* Caption;
        std::uint8_t Size, Style;
    };
    const Row rows[] = {
        {"Cyrillic caption", "\xcf\xf3\xeb\xfc\xf1\xe0\xf6\xe8\xe8", 10, 0},
        {"ampersand measured as it is", "A&B", 10, 0},
        {"title size", "\xd0\xe0\xf1\xf7\xb8\xf2", 24, 0},
        {"italic measures one more space", "mkF", 10, tk::fs::Italic},
        {"bold", "mkF", 10, tk::fs::Bold},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Name);
        auto l = MakeLabel(r.Caption, r.Size, r.Style);
        l->Init();
        const tk::FontSpec font = l->Control->Font();
        EXPECT_EQ(font.height, PointsToHeight(r.Size));
        std::string measured = r.Caption;
        // An italic caption is measured with a space added, "mkF" as "mkF ", which leaves room for
        // the slant at the right edge. The text of the control itself stays without it, as the
        // last check of the row shows.
        if (r.Style & tk::fs::Italic)
            measured += ' ';
        // The label is one pixel larger than the text in both directions. The ampersand row
        // expects the full width of "A&B", so the & is not treated as an accelerator mark when
        // measuring.
        EXPECT_EQ(l->Control->Width(), tk::headless::TextWidth(font, measured) + 1);
        EXPECT_EQ(l->Control->Height(), tk::headless::LineHeight(font) + 1);
        EXPECT_EQ(l->Control->Left(), 40);
        EXPECT_EQ(l->Control->Top(), 140);
        EXPECT_EQ(l->Control->GetText(), r.Caption);
    }
}

TEST_F(LabelTest, AnEmptyCaptionMakesAOnePixelLabel) {
    auto l = MakeLabel("");
    l->Init();
    // An empty caption has no extent at all: the height is 0 + 1 as well, not the height of a line
    // plus 1.
    EXPECT_EQ(l->Control->Width(), 1);
    EXPECT_EQ(l->Control->Height(), 1);
}

TEST_F(LabelTest, WithoutAutoSizeTheLayoutSizeStays) {
    auto l = MakeLabel("a long caption");
    // MakeLabel switched auto-size on. The last call before Init decides, so the label keeps the
    // 236 x 20 of the layout.
    l->SetAutoSize(false);
    l->Init();
    EXPECT_EQ(l->Control->Width(), 236);
    EXPECT_EQ(l->Control->Height(), 20);
}

TEST_F(LabelTest, AClickFiresNullOrTheText) {
    for (const std::uint8_t sendsText : {std::uint8_t{0}, std::uint8_t{1}}) {
        SCOPED_TRACE(testing::Message() << "ClickSendsText " << int(sendsText));
        auto l = MakeLabel("caption");
        l->ClickSendsText = sendsText;
        l->Init();
        TProbe clicks;
        clicks.Listen(l->ClickEvent);
        Tk().Click(*l->Control);
        ASSERT_EQ(clicks.Seen.size(), 1u);
        // The flag changes the kind of value sent, not just its text: a null event with an empty
        // Str, or a string event holding the caption.
        EXPECT_EQ(clicks.Seen[0].Kind, sendsText ? dtString : dtNull);
        EXPECT_EQ(clicks.Seen[0].Str, sendsText ? "caption" : "");
    }
}

TEST_F(LabelTest, HoverEffectsFollowThePointer) {
    struct Row {
        const char* Name;
        tk::Color HoverColor;
        std::uint8_t HoverUnderline;
        bool Installed;
        tk::Color ColorInside;
        std::uint8_t StyleInside;
    };
    const tk::Color red = 0x000000FF;
    const tk::Color base = 0x00808000;
    // A HoverColor of 0 means no colour effect, so black cannot be chosen as a hover colour.
    // Underline is added to the style the font already has: Bold stays set in the rows that turn
    // it on.
    const Row rows[] = {
        {"no effects: no handlers at all", 0, 0, false, base, tk::fs::Bold},
        {"colour", red, 0, true, red, tk::fs::Bold},
        {"underline", 0, 1, true, base, tk::fs::Bold | tk::fs::Underline},
        {"both", red, 1, true, red, tk::fs::Bold | tk::fs::Underline},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Name);
        auto l = MakeLabel("hover", 10, tk::fs::Bold);
        l->Font.Color = base;
        // Both settings must be in place before Init, which decides from them whether the control
        // gets enter and leave handlers.
        l->HoverColor = r.HoverColor;
        l->HoverUnderline = r.HoverUnderline;
        l->Init();
        EXPECT_EQ(static_cast<bool>(l->Control->OnMouseEnter()), r.Installed);
        EXPECT_EQ(static_cast<bool>(l->Control->OnMouseLeave()), r.Installed);
        TProbe entered, left;
        entered.Listen(l->MouseEnterEvent);
        left.Listen(l->MouseLeaveEvent);

        Tk().MouseEnter(*l->Control);
        EXPECT_EQ(l->Control->Font().color, r.ColorInside);
        EXPECT_EQ(l->Control->Font().style, r.StyleInside);
        Tk().MouseLeave(*l->Control);
        // Leaving brings back the font the label had before, bold included, rather than a plain
        // one.
        EXPECT_EQ(l->Control->Font().color, base);
        EXPECT_EQ(l->Control->Font().style, tk::fs::Bold);
        // The label's own enter and leave events come from the same handlers. Without a hover
        // effect neither fires, so a listener on such a label hears nothing.
        EXPECT_EQ(entered.Seen.size(), r.Installed ? 1u : 0u);
        EXPECT_EQ(left.Seen.size(), r.Installed ? 1u : 0u);
    }
}
