// TNDEdit: the native edit box, its text entries, change and Enter handling.
#include "controls/ndEdit.h"

tk::Edit* TNDEdit::EditControl() const {
    return static_cast<tk::Edit*>(Control);
}

void TNDEdit::Init() {
    if (!ParentControl || Control)
        return;
    // Always made with the password option; step 7 drops it unless Password,
    // which leaves the platform's own password character in place.
    tk::Edit* edit = Toolkit().NewEdit(*ParentControl, true, ReadOnly != 0);
    Control = edit;
    edit->SetTextAlign(TextAlignOf(Alignment));
    TNDWin::Init();
    edit->SetMaxLength(MaxLength);
    edit->SetOnChange([this](tk::Control&) { DoChange(); });
    // The change this raises only arms the box: the initial text is no change.
    edit->SetText(Text.str());
    if (!Password)
        edit->SetPasswordChar(0);
}

void TNDEdit::SetText(TData& value, std::uint16_t) {
    tk::Edit* edit = EditControl();
    const TStr text = ReadStr(value, TextLink, TStr());
    if (!edit)
        return;
    // The selection start comes as the low word of the platform's answer.
    const auto caret =
        static_cast<std::int16_t>(static_cast<std::uint32_t>(edit->SelStart()) & 0xFFFFu);
    edit->SetText(text.str());
    edit->SetSelection(caret, 0);
}

void TNDEdit::TextVar(TData& value, std::uint16_t) {
    if (!TextGetter || !TextGetter(value))
        SetNull(value);
}

bool TNDEdit::ReadText(TData& value) {
    SetStr(value, Control ? TStr(Control->GetText()) : TStr());
    return true;
}

void TNDEdit::DoChange() {
    if (ChangeArmed) {
        TData value;
        if (TextGetter && TextGetter(value))
            FireData(ChangeEvent, value);
    }
    ChangeArmed = 1;
}

void TNDEdit::DoKeyDown(std::int32_t& key, std::uint32_t shift) {
    if (key != tk::vk::Return) {
        TNDWin::DoKeyDown(key, shift);
        return;
    }
    if (EnterEvent.Connected()) {
        TData value;
        if (TextGetter && TextGetter(value)) {
            FireData(EnterEvent, value);
            if (ClearOnEnter && Control) {
                ChangeArmed = 0; // the emptying is no change of the user's
                Control->SetText({});
            }
        }
    } else {
        TNDWin::DoKeyDown(key, shift);
    }
    // Consumed: the native box never sees the Enter, nor its character.
    key = 0;
}
