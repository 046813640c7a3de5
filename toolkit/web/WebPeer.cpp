// The elements of the controls: the window is the page's client area (a
// <div>), an edit box an <input>, a label a <span>, a button a <button> and a
// paint box a <canvas>, each placed at its bounds in the client area. Each
// peer shows what the model keeps and hands the browser's events to it.
#include "toolkit/web/WebPeer.h"

#include "text/Cp1251.h"
#include "toolkit/model/Keys.h"

#include <cstdlib>
#include <string>
#include <type_traits>
#include <utility>

namespace tk::web {

namespace {

// 0 none, 1 single border, 2 sunken client edge, 3 thin sunken, 4 raised.
int EdgeOf(const peer::State& s) {
    int edge = s.border ? 1 : 0;
    if (s.exStyle & wsx::DlgModalFrame)
        edge = 4;
    if (s.exStyle & wsx::StaticEdge)
        edge = 3;
    if (s.exStyle & wsx::ClientEdge)
        edge = 2;
    return edge;
}

// The flags an element shows: 1 disabled; 2 read-only and 4 a password box
// (edits); 8 the default button's look.
int FlagsOf(const peer::State& s) {
    int flags = s.enabled ? 0 : 1;
    if (s.kind == Kind::Edit)
        flags |= (s.readOnly ? 2 : 0) | (s.passwordChar ? 4 : 0);
    if (s.kind == Kind::Button && s.isDefault)
        flags |= 8;
    return flags;
}

// Whether `now` differs from what the element was last given; if so, it is
// given that now.
template <class T> bool Changed(T& given, const std::type_identity_t<T>& now) {
    if (given == now)
        return false;
    given = now;
    return true;
}

} // namespace

WebPeer::WebPeer(const peer::PeerInit& init)
    : events_(*init.events), state_(*init.state),
      parent_(static_cast<WebPeer*>(init.parent ? init.parent : init.owner)),
      id_(static_cast<int>(init.id)), kind_(init.kind), topLevel_(init.parent == nullptr) {
    // An owned window's element goes inside its owner's, a child's inside its window's.
    const int parentId = parent_ && parent_->kind_ == Kind::Window ? parent_->id_ : 0;
    static_assert(static_cast<int>(Kind::PaintBox) == 4, "the page's table of tags");
    rectdom_create(id_, static_cast<int>(kind_), parentId);
    Enrol(*this);
    // The element shows the state it starts with. An edit's empty text is
    // not set: a box of the page's copy of the window keeps what the user
    // typed and where the caret is.
    const bool blank = kind_ == Kind::Edit && state_.text.empty();
    // Labels and buttons take their font first, the others their colours,
    // as they always did (the order of the properties in the page's copy of
    // the window).
    const bool text = kind_ == Kind::Label || kind_ == Kind::Button;
    if (!text && kind_ != Kind::Window)
        Place();
    if (!text)
        ShowColors();
    Apply(peer::aspect::All & ~(blank ? peer::aspect::Text : 0u));
}

WebPeer::~WebPeer() {
    Destroy();
}

const WebPeer& WebPeer::Top() const {
    const WebPeer* p = this;
    while (!p->topLevel_ && p->parent_)
        p = p->parent_;
    return *p;
}

void WebPeer::Apply(std::uint32_t aspects) {
    if (!alive_)
        return;
    namespace a = peer::aspect;
    if (aspects & a::Place)
        Place();
    if (aspects & a::Text)
        ShowText();
    const FontSpec& f = state_.font;
    if ((aspects & a::Font) && Changed(pageFont_, {WebFace(f.name), FontPixels(f), f.style}))
        rectdom_set_font(id_, pageFont_.face, pageFont_.px, pageFont_.style);
    if (aspects & (a::Colors | a::Font))
        ShowColors();
    if ((aspects & (a::Edge | a::Default)) && Changed(pageEdge_, EdgeOf(state_)))
        rectdom_set_edge(id_, pageEdge_);
    if ((aspects & (a::Enabled | a::EditFlags | a::Default)) &&
        Changed(pageFlags_, FlagsOf(state_)))
        rectdom_set_flags(id_, pageFlags_);
    if ((aspects & a::Icon) && kind_ == Kind::Window)
        SetPageIcon(state_.icon);
    if (aspects & a::Visible)
        ShowVisible();
}

void WebPeer::Place() {
    if (!Changed(pagePlace_, state_.bounds))
        return;
    const Rect& r = pagePlace_;
    rectdom_place(id_, r.left, r.top, r.Width(), r.Height());
    Invalidate();
}

void WebPeer::ShowText() {
    if (kind_ == Kind::Window && topLevel_ && !parent_)
        rectdom_set_title(Cp1251ToUtf8(state_.text).c_str());
    if (kind_ == Kind::Window || kind_ == Kind::PaintBox)
        return; // no text of their own in the page
    rectdom_set_text(id_, Cp1251ToUtf8(state_.text).c_str());
}

void WebPeer::ShowColors() {
    const int back = state_.transparent ? -1 : static_cast<int>(PageRgb(state_.back));
    if (Changed(pageColors_, {back, static_cast<int>(PageRgb(state_.font.color))}))
        rectdom_set_colors(id_, pageColors_.first, pageColors_.second);
}

void WebPeer::ShowVisible() {
    if (!Changed(pageVisible_, state_.visible))
        return;
    rectdom_set_visible(id_, pageVisible_);
    if (state_.visible && kind_ == Kind::Window)
        RepaintAllIn(*this);
    else if (state_.visible)
        Invalidate();
}

void WebPeer::Destroy() {
    if (!alive_)
        return;
    alive_ = false;
    Forget(*this);
    rectdom_remove(id_);
}

void WebPeer::Invalidate() {
    // Only a paint box paints. Painting waits for the page's next frame: one
    // paint, whatever moved or changed before it.
    if (alive_ && kind_ == Kind::PaintBox)
        rectdom_request_paint(id_);
}

void WebPeer::Focus() {
    if (alive_)
        rectdom_focus(id_); // the page reports the focus event back
}

void WebPeer::PaintNow() {
    if (alive_ && kind_ == Kind::PaintBox)
        PaintInto(id_, state_.bounds.Width(), state_.bounds.Height(), events_);
}

// The page counts UTF-16 units; every 1251 character is one of them.
Text WebPeer::ReadText() const {
    if (!alive_ || kind_ != Kind::Edit)
        return state_.text;
    char* v = rectdom_get_value(id_);
    if (!v)
        return read_; // the value this peer read last
    read_ = Utf8ToCp1251(v);
    std::free(v);
    return read_;
}

void WebPeer::Selection(std::int32_t& start, std::int32_t& end) const {
    start = end = 0; // the page's selection has its start first
    if (alive_ && kind_ == Kind::Edit)
        rectdom_edit_selection(id_, &start, &end);
}

void WebPeer::SetSelection(std::int32_t start, std::int32_t end) {
    if (alive_ && kind_ == Kind::Edit)
        rectdom_edit_set_selection(id_, start, end);
}

void WebPeer::ReplaceSelection(const Text& text) {
    if (alive_ && kind_ == Kind::Edit)
        rectdom_edit_replace_selection(id_, Cp1251ToUtf8(text).c_str());
}

void WebPeer::ClientToScreen(int& x, int& y) const {
    for (const WebPeer* p = this; p; p = p->topLevel_ ? nullptr : p->parent_) {
        x += p->state_.bounds.left;
        y += p->state_.bounds.top;
    }
}

MouseData WebPeer::Mouse(int button, int x, int y) const {
    MouseData m;
    m.button = button;
    m.pos = PackXY(x, y);
    return m;
}

namespace {
// The reports that carry nothing but the control they are about.
constexpr std::pair<DomEvent, void (peer::Events::*)()> kPlainReports[] = {
    {DomEvent::Enter, &peer::Events::MouseEnter},
    {DomEvent::Leave, &peer::Events::MouseLeave},
    {DomEvent::Focus, &peer::Events::FocusIn},
    {DomEvent::Blur, &peer::Events::FocusOut},
};
} // namespace

bool WebPeer::OnDomEvent(DomEvent type, int a, int b, int c) {
    if (!alive_)
        return false;
    switch (type) {
    case DomEvent::MouseDown: {
        MouseData m = Mouse(a, b, c);
        m.keys = static_cast<std::int32_t>(a == 1   ? ks::LButton
                                           : a == 2 ? ks::RButton
                                                    : ks::MButton);
        events_.MouseDown(m);
        return false;
    }
    case DomEvent::DblClick:
        events_.MouseDblClick(Mouse(1, b, c));
        return false;
    case DomEvent::MouseUp:
        events_.MouseUp(Mouse(a, b, c));
        return false;
    case DomEvent::MouseMove: {
        int x = b, y = c;
        ClientToScreen(x, y);
        SetPointer(x, y);
        events_.MouseMove(Mouse(0, b, c));
        return false;
    }
    case DomEvent::Click:
        if (kind_ != Kind::Window) // the model's click ignores a disabled control
            events_.Clicked();
        return kind_ == Kind::Button;
    case DomEvent::KeyDown: {
        const char ch = c ? UnicodeToCp1251(static_cast<char32_t>(c)) : 0;
        // A character the browser gives without a key code comes as a packet.
        const std::int32_t key = core::KeyOrPacket(a, c != 0);
        if (key == 0)
            return false;
        // A handler may destroy the control, and this peer with it: what the
        // rest needs is taken first (the model's side and state stay).
        const bool button = kind_ == Kind::Button;
        peer::Events& events = events_;
        const peer::State& state = state_;
        // Space on a button presses it (the model's key rules).
        const peer::KeyLeft left = events.KeyDown(key, ch, static_cast<std::uint32_t>(b));
        if (!left.own || (ch != 0 && left.ch == 0))
            return true; // the rules took the key, or a hook ate its character
        if (!button)
            return false; // the browser edits: caret keys, typing, copy and paste
        if (left.key == vk::Return && state.isDefault)
            events.Clicked();          // on the key going down, as the Linux window does
        return left.key == vk::Return; // the browser would click it
    }
    case DomEvent::KeyUp:
        events_.KeyUp(a, static_cast<std::uint32_t>(b));
        return false;
    case DomEvent::Input:
        if (kind_ == Kind::Edit)
            events_.TextEdited();
        return false;
    default:
        for (const auto& [plain, report] : kPlainReports)
            if (type == plain)
                (events_.*report)();
        return false;
    }
}

} // namespace tk::web
