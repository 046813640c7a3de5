// State and handler storage that every backend's controls share: the bound
// handlers, the stored style words and flags. The rules themselves (keys,
// focus, docking, colours) live in toolkit/core/.
// It creates no native window and draws nothing; backends derive from it.
#pragma once

#include "toolkit/Toolkit.h"
#include "toolkit/core/Colors.h"
#include "toolkit/core/Docking.h"
#include "toolkit/core/Focus.h"
#include "toolkit/core/Keys.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace tk {

// The backends use the shared rules by their short names.
using core::CollectTabOrder;
using core::ControlTree;
using core::DockLayout;
using core::KeyOrPacket;
using core::KindTakesFocus;
using core::MessageBoxClipboardText;
using core::NextInTabOrder;
using core::ResolveColorValue;
using core::SystemColorRgb;
using core::TabFocusable;

template <class Iface> class ControlCommon : public Iface, public ControlTree {
  public:
    // -- handlers
    const MessageHandler& OnMessage() const noexcept final { return onMessage_; }
    void SetOnMessage(MessageHandler h) noexcept final { onMessage_ = std::move(h); }
    const MouseHandler& OnMouseDown() const noexcept final { return onMouseDown_; }
    void SetOnMouseDown(MouseHandler h) noexcept final { onMouseDown_ = std::move(h); }
    const MouseHandler& OnMouseMove() const noexcept final { return onMouseMove_; }
    void SetOnMouseMove(MouseHandler h) noexcept final { onMouseMove_ = std::move(h); }
    const MouseHandler& OnMouseUp() const noexcept { return onMouseUp_; }
    void SetOnMouseUp(MouseHandler h) noexcept final { onMouseUp_ = std::move(h); }
    const MouseHandler& OnMouseWheel() const noexcept { return onMouseWheel_; }
    void SetOnMouseWheel(MouseHandler h) noexcept final { onMouseWheel_ = std::move(h); }
    const MouseHandler& OnMouseDblClick() const noexcept { return onMouseDblClick_; }
    void SetOnMouseDblClick(MouseHandler h) noexcept final { onMouseDblClick_ = std::move(h); }
    const Notify& OnMouseEnter() const noexcept final { return onMouseEnter_; }
    void SetOnMouseEnter(Notify h) noexcept final { onMouseEnter_ = std::move(h); }
    const Notify& OnMouseLeave() const noexcept final { return onMouseLeave_; }
    void SetOnMouseLeave(Notify h) noexcept final { onMouseLeave_ = std::move(h); }
    const KeyHandler& OnKeyDown() const noexcept final { return onKeyDown_; }
    void SetOnKeyDown(KeyHandler h) noexcept final { onKeyDown_ = std::move(h); }
    const KeyHandler& OnKeyUp() const noexcept final { return onKeyUp_; }
    void SetOnKeyUp(KeyHandler h) noexcept final { onKeyUp_ = std::move(h); }
    const CharHandler& OnChar() const noexcept final { return onChar_; }
    void SetOnChar(CharHandler h) noexcept final { onChar_ = std::move(h); }
    void SetOnDestroy(Notify h) noexcept final { onDestroy_ = std::move(h); }
    void SetOnResize(Notify h) noexcept final { onResize_ = std::move(h); }
    void SetOnShow(Notify h) noexcept final { onShow_ = std::move(h); }
    void SetOnHide(Notify h) noexcept final { onHide_ = std::move(h); }
    const Notify& OnClick() const noexcept final { return onClick_; }
    void SetOnClick(Notify h) noexcept final { onClick_ = std::move(h); }
    const PaintHandler& OnPaint() const noexcept { return onPaint_; }
    void SetOnPaint(PaintHandler h) noexcept final { onPaint_ = std::move(h); }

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
    void SetFocusKeys(std::uint32_t) final {}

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

    // Whether Destroy lets the control hear its hiding first: a shown child
    // destroyed on its own does, as under Win32; a top-level window and the
    // children destroyed with their parent do not.
    bool HidesOnDestroy(bool visible) const {
        return visible && this->GetKind() != Kind::Window && parent_ && parent_->Alive();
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

    MessageHandler onMessage_;
    MouseHandler onMouseDown_, onMouseMove_, onMouseUp_, onMouseWheel_, onMouseDblClick_;
    Notify onMouseEnter_, onMouseLeave_;
    KeyHandler onKeyDown_, onKeyUp_;
    CharHandler onChar_;
    Notify onDestroy_, onResize_, onShow_, onHide_, onClick_;
    PaintHandler onPaint_;
};

// Bounds kept by the toolkit itself (the FLTK controls and the headless
// double): every size and position change goes through Derived::Move(Rect,
// flags), which asks the position-changing handler first and then applies
// what it left with AskPosChanging and TakePosition.
template <class Iface, class Derived> class PlacedControl : public ControlCommon<Iface> {
  public:
    // -- geometry
    // A move or size to what the control has asks nothing, as under Win32.
    void SetPosition(std::int32_t left, std::int32_t top) override {
        if (left == bounds_.left && top == bounds_.top)
            return;
        Self().Move({left, top, left + bounds_.Width(), top + bounds_.Height()}, swp::NoSize);
    }
    void SetSize(std::int32_t width, std::int32_t height) override {
        if (width == 0 && height == 0)
            return;
        const std::int32_t w = width ? width : bounds_.Width();
        const std::int32_t h = height ? height : bounds_.Height();
        if (w == bounds_.Width() && h == bounds_.Height())
            return;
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

    // A new edge moves and sizes the client area: the control hears a move, a
    // size and its resize notification, as after a frame change under Win32.
    void EdgeChanged() {
        Notice(wm::Move, 0, PackXY(bounds_.left, bounds_.top));
        Notice(wm::Size, 0, PackXY(ClientWidth(), ClientHeight()));
        if (this->alive_)
            this->Fire(this->onResize_);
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

    using Placement = core::Placement;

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
        const Placement p = core::Negotiate(bounds_, wp);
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

} // namespace tk
