// Inside the FLTK backend: the backend object, the shared control template
// that turns FLTK events into the toolkit's raw messages and handlers, and the
// FLTK widget subclasses that forward their virtual calls to it.
// Only files of toolkit/fltk/ include this header (it includes FLTK).
#pragma once

#include "toolkit/ControlCommon.h"
#include "toolkit/Toolkit.h"

#include <FL/Enumerations.H>
#include <FL/Fl_Widget.H>

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Fl_Window;

namespace tk::fltk {

class FltkBackend;

// What an FLTK widget subclass forwards to the toolkit object that owns it.
class WidgetHooks {
  public:
    // `base` runs the FLTK class's own handle().
    virtual int OnFlEvent(int event, const std::function<int(int)>& base) = 0;
    // `base` runs the FLTK class's own draw().
    virtual void OnFlDraw(const std::function<void()>& base) = 0;
    // FLTK (the window manager, a parent) moved or resized the widget.
    virtual void OnFlResize(int x, int y, int w, int h, const std::function<void()>& base) = 0;

  protected:
    ~WidgetHooks() = default;
};

// An FLTK widget class whose virtual calls go to its hooks.
template <class FlBase> class Hooked : public FlBase {
  public:
    template <class... A> explicit Hooked(A&&... a) : FlBase(std::forward<A>(a)...) {}
    WidgetHooks* hooks = nullptr;
    int handle(int event) override {
        if (!hooks)
            return FlBase::handle(event);
        return hooks->OnFlEvent(event, [this](int e) { return FlBase::handle(e); });
    }
    void draw() override {
        if (!hooks)
            return FlBase::draw();
        hooks->OnFlDraw([this] { FlBase::draw(); });
    }
    void resize(int x, int y, int w, int h) override {
        if (!hooks)
            return FlBase::resize(x, y, w, h);
        hooks->OnFlResize(x, y, w, h, [=, this] { FlBase::resize(x, y, w, h); });
    }
    // Widgets' protected drawing helpers, for the hooks.
    void DrawChildren() {
        if constexpr (requires(FlBase & b) { b.children(); })
            FlBase::draw_children();
    }
};

// Keys and characters --------------------------------------------------------

// Windows virtual-key code of an FLTK key (Fl::event_key()); 0 when none.
std::int32_t VirtualKey(int flKey);
// ks:: bits of FLTK's event state (Fl::event_state()).
std::uint32_t KeyState(int flState);

// Fonts ----------------------------------------------------------------------

// The FLTK font and size for a font of the toolkit (face mapped, style bits
// bold and italic chosen; underline and strike-out are drawn by the caller).
struct FlFont {
    Fl_Font face = FL_HELVETICA;
    Fl_Fontsize size = 11;
};
FlFont MapFont(const FontSpec& font);
// The face an FLTK program uses for a face name of the program.
const char* LinuxFace(const Text& windowsName);
// Width and height of one line of Windows-1251 text in a font, as the platform
// measures it (height: ascent + descent).
void MeasureText(const FontSpec& font, const Text& text, int& w, int& h);
// Splits a caption into UTF-8 lines that fit `width` at word boundaries; a
// word longer than the width stays whole on its own line.
std::vector<std::string> WrapWords(const FontSpec& font, const Text& text, int width);
// Draws one line of UTF-8 text with its top-left corner at (x, y), underline and
// strike-out included. No character is special.
void DrawTextLine(const FontSpec& font, const std::string& utf8, int x, int y);

Fl_Color FlColor(Color resolvedRgb);

// Drawing ----------------------------------------------------------------------

// A canvas over a widget's area of its window: client coordinates are moved
// by (ox, oy) and drawing is clipped to the area. Valid during a draw() only.
class FltkCanvas final : public Canvas {
  public:
    FltkCanvas(int ox, int oy, int w, int h);
    ~FltkCanvas() override;
    std::int32_t Width() const override { return w_; }
    std::int32_t Height() const override { return h_; }
    void FillRect(const Rect& r, Color color) override;
    void SetStretchMode(int mode) override { mode_ = mode; }
    int StretchMode() const override { return mode_; }
    void StretchDraw(const Bitmap& bitmap, const Rect& r) override;
    void Draw(const Bitmap& bitmap, std::int32_t x, std::int32_t y) override;

  private:
    int ox_, oy_, w_, h_;
    int mode_ = stretch::ColorOnColor;
};

// The backend ------------------------------------------------------------------

class FltkBackend final : public Backend {
  public:
    FltkBackend();
    ~FltkBackend() override;
    static FltkBackend& Get();

    std::string_view Name() const override { return "fltk"; }
    bool HasApplication() const override { return app_ != nullptr; }
    Application& App() override;
    Window* NewWindow(Control* parent, const Text& title) override;
    Edit* NewEdit(Control& parent, bool password, bool readOnly) override;
    Label* NewLabel(Control& parent, const Text& text) override;
    Button* NewButton(Control& parent, const Text& caption) override;
    PaintBox* NewPaintBox(Control& parent) override;
    std::unique_ptr<Bitmap> NewBitmap() override;
    std::unique_ptr<Timer> NewTimer() override;
    std::unique_ptr<TipWindow> NewTipWindow() override;
    void ShowMessageBox(const Text& text, const Text& caption, MsgIcon icon) override;
    std::int32_t ScreenDpiY() override;
    Color ResolveColor(Color color) const override { return ResolveColorValue(color); }
    std::uint32_t RegisterMessage(std::string_view name) override;
    void PostTo(Handle window, std::uint32_t id, std::uintptr_t wParam,
                std::intptr_t lParam) override;
    Control* FromHandle(Handle h) const override;
    Control* FocusedControl() const override;
    void PointerPosition(std::int32_t& x, std::int32_t& y) const override;
    void SetExceptionHandler(ExceptionHandler h) override { onException_ = std::move(h); }

    // -- for the backend's own objects
    // Runs program code called from FLTK: an exception goes to the handler, or
    // is kept for Run and ends the loop; it never unwinds into FLTK.
    template <class Fn> auto Guard(Fn&& fn, decltype(fn()) fallback) -> decltype(fn()) {
        try {
            return fn();
        } catch (...) {
            Caught(std::current_exception());
            return fallback;
        }
    }
    template <class Fn> void GuardVoid(Fn&& fn) {
        try {
            fn();
        } catch (...) {
            Caught(std::current_exception());
        }
    }
    void Caught(std::exception_ptr e);

    Handle Register(Control* c);
    void Unregister(Control* c);
    void Post(Control& c, std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam);
    void RunLoop();
    void Quit() { quit_ = true; }
    bool Quitting() const { return quit_; }
    void SetTerminated() { terminated_ = true; }
    bool Terminated() const { return terminated_; }
    Window* MainWindow() const { return mainWindow_; }
    void MainWindowClosed() { quit_ = true; }
    std::vector<Window*> TopWindows() const;
    void Idle();
    // The control that had the X input focus window; for activation messages.
    void WatchActivation();

  private:
    static void DrainPosted(void* self);

    std::unique_ptr<Application> app_;
    std::vector<std::unique_ptr<Control>> controls_; // index + 1 = handle
    Window* mainWindow_ = nullptr;
    ExceptionHandler onException_;
    std::exception_ptr pending_;
    struct Posted {
        Handle target;
        std::uint32_t id;
        std::uintptr_t wParam;
        std::intptr_t lParam;
    };
    std::deque<Posted> posted_;
    bool drainScheduled_ = false;
    std::vector<std::string> registered_;
    std::int32_t dpi_ = 0;
    bool quit_ = false;
    bool terminated_ = false;
    bool running_ = false;
    bool watching_ = false;

  public:
    std::function<void()> idleHook;
    std::function<bool()> shutdownQuery;
};

// Factories of the control kinds: the window, label, button and paint box are
// in FltkControls.cpp, the edit box in FltkEdit.cpp, the tip in FltkMessageBox.cpp.
Window* MakeFltkWindow(FltkBackend& b, Control* parent, const Text& title);
Edit* MakeFltkEdit(FltkBackend& b, Control& parent, bool password, bool readOnly);
Label* MakeFltkLabel(FltkBackend& b, Control& parent, const Text& text);
Button* MakeFltkButton(FltkBackend& b, Control& parent, const Text& caption);
PaintBox* MakeFltkPaintBox(FltkBackend& b, Control& parent);
std::unique_ptr<TipWindow> MakeFltkTip(FltkBackend& b);
// X focus moved into (true) or out of one of our windows.
void WindowActivated(Control* c, bool active);

// Opens the X display once (the first native object needs it).
void EnsureDisplay();
// Gives FLTK its default options without its reading (and rewriting) its
// preference files; before any widget exists. Repeating it is harmless.
void SkipFltkPreferences();

// Copies text to the clipboard (the CLIPBOARD selection).
void CopyToClipboard(const std::string& utf8);

// What a paste gets from a selection (CLIPBOARD, or PRIMARY for the middle
// button). FLTK 1.3 cannot take a large selection handed over in pieces, so
// we read other programs' selections ourselves; our own stays FLTK's.
struct PastedText {
    enum class From : std::uint8_t {
        Nothing, // no owner, nothing textual, or the owner did not answer in time
        Owner,   // `utf8` holds the text
        Ours     // FLTK holds it: Fl::paste delivers it at once
    };
    From from = From::Nothing;
    std::string utf8;
};
PastedText ReadSelection(bool clipboard);

} // namespace tk::fltk
