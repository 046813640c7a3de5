// The unit tests' view of the toolkit on the recording platform: the log of
// what the model asked of the platform, the model's inner state, and
// the user and the system as a platform would report them (clicks, keys, close
// requests, activation, paints, the clock) through the peers' events.
#pragma once

#include "toolkit/Toolkit.h"
#include "toolkit/headless/RecordingPlatform.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tk::model {
class Hub;
}

namespace tk::headless {

// Not a Backend itself: the program and the tests create controls through
// tk::CreateBackend(), the model; this object only watches and acts.
class HeadlessBackend final {
  public:
    // The one inspector, over the process-wide backend (CreateBackend).
    static HeadlessBackend& Get();
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    // --- state
    // Back to a fresh start: every control, the application object, the log,
    // the records and the settings are dropped.
    void Reset();
    // Every control ever created and not dropped by Reset, in creation order.
    std::vector<Control*> AllControls() const;
    // What the program asked of the platform, one line each, such as
    // "Edit#3 SetText 12,5" or "Window#1 SetVisible 1" (texts shown as bytes).
    const std::vector<std::string>& Log() const { return platform_.Log(); }
    void ClearLog() { platform_.ClearLog(); }
    // The number used in the log.
    int IdOf(const Control& c) const;
    // The screen's pixels per inch answered by ScreenDpiY (96 at start; 0
    // imitates a screen that cannot be asked) and how often it was asked.
    void SetDpi(std::int32_t dpi) { platform_.SetDpi(dpi); }
    int DpiQueries() const { return platform_.DpiQueries(); }
    const std::vector<MessageBoxRecord>& MessageBoxes() const { return platform_.MessageBoxes(); }
    // Called inside ShowMessageBox, standing for the user who reads it.
    void SetOnMessageBox(std::function<void(const MessageBoxRecord&)> h) {
        platform_.SetOnMessageBox(std::move(h));
    }
    // Whether the native window of a control was created (GetHandle, CreateStep).
    bool Created(const Control& c) const;
    // The control whose native window a pointer capture holds, if any.
    Control* Captured() const;
    void SetPointer(std::int32_t x, std::int32_t y) { platform_.SetPointer(x, y); }
    // Whether the loop was told to end (the main window closed, Quit).
    bool QuitRequested() const;

    // --- the user and the system, reported as a platform does. Outside
    // Application::Run an exception from a handler goes to the exception
    // handler or, without one, to the caller.
    void Click(Control& c);
    void MouseDown(Control& c, const MouseData& m);
    void MouseUp(Control& c, const MouseData& m);
    void MouseMove(Control& c, const MouseData& m);
    void MouseWheel(Control& c, const MouseData& m);
    void DblClick(Control& c, const MouseData& m);
    void MouseEnter(Control& c);
    void MouseLeave(Control& c);
    // One key press on `target` (focused first if it should take the focus):
    // the model's key route, then the native edit's handling of what is left
    // (it inserts the character, deletes on backspace 8 and on Delete).
    void PressKey(Control& target, std::int32_t key, char ch = 0, std::uint32_t shift = 0);
    void KeyUp(Control& target, std::int32_t key, std::uint32_t shift = 0);
    // The same press as a loop that brings the character after the key
    // reports it (KeyPressed, then CharTyped unless the key was taken; a
    // character without a key code comes alone).
    void PressKeyThenChar(Control& target, std::int32_t key, char ch = 0, std::uint32_t shift = 0);
    // The user pastes text into an edit box (already one line of 1251 text).
    void Paste(Control& target, const Text& text);
    // The window manager or the user's drag places the control; answers the
    // bounds the model wants instead.
    Rect PlaceByPlatform(Control& c, const Rect& want);
    void SetNativeEditRules(bool on) { platform_.SetNativeEditRules(on); }
    void SetActivatesOnShow(bool on) { platform_.SetActivatesOnShow(on); }
    void SetExceptionsFromLoop(bool on) { platform_.SetExceptionsFromLoop(on); }
    void SetNativeHandles(bool on) { platform_.SetNativeHandles(on); }
    void SetWindowFrame(const Rect& insets) { platform_.SetWindowFrame(insets); }
    // Runs inside the platform's showing of each change (the control, the
    // peer::aspect bits): for what a platform reports meanwhile.
    void SetOnApply(std::function<void(Control&, std::uint32_t)> h);
    // PressKey for each byte: letters give their upper-case key code, digits
    // theirs, ',' '-' '.' their Windows OEM codes, anything else vk::Packet.
    void Type(Control& target, const Text& text);
    // The user closes the window (close button, Alt+F4). Answers whether it closed.
    bool RequestClose(Window& w);
    void Activate(Window& w, bool active);
    // The platform gave the window itself the keyboard focus.
    void FocusWindow(Window& w);
    // The window manager names a new frame for every window (after the show).
    void ChangeWindowFrame(Window& w, const Rect& insets);
    // The system asks whether the session may end, then ends it.
    bool SessionEnding(Window& w);
    void SessionEnded(Window& w);
    // Paints the control as the system would, on a fresh recording canvas.
    std::vector<PaintOp> Paint(Control& c);
    // Moves the virtual clock on, running due timers in order.
    void AdvanceTime(std::int32_t ms) { platform_.AdvanceTime(ms); }
    // Work for Application::Run: it delivers posted messages and runs these
    // actions in order, and returns when both are exhausted or the loop ends.
    void QueueAction(std::function<void()> action) { platform_.QueueAction(std::move(action)); }
    std::int64_t Now() const { return platform_.Now(); }

  private:
    HeadlessBackend();
    RecordingPeer* PeerOf(const Control& c) const;
    void FocusFirst(Control& target, RecordingPeer& p);

    model::Hub& model_;
    RecordingPlatform& platform_;
};

} // namespace tk::headless
