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

    bool Holds() const override { return holding_; }
    void Hold(NativePeer& child) override { held_.push_back(child.Hwnd()); }
    // The first show hands every held child over to its native window, those
    // raised while held in the order they were raised.
    void EndHold() override {
        if (!holding_)
            return;
        holding_ = false;
        std::vector<NativePeer*> held;
        for (HWND h : held_)
            if (NativePeer* n = IsWindow(h) && IsChild(hwnd_, h) ? From(h) : nullptr)
                held.push_back(n);
        held_.clear();
        // By raise number, equal ones as they came (a few dozen at most).
        for (std::size_t i = 1; i < held.size(); ++i)
            for (std::size_t j = i; j > 0 && held[j - 1]->RaiseSeq() > held[j]->RaiseSeq(); --j)
                std::swap(held[j - 1], held[j]);
        for (NativePeer* n : held)
            n->HandOver();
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
    bool holding_ = true;
    std::vector<HWND> held_;
};

} // namespace

std::unique_ptr<NativePeer> MakeWindowPeer(const peer::PeerInit& init) {
    return NativePeer::Make<WindowPeer>(init, kWindowClass);
}

} // namespace tk::win32
