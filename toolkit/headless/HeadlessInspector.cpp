// The inspector: the user's and the system's doings turned into the peer
// events a platform would send, and the model's state as tests read it.
#include "toolkit/headless/HeadlessBackend.h"

#include "toolkit/model/Focus.h"
#include "toolkit/model/Model.h"

#include <cctype>

namespace tk::headless {

HeadlessBackend& HeadlessBackend::Get() {
    static HeadlessBackend inspector;
    return inspector;
}

HeadlessBackend::HeadlessBackend()
    : model_(model::Hub::Get()), platform_(static_cast<RecordingPlatform&>(model_.Platform())) {}

void HeadlessBackend::SetOnApply(std::function<void(Control&, std::uint32_t)> h) {
    if (!h) {
        platform_.SetOnApply(nullptr);
        return;
    }
    platform_.SetOnApply([this, h = std::move(h)](std::uint32_t id, std::uint32_t aspects) {
        h(*model_.AllControls().at(id - 1), aspects);
    });
}

void HeadlessBackend::Reset() {
    model_.Reset();
    platform_.Reset();
}

std::vector<Control*> HeadlessBackend::AllControls() const {
    return model_.AllControls();
}

int HeadlessBackend::IdOf(const Control& c) const {
    return static_cast<int>(model_.IdOf(c));
}

bool HeadlessBackend::Created(const Control& c) const {
    return platform_.Realized(model_.IdOf(c));
}

Control* HeadlessBackend::Captured() const {
    return model_.Captured();
}

bool HeadlessBackend::QuitRequested() const {
    return model_.QuitRequested();
}

RecordingPeer* HeadlessBackend::PeerOf(const Control& c) const {
    return c.Alive() ? static_cast<RecordingPeer*>(model_.PeerOf(c)) : nullptr;
}

void HeadlessBackend::Click(Control& c) {
    if (auto* p = PeerOf(c))
        p->Events().Clicked();
}
void HeadlessBackend::MouseDown(Control& c, const MouseData& m) {
    if (auto* p = PeerOf(c))
        p->Events().MouseDown(m);
}
void HeadlessBackend::MouseUp(Control& c, const MouseData& m) {
    if (auto* p = PeerOf(c))
        p->Events().MouseUp(m);
}
void HeadlessBackend::MouseMove(Control& c, const MouseData& m) {
    if (auto* p = PeerOf(c))
        p->Events().MouseMove(m);
}
void HeadlessBackend::MouseWheel(Control& c, const MouseData& m) {
    if (auto* p = PeerOf(c))
        p->Events().MouseWheel(m);
}
void HeadlessBackend::DblClick(Control& c, const MouseData& m) {
    if (auto* p = PeerOf(c))
        p->Events().MouseDblClick(m);
}
void HeadlessBackend::MouseEnter(Control& c) {
    if (auto* p = PeerOf(c))
        p->Events().MouseEnter();
}
void HeadlessBackend::MouseLeave(Control& c) {
    if (auto* p = PeerOf(c))
        p->Events().MouseLeave();
}

// A key goes to the focused control: one that should have the focus gets it
// first, as the user's click into it would give it.
void HeadlessBackend::FocusFirst(Control& target, RecordingPeer& p) {
    if (target.GetKind() != Kind::Window && !target.Focused() && target.Enabled() &&
        core::KindTakesFocus(target.GetKind()))
        p.Events().FocusIn();
}

void HeadlessBackend::PressKey(Control& target, std::int32_t key, char ch, std::uint32_t shift) {
    RecordingPeer* p = PeerOf(target);
    if (!p)
        return;
    FocusFirst(target, *p);
    const peer::KeyLeft left = p->Events().KeyDown(key, ch, shift);
    if (left.own)
        if (RecordingPeer* still = PeerOf(target))
            still->NativeKey(left.key, left.ch);
}

void HeadlessBackend::PressKeyThenChar(Control& target, std::int32_t key, char ch,
                                       std::uint32_t shift) {
    RecordingPeer* p = PeerOf(target);
    if (!p)
        return;
    FocusFirst(target, *p);
    if (key != 0) {
        const peer::KeyLeft down = p->Events().KeyPressed(key, shift);
        if (down.own)
            if (RecordingPeer* still = PeerOf(target))
                still->NativeKey(down.key, 0);
        if (down.key == 0 || ch == 0)
            return;
    }
    if (!(p = PeerOf(target)))
        return;
    const peer::KeyLeft left = p->Events().CharTyped(ch, shift);
    if (left.own)
        if (RecordingPeer* still = PeerOf(target))
            still->NativeKey(0, left.ch);
}

void HeadlessBackend::KeyUp(Control& target, std::int32_t key, std::uint32_t shift) {
    if (auto* p = PeerOf(target))
        p->Events().KeyUp(key, shift);
}

void HeadlessBackend::Paste(Control& target, const Text& text) {
    if (auto* p = PeerOf(target))
        p->Events().Pasted(text);
}

Rect HeadlessBackend::PlaceByPlatform(Control& c, const Rect& want) {
    auto* p = PeerOf(c);
    return p ? p->Events().PlacedByPlatform(want) : c.Bounds();
}

void HeadlessBackend::Type(Control& target, const Text& text) {
    for (char ch : text) {
        const auto u = static_cast<unsigned char>(ch);
        std::int32_t key = 0;
        if (u < 128 && std::isalpha(u))
            key = std::toupper(u);
        else if (u < 128 && std::isdigit(u))
            key = u;
        else if (ch == ' ')
            key = vk::Space;
        else if (ch == '\b')
            key = vk::Back;
        else if (ch == ',')
            key = 188;
        else if (ch == '-')
            key = 189;
        else if (ch == '.')
            key = 190;
        else
            key = vk::Packet; // no key of its own on a Latin keyboard
        PressKey(target, key, ch, 0);
    }
}

bool HeadlessBackend::RequestClose(Window& w) {
    RecordingPeer* p = PeerOf(w);
    if (!p)
        return false;
    p->Events().CloseRequested();
    return model::Node::Of(w).closed_;
}

void HeadlessBackend::Activate(Window& w, bool active) {
    if (auto* p = PeerOf(w))
        p->Events().Activated(active, false);
}

void HeadlessBackend::FocusWindow(Window& w) {
    if (auto* p = PeerOf(w))
        p->Events().FocusIn();
}

void HeadlessBackend::ChangeWindowFrame(Window& w, const Rect& insets) {
    platform_.SetWindowFrame(insets);
    if (auto* p = PeerOf(w))
        p->Events().InsetsChanged();
}

bool HeadlessBackend::SessionEnding(Window& w) {
    RecordingPeer* p = PeerOf(w);
    return p ? p->Events().SessionEnding() : true;
}

void HeadlessBackend::SessionEnded(Window& w) {
    if (auto* p = PeerOf(w))
        p->Events().SessionEnded();
}

std::vector<PaintOp> HeadlessBackend::Paint(Control& c) {
    RecordingCanvas canvas(c.ClientWidth(), c.ClientHeight());
    if (auto* p = PeerOf(c))
        p->Events().Paint(canvas);
    return canvas.Ops();
}

} // namespace tk::headless
