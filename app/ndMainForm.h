// TNDMainForm: the windowed component for a top-level window. It creates the
// toolkit's application object when none exists, shows itself only when the
// start step runs, decides what closing does (the owning window ends the
// program) and carries the options this program leaves off: border styles,
// window state, dragging by the client area, opacity, client-size mode, a
// background picture, position saving and secondary windows.
// It lays out no controls (the scheme does) and never touches files.
#pragma once

#include "controls/Win.h"

#include <cstdint>
#include <memory>
#include <vector>

// Module globals, made by StartMainFormModule and released by
// StopMainFormModule (kProgramModules in app/Program.h gives the order).
// Handles of the main windows that do not own the application object; they
// follow their anchors when InnerMessage reaches them. Empty in this program.
extern std::vector<tk::Handle>* SecondaryWindows;
// The window message registered under the name "inner message".
extern std::uint32_t InnerMessage;

void StartMainFormModule();
void StopMainFormModule();

class TNDMainForm : public TNDWin {
  public:
    // `parent` is none for the program's main window. Creates the native
    // window hidden (title "Form") and registers DeferredCreate with the
    // deferred-initialisation list.
    explicit TNDMainForm(tk::Control* parent);
    ~TNDMainForm() override;

    // Also the application object's title when this window owns it.
    void SetCaption(const TStr& caption);
    // 0..9, see the table in ndMainForm.cpp; values above 9 change nothing.
    void SetBorderStyle(std::uint8_t style);
    // The window's icon (and the application object's when owned). Empty
    // pixels leave the icon as it is.
    void SetIcon(const tk::Pixels& icon);
    // True removes the taskbar entry of an owned application object.
    void SetNoTaskbarButton(bool on);

    void Init() override;
    // The program entry's start step: application object visible, links live,
    // the deferred-initialisation list run (which shows this window).
    void Start();
    // The deferred create step: CreateEvent, then the window's visibility.
    void DeferredCreate();
    static void DeferredCreateEntry(void* form);
    // Tab / Shift+Tab move the focus through the controls in creation order.
    void EnableTabNavigation();

    void DoMouseDown(const tk::MouseData& mouse) override;
    bool DoMessage(tk::Message& msg, std::intptr_t& result) override;
    void DoShow() override;

    // Close handling; answers whether the close is refused (message consumed).
    bool DoClose(bool ordinary);
    // The session-end query of the application object; true allows it.
    bool DoShutdownQuery();
    // The position routine stored in PositionHook: does nothing. Saving and
    // restoring the position are not supported on this platform, whatever
    // PositionKey says.
    void NoPosition(std::uint8_t save);

    tk::Window* WindowControl() const;

    std::uint8_t OwnsApplication = 0;
    std::uint8_t ShownOnce = 0;
    std::unique_ptr<tk::Bitmap> Background;
    TBound<tk::Control*()> AnchorProvider; // secondary windows only
    std::int32_t AnchorOffsetX = 0, AnchorOffsetY = 0;
    std::uint8_t DragByClient = 0;
    std::uint8_t AlphaBlend = 255;
    std::uint8_t WindowState = 0; // applied at the first show: 0 normal, 1 minimised, 2 maximised
    TStr PositionKey;
    std::uint8_t ClientSize = 0;
    TBound<void(std::uint8_t save)> PositionHook;
    TLinkRec CloseQueryLink;
    TLinkRec ShutdownQueryLink;
    TLinkRec ShutdownQueryEvent;
    TLinkRec ActivateEvent;
    TLinkRec DeactivateEvent;
    TLinkRec CreateEvent;
    TLinkRec CloseEvent;

  private:
    // The handle this window added to SecondaryWindows (0: none).
    tk::Handle listedHandle_ = 0;
};
