// TNDLabel: the native label, its auto-size and alignment, clicks and hover.
#include "controls/ndLabel.h"

// Creates the native label at construction, so auto-size and alignment can be set before Init
// pushes the remaining properties and the caption. Without a parent no label exists, and the
// setters and Init return without effect. Pointer entry and leave restyle the live font.
TNDLabel::TNDLabel(tk::Control* parent) : TNDWin(parent) {
    if (!parent)
        return;
    Control = Toolkit().NewLabel(*parent, {});
    Control->SetOnClick([this](tk::Control&) { DoClick(); });
}

tk::Label* TNDLabel::LabelControl() const {
    return static_cast<tk::Label*>(Control);
}

void TNDLabel::SetAutoSize(bool on) {
    if (tk::Label* label = LabelControl())
        label->SetAutoSize(on);
}

void TNDLabel::SetAlignment(std::uint8_t alignment) {
    if (tk::Label* label = LabelControl())
        label->SetTextAlign(TextAlignOf(alignment));
}

void TNDLabel::Init() {
    if (!Control)
        return;
    TNDWin::Init();
    // Set after the font, so auto-size measures the caption in its final font.
    Control->SetText(Caption.str());
    // Decided once here, so hover settings must be in place before Init.
    if (HoverColor != 0 || HoverUnderline)
        InstallHoverHandlers();
}

void TNDLabel::DoClick() {
    // Sends the text shown now, which may differ from Caption.
    if (ClickSendsText && Control)
        FireStr(ClickEvent, TStr(Control->GetText()));
    else
        FireNull(ClickEvent);
}

void TNDLabel::DoMouseEnter() {
    TNDWin::DoMouseEnter();
    if (!Control)
        return;
    if (HoverColor != 0)
        Control->SetFontColor(HoverColor);
    // Adds the underline bit to the current style: bold 1 becomes 5.
    if (HoverUnderline)
        Control->SetFontStyle(static_cast<std::uint8_t>(Control->Font().style | tk::fs::Underline));
}

void TNDLabel::DoMouseLeave() {
    TNDWin::DoMouseLeave();
    if (!Control)
        return;
    // Restores from the Font record, not from the colour seen on entry.
    if (HoverColor != 0)
        Control->SetFontColor(Font.Color);
    if (HoverUnderline)
        Control->SetFontStyle(
            static_cast<std::uint8_t>(Control->Font().style & ~tk::fs::Underline));
}
