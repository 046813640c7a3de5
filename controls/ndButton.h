// TNDButton: a native push button whose click (mouse, or Space while focused)
// fires ClickEvent with a fresh copy of ClickValue. It holds no state that a
// click changes.
#pragma once

#include "controls/Win.h"

#include <cstdint>

class TNDButton : public TNDWin {
  public:
    explicit TNDButton(tk::Control* parent) : TNDWin(parent) {}

    void Init() override;
    // The native click: FireCopy of ClickValue through ClickEvent.
    void DoClick();

    tk::Button* ButtonControl() const;

    TLinkRec ClickEvent;
    TData ClickValue; // starts null
    TStr Caption;
    std::uint8_t DefaultButton = 0;
};
