// TNDLabel: a line of static text that can size itself to its text, report
// clicks, and change its font colour and underline while the pointer is over
// it. Unlike the other controls it makes its native label in the constructor,
// so SetAutoSize and SetAlignment act on it before Init.
#pragma once

#include "controls/Win.h"

#include <cstdint>

class TNDLabel : public TNDWin {
  public:
    // Makes the native label (empty text) inside `parent` and connects its click.
    explicit TNDLabel(tk::Control* parent);

    // On: the label fits its size to its text now and after every text change.
    void SetAutoSize(bool on);
    // 0 left, 1 right, 2 centre.
    void SetAlignment(std::uint8_t alignment);
    void Init() override;
    // The native click: ClickEvent with null, or with the text (ClickSendsText).
    void DoClick();
    void DoMouseEnter() override;
    void DoMouseLeave() override;

    tk::Label* LabelControl() const;

    TLinkRec ClickEvent;
    tk::Color HoverColor = 0; // 0: no colour change
    std::uint8_t HoverUnderline = 0;
    TStr Caption;
    std::uint8_t ClickSendsText = 0;
};
