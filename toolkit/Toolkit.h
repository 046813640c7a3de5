// The one GUI interface of the program: windows, child controls, painting,
// bitmaps, timers, tip windows, message boxes and the message loop.
// Components include only this header. Its classes are the model's: their
// members are defined once in toolkit/model/, over the native side of one
// platform (toolkit/peer/Peer.h: FLTK, Win32, the page, the recording
// platform), and CMake links exactly one. What differs by kind of control is
// decided there by the kind, not by virtual calls: a platform derives only
// its bitmaps and canvases (Objects.h).
// It does not lay out, compute or convert numbers; it never sees FLTK or Win32 types.
//
// Conventions at this boundary:
// - Texts are Windows-1251 byte strings (`tk::Text`); positions in texts count
//   1251 characters (bytes). A backend converts to its own encoding internally.
// - Colours are 32-bit: RGB 0x00BBGGRR, or a system colour 0xFF0000nn whose low
//   byte is a Windows system colour index (see `sys`); `Backend::ResolveColor`
//   turns either into RGB.
// - Numbers with a Windows meaning (message ids, virtual keys, style bits,
//   cursor ids, key-state words) keep their Windows values, so a Win32 backend
//   passes them through and other backends translate.
// - Handlers are bound routines (`std::function`), readable and replaceable, so
//   a component can keep the previous one and chain to it.
// - Controls are created by the `Backend`, which owns them. `Control::Destroy`
//   ends the native window; the object itself stays valid and inert (every call
//   is a harmless no-op) until the backend goes away, so a component that still
//   holds the pointer after the toolkit destroyed its window cannot crash.
#pragma once

#include "toolkit/Objects.h"
#include "toolkit/Values.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tk {

class Backend;
class Control;

// The model's own parts (toolkit/model/), never touched by components: a
// control's state and native side, the backend's process-wide state.
namespace model {
class Node;
class Hub;
} // namespace model
namespace peer {
class Platform;
} // namespace peer

// ---------------------------------------------------------------------------
// Handlers. Each is given the control it is installed on.

// Answers whether it handled the message; may set `result` (the message's answer).
using MessageHandler = std::function<bool(Control& sender, Message& msg, std::intptr_t& result)>;
// `key` is a virtual-key code; setting it to 0 consumes the key and the
// character it would type.
using KeyHandler = std::function<void(Control& sender, std::int32_t& key, std::uint32_t shift)>;
// `ch` is a Windows-1251 byte; setting it to 0 consumes the character.
using CharHandler = std::function<void(Control& sender, char& ch, std::uint32_t shift)>;
using MouseHandler = std::function<void(Control& sender, const MouseData& mouse)>;
using PaintHandler = std::function<void(Control& sender, Canvas& canvas)>;
using Notify = std::function<void(Control& sender)>;

// ---------------------------------------------------------------------------

enum class Kind : std::uint8_t { Window, Edit, Label, Button, PaintBox };

// A native control: the part every kind shares. Geometry is in the parent's
// client coordinates (screen coordinates for a top-level window).
//
// Events the backend reports, in the form of raw messages to `OnMessage`
// handlers before any other handling:
//   moving or resizing   -> wm::WindowPosChanging (the handler may change the proposed
//                           size unless swp::NoSize), then wm::Move and/or wm::Size
//   focus in / out       -> wm::SetFocus / wm::KillFocus
//   window (de)activated -> wm::Activate
//   window close request -> wm::Close (lParam 0); a handler answering true keeps the window open
//   background painting  -> wm::EraseBkgnd; a handler answering true suppresses the fill
//   a posted message     -> its id (registered ids included)
// The named notifications (OnResize, OnShow, ...) follow their raw message.
class Control {
  public:
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    Kind GetKind() const { return kind_; }
    Backend& Owner() const;
    // The parent control; none for a top-level window.
    Control* Parent() const { return parent_; }
    // Children in creation order (top-level windows owned by a window included).
    std::vector<Control*> Children() const;
    // False once the native window was destroyed (by Destroy or by the toolkit).
    bool Alive() const { return alive_; }

    // -- native window
    // The native handle; creates the native window, hidden, when it does not exist yet.
    Handle GetHandle();
    // The create step: creates missing native windows (children included) and
    // performs a pending show.
    void CreateStep();
    // Hides and destroys the native window and its children; each of them gets
    // its OnDestroy notification. The object stays valid and inert.
    void Destroy();

    // -- geometry
    void SetPosition(std::int32_t left, std::int32_t top);
    // A width or height of 0 keeps that dimension.
    void SetSize(std::int32_t width, std::int32_t height);
    Rect Bounds() const { return bounds_; } // position and outer size
    std::int32_t Left() const { return Bounds().left; }
    std::int32_t Top() const { return Bounds().top; }
    std::int32_t Width() const { return Bounds().Width(); }
    std::int32_t Height() const { return Bounds().Height(); }
    // Client area size (equals the outer size for borderless controls).
    void SetClientSize(std::int32_t width, std::int32_t height);
    std::int32_t ClientWidth() const;
    std::int32_t ClientHeight() const;
    // Screen position of a point of the client area.
    void ClientToScreen(std::int32_t& x, std::int32_t& y) const;
    void SetDock(Dock dock);
    Dock GetDock() const { return dock_; }
    // Raises the control above its siblings without activating, moving or
    // resizing it.
    void BringToTop();

    // -- look
    void SetColor(Color color);
    Color GetColor() const { return color_; }
    // On: sunken client edge, no border; off: single-line border, no client edge.
    // Nothing changes when the control is already in the asked state.
    void SetCtl3D(bool on);
    bool Ctl3D() const { return ctl3d_; }
    // The control paints no background of its own.
    void SetTransparent(bool on);
    bool Transparent() const { return transparent_; }
    // A cursor:: identifier; one that names no system cursor leaves the default.
    void SetCursor(std::uintptr_t cursorId);
    std::uintptr_t Cursor() const { return cursor_; }
    // Style words (ws::, wsx::), applied at once to an existing window.
    std::uint32_t Style() const { return style_; }
    void SetStyle(std::uint32_t style);
    std::uint32_t ExStyle() const { return exStyle_; }
    void SetExStyle(std::uint32_t exStyle);
    // Asks for a repaint.
    void Invalidate();

    // -- font, applied at once
    FontSpec Font() const { return font_; }
    void CopyFontFrom(const Control& other);
    void SetFontColor(Color color);
    void SetFontStyle(std::uint8_t style);
    void SetFontName(const Text& name);
    void SetFontHeight(std::int32_t height);
    void SetFontCharset(std::uint8_t charset);

    // -- text: the title of a window, the caption of a label or button, the
    // contents of an edit. Setting an edit's text raises its OnChange.
    void SetText(const Text& text);
    Text GetText() const;

    // -- state
    void SetVisible(bool visible);
    bool Visible() const { return visible_; }
    void SetEnabled(bool enabled);
    bool Enabled() const { return enabled_; }

    // -- focus
    void SetTabStop(bool on);
    bool TabStop() const { return tabStop_; }
    // fk:: bits; Tab alone is the default. Our navigation only ever uses Tab,
    // so the bits are accepted and not kept.
    void SetFocusKeys(std::uint32_t keys) { (void)keys; }
    // Position among the parent's tab-ordered children (0 first; new controls
    // are appended in creation order). Setting it
    // moves the controls at that position or later one step up.
    void SetTabOrder(std::int32_t order);
    std::int32_t TabOrder() const;
    void SetFocus();
    bool Focused() const;

    // -- mouse capture: mouse messages keep coming to the control outside its
    // bounds until released.
    void CaptureMouse();
    void ReleaseMouse();

    // -- messages
    // Runs the message through the OnMessage handler and then the backend's own
    // handling (a wm::Close that is not consumed closes a window). Returns the answer.
    std::intptr_t Send(std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam);

    // -- handlers (an empty function means none). The ones a component chains
    // to (messages, keys, characters, clicks, the mouse it follows) can be read
    // back; the others are only set.
    const MessageHandler& OnMessage() const noexcept { return onMessage_; }
    void SetOnMessage(MessageHandler h) noexcept { onMessage_ = std::move(h); }
    const MouseHandler& OnMouseDown() const noexcept { return onMouseDown_; }
    void SetOnMouseDown(MouseHandler h) noexcept { onMouseDown_ = std::move(h); }
    const MouseHandler& OnMouseMove() const noexcept { return onMouseMove_; }
    void SetOnMouseMove(MouseHandler h) noexcept { onMouseMove_ = std::move(h); }
    void SetOnMouseUp(MouseHandler h) noexcept { onMouseUp_ = std::move(h); }
    void SetOnMouseWheel(MouseHandler h) noexcept { onMouseWheel_ = std::move(h); }
    void SetOnMouseDblClick(MouseHandler h) noexcept { onMouseDblClick_ = std::move(h); }
    const Notify& OnMouseEnter() const noexcept { return onMouseEnter_; }
    void SetOnMouseEnter(Notify h) noexcept { onMouseEnter_ = std::move(h); }
    const Notify& OnMouseLeave() const noexcept { return onMouseLeave_; }
    void SetOnMouseLeave(Notify h) noexcept { onMouseLeave_ = std::move(h); }
    // Key down also covers system keys (with Alt held); key up likewise.
    const KeyHandler& OnKeyDown() const noexcept { return onKeyDown_; }
    void SetOnKeyDown(KeyHandler h) noexcept { onKeyDown_ = std::move(h); }
    const KeyHandler& OnKeyUp() const noexcept { return onKeyUp_; }
    void SetOnKeyUp(KeyHandler h) noexcept { onKeyUp_ = std::move(h); }
    const CharHandler& OnChar() const noexcept { return onChar_; }
    void SetOnChar(CharHandler h) noexcept { onChar_ = std::move(h); }
    // The native window is being destroyed (by anyone).
    void SetOnDestroy(Notify h) noexcept { onDestroy_ = std::move(h); }
    void SetOnResize(Notify h) noexcept { onResize_ = std::move(h); }
    void SetOnShow(Notify h) noexcept { onShow_ = std::move(h); }
    void SetOnHide(Notify h) noexcept { onHide_ = std::move(h); }
    // Clicks of labels, buttons (mouse, or Space while focused, or Enter for the
    // default button) and paint boxes.
    const Notify& OnClick() const noexcept { return onClick_; }
    void SetOnClick(Notify h) noexcept { onClick_ = std::move(h); }
    // Paint boxes are painted wholly by this handler; a window calls it after
    // its background, before its children.
    void SetOnPaint(PaintHandler h) noexcept { onPaint_ = std::move(h); }

  protected:
    Control(Backend& owner, Control* parent, Kind kind);
    ~Control();

    // --- the model's own steps (toolkit/model/)
    // The setters' common step: nothing on a destroyed control or for the
    // value it has; otherwise stored and shown. Answers whether it changed.
    template <class T, class V> bool Set(T& field, V&& value, std::uint32_t aspects);
    // Shows the changed aspects (peer::aspect) on the native side.
    void Apply(std::uint32_t aspects);
    // Runs one notification on a copy of the handler (a handler may replace
    // itself while it runs).
    template <class Fn, class... Args> void Fire(const Fn& fn, Args&&... args);
    // Calls the raw handler; answers whether it handled the message.
    bool DispatchRaw(Message& msg, std::intptr_t& result);
    // The raw handler only, for notifications without default handling.
    void Notice(std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam);
    // Every size and position change: the position-changing handler may
    // change or veto it; then the native side shows it (unless the platform
    // placed it itself), and the control hears the move before the size.
    void Place(const Rect& want, std::uint32_t flags, bool show);
    // Places the docked children again inside the current client area.
    void Relayout();
    Rect Insets() const;
    bool Contains(const Control* c) const;
    // The kinds' own reactions, decided by the kind.
    void DefaultHandling(const Message& m);
    void TextChanged();
    void FontChanged();
    void Shown();
    void Activation(bool active, bool byClick);
    void RestoreFocus();
    void Fit();
    void Selection(std::int32_t& start, std::int32_t& end) const;
    std::int32_t Room() const;

    // --- the state. What the model keeps besides (the native side, the
    // tree, the focus bookkeeping) is in n_.
    std::unique_ptr<model::Node> n_;
    Control* parent_ = nullptr;
    Kind kind_;
    bool alive_ = true;
    Rect bounds_;
    Text text_;
    bool visible_ = true;
    Dock dock_ = Dock::Off;
    Color color_ = sys::BtnFace;
    bool ctl3d_ = false, border_ = false;
    bool transparent_ = false;
    std::uintptr_t cursor_ = 0;
    std::uint32_t style_ = 0;
    std::uint32_t exStyle_ = 0;
    FontSpec font_;
    bool enabled_ = true;
    bool tabStop_ = false;
    // edit boxes and labels
    TextAlign align_ = TextAlign::Left;
    // edit boxes
    char passwordChar_ = 0;
    bool readOnly_ = false;
    std::int32_t maxLength_ = 0;
    // labels
    bool autoSize_ = false;
    bool wordWrap_ = false;
    // windows
    Pixels icon_;
    std::uint8_t alpha_ = 255;
    bool tabNav_ = false;

    MessageHandler onMessage_;
    MouseHandler onMouseDown_, onMouseMove_, onMouseUp_, onMouseWheel_, onMouseDblClick_;
    Notify onMouseEnter_, onMouseLeave_;
    KeyHandler onKeyDown_, onKeyUp_;
    CharHandler onChar_;
    Notify onDestroy_, onResize_, onShow_, onHide_, onClick_;
    PaintHandler onPaint_;
    Notify onChange_; // edit boxes

  private:
    friend class Backend;
    friend class model::Node;
    friend class model::Hub;
};

// A top-level window. Created hidden, with ws::OverlappedWindow | ws::SysMenu.
// The border follows the style words: no ws::SizeBox means the user cannot
// resize it; no ws::Caption means no title bar (where the platform allows).
// Escape never closes it; Alt+F4 and the close button raise wm::Close.
class Window : public Control {
  public:
    void SetIcon(const Pixels& icon);
    // 255 opaque .. 0 invisible; applied when wsx::Layered is in the extended style.
    void SetAlpha(std::uint8_t alpha);
    std::uint8_t Alpha() const { return alpha_; }
    // Our own keyboard navigation (toolkit/model/Keys.h): the focused control's
    // key-down handler sees Tab first; unless it consumes it, Tab / Shift+Tab
    // (neither Ctrl nor Alt held) move the focus to the next / previous
    // visible, enabled, tab-stop control in tab order, wrapping around, and no
    // character follows. Arrows, Page Up and Page Down never move the focus.
    // On activation the control that had the focus last gets it back; at the
    // first show that is the first focusable control.
    void EnableTabNavigation() { tabNav_ = true; }
    bool TabNavigation() const { return tabNav_; }
    // Modal showing (secondary windows; unused by the calculator).
    bool IsModal() const { return false; }
    void SetModalResult(std::int32_t result) { (void)result; }
    // Hands the window to the user to drag with the pressed mouse button.
    void BeginUserMove();

  private:
    friend class Backend;
    using Control::Control;
};

// A single-line edit box.
class Edit : public Control {
  public:
    void SetTextAlign(TextAlign align);
    TextAlign GetTextAlign() const { return align_; }
    // In 1251 characters; the caret position when nothing is selected.
    std::int32_t SelStart() const;
    std::int32_t SelLength() const;
    // Positions beyond the text are clamped to its end.
    void SetSelection(std::int32_t start, std::int32_t length);
    // The most characters the user may type; 0 lifts the limit. Programmatic
    // SetText is never cut.
    void SetMaxLength(std::int32_t length);
    std::int32_t MaxLength() const { return maxLength_; }
    // 0 shows the typed characters (the password style is dropped); any other
    // byte masks them with that character.
    void SetPasswordChar(char ch);
    char PasswordChar() const { return passwordChar_; }
    void SetReadOnly(bool on);
    bool ReadOnly() const { return readOnly_; }
    // Every change of the text, typed or set by SetText, synchronously.
    void SetOnChange(Notify h) noexcept { onChange_ = std::move(h); }

  private:
    friend class Backend;
    using Control::Control;
};

// Static text. Ampersands are shown as they are; no other character is special.
class Label : public Control {
  public:
    // Alignment also lets a long text wrap at word boundaries (unless auto-size).
    void SetTextAlign(TextAlign align);
    TextAlign GetTextAlign() const { return align_; }
    // On: the label fits its size to its text as one line now and after every
    // change of text or font: width = text width + 1 (dock Off/Left/Right),
    // height = text height + 1 (dock Off/Top/Bottom); an italic font measures
    // the text with one space appended; an empty text measures 0 x 0, so the
    // label becomes 1 x 1.
    void SetAutoSize(bool on);
    bool AutoSize() const { return autoSize_; }

  private:
    friend class Backend;
    using Control::Control;
};

// A push button. Multi-line (ws::MultiLine) wraps a caption too wide for it.
class Button : public Control {
  public:
    // On: the window's default button (style bit ws::DefPushButton); Enter in
    // the window that no control consumed presses it. Off clears the window's
    // default button.
    void SetDefault(bool on);
    bool IsDefault() const { return (style_ & ws::DefPushButton) != 0; }

  private:
    friend class Backend;
    using Control::Control;
};

// A borderless area painted wholly by its OnPaint handler; reports clicks.
class PaintBox : public Control {
  private:
    friend class Backend;
    using Control::Control;
};

// The application object: the program's taskbar entry and its message loop.
class Application {
  public:
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    void SetTitle(const Text& title);
    Text Title() const { return title_; }
    void SetIcon(const Pixels& icon);
    void SetVisible(bool visible) { visible_ = visible; }
    bool Visible() const { return visible_; }
    // The taskbar entry's bounds follow the main window; outside Win32 stored only.
    void SetBounds(const Rect& r) { bounds_ = r; }
    Rect Bounds() const { return bounds_; }
    void SetExStyle(std::uint32_t exStyle) { exStyle_ = exStyle; }
    std::uint32_t ExStyle() const { return exStyle_; }
    // Answers whether the session may end; empty: always yes.
    void SetOnShutdownQuery(std::function<bool()> h) { onShutdown_ = std::move(h); }
    // Runs after each batch of messages.
    void SetIdleHook(std::function<void()> h) { idle_ = std::move(h); }
    // The message loop: runs until the main window (the first top-level window
    // created) closes or Quit is called. If a callback threw and no exception
    // handler is installed (Backend::SetExceptionHandler), the loop ends and
    // Run rethrows that exception.
    void Run();
    void Quit();
    // Ends the loop for good and destroys every native window; each control
    // gets its OnDestroy notification first, so its owner knows not to touch it.
    void Terminate();

  private:
    friend class Backend;
    friend class model::Hub;
    explicit Application(Backend& owner) : b_(owner) {}
    // The shutdown query (yes without one) and the idle hook, run through copies.
    bool QueryShutdown();
    void Idle();

    Backend& b_;
    Text title_;
    bool visible_ = false;
    Rect bounds_;
    std::uint32_t exStyle_ = 0;
    std::function<bool()> onShutdown_;
    std::function<void()> idle_;
    bool terminated_ = false;
};

// One per program: creates everything and answers the process-wide questions.
class Backend {
  public:
    ~Backend();
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    // A short name: "fltk", "win32", "headless".
    std::string_view Name() const;

    // -- the application object
    bool HasApplication() const;
    // Creates it when missing; returns the one application object.
    Application& App();

    // -- controls, owned by the backend (see the top of this header). The
    // parent must be alive; a top-level window's parent may be none (then it
    // belongs to the application object) or another window (it is owned by it).
    Window* NewWindow(Control* parent, const Text& title);
    // `password`/`readOnly` are the creation options of the edit.
    Edit* NewEdit(Control& parent, bool password, bool readOnly);
    Label* NewLabel(Control& parent, const Text& text);
    Button* NewButton(Control& parent, const Text& caption);
    PaintBox* NewPaintBox(Control& parent);

    // -- other objects, owned by the caller
    std::unique_ptr<Bitmap> NewBitmap();
    std::unique_ptr<Timer> NewTimer();
    std::unique_ptr<TipWindow> NewTipWindow();

    // -- services
    // A modal message box with no owner and one OK button; every window of the
    // program is disabled while it is shown. Returns when OK, Enter, Escape or
    // the close button dismisses it. An empty caption shows "Error". Ctrl+C in
    // it copies its content to the clipboard in the Windows format:
    // "---------------------------\r\n<caption>\r\n---------------------------\r\n
    //  <text>\r\n---------------------------\r\nOK   \r\n---------------------------\r\n"
    void ShowMessageBox(const Text& text, const Text& caption, MsgIcon icon);
    // The screen's vertical pixels per inch; 0 when it cannot be read.
    std::int32_t ScreenDpiY();
    // 0x00BBGGRR for any colour value (system colours looked up now).
    Color ResolveColor(Color color) const;
    // A message id for a name, the same for the same name (wm::RegisteredFirst..).
    std::uint32_t RegisterMessage(std::string_view name);
    // Posts to a window by handle; an unknown handle is ignored.
    void PostTo(Handle window, std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam);
    Control* FromHandle(Handle h) const;
    Control* FocusedControl() const;
    // Pointer position on the screen.
    void PointerPosition(std::int32_t& x, std::int32_t& y) const;

    // -- exceptions thrown by program callbacks that the toolkit calls (events,
    // timers, paints) are caught there and handed to this handler; nothing
    // unwinds through the backend's event loop. Without a handler the loop
    // ends and Application::Run rethrows the first one. Exceptions from
    // notifications raised synchronously inside a program's own call (such as
    // OnChange inside Edit::SetText) propagate to that caller as usual.
    using ExceptionHandler = std::function<void(std::exception_ptr)>;
    void SetExceptionHandler(ExceptionHandler h);

  private:
    friend class model::Hub;
    friend Backend& CreateBackend();
    explicit Backend(peer::Platform& platform);
    // What the model keeps process-wide: the controls, focus, capture, the
    // posted queue, the registered messages, the exception hand-off.
    std::unique_ptr<model::Hub> h_;
};

// The backend linked into this program. Created at the first call, the same
// object afterwards; defined once in each backend library.
Backend& CreateBackend();

} // namespace tk
