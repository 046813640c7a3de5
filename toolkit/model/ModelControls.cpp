// The kinds of control: the window's close and activation, the edit box's
// text and editing rules, the label's fitting, the button's default state.
// The kinds' own reactions are decided here by the kind, once.
#include "toolkit/model/Model.h"

#include <algorithm>

namespace tk {

using model::Node;
namespace aspect = peer::aspect;

// ---------------------------------------------------------------------------
// Window

void Window::SetIcon(const Pixels& icon) {
    if (!n_->alive_)
        return;
    n_->icon_ = icon;
    n_->Apply(aspect::Icon);
}

void Window::SetAlpha(std::uint8_t alpha) {
    n_->Set(n_->alpha_, alpha, aspect::Alpha);
}
std::uint8_t Window::Alpha() const {
    return n_->alpha_;
}
void Window::EnableTabNavigation() {
    n_->tabNav_ = true;
}
bool Window::TabNavigation() const {
    return n_->tabNav_;
}
bool Window::IsModal() const {
    return false;
}
void Window::SetModalResult(std::int32_t) {}
void Window::BeginUserMove() {
    Node& n = *n_;
    if (n.alive_)
        n.b_.Native([&] { n.peer_->BeginUserMove(); });
}

// ---------------------------------------------------------------------------
// Edit box. The native widget keeps the typed text and the selection; the
// model keeps what it set and the rules a platform's widget may lack.

void Edit::SetTextAlign(TextAlign a) {
    n_->Set(n_->align_, a, aspect::EditFlags);
}
TextAlign Edit::GetTextAlign() const {
    return n_->align_;
}
std::int32_t Edit::SelStart() const {
    return n_->Sel().first;
}
std::int32_t Edit::SelLength() const {
    const auto s = n_->Sel();
    return s.second - s.first;
}
void Edit::SetSelection(std::int32_t start, std::int32_t length) {
    Node& n = *n_;
    if (!n.alive_)
        return;
    const auto size = static_cast<std::int32_t>(n.peer_->ReadText().size());
    const std::int64_t end64 = static_cast<std::int64_t>(start) + std::max(0, length);
    const std::int32_t s = std::clamp(start, 0, size);
    n.b_.Native([&] {
        n.peer_->SetSelection(s,
                              static_cast<std::int32_t>(std::clamp<std::int64_t>(end64, s, size)));
    });
}
void Edit::SetMaxLength(std::int32_t length) {
    n_->Set(n_->maxLength_, std::max(0, length), aspect::EditFlags);
}
std::int32_t Edit::MaxLength() const {
    return n_->maxLength_;
}
void Edit::SetPasswordChar(char ch) {
    n_->Set(n_->passwordChar_, ch, aspect::EditFlags);
}
char Edit::PasswordChar() const {
    return n_->passwordChar_;
}
void Edit::SetReadOnly(bool on) {
    n_->Set(n_->readOnly_, on, aspect::EditFlags);
}
bool Edit::ReadOnly() const {
    return n_->readOnly_;
}
void Edit::SetOnChange(Notify h) noexcept {
    n_->onChange_ = std::move(h);
}

// ---------------------------------------------------------------------------
// Label

void Label::SetTextAlign(TextAlign a) {
    Node& n = *n_;
    if (!n.alive_ || (a == n.align_ && n.wordWrap_))
        return;
    // Setting the alignment drops the no-word-wrap style: long texts now wrap.
    n.align_ = a;
    n.wordWrap_ = true;
    n.Apply(aspect::EditFlags);
}
TextAlign Label::GetTextAlign() const {
    return n_->align_;
}
void Label::SetAutoSize(bool on) {
    if (!n_->alive_)
        return;
    n_->autoSize_ = on;
    n_->Fit();
}
bool Label::AutoSize() const {
    return n_->autoSize_;
}

// ---------------------------------------------------------------------------
// Button

void Button::SetDefault(bool on) {
    Node& n = *n_;
    if (!n.alive_)
        return;
    n.style_ = on ? n.style_ | ws::DefPushButton : n.style_ & ~ws::DefPushButton;
    n.Apply(aspect::Default);
    if (auto* w = core::WindowMemory::Of(n.parent_))
        w->SetDefaultButton(*this, on);
}
bool Button::IsDefault() const {
    return (n_->style_ & ws::DefPushButton) != 0;
}

} // namespace tk

namespace tk::model {

// ---------------------------------------------------------------------------
// The kinds' reactions

// A close that no handler consumed hides the window; the main window's
// ends the loop.
void Node::DefaultHandling(Message& m) {
    if (kind_ != Kind::Window || m.id != wm::Close)
        return;
    closed_ = true;
    self_.SetVisible(false);
    if (b_.MainWindow() == &self_)
        b_.QuitLoop();
}

// SetText: the peer showed the text (an edit: with the caret at the start).
void Node::TextChanged() {
    if (kind_ == Kind::Edit)
        Fire(onChange_);
    else if (kind_ == Kind::Label)
        Fit();
}

void Node::FontChanged() {
    if (kind_ == Kind::Label)
        Fit();
}

void Node::Shown() {
    if (kind_ != Kind::Window)
        return;
    // Showing activates; the first focusable control gets the focus when
    // nothing in the window has it.
    showing_ = false;
    if (!active_) {
        active_ = true;
        Notice(wm::Activate, wa::Active, 0);
    }
    RestoreFocus();
}

void Node::Activation(bool active, bool byClick) {
    // The model activates a window it shows itself; the platform's report
    // of the same activation changes nothing.
    if (kind_ != Kind::Window || active == active_ || (active && showing_))
        return;
    active_ = active;
    Notice(wm::Activate, active ? (byClick ? wa::ClickActive : wa::Active) : wa::Inactive, 0);
    if (active)
        RestoreFocus();
    else if (Contains(b_.Focused()))
        b_.SetFocusTo(nullptr);
}

void Node::RestoreFocus() {
    if (Control* c = core::FocusOnActivate(static_cast<Window&>(self_), b_.Focused()))
        b_.SetFocusTo(c);
}

// What is left of a key for the kind. Space clicks a focused button here,
// for every platform alike. An edit box whose native widget lacks the rules:
// a full box drops a printable character, a character the handler replaced
// is typed by the model.
peer::KeyLeft Node::OwnKey(const core::KeyRoute& r) {
    const peer::KeyLeft native{true, r.key, r.ch, r.charReplaced};
    if (kind_ == Kind::Button && r.key == vk::Space) {
        FireClick();
        return {};
    }
    if (kind_ != Kind::Edit || b_.Platform().Caps().nativeEditRules ||
        static_cast<unsigned char>(r.ch) < 32)
        return native;
    if (readOnly_ || Room() <= 0)
        return {};
    if (!r.charReplaced)
        return native;
    b_.Native([&] { peer_->ReplaceSelection(Text(1, r.ch)); });
    Fire(onChange_);
    return {};
}

// A paste into an edit box is cut to what the limit leaves.
void Node::PastedText(const Text& text) {
    if (kind_ != Kind::Edit || readOnly_ || b_.Platform().Caps().nativeEditRules)
        return;
    Text cut = text;
    if (maxLength_ > 0)
        cut.resize(static_cast<std::size_t>(
            std::clamp<std::int32_t>(Room(), 0, static_cast<std::int32_t>(cut.size()))));
    if (cut.empty())
        return;
    b_.Native([&] { peer_->ReplaceSelection(cut); });
    Fire(onChange_);
}

std::pair<std::int32_t, std::int32_t> Node::Sel() const {
    std::int32_t s = 0, e = 0;
    if (alive_)
        peer_->Selection(s, e);
    return {s, e};
}

std::int32_t Node::Room() const {
    if (maxLength_ <= 0)
        return 1 << 30;
    const auto n = static_cast<std::int32_t>(peer_->ReadText().size());
    const auto s = Sel();
    return maxLength_ - (n - (s.second - s.first));
}

void Node::Fit() {
    if (!autoSize_)
        return;
    const core::LabelFit fit = core::FitLabel(
        text_, font_, dock_, [this](const Text& t, std::int32_t& w, std::int32_t& h) {
            b_.Platform().MeasureText(font_, t, w, h);
        });
    self_.SetSize(fit.width, fit.height);
}

} // namespace tk::model
