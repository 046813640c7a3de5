// The kinds of control: the window's close and activation, the edit box's
// text and editing rules, the label's fitting, the button's default state.
// The kinds' own reactions are decided here by the kind, once.
#include "toolkit/model/Model.h"

#include <algorithm>

namespace tk {

namespace aspect = peer::aspect;

// ---------------------------------------------------------------------------
// Window

void Window::SetIcon(const Pixels& icon) {
    if (!alive_)
        return;
    icon_ = icon;
    Apply(aspect::Icon);
}

void Window::SetAlpha(std::uint8_t alpha) {
    Set(alpha_, alpha, aspect::Alpha);
}

void Window::BeginUserMove() {
    if (alive_)
        n_->b_.Native([&] { n_->peer_->BeginUserMove(); });
}

// ---------------------------------------------------------------------------
// Edit box. The native widget keeps the typed text and the selection; the
// model keeps what it set and the rules a platform's widget may lack.

void Edit::SetTextAlign(TextAlign a) {
    Set(align_, a, aspect::EditFlags);
}

std::int32_t Edit::SelStart() const {
    std::int32_t s = 0, e = 0;
    Selection(s, e);
    return s;
}

std::int32_t Edit::SelLength() const {
    std::int32_t s = 0, e = 0;
    Selection(s, e);
    return e - s;
}

void Edit::SetSelection(std::int32_t start, std::int32_t length) {
    if (!alive_)
        return;
    const auto n = static_cast<std::int32_t>(n_->peer_->ReadText().size());
    const std::int64_t end64 = static_cast<std::int64_t>(start) + std::max(0, length);
    const std::int32_t s = std::clamp(start, 0, n);
    n_->b_.Native([&] {
        n_->peer_->SetSelection(s,
                                static_cast<std::int32_t>(std::clamp<std::int64_t>(end64, s, n)));
    });
}

void Edit::SetMaxLength(std::int32_t length) {
    Set(maxLength_, std::max(0, length), aspect::EditFlags);
}

void Edit::SetPasswordChar(char ch) {
    Set(passwordChar_, ch, aspect::EditFlags);
}

void Edit::SetReadOnly(bool on) {
    Set(readOnly_, on, aspect::EditFlags);
}

void Control::Selection(std::int32_t& start, std::int32_t& end) const {
    start = end = 0;
    if (alive_)
        n_->peer_->Selection(start, end);
}

// Characters the limit still lets in, the selection counting as free.
std::int32_t Control::Room() const {
    if (maxLength_ <= 0)
        return 1 << 30;
    std::int32_t s = 0, e = 0;
    Selection(s, e);
    const auto n = static_cast<std::int32_t>(n_->peer_->ReadText().size());
    return maxLength_ - (n - (e - s));
}

// ---------------------------------------------------------------------------
// Label

void Label::SetTextAlign(TextAlign a) {
    if (!alive_ || (a == align_ && wordWrap_))
        return;
    // Setting the alignment drops the no-word-wrap style: long texts now wrap.
    align_ = a;
    wordWrap_ = true;
    Apply(aspect::EditFlags);
}

void Label::SetAutoSize(bool on) {
    if (!alive_)
        return;
    autoSize_ = on;
    Fit();
}

void Control::Fit() {
    if (!autoSize_)
        return;
    const core::LabelFit fit = core::FitLabel(
        text_, font_, dock_, [this](const Text& t, std::int32_t& w, std::int32_t& h) {
            n_->b_.Platform().MeasureText(font_, t, w, h);
        });
    SetSize(fit.width, fit.height);
}

// ---------------------------------------------------------------------------
// Button

void Button::SetDefault(bool on) {
    if (!alive_)
        return;
    style_ = on ? style_ | ws::DefPushButton : style_ & ~ws::DefPushButton;
    Apply(aspect::Default);
    if (auto* w = core::WindowMemory::Of(parent_))
        w->SetDefaultButton(*this, on);
}

// ---------------------------------------------------------------------------
// The kinds' reactions

// A close that no handler consumed hides the window; the main window's
// ends the loop.
void Control::DefaultHandling(const Message& m) {
    if (kind_ != Kind::Window || m.id != wm::Close)
        return;
    n_->closed_ = true;
    SetVisible(false);
    if (n_->b_.MainWindow() == this)
        n_->b_.QuitLoop();
}

// SetText: the native side showed the text (an edit: with the caret at the start).
void Control::TextChanged() {
    if (kind_ == Kind::Edit)
        Fire(onChange_);
    else if (kind_ == Kind::Label)
        Fit();
}

void Control::FontChanged() {
    if (kind_ == Kind::Label)
        Fit();
}

void Control::Shown() {
    if (kind_ != Kind::Window)
        return;
    // Showing activates; the first focusable control gets the focus when
    // nothing in the window has it.
    n_->showing_ = false;
    if (!n_->active_) {
        n_->active_ = true;
        Notice(wm::Activate, wa::Active, 0);
    }
    RestoreFocus();
}

void Control::Activation(bool active, bool byClick) {
    // The model activates a window it shows itself; the platform's report
    // of the same activation changes nothing.
    model::Node& n = *n_;
    if (kind_ != Kind::Window || active == n.active_ || (active && n.showing_))
        return;
    n.active_ = active;
    Notice(wm::Activate, active ? (byClick ? wa::ClickActive : wa::Active) : wa::Inactive, 0);
    if (active)
        RestoreFocus();
    else if (Contains(n.b_.Focused()))
        n.b_.SetFocusTo(nullptr);
}

void Control::RestoreFocus() {
    if (Control* c = core::FocusOnActivate(static_cast<Window&>(*this), n_->b_.Focused()))
        n_->b_.SetFocusTo(c);
}

} // namespace tk

namespace tk::model {

// What is left of a key for the kind. Space clicks a focused button here,
// for every platform alike. An edit box whose native widget lacks the rules:
// a full box drops a printable character, a character the handler replaced
// is typed by the model.
peer::KeyLeft Node::OwnKey(const core::KeyRoute& r) {
    Control& c = self_;
    const peer::KeyLeft native{true, r.key, r.ch, r.charReplaced};
    if (c.kind_ == Kind::Button && r.key == vk::Space) {
        c.Fire(c.onClick_);
        return {};
    }
    if (c.kind_ != Kind::Edit || b_.Platform().Caps().nativeEditRules ||
        static_cast<unsigned char>(r.ch) < 32)
        return native;
    if (c.readOnly_ || c.Room() <= 0)
        return {};
    if (!r.charReplaced)
        return native;
    b_.Native([&] { peer_->ReplaceSelection(Text(1, r.ch)); });
    c.Fire(c.onChange_);
    return {};
}

// A paste into an edit box is cut to what the limit leaves.
void Node::Pasted(const Text& text) {
    Run([&] {
        Control& c = self_;
        if (c.kind_ != Kind::Edit || c.readOnly_ || b_.Platform().Caps().nativeEditRules)
            return;
        Text cut = text;
        if (c.maxLength_ > 0)
            cut.resize(static_cast<std::size_t>(
                std::clamp<std::int32_t>(c.Room(), 0, static_cast<std::int32_t>(cut.size()))));
        if (cut.empty())
            return;
        b_.Native([&] { peer_->ReplaceSelection(cut); });
        c.Fire(c.onChange_);
    });
}

} // namespace tk::model
