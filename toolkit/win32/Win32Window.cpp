// The top-level window: our own window class, its icon and opacity, its
// paint, activation, close and session-end messages, and the children it
// holds until it is first shown.
// https://learn.microsoft.com/en-us/windows/win32/winmsg/window-styles
#include "toolkit/win32/Win32Peer.h"

#include <cstdlib>
#include <utility>
#include <vector>

namespace tk::win32 {

namespace {

// A 32-bit icon with an all-opaque mask, made from the pixels.
HICON MakeIcon(const Pixels& px) {
    HBITMAP color = MakeDib(px);
    if (!color)
        return nullptr;
    HBITMAP mask = CreateBitmap(px.width, px.height, 1, 1, nullptr);
    ICONINFO ii{};
    ii.fIcon = TRUE;
    ii.hbmColor = color;
    ii.hbmMask = mask;
    HICON icon = CreateIconIndirect(&ii);
    DeleteObject(color);
    DeleteObject(mask);
    return icon;
}

class WindowPeer final : public NativePeer {
  public:
    using NativePeer::NativePeer;
    ~WindowPeer() override {
        if (icon_)
            DestroyIcon(icon_);
    }

    void ClientOrigin(std::int32_t& x, std::int32_t& y) const override {
        POINT p{0, 0};
        if (hwnd_)
            ::ClientToScreen(hwnd_, &p);
        x = p.x;
        y = p.y;
    }
    void BeginUserMove() override {
        ReleaseCapture();
        if (hwnd_ && !dead_)
            SendMessageW(hwnd_, WM_SYSCOMMAND, 0xF012 /* SC_MOVE by the mouse */, 0);
    }

  protected:
    void ApplyKind(std::uint32_t a) override {
        if (a & peer::aspect::Icon)
            if (HICON made = MakeIcon(S().icon)) {
                SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(made));
                if (icon_)
                    DestroyIcon(icon_);
                icon_ = made;
            }
        if ((a & (peer::aspect::Alpha | peer::aspect::Edge)) && S().layered) {
            // Looked up at run time: systems before layered windows lack it.
            using SetAttrs = BOOL(WINAPI*)(HWND, COLORREF, BYTE, DWORD);
            static const auto proc = reinterpret_cast<SetAttrs>(reinterpret_cast<void*>(
                GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetLayeredWindowAttributes")));
            if (proc)
                proc(hwnd_, 0, S().alpha, LWA_ALPHA);
        }
    }

    bool Process(UINT msg, WPARAM wp, LPARAM, LRESULT& result) override {
        switch (msg) {
        case WM_SHOWWINDOW:
            // Shown by the system rather than by the model.
            if (wp)
                EndHold();
            return false;
        case WM_ACTIVATE: {
            // The model activates a window it shows itself.
            if (Applying())
                return false;
            Frame& f = Here();
            const WORD state = LOWORD(wp);
            Ev().Activated(state != WA_INACTIVE, state == WA_CLICKACTIVE);
            if (Lost(f))
                return true;
            // The model gave the focus to one of the window's controls: the
            // system's default would take it back to the window.
            HWND focus = GetFocus();
            return state != WA_INACTIVE && focus && IsChild(hwnd_, focus);
        }
        case WM_CLOSE:
            // The model decides; the default would destroy the window.
            Ev().CloseRequested();
            return true;
        case WM_QUERYENDSESSION:
            result = Ev().SessionEnding() ? TRUE : FALSE;
            return true;
        case WM_ENDSESSION:
            if (wp) {
                Ev().SessionEnded();
                std::exit(0);
            }
            return true;
        default:
            return false;
        }
    }

  private:
    HICON icon_ = nullptr;
};

} // namespace

std::unique_ptr<NativePeer> MakeWindowPeer(const peer::PeerInit& init) {
    return NativePeer::Make<WindowPeer>(init, kWindowClass);
}

} // namespace tk::win32
