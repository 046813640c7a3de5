// The recording platform, and the unit tests' view of the toolkit on it. The
// native side of every control is a line in a log ("Edit#3 SetText 12,5"),
// written for each thing the model asks of a platform with the values read
// from the model's state; the user and the system (clicks, keys, close
// requests, activation, paints, the clock) come in as the peers' events a
// platform would send. Its only widget of its own is the edit box's text and
// selection, as Fl_Input is FLTK's. Nothing is drawn and no display is
// needed; time is a virtual clock.
#pragma once

#include "toolkit/Toolkit.h"
#include "toolkit/model/Model.h"
#include "toolkit/peer/Peer.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tk::headless {

// The text metrics of the recording platform, the same for every face: an em
// of E pixels (E = -height, or 11 for height 0, or height * 4 / 5 for a
// positive cell height) gives characters (E + 1) / 2 wide and lines E * 4 / 3
// high, bold adds one pixel per character. Tests compute expected label sizes
// from these.
std::int32_t TextWidth(const FontSpec& font, const Text& text);
std::int32_t LineHeight(const FontSpec& font);

// One drawing operation seen by a recording canvas.
struct PaintOp {
    enum class What { Fill, StretchMode, Stretch, Draw } what = What::Fill;
    Rect rect;       // Fill, Stretch; Draw: left/top only
    Color color = 0; // Fill: the colour as given
    int mode = 0;    // StretchMode; Stretch: the mode in force
    const Bitmap* bitmap = nullptr;
};

struct MessageBoxRecord {
    Text text;
    Text caption;
    MsgIcon icon = MsgIcon::Plain;
};

// The platform linked into the unit tests (peer::CreatePlatform). The program
// and the tests create controls through tk::CreateBackend(), the model over
// it; the tests read and steer the platform through this object.
class HeadlessBackend final : public peer::Platform {
  public:
    static HeadlessBackend& Get();
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    // --- state
    // Back to a fresh start: every control, the application object, the log,
    // the records and the settings are dropped.
    void Reset();
    // Every control ever created and not dropped by Reset, in creation order.
    std::vector<Control*> AllControls() const { return Model().AllControls(); }
    // What the program asked of the platform, one line each, such as
    // "Edit#3 SetText 12,5" or "Window#1 SetVisible 1" (texts shown as bytes).
    const std::vector<std::string>& Log() const { return r_.log; }
    void ClearLog() { r_.log.clear(); }
    // The number used in the log.
    int IdOf(const Control& c) const { return static_cast<int>(Model().IdOf(c)); }
    // The screen's pixels per inch answered by ScreenDpiY (96 at start; 0
    // imitates a screen that cannot be asked) and how often it was asked.
    void SetDpi(std::int32_t dpi) { r_.dpi = dpi; }
    int DpiQueries() const { return r_.dpiQueries; }
    const std::vector<MessageBoxRecord>& MessageBoxes() const { return r_.boxes; }
    // Called inside ShowMessageBox, standing for the user who reads it.
    void SetOnMessageBox(std::function<void(const MessageBoxRecord&)> h) {
        r_.onBox = std::move(h);
    }
    // Whether the native window of a control was created (GetHandle, CreateStep).
    bool Created(const Control& c) const;
    // The control whose native window a pointer capture holds, if any.
    Control* Captured() const { return Model().Captured(); }
    void SetPointer(std::int32_t x, std::int32_t y) { r_.pointerX = x, r_.pointerY = y; }
    // Whether the loop was told to end (the main window closed, Quit).
    bool QuitRequested() const { return Model().QuitRequested(); }

    // --- how this platform's native widgets behave
    // Whether the recording edit box claims the editing rules as its own
    // (off, as on FLTK and the page); on, the model leaves them to it.
    void SetNativeEditRules(bool on) { r_.caps.nativeEditRules = on; }
    // Whether showing a window reports its activation at once, from inside
    // the show (as Win32's ShowWindow does), rather than not at all.
    void SetActivatesOnShow(bool on) { r_.activatesOnShow = on; }
    // The exception handler runs from the loop, as on the page.
    void SetExceptionsFromLoop(bool on) { r_.caps.exceptionsFromLoop = on; }
    // Whether a realized control has a native handle of its own (0x10000 +
    // its number), as an HWND, rather than none.
    void SetNativeHandles(bool on) { r_.nativeHandles = on; }
    // The frame of every top-level window, per side (none at start).
    void SetWindowFrame(const Rect& insets) { r_.windowFrame = insets; }
    // Runs inside the platform's showing of each change (the control, the
    // peer::aspect bits), after its log lines: for what a platform reports
    // meanwhile.
    void SetOnApply(std::function<void(Control&, std::uint32_t)> h) { r_.onApply = std::move(h); }

    // --- the user and the system, reported as a platform does. Outside
    // Application::Run an exception from a handler goes to the exception
    // handler or, without one, to the caller.
    void Click(Control& c) { Report(c, &peer::Events::Clicked); }
    void MouseDown(Control& c, const MouseData& m) { Report(c, &peer::Events::MouseDown, m); }
    void MouseUp(Control& c, const MouseData& m) { Report(c, &peer::Events::MouseUp, m); }
    void MouseMove(Control& c, const MouseData& m) { Report(c, &peer::Events::MouseMove, m); }
    void MouseWheel(Control& c, const MouseData& m) { Report(c, &peer::Events::MouseWheel, m); }
    void DblClick(Control& c, const MouseData& m) { Report(c, &peer::Events::MouseDblClick, m); }
    void MouseEnter(Control& c) { Report(c, &peer::Events::MouseEnter); }
    void MouseLeave(Control& c) { Report(c, &peer::Events::MouseLeave); }
    // One key press on `target` (focused first if it should take the focus):
    // the model's key route, then the native edit's handling of what is left
    // (it inserts the character, deletes on backspace 8 and on Delete).
    void PressKey(Control& target, std::int32_t key, char ch = 0, std::uint32_t shift = 0);
    void KeyUp(Control& target, std::int32_t key, std::uint32_t shift = 0) {
        Report(target, &peer::Events::KeyUp, key, shift);
    }
    // The same press as a loop that brings the character after the key
    // reports it (KeyPressed, then CharTyped unless the key was taken; a
    // character without a key code comes alone).
    void PressKeyThenChar(Control& target, std::int32_t key, char ch = 0, std::uint32_t shift = 0);
    // The user pastes text into an edit box (already one line of 1251 text).
    void Paste(Control& target, const Text& text) { Report(target, &peer::Events::Pasted, text); }
    // The window manager or the user's drag places the control; answers the
    // bounds the model wants instead.
    Rect PlaceByPlatform(Control& c, const Rect& want);
    // PressKey for each byte: letters give their upper-case key code, digits
    // theirs, ',' '-' '.' their Windows OEM codes; anything else comes without
    // a key code, which handlers see as vk::Packet.
    void Type(Control& target, const Text& text);
    // The user closes the window (close button, Alt+F4). Answers whether it closed.
    bool RequestClose(Window& w);
    void Activate(Window& w, bool active) { Report(w, &peer::Events::Activated, active, false); }
    // The platform gave the window itself the keyboard focus.
    void FocusWindow(Window& w) { Report(w, &peer::Events::FocusIn); }
    // The window manager names a new frame for every window (after the show).
    void ChangeWindowFrame(Window& w, const Rect& insets);
    // The system asks whether the session may end, then ends it.
    bool SessionEnding(Window& w);
    void SessionEnded(Window& w) { Report(w, &peer::Events::SessionEnded); }
    // Paints the control as the system would, on a fresh recording canvas.
    std::vector<PaintOp> Paint(Control& c);
    // Moves the virtual clock on, running due timers in order.
    void AdvanceTime(std::int32_t ms);
    // Work for Application::Run: it delivers posted messages and runs these
    // actions in order, and returns when both are exhausted or the loop ends.
    void QueueAction(std::function<void()> action) { r_.actions.push_back(std::move(action)); }
    std::int64_t Now() const { return r_.now; }

  private:
    HeadlessBackend() = default;
    class Peer;

    // --- peer::Platform, for the model
    std::string_view Name() const override { return "headless"; }
    peer::Capabilities Caps() const override { return r_.caps; }
    std::unique_ptr<peer::ControlPeer> NewPeer(const peer::PeerInit& init) override;
    std::unique_ptr<peer::TipPeer> NewTip() override;
    std::unique_ptr<Bitmap> NewBitmap() override;
    // Runs the next queued action; with none left the program's loop ends.
    void Pump(bool wait) override;
    std::uintptr_t StartTimer(std::int32_t ms, std::function<void()> due) override;
    void StopTimer(std::uintptr_t timer) override;
    void ShowMessageBox(const Text& text, const Text& caption, MsgIcon icon) override;
    std::int32_t ScreenDpiY() override;
    void PointerPosition(std::int32_t& x, std::int32_t& y) const override {
        x = r_.pointerX, y = r_.pointerY;
    }
    void MeasureText(const FontSpec& font, const Text& text, std::int32_t& w,
                     std::int32_t& h) const override;
    void SetAppTitle(const Text& title) override { Record("App SetTitle " + title); }
    void SetAppIcon(const Pixels& icon) override;

    void Record(const std::string& line) { r_.log.push_back(line); }
    static model::Hub& Model() { return model::Hub::Get(); }
    // The native side of a live control; none once it is gone, as no
    // platform reports on a destroyed control.
    static Peer* PeerOf(const Control& c);
    // The model's side of a live control, which its peer reports to.
    static peer::Events* EventsOf(const Control& c);
    // One report of the platform about a control, while it lives.
    template <class... Params, class... Args>
    static void Report(Control& c, void (peer::Events::*event)(Params...), Args&&... args) {
        if (peer::Events* e = EventsOf(c))
            (e->*event)(std::forward<Args>(args)...);
    }
    // A key goes to the focused control: the target is offered the focus
    // first, as the user's click into it would (the model decides whether it
    // takes it). Answers the target's events, none if it is gone meanwhile.
    peer::Events* FocusFirst(Control& target);
    // The native edit box's own handling of what the model left of a key.
    void NativeKey(Control& target, const peer::KeyLeft& left);

    // Everything a fresh start has, so that Reset is one assignment.
    struct Recorded {
        peer::Capabilities caps;
        bool activatesOnShow = false;
        bool nativeHandles = false;
        Rect windowFrame;
        std::function<void(Control&, std::uint32_t)> onApply;
        std::vector<std::string> log;
        std::vector<MessageBoxRecord> boxes;
        std::function<void(const MessageBoxRecord&)> onBox;
        std::deque<std::function<void()>> actions;
        struct TimerSlot {
            std::uintptr_t id;
            std::int64_t due;
            std::function<void()> fn;
        };
        std::vector<TimerSlot> timers;
        std::int64_t now = 0;
        std::int32_t dpi = 96;
        int dpiQueries = 0;
        std::int32_t pointerX = 0, pointerY = 0;
    } r_;
    // Timer ids stay unique across Reset: a timer object that outlives one
    // must not stop a newer timer when it goes.
    std::uintptr_t nextTimer_ = 1;
};

} // namespace tk::headless
