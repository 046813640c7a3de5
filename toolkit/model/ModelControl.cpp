// The model's control, once for every kind: lifetime, geometry and its
// messages, the setters and focus (the platform's reports: ModelEvents.cpp).
#include "toolkit/model/Model.h"

#include <algorithm>

namespace tk {

using model::Node;
namespace aspect = peer::aspect;

Control::Control(Backend& owner, Control* parent, Kind kind)
    : n_(std::make_unique<Node>(model::Hub::Of(owner), *this, parent, kind)) {}

Control::~Control() = default;

Kind Control::GetKind() const {
    return n_->kind_;
}
Backend& Control::Owner() const {
    return n_->b_.Toolkit();
}
Control* Control::Parent() const {
    return n_->parent_;
}
std::vector<Control*> Control::Children() const {
    return n_->tree_.children;
}
bool Control::Alive() const {
    return n_->alive_;
}

// ---------------------------------------------------------------------------
// Lifetime

Handle Control::GetHandle() {
    Node& n = *n_;
    if (!n.alive_)
        return 0;
    if (!n.created_) {
        n.created_ = true;
        n.b_.Native([&] { n.peer_->Realize(); });
    }
    return n.b_.HandleOf(*this);
}

void Control::CreateStep() {
    if (!n_->alive_)
        return;
    GetHandle();
    for (Control* c : n_->tree_.children)
        if (c->GetKind() != Kind::Window)
            c->CreateStep();
}

void Control::Destroy() {
    Node& n = *n_;
    if (!n.alive_)
        return;
    // A shown child destroyed on its own hears its hiding first, as under
    // Win32; a window and the children going with their parent do not.
    if (n.visible_ && n.kind_ != Kind::Window && n.parent_ && n.parent_->Alive())
        n.Fire(n.onHide_);
    if (!n.alive_)
        return;
    // An edit keeps the text its native box had.
    if (n.kind_ == Kind::Edit)
        n.text_ = n.peer_->ReadText();
    n.alive_ = false;
    n.visible_ = false;
    // What the platform reports while its windows go reaches the caller
    // once everything is gone.
    n.b_.Native([&] {
        n.peer_->Destroy();
        n.b_.Forget(this);
        if (core::ControlTree* p = core::ControlTree::Of(n.parent_))
            std::erase(p->tabList, this);
        n.Fire(n.onDestroy_);
        for (Control* c : n.tree_.children)
            c->Destroy();
    });
    n.peer_.reset();
}

// ---------------------------------------------------------------------------
// Geometry. A move or size to what the control has asks nothing.

void Control::SetPosition(std::int32_t left, std::int32_t top) {
    const Rect& b = n_->bounds_;
    if (left == b.left && top == b.top)
        return;
    n_->Move({left, top, left + b.Width(), top + b.Height()}, swp::NoSize);
}

void Control::SetSize(std::int32_t width, std::int32_t height) {
    const Rect& b = n_->bounds_;
    const std::int32_t w = width ? width : b.Width();
    const std::int32_t h = height ? height : b.Height();
    if (w == b.Width() && h == b.Height())
        return;
    n_->Move({b.left, b.top, b.left + w, b.top + h}, swp::NoMove);
}

Rect Control::Bounds() const {
    return n_->bounds_;
}

void Control::SetClientSize(std::int32_t width, std::int32_t height) {
    const Rect in = n_->Insets();
    SetSize(width ? width + in.left + in.right : 0, height ? height + in.top + in.bottom : 0);
}

std::int32_t Control::ClientWidth() const {
    const Rect in = n_->Insets();
    return std::max(0, n_->bounds_.Width() - in.left - in.right);
}

std::int32_t Control::ClientHeight() const {
    const Rect in = n_->Insets();
    return std::max(0, n_->bounds_.Height() - in.top - in.bottom);
}

void Control::ClientToScreen(std::int32_t& x, std::int32_t& y) const {
    const Node& n = *n_;
    const Rect in = n.Insets();
    std::int32_t ox = n.bounds_.left + in.left, oy = n.bounds_.top + in.top;
    if (n.kind_ == Kind::Window) {
        if (n.peer_)
            n.peer_->ClientOrigin(ox, oy);
        x += ox, y += oy;
        return;
    }
    x += ox, y += oy;
    if (n.parent_)
        n.parent_->ClientToScreen(x, y);
}

void Control::SetDock(Dock dock) {
    Node& n = *n_;
    if (!n.alive_ || dock == n.dock_)
        return;
    n.dock_ = dock;
    // Windows and paint boxes lay out their docked children.
    if (n.parent_ &&
        (n.parent_->GetKind() == Kind::Window || n.parent_->GetKind() == Kind::PaintBox))
        Node::Of(*n.parent_).Relayout();
}

Dock Control::GetDock() const {
    return n_->dock_;
}

void Control::BringToTop() {
    Node& n = *n_;
    if (!n.alive_)
        return;
    if (core::ControlTree* p = core::ControlTree::Of(n.parent_)) {
        auto& kids = p->children;
        std::erase(kids, this);
        kids.push_back(this);
    }
    n.b_.Native([&] { n.peer_->Raise(); });
}

// ---------------------------------------------------------------------------
// Look, font and text

void Control::SetColor(Color color) {
    n_->Set(n_->color_, color, aspect::Colors);
}

Color Control::GetColor() const {
    return n_->color_;
}

void Control::SetCtl3D(bool on) {
    Node& n = *n_;
    if (!n.alive_ || on == n.ctl3d_)
        return;
    n.ctl3d_ = on, n.border_ = !on; // off: a single-line border instead
    n.exStyle_ = on ? n.exStyle_ | wsx::ClientEdge : n.exStyle_ & ~wsx::ClientEdge;
    n.Apply(aspect::Edge);
    // The new edge moves and sizes the client area, as after a frame change.
    n.Notice(wm::Move, 0, PackXY(n.bounds_.left, n.bounds_.top));
    n.Notice(wm::Size, 0, PackXY(ClientWidth(), ClientHeight()));
    if (n.alive_)
        n.Fire(n.onResize_);
}

bool Control::Ctl3D() const {
    return n_->ctl3d_;
}

void Control::SetTransparent(bool on) {
    n_->Set(n_->transparent_, on, aspect::Colors);
}

bool Control::Transparent() const {
    return n_->transparent_;
}

void Control::SetCursor(std::uintptr_t id) {
    n_->Set(n_->cursor_, core::IsSystemCursor(id) ? id : cursor::Default, aspect::Cursor);
}

std::uintptr_t Control::Cursor() const {
    return n_->cursor_;
}

std::uint32_t Control::Style() const {
    return n_->style_;
}

void Control::SetStyle(std::uint32_t style) {
    Node& n = *n_;
    if (!n.alive_)
        return;
    n.tabStop_ = (style & ws::TabStop) != 0 && n.kind_ != Kind::Window;
    n.Set(n.style_, style, aspect::Edge);
}

std::uint32_t Control::ExStyle() const {
    return n_->exStyle_;
}

void Control::SetExStyle(std::uint32_t exStyle) {
    Node& n = *n_;
    if (!n.alive_)
        return;
    n.ctl3d_ = (exStyle & wsx::ClientEdge) != 0;
    n.border_ = n.border_ && !n.ctl3d_;
    n.Set(n.exStyle_, exStyle, aspect::Edge);
}

void Control::Invalidate() {
    Node& n = *n_;
    if (n.alive_)
        n.b_.Native([&] { n.peer_->Invalidate(); });
}

FontSpec Control::Font() const {
    return n_->font_;
}

void Control::CopyFontFrom(const Control& other) {
    if (n_->Set(n_->font_, other.Font(), aspect::Font | aspect::Colors))
        n_->FontChanged();
}

void Control::SetFontColor(Color color) {
    n_->Set(n_->font_.color, color, aspect::Colors);
}

void Control::SetFontStyle(std::uint8_t style) {
    if (n_->Set(n_->font_.style, style, aspect::Font))
        n_->FontChanged();
}

void Control::SetFontName(const Text& name) {
    if (n_->Set(n_->font_.name, name, aspect::Font))
        n_->FontChanged();
}

void Control::SetFontHeight(std::int32_t height) {
    if (n_->Set(n_->font_.height, height, aspect::Font))
        n_->FontChanged();
}

void Control::SetFontCharset(std::uint8_t charset) {
    n_->Set(n_->font_.charset, charset, aspect::Font);
}

// Stored, shown, then the kind's reaction (an edit's change notice).
void Control::SetText(const Text& text) {
    Node& n = *n_;
    if (!n.alive_)
        return;
    n.text_ = text;
    n.Apply(aspect::Text);
    n.TextChanged();
}

// An edit's text is its native box's, which the user types into.
Text Control::GetText() const {
    const Node& n = *n_;
    return n.kind_ == Kind::Edit && n.alive_ ? n.peer_->ReadText() : n.text_;
}

// ---------------------------------------------------------------------------
// State and focus

void Control::SetVisible(bool visible) {
    Node& n = *n_;
    // The platform may report a window's activation while it shows the
    // window; the model activates it itself after OnShow, as the other
    // platforms do.
    struct Showing {
        Node& n;
        bool hidden;
        ~Showing() {
            n.showing_ = false;
            if (hidden)
                n.active_ = false;
        }
    } showing{n, !visible};
    n.showing_ = visible && n.kind_ == Kind::Window;
    if (!n.alive_ || visible == n.visible_)
        return;
    n.visible_ = visible;
    n.Apply(aspect::Visible);
    if (visible) {
        n.Fire(n.onShow_);
        n.Shown();
    } else {
        if (n.Contains(n.b_.Focused()))
            n.b_.SetFocusTo(nullptr);
        n.Fire(n.onHide_);
    }
}

bool Control::Visible() const {
    return n_->visible_;
}

void Control::SetEnabled(bool enabled) {
    Node& n = *n_;
    if (!n.Set(n.enabled_, enabled, aspect::Enabled))
        return;
    if (!enabled && n.Contains(n.b_.Focused()))
        n.b_.SetFocusTo(nullptr);
}

bool Control::Enabled() const {
    return n_->enabled_;
}

void Control::SetTabStop(bool on) {
    Node& n = *n_;
    if (!n.alive_)
        return;
    n.tabStop_ = on;
    if (n.kind_ != Kind::Window)
        n.style_ = on ? n.style_ | ws::TabStop : n.style_ & ~ws::TabStop;
}

bool Control::TabStop() const {
    return n_->tabStop_;
}

void Control::SetFocusKeys(std::uint32_t) {}

std::int32_t Control::TabOrder() const {
    core::ControlTree* p = core::ControlTree::Of(n_->parent_);
    if (!p)
        return 0;
    auto it = std::find(p->tabList.begin(), p->tabList.end(), this);
    return it == p->tabList.end() ? -1 : static_cast<std::int32_t>(it - p->tabList.begin());
}

void Control::SetTabOrder(std::int32_t order) {
    core::ControlTree* p = core::ControlTree::Of(n_->parent_);
    if (!p)
        return;
    auto& list = p->tabList;
    std::erase(list, this);
    auto pos = std::clamp<std::int32_t>(order, 0, static_cast<std::int32_t>(list.size()));
    list.insert(list.begin() + pos, this);
}

void Control::SetFocus() {
    Node& n = *n_;
    if (n.alive_ && n.enabled_ && core::KindTakesFocus(n.kind_))
        n.b_.SetFocusTo(this);
}

bool Control::Focused() const {
    return n_->alive_ && n_->b_.Focused() == this;
}

void Control::CaptureMouse() {
    if (n_->alive_)
        n_->b_.SetCapture(this);
}

void Control::ReleaseMouse() {
    if (n_->b_.Captured() == this)
        n_->b_.SetCapture(nullptr);
}

// ---------------------------------------------------------------------------
// Messages: the raw handler first, then the model's own handling

std::intptr_t Control::Send(std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam) {
    if (!n_->alive_)
        return 0;
    Message m{id, wParam, lParam, nullptr};
    std::intptr_t result = 0;
    if (!n_->DispatchRaw(m, result))
        n_->DefaultHandling(m);
    return result;
}

// ---------------------------------------------------------------------------
// Handlers

const MessageHandler& Control::OnMessage() const noexcept {
    return n_->onMessage_;
}
void Control::SetOnMessage(MessageHandler h) noexcept {
    n_->onMessage_ = std::move(h);
}
const MouseHandler& Control::OnMouseDown() const noexcept {
    return n_->onMouseDown_;
}
void Control::SetOnMouseDown(MouseHandler h) noexcept {
    n_->onMouseDown_ = std::move(h);
}
const MouseHandler& Control::OnMouseMove() const noexcept {
    return n_->onMouseMove_;
}
void Control::SetOnMouseMove(MouseHandler h) noexcept {
    n_->onMouseMove_ = std::move(h);
}
void Control::SetOnMouseUp(MouseHandler h) noexcept {
    n_->onMouseUp_ = std::move(h);
}
void Control::SetOnMouseWheel(MouseHandler h) noexcept {
    n_->onMouseWheel_ = std::move(h);
}
void Control::SetOnMouseDblClick(MouseHandler h) noexcept {
    n_->onMouseDblClick_ = std::move(h);
}
const Notify& Control::OnMouseEnter() const noexcept {
    return n_->onMouseEnter_;
}
void Control::SetOnMouseEnter(Notify h) noexcept {
    n_->onMouseEnter_ = std::move(h);
}
const Notify& Control::OnMouseLeave() const noexcept {
    return n_->onMouseLeave_;
}
void Control::SetOnMouseLeave(Notify h) noexcept {
    n_->onMouseLeave_ = std::move(h);
}
const KeyHandler& Control::OnKeyDown() const noexcept {
    return n_->onKeyDown_;
}
void Control::SetOnKeyDown(KeyHandler h) noexcept {
    n_->onKeyDown_ = std::move(h);
}
const KeyHandler& Control::OnKeyUp() const noexcept {
    return n_->onKeyUp_;
}
void Control::SetOnKeyUp(KeyHandler h) noexcept {
    n_->onKeyUp_ = std::move(h);
}
const CharHandler& Control::OnChar() const noexcept {
    return n_->onChar_;
}
void Control::SetOnChar(CharHandler h) noexcept {
    n_->onChar_ = std::move(h);
}
void Control::SetOnDestroy(Notify h) noexcept {
    n_->onDestroy_ = std::move(h);
}
void Control::SetOnResize(Notify h) noexcept {
    n_->onResize_ = std::move(h);
}
void Control::SetOnShow(Notify h) noexcept {
    n_->onShow_ = std::move(h);
}
void Control::SetOnHide(Notify h) noexcept {
    n_->onHide_ = std::move(h);
}
const Notify& Control::OnClick() const noexcept {
    return n_->onClick_;
}
void Control::SetOnClick(Notify h) noexcept {
    n_->onClick_ = std::move(h);
}
void Control::SetOnPaint(PaintHandler h) noexcept {
    n_->onPaint_ = std::move(h);
}

} // namespace tk

namespace tk::model {

Node::Node(Hub& b, Control& self, Control* parent, Kind kind)
    : self_(self), b_(b), parent_(parent), kind_(kind) {}

Node::~Node() = default;

void Node::Attach(std::uint32_t id) {
    // Linked into the parent only once the kind's defaults are set: a
    // control that failed to construct is never among its parent's children.
    if (core::ControlTree* p = core::ControlTree::Of(parent_)) {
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

void Node::Relayout() {
    for (auto& [c, r] :
         core::DockLayout(tree_.children, self_.ClientWidth(), self_.ClientHeight())) {
        if (c->Bounds() == r)
            continue;
        c->SetPosition(r.left, r.top);
        c->SetSize(r.Width(), r.Height());
    }
}

void Node::Move(const Rect& want, std::uint32_t flags) {
    if (alive_)
        Place(want, flags, true);
}

void Node::Place(const Rect& want, std::uint32_t flags, bool show) {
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
        Notice(wm::Size, 0, PackXY(self_.ClientWidth(), self_.ClientHeight()));
        Fire(onResize_);
        Relayout();
    }
}

void Node::Apply(std::uint32_t aspects) {
    if (!alive_ || !peer_)
        return;
    Fill();
    b_.Native([&] { peer_->Apply(aspects); });
}

void Node::Fill() {
    state_.kind = kind_;
    state_.bounds = bounds_;
    state_.text = text_;
    state_.font = font_;
    state_.font.color = b_.Toolkit().ResolveColor(font_.color);
    state_.back = b_.Toolkit().ResolveColor(color_);
    state_.transparent = transparent_;
    state_.style = style_;
    state_.exStyle = exStyle_;
    state_.visible = visible_;
    state_.enabled = enabled_;
    state_.cursor = cursor_;
    state_.layered = (exStyle_ & wsx::Layered) != 0;
    state_.border = border_;
    state_.align = align_;
    state_.passwordChar = passwordChar_;
    state_.readOnly = readOnly_;
    state_.maxLength = maxLength_;
    state_.autoSize = autoSize_;
    state_.wordWrap = wordWrap_;
    state_.isDefault = kind_ == Kind::Button && (style_ & ws::DefPushButton) != 0;
    state_.icon = icon_;
    state_.alpha = alpha_;
}

void Node::Notice(std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam) {
    Message m{id, wParam, lParam, nullptr};
    std::intptr_t result = 0;
    DispatchRaw(m, result);
}

bool Node::DispatchRaw(Message& msg, std::intptr_t& result) {
    if (!onMessage_)
        return false;
    MessageHandler h = onMessage_;
    return h(self_, msg, result);
}

bool Node::Contains(const Control* c) const {
    for (; c; c = c->Parent())
        if (c == &self_)
            return true;
    return false;
}

} // namespace tk::model
