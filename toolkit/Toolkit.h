// The one GUI interface of the program: windows, child controls, painting,
// bitmaps, timers, tip windows, message boxes and the message loop.
// Components include only this header; the model (toolkit/model/) implements
// it once, over the native side of one platform (toolkit/peer/Peer.h: FLTK,
// Win32, the page, the recording platform), and CMake links exactly one.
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

#include "toolkit/Values.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tk {

class Backend;
class Control;
class Canvas;
class Bitmap;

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
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    virtual Kind GetKind() const = 0;
    virtual Backend& Owner() const = 0;
    // The parent control; none for a top-level window.
    virtual Control* Parent() const = 0;
    // Children in creation order (top-level windows owned by a window included).
    virtual std::vector<Control*> Children() const = 0;
    // False once the native window was destroyed (by Destroy or by the toolkit).
    virtual bool Alive() const = 0;

    // -- native window
    // The native handle; creates the native window, hidden, when it does not exist yet.
    virtual Handle GetHandle() = 0;
    // The create step: creates missing native windows (children included) and
    // performs a pending show.
    virtual void CreateStep() = 0;
    // Hides and destroys the native window and its children; each of them gets
    // its OnDestroy notification. The object stays valid and inert.
    virtual void Destroy() = 0;

    // -- geometry
    virtual void SetPosition(std::int32_t left, std::int32_t top) = 0;
    // A width or height of 0 keeps that dimension.
    virtual void SetSize(std::int32_t width, std::int32_t height) = 0;
    virtual Rect Bounds() const = 0; // position and outer size
    std::int32_t Left() const { return Bounds().left; }
    std::int32_t Top() const { return Bounds().top; }
    std::int32_t Width() const { return Bounds().Width(); }
    std::int32_t Height() const { return Bounds().Height(); }
    // Client area size (equals the outer size for borderless controls).
    virtual void SetClientSize(std::int32_t width, std::int32_t height) = 0;
    virtual std::int32_t ClientWidth() const = 0;
    virtual std::int32_t ClientHeight() const = 0;
    // Screen position of a point of the client area.
    virtual void ClientToScreen(std::int32_t& x, std::int32_t& y) const = 0;
    virtual void SetDock(Dock dock) = 0;
    virtual Dock GetDock() const = 0;
    // Raises the control above its siblings without activating, moving or
    // resizing it.
    virtual void BringToTop() = 0;

    // -- look
    virtual void SetColor(Color color) = 0;
    virtual Color GetColor() const = 0;
    // On: sunken client edge, no border; off: single-line border, no client edge.
    // Nothing changes when the control is already in the asked state.
    virtual void SetCtl3D(bool on) = 0;
    virtual bool Ctl3D() const = 0;
    // The control paints no background of its own.
    virtual void SetTransparent(bool on) = 0;
    virtual bool Transparent() const = 0;
    // A cursor:: identifier; one that names no system cursor leaves the default.
    virtual void SetCursor(std::uintptr_t cursorId) = 0;
    virtual std::uintptr_t Cursor() const = 0;
    // Style words (ws::, wsx::), applied at once to an existing window.
    virtual std::uint32_t Style() const = 0;
    virtual void SetStyle(std::uint32_t style) = 0;
    virtual std::uint32_t ExStyle() const = 0;
    virtual void SetExStyle(std::uint32_t exStyle) = 0;
    // Asks for a repaint.
    virtual void Invalidate() = 0;

    // -- font, applied at once
    virtual FontSpec Font() const = 0;
    virtual void CopyFontFrom(const Control& other) = 0;
    virtual void SetFontColor(Color color) = 0;
    virtual void SetFontStyle(std::uint8_t style) = 0;
    virtual void SetFontName(const Text& name) = 0;
    virtual void SetFontHeight(std::int32_t height) = 0;
    virtual void SetFontCharset(std::uint8_t charset) = 0;

    // -- text: the title of a window, the caption of a label or button, the
    // contents of an edit. Setting an edit's text raises its OnChange.
    virtual void SetText(const Text& text) = 0;
    virtual Text GetText() const = 0;

    // -- state
    virtual void SetVisible(bool visible) = 0;
    virtual bool Visible() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool Enabled() const = 0;

    // -- focus
    virtual void SetTabStop(bool on) = 0;
    virtual bool TabStop() const = 0;
    // fk:: bits; Tab alone is the default. Our navigation only ever uses Tab,
    // so the bits are accepted and not kept.
    virtual void SetFocusKeys(std::uint32_t keys) = 0;
    // Position among the parent's tab-ordered children (0 first; new controls
    // are appended in creation order). Setting it
    // moves the controls at that position or later one step up.
    virtual void SetTabOrder(std::int32_t order) = 0;
    virtual std::int32_t TabOrder() const = 0;
    virtual void SetFocus() = 0;
    virtual bool Focused() const = 0;

    // -- mouse capture: mouse messages keep coming to the control outside its
    // bounds until released.
    virtual void CaptureMouse() = 0;
    virtual void ReleaseMouse() = 0;

    // -- messages
    // Runs the message through the OnMessage handler and then the backend's own
    // handling (a wm::Close that is not consumed closes a window). Returns the answer.
    virtual std::intptr_t Send(std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam) = 0;

    // -- handlers (an empty function means none). The ones a component chains
    // to (messages, keys, characters, clicks, the mouse it follows) can be read
    // back; the others are only set.
    virtual const MessageHandler& OnMessage() const noexcept = 0;
    virtual void SetOnMessage(MessageHandler h) noexcept = 0;
    virtual const MouseHandler& OnMouseDown() const noexcept = 0;
    virtual void SetOnMouseDown(MouseHandler h) noexcept = 0;
    virtual const MouseHandler& OnMouseMove() const noexcept = 0;
    virtual void SetOnMouseMove(MouseHandler h) noexcept = 0;
    virtual void SetOnMouseUp(MouseHandler h) noexcept = 0;
    virtual void SetOnMouseWheel(MouseHandler h) noexcept = 0;
    virtual void SetOnMouseDblClick(MouseHandler h) noexcept = 0;
    virtual const Notify& OnMouseEnter() const noexcept = 0;
    virtual void SetOnMouseEnter(Notify h) noexcept = 0;
    virtual const Notify& OnMouseLeave() const noexcept = 0;
    virtual void SetOnMouseLeave(Notify h) noexcept = 0;
    // Key down also covers system keys (with Alt held); key up likewise.
    virtual const KeyHandler& OnKeyDown() const noexcept = 0;
    virtual void SetOnKeyDown(KeyHandler h) noexcept = 0;
    virtual const KeyHandler& OnKeyUp() const noexcept = 0;
    virtual void SetOnKeyUp(KeyHandler h) noexcept = 0;
    virtual const CharHandler& OnChar() const noexcept = 0;
    virtual void SetOnChar(CharHandler h) noexcept = 0;
    // The native window is being destroyed (by anyone).
    virtual void SetOnDestroy(Notify h) noexcept = 0;
    virtual void SetOnResize(Notify h) noexcept = 0;
    virtual void SetOnShow(Notify h) noexcept = 0;
    virtual void SetOnHide(Notify h) noexcept = 0;
    // Clicks of labels, buttons (mouse, or Space while focused, or Enter for the
    // default button) and paint boxes.
    virtual const Notify& OnClick() const noexcept = 0;
    virtual void SetOnClick(Notify h) noexcept = 0;
    // Paint boxes are painted wholly by this handler; a window calls it after
    // its background, before its children.
    virtual void SetOnPaint(PaintHandler h) noexcept = 0;

  protected:
    Control() = default;
};

// A top-level window. Created hidden, with ws::OverlappedWindow | ws::SysMenu.
// The border follows the style words: no ws::SizeBox means the user cannot
// resize it; no ws::Caption means no title bar (where the platform allows).
// Escape never closes it; Alt+F4 and the close button raise wm::Close.
class Window : public Control {
  public:
    Kind GetKind() const override { return Kind::Window; }
    virtual void SetIcon(const Pixels& icon) = 0;
    // 255 opaque .. 0 invisible; applied when wsx::Layered is in the extended style.
    virtual void SetAlpha(std::uint8_t alpha) = 0;
    virtual std::uint8_t Alpha() const = 0;
    // Our own keyboard navigation (toolkit/model/Keys.h): the focused control's
    // key-down handler sees Tab first; unless it consumes it, Tab / Shift+Tab
    // (neither Ctrl nor Alt held) move the focus to the next / previous
    // visible, enabled, tab-stop control in tab order, wrapping around, and no
    // character follows. Arrows, Page Up and Page Down never move the focus.
    // On activation the control that had the focus last gets it back; at the
    // first show that is the first focusable control.
    virtual void EnableTabNavigation() = 0;
    virtual bool TabNavigation() const = 0;
    // Modal showing (secondary windows; unused by the calculator).
    virtual bool IsModal() const = 0;
    virtual void SetModalResult(std::int32_t result) = 0;
    // Hands the window to the user to drag with the pressed mouse button.
    virtual void BeginUserMove() = 0;

  protected:
    Window() = default;
};

// A single-line edit box.
class Edit : public Control {
  public:
    Kind GetKind() const override { return Kind::Edit; }
    virtual void SetTextAlign(TextAlign align) = 0;
    virtual TextAlign GetTextAlign() const = 0;
    // In 1251 characters; the caret position when nothing is selected.
    virtual std::int32_t SelStart() const = 0;
    virtual std::int32_t SelLength() const = 0;
    // Positions beyond the text are clamped to its end.
    virtual void SetSelection(std::int32_t start, std::int32_t length) = 0;
    // The most characters the user may type; 0 lifts the limit. Programmatic
    // SetText is never cut.
    virtual void SetMaxLength(std::int32_t length) = 0;
    virtual std::int32_t MaxLength() const = 0;
    // 0 shows the typed characters (the password style is dropped); any other
    // byte masks them with that character.
    virtual void SetPasswordChar(char ch) = 0;
    virtual char PasswordChar() const = 0;
    virtual void SetReadOnly(bool on) = 0;
    virtual bool ReadOnly() const = 0;
    // Every change of the text, typed or set by SetText, synchronously.
    virtual void SetOnChange(Notify h) noexcept = 0;

  protected:
    Edit() = default;
};

// Static text. Ampersands are shown as they are; no other character is special.
class Label : public Control {
  public:
    Kind GetKind() const override { return Kind::Label; }
    // Alignment also lets a long text wrap at word boundaries (unless auto-size).
    virtual void SetTextAlign(TextAlign align) = 0;
    virtual TextAlign GetTextAlign() const = 0;
    // On: the label fits its size to its text as one line now and after every
    // change of text or font: width = text width + 1 (dock Off/Left/Right),
    // height = text height + 1 (dock Off/Top/Bottom); an italic font measures
    // the text with one space appended; an empty text measures 0 x 0, so the
    // label becomes 1 x 1.
    virtual void SetAutoSize(bool on) = 0;
    virtual bool AutoSize() const = 0;

  protected:
    Label() = default;
};

// A push button. Multi-line (ws::MultiLine) wraps a caption too wide for it.
class Button : public Control {
  public:
    Kind GetKind() const override { return Kind::Button; }
    // On: the window's default button (style bit ws::DefPushButton); Enter in
    // the window that no control consumed presses it. Off clears the window's
    // default button.
    virtual void SetDefault(bool on) = 0;
    virtual bool IsDefault() const = 0;

  protected:
    Button() = default;
};

// A borderless area painted wholly by its OnPaint handler; reports clicks.
class PaintBox : public Control {
  public:
    Kind GetKind() const override { return Kind::PaintBox; }

  protected:
    PaintBox() = default;
};

// A bitmap held in memory: the pixels and, in a backend, whatever cached
// native image it needs. Scaled copies are cached by size and stretch mode, so
// repeated paints do not scale again.
class Bitmap {
  public:
    virtual ~Bitmap() = default;
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    // Takes the pixels, releasing any previous content. Pixels whose size does
    // not match width * height * 4, or a zero dimension, leave the bitmap empty.
    virtual void TakePixels(Pixels pixels) = 0;
    virtual bool Empty() const = 0; // width or height is 0
    virtual std::int32_t Width() const = 0;
    virtual std::int32_t Height() const = 0;

  protected:
    Bitmap() = default;
};

// A drawing surface handed to paint handlers, in the control's client
// coordinates. Valid only during the handler.
class Canvas {
  public:
    virtual ~Canvas() = default;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    virtual std::int32_t Width() const = 0;
    virtual std::int32_t Height() const = 0;
    // Empty or inverted rectangles paint nothing.
    virtual void FillRect(const Rect& r, Color color) = 0;
    // stretch::HalfTone or stretch::ColorOnColor; other values draw as ColorOnColor.
    virtual void SetStretchMode(int mode) = 0;
    virtual int StretchMode() const = 0;
    // The whole bitmap, scaled into r, opaque. An empty bitmap draws nothing.
    virtual void StretchDraw(const Bitmap& bitmap, const Rect& r) = 0;
    // The whole bitmap unscaled with its top-left corner at (x, y).
    virtual void Draw(const Bitmap& bitmap, std::int32_t x, std::int32_t y) = 0;

  protected:
    Canvas() = default;
};

// A one-shot or repeating timer on the GUI thread.
class Timer {
  public:
    virtual ~Timer() = default;
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    // (Re)starts the timer; `fn` runs after `ms` milliseconds, then every `ms`
    // if `repeat`. Destroying the timer stops it.
    virtual void Start(std::int32_t ms, bool repeat, std::function<void()> fn) = 0;
    virtual void Stop() = 0;
    virtual bool Active() const = 0;

  protected:
    Timer() = default;
};

// A borderless topmost popup that shows a tip text, for the tooltip manager.
// Its size follows the text, the font, the margin and the maximum width.
class TipWindow {
  public:
    virtual ~TipWindow() = default;
    TipWindow(const TipWindow&) = delete;
    TipWindow& operator=(const TipWindow&) = delete;
    virtual void SetText(const Text& text) = 0;
    virtual Text GetText() const = 0;
    virtual void SetFont(const FontSpec& font) = 0;
    virtual void SetColors(Color text, Color back) = 0;
    virtual void SetMargin(std::int32_t pixels) = 0;
    virtual void SetMaxWidth(std::int32_t pixels) = 0; // -1: no limit
    // Shows it with its top-left corner at the screen position.
    virtual void ShowAt(std::int32_t screenX, std::int32_t screenY) = 0;
    virtual void Hide() = 0;
    virtual bool Visible() const = 0;
    virtual Rect Bounds() const = 0; // screen coordinates

  protected:
    TipWindow() = default;
};

// The application object: the program's taskbar entry and its message loop.
class Application {
  public:
    virtual ~Application() = default;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    virtual void SetTitle(const Text& title) = 0;
    virtual Text Title() const = 0;
    virtual void SetIcon(const Pixels& icon) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool Visible() const = 0;
    // The taskbar entry's bounds follow the main window; outside Win32 stored only.
    virtual void SetBounds(const Rect& r) = 0;
    virtual Rect Bounds() const = 0;
    virtual void SetExStyle(std::uint32_t exStyle) = 0;
    virtual std::uint32_t ExStyle() const = 0;
    // Answers whether the session may end; empty: always yes.
    virtual void SetOnShutdownQuery(std::function<bool()> h) = 0;
    // Runs after each batch of messages.
    virtual void SetIdleHook(std::function<void()> h) = 0;
    // The message loop: runs until the main window (the first top-level window
    // created) closes or Quit is called. If a callback threw and no exception
    // handler is installed (Backend::SetExceptionHandler), the loop ends and
    // Run rethrows that exception.
    virtual void Run() = 0;
    virtual void Quit() = 0;
    // Ends the loop for good and destroys every native window; each control
    // gets its OnDestroy notification first, so its owner knows not to touch it.
    virtual void Terminate() = 0;

  protected:
    Application() = default;
};

// One per program: creates everything and answers the process-wide questions.
class Backend {
  public:
    virtual ~Backend() = default;
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    // A short name: "fltk", "win32", "headless".
    virtual std::string_view Name() const = 0;

    // -- the application object
    virtual bool HasApplication() const = 0;
    // Creates it when missing; returns the one application object.
    virtual Application& App() = 0;

    // -- controls, owned by the backend (see the top of this header). The
    // parent must be alive; a top-level window's parent may be none (then it
    // belongs to the application object) or another window (it is owned by it).
    virtual Window* NewWindow(Control* parent, const Text& title) = 0;
    // `password`/`readOnly` are the creation options of the edit.
    virtual Edit* NewEdit(Control& parent, bool password, bool readOnly) = 0;
    virtual Label* NewLabel(Control& parent, const Text& text) = 0;
    virtual Button* NewButton(Control& parent, const Text& caption) = 0;
    virtual PaintBox* NewPaintBox(Control& parent) = 0;

    // -- other objects, owned by the caller
    virtual std::unique_ptr<Bitmap> NewBitmap() = 0;
    virtual std::unique_ptr<Timer> NewTimer() = 0;
    virtual std::unique_ptr<TipWindow> NewTipWindow() = 0;

    // -- services
    // A modal message box with no owner and one OK button; every window of the
    // program is disabled while it is shown. Returns when OK, Enter, Escape or
    // the close button dismisses it. An empty caption shows "Error". Ctrl+C in
    // it copies its content to the clipboard in the Windows format:
    // "---------------------------\r\n<caption>\r\n---------------------------\r\n
    //  <text>\r\n---------------------------\r\nOK   \r\n---------------------------\r\n"
    virtual void ShowMessageBox(const Text& text, const Text& caption, MsgIcon icon) = 0;
    // The screen's vertical pixels per inch; 0 when it cannot be read.
    virtual std::int32_t ScreenDpiY() = 0;
    // 0x00BBGGRR for any colour value (system colours looked up now).
    virtual Color ResolveColor(Color color) const = 0;
    // A message id for a name, the same for the same name (wm::RegisteredFirst..).
    virtual std::uint32_t RegisterMessage(std::string_view name) = 0;
    // Posts to a window by handle; an unknown handle is ignored.
    virtual void PostTo(Handle window, std::uint32_t id, std::uintptr_t wParam,
                        std::intptr_t lParam) = 0;
    virtual Control* FromHandle(Handle h) const = 0;
    virtual Control* FocusedControl() const = 0;
    // Pointer position on the screen.
    virtual void PointerPosition(std::int32_t& x, std::int32_t& y) const = 0;

    // -- exceptions thrown by program callbacks that the toolkit calls (events,
    // timers, paints) are caught there and handed to this handler; nothing
    // unwinds through the backend's event loop. Without a handler the loop
    // ends and Application::Run rethrows the first one. Exceptions from
    // notifications raised synchronously inside a program's own call (such as
    // OnChange inside Edit::SetText) propagate to that caller as usual.
    using ExceptionHandler = std::function<void(std::exception_ptr)>;
    virtual void SetExceptionHandler(ExceptionHandler h) = 0;

  protected:
    Backend() = default;
};

// The backend linked into this program. Created at the first call, the same
// object afterwards; defined once in each backend library.
Backend& CreateBackend();

} // namespace tk
