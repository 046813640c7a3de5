// The Win32 backend object: the trampoline, the application object and its
// message loop, timers, colours and the process-wide questions.
// https://learn.microsoft.com/en-us/windows/win32/winmsg/using-messages-and-message-queues
#include "toolkit/win32/Win32Backend.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>

namespace tk::win32 {

// Texts ----------------------------------------------------------------------

std::wstring Wide(const Text& text) {
    // wchar_t is 16 bits wide on Windows, so each UTF-16 unit is copied across one for one.
    const std::u16string u = Cp1251ToUtf16(text);
    return std::wstring(u.begin(), u.end());
}

Text Narrow(const wchar_t* text, std::size_t length) {
    // The length rules, not a terminator: exactly that many units are read, and a null among them
    // does not end the text.
    std::u16string u(length, u'\0');
    for (std::size_t i = 0; i < length; ++i)
        u[i] = static_cast<char16_t>(text[i]);
    return Utf16ToCp1251(u);
}

Text WindowText(HWND hwnd) {
    const int n = GetWindowTextLengthW(hwnd);
    if (n <= 0)
        return Text();
    // One more than the length, for the terminating null: "abc" gives n = 3 and a buffer of 4. The
    // reported length may exceed the real one, so the count actually copied decides what is kept.
    std::wstring buf(static_cast<std::size_t>(n) + 1, L'\0');
    const int got = GetWindowTextW(hwnd, buf.data(), n + 1);
    return Narrow(buf.data(), static_cast<std::size_t>(std::max(got, 0)));
}

std::uint32_t KeyShiftState() {
    std::uint32_t s = 0;
    // GetKeyState sets the high bit of a pressed key, which makes the result negative. It tells
    // the state as of the message being handled, not of this very moment.
    if (GetKeyState(VK_SHIFT) < 0)
        s |= ks::Shift;
    if (GetKeyState(VK_CONTROL) < 0)
        s |= ks::Ctrl;
    if (GetKeyState(VK_MENU) < 0)
        s |= ks::Alt;
    return s;
}

COLORREF ToColorRef(Color c) {
    return static_cast<COLORREF>(Win32Backend::Get().ResolveColor(c) & 0x00FFFFFFu);
}

// The trampoline -------------------------------------------------------------------

LRESULT CALLBACK Trampoline(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // Every window of our classes comes through here. The object is found from the window handle;
    // messages sent before WM_NCCREATE have no object yet and get the default handling.
    NativeBase* self = NativeBase::From(hwnd);
    if (!self && msg == WM_NCCREATE) {
        // Our own classes: the object comes with the creation parameters.
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
        self = static_cast<NativeBase*>(cs->lpCreateParams);
        if (self) {
            // The handle is stored before the first message is handled, because CreateWindowEx has
            // not returned yet and HandleMessage may already need it.
            self->hwnd = hwnd;
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        }
    }
    if (!self)
        return DefWindowProcW(hwnd, msg, wp, lp);
    try {
        return self->HandleMessage(msg, wp, lp);
    } catch (...) {
        // A C++ exception must not unwind through the system's code that called us, so it is
        // handed to the backend. WM_NCCREATE still answers TRUE, since 0 would make the creation
        // of the window fail.
        Win32Backend::Get().Caught(std::current_exception());
        return msg == WM_NCCREATE ? TRUE : 0;
    }
}

void RegisterClasses() {
    static bool done = false;
    if (done)
        return;
    done = true;
    HINSTANCE inst = GetModuleHandleW(nullptr);
    // One structure serves both classes, with only style and name changed between the calls. The
    // background brush stays null, so the system erases nothing by itself.
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &Trampoline;
    wc.hInstance = inst;
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    wc.lpszClassName = kWindowClass;
    RegisterClassExW(&wc);
    // A paint box is redrawn whole whenever its width or height changes; a window only where it
    // was uncovered.
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpszClassName = kPaintBoxClass;
    RegisterClassExW(&wc);
}

// The application object ---------------------------------------------------------------

namespace {

// The main window carries the taskbar entry itself, so the application
// object only keeps what it is told and answers the session-end question.
class Win32Application final : public Application {
  public:
    explicit Win32Application(Win32Backend& b) : b_(b) {}
    void SetTitle(const Text& title) override { title_ = title; }
    Text Title() const override { return title_; }
    void SetIcon(const Pixels& icon) override { (void)icon; }
    void SetVisible(bool visible) override { visible_ = visible; }
    bool Visible() const override { return visible_; }
    void SetBounds(const Rect& r) override { bounds_ = r; }
    Rect Bounds() const override { return bounds_; }
    void SetExStyle(std::uint32_t exStyle) override { exStyle_ = exStyle; }
    std::uint32_t ExStyle() const override { return exStyle_; }
    // Both hooks live in the backend, because QueryShutdown and RunLoop are what call them.
    void SetOnShutdownQuery(std::function<bool()> h) override { b_.shutdownQuery = std::move(h); }
    void SetIdleHook(std::function<void()> h) override { b_.idleHook = std::move(h); }
    void Run() override { b_.RunLoop(); }
    void Quit() override { b_.Quit(); }
    void Terminate() override { b_.TerminateAll(); }

  private:
    Win32Backend& b_;
    Text title_;
    bool visible_ = false;
    Rect bounds_;
    std::uint32_t exStyle_ = 0;
};

// Timers: a thread timer (no window) per object, found again by its id.
class Win32Timer final : public Timer {
  public:
    ~Win32Timer() override { Stop(); }
    void Start(std::int32_t ms, bool repeat, std::function<void()> fn) override {
        // Starting a running timer replaces it: the old one is killed first, so an object never
        // owns two system timers.
        Stop();
        fn_ = std::move(fn);
        repeat_ = repeat;
        // 0 and negative times become 1, since a negative one would turn into a huge delay as a
        // UINT. If SetTimer fails, id_ stays 0 and Active() answers false.
        id_ = SetTimer(nullptr, 0, static_cast<UINT>(std::max(ms, 1)), &Tick);
        if (id_)
            Live().push_back(this);
    }
    void Stop() override {
        if (!id_)
            return;
        KillTimer(nullptr, id_);
        // Live() must hold only running timers, because Tick follows its pointers; the destructor
        // comes through here for the same reason.
        std::erase(Live(), this);
        id_ = 0;
    }
    bool Active() const override { return id_ != 0; }

  private:
    static std::vector<Win32Timer*>& Live() {
        static std::vector<Win32Timer*> live;
        return live;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
        // The system passes only the id, so the object is looked up. A tick still queued when its
        // timer was stopped finds no entry and does nothing.
        for (Win32Timer* t : Live()) {
            if (t->id_ != id)
                continue;
            // The callback may restart this timer with another function or destroy it, so a copy
            // is called and t is not touched afterwards. A one-shot timer is stopped first, which
            // lets its callback start it again.
            std::function<void()> fn = t->fn_;
            if (!t->repeat_)
                t->Stop();
            try {
                if (fn)
                    fn();
            } catch (...) {
                Win32Backend::Get().Caught(std::current_exception());
            }
            // The callback may have changed Live(), so the loop must not go on from here.
            return;
        }
    }
    std::function<void()> fn_;
    bool repeat_ = false;
    UINT_PTR id_ = 0;
};

} // namespace

// The backend ------------------------------------------------------------------------

Win32Backend::Win32Backend() : instance_(GetModuleHandleW(nullptr)) {
    RegisterClasses();
}

Win32Backend::~Win32Backend() {
    // The caches own their brushes and fonts and hand them out for use only; this is where they
    // are freed.
    for (const CachedBrush& c : brushes_)
        DeleteObject(c.brush);
    for (const CachedFont& f : fonts_)
        DeleteObject(f.font);
    if (measureDc_)
        DeleteDC(measureDc_);
}

Win32Backend& Win32Backend::Get() {
    static Win32Backend backend;
    return backend;
}

Application& Win32Backend::App() {
    if (!app_)
        app_ = std::make_unique<Win32Application>(*this);
    return *app_;
}

Window* Win32Backend::NewWindow(Control* parent, const Text& title) {
    return MakeWin32Window(*this, parent, title);
}
Edit* Win32Backend::NewEdit(Control& parent, bool password, bool readOnly) {
    return MakeWin32Edit(*this, parent, password, readOnly);
}
Label* Win32Backend::NewLabel(Control& parent, const Text& text) {
    return MakeWin32Label(*this, parent, text);
}
Button* Win32Backend::NewButton(Control& parent, const Text& caption) {
    return MakeWin32Button(*this, parent, caption);
}
PaintBox* Win32Backend::NewPaintBox(Control& parent) {
    return MakeWin32PaintBox(*this, parent);
}
std::unique_ptr<Bitmap> Win32Backend::NewBitmap() {
    return MakeWin32Bitmap();
}
std::unique_ptr<Timer> Win32Backend::NewTimer() {
    return std::make_unique<Win32Timer>();
}
std::unique_ptr<TipWindow> Win32Backend::NewTipWindow() {
    return MakeWin32Tip(*this);
}

void Win32Backend::ShowMessageBox(const Text& text, const Text& caption, MsgIcon icon) {
    ShowWin32MessageBox(text, caption, icon);
}

std::int32_t Win32Backend::ScreenDpiY() {
    // 0 means not asked yet. If no screen DC is to be had it stays 0, and the next call tries
    // again.
    if (dpi_ == 0) {
        HDC dc = GetDC(nullptr);
        if (dc) {
            dpi_ = GetDeviceCaps(dc, LOGPIXELSY);
            ReleaseDC(nullptr, dc);
        }
    }
    return dpi_;
}

Color Win32Backend::ResolveColor(Color color) const {
    // The top bit marks a system colour, whose index is in the low byte: 0x8000000F asks Windows
    // for colour 15. Any other value is the colour itself, with the top byte cut off.
    if (color & 0x80000000u)
        return static_cast<Color>(GetSysColor(static_cast<int>(color & 0xFFu))) & 0x00FFFFFFu;
    return color & 0x00FFFFFFu;
}

std::uint32_t Win32Backend::RegisterMessage(std::string_view name) {
    return RegisterWindowMessageW(Wide(Text(name)).c_str());
}

void Win32Backend::PostTo(Handle window, std::uint32_t id, std::uintptr_t wParam,
                          std::intptr_t lParam) {
    HWND h = reinterpret_cast<HWND>(window);
    // The message is only queued, so the call returns before it is handled. A null handle or a
    // window already gone drops it silently.
    if (h && IsWindow(h))
        PostMessageW(h, id, wParam, lParam);
}

Control* Win32Backend::FromHandle(Handle h) const {
    NativeBase* n = NativeBase::From(reinterpret_cast<HWND>(h));
    return n ? &n->Self() : nullptr;
}

Control* Win32Backend::FocusedControl() const {
    NativeBase* n = NativeBase::From(GetFocus());
    return n ? &n->Self() : nullptr;
}

void Win32Backend::PointerPosition(std::int32_t& x, std::int32_t& y) const {
    // Zeroed first, so a failed query reports 0, 0. The position is in screen coordinates.
    POINT p{};
    GetCursorPos(&p);
    x = p.x;
    y = p.y;
}

void Win32Backend::Caught(std::exception_ptr e) {
    // An exception takes one of three ways. Inside a synchronous call it waits for RethrowSync;
    // otherwise the program's handler gets it; without a handler it is kept for RunLoop to throw
    // and the loop is ended. Where one is kept, the first wins and later ones are dropped.
    if (syncDepth_ > 0) {
        if (!syncPending_)
            syncPending_ = e;
        return;
    }
    if (onException_) {
        ExceptionHandler h = onException_;
        h(e);
        return;
    }
    if (!pending_)
        pending_ = e;
    Quit();
}

void Win32Backend::RethrowSync() {
    // Only once the outermost synchronous call is over. The slot is emptied before the throw, so
    // the same exception cannot surface twice.
    if (syncDepth_ == 0 && syncPending_) {
        std::exception_ptr e = std::exchange(syncPending_, nullptr);
        std::rethrow_exception(e);
    }
}

void Win32Backend::Quit() {
    quit_ = true;
    // The flag alone would not wake a loop sleeping in WaitMessage; the posted quit does.
    PostQuitMessage(0);
}

void Win32Backend::MainWindowGone() {
    Quit();
}

void Win32Backend::RunLoop() {
    InitCommonControlsOnce();
    MSG msg{};
    while (!quit_) {
        // Sleeps until something arrives, then empties the queue. The idle hook therefore runs
        // once after each batch of messages, not continuously.
        WaitMessage();
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                quit_ = true;
                // This leaves only the inner loop; quit_ then skips the idle hook and ends the
                // outer one.
                break;
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (idleHook && !quit_) {
            try {
                idleHook();
            } catch (...) {
                Caught(std::current_exception());
            }
        }
    }
    // An exception that found no handler leaves here, to the caller of Run, once the loop has
    // ended.
    if (pending_) {
        std::exception_ptr e = std::exchange(pending_, nullptr);
        std::rethrow_exception(e);
    }
}

void Win32Backend::TerminateAll() {
    quit_ = true;
    terminated_ = true;
    // Every top-level window, main window last; children go with their parent.
    std::vector<HWND> tops;
    // The handles are collected before anything is destroyed, because DestroyWindow runs handlers
    // that may change controls_ during the walk.
    for (auto& c : controls_)
        if (c->GetKind() == Kind::Window && c->Alive() && c.get() != mainWindow_)
            tops.push_back(reinterpret_cast<HWND>(c->GetHandle()));
    if (mainWindow_ && mainWindow_->Alive())
        tops.push_back(reinterpret_cast<HWND>(mainWindow_->GetHandle()));
    for (HWND h : tops)
        if (IsWindow(h))
            DestroyWindow(h);
}

bool Win32Backend::QueryShutdown() {
    // True lets the session end. No hook and a hook that throws both count as consent, so an error
    // in the program does not hold up the shutdown.
    if (!shutdownQuery)
        return true;
    try {
        std::function<bool()> h = shutdownQuery;
        return h();
    } catch (...) {
        Caught(std::current_exception());
        return true;
    }
}

void Win32Backend::EndSession() {
    TerminateAll();
    // This does not return. Static objects are still destroyed, the backend from Get() among them,
    // but locals further up the stack are not.
    std::exit(0);
}

// One brush per colour, kept until the backend goes. Callers must not delete it, since others may
// hold the same one.
HBRUSH Win32Backend::Brush(Color rgb) {
    for (const CachedBrush& c : brushes_)
        if (c.rgb == rgb)
            return c.brush;
    HBRUSH b = CreateSolidBrush(static_cast<COLORREF>(rgb));
    brushes_.push_back({rgb, b});
    return b;
}

HFONT Win32Backend::Font(const LOGFONTW& lf) {
    // The whole structure is compared byte by byte, including what follows the end of the face
    // name. Callers should zero it first, or equal fonts miss the cache and are created again.
    for (const CachedFont& f : fonts_)
        if (std::memcmp(&f.lf, &lf, sizeof lf) == 0)
            return f.font;
    HFONT font = CreateFontIndirectW(&lf);
    // A failed creation is not cached, so the next request tries again.
    if (font)
        fonts_.push_back({lf, font});
    return font;
}

HDC Win32Backend::MeasureDC() {
    // One memory DC is shared by all callers, so a font selected into it stays there until
    // somebody selects another.
    if (!measureDc_)
        measureDc_ = CreateCompatibleDC(nullptr);
    return measureDc_;
}

void Win32Backend::InitCommonControlsOnce() {
    // Called both from CreateBackend and from RunLoop; the flag makes every call after the first
    // return at once.
    if (commonControls_)
        return;
    commonControls_ = true;
    InitCommonControls();
    // Newer classes need the Ex call, which older systems lack: look it up.
    static HMODULE comctl = LoadLibraryW(L"comctl32.dll");
    // The library is never released, because the window classes it registers run its code. Without
    // it, or without the Ex call, the plain InitCommonControls above has to do.
    if (!comctl)
        return;
    using InitEx = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    auto proc = reinterpret_cast<InitEx>(
        reinterpret_cast<void*>(GetProcAddress(comctl, "InitCommonControlsEx")));
    if (proc) {
        INITCOMMONCONTROLSEX icc{sizeof icc, 0xFF};
        proc(&icc);
    }
}

} // namespace tk::win32

// Each call returns the same object, which lives until the process ends; the caller does not own
// it.
tk::Backend& tk::CreateBackend() {
    tk::win32::Win32Backend& b = tk::win32::Win32Backend::Get();
    // The control base initialises the common controls before any control exists.
    b.InitCommonControlsOnce();
    return b;
}
