// Inside the Win32 backend: the backend object, the one trampoline window
// procedure and the control template that turns window messages into the
// toolkit's raw messages and handlers. Texts cross into UTF-16 here only.
// Only files of toolkit/win32/ include this header (it includes windows.h).
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "toolkit/ControlCommon.h"
#include "text/Cp1251.h"
#include "toolkit/Toolkit.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace tk::win32 {

class Win32Backend;

// Texts at the Win32 boundary ---------------------------------------------------

std::wstring Wide(const Text& text);
Text Narrow(const wchar_t* text, std::size_t length);
Text WindowText(HWND hwnd);

// The ks:: shift state of the keyboard right now (Shift, Ctrl, Alt).
std::uint32_t KeyShiftState();
COLORREF ToColorRef(Color c);

// What the trampoline forwards to --------------------------------------------

// The non-template part of every control: its window and the message entry
// the trampoline calls. `prevProc` is set for subclassed system controls
// ("EDIT", "STATIC", "BUTTON"); our own classes fall back to DefWindowProc.
class NativeBase {
  public:
    HWND hwnd = nullptr;
    WNDPROC prevProc = nullptr;
    // The kind takes the focus by Tab at all (edits and buttons do).
    bool createdTabStop = false;

    virtual LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) = 0;
    virtual Control& Self() = 0;
    // A child's notification through WM_COMMAND of its parent.
    virtual void Command(WORD code) { (void)code; }
    // A child's colours through WM_CTLCOLOR* of its parent; nullptr: default.
    virtual HBRUSH CtlColor(HDC dc) {
        (void)dc;
        return nullptr;
    }

    // A top-level window that was never shown holds what the program sets on
    // its children (see Win32Control::held_) until it is first shown, or until
    // a child is asked what only its native window knows; then EndHold hands
    // every held child over and the window holds no more.
    virtual bool HoldsChildren() const { return false; }
    virtual void EndHold() {}
    // Hands a held child's state over to its native window; no-op otherwise.
    virtual void HandOver() {}
    // When the child was last raised while held (0: never); children are
    // handed over in this order so their stacking comes out as it was asked.
    std::uint32_t raiseSeq = 0;

    LRESULT CallDefault(UINT msg, WPARAM wp, LPARAM lp) {
        return prevProc ? CallWindowProcW(prevProc, hwnd, msg, wp, lp)
                        : DefWindowProcW(hwnd, msg, wp, lp);
    }
    static NativeBase* From(HWND h) {
        return h ? reinterpret_cast<NativeBase*>(GetWindowLongPtrW(h, GWLP_USERDATA)) : nullptr;
    }

  protected:
    ~NativeBase() = default;
};

// The one window procedure of every window the backend makes or subclasses.
// Program exceptions are caught here: nothing unwinds through system frames.
LRESULT CALLBACK Trampoline(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// Our window classes, registered once.
inline constexpr wchar_t kWindowClass[] = L"RectifierWindow";
inline constexpr wchar_t kPaintBoxClass[] = L"RectifierPaintBox";
void RegisterClasses();

// A canvas over a device context, in client coordinates --------------------------

class Win32Canvas final : public Canvas {
  public:
    Win32Canvas(HDC dc, std::int32_t width, std::int32_t height) : dc_(dc), w_(width), h_(height) {}
    std::int32_t Width() const override { return w_; }
    std::int32_t Height() const override { return h_; }
    void FillRect(const Rect& r, Color color) override;
    void SetStretchMode(int mode) override;
    int StretchMode() const override { return mode_; }
    void StretchDraw(const Bitmap& bitmap, const Rect& r) override;
    void Draw(const Bitmap& bitmap, std::int32_t x, std::int32_t y) override;

  private:
    HDC dc_;
    std::int32_t w_, h_;
    int mode_ = stretch::ColorOnColor;
};

// The backend ---------------------------------------------------------------------

class Win32Backend final : public Backend {
  public:
    Win32Backend();
    ~Win32Backend() override;
    static Win32Backend& Get();

    std::string_view Name() const override { return "win32"; }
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
    Color ResolveColor(Color color) const override;
    std::uint32_t RegisterMessage(std::string_view name) override;
    void PostTo(Handle window, std::uint32_t id, std::uintptr_t wParam,
                std::intptr_t lParam) override;
    Control* FromHandle(Handle h) const override;
    Control* FocusedControl() const override;
    void PointerPosition(std::int32_t& x, std::int32_t& y) const override;
    void SetExceptionHandler(ExceptionHandler h) override { onException_ = std::move(h); }

    // -- for the backend's own objects
    // An exception caught in the trampoline: kept for the program call that
    // sent the message (see Sync), else handed to the handler, else kept for
    // Run, which ends the loop and rethrows it.
    void Caught(std::exception_ptr e);
    // Runs a native call made on behalf of the program; an exception thrown
    // by a handler inside it (OnChange inside SetText) reaches the caller.
    template <class Fn> auto Sync(Fn&& fn) -> decltype(fn()) {
        ++syncDepth_;
        struct Leave {
            Win32Backend& b;
            ~Leave() { --b.syncDepth_; }
        };
        if constexpr (std::is_void_v<decltype(fn())>) {
            {
                Leave leave{*this};
                fn();
            }
            RethrowSync();
        } else {
            decltype(fn()) r;
            {
                Leave leave{*this};
                r = fn();
            }
            RethrowSync();
            return r;
        }
    }
    void RethrowSync();

    HINSTANCE Instance() const { return instance_; }
    void Adopt(std::unique_ptr<Control> c) { controls_.push_back(std::move(c)); }
    Window* MainWindow() const { return mainWindow_; }
    void SetMainWindow(Window* w) {
        if (!mainWindow_)
            mainWindow_ = w;
    }
    void MainWindowGone();
    void RunLoop();
    void Quit();
    bool Quitting() const { return quit_; }
    // Set when a key-down was consumed or moved the focus: the character the
    // loop's TranslateMessage already queued for it is dropped.
    bool dropChar = false;
    void TerminateAll();
    bool Terminated() const { return terminated_; }
    bool QueryShutdown();
    void EndSession();
    HBRUSH Brush(Color resolvedRgb);
    // One font handle per distinct description, shared by every control that
    // asks for it and kept until the backend goes: the form sets a control's
    // font piece by piece, and most controls end up with the same few fonts.
    HFONT Font(const LOGFONTW& lf);
    // A memory DC compatible with the screen, for measuring text without a
    // window's DC (the same metrics, no visible-region work).
    HDC MeasureDC();
    // Loads comctl32 and initialises every common control class, once.
    void InitCommonControlsOnce();
    // The next number of the order in which held children were raised.
    std::uint32_t NextRaise() { return ++raises_; }

    std::function<void()> idleHook;
    std::function<bool()> shutdownQuery;

  private:
    HINSTANCE instance_ = nullptr;
    std::unique_ptr<Application> app_;
    std::vector<std::unique_ptr<Control>> controls_;
    Window* mainWindow_ = nullptr;
    ExceptionHandler onException_;
    std::exception_ptr pending_;
    std::exception_ptr syncPending_;
    int syncDepth_ = 0;
    std::int32_t dpi_ = 0;
    bool quit_ = false;
    bool terminated_ = false;
    bool commonControls_ = false;
    struct CachedBrush {
        Color rgb;
        HBRUSH brush;
    };
    std::vector<CachedBrush> brushes_;
    struct CachedFont {
        LOGFONTW lf;
        HFONT font;
    };
    std::vector<CachedFont> fonts_;
    HDC measureDc_ = nullptr;
    std::uint32_t raises_ = 0;
};

// Factories of the control kinds (one file each).
Window* MakeWin32Window(Win32Backend& b, Control* parent, const Text& title);
Edit* MakeWin32Edit(Win32Backend& b, Control& parent, bool password, bool readOnly);
Label* MakeWin32Label(Win32Backend& b, Control& parent, const Text& text);
Button* MakeWin32Button(Win32Backend& b, Control& parent, const Text& caption);
PaintBox* MakeWin32PaintBox(Win32Backend& b, Control& parent);
std::unique_ptr<TipWindow> MakeWin32Tip(Win32Backend& b);
std::unique_ptr<Bitmap> MakeWin32Bitmap();
// The HBITMAP of a bitmap of this backend, made on first use; nullptr when empty.
HBITMAP NativeBitmap(const Bitmap& bitmap);
void ShowWin32MessageBox(const Text& text, const Text& caption, MsgIcon icon);
// Clicks a button as the user would (the default button on Enter).
void ClickButton(Control& button);

} // namespace tk::win32
