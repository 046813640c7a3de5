// What every kind of control is in the model: its stored state, its place in
// the tree, the Windows-shaped messages around moves, sizes and focus, and the
// platform's reports (peer::Events) turned into the program's handlers. Every
// native effect is one call on the control's peer; nothing here draws.
#pragma once

#include "toolkit/model/Docking.h"
#include "toolkit/model/Focus.h"
#include "toolkit/model/Ids.h"
#include "toolkit/model/Keys.h"
#include "toolkit/model/ModelBackend.h"
#include "toolkit/model/ModelHandlers.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace tk::model {

template <class Iface>
class MControl : public Handlers<Iface>, public core::ControlTree, public peer::Events {
  public:
    MControl(ModelBackend& b, Control* parent) : b_(b), parent_(parent) {
        if (ControlTree* p = ControlTree::Of(parent_)) {
            p->children.push_back(this);
            p->tabList.push_back(this);
        }
    }
    ~MControl() override = default;

    // Creates the native side once the kind set its defaults.
    void Attach(std::uint32_t id) {
        Fill();
        peer::PeerInit init;
        init.kind = this->GetKind();
        init.events = this;
        init.state = &state_;
        init.id = id;
        if (parent_ && this->GetKind() != Kind::Window)
            init.parent = b_.PeerOf(*parent_);
        else if (parent_)
            init.owner = b_.PeerOf(*parent_);
        peer_ = b_.Platform().NewPeer(init);
    }
    peer::ControlPeer* Peer() const { return peer_.get(); }
    bool Created() const { return created_; }

    // --- tree and lifetime
    Backend& Owner() const override { return b_; }
    Control* Parent() const final { return parent_; }
    std::vector<Control*> Children() const final { return children; }
    bool Alive() const final { return alive_; }

    Handle GetHandle() override {
        if (!alive_)
            return 0;
        if (!created_) {
            created_ = true;
            b_.Native([&] { peer_->Realize(); });
        }
        return b_.HandleOf(*this);
    }
    void CreateStep() override {
        if (!alive_)
            return;
        GetHandle();
        for (Control* c : children)
            if (c->GetKind() != Kind::Window)
                c->CreateStep();
    }
    void Destroy() override {
        if (!alive_)
            return;
        // A shown child destroyed on its own hears its hiding first, as under
        // Win32; a window and the children going with their parent do not.
        if (visible_ && this->GetKind() != Kind::Window && parent_ && parent_->Alive())
            this->Fire(this->onHide_);
        if (!alive_)
            return;
        Departing();
        alive_ = false;
        visible_ = false;
        // What the platform reports while its windows go reaches the caller
        // once everything is gone.
        b_.Native([&] {
            peer_->Destroy();
            b_.Forget(this);
            if (ControlTree* p = ControlTree::Of(parent_))
                std::erase(p->tabList, static_cast<Control*>(this));
            this->Fire(this->onDestroy_);
            for (Control* c : children)
                c->Destroy();
        });
        peer_.reset();
    }

    // --- geometry. A move or size to what the control has asks nothing.
    void SetPosition(std::int32_t left, std::int32_t top) override {
        if (left == bounds_.left && top == bounds_.top)
            return;
        Move({left, top, left + bounds_.Width(), top + bounds_.Height()}, swp::NoSize);
    }
    void SetSize(std::int32_t width, std::int32_t height) override {
        const std::int32_t w = width ? width : bounds_.Width();
        const std::int32_t h = height ? height : bounds_.Height();
        if (w == bounds_.Width() && h == bounds_.Height())
            return;
        Move({bounds_.left, bounds_.top, bounds_.left + w, bounds_.top + h}, swp::NoMove);
    }
    Rect Bounds() const override { return bounds_; }
    void SetClientSize(std::int32_t width, std::int32_t height) override {
        const Rect in = Insets();
        SetSize(width ? width + in.left + in.right : 0, height ? height + in.top + in.bottom : 0);
    }
    std::int32_t ClientWidth() const override {
        const Rect in = Insets();
        return std::max(0, bounds_.Width() - in.left - in.right);
    }
    std::int32_t ClientHeight() const override {
        const Rect in = Insets();
        return std::max(0, bounds_.Height() - in.top - in.bottom);
    }
    void ClientToScreen(std::int32_t& x, std::int32_t& y) const override {
        const Rect in = Insets();
        std::int32_t ox = bounds_.left + in.left, oy = bounds_.top + in.top;
        if (this->GetKind() == Kind::Window) {
            if (peer_)
                peer_->ClientOrigin(ox, oy);
            x += ox, y += oy;
            return;
        }
        x += ox, y += oy;
        if (parent_)
            parent_->ClientToScreen(x, y);
    }
    void SetDock(Dock dock) override {
        if (!alive_ || dock == dock_)
            return;
        dock_ = dock;
        if (auto* p = dynamic_cast<MControl<Window>*>(parent_))
            p->Relayout();
        else if (auto* q = dynamic_cast<MControl<PaintBox>*>(parent_))
            q->Relayout();
    }
    Dock GetDock() const final { return dock_; }
    void BringToTop() override {
        if (!alive_)
            return;
        if (ControlTree* p = ControlTree::Of(parent_)) {
            auto& kids = p->children;
            std::erase(kids, static_cast<Control*>(this));
            kids.push_back(this);
        }
        b_.Native([&] { peer_->Raise(); });
    }

    // --- look
    void SetColor(Color color) override { Set(color_, color, peer::aspect::Colors); }
    Color GetColor() const final { return color_; }
    void SetCtl3D(bool on) override {
        if (!alive_ || on == ctl3d_)
            return;
        ctl3d_ = on, border_ = !on; // off: a single-line border instead
        exStyle_ = on ? exStyle_ | wsx::ClientEdge : exStyle_ & ~wsx::ClientEdge;
        Apply(peer::aspect::Edge);
        // The new edge moves and sizes the client area, as after a frame change.
        Notice(wm::Move, 0, PackXY(bounds_.left, bounds_.top));
        Notice(wm::Size, 0, PackXY(ClientWidth(), ClientHeight()));
        if (alive_)
            this->Fire(this->onResize_);
    }
    bool Ctl3D() const final { return ctl3d_; }
    void SetTransparent(bool on) override { Set(transparent_, on, peer::aspect::Colors); }
    bool Transparent() const final { return transparent_; }
    void SetCursor(std::uintptr_t id) override {
        Set(cursor_, core::IsSystemCursor(id) ? id : cursor::Default, peer::aspect::Cursor);
    }
    std::uintptr_t Cursor() const final { return cursor_; }
    std::uint32_t Style() const final { return style_; }
    void SetStyle(std::uint32_t style) override {
        if (!alive_)
            return;
        tabStop_ = (style & ws::TabStop) != 0 && this->GetKind() != Kind::Window;
        Set(style_, style, peer::aspect::Edge);
    }
    std::uint32_t ExStyle() const final { return exStyle_; }
    void SetExStyle(std::uint32_t exStyle) override {
        if (!alive_)
            return;
        ctl3d_ = (exStyle & wsx::ClientEdge) != 0;
        border_ = border_ && !ctl3d_;
        Set(exStyle_, exStyle, peer::aspect::Edge);
    }
    void Invalidate() override {
        if (alive_)
            b_.Native([&] { peer_->Invalidate(); });
    }

    // --- font
    FontSpec Font() const final { return font_; }
    void CopyFontFrom(const Control& other) override {
        if (Set(font_, other.Font(), peer::aspect::Font | peer::aspect::Colors))
            FontChanged();
    }
    void SetFontColor(Color color) override { Set(font_.color, color, peer::aspect::Colors); }
    void SetFontStyle(std::uint8_t style) override {
        if (Set(font_.style, style, peer::aspect::Font))
            FontChanged();
    }
    void SetFontName(const Text& name) override {
        if (Set(font_.name, name, peer::aspect::Font))
            FontChanged();
    }
    void SetFontHeight(std::int32_t height) override {
        if (Set(font_.height, height, peer::aspect::Font))
            FontChanged();
    }
    void SetFontCharset(std::uint8_t charset) override {
        Set(font_.charset, charset, peer::aspect::Font);
    }

    // --- text: stored, shown, then the kind's reaction (an edit's change notice)
    void SetText(const Text& text) override {
        if (!alive_)
            return;
        text_ = text;
        Apply(peer::aspect::Text);
        TextChanged();
    }
    Text GetText() const override { return text_; }

    // --- state
    void SetVisible(bool visible) override {
        if (!alive_ || visible == visible_)
            return;
        visible_ = visible;
        Apply(peer::aspect::Visible);
        if (visible) {
            this->Fire(this->onShow_);
            Shown();
        } else {
            if (Contains(b_.FocusedControl()))
                b_.SetFocusTo(nullptr);
            this->Fire(this->onHide_);
        }
    }
    bool Visible() const override { return visible_; }
    void SetEnabled(bool enabled) override {
        if (!Set(enabled_, enabled, peer::aspect::Enabled))
            return;
        if (!enabled && Contains(b_.FocusedControl()))
            b_.SetFocusTo(nullptr);
    }
    bool Enabled() const final { return enabled_; }

    // --- focus
    void SetTabStop(bool on) override {
        if (!alive_)
            return;
        tabStop_ = on;
        if (this->GetKind() != Kind::Window)
            style_ = on ? style_ | ws::TabStop : style_ & ~ws::TabStop;
    }
    bool TabStop() const final { return tabStop_; }
    void SetFocusKeys(std::uint32_t) final {}
    std::int32_t TabOrder() const final {
        ControlTree* p = ControlTree::Of(parent_);
        if (!p)
            return 0;
        auto it =
            std::find(p->tabList.begin(), p->tabList.end(), static_cast<const Control*>(this));
        return it == p->tabList.end() ? -1 : static_cast<std::int32_t>(it - p->tabList.begin());
    }
    void SetTabOrder(std::int32_t order) final {
        ControlTree* p = ControlTree::Of(parent_);
        if (!p)
            return;
        auto& list = p->tabList;
        std::erase(list, static_cast<Control*>(this));
        auto pos = std::clamp<std::int32_t>(order, 0, static_cast<std::int32_t>(list.size()));
        list.insert(list.begin() + pos, this);
    }
    void SetFocus() override {
        if (alive_ && enabled_ && core::KindTakesFocus(this->GetKind()))
            b_.SetFocusTo(this);
    }
    bool Focused() const override { return alive_ && b_.FocusedControl() == this; }
    void CaptureMouse() override {
        if (alive_)
            b_.SetCapture(this);
    }
    void ReleaseMouse() override {
        if (b_.Captured() == this)
            b_.SetCapture(nullptr);
    }

    // --- messages: the raw handler first, then the model's own handling
    std::intptr_t Send(std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam) override {
        if (!alive_)
            return 0;
        Message m{id, wParam, lParam, nullptr};
        std::intptr_t result = 0;
        if (!this->DispatchRaw(m, result))
            DefaultHandling(m, result);
        return result;
    }
    // Raw handler only, for notifications without default handling.
    void Notice(std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam) {
        Message m{id, wParam, lParam, nullptr};
        std::intptr_t result = 0;
        this->DispatchRaw(m, result);
    }
    bool Contains(const Control* c) const {
        for (; c; c = c->Parent())
            if (c == this)
                return true;
        return false;
    }
    void FireClick() { this->Fire(this->onClick_); }

    // Places the docked children again inside the current client area.
    void Relayout() {
        for (auto& [c, r] : core::DockLayout(children, ClientWidth(), ClientHeight())) {
            if (c->Bounds() == r)
                continue;
            c->SetPosition(r.left, r.top);
            c->SetSize(r.Width(), r.Height());
        }
    }

    // --- peer::Events: what the platform reports, each run under the guard
    void MouseDown(const MouseData& m) override { Mouse(this->onMouseDown_, m); }
    void MouseUp(const MouseData& m) override { Mouse(this->onMouseUp_, m); }
    void MouseMove(const MouseData& m) override { Mouse(this->onMouseMove_, m); }
    void MouseWheel(const MouseData& m) override { Mouse(this->onMouseWheel_, m); }
    void MouseDblClick(const MouseData& m) override { Mouse(this->onMouseDblClick_, m); }
    void MouseEnter() override {
        Run([&] { this->Fire(this->onMouseEnter_); });
    }
    void MouseLeave() override {
        Run([&] { this->Fire(this->onMouseLeave_); });
    }
    void Clicked() override {
        Run([&] {
            if (enabled_)
                FireClick();
        });
    }
    peer::KeyLeft KeyDown(std::int32_t key, char ch, std::uint32_t shift) override;
    peer::KeyLeft KeyPressed(std::int32_t key, std::uint32_t shift) override;
    peer::KeyLeft CharTyped(char ch, std::uint32_t shift) override;
    void KeyUp(std::int32_t key, std::uint32_t shift) override {
        Run([&] {
            std::int32_t k = key;
            if (this->onKeyUp_)
                KeyHandler(this->onKeyUp_)(*this, k, shift);
        });
    }
    void FocusIn() override {
        Run([&] {
            if (enabled_ && core::KindTakesFocus(this->GetKind()))
                b_.SetFocusTo(this, false);
        });
    }
    void FocusOut() override {
        Run([&] {
            if (b_.FocusedControl() == this)
                b_.SetFocusTo(nullptr, false);
        });
    }
    void Activated(bool active, bool byClick) override {
        Run([&] { Activation(active, byClick); });
    }
    void CloseRequested() override {
        Run([&] { Send(wm::Close, 0, 0); });
    }
    bool SessionEnding() override { return b_.QueryShutdown(); }
    void SessionEnded() override {
        b_.Guard([&] { b_.App().Terminate(); });
    }
    Rect PlacedByPlatform(const Rect& want) override {
        b_.Guard([&] {
            if (!alive_)
                return;
            std::uint32_t flags = 0;
            if (want.left == bounds_.left && want.top == bounds_.top)
                flags |= swp::NoMove;
            if (want.Width() == bounds_.Width() && want.Height() == bounds_.Height())
                flags |= swp::NoSize;
            if (flags != (swp::NoMove | swp::NoSize))
                Place(want, flags, false);
        });
        return bounds_;
    }
    void InsetsChanged() override {
        Run([&] { Relayout(); });
    }
    void TextEdited() override {
        Run([&] { Edited(); });
    }
    void Pasted(const Text& text) override {
        Run([&] { PastedText(text); });
    }
    void Paint(Canvas& canvas) override;

  protected:
    // The kinds' own reactions.
    virtual void DefaultHandling(Message&, std::intptr_t&) {}
    virtual void TextChanged() {}
    virtual void FontChanged() {}
    virtual void Shown() {}
    virtual void Departing() {}
    virtual void Activation(bool, bool) {}
    virtual void Edited() {}
    virtual void PastedText(const Text&) {}
    // What the kind does with a key its handlers left: answers what is left
    // for the native control.
    virtual peer::KeyLeft OwnKey(const core::KeyRoute& r) {
        return {true, r.key, r.ch, r.charReplaced};
    }
    // Whether OwnKey takes this key itself rather than leaving it native.
    virtual bool ClaimsKey(std::int32_t) const { return false; }

    Rect Insets() const { return peer_ ? peer_->FrameInsets() : Rect{}; }

    // The setters' common step: nothing on a destroyed control or for the
    // value it has; otherwise stored and shown. Answers whether it changed.
    template <class T, class V> bool Set(T& field, V&& value, std::uint32_t aspects) {
        if (!alive_ || field == value)
            return false;
        field = std::forward<V>(value);
        Apply(aspects);
        return true;
    }
    void Apply(std::uint32_t aspects) {
        if (!alive_ || !peer_)
            return;
        Fill();
        b_.Native([&] { peer_->Apply(aspects); });
    }
    // The peer's view of the state, colours resolved.
    void Fill() {
        state_.kind = this->GetKind();
        state_.bounds = bounds_;
        state_.text = text_;
        state_.font = font_;
        state_.font.color = b_.ResolveColor(font_.color);
        state_.back = b_.ResolveColor(color_);
        state_.transparent = transparent_;
        state_.style = style_;
        state_.exStyle = exStyle_;
        state_.visible = visible_;
        state_.enabled = enabled_;
        state_.cursor = cursor_;
        state_.layered = (exStyle_ & wsx::Layered) != 0;
        state_.border = border_;
        FillKind(state_);
    }
    virtual void FillKind(peer::State&) const {}

    // Every size and position change: the position-changing handler may
    // change or veto it; then the peer shows it (unless the platform placed
    // it itself), and the control hears the move before the size.
    void Move(const Rect& want, std::uint32_t flags) {
        if (alive_)
            Place(want, flags, true);
    }
    void Place(const Rect& want, std::uint32_t flags, bool show) {
        WindowPos wp{want.left, want.top, want.Width(), want.Height(), flags};
        Message m{wm::WindowPosChanging, 0, 0, &wp};
        std::intptr_t result = 0;
        this->DispatchRaw(m, result);
        if (!alive_)
            return;
        const core::Placement p = core::Negotiate(bounds_, wp);
        bounds_ = p.bounds;
        if (show && (p.moved || p.sized))
            Apply(peer::aspect::Place);
        if (p.moved)
            Notice(wm::Move, 0, PackXY(bounds_.left, bounds_.top));
        if (p.sized) {
            Notice(wm::Size, 0, PackXY(ClientWidth(), ClientHeight()));
            this->Fire(this->onResize_);
            Relayout();
        }
    }

    template <class Fn> void Run(Fn&& fn) {
        b_.Guard([&] {
            if (alive_)
                fn();
        });
    }
    void Mouse(const MouseHandler& h, const MouseData& m) {
        Run([&] { this->Fire(h, m); });
    }

    ModelBackend& b_;
    Control* parent_ = nullptr;
    std::unique_ptr<peer::ControlPeer> peer_;
    peer::State state_;
    bool alive_ = true;
    bool created_ = false;
    Rect bounds_;
    Text text_;
    bool visible_ = true;
    Dock dock_ = Dock::Off;
    Color color_ = sys::BtnFace;
    bool ctl3d_ = false, border_ = false;
    bool transparent_ = false;
    std::uintptr_t cursor_ = 0;
    std::uint32_t style_ = 0;
    std::uint32_t exStyle_ = 0;
    FontSpec font_;
    bool enabled_ = true;
    bool tabStop_ = false;
    // Between KeyPressed and CharTyped: the key, and whether a window key acted.
    std::int32_t pendingKey_ = 0;
    bool pendingActed_ = false;
};

} // namespace tk::model
