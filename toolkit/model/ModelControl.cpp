// The model's control, once for every kind: lifetime, geometry and its
// messages, the setters and focus (the platform's reports: ModelEvents.cpp).
#include "toolkit/model/Model.h"

#include <algorithm>

namespace tk {

namespace aspect = peer::aspect;

Control::Control(Backend& owner, Control* parent, Kind kind)
    : n_(std::make_unique<model::Node>(model::Hub::Of(owner), *this)), parent_(parent),
      kind_(kind) {}

Control::~Control() = default;

Backend& Control::Owner() const {
    return n_->b_.Toolkit();
}

std::vector<Control*> Control::Children() const {
    return n_->tree_.children;
}

// ---------------------------------------------------------------------------
// Lifetime

Handle Control::GetHandle() {
    if (!alive_)
        return 0;
    if (!n_->created_) {
        n_->created_ = true;
        n_->b_.Native([&] { n_->peer_->Realize(); });
    }
    return n_->b_.HandleOf(*this);
}

void Control::CreateStep() {
    if (!alive_)
        return;
    GetHandle();
    for (Control* c : n_->tree_.children)
        if (c->GetKind() != Kind::Window)
            c->CreateStep();
}

void Control::Destroy() {
    if (!alive_)
        return;
    // A shown child destroyed on its own hears its hiding first, as under
    // Win32; a window and the children going with their parent do not.
    if (visible_ && kind_ != Kind::Window && parent_ && parent_->Alive())
        Fire(onHide_);
    if (!alive_)
        return;
    // An edit keeps the text its native box had.
    if (kind_ == Kind::Edit)
        text_ = n_->peer_->ReadText();
    alive_ = false;
    visible_ = false;
    // What the platform reports while its windows go reaches the caller
    // once everything is gone.
    n_->b_.Native([&] {
        n_->peer_->Destroy();
        n_->b_.Forget(this);
        if (core::ControlTree* p = core::ControlTree::Of(parent_))
            std::erase(p->tabList, this);
        Fire(onDestroy_);
        for (Control* c : n_->tree_.children)
            c->Destroy();
    });
    n_->peer_.reset();
}

// ---------------------------------------------------------------------------
// Geometry. A move or size to what the control has asks nothing.

void Control::SetPosition(std::int32_t left, std::int32_t top) {
    if (left == bounds_.left && top == bounds_.top)
        return;
    if (alive_)
        Place({left, top, left + bounds_.Width(), top + bounds_.Height()}, swp::NoSize, true);
}

void Control::SetSize(std::int32_t width, std::int32_t height) {
    const std::int32_t w = width ? width : bounds_.Width();
    const std::int32_t h = height ? height : bounds_.Height();
    if (w == bounds_.Width() && h == bounds_.Height())
        return;
    if (alive_)
        Place({bounds_.left, bounds_.top, bounds_.left + w, bounds_.top + h}, swp::NoMove, true);
}

void Control::SetClientSize(std::int32_t width, std::int32_t height) {
    const Rect in = Insets();
    SetSize(width ? width + in.left + in.right : 0, height ? height + in.top + in.bottom : 0);
}

std::int32_t Control::ClientWidth() const {
    const Rect in = Insets();
    return std::max(0, bounds_.Width() - in.left - in.right);
}

std::int32_t Control::ClientHeight() const {
    const Rect in = Insets();
    return std::max(0, bounds_.Height() - in.top - in.bottom);
}

void Control::ClientToScreen(std::int32_t& x, std::int32_t& y) const {
    const Rect in = Insets();
    std::int32_t ox = bounds_.left + in.left, oy = bounds_.top + in.top;
    if (kind_ == Kind::Window) {
        if (n_->peer_)
            n_->peer_->ClientOrigin(ox, oy);
        x += ox, y += oy;
        return;
    }
    x += ox, y += oy;
    if (parent_)
        parent_->ClientToScreen(x, y);
}

void Control::SetDock(Dock dock) {
    if (!alive_ || dock == dock_)
        return;
    dock_ = dock;
    // Windows and paint boxes lay out their docked children.
    if (parent_ && (parent_->GetKind() == Kind::Window || parent_->GetKind() == Kind::PaintBox))
        parent_->Relayout();
}

void Control::BringToTop() {
    if (!alive_)
        return;
    if (core::ControlTree* p = core::ControlTree::Of(parent_)) {
        auto& kids = p->children;
        std::erase(kids, this);
        kids.push_back(this);
    }
    n_->b_.Native([&] { n_->peer_->Raise(); });
}

void Control::Relayout() {
    for (auto& [c, r] : core::DockLayout(n_->tree_.children, ClientWidth(), ClientHeight())) {
        if (c->Bounds() == r)
            continue;
        c->SetPosition(r.left, r.top);
        c->SetSize(r.Width(), r.Height());
    }
}

void Control::Place(const Rect& want, std::uint32_t flags, bool show) {
    WindowPos wp{want.left, want.top, want.Width(), want.Height(), flags};
    Message m{wm::WindowPosChanging, 0, 0, &wp};
    std::intptr_t result = 0;
    DispatchRaw(m, result);
    if (!alive_)
        return;
    const core::Placement p = core::Negotiate(bounds_, wp);
    bounds_ = p.bounds;
    if (show && (p.moved || p.sized))
        Apply(aspect::Place);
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

void Control::SetColor(Color color) {
    Set(color_, color, aspect::Colors);
}

void Control::SetCtl3D(bool on) {
    if (!alive_ || on == ctl3d_)
        return;
    ctl3d_ = on, border_ = !on; // off: a single-line border instead
    exStyle_ = on ? exStyle_ | wsx::ClientEdge : exStyle_ & ~wsx::ClientEdge;
    Apply(aspect::Edge);
    // The new edge moves and sizes the client area, as after a frame change.
    Notice(wm::Move, 0, PackXY(bounds_.left, bounds_.top));
    Notice(wm::Size, 0, PackXY(ClientWidth(), ClientHeight()));
    if (alive_)
        Fire(onResize_);
}

void Control::SetTransparent(bool on) {
    Set(transparent_, on, aspect::Colors);
}

void Control::SetCursor(std::uintptr_t id) {
    Set(cursor_, core::IsSystemCursor(id) ? id : cursor::Default, aspect::Cursor);
}

void Control::SetStyle(std::uint32_t style) {
    if (!alive_)
        return;
    tabStop_ = (style & ws::TabStop) != 0 && kind_ != Kind::Window;
    Set(style_, style, aspect::Edge);
}

void Control::SetExStyle(std::uint32_t exStyle) {
    if (!alive_)
        return;
    ctl3d_ = (exStyle & wsx::ClientEdge) != 0;
    border_ = border_ && !ctl3d_;
    Set(exStyle_, exStyle, aspect::Edge);
}

void Control::Invalidate() {
    if (alive_)
        n_->b_.Native([&] { n_->peer_->Invalidate(); });
}

void Control::CopyFontFrom(const Control& other) {
    if (Set(font_, other.Font(), aspect::Font | aspect::Colors))
        FontChanged();
}

void Control::SetFontColor(Color color) {
    Set(font_.color, color, aspect::Colors);
}

void Control::SetFontStyle(std::uint8_t style) {
    if (Set(font_.style, style, aspect::Font))
        FontChanged();
}

void Control::SetFontName(const Text& name) {
    if (Set(font_.name, name, aspect::Font))
        FontChanged();
}

void Control::SetFontHeight(std::int32_t height) {
    if (Set(font_.height, height, aspect::Font))
        FontChanged();
}

void Control::SetFontCharset(std::uint8_t charset) {
    Set(font_.charset, charset, aspect::Font);
}

// Stored, shown, then the kind's reaction (an edit's change notice).
void Control::SetText(const Text& text) {
    if (!alive_)
        return;
    text_ = text;
    Apply(aspect::Text);
    TextChanged();
}

// An edit's text is its native box's, which the user types into.
Text Control::GetText() const {
    return kind_ == Kind::Edit && alive_ ? n_->peer_->ReadText() : text_;
}

void Control::Apply(std::uint32_t aspects) {
    if (!alive_ || !n_->peer_)
        return;
    n_->Fill();
    n_->b_.Native([&] { n_->peer_->Apply(aspects); });
}

// ---------------------------------------------------------------------------
// State and focus

void Control::SetVisible(bool visible) {
    // The platform may report a window's activation while it shows the
    // window; the model activates it itself after OnShow, as the other
    // platforms do.
    struct Showing {
        model::Node& n;
        bool hidden;
        ~Showing() {
            n.showing_ = false;
            if (hidden)
                n.active_ = false;
        }
    } showing{*n_, !visible};
    n_->showing_ = visible && kind_ == Kind::Window;
    if (!alive_ || visible == visible_)
        return;
    visible_ = visible;
    Apply(aspect::Visible);
    if (visible) {
        Fire(onShow_);
        Shown();
    } else {
        if (Contains(n_->b_.Focused()))
            n_->b_.SetFocusTo(nullptr);
        Fire(onHide_);
    }
}

void Control::SetEnabled(bool enabled) {
    if (!Set(enabled_, enabled, aspect::Enabled))
        return;
    if (!enabled && Contains(n_->b_.Focused()))
        n_->b_.SetFocusTo(nullptr);
}

void Control::SetTabStop(bool on) {
    if (!alive_)
        return;
    tabStop_ = on;
    if (kind_ != Kind::Window)
        style_ = on ? style_ | ws::TabStop : style_ & ~ws::TabStop;
}

std::int32_t Control::TabOrder() const {
    core::ControlTree* p = core::ControlTree::Of(parent_);
    if (!p)
        return 0;
    auto it = std::find(p->tabList.begin(), p->tabList.end(), this);
    return it == p->tabList.end() ? -1 : static_cast<std::int32_t>(it - p->tabList.begin());
}

void Control::SetTabOrder(std::int32_t order) {
    core::ControlTree* p = core::ControlTree::Of(parent_);
    if (!p)
        return;
    auto& list = p->tabList;
    std::erase(list, this);
    auto pos = std::clamp<std::int32_t>(order, 0, static_cast<std::int32_t>(list.size()));
    list.insert(list.begin() + pos, this);
}

void Control::SetFocus() {
    if (alive_ && enabled_ && core::KindTakesFocus(kind_))
        n_->b_.SetFocusTo(this);
}

bool Control::Focused() const {
    return alive_ && n_->b_.Focused() == this;
}

void Control::CaptureMouse() {
    if (alive_)
        n_->b_.SetCapture(this);
}

void Control::ReleaseMouse() {
    if (n_->b_.Captured() == this)
        n_->b_.SetCapture(nullptr);
}

// ---------------------------------------------------------------------------
// Messages: the raw handler first, then the model's own handling

std::intptr_t Control::Send(std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam) {
    if (!alive_)
        return 0;
    Message m{id, wParam, lParam, nullptr};
    std::intptr_t result = 0;
    if (!DispatchRaw(m, result))
        DefaultHandling(m);
    return result;
}

void Control::Notice(std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam) {
    Message m{id, wParam, lParam, nullptr};
    std::intptr_t result = 0;
    DispatchRaw(m, result);
}

bool Control::DispatchRaw(Message& msg, std::intptr_t& result) {
    if (!onMessage_)
        return false;
    MessageHandler h = onMessage_;
    return h(*this, msg, result);
}

Rect Control::Insets() const {
    return n_->peer_ ? n_->peer_->FrameInsets() : Rect{};
}

bool Control::Contains(const Control* c) const {
    for (; c; c = c->Parent())
        if (c == this)
            return true;
    return false;
}

} // namespace tk

namespace tk::model {

Node::~Node() = default;

void Node::Attach(std::uint32_t id) {
    // Linked into the parent only once the kind's defaults are set: a
    // control that failed to construct is never among its parent's children.
    Control* parent = self_.parent_;
    if (core::ControlTree* p = core::ControlTree::Of(parent)) {
        p->children.push_back(&self_);
        p->tabList.push_back(&self_);
    }
    Fill();
    peer::PeerInit init;
    init.kind = self_.kind_;
    init.events = this;
    init.state = &state_;
    init.id = id;
    if (parent && self_.kind_ != Kind::Window)
        init.parent = b_.PeerOf(*parent);
    else if (parent)
        init.owner = b_.PeerOf(*parent);
    peer_ = b_.Platform().NewPeer(init);
}

void Node::Fill() {
    const Control& c = self_;
    const Backend& b = b_.Toolkit();
    state_.kind = c.kind_;
    state_.bounds = c.bounds_;
    state_.text = c.text_;
    state_.font = c.font_;
    state_.font.color = b.ResolveColor(c.font_.color);
    state_.back = b.ResolveColor(c.color_);
    state_.transparent = c.transparent_;
    state_.style = c.style_;
    state_.exStyle = c.exStyle_;
    state_.visible = c.visible_;
    state_.enabled = c.enabled_;
    state_.cursor = c.cursor_;
    state_.layered = (c.exStyle_ & wsx::Layered) != 0;
    state_.border = c.border_;
    state_.align = c.align_;
    state_.passwordChar = c.passwordChar_;
    state_.readOnly = c.readOnly_;
    state_.maxLength = c.maxLength_;
    state_.autoSize = c.autoSize_;
    state_.wordWrap = c.wordWrap_;
    state_.isDefault = c.kind_ == Kind::Button && (c.style_ & ws::DefPushButton) != 0;
    state_.icon = c.icon_;
    state_.alpha = c.alpha_;
}

} // namespace tk::model
