// The model's control, once for every kind: lifetime, geometry and its
// messages, the setters and focus (the platform's reports: ModelEvents.cpp).
#include "toolkit/model/ModelControl.h"

#include <algorithm>

namespace tk::model {

MBase& ModelOf(const Control& c) {
    Control& m = const_cast<Control&>(c);
    switch (c.GetKind()) {
    case Kind::Window:
        return static_cast<MControl<Window>&>(static_cast<Window&>(m));
    case Kind::Edit:
        return static_cast<MControl<Edit>&>(static_cast<Edit&>(m));
    case Kind::Label:
        return static_cast<MControl<Label>&>(static_cast<Label&>(m));
    case Kind::Button:
        return static_cast<MControl<Button>&>(static_cast<Button&>(m));
    case Kind::PaintBox:
        break;
    }
    return static_cast<MControl<PaintBox>&>(static_cast<PaintBox&>(m));
}

MBase::MBase(ModelBackend& b, Control& self, Control* parent, Kind kind)
    : self_(self), b_(b), parent_(parent), kind_(kind) {}

MBase::~MBase() = default;

void MBase::Store(MessageHandler& slot, MessageHandler&& h) noexcept {
    slot = std::move(h);
}
void MBase::Store(MouseHandler& slot, MouseHandler&& h) noexcept {
    slot = std::move(h);
}
void MBase::Store(KeyHandler& slot, KeyHandler&& h) noexcept {
    slot = std::move(h);
}
void MBase::Store(CharHandler& slot, CharHandler&& h) noexcept {
    slot = std::move(h);
}
void MBase::Store(Notify& slot, Notify&& h) noexcept {
    slot = std::move(h);
}
void MBase::Store(PaintHandler& slot, PaintHandler&& h) noexcept {
    slot = std::move(h);
}

void MBase::Attach(std::uint32_t id) {
    // Linked into the parent only once the kind's constructor is done: a
    // control that failed to construct is never among its parent's children.
    if (ControlTree* p = ControlTree::Of(parent_)) {
        p->children.push_back(&self_);
        p->tabList.push_back(&self_);
    }
    Fill();
    peer::PeerInit init;
    init.kind = kind_;
    init.events = this;
    init.state = &state_;
    init.id = id;
    if (parent_ && kind_ != Kind::Window)
        init.parent = b_.PeerOf(*parent_);
    else if (parent_)
        init.owner = b_.PeerOf(*parent_);
    peer_ = b_.Platform().NewPeer(init);
}

// ---------------------------------------------------------------------------
// Lifetime

Handle MBase::GetHandle() {
    if (!alive_)
        return 0;
    if (!created_) {
        created_ = true;
        b_.Native([&] { peer_->Realize(); });
    }
    return b_.HandleOf(self_);
}

void MBase::CreateStep() {
    if (!alive_)
        return;
    GetHandle();
    for (Control* c : children)
        if (c->GetKind() != Kind::Window)
            c->CreateStep();
}

void MBase::Destroy() {
    if (!alive_)
        return;
    // A shown child destroyed on its own hears its hiding first, as under
    // Win32; a window and the children going with their parent do not.
    if (visible_ && kind_ != Kind::Window && parent_ && parent_->Alive())
        Fire(onHide_);
    if (!alive_)
        return;
    Departing();
    alive_ = false;
    visible_ = false;
    // What the platform reports while its windows go reaches the caller
    // once everything is gone.
    b_.Native([&] {
        peer_->Destroy();
        b_.Forget(&self_);
        if (ControlTree* p = ControlTree::Of(parent_))
            std::erase(p->tabList, &self_);
        Fire(onDestroy_);
        for (Control* c : children)
            c->Destroy();
    });
    peer_.reset();
}

// ---------------------------------------------------------------------------
// Geometry. A move or size to what the control has asks nothing.

void MBase::SetPosition(std::int32_t left, std::int32_t top) {
    if (left == bounds_.left && top == bounds_.top)
        return;
    Move({left, top, left + bounds_.Width(), top + bounds_.Height()}, swp::NoSize);
}

void MBase::SetSize(std::int32_t width, std::int32_t height) {
    const std::int32_t w = width ? width : bounds_.Width();
    const std::int32_t h = height ? height : bounds_.Height();
    if (w == bounds_.Width() && h == bounds_.Height())
        return;
    Move({bounds_.left, bounds_.top, bounds_.left + w, bounds_.top + h}, swp::NoMove);
}

void MBase::SetClientSize(std::int32_t width, std::int32_t height) {
    const Rect in = Insets();
    SetSize(width ? width + in.left + in.right : 0, height ? height + in.top + in.bottom : 0);
}

std::int32_t MBase::ClientWidth() const {
    const Rect in = Insets();
    return std::max(0, bounds_.Width() - in.left - in.right);
}

std::int32_t MBase::ClientHeight() const {
    const Rect in = Insets();
    return std::max(0, bounds_.Height() - in.top - in.bottom);
}

void MBase::ClientToScreen(std::int32_t& x, std::int32_t& y) const {
    const Rect in = Insets();
    std::int32_t ox = bounds_.left + in.left, oy = bounds_.top + in.top;
    if (kind_ == Kind::Window) {
        if (peer_)
            peer_->ClientOrigin(ox, oy);
        x += ox, y += oy;
        return;
    }
    x += ox, y += oy;
    if (parent_)
        parent_->ClientToScreen(x, y);
}

void MBase::SetDock(Dock dock) {
    if (!alive_ || dock == dock_)
        return;
    dock_ = dock;
    // Windows and paint boxes lay out their docked children.
    if (parent_ && (parent_->GetKind() == Kind::Window || parent_->GetKind() == Kind::PaintBox))
        ModelOf(*parent_).Relayout();
}

void MBase::BringToTop() {
    if (!alive_)
        return;
    if (ControlTree* p = ControlTree::Of(parent_)) {
        auto& kids = p->children;
        std::erase(kids, &self_);
        kids.push_back(&self_);
    }
    b_.Native([&] { peer_->Raise(); });
}

void MBase::Relayout() {
    for (auto& [c, r] : core::DockLayout(children, ClientWidth(), ClientHeight())) {
        if (c->Bounds() == r)
            continue;
        c->SetPosition(r.left, r.top);
        c->SetSize(r.Width(), r.Height());
    }
}

void MBase::Move(const Rect& want, std::uint32_t flags) {
    if (alive_)
        Place(want, flags, true);
}

void MBase::Place(const Rect& want, std::uint32_t flags, bool show) {
    WindowPos wp{want.left, want.top, want.Width(), want.Height(), flags};
    Message m{wm::WindowPosChanging, 0, 0, &wp};
    std::intptr_t result = 0;
    DispatchRaw(m, result);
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
        Fire(onResize_);
        Relayout();
    }
}

// ---------------------------------------------------------------------------
// Look, font and text

void MBase::SetColor(Color color) {
    Set(color_, color, peer::aspect::Colors);
}

void MBase::SetCtl3D(bool on) {
    if (!alive_ || on == ctl3d_)
        return;
    ctl3d_ = on, border_ = !on; // off: a single-line border instead
    exStyle_ = on ? exStyle_ | wsx::ClientEdge : exStyle_ & ~wsx::ClientEdge;
    Apply(peer::aspect::Edge);
    // The new edge moves and sizes the client area, as after a frame change.
    Notice(wm::Move, 0, PackXY(bounds_.left, bounds_.top));
    Notice(wm::Size, 0, PackXY(ClientWidth(), ClientHeight()));
    if (alive_)
        Fire(onResize_);
}

void MBase::SetTransparent(bool on) {
    Set(transparent_, on, peer::aspect::Colors);
}

void MBase::SetCursor(std::uintptr_t id) {
    Set(cursor_, core::IsSystemCursor(id) ? id : cursor::Default, peer::aspect::Cursor);
}

void MBase::SetStyle(std::uint32_t style) {
    if (!alive_)
        return;
    tabStop_ = (style & ws::TabStop) != 0 && kind_ != Kind::Window;
    Set(style_, style, peer::aspect::Edge);
}

void MBase::SetExStyle(std::uint32_t exStyle) {
    if (!alive_)
        return;
    ctl3d_ = (exStyle & wsx::ClientEdge) != 0;
    border_ = border_ && !ctl3d_;
    Set(exStyle_, exStyle, peer::aspect::Edge);
}

void MBase::Invalidate() {
    if (alive_)
        b_.Native([&] { peer_->Invalidate(); });
}

void MBase::CopyFontFrom(const Control& other) {
    if (Set(font_, other.Font(), peer::aspect::Font | peer::aspect::Colors))
        FontChanged();
}

void MBase::SetFontColor(Color color) {
    Set(font_.color, color, peer::aspect::Colors);
}

void MBase::SetFontStyle(std::uint8_t style) {
    if (Set(font_.style, style, peer::aspect::Font))
        FontChanged();
}

void MBase::SetFontName(const Text& name) {
    if (Set(font_.name, name, peer::aspect::Font))
        FontChanged();
}

void MBase::SetFontHeight(std::int32_t height) {
    if (Set(font_.height, height, peer::aspect::Font))
        FontChanged();
}

void MBase::SetFontCharset(std::uint8_t charset) {
    Set(font_.charset, charset, peer::aspect::Font);
}

// Stored, shown, then the kind's reaction (an edit's change notice).
void MBase::SetText(const Text& text) {
    if (!alive_)
        return;
    text_ = text;
    Apply(peer::aspect::Text);
    TextChanged();
}

void MBase::Apply(std::uint32_t aspects) {
    if (!alive_ || !peer_)
        return;
    Fill();
    b_.Native([&] { peer_->Apply(aspects); });
}

void MBase::Fill() {
    state_.kind = kind_;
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

// ---------------------------------------------------------------------------
// State and focus

void MBase::SetVisible(bool visible) {
    if (!alive_ || visible == visible_)
        return;
    visible_ = visible;
    Apply(peer::aspect::Visible);
    if (visible) {
        Fire(onShow_);
        Shown();
    } else {
        if (Contains(b_.FocusedControl()))
            b_.SetFocusTo(nullptr);
        Fire(onHide_);
    }
}

void MBase::SetEnabled(bool enabled) {
    if (!Set(enabled_, enabled, peer::aspect::Enabled))
        return;
    if (!enabled && Contains(b_.FocusedControl()))
        b_.SetFocusTo(nullptr);
}

void MBase::SetTabStop(bool on) {
    if (!alive_)
        return;
    tabStop_ = on;
    if (kind_ != Kind::Window)
        style_ = on ? style_ | ws::TabStop : style_ & ~ws::TabStop;
}

std::int32_t MBase::TabOrder() const {
    ControlTree* p = ControlTree::Of(parent_);
    if (!p)
        return 0;
    auto it = std::find(p->tabList.begin(), p->tabList.end(), &self_);
    return it == p->tabList.end() ? -1 : static_cast<std::int32_t>(it - p->tabList.begin());
}

void MBase::SetTabOrder(std::int32_t order) {
    ControlTree* p = ControlTree::Of(parent_);
    if (!p)
        return;
    auto& list = p->tabList;
    std::erase(list, &self_);
    auto pos = std::clamp<std::int32_t>(order, 0, static_cast<std::int32_t>(list.size()));
    list.insert(list.begin() + pos, &self_);
}

void MBase::SetFocus() {
    if (alive_ && enabled_ && core::KindTakesFocus(kind_))
        b_.SetFocusTo(&self_);
}

bool MBase::Focused() const {
    return alive_ && b_.FocusedControl() == &self_;
}

void MBase::CaptureMouse() {
    if (alive_)
        b_.SetCapture(&self_);
}

void MBase::ReleaseMouse() {
    if (b_.Captured() == &self_)
        b_.SetCapture(nullptr);
}

// ---------------------------------------------------------------------------
// Messages: the raw handler first, then the model's own handling

std::intptr_t MBase::Send(std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam) {
    if (!alive_)
        return 0;
    Message m{id, wParam, lParam, nullptr};
    std::intptr_t result = 0;
    if (!DispatchRaw(m, result))
        DefaultHandling(m, result);
    return result;
}

void MBase::Notice(std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam) {
    Message m{id, wParam, lParam, nullptr};
    std::intptr_t result = 0;
    DispatchRaw(m, result);
}

bool MBase::DispatchRaw(Message& msg, std::intptr_t& result) {
    if (!onMessage_)
        return false;
    MessageHandler h = onMessage_;
    return h(self_, msg, result);
}

bool MBase::Contains(const Control* c) const {
    for (; c; c = c->Parent())
        if (c == &self_)
            return true;
    return false;
}

} // namespace tk::model
