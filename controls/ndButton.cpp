// TNDButton: the native push button and its click.
#include "controls/ndButton.h"

tk::Button* TNDButton::ButtonControl() const {
    return static_cast<tk::Button*>(Control);
}

void TNDButton::Init() {
    if (!ParentControl || Control)
        return;
    tk::Button* button = Toolkit().NewButton(*ParentControl, Caption.str());
    Control = button;
    button->SetOnClick([this](tk::Control&) { DoClick(); });
    button->SetDefault(DefaultButton != 0);
    // A caption too wide for the button wraps instead of being cut.
    button->SetStyle(button->Style() | tk::ws::MultiLine);
    TNDWin::Init();
}

void TNDButton::DoClick() {
    // A copy per click: a receiver may change or consume what it gets.
    FireCopy(ClickEvent, ClickValue);
}
