// The Win32 platform object: the trampoline, the message loop and its wake,
// one-shot timers, the message box, fonts and brushes, and the process-wide
// questions.
// https://learn.microsoft.com/en-us/windows/win32/winmsg/using-messages-and-message-queues
#include "toolkit/win32/Win32Peer.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

namespace tk::win32 {

// Texts and values --------------------------------------------------------------

std::wstring Wide(const Text& text) {
    const std::u16string u = Cp1251ToUtf16(text);
    return std::wstring(u.begin(), u.end());
}

Text WindowText(HWND hwnd) {
    const int n = GetWindowTextLengthW(hwnd);
    if (n <= 0)
        return Text();
    // wchar_t is UTF-16 on Windows.
    std::u16string buf(static_cast<std::size_t>(n) + 1, u'\0');
    const int got = GetWindowTextW(hwnd, reinterpret_cast<wchar_t*>(buf.data()), n + 1);
    buf.resize(static_cast<std::size_t>(std::max(got, 0)));
    return Utf16ToCp1251(buf);
}

std::uint32_t KeyShiftState() {
    std::uint32_t s = 0;
    if (GetKeyState(VK_SHIFT) < 0)
        s |= ks::Shift;
    if (GetKeyState(VK_CONTROL) < 0)
        s |= ks::Ctrl;
    if (GetKeyState(VK_MENU) < 0)
        s |= ks::Alt;
    return s;
}

LOGFONTW ControlLogFont(const FontSpec& f) {
    LOGFONTW lf{};
    lf.lfHeight = f.height;
    lf.lfWeight = (f.style & fs::Bold) ? FW_BOLD : FW_DONTCARE;
    lf.lfItalic = (f.style & fs::Italic) ? 1 : 0;
    lf.lfUnderline = (f.style & fs::Underline) ? 1 : 0;
    lf.lfStrikeOut = (f.style & fs::StrikeOut) ? 1 : 0;
    lf.lfCharSet = f.charset == DEFAULT_CHARSET ? RUSSIAN_CHARSET : f.charset;
    const Text face = f.name.empty() ? Text("MS Sans Serif") : f.name;
    const std::wstring w = Wide(face.substr(0, LF_FACESIZE - 1));
    std::copy(w.begin(), w.end(), lf.lfFaceName);
    return lf;
}

// The trampoline ----------------------------------------------------------------

LRESULT CALLBACK Trampoline(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    NativePeer* self = NativePeer::From(hwnd);
    if (!self && msg == WM_NCCREATE) {
        // Our own classes: the peer comes with the creation parameters.
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
        self = static_cast<NativePeer*>(cs->lpCreateParams);
        if (self) {
            self->hwnd_ = hwnd;
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        }
    }
    if (!self)
        return DefWindowProcW(hwnd, msg, wp, lp);
    NativePeer::Frame frame{false, self->frame_};
    self->frame_ = &frame;
    LRESULT r = msg == WM_NCCREATE ? TRUE : 0; // the answer if the handling throws
    ThePlatform().Shield([&] { r = self->HandleMessage(msg, wp, lp); });
    if (!frame.gone)
        self->frame_ = frame.prev;
    return r;
}

namespace {

void RegisterClasses(HINSTANCE inst) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &Trampoline;
    wc.hInstance = inst;
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    wc.lpszClassName = kWindowClass;
    RegisterClassExW(&wc);
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpszClassName = kPaintBoxClass;
    RegisterClassExW(&wc);
}

// Loads comctl32 and initialises every common control class.
void InitCommonControlsAll() {
    InitCommonControls();
    // Newer classes need the Ex call, which older systems lack: look it up.
    HMODULE comctl = LoadLibraryW(L"comctl32.dll");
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

} // namespace

// The platform ---------------------------------------------------------------------

Win32Platform::Win32Platform() : instance_(GetModuleHandleW(nullptr)) {
    RegisterClasses(instance_);
    InitCommonControlsAll();
}

Win32Platform::~Win32Platform() {
    for (const auto& [rgb, brush] : brushes_.Items())
        DeleteObject(brush);
    for (const auto& [lf, font] : fonts_.Items())
        DeleteObject(font);
    if (measureDc_)
        DeleteDC(measureDc_);
}

Win32Platform& ThePlatform() {
    static Win32Platform platform;
    return platform;
}

void Win32Platform::Pump(bool wait) {
    if (wait)
        MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    MSG msg{};
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT)
            continue; // the model ends its loop itself
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        if (pending_)
            break;
    }
    if (pending_)
        std::rethrow_exception(std::exchange(pending_, nullptr));
}

// With a delivery, the wake is a message to a window of ours, which every
// loop of the thread dispatches; one such message at a time is enough.
void Win32Platform::Wake() {
    if (!wake_) {
        PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
    } else if (!wakePosted_) {
        wakePosted_ = true;
        PostMessageW(wake_, WM_APP, 0, 0);
    }
}

void Win32Platform::SetDelivery(std::function<void()> deliver) {
    deliver_ = std::move(deliver);
    if (wake_ || !deliver_)
        return;
    static constexpr wchar_t kWakeClass[] = L"RectifierWake";
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &WakeProc;
    wc.hInstance = instance_;
    wc.lpszClassName = kWakeClass;
    RegisterClassExW(&wc);
    wake_ = CreateWindowExW(0, kWakeClass, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance_,
                            nullptr);
}

LRESULT CALLBACK Win32Platform::WakeProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg != WM_APP)
        return DefWindowProcW(hwnd, msg, wp, lp);
    Win32Platform& p = ThePlatform();
    p.wakePosted_ = false;
    p.Shield([&] {
        if (p.deliver_)
            p.deliver_();
    });
    return 0;
}

// Thread timers (no window), found again by their id.
std::uintptr_t Win32Platform::StartTimer(std::int32_t ms, std::function<void()> due) {
    const UINT_PTR id = SetTimer(nullptr, 0, static_cast<UINT>(std::max(ms, 1)), &Tick);
    if (id)
        timers_.push_back({id, std::move(due)});
    return id;
}

void Win32Platform::StopTimer(std::uintptr_t timer) {
    if (!timer)
        return;
    KillTimer(nullptr, timer);
    std::erase_if(timers_, [&](const PendingTimer& t) { return t.id == timer; });
}

void CALLBACK Win32Platform::Tick(HWND, UINT, UINT_PTR id, DWORD) {
    Win32Platform& p = ThePlatform();
    auto it = std::find_if(p.timers_.begin(), p.timers_.end(),
                           [&](const PendingTimer& t) { return t.id == id; });
    KillTimer(nullptr, id); // one shot
    if (it == p.timers_.end())
        return;
    std::function<void()> due = std::move(it->due);
    p.timers_.erase(it);
    p.Shield([&] {
        if (due)
            due();
    });
}

// No owner, one OK button, modal for the whole task so every window of the
// program is disabled while one is shown. A null caption lets the system
// show its own ("Error").
// https://learn.microsoft.com/en-us/windows/win32/api/winuser/nf-winuser-messageboxw
void Win32Platform::ShowMessageBox(const Text& text, const Text& caption, MsgIcon icon) {
    UINT type = MB_OK | MB_TASKMODAL;
    if (icon == MsgIcon::Error)
        type |= MB_ICONERROR;
    else if (icon == MsgIcon::Info)
        type |= MB_ICONINFORMATION;
    const std::wstring body = Wide(text);
    const std::wstring title = Wide(caption);
    MessageBoxW(nullptr, body.c_str(), caption.empty() ? nullptr : title.c_str(), type);
}

std::int32_t Win32Platform::ScreenDpiY() {
    if (dpi_ == 0)
        if (HDC dc = GetDC(nullptr)) {
            dpi_ = GetDeviceCaps(dc, LOGPIXELSY);
            ReleaseDC(nullptr, dc);
        }
    return dpi_;
}

Color Win32Platform::SystemColor(int index) const {
    return static_cast<Color>(GetSysColor(index)) & 0x00FFFFFFu;
}

void Win32Platform::PointerPosition(std::int32_t& x, std::int32_t& y) const {
    POINT p{};
    GetCursorPos(&p);
    x = p.x;
    y = p.y;
}

// On a memory DC compatible with the screen: the same metrics as a window's
// DC without its visible-region work.
void Win32Platform::MeasureText(const FontSpec& font, const Text& text, std::int32_t& w,
                                std::int32_t& h) const {
    if (!measureDc_)
        measureDc_ = CreateCompatibleDC(nullptr);
    HFONT f = const_cast<Win32Platform*>(this)->Font(ControlLogFont(font));
    const std::wstring wide = Wide(text);
    SIZE size{0, 0};
    HGDIOBJ old =
        SelectObject(measureDc_, f ? static_cast<HGDIOBJ>(f) : GetStockObject(SYSTEM_FONT));
    GetTextExtentPoint32W(measureDc_, wide.c_str(), static_cast<int>(wide.size()), &size);
    SelectObject(measureDc_, old);
    w = size.cx;
    h = size.cy;
}

HBRUSH Win32Platform::Brush(Color rgb) {
    return brushes_.Get(rgb, [&] { return CreateSolidBrush(ToColorRef(rgb)); });
}

Rect Win32Platform::FrameOf(DWORD style, DWORD exStyle) {
    return frames_.Get(std::uint64_t{style} << 32 | exStyle, [&] {
        RECT r{0, 0, 0, 0};
        AdjustWindowRectEx(&r, style, FALSE, exStyle);
        return Rect{-r.left, -r.top, r.right, r.bottom};
    });
}

HFONT Win32Platform::Font(const LOGFONTW& lf) {
    return fonts_.Get(lf, [&] { return CreateFontIndirectW(&lf); });
}

} // namespace tk::win32

tk::peer::Platform& tk::peer::CreatePlatform() {
    return tk::win32::ThePlatform();
}
