// TNDHintManager: the tooltip service of the windowed components. A control
// registers through the seven operations of a THintOpsRec; each registered
// control gets its own tip window, which appears after the pointer has rested
// on the control for InitialDelay and goes after AutoPopDelay or when the
// pointer leaves. The delays, font and colours are decided here; drawing and
// placing the tip window is the toolkit's. It does not read any control's Hint.
#pragma once

#include "controls/Win.h"

#include <cstdint>
#include <memory>

class TNDHintManager;

// The bound operations a control talks to a tooltip manager through.
struct THintOpsRec {
    TBound<THintTool*(tk::Handle window)> AddTool;
    TBound<void(THintTool* tool)> RemoveTool;
    TBound<void(THintTool* tool, const TStr& text)> SetTipText;
    TBound<void(THintTool* tool, std::int32_t icon, const TStr& title)> SetTipTitle;
    TBound<void(THintTool* tool)> TrackShow;
    TBound<void(THintTool* tool)> TrackHide;
    TBound<void(THintTool* tool, std::int16_t x, std::int16_t y)> TrackMove;
};

// Tool flags, as the platform's tool record spells them.
inline constexpr std::uint32_t kToolIdIsWindow = 0x01; // identified by the control's window
inline constexpr std::uint32_t kToolSubclass = 0x10;   // the tip watches the window's mouse itself
inline constexpr std::uint32_t kToolTransparent = 0x100; // mouse over the tip goes to the window

// One registered control: the tool record and the tip window made for it.
struct THintTool {
    std::uint32_t Flags = 0;
    tk::Handle Window = 0; // the control's window
    tk::Handle Id = 0;     // the same window: the tool is identified by it
    TStr Text;             // shared with the control's Hint
    TStr Title;
    std::int32_t TitleIcon = 0;
    // None when the toolkit could not make one; every request is then ignored.
    std::unique_ptr<tk::TipWindow> Tip;
    // Where TrackMove last put the tip (tracking tips only).
    std::int32_t TrackX = 0, TrackY = 0;

    // Pointer watching (see ndHintManager.cpp).
    struct TWatch;
    std::shared_ptr<TWatch> Watch;

    THintTool();
    ~THintTool();
    THintTool(const THintTool&) = delete;
    THintTool& operator=(const THintTool&) = delete;
};

class TNDHintManager : public TObject {
  public:
    // Fills Ops with this manager and sets MaxTipWidth to -1; everything else
    // starts at zero until SetHintDefaults.
    TNDHintManager();
    ~TNDHintManager() override;

    THintTool* AddTool(tk::Handle window);
    void RemoveTool(THintTool* tool);
    void SetTipText(THintTool* tool, const TStr& text);
    void SetTipTitle(THintTool* tool, std::int32_t icon, const TStr& title);
    // Tracking tips only (Tracking true); otherwise they change nothing.
    void TrackShow(THintTool* tool);
    void TrackHide(THintTool* tool);
    void TrackMove(THintTool* tool, std::int16_t x, std::int16_t y);

    THintOpsRec* Ops = nullptr; // owned
    std::int32_t MaxTipWidth = -1;
    std::uint8_t PlainStyle = 0; // 1 rectangular tips, 0 balloons
    tk::Color BackColor = 0;
    std::int32_t InitialDelay = 0; // ms the pointer rests before a tip shows
    std::int32_t AutoPopDelay = 0; // ms a tip stays while the pointer rests
    std::int32_t TipMargin = 0;    // pixels around the text
    std::uint8_t Tracking = 0;     // tips placed by the program (TrackMove)
    TFontRec Font;                 // Font.Color is the tip text colour
};

// "Tahoma" 8, no style, charset 1, info-text on info-background, rectangular,
// 500 ms / 5000 ms, no margin, not tracking.
void SetHintDefaults(TNDHintManager& manager);

// The manager every control with a Hint uses; made by StartControlUnit and
// never released.
extern TNDHintManager* DefaultHintManager;
