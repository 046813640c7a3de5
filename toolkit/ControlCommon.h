// State and handler storage that every backend's controls share: the bound
// handlers, the stored style words and flags, and the rules that do not depend
// on a GUI library (tab order, docking, text measuring fallbacks).
// It creates no native window and draws nothing; backends derive from it.
#pragma once

#include "toolkit/Toolkit.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace tk {

namespace vk {
// The key of a character that comes without a key of its own (another
// layout's letter, an input method): a key-down handler sees this rather than
// 0, which would say a handler consumed the key.
inline constexpr std::int32_t Packet = 0xE7;
} // namespace vk

// The key code a key press reports: its own, or vk::Packet when it has none
// but still types a character.
inline std::int32_t KeyOrPacket(std::int32_t key, bool typesText) {
    return key == 0 && typesText ? vk::Packet : key;
}

// The tree links of a control, shared by every kind so that any control can
// reach its parent's lists whatever the parent's kind.
class ControlTree {
  public:
    std::vector<Control*> children;
    std::vector<Control*> tabList; // the tab-ordered children, in order

    static ControlTree* Of(Control* c) { return c ? dynamic_cast<ControlTree*>(c) : nullptr; }

  protected:
    ~ControlTree() = default;
};

template <class Iface> class ControlCommon : public Iface, public ControlTree {
  public:
    // -- handlers
    const MessageHandler& OnMessage() const final { return onMessage_; }
    void SetOnMessage(MessageHandler h) final { onMessage_ = std::move(h); }
    const MouseHandler& OnMouseDown() const final { return onMouseDown_; }
    void SetOnMouseDown(MouseHandler h) final { onMouseDown_ = std::move(h); }
    const MouseHandler& OnMouseMove() const final { return onMouseMove_; }
    void SetOnMouseMove(MouseHandler h) final { onMouseMove_ = std::move(h); }
    const MouseHandler& OnMouseUp() const final { return onMouseUp_; }
    void SetOnMouseUp(MouseHandler h) final { onMouseUp_ = std::move(h); }
    const MouseHandler& OnMouseWheel() const final { return onMouseWheel_; }
    void SetOnMouseWheel(MouseHandler h) final { onMouseWheel_ = std::move(h); }
    const MouseHandler& OnMouseDblClick() const final { return onMouseDblClick_; }
    void SetOnMouseDblClick(MouseHandler h) final { onMouseDblClick_ = std::move(h); }
    const Notify& OnMouseEnter() const final { return onMouseEnter_; }
    void SetOnMouseEnter(Notify h) final { onMouseEnter_ = std::move(h); }
    const Notify& OnMouseLeave() const final { return onMouseLeave_; }
    void SetOnMouseLeave(Notify h) final { onMouseLeave_ = std::move(h); }
    const KeyHandler& OnKeyDown() const final { return onKeyDown_; }
    void SetOnKeyDown(KeyHandler h) final { onKeyDown_ = std::move(h); }
    const KeyHandler& OnKeyUp() const final { return onKeyUp_; }
    void SetOnKeyUp(KeyHandler h) final { onKeyUp_ = std::move(h); }
    const CharHandler& OnChar() const final { return onChar_; }
    void SetOnChar(CharHandler h) final { onChar_ = std::move(h); }
    const Notify& OnDestroy() const final { return onDestroy_; }
    void SetOnDestroy(Notify h) final { onDestroy_ = std::move(h); }
    const Notify& OnResize() const final { return onResize_; }
    void SetOnResize(Notify h) final { onResize_ = std::move(h); }
    const Notify& OnShow() const final { return onShow_; }
    void SetOnShow(Notify h) final { onShow_ = std::move(h); }
    const Notify& OnHide() const final { return onHide_; }
    void SetOnHide(Notify h) final { onHide_ = std::move(h); }
    const Notify& OnClick() const final { return onClick_; }
    void SetOnClick(Notify h) final { onClick_ = std::move(h); }
    const PaintHandler& OnPaint() const final { return onPaint_; }
    void SetOnPaint(PaintHandler h) final { onPaint_ = std::move(h); }

    // -- stored state with no side effect in any backend
    Control* Parent() const final { return parent_; }
    std::vector<Control*> Children() const final { return children; }
    bool Alive() const final { return alive_; }
    Dock GetDock() const final { return dock_; }
    Color GetColor() const final { return color_; }
    bool Ctl3D() const final { return ctl3d_; }
    bool Transparent() const final { return transparent_; }
    std::uintptr_t Cursor() const final { return cursor_; }
    std::uint32_t Style() const final { return style_; }
    std::uint32_t ExStyle() const final { return exStyle_; }
    FontSpec Font() const final { return font_; }
    bool Enabled() const final { return enabled_; }
    bool TabStop() const final { return tabStop_; }
    void SetFocusKeys(std::uint32_t keys) final { focusKeys_ = keys; }
    std::uint32_t FocusKeys() const final { return focusKeys_; }

    std::int32_t TabOrder() const final {
        ControlTree* p = ControlTree::Of(parent_);
        if (!p)
            return 0;
        auto& list = p->tabList;
        auto it = std::find(list.begin(), list.end(), static_cast<const Control*>(this));
        return it == list.end() ? -1 : static_cast<std::int32_t>(it - list.begin());
    }
    void SetTabOrder(std::int32_t order) final {
        ControlTree* p = ControlTree::Of(parent_);
        if (!p)
            return;
        auto& list = p->tabList;
        auto it = std::find(list.begin(), list.end(), static_cast<Control*>(this));
        if (it != list.end())
            list.erase(it);
        auto pos = std::clamp<std::int32_t>(order, 0, static_cast<std::int32_t>(list.size()));
        list.insert(list.begin() + pos, this);
    }

  protected:
    explicit ControlCommon(Control* parent) : parent_(parent) {
        if (ControlTree* p = ControlTree::Of(parent_)) {
            p->children.push_back(this);
            p->tabList.push_back(this);
        }
    }

    // Calls the raw handler; answers whether it handled the message.
    bool DispatchRaw(Message& msg, std::intptr_t& result) {
        if (!onMessage_)
            return false;
        MessageHandler h = onMessage_; // the handler may replace itself
        return h(*this, msg, result);
    }

    // Runs one of the notifications on a copy, so a handler may replace itself.
    template <class Fn, class... Args> void Fire(const Fn& fn, Args&&... args) {
        if (fn) {
            Fn copy = fn;
            copy(*this, std::forward<Args>(args)...);
        }
    }

    // Forgets a child that is gone for good (from the parent's lists).
    void DetachFromParent() {
        if (ControlTree* p = ControlTree::Of(parent_))
            std::erase(p->tabList, static_cast<Control*>(this));
    }

    Control* parent_ = nullptr;
    bool alive_ = true;
    Dock dock_ = Dock::Off;
    Color color_ = sys::BtnFace;
    bool ctl3d_ = false;
    bool transparent_ = false;
    std::uintptr_t cursor_ = 0;
    std::uint32_t style_ = 0;
    std::uint32_t exStyle_ = 0;
    FontSpec font_;
    bool enabled_ = true;
    bool tabStop_ = false;
    std::uint32_t focusKeys_ = fk::Tab;

    MessageHandler onMessage_;
    MouseHandler onMouseDown_, onMouseMove_, onMouseUp_, onMouseWheel_, onMouseDblClick_;
    Notify onMouseEnter_, onMouseLeave_;
    KeyHandler onKeyDown_, onKeyUp_;
    CharHandler onChar_;
    Notify onDestroy_, onResize_, onShow_, onHide_, onClick_;
    PaintHandler onPaint_;
};

// Static labels and paint boxes never hold the keyboard focus, whatever their
// tab-stop flag says: native static controls and paint boxes don't either.
inline bool KindTakesFocus(Kind k) {
    return k != Kind::Label && k != Kind::PaintBox;
}

// Whether Tab navigation (and the first focus of a window) may stop at `c`:
// alive, visible and enabled up to its window, a tab stop, and of a kind that
// takes the focus. The window itself is never one of its own stops.
inline bool TabFocusable(const Control& c) {
    for (const Control* p = &c; p; p = p->Parent()) {
        if (!p->Alive() || !p->Visible() || !p->Enabled())
            return false;
        if (p->GetKind() == Kind::Window)
            break;
    }
    return c.TabStop() && c.GetKind() != Kind::Window && KindTakesFocus(c.GetKind());
}

// Controls in Tab order under `root`, depth first: a control's own tab-ordered
// children follow it. Top-level windows owned by `root` are not part of it.
inline void CollectTabOrder(Control& root, std::vector<Control*>& out) {
    ControlTree* t = ControlTree::Of(&root);
    if (!t)
        return;
    for (Control* c : t->tabList) {
        if (c->GetKind() == Kind::Window)
            continue;
        out.push_back(c);
        CollectTabOrder(*c, out);
    }
}

// The next (or previous) focusable control after `from` in Tab order under
// `root`, wrapping around; `focusable` decides. Answers nullptr when none.
template <class Pred>
Control* NextInTabOrder(const std::vector<Control*>& order, Control* from, bool backward,
                        Pred focusable) {
    const auto n = static_cast<std::int64_t>(order.size());
    if (n == 0)
        return nullptr;
    std::int64_t start = -1;
    for (std::int64_t i = 0; i < n; ++i)
        if (order[static_cast<std::size_t>(i)] == from)
            start = i;
    for (std::int64_t step = 1; step <= n; ++step) {
        std::int64_t i;
        if (start < 0)
            i = backward ? n - step : step - 1;
        else
            i = ((start + (backward ? -step : step)) % n + n) % n;
        Control* c = order[static_cast<std::size_t>(i)];
        if (focusable(*c))
            return c;
    }
    return nullptr;
}

// Bounds of docked children after docking them in creation order inside a
// client area of the given size; undocked children keep theirs.
inline std::vector<std::pair<Control*, Rect>>
DockLayout(const std::vector<Control*>& children, std::int32_t clientW, std::int32_t clientH) {
    std::vector<std::pair<Control*, Rect>> out;
    Rect free{0, 0, clientW, clientH};
    for (Control* c : children) {
        if (!c->Alive() || !c->Visible() || c->GetKind() == Kind::Window)
            continue;
        const Rect b = c->Bounds();
        Rect r = b;
        switch (c->GetDock()) {
        case Dock::Off:
            continue;
        case Dock::Left:
            r = {free.left, free.top, free.left + b.Width(), free.bottom};
            free.left = r.right;
            break;
        case Dock::Top:
            r = {free.left, free.top, free.right, free.top + b.Height()};
            free.top = r.bottom;
            break;
        case Dock::Right:
            r = {free.right - b.Width(), free.top, free.right, free.bottom};
            free.right = r.left;
            break;
        case Dock::Bottom:
            r = {free.left, free.bottom - b.Height(), free.right, free.bottom};
            free.bottom = r.top;
            break;
        case Dock::Client:
            r = free;
            break;
        }
        out.emplace_back(c, r);
    }
    return out;
}

// Bounds kept by the toolkit itself (the FLTK controls and the headless
// double): every size and position change goes through Derived::Move(Rect,
// flags), which asks the position-changing handler first and then applies
// what it left with AskPosChanging and TakePosition.
template <class Iface, class Derived> class PlacedControl : public ControlCommon<Iface> {
  public:
    // -- geometry
    void SetPosition(std::int32_t left, std::int32_t top) override {
        Self().Move({left, top, left + bounds_.Width(), top + bounds_.Height()}, swp::NoSize);
    }
    void SetSize(std::int32_t width, std::int32_t height) override {
        if (width == 0 && height == 0)
            return;
        const std::int32_t w = width ? width : bounds_.Width();
        const std::int32_t h = height ? height : bounds_.Height();
        Self().Move({bounds_.left, bounds_.top, bounds_.left + w, bounds_.top + h}, swp::NoMove);
    }
    Rect Bounds() const override { return bounds_; }
    void SetClientSize(std::int32_t width, std::int32_t height) override { SetSize(width, height); }
    std::int32_t ClientWidth() const override { return bounds_.Width(); }
    std::int32_t ClientHeight() const override { return bounds_.Height(); }
    void ClientToScreen(std::int32_t& x, std::int32_t& y) const override {
        x += bounds_.left;
        y += bounds_.top;
        if (this->parent_)
            this->parent_->ClientToScreen(x, y);
    }

    // Raw handler only, for notifications without default handling.
    void Notice(std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam) {
        Message m{id, wParam, lParam, nullptr};
        std::intptr_t result = 0;
        this->DispatchRaw(m, result);
    }

    // Places the docked children again inside the current client area.
    void Relayout() {
        for (auto& [c, r] : DockLayout(this->children, ClientWidth(), ClientHeight())) {
            if (c->Bounds() == r)
                continue;
            c->SetPosition(r.left, r.top);
            c->SetSize(r.Width(), r.Height());
        }
    }

  protected:
    explicit PlacedControl(Control* parent) : ControlCommon<Iface>(parent) {}

    // What a move turned out to be once the handler had its say.
    struct Placement {
        Rect bounds;
        std::int32_t width = 0, height = 0;
        bool moved = false, sized = false;
    };

    // Lets the raw handler see, change or veto a requested move.
    WindowPos AskPosChanging(const Rect& want, std::uint32_t flags) {
        WindowPos wp{want.left, want.top, want.Width(), want.Height(), flags};
        Message m{wm::WindowPosChanging, 0, 0, &wp};
        std::intptr_t result = 0;
        this->DispatchRaw(m, result);
        return wp;
    }

    // Stores the bounds the handler left; a negative size counts as 0.
    Placement TakePosition(const WindowPos& wp) {
        Placement p;
        p.bounds = bounds_;
        if (!(wp.flags & swp::NoMove)) {
            p.bounds.left = wp.x;
            p.bounds.top = wp.y;
        }
        p.width = (wp.flags & swp::NoSize) ? bounds_.Width() : std::max(0, wp.cx);
        p.height = (wp.flags & swp::NoSize) ? bounds_.Height() : std::max(0, wp.cy);
        p.bounds.right = p.bounds.left + p.width;
        p.bounds.bottom = p.bounds.top + p.height;
        p.moved = p.bounds.left != bounds_.left || p.bounds.top != bounds_.top;
        p.sized = p.width != bounds_.Width() || p.height != bounds_.Height();
        bounds_ = p.bounds;
        return p;
    }

    // Puts this control last among its parent's children (drawn on top).
    void RaiseAmongSiblings() {
        if (ControlTree* p = ControlTree::Of(this->parent_)) {
            auto& kids = p->children;
            auto it = std::find(kids.begin(), kids.end(), static_cast<Control*>(this));
            if (it != kids.end()) {
                kids.erase(it);
                kids.push_back(this);
            }
        }
    }

    // The tab-stop flag and its style bit, which windows do not carry.
    void StoreTabStop(bool on) {
        this->tabStop_ = on;
        if (this->GetKind() != Kind::Window) {
            if (on)
                this->style_ |= ws::TabStop;
            else
                this->style_ &= ~ws::TabStop;
        }
    }

    Rect bounds_;

  private:
    Derived& Self() { return static_cast<Derived&>(*this); }
};

// RGB (0x00BBGGRR) of a Windows system colour index, as a current Windows
// shows them with its default theme: button face is 240,240,240. Unknown
// indexes give black.
inline Color SystemColorRgb(std::uint32_t index) {
    auto rgb = [](std::uint32_t r, std::uint32_t g, std::uint32_t b) -> Color {
        return r | (g << 8) | (b << 16);
    };
    switch (index) {
    case 0:
        return rgb(200, 200, 200); // scroll bar
    case 1:
        return rgb(0, 0, 0); // desktop
    case 2:
        return rgb(153, 180, 209); // active caption
    case 3:
        return rgb(191, 205, 219); // inactive caption
    case 4:
        return rgb(240, 240, 240); // menu
    case 5:
        return rgb(255, 255, 255); // window
    case 6:
        return rgb(100, 100, 100); // window frame
    case 7:
        return rgb(0, 0, 0); // menu text
    case 8:
        return rgb(0, 0, 0); // window text
    case 9:
        return rgb(0, 0, 0); // caption text
    case 10:
        return rgb(180, 180, 180); // active border
    case 11:
        return rgb(244, 247, 252); // inactive border
    case 12:
        return rgb(171, 171, 171); // application workspace
    case 13:
        return rgb(0, 120, 215); // highlight
    case 14:
        return rgb(255, 255, 255); // highlight text
    case 15:
        return rgb(240, 240, 240); // button face
    case 16:
        return rgb(160, 160, 160); // button shadow
    case 17:
        return rgb(109, 109, 109); // grey text
    case 18:
        return rgb(0, 0, 0); // button text
    case 19:
        return rgb(0, 0, 0); // inactive caption text
    case 20:
        return rgb(255, 255, 255); // button highlight
    case 21:
        return rgb(105, 105, 105); // 3D dark shadow
    case 22:
        return rgb(227, 227, 227); // 3D light
    case 23:
        return rgb(0, 0, 0); // info text
    case 24:
        return rgb(255, 255, 225); // info background
    case 26:
        return rgb(0, 102, 204); // hot tracking
    case 27:
        return rgb(185, 209, 234); // gradient active caption
    case 28:
        return rgb(215, 228, 242); // gradient inactive caption
    case 29:
        return rgb(0, 120, 215); // menu highlight
    case 30:
        return rgb(240, 240, 240); // menu bar
    default:
        return 0;
    }
}

inline Color ResolveColorValue(Color c) {
    return (c & 0x80000000u) ? SystemColorRgb(c & 0xFFu) : (c & 0x00FFFFFFu);
}

// The Windows-format text a message box copies on Ctrl+C.
inline Text MessageBoxClipboardText(const Text& caption, const Text& text) {
    const Text rule = "---------------------------\r\n";
    return rule + caption + "\r\n" + rule + text + "\r\n" + rule + "OK   \r\n" + rule;
}

} // namespace tk
