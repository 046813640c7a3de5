// The top-level window: our own window class, its border styles, icon,
// opacity, background painting, focus restoring and the close and session-end
// messages. https://learn.microsoft.com/en-us/windows/win32/winmsg/window-styles
#include "toolkit/win32/Win32Control.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace tk::win32 {

namespace {

// A 32-bit icon with an all-opaque mask, made from the pixels.
HICON MakeIcon(const Pixels& px) {
    // The copy below reads the whole buffer into a bitmap of this size, so the byte count has to
    // match: 16 by 16 pixels need 1024 bytes.
    if (px.Empty() || px.bgra.size() != static_cast<std::size_t>(px.width) * px.height * 4u)
        return nullptr;
    BITMAPV5HEADER h{};
    h.bV5Size = sizeof h;
    h.bV5Width = px.width;
    h.bV5Height = -px.height; // top-down, as the pixels come
    h.bV5Planes = 1;
    h.bV5BitCount = 32;
    h.bV5Compression = BI_BITFIELDS;
    // The masks apply to little-endian 32-bit values, so the bytes lie in memory as blue, green,
    // red, alpha: 10 20 30 FF reads as 0xFF302010.
    h.bV5RedMask = 0x00FF0000;
    h.bV5GreenMask = 0x0000FF00;
    h.bV5BlueMask = 0x000000FF;
    h.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    HDC dc = GetDC(nullptr);
    HBITMAP color =
        CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&h), DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, dc);
    if (!color)
        return nullptr;
    std::memcpy(bits, px.bgra.data(), px.bgra.size());
    HBITMAP mask = CreateBitmap(px.width, px.height, 1, 1, nullptr);
    ICONINFO ii{};
    ii.fIcon = TRUE;
    ii.hbmColor = color;
    ii.hbmMask = mask;
    HICON icon = CreateIconIndirect(&ii);
    // CreateIconIndirect copies both bitmaps, so they are deleted whether or not it succeeded. The
    // icon belongs to the caller, who must destroy it.
    DeleteObject(color);
    DeleteObject(mask);
    return icon;
}

// Starts hidden and holding its children; the first show, from SetVisible or from the system, ends
// the hold for good. Process also handles background, painting, focus and session end, and tells
// the backend when the main window is destroyed.
class Win32Window final : public Win32Control<Window>, public core::WindowMemory {
  public:
    Win32Window(Win32Backend& b, Control* parent, const Text& title)
        : Win32Control<Window>(b, parent) {
        // Without WS_CHILD the handle passed is an owner, not a parent: the window stays above it
        // but is not confined to it. A null parent leaves it unowned.
        HWND owner = nullptr;
        if (auto* p = dynamic_cast<NativeBase*>(parent))
            owner = p->hwnd;
        CreateNative(kWindowClass, title, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, CW_USEDEFAULT,
                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, false);
        color_ = sys::BtnFace;
    }
    ~Win32Window() override {
        if (icon_)
            DestroyIcon(icon_);
    }

    void SetVisible(bool visible) override {
        // The children are handed over before the window appears. Hiding leaves the hold as it is.
        if (visible)
            EndHold();
        if (hwnd)
            b_.Sync([&] { ShowWindow(hwnd, visible ? SW_SHOW : SW_HIDE); });
    }

    bool HoldsChildren() const override { return holding_; }
    // The first show hands every held child over to its native window, those
    // raised while held in the order they were raised.
    void EndHold() override {
        if (!holding_)
            return;
        // Cleared before the work, so the WM_SHOWWINDOW that follows a SetVisible finds nothing
        // left to do, and HoldsChildren() is already false while the children are handed over.
        holding_ = false;
        std::vector<NativeBase*> held;
        CollectHeld(*this, held);
        // Stability keeps tree order among equal numbers: A, B, C, D with raiseSeq 0, 2, 0, 1 are
        // handed over as A, C, D, B.
        std::stable_sort(held.begin(), held.end(), [](const NativeBase* a, const NativeBase* b) {
            return a->raiseSeq < b->raiseSeq;
        });
        for (NativeBase* n : held)
            n->HandOver();
    }

    void SetIcon(const Pixels& icon) override {
        HICON made = MakeIcon(icon);
        if (!made || !hwnd)
            return;
        // The window is given the new icon before the old one is destroyed, so it does not refer
        // to a dead handle. Pixels that make no icon leave the current one in place.
        SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(made));
        if (icon_)
            DestroyIcon(icon_);
        icon_ = made;
    }

    void SetExStyle(std::uint32_t exStyle) override {
        Win32Control<Window>::SetExStyle(exStyle);
        // The new style may have just made the window layered, and a layered window is not shown
        // until its attributes are set; an alpha stored earlier takes effect here.
        ApplyAlpha();
    }
    void SetAlpha(std::uint8_t alpha) override {
        alpha_ = alpha;
        ApplyAlpha();
    }
    std::uint8_t Alpha() const override { return alpha_; }

    void EnableTabNavigation() override { tabNav_ = true; }
    bool TabNavigation() const override { return tabNav_; }
    bool IsModal() const override { return false; }
    void SetModalResult(std::int32_t result) override { modalResult_ = result; }
    void BeginUserMove() override {
        // A control under the pressed button may hold the mouse capture; it is released so the
        // system can follow the mouse.
        ReleaseCapture();
        if (hwnd)
            b_.Sync([&] { SendMessageW(hwnd, WM_SYSCOMMAND, 0xF012, 0); });
    }

  protected:
    LRESULT Process(UINT msg, WPARAM wp, LPARAM lp) override {
        switch (msg) {
        case WM_ERASEBKGND: {
            RECT r{};
            GetClientRect(hwnd, &r);
            // The message brings its DC in wp. WS_CLIPCHILDREN keeps this fill from painting over
            // the children.
            FillRect(reinterpret_cast<HDC>(wp), &r, b_.Brush(b_.ResolveColor(color_)));
            return 1;
        }
        case WM_PAINT: {
            PAINTSTRUCT ps{};
            // Needed even without a handler: BeginPaint validates the update region, and otherwise
            // WM_PAINT would keep coming.
            HDC dc = BeginPaint(hwnd, &ps);
            if (onPaint_) {
                Win32Canvas canvas(dc, ClientWidth(), ClientHeight());
                Fire(onPaint_, static_cast<Canvas&>(canvas));
            }
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_SHOWWINDOW:
            // Shown by the system rather than by SetVisible.
            if (wp)
                EndHold();
            break;
        case WM_ACTIVATE:
            // The low word holds the activation state. Returning here skips the default handling,
            // which would put the focus on the window itself.
            if (LOWORD(wp) != WA_INACTIVE && RestoreFocus())
                return 0;
            break;
        case WM_QUERYENDSESSION:
            // FALSE asks the system not to end the session.
            return b_.QueryShutdown() ? TRUE : FALSE;
        case WM_ENDSESSION:
            // A zero wp means the session is not ending after all, so nothing is shut down.
            if (wp)
                b_.EndSession();
            return 0;
        case WM_DESTROY: {
            // The base class handles the destruction first; only the main window then reports
            // itself gone.
            const LRESULT r = Win32Control<Window>::Process(msg, wp, lp);
            if (b_.MainWindow() == this)
                b_.MainWindowGone();
            return r;
        }
        default:
            break;
        }
        return Win32Control<Window>::Process(msg, wp, lp);
    }

  private:
    // Walks depth first, listing a parent before its children. Controls with no native side are
    // not listed, but their children are still searched.
    static void CollectHeld(Control& parent, std::vector<NativeBase*>& out) {
        ControlTree* t = ControlTree::Of(&parent);
        if (!t)
            return;
        for (Control* c : t->children) {
            // A nested window has its own hold and hands over its own children, so its whole
            // branch is skipped.
            if (c->GetKind() == Kind::Window)
                continue;
            if (auto* n = dynamic_cast<NativeBase*>(c))
                out.push_back(n);
            CollectHeld(*c, out);
        }
    }

    // The control that had the focus last, or the first focusable one; true
    // when the focus is on a control of this window afterwards.
    bool RestoreFocus() {
        Control* now = b_.FocusedControl();
        if (Control* c = core::FocusOnActivate(*this, now)) {
            if (!c->Focused())
                c->SetFocus();
            return true;
        }
        // Focus on the window itself does not count, so WM_ACTIVATE then goes on to the default
        // handling.
        return now && now != this && core::TopWindowOf(now) == this;
    }

    void ApplyAlpha() {
        // Alpha can be set only on a layered window; until then the value waits in alpha_ for
        // SetExStyle.
        if (!hwnd || !(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED))
            return;
        // Looked up at run time: systems before layered windows lack it.
        using SetAttrs = BOOL(WINAPI*)(HWND, COLORREF, BYTE, DWORD);
        // Being static, the lookup is done once and shared by all windows; a null result leaves
        // them opaque.
        static const auto proc = reinterpret_cast<SetAttrs>(reinterpret_cast<void*>(
            GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetLayeredWindowAttributes")));
        // With LWA_ALPHA alone the color key 0 is ignored; 255 is opaque and 128 about half
        // transparent.
        if (proc)
            proc(hwnd, 0, alpha_, LWA_ALPHA);
    }

    HICON icon_ = nullptr;
    // True from the start because the window is created without WS_VISIBLE.
    bool holding_ = true;
    std::uint8_t alpha_ = 255;
    bool tabNav_ = false;
    std::int32_t modalResult_ = 0;
};

} // namespace

Window* MakeWin32Window(Win32Backend& b, Control* parent, const Text& title) {
    auto w = std::make_unique<Win32Window>(b, parent, title);
    Window* raw = w.get();
    // WM_DESTROY later compares MainWindow() with the window being destroyed to decide whether to
    // call MainWindowGone().
    b.SetMainWindow(raw);
    b.Adopt(std::move(w));
    return raw;
}

} // namespace tk::win32
