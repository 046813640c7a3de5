// What a platform supplies to the toolkit: the native side of each control
// and the process-wide services. The model (toolkit/model/) is the one
// implementation of Toolkit.h: it keeps every control's state, runs the
// program's handlers in their order and produces the Windows-shaped messages.
// A platform only shows that state and reports what the user and the system
// did; it never calls a program handler itself and keeps no state of its own
// that the model also keeps.
//
// Directions:
//   model -> peer   ControlPeer::Apply(aspects) after the model changed its
//                   state (the peer reads the new values from `State`), and
//                   the few actions below (focus, raise, repaint, capture).
//                   A peer does not report the model's own changes back.
//                   A new peer reads the whole `State` in its constructor
//                   (NewPeer); Apply comes only for later changes, and only
//                   for a value that really changed (SetText always).
//   peer -> model   Events, for what came from outside (a key, a click, the
//                   window manager's resize, a paint request). The model
//                   guards every one of them: an exception a handler throws
//                   goes to the exception handler and never into the platform
//                   while the loop runs (without a handler the loop ends and
//                   Run rethrows; outside Run it reaches the caller, a test).
//                   An event the platform reports from inside a model call
//                   made for the program (an edit's change notice inside
//                   SetText) throws to that program call instead.
#pragma once

#include "toolkit/Toolkit.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace tk::peer {

// The model's state of one control, as the peer reads it. Colours are resolved
// to 0x00BBGGRR; the raw values stay in the model.
struct State {
    Kind kind = Kind::Window;
    Rect bounds;    // outer bounds in the parent's client area (screen for windows)
    Text text;      // title, caption, or the edit's text as the model last set it
    FontSpec font;  // font.color resolved
    Color back = 0; // resolved background colour
    bool transparent = false;
    std::uint32_t style = 0, exStyle = 0; // ws::, wsx:: words (edges, frame, default button)
    bool border = false; // a single-line border: the 3D edge was turned off (Control::SetCtl3D)
    bool visible = true; // the control's own flag (its parent may still be hidden)
    bool enabled = true;
    std::uintptr_t cursor = 0; // a system cursor id, or cursor::Default
    // edit
    TextAlign align = TextAlign::Left; // labels too
    char passwordChar = 0;
    bool readOnly = false;
    std::int32_t maxLength = 0; // 0: no limit
    // label
    bool autoSize = false;
    bool wordWrap = false; // long texts wrap at words (once an alignment was set)
    // button
    bool isDefault = false;
    // window
    Pixels icon;
    std::uint8_t alpha = 255;
    bool layered = false; // wsx::Layered is set
};

// What changed, for ControlPeer::Apply.
namespace aspect {
inline constexpr std::uint32_t Place = 1u << 0; // bounds
inline constexpr std::uint32_t Text = 1u << 1;  // text (an edit: also the caret at the start)
inline constexpr std::uint32_t Font = 1u << 2;
inline constexpr std::uint32_t Colors = 1u << 3; // back, transparent, font colour
inline constexpr std::uint32_t Edge = 1u << 4; // style and ex-style words (wsx::Layered: alpha too)
inline constexpr std::uint32_t Visible = 1u << 5;
inline constexpr std::uint32_t Enabled = 1u << 6;
inline constexpr std::uint32_t Cursor = 1u << 7;
inline constexpr std::uint32_t EditFlags =
    1u << 8; // password, read-only, limit, alignment (labels: alignment)
inline constexpr std::uint32_t Default = 1u << 9; // the default-button look
inline constexpr std::uint32_t Icon = 1u << 10;
inline constexpr std::uint32_t Alpha = 1u << 11;
inline constexpr std::uint32_t All = (1u << 12) - 1;
} // namespace aspect

// What is left of a key press once the model's key rules ran (the handlers,
// Tab navigation, the window's Enter and Alt+F4): the native control's own
// handling, when `own`, of `key` and `ch` as the handlers left them.
struct KeyLeft {
    bool own = false;
    std::int32_t key = 0;
    char ch = 0;               // a Windows-1251 character, 0 for none
    bool charReplaced = false; // the character handler changed the character
};

// The platform's reports about one control. The model implements them.
class Events {
  public:
    // -- mouse, in the control's client coordinates (MouseData as handlers get it)
    virtual void MouseDown(const MouseData& m) = 0;
    virtual void MouseUp(const MouseData& m) = 0;
    virtual void MouseMove(const MouseData& m) = 0;
    virtual void MouseWheel(const MouseData& m) = 0;
    virtual void MouseDblClick(const MouseData& m) = 0;
    virtual void MouseEnter() = 0;
    virtual void MouseLeave() = 0;
    // The platform recognised a click (a press released inside, a native
    // button's own click): the model runs OnClick.
    virtual void Clicked() = 0;

    // -- keys. `ch` is the Windows-1251 character the key types, 0 for none;
    // `key` 0 with a character stands for a character without a key code.
    // A button's Space is the model's (it clicks): nothing is left of it.
    virtual KeyLeft KeyDown(std::int32_t key, char ch, std::uint32_t shift) = 0;
    virtual void KeyUp(std::int32_t key, std::uint32_t shift) = 0;
    // The same route for a platform whose loop brings the character as a
    // message of its own after the key (Win32: WM_KEYDOWN, then WM_CHAR).
    // KeyPressed runs the key-down handler, Tab and the window's keys (Alt+F4
    // closes through the model, Enter presses the default button). Its answer:
    // `own` whether the native control gets the key down (an edit's arrows
    // and Delete); `key` 0 when the key was taken (consumed, or Tab moved the
    // focus): the character that follows it must then be dropped unheard.
    virtual KeyLeft KeyPressed(std::int32_t key, std::uint32_t shift) = 0;
    // Then its character: the character handler, then the kind's own handling
    // as for KeyDown (Space clicks a button here, after the character
    // handler; nothing after a window key); what is left is the native's.
    virtual KeyLeft CharTyped(char ch, std::uint32_t shift) = 0;

    // -- focus and activation, as the platform moved them (our own SetFocus
    // included: the peer reports the loss on the old control first).
    virtual void FocusIn() = 0;
    virtual void FocusOut() = 0;
    // The model already moved its focus for its own SetFocus and activates a
    // window it shows itself: reports of those changes change nothing.
    virtual void Activated(bool active, bool byClick) = 0;

    // -- windows: the user asks to close (close button, Alt+F4 of the window manager)
    virtual void CloseRequested() = 0;
    // The session is ending (Win32's WM_QUERYENDSESSION): answers the
    // application's shutdown query, yes without one.
    virtual bool SessionEnding() = 0;
    // The session ends now: the model terminates the application (every
    // control hears its OnDestroy); the platform then ends the process.
    virtual void SessionEnded() = 0;

    // The platform moved or sized the control itself (the window manager, a
    // user's drag of the frame). The model asks the position-changing handler,
    // stores the result, sends the move and size messages, and answers the
    // bounds the platform must apply instead of `want`.
    virtual Rect PlacedByPlatform(const Rect& want) = 0;
    // The frame around the client area changed under the same outer bounds
    // (the window manager's word came late): the client area is new.
    virtual void InsetsChanged() {}

    // The native edit changed its text on its own (typing, a paste, undo): the
    // model reads it back (ControlPeer::ReadText) and runs OnChange.
    virtual void TextEdited() = 0;
    // Text pasted into an edit box (already in Windows-1251, line ends and
    // trailing blanks dropped): the model cuts it to the length limit and
    // hands it back through ReplaceSelection, unless nativeEditRules.
    virtual void Pasted(const Text& text) = 0;

    // Paint now, on the platform's canvas in client coordinates: the model asks
    // wm::EraseBkgnd, fills the background unless consumed or transparent, then
    // runs OnPaint. Children are the platform's to paint afterwards.
    virtual void Paint(Canvas& canvas) = 0;

  protected:
    ~Events() = default;
};

// The native side of one control. Every operation has the default a platform
// without the feature needs.
class ControlPeer {
  public:
    virtual ~ControlPeer() = default;

    // The native handle (HWND on Win32); 0 lets the model hand out its own ids.
    virtual Handle NativeHandle() const { return 0; }
    // The native window must exist now (Control::GetHandle, the create step).
    virtual void Realize() {}
    // The model changed these aspects; the new values are in `State`.
    virtual void Apply(std::uint32_t aspects) = 0;
    // The native window goes; no event may come after this. A parent's
    // Destroy comes before its children's (whose native windows may be gone
    // with it already).
    virtual void Destroy() = 0;

    // -- actions
    virtual void Raise() {}         // above its siblings, not activated
    virtual void Invalidate() {}    // repaint soon
    virtual void Focus() {}         // take the keyboard focus (reporting FocusOut/FocusIn)
    virtual void Capture(bool) {}   // mouse capture on / off
    virtual void BeginUserMove() {} // windows: the user drags it with the pressed button

    // -- what only the platform knows
    // The frame between the outer bounds and the client area, per side
    // (a window's title bar and border, a native edge).
    virtual Rect FrameInsets() const { return {}; }
    // Screen position of the client area's origin for a top-level window. It
    // comes in as the model's guess (outer position + FrameInsets); the
    // default leaves it.
    virtual void ClientOrigin(std::int32_t& x, std::int32_t& y) const { (void)x, (void)y; }

    // -- edit boxes: the native widget keeps the typed text. It starts with
    // State::text and takes it again on Apply(aspect::Text), caret at the
    // start; before Realize it answers what it was given. Selection and
    // SetSelection work in [start, end), already clamped by the model.
    virtual Text ReadText() const { return {}; }
    virtual void Selection(std::int32_t& start, std::int32_t& end) const { start = end = 0; }
    virtual void SetSelection(std::int32_t start, std::int32_t end) { (void)start, (void)end; }
    // Replaces the selection with `text` (a typed character the handler
    // replaced, a paste the model cut to the limit).
    virtual void ReplaceSelection(const Text& text) { (void)text; }
};

// What every platform's canvas keeps: its size and the stretch mode in force.
// A platform's canvas derives from it and draws; one that must know of a new
// mode overrides SetStretchMode and calls this one.
class CanvasBase : public Canvas {
  public:
    CanvasBase(std::int32_t width, std::int32_t height, int mode = stretch::ColorOnColor)
        : w_(width), h_(height), mode_(mode) {}
    std::int32_t Width() const final { return w_; }
    std::int32_t Height() const final { return h_; }
    void SetStretchMode(int mode) override { mode_ = mode; }
    int StretchMode() const final { return mode_; }

  private:
    std::int32_t w_, h_;
    int mode_;
};

// Pixels a platform can show: not empty, and a BGRA quadruple for each.
inline bool Drawable(const Pixels& p) {
    return !p.Empty() && p.bgra.size() == static_cast<std::size_t>(p.width) *
                                              static_cast<std::size_t>(p.height) * 4u;
}

// A tip window's native side: the model decides the text, font, colours and
// the size; the peer shows the lines it is given.
class TipPeer {
  public:
    virtual ~TipPeer() = default;
    // `lines` already wrapped to the maximum width; `bounds` on the screen.
    virtual void Show(const Rect& bounds, const std::vector<Text>& lines, const FontSpec& font,
                      Color textRgb, Color backRgb, std::int32_t margin) = 0;
    virtual void Hide() = 0;
};

// What the model needs to know of a platform's native widgets.
struct Capabilities {
    // The native edit box applies its own editing rules (the length limit, a
    // replaced character, the caret and selection); the model leaves them to
    // it. Otherwise the model applies them through ReplaceSelection.
    bool nativeEditRules = false;
    // The exception handler runs on the loop's own stack, between pumps,
    // rather than inside the event that threw (a page, whose waits, such as
    // the report's box, cannot sit inside an event of the browser's).
    bool exceptionsFromLoop = false;
};

// What the model hands a new peer.
struct PeerInit {
    Kind kind = Kind::Window;
    Events* events = nullptr;      // the model's side of this control
    const State* state = nullptr;  // kept up to date by the model, valid for the peer's life
    ControlPeer* parent = nullptr; // the parent's peer; none for a top-level window
    ControlPeer* owner = nullptr;  // a top-level window's owner window, if any
    std::uint32_t id = 0;          // the model's number of the control (1, 2, ...)
};

// The platform: creates peers and answers the process-wide questions.
class Platform {
  public:
    virtual ~Platform() = default;

    virtual std::string_view Name() const = 0; // "fltk", "win32", "web", "headless"
    virtual Capabilities Caps() const { return {}; }

    virtual std::unique_ptr<ControlPeer> NewPeer(const PeerInit& init) = 0;
    virtual std::unique_ptr<TipPeer> NewTip() = 0;
    virtual std::unique_ptr<Bitmap> NewBitmap() = 0;

    // -- the loop. Dispatches what the platform has (waiting for it when
    // `wait`), then returns; Wake ends a wait early. Quit tells a platform
    // that has a loop of its own (a browser page) that the program's ends.
    // Posted messages are the model's: it wakes the platform for them and
    // delivers them between pumps. A platform that will never have anything
    // again (the recording one, out of queued work) ends the loop with
    // Application::Quit.
    virtual void Pump(bool wait) = 0;
    virtual void Wake() {}
    virtual void LoopEnded() {}
    // The model's delivery of its posted messages. A platform whose messages
    // other loops dispatch too (a modal message box's, a program's own pump)
    // runs it soon after a Wake, so posted messages do not wait for the
    // model's loop there either. The default leaves them to that loop.
    virtual void SetDelivery(std::function<void()> deliver) { (void)deliver; }
    // A one-shot timer; the model repeats it. `due` runs on the GUI thread.
    virtual std::uintptr_t StartTimer(std::int32_t ms, std::function<void()> due) = 0;
    virtual void StopTimer(std::uintptr_t timer) = 0;

    // -- services
    // Modal, no owner, one OK button; every window of the program disabled
    // meanwhile. An empty caption: the platform's default ("Error").
    virtual void ShowMessageBox(const Text& text, const Text& caption, MsgIcon icon) = 0;
    virtual std::int32_t ScreenDpiY() { return 96; }
    // 0x00BBGGRR of a Windows system colour index; the default is the classic scheme.
    virtual Color SystemColor(int index) const;
    virtual void PointerPosition(std::int32_t& x, std::int32_t& y) const { x = y = 0; }
    // One line of Windows-1251 text in a font, as the platform measures it.
    virtual void MeasureText(const FontSpec& font, const Text& text, std::int32_t& w,
                             std::int32_t& h) const = 0;
    // The application object's taskbar entry (where the platform has one).
    virtual void SetAppTitle(const Text& title) { (void)title; }
    virtual void SetAppIcon(const Pixels& icon) { (void)icon; }
};

// The platform linked into this program; one definition per platform library.
Platform& CreatePlatform();

} // namespace tk::peer
