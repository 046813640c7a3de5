// TNDEdit: a single-line text box. Read through its variable entry TextVar
// (the current text as a string value), written through its work entry
// SetText (any value shown as text); it reports Enter and text changes
// through its own events. It does not parse numbers: readers convert the text.
#pragma once

#include "controls/Win.h"

#include <cstdint>

class TNDEdit : public TNDWin {
  public:
    // No native control yet: Init makes it.
    explicit TNDEdit(tk::Control* parent) : TNDWin(parent) {}

    void Init() override;

    // Work entry: shows the incoming value (or TextLink's answer) as text and
    // puts the caret back at the old selection start.
    void SetText(TData& value, std::uint16_t index);
    // Variable entry: TextGetter's answer, or null when it gives none.
    void TextVar(TData& value, std::uint16_t index);
    // The routine for TextGetter: the control's current text; always answers.
    bool ReadText(TData& value);
    // The native change notification: fires ChangeEvent once armed.
    void DoChange();
    // Enter fires EnterEvent (when connected) and is consumed either way.
    void DoKeyDown(std::int32_t& key, std::uint32_t shift) override;

    // The native control as an edit box (none before Init).
    tk::Edit* EditControl() const;

    std::uint8_t ChangeArmed = 0;
    TBound<bool(TData&)> TextGetter; // set by the scheme before Init
    std::uint8_t Password = 0;
    std::uint8_t ClearOnEnter = 0;
    TStr Text; // the initial text
    std::uint8_t ReadOnly = 0;
    std::uint8_t Alignment = 0; // 0 left, 1 right, 2 centre
    std::int32_t MaxLength = 0; // characters the user may type; 0 no limit
    TLinkRec TextLink;          // data link: SetText shows its answer instead
    TLinkRec EnterEvent;
    TLinkRec ChangeEvent;
};
