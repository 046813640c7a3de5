// The part every Win32 control shares: one native window, the toolkit's
// handlers called from its messages, and the Control operations on it.
// The control kinds (Win32Window.cpp, Win32Edit.cpp, ...) derive from it and
// add their own messages; nothing here knows a particular kind.
//
// A child control whose top-level window has never been shown is "held": the
// form builds a control by setting it piece by piece (place, size, font,
// visibility, stacking), and each piece made native costs a round of window
// messages. A held control keeps these pieces in the object, tells the
// program's handlers what the native calls would have told them (position
// negotiation, move, size, show, hide), and hands the result to its native
// window in one SetWindowPos and one WM_SETFONT when the window is first
// shown, or earlier when the program asks a child something only its native
// window knows (its client area, the focus, a message sent to it), which ends
// the hold of every child of that window.
#pragma once

#include "toolkit/core/Ids.h"
#include "toolkit/win32/Win32Backend.h"

#include <windowsx.h>

#include <algorithm>
#include <utility>

namespace tk::win32 {

template <class Iface> class Win32Control : public ControlCommon<Iface>, public NativeBase {
  public:
    ~Win32Control() override {
        // Whatever the handlers pointed to may be gone by now: no notification.
        this->alive_ = false;
        if (this->hwnd)
            DestroyWindow(this->hwnd);
        ReleaseFont();
    }

    Backend& Owner() const final { return b_; }
    Control& Self() final { return *this; }

    // -- native window
    Handle GetHandle() final { return reinterpret_cast<Handle>(this->hwnd); }
    void CreateStep() override {
        if (!this->hwnd)
            return;
        for (Control* c : this->children)
            if (c->GetKind() != Kind::Window)
                c->CreateStep();
    }
    void Destroy() final {
        if (this->hwnd)
            b_.Sync([&] { DestroyWindow(this->hwnd); });
    }

    // -- geometry
    void SetPosition(std::int32_t left, std::int32_t top) final {
        if (!this->hwnd)
            return;
        // A move to where it is changes nothing (and makes no WM_MOVE).
        const Rect r = Bounds();
        if (r.left == left && r.top == top)
            return;
        if (held_) {
            b_.Sync(
                [&] { HeldPlace(left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE); });
            return;
        }
        b_.Sync([&] {
            SetWindowPos(this->hwnd, nullptr, left, top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | OffScreenFlags());
        });
    }
    void SetSize(std::int32_t width, std::int32_t height) final {
        if (!this->hwnd)
            return;
        const Rect r = Bounds();
        const int w = width > 0 ? width : r.Width();
        const int h = height > 0 ? height : r.Height();
        if (w == r.Width() && h == r.Height())
            return;
        if (held_) {
            b_.Sync([&] { HeldPlace(0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE); });
            return;
        }
        b_.Sync([&] {
            SetWindowPos(this->hwnd, nullptr, 0, 0, w, h,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | OffScreenFlags());
        });
    }
    Rect Bounds() const final {
        if (!this->hwnd || held_)
            return last_;
        RECT r{};
        GetWindowRect(this->hwnd, &r);
        HWND parent =
            (GetWindowLongW(this->hwnd, GWL_STYLE) & WS_CHILD) ? GetParent(this->hwnd) : nullptr;
        if (parent)
            MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
        last_ = {r.left, r.top, r.right, r.bottom};
        return last_;
    }
    void SetClientSize(std::int32_t width, std::int32_t height) final {
        if (!this->hwnd)
            return;
        Release();
        RECT outer{}, client{};
        GetWindowRect(this->hwnd, &outer);
        GetClientRect(this->hwnd, &client);
        const int w = width > 0 ? width + (outer.right - outer.left) - client.right : 0;
        const int h = height > 0 ? height + (outer.bottom - outer.top) - client.bottom : 0;
        SetSize(w, h);
    }
    std::int32_t ClientWidth() const final {
        RECT r{};
        ReleaseForRead();
        if (this->hwnd)
            GetClientRect(this->hwnd, &r);
        return r.right;
    }
    std::int32_t ClientHeight() const final {
        RECT r{};
        ReleaseForRead();
        if (this->hwnd)
            GetClientRect(this->hwnd, &r);
        return r.bottom;
    }
    void ClientToScreen(std::int32_t& x, std::int32_t& y) const final {
        POINT p{x, y};
        ReleaseForRead();
        if (this->hwnd)
            ::ClientToScreen(this->hwnd, &p);
        x = p.x;
        y = p.y;
    }
    void SetDock(Dock dock) final {
        if (dock == this->dock_)
            return;
        this->dock_ = dock;
        if (auto* p = dynamic_cast<NativeBase*>(this->parent_); p && p->hwnd)
            LayoutChildrenOf(*this->parent_);
    }
    void BringToTop() final {
        if (held_) {
            this->raiseSeq = b_.NextRaise();
            TellPlaceKept();
        } else if (this->hwnd)
            SetWindowPos(this->hwnd, HWND_TOP, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER |
                             OffScreenFlags());
    }

    // -- look
    void SetColor(Color color) final {
        this->color_ = color;
        Invalidate();
    }
    void SetCtl3D(bool on) final {
        if (!this->hwnd || on == this->ctl3d_)
            return;
        this->ctl3d_ = on;
        DWORD style = StyleWord();
        DWORD ex = ExStyleWord();
        if (on) {
            style &= ~static_cast<DWORD>(WS_BORDER);
            ex |= WS_EX_CLIENTEDGE;
        } else {
            style |= WS_BORDER;
            ex &= ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
        }
        ApplyStyles(style, ex);
    }
    void SetTransparent(bool on) final {
        this->transparent_ = on;
        Invalidate();
    }
    void SetCursor(std::uintptr_t cursorId) final {
        // An id that names no system cursor leaves the default pointer.
        hcursor_ = core::IsSystemCursor(cursorId) ? LoadCursorW(nullptr, MAKEINTRESOURCEW(cursorId))
                                                  : nullptr;
        this->cursor_ = hcursor_ ? cursorId : cursor::Default;
    }
    void SetStyle(std::uint32_t style) override {
        if (this->hwnd)
            ApplyStyles(style, ExStyleWord());
    }
    void SetExStyle(std::uint32_t exStyle) override {
        if (this->hwnd)
            ApplyStyles(StyleWord(), exStyle);
    }
    void Invalidate() final {
        // A control not on screen paints in full once it is shown.
        if (this->hwnd && !held_ && IsWindowVisible(this->hwnd))
            InvalidateRect(this->hwnd, nullptr, TRUE);
    }

    // -- font, applied at once
    void CopyFontFrom(const Control& other) final {
        this->font_ = other.Font();
        ApplyFont();
    }
    void SetFontColor(Color color) final {
        this->font_.color = color;
        Invalidate();
    }
    void SetFontStyle(std::uint8_t style) final {
        this->font_.style = style;
        ApplyFont();
    }
    void SetFontName(const Text& name) final {
        this->font_.name = name;
        ApplyFont();
    }
    void SetFontHeight(std::int32_t height) final {
        this->font_.height = height;
        ApplyFont();
    }
    void SetFontCharset(std::uint8_t charset) final {
        this->font_.charset = charset;
        ApplyFont();
    }

    // -- text
    void SetText(const Text& text) override {
        if (!this->hwnd)
            return;
        const std::wstring w = Wide(text);
        b_.Sync([&] { SetWindowTextW(this->hwnd, w.c_str()); });
    }
    Text GetText() const override { return this->hwnd ? WindowText(this->hwnd) : Text(); }

    // -- state
    void SetVisible(bool visible) override {
        if (held_) {
            b_.Sync([&] { HeldShow(visible); });
            return;
        }
        if (this->hwnd)
            b_.Sync([&] { ShowWindow(this->hwnd, visible ? SW_SHOWNA : SW_HIDE); });
    }
    bool Visible() const final {
        if (held_)
            return heldVisible_;
        return this->hwnd && (GetWindowLongW(this->hwnd, GWL_STYLE) & WS_VISIBLE) != 0;
    }
    void SetEnabled(bool enabled) final {
        this->enabled_ = enabled;
        if (this->hwnd)
            b_.Sync([&] { EnableWindow(this->hwnd, enabled); });
    }

    // -- focus
    void SetTabStop(bool on) final {
        this->tabStop_ = on;
        if (this->hwnd && this->GetKind() != Kind::Window) {
            const DWORD old = StyleWord();
            const DWORD style = on ? (old | WS_TABSTOP) : (old & ~static_cast<DWORD>(WS_TABSTOP));
            if (style != old)
                SetStyleWord(style);
            this->style_ = style & ~static_cast<DWORD>(WS_VISIBLE | WS_DISABLED);
        }
    }
    void SetFocus() final {
        Release();
        if (this->hwnd && this->enabled_)
            b_.Sync([&] { ::SetFocus(this->hwnd); });
    }
    bool Focused() const final { return this->hwnd && GetFocus() == this->hwnd; }

    void CaptureMouse() final {
        if (this->hwnd)
            SetCapture(this->hwnd);
    }
    void ReleaseMouse() final {
        if (this->hwnd && GetCapture() == this->hwnd)
            ReleaseCapture();
    }

    // -- messages
    std::intptr_t Send(std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam) final {
        if (!this->hwnd)
            return 0;
        Release();
        return b_.Sync([&] { return SendMessageW(this->hwnd, id, wParam, lParam); });
    }

    // The message entry of the trampoline.
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg == WM_NCDESTROY)
            return Gone(msg, wp, lp);
        // What a release hands over was reported to the handlers while held.
        if (!this->alive_ || releasing_)
            return CallDefault(msg, wp, lp);

        // Raw handlers see every message first, with its Windows values.
        Message m{msg, wp, lp, nullptr};
        WindowPos pos;
        WINDOWPOS* wpos = nullptr;
        if (msg == WM_WINDOWPOSCHANGING) {
            wpos = reinterpret_cast<WINDOWPOS*>(lp);
            pos = {wpos->x, wpos->y, wpos->cx, wpos->cy, wpos->flags};
            m.pos = &pos;
        }
        std::intptr_t result = 0;
        const bool consumed = this->DispatchRaw(m, result);
        if (wpos) {
            wpos->x = pos.x;
            wpos->y = pos.y;
            wpos->cx = pos.cx;
            wpos->cy = pos.cy;
        }
        if (consumed)
            return result;
        return Process(msg, wp, lp);
    }

    void HandOver() final {
        if (!held_)
            return;
        held_ = false;
        if (!this->hwnd)
            return;
        UINT flags = SWP_NOACTIVATE | SWP_NOOWNERZORDER | OffScreenFlags();
        HWND after = HWND_TOP;
        if (!this->raiseSeq)
            flags |= SWP_NOZORDER;
        const Rect& r = last_;
        if (r.left == native_.left && r.top == native_.top)
            flags |= SWP_NOMOVE;
        if (r.Width() == native_.Width() && r.Height() == native_.Height())
            flags |= SWP_NOSIZE;
        if (heldVisible_ != nativeVisible_)
            flags |= heldVisible_ ? SWP_SHOWWINDOW : SWP_HIDEWINDOW;
        const UINT nothing = SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE;
        releasing_ = true;
        const DWORD native = static_cast<DWORD>(GetWindowLongW(this->hwnd, GWL_STYLE));
        const DWORD style = (native & ~heldMask_) | (heldBits_ & heldMask_);
        if (style != native)
            SetWindowLongW(this->hwnd, GWL_STYLE, static_cast<LONG>(style));
        heldMask_ = heldBits_ = 0;
        if ((flags & nothing) != nothing || (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)))
            SetWindowPos(this->hwnd, after, r.left, r.top, r.Width(), r.Height(), flags);
        if (hfont_ && hfont_ != sentFont_)
            SendMessageW(this->hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(hfont_),
                         IsWindowVisible(this->hwnd) ? TRUE : FALSE);
        releasing_ = false;
        sentFont_ = hfont_;
        Bounds();
    }

  protected:
    Win32Control(Win32Backend& b, Control* parent) : ControlCommon<Iface>(parent), b_(b) {}

    // The top-level window this control sits in.
    NativeBase* TopNative() const {
        for (Control* p = this->parent_; p; p = p->Parent())
            if (p->GetKind() == Kind::Window)
                return dynamic_cast<NativeBase*>(p);
        return nullptr;
    }
    bool TopHolds() const {
        const NativeBase* top = TopNative();
        return top && top->HoldsChildren();
    }
    // Ends the hold of the whole window, not of this control alone: siblings
    // still held would otherwise be stacked above it when raised before it.
    void Release() {
        if (!held_)
            return;
        if (NativeBase* top = TopNative())
            top->EndHold();
        HandOver();
    }
    void ReleaseForRead() const { const_cast<Win32Control*>(this)->Release(); }

    // What SetWindowPos would do to a held control, without the native call:
    // the handler negotiates the proposal (the system clamps a negative size
    // first, and keeps the size when the handler leaves one), then hears the
    // move and the size it left. A handler's exception is handed to the
    // backend as the trampoline does, and the steps after it go on.
    void HeldPlace(int x, int y, int cx, int cy, UINT flags) {
        const WindowPos asked{x, y, std::max(0, cx), std::max(0, cy), flags};
        WindowPos pos = asked;
        Message m{WM_WINDOWPOSCHANGING, 0, 0, &pos};
        std::intptr_t result = 0;
        if (!Guarded([&] { this->DispatchRaw(m, result); }))
            pos = asked;
        if (!this->alive_)
            return;
        if (pos.cx < 0 || pos.cy < 0)
            pos.flags |= SWP_NOSIZE;
        const core::Placement p = core::Negotiate(last_, pos);
        last_ = p.bounds;
        if (!held_) {
            // The handler asked the native window something: it takes this too.
            releasing_ = true;
            SetWindowPos(this->hwnd, nullptr, last_.left, last_.top, p.width, p.height,
                         SWP_NOZORDER | SWP_NOACTIVATE | OffScreenFlags());
            releasing_ = false;
            Bounds();
        }
        // As the default handling of WM_WINDOWPOSCHANGED reports them: the
        // client area's origin in the parent, then its size.
        if (p.moved)
            Tell(WM_MOVE, 0, PackXY(last_.left + inset_.left, last_.top + inset_.top));
        if (p.sized && this->alive_) {
            const int cw = std::max(0, p.width - inset_.left - inset_.right);
            const int ch = std::max(0, p.height - inset_.top - inset_.bottom);
            if (Tell(WM_SIZE, SIZE_RESTORED, PackXY(cw, ch)) && this->alive_)
                Guarded([&] {
                    if (!this->children.empty())
                        LayoutChildrenOf(*this);
                    this->Fire(this->onResize_);
                });
        }
    }
    // What ShowWindow tells a child of a hidden window: WM_SHOWWINDOW whenever
    // it is shown (also when already visible), when hidden only if it was
    // visible; the system changes its style bit without a position change.
    void HeldShow(bool visible) {
        if (!visible && !heldVisible_)
            return;
        heldVisible_ = visible;
        if (Tell(WM_SHOWWINDOW, visible ? TRUE : FALSE, 0) && this->alive_)
            Guarded([&] { this->Fire(visible ? this->onShow_ : this->onHide_); });
    }
    // The handler's view of a SetWindowPos that neither moves nor sizes.
    void TellPlaceKept() {
        if (!this->alive_)
            return;
        WindowPos pos{0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE};
        Message m{WM_WINDOWPOSCHANGING, 0, 0, &pos};
        std::intptr_t result = 0;
        Guarded([&] { this->DispatchRaw(m, result); });
    }
    // A message the handler hears as if the system had sent it; true when it
    // was not consumed (the kind's own handling goes on), false too when the
    // handler threw.
    bool Tell(UINT msg, WPARAM wp, LPARAM lp) {
        if (!this->alive_)
            return false;
        Message m{msg, wp, static_cast<std::intptr_t>(lp), nullptr};
        std::intptr_t result = 0;
        bool consumed = true;
        return Guarded([&] { consumed = this->DispatchRaw(m, result); }) && !consumed;
    }
    // Runs a handler as the trampoline does: an exception goes to the backend
    // (to the program call inside Sync, else to the exception handler).
    template <class Fn> bool Guarded(Fn&& fn) {
        try {
            fn();
            return true;
        } catch (...) {
            b_.Caught(std::current_exception());
            return false;
        }
    }

    // Makes the native window and attaches it to the trampoline. For a system
    // class ("EDIT", ...) the class's own procedure is kept as prevProc.
    void CreateNative(const wchar_t* cls, const Text& text, DWORD style, DWORD exStyle, int x,
                      int y, int w, int h, HWND parent, bool subclass) {
        const std::wstring t = Wide(text);
        // A held child is made hidden: its release shows it together with its
        // place and size, and the creation skips a show of its own.
        const bool hold = (style & WS_CHILD) && TopHolds();
        const DWORD made = hold ? style & ~static_cast<DWORD>(WS_VISIBLE) : style;
        this->hwnd = CreateWindowExW(exStyle, cls, t.c_str(), made, x, y, w, h, parent, nullptr,
                                     b_.Instance(), static_cast<NativeBase*>(this));
        if (!this->hwnd) {
            this->alive_ = false;
            return;
        }
        if (subclass) {
            SetWindowLongPtrW(this->hwnd, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(static_cast<NativeBase*>(this)));
            this->prevProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
                this->hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Trampoline)));
        }
        this->style_ = style & ~static_cast<DWORD>(WS_VISIBLE | WS_DISABLED);
        this->exStyle_ = exStyle;
        this->ctl3d_ = (exStyle & WS_EX_CLIENTEDGE) != 0;
        this->tabStop_ = (style & WS_TABSTOP) != 0;
        createdTabStop = this->tabStop_;
        this->font_ = FontSpec{};
        if (!hold) {
            ApplyFont();
            Bounds();
            return;
        }
        Bounds();
        native_ = last_;
        nativeVisible_ = false;
        heldVisible_ = (style & WS_VISIBLE) != 0;
        // The frame's width on each side, for the client area a held control
        // reports; a frame change releases the control first.
        RECT client{};
        GetClientRect(this->hwnd, &client);
        MapWindowPoints(this->hwnd, parent, reinterpret_cast<POINT*>(&client), 2);
        inset_ = {client.left - last_.left, client.top - last_.top, last_.right - client.right,
                  last_.bottom - client.bottom};
        held_ = true;
        ApplyFont();
    }

    // Style words: visibility and enabling stay as they are, whatever the
    // caller's copy of the word says.
    void ApplyStyles(DWORD style, DWORD ex) {
        const DWORD keep = WS_VISIBLE | WS_DISABLED;
        const DWORD cur = StyleWord();
        const DWORD curEx = ExStyleWord();
        style = (style & ~keep) | (cur & keep);
        if (style == cur && ex == curEx)
            return;
        // The frame is recomputed when a window style (high word) or an
        // extended style changed; the class's own bits in the low word (text
        // alignment, button kind) only take effect at the next paint, and so
        // do a child's tab stop and group bits (a top-level window's caption
        // buttons there).
        DWORD frameBits = 0xFFFF0000u;
        if (cur & WS_CHILD)
            frameBits &= ~static_cast<DWORD>(WS_TABSTOP | WS_GROUP);
        const bool frameChanged = ((style ^ cur) & frameBits) != 0 || ex != curEx;
        // A held control's frame insets stay as measured: a new frame goes
        // native with everything held so far.
        if (frameChanged)
            Release();
        b_.Sync([&] {
            if (style != cur)
                SetStyleWord(style);
            if (ex != curEx)
                SetWindowLongW(this->hwnd, GWL_EXSTYLE, static_cast<LONG>(ex));
            if (frameChanged)
                SetWindowPos(this->hwnd, nullptr, 0, 0, 0, 0,
                             SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                                 SWP_FRAMECHANGED);
        });
        SyncStyles();
        Invalidate();
    }
    // A window that is not on screen has nothing to redraw or copy when it
    // moves; it paints in full once shown.
    UINT OffScreenFlags() const {
        return IsWindowVisible(this->hwnd) ? 0u : static_cast<UINT>(SWP_NOREDRAW | SWP_NOCOPYBITS);
    }
    void SyncStyles() {
        if (!this->hwnd)
            return;
        this->style_ = StyleWord() & ~static_cast<DWORD>(WS_VISIBLE | WS_DISABLED);
        this->exStyle_ = ExStyleWord();
    }

    // The style word as the program sees it: the native one with what a held
    // control changed itself (the class's own changes show through).
    DWORD StyleWord() const {
        const DWORD native = static_cast<DWORD>(GetWindowLongW(this->hwnd, GWL_STYLE));
        if (!held_)
            return native;
        const DWORD visible = heldVisible_ ? WS_VISIBLE : 0;
        return (((native & ~heldMask_) | (heldBits_ & heldMask_)) &
                ~static_cast<DWORD>(WS_VISIBLE)) |
               visible;
    }
    DWORD ExStyleWord() const {
        return static_cast<DWORD>(GetWindowLongW(this->hwnd, GWL_EXSTYLE));
    }
    // Sets the style word (visibility and enabling never come from here);
    // a held control keeps the change, to be made when it is released.
    void SetStyleWord(DWORD style) {
        if (!held_) {
            SetWindowLongW(this->hwnd, GWL_STYLE, static_cast<LONG>(style));
            return;
        }
        const DWORD changed = (style ^ StyleWord()) & ~static_cast<DWORD>(WS_VISIBLE | WS_DISABLED);
        heldMask_ |= changed;
        heldBits_ = (heldBits_ & ~changed) | (style & changed);
    }

    void ApplyFont();
    // The font handle belongs to the backend's cache.
    void ReleaseFont() { hfont_ = nullptr; }
    virtual void FontChanged() {}

    // The kind's own handling of a message no raw handler consumed.
    virtual LRESULT Process(UINT msg, WPARAM wp, LPARAM lp);

    // Colours of a system control child: its text colour and background brush.
    HBRUSH CtlColor(HDC dc) override {
        SetTextColor(dc, ToColorRef(this->font_.color));
        if (this->transparent_) {
            SetBkMode(dc, TRANSPARENT);
            return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
        }
        const Color rgb = b_.ResolveColor(this->color_);
        SetBkColor(dc, ToColorRef(rgb));
        return b_.Brush(rgb);
    }

    // Lays out the docked children of a control after its client area changed.
    static void LayoutChildrenOf(Control& parent) {
        ControlTree* t = ControlTree::Of(&parent);
        if (!t)
            return;
        for (auto& [c, r] : DockLayout(t->children, parent.ClientWidth(), parent.ClientHeight())) {
            c->SetPosition(r.left, r.top);
            c->SetSize(r.Width(), r.Height());
        }
    }

    Win32Backend& b_;
    HFONT hfont_ = nullptr;
    HCURSOR hcursor_ = nullptr;
    mutable Rect last_;
    bool tracking_ = false;

    // Held state (see the top of this file).
    bool held_ = false;
    bool heldVisible_ = true;
    bool releasing_ = false;
    bool nativeVisible_ = true;
    Rect native_;              // the native window's bounds while held
    Rect inset_;               // the frame's width on each side
    HFONT sentFont_ = nullptr; // the font the native window has
    DWORD heldMask_ = 0;       // style bits changed while held
    DWORD heldBits_ = 0;       // and their values

  private:
    LRESULT Gone(UINT msg, WPARAM wp, LPARAM lp) {
        Bounds();
        const LRESULT r = CallDefault(msg, wp, lp);
        if (this->prevProc)
            SetWindowLongPtrW(this->hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(this->prevProc));
        SetWindowLongPtrW(this->hwnd, GWLP_USERDATA, 0);
        this->hwnd = nullptr;
        this->alive_ = false;
        return r;
    }
};

// Mouse data of a client-area mouse message.
inline MouseData MouseOf(int button, WPARAM wp, LPARAM lp) {
    MouseData m;
    m.button = button;
    m.keys = static_cast<std::int32_t>(GET_KEYSTATE_WPARAM(wp) & 0x1F);
    if (GetKeyState(VK_MENU) < 0)
        m.keys |= static_cast<std::int32_t>(ks::Alt);
    m.pos = PackXY(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
    return m;
}

template <class Iface> void Win32Control<Iface>::ApplyFont() {
    if (!this->hwnd)
        return;
    LOGFONTW lf{};
    const FontSpec& f = this->font_;
    lf.lfHeight = f.height;
    lf.lfWeight = (f.style & fs::Bold) ? FW_BOLD : FW_DONTCARE;
    lf.lfItalic = (f.style & fs::Italic) ? 1 : 0;
    lf.lfUnderline = (f.style & fs::Underline) ? 1 : 0;
    lf.lfStrikeOut = (f.style & fs::StrikeOut) ? 1 : 0;
    lf.lfCharSet = f.charset;
    Text face = f.name.empty() ? Text("MS Sans Serif") : f.name;
    // The Russian captions need Cyrillic glyphs whatever the system language:
    // the default set lets the mapper pick a face without them.
    if (lf.lfCharSet == DEFAULT_CHARSET)
        lf.lfCharSet = RUSSIAN_CHARSET;
    const std::wstring w = Wide(face.substr(0, LF_FACESIZE - 1));
    std::copy(w.begin(), w.end(), lf.lfFaceName);
    HFONT font = b_.Font(lf);
    if (!font)
        return;
    if (font != hfont_ && held_) {
        hfont_ = font; // sent when released
    } else if (font != hfont_) {
        // Redrawn at once only when on screen; a hidden control paints in full
        // when it is shown.
        SendMessageW(this->hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font),
                     IsWindowVisible(this->hwnd) ? TRUE : FALSE);
        hfont_ = sentFont_ = font;
    }
    FontChanged();
}

template <class Iface> LRESULT Win32Control<Iface>::Process(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        // The shared key rules (toolkit/core/Keys.h); the character comes later
        // as its own message, already queued by the loop's TranslateMessage.
        std::int32_t key = static_cast<std::int32_t>(wp);
        const std::uint32_t shift = KeyShiftState();
        b_.dropChar = false;
        if (core::RunKeyDown(*this, key, shift) != core::KeyDown::Goes) {
            b_.dropChar = true; // a consumed key, or Tab that moved the focus, types nothing
            return 0;
        }
        // Alt+F4 is left to the system, which raises wm::Close.
        const core::WindowKey wk = core::WindowKeyFor(*this, key, shift);
        if (wk.action == core::WindowKey::Action::PressDefault) {
            ClickButton(*wk.button);
            return 0;
        }
        return CallDefault(msg, static_cast<WPARAM>(key), lp);
    }
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        std::int32_t key = static_cast<std::int32_t>(wp);
        this->Fire(this->onKeyUp_, key, KeyShiftState());
        if (key == 0)
            return 0;
        return CallDefault(msg, static_cast<WPARAM>(key), lp);
    }
    case WM_CHAR: {
        if (std::exchange(b_.dropChar, false))
            return 0;
        const wchar_t wc = static_cast<wchar_t>(wp);
        char ch = UnicodeToCp1251(static_cast<char32_t>(wc));
        const char before = ch;
        if (!core::RunChar(*this, ch, KeyShiftState()))
            return 0;
        const WPARAM out =
            ch == before ? wp
                         : static_cast<WPARAM>(Cp1251ToUnicode(static_cast<unsigned char>(ch)));
        return CallDefault(msg, out, lp);
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
        const int button = msg == WM_LBUTTONDOWN ? 1 : msg == WM_RBUTTONDOWN ? 2 : 3;
        this->Fire(this->onMouseDown_, MouseOf(button, wp, lp));
        break;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
        const int button = msg == WM_LBUTTONUP ? 1 : msg == WM_RBUTTONUP ? 2 : 3;
        this->Fire(this->onMouseUp_, MouseOf(button, wp, lp));
        break;
    }
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK: {
        const int button = msg == WM_LBUTTONDBLCLK ? 1 : msg == WM_RBUTTONDBLCLK ? 2 : 3;
        this->Fire(this->onMouseDblClick_, MouseOf(button, wp, lp));
        break;
    }
    case WM_MOUSEMOVE:
        if (!tracking_) {
            TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, this->hwnd, 0};
            tracking_ = TrackMouseEvent(&t) != FALSE;
            this->Fire(this->onMouseEnter_);
        }
        this->Fire(this->onMouseMove_, MouseOf(0, wp, lp));
        break;
    case WM_MOUSELEAVE:
        tracking_ = false;
        this->Fire(this->onMouseLeave_);
        break;
    case WM_MOUSEWHEEL: {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        ScreenToClient(this->hwnd, &p);
        MouseData m = MouseOf(0, wp, MAKELPARAM(p.x, p.y));
        m.keys = static_cast<std::int32_t>(
            (static_cast<std::uint32_t>(GET_WHEEL_DELTA_WPARAM(wp)) << 16) |
            (static_cast<std::uint32_t>(m.keys) & 0xFFFFu));
        this->Fire(this->onMouseWheel_, m);
        return 0;
    }
    case WM_SETFOCUS:
        if (auto* w = core::WindowMemory::Of(this); w && this->GetKind() != Kind::Window)
            w->FocusEntered(*this);
        break;
    case WM_SIZE: {
        const LRESULT r = CallDefault(msg, wp, lp);
        if (!this->children.empty())
            LayoutChildrenOf(*this);
        this->Fire(this->onResize_);
        return r;
    }
    case WM_SHOWWINDOW:
        if (wp)
            this->Fire(this->onShow_);
        else
            this->Fire(this->onHide_);
        break;
    case WM_SETCURSOR:
        if (hcursor_ && LOWORD(lp) == HTCLIENT) {
            ::SetCursor(hcursor_);
            return TRUE;
        }
        break;
    case WM_DESTROY: {
        this->alive_ = false;
        this->DetachFromParent();
        const LRESULT r = CallDefault(msg, wp, lp);
        this->Fire(this->onDestroy_);
        return r;
    }
    case WM_COMMAND:
        if (lp) {
            if (NativeBase* child = NativeBase::From(reinterpret_cast<HWND>(lp))) {
                child->Command(HIWORD(wp));
                return 0;
            }
        }
        break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        if (NativeBase* child = NativeBase::From(reinterpret_cast<HWND>(lp)))
            if (HBRUSH br = child->CtlColor(reinterpret_cast<HDC>(wp)))
                return reinterpret_cast<LRESULT>(br);
        break;
    default:
        break;
    }
    return CallDefault(msg, wp, lp);
}

} // namespace tk::win32
