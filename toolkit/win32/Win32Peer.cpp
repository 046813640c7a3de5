// The part every Win32 peer shares: making the native window from the
// model's state, applying changed aspects (held or at once), and the window
// messages every kind turns into the model's Events.
// https://learn.microsoft.com/en-us/windows/win32/winmsg/window-features
#include "toolkit/win32/Win32Peer.h"

#include <windowsx.h>

#include <algorithm>
#include <utility>

namespace tk::win32 {

namespace {

// Not an aspect of the model: a raise noted while held.
constexpr std::uint32_t kRaise = 1u << 31;
constexpr DWORD kStateBits = WS_VISIBLE | WS_DISABLED;

char CharOf(WPARAM wc) {
    return UnicodeToCp1251(static_cast<char32_t>(static_cast<wchar_t>(wc)));
}
WPARAM WideOf(char ch) {
    return static_cast<WPARAM>(Cp1251ToUnicode(static_cast<unsigned char>(ch)));
}

// Mouse data of a client-area mouse message.
MouseData MouseOf(int button, WPARAM wp, LPARAM lp) {
    MouseData m;
    m.button = button;
    m.keys = static_cast<std::int32_t>(GET_KEYSTATE_WPARAM(wp) & 0x1F);
    if (GetKeyState(VK_MENU) < 0)
        m.keys |= static_cast<std::int32_t>(ks::Alt);
    m.pos = PackXY(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
    return m;
}

} // namespace

NativePeer::~NativePeer() {
    for (Frame* f = frame_; f; f = f->prev)
        f->gone = true;
    Destroy();
}

DWORD NativePeer::WantedStyle() const {
    if (init_.kind == Kind::Window)
        return S().style | WS_CLIPCHILDREN;
    DWORD mask = 0;
    const DWORD bits = ClassBits(mask);
    return WS_CHILD | (S().style & ~mask & ~kStateBits) | bits;
}

void NativePeer::CreateNative(const wchar_t* cls) {
    const bool child = init_.kind != Kind::Window;
    HWND parent = nullptr;
    if (auto* p = static_cast<const NativePeer*>(child ? init_.parent : init_.owner))
        parent = p->hwnd_;
    DWORD style = WantedStyle() | NativeOwned();
    if (!S().enabled)
        style |= WS_DISABLED;
    // A held child is made hidden: its hand-over shows it with the rest.
    const NativePeer* top = nullptr;
    if (child && parent)
        top = From(GetAncestor(parent, GA_ROOT));
    const bool hold = top && top->holding_;
    if (child && S().visible && !hold)
        style |= WS_VISIBLE;
    const std::wstring text = Wide(S().text);
    const Rect& r = S().bounds;
    Own([&] {
        hwnd_ = CreateWindowExW(S().exStyle, cls, text.c_str(), style, r.left, r.top, r.Width(),
                                r.Height(), parent, nullptr, ThePlatform().Instance(),
                                static_cast<NativePeer*>(this));
    });
    if (!hwnd_) {
        dead_ = true;
        return;
    }
    // A window of our own classes met the trampoline at WM_NCCREATE; one of
    // a system class ("EDIT", ...) is subclassed now, its own procedure kept.
    if (!From(hwnd_)) {
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        prevProc_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Trampoline)));
    }
    const std::uint32_t rest = peer::aspect::Font | peer::aspect::Cursor | peer::aspect::EditFlags |
                               peer::aspect::Icon | peer::aspect::Alpha;
    if (hold)
        Note(rest | peer::aspect::Visible);
    else
        ApplyNow(rest);
}

NativePeer* NativePeer::Top() const {
    if (init_.kind == Kind::Window || !hwnd_)
        return nullptr;
    return From(GetAncestor(hwnd_, GA_ROOT));
}

bool NativePeer::Held() const {
    const NativePeer* top = Top();
    return top && top->holding_;
}

Rect NativePeer::NativeBounds() const {
    RECT r{};
    GetWindowRect(hwnd_, &r);
    if (init_.kind != Kind::Window)
        MapWindowPoints(nullptr, GetParent(hwnd_), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right, r.bottom};
}

// -- model -> native

void NativePeer::Apply(std::uint32_t aspects) {
    if (dead_ || !hwnd_)
        return;
    if (aspects & peer::aspect::Text) {
        // At once: the native edit keeps the text the user edits.
        const std::wstring w = Wide(S().text);
        Own([&] { SetWindowTextW(hwnd_, w.c_str()); });
        aspects &= ~peer::aspect::Text;
    }
    if (!aspects)
        return;
    if (Held())
        Note(aspects);
    else
        ApplyNow(aspects);
}

void NativePeer::Note(std::uint32_t aspects) {
    if (!pending_)
        Top()->held_.push_back(hwnd_);
    pending_ |= aspects;
}

void NativePeer::EndHold() {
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
        for (std::size_t j = i; j > 0 && held[j - 1]->raiseSeq_ > held[j]->raiseSeq_; --j)
            std::swap(held[j - 1], held[j]);
    for (NativePeer* n : held)
        n->HandOver();
}

void NativePeer::HandOver() {
    const std::uint32_t aspects = std::exchange(pending_, 0u);
    if (aspects && hwnd_ && !dead_)
        ApplyNow(aspects);
}

// Every changed aspect in as few native calls as there are kinds of call: the
// style words, the kind's own messages, one SetWindowPos for place, stacking,
// visibility and frame, one WM_SETFONT.
void NativePeer::ApplyNow(std::uint32_t a) {
    namespace as = peer::aspect;
    Own([&] {
        const bool child = init_.kind != Kind::Window;
        const DWORD cur = static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_STYLE));
        const DWORD curEx = static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_EXSTYLE));
        bool frame = false;
        if (a & (as::Edge | as::Default | as::EditFlags)) {
            const DWORD keep = kStateBits | NativeOwned();
            const DWORD style = (WantedStyle() & ~keep) | (cur & keep);
            const DWORD ex = S().exStyle;
            // The frame is recomputed when a window style (high word) or an
            // extended style changed; a child's tab stop and group bits and
            // the class's own bits only take effect at the next paint.
            DWORD frameBits = 0xFFFF0000u;
            if (child)
                frameBits &= ~static_cast<DWORD>(WS_TABSTOP | WS_GROUP);
            frame = ((style ^ cur) & frameBits) != 0 || ex != curEx;
            if (style != cur)
                SetWindowLongW(hwnd_, GWL_STYLE, static_cast<LONG>(style));
            if (ex != curEx)
                SetWindowLongW(hwnd_, GWL_EXSTYLE, static_cast<LONG>(ex));
        }
        ApplyKind(a);
        if ((a & as::Enabled) && (IsWindowEnabled(hwnd_) != FALSE) != S().enabled)
            EnableWindow(hwnd_, S().enabled);

        if (frame || (a & (as::Place | as::Visible | kRaise)))
            Place(a, frame);

        if (a & as::Font) {
            HFONT font = ThePlatform().Font(ControlLogFont(S().font));
            if (font && font != sentFont_) {
                // Redrawn at once only when on screen.
                SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font),
                             IsWindowVisible(hwnd_) ? TRUE : FALSE);
                sentFont_ = font;
            }
        }
        if (a & (as::Colors | as::Edge | as::Default | as::EditFlags))
            Invalidate();
        // A window's first show hands its held children over, then shows
        // it; the model activates a window it shows itself.
        if (!child && (a & as::Visible)) {
            if (S().visible)
                EndHold();
            ShowWindow(hwnd_, S().visible ? SW_SHOW : SW_HIDE);
        }
    });
}

// One SetWindowPos for the place, the stacking, a child's visibility and a
// new frame, when any of them changes.
void NativePeer::Place(std::uint32_t a, bool frame) {
    UINT flags = SWP_NOACTIVATE | SWP_NOOWNERZORDER | OffScreenFlags();
    HWND after = nullptr;
    if (a & kRaise)
        after = HWND_TOP;
    else
        flags |= SWP_NOZORDER;
    const Rect& want = S().bounds;
    const Rect now = (a & peer::aspect::Place) ? NativeBounds() : want;
    if (want.left == now.left && want.top == now.top)
        flags |= SWP_NOMOVE;
    if (want.Width() == now.Width() && want.Height() == now.Height())
        flags |= SWP_NOSIZE;
    if (frame)
        flags |= SWP_FRAMECHANGED;
    const bool shown = (GetWindowLongW(hwnd_, GWL_STYLE) & WS_VISIBLE) != 0;
    if (init_.kind != Kind::Window && (a & peer::aspect::Visible) && S().visible != shown)
        flags |= S().visible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW;
    const UINT nothing = SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE;
    if ((flags & nothing) != nothing || (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) || frame)
        SetWindowPos(hwnd_, after, want.left, want.top, std::max(0, want.Width()),
                     std::max(0, want.Height()), flags);
}

void NativePeer::Destroy() {
    if (dead_)
        return;
    dead_ = true; // no event after this
    if (hwnd_)
        DestroyWindow(hwnd_);
}

void NativePeer::Raise() {
    if (dead_ || !hwnd_)
        return;
    if (Held()) {
        static std::uint32_t raises = 0;
        raiseSeq_ = ++raises;
        Note(kRaise);
        return;
    }
    SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER | OffScreenFlags());
}

void NativePeer::Invalidate() {
    // A control not on screen paints in full once it is shown.
    if (hwnd_ && !dead_ && !Held() && IsWindowVisible(hwnd_))
        InvalidateRect(hwnd_, nullptr, TRUE);
}

void NativePeer::Focus() {
    if (dead_ || !hwnd_)
        return;
    // Only a native window on screen takes the focus.
    if (NativePeer* top = Held() ? Top() : nullptr)
        top->EndHold();
    ::SetFocus(hwnd_);
}

void NativePeer::Capture(bool on) {
    if (!hwnd_)
        return;
    if (on)
        SetCapture(hwnd_);
    else if (GetCapture() == hwnd_)
        ReleaseCapture();
}

// From the style words the state asks for, as the system's default frame
// handling works it out: right before the window is made or shown, and for a
// held child whose native window has not got its styles yet.
Rect NativePeer::FrameInsets() const {
    return ThePlatform().FrameOf(WantedStyle() & ~kStateBits, S().exStyle);
}

void NativePeer::PaintNow() {
    HWND h = hwnd_; // the paint may destroy the peer
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(h, &ps);
    RECT r{};
    GetClientRect(h, &r);
    PaintOn(dc, r.right, r.bottom, Ev());
    EndPaint(h, &ps);
}

HBRUSH NativePeer::CtlColor(HDC dc) const {
    SetTextColor(dc, ToColorRef(S().font.color));
    if (S().transparent) {
        SetBkMode(dc, TRANSPARENT);
        return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    }
    SetBkColor(dc, ToColorRef(S().back));
    return ThePlatform().Brush(S().back);
}

// -- native -> model

LRESULT NativePeer::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCDESTROY)
        return Gone(msg, wp, lp);
    if (dead_)
        return CallDefault(msg, wp, lp);
    LRESULT result = 0;
    if (Process(msg, wp, lp, result))
        return result;
    return Common(msg, wp, lp);
}

// The system moves or sizes the window itself: the model negotiates and
// answers the place to take instead. The model's own moves are not reported.
LRESULT NativePeer::PositionChanging(UINT msg, WPARAM wp, LPARAM lp) {
    auto* pos = reinterpret_cast<WINDOWPOS*>(lp);
    if (Applying() || (pos->flags & (SWP_NOMOVE | SWP_NOSIZE)) == (SWP_NOMOVE | SWP_NOSIZE))
        return CallDefault(msg, wp, lp);
    const Rect now = NativeBounds();
    Rect want = now;
    if (!(pos->flags & SWP_NOMOVE))
        want = {pos->x, pos->y, pos->x + now.Width(), pos->y + now.Height()};
    if (!(pos->flags & SWP_NOSIZE)) {
        want.right = want.left + pos->cx;
        want.bottom = want.top + pos->cy;
    }
    Frame& f = Here();
    const Rect got = Ev().PlacedByPlatform(want);
    if (Lost(f))
        return 0;
    pos->x = got.left;
    pos->y = got.top;
    pos->cx = got.Width();
    pos->cy = got.Height();
    if (got.left != now.left || got.top != now.top)
        pos->flags &= ~static_cast<UINT>(SWP_NOMOVE);
    if (got.Width() != now.Width() || got.Height() != now.Height())
        pos->flags &= ~static_cast<UINT>(SWP_NOSIZE);
    return CallDefault(msg, wp, lp);
}

LRESULT NativePeer::Common(UINT msg, WPARAM wp, LPARAM lp) {
    Frame& f = Here();
    switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        // The character comes later as its own message, already queued by
        // the loop's TranslateMessage: dropped when the key was taken.
        bool& drop = ThePlatform().dropChar;
        drop = false;
        const peer::KeyLeft left = Ev().KeyPressed(static_cast<std::int32_t>(wp), KeyShiftState());
        if (Lost(f))
            return 0;
        if (left.key == 0)
            drop = true;
        return left.own ? CallDefault(msg, static_cast<WPARAM>(left.key), lp) : 0;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP:
        Ev().KeyUp(static_cast<std::int32_t>(wp), KeyShiftState());
        return Lost(f) ? 0 : CallDefault(msg, wp, lp);
    case WM_CHAR: {
        if (std::exchange(ThePlatform().dropChar, false))
            return 0;
        const char ch = CharOf(wp);
        const peer::KeyLeft left = Ev().CharTyped(ch, KeyShiftState());
        if (Lost(f) || !left.own || (ch && !left.ch))
            return 0;
        return CallDefault(msg, left.ch == ch ? wp : WideOf(left.ch), lp);
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK: {
        // In threes, one per button (left, right, middle): down, up, double click.
        const UINT n = msg - WM_LBUTTONDOWN;
        const MouseData m = MouseOf(static_cast<int>(n / 3 + 1), wp, lp);
        if (n % 3 == 0)
            Ev().MouseDown(m);
        else if (n % 3 == 1)
            Ev().MouseUp(m);
        else
            Ev().MouseDblClick(m);
        break;
    }
    case WM_MOUSEMOVE:
        if (!tracking_) {
            TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, hwnd_, 0};
            tracking_ = TrackMouseEvent(&t) != FALSE;
            Ev().MouseEnter();
            if (Lost(f))
                return 0;
        }
        Ev().MouseMove(MouseOf(0, wp, lp));
        break;
    case WM_MOUSELEAVE:
        tracking_ = false;
        Ev().MouseLeave();
        break;
    case WM_MOUSEWHEEL: {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        ScreenToClient(hwnd_, &p);
        MouseData m = MouseOf(0, wp, MAKELPARAM(p.x, p.y));
        m.keys = static_cast<std::int32_t>(
            (static_cast<std::uint32_t>(GET_WHEEL_DELTA_WPARAM(wp)) << 16) |
            (static_cast<std::uint32_t>(m.keys) & 0xFFFFu));
        Ev().MouseWheel(m);
        return 0;
    }
    case WM_SETFOCUS:
        Ev().FocusIn();
        break;
    case WM_KILLFOCUS:
        Ev().FocusOut();
        break;
    case WM_WINDOWPOSCHANGING:
        return PositionChanging(msg, wp, lp);
    case WM_SETCURSOR:
        if (S().cursor && LOWORD(lp) == HTCLIENT) {
            ::SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(S().cursor)));
            return TRUE;
        }
        break;
    // Our own classes (no system procedure behind them): the model paints
    // the whole client area, background included.
    case WM_ERASEBKGND:
        if (!prevProc_)
            return 1;
        break;
    case WM_PAINT:
        if (!prevProc_) {
            PaintNow();
            return 0;
        }
        break;
    case WM_COMMAND:
        if (NativePeer* child = lp ? From(reinterpret_cast<HWND>(lp)) : nullptr) {
            if (!child->dead_)
                child->Command(HIWORD(wp));
            return 0;
        }
        break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        if (NativePeer* child = From(reinterpret_cast<HWND>(lp)))
            return reinterpret_cast<LRESULT>(child->CtlColor(reinterpret_cast<HDC>(wp)));
        break;
    default:
        break;
    }
    if (Lost(f) || !hwnd_)
        return 0;
    return CallDefault(msg, wp, lp);
}

LRESULT NativePeer::Gone(UINT msg, WPARAM wp, LPARAM lp) {
    const LRESULT r = CallDefault(msg, wp, lp);
    if (prevProc_)
        SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(prevProc_));
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    hwnd_ = nullptr;
    dead_ = true;
    return r;
}

} // namespace tk::win32
