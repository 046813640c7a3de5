// The model's backend object: controls and their numbers, focus and capture,
// registered and posted messages, the exception hand-off and the loop.
#include "toolkit/model/ModelKinds.h"

#include "toolkit/model/Colors.h"

#include <stdexcept>

namespace tk {

Color peer::Platform::SystemColor(int index) const {
    return core::SystemColorRgb(static_cast<std::uint32_t>(index));
}

Backend& CreateBackend() {
    return model::ModelBackend::Get();
}

} // namespace tk

namespace tk::model {

ModelBackend& ModelBackend::Get() {
    static ModelBackend backend(peer::CreatePlatform());
    return backend;
}

ModelBackend::ModelBackend(peer::Platform& platform) : platform_(platform) {
    platform_.SetDelivery([this] { DeliverPosted(); });
}
ModelBackend::~ModelBackend() = default;

void ModelBackend::Reset() {
    controls_.clear();
    app_.reset();
    mainWindow_ = nullptr;
    focused_ = captured_ = nullptr;
    registered_.clear();
    onException_ = nullptr;
    pending_ = handOff_ = syncPending_ = nullptr;
    syncDepth_ = 0;
    posted_.clear();
    running_ = quit_ = false;
}

Control* ModelBackend::Adopt(std::unique_ptr<Control> c) {
    Control* raw = c.get();
    controls_.push_back(std::move(c));
    ModelOf(*raw).Attach(static_cast<std::uint32_t>(controls_.size()));
    return raw;
}

namespace {
// The whole message is one literal per caller: no string is built for it.
void NeedAlive(const Control* parent, const char* message) {
    if (parent && !parent->Alive())
        throw std::invalid_argument(message);
}
} // namespace

Window* ModelBackend::NewWindow(Control* parent, const Text& title) {
    NeedAlive(parent, "NewWindow: the parent was destroyed");
    auto* w = static_cast<Window*>(Adopt(std::make_unique<MWindow>(*this, parent, title)));
    if (!mainWindow_)
        mainWindow_ = w;
    return w;
}

Edit* ModelBackend::NewEdit(Control& parent, bool password, bool readOnly) {
    NeedAlive(&parent, "NewEdit: the parent was destroyed");
    return static_cast<Edit*>(Adopt(MakeEdit(*this, parent, password, readOnly)));
}

Label* ModelBackend::NewLabel(Control& parent, const Text& text) {
    NeedAlive(&parent, "NewLabel: the parent was destroyed");
    return static_cast<Label*>(Adopt(MakeLabel(*this, parent, text)));
}

Button* ModelBackend::NewButton(Control& parent, const Text& caption) {
    NeedAlive(&parent, "NewButton: the parent was destroyed");
    return static_cast<Button*>(Adopt(MakeButton(*this, parent, caption)));
}

PaintBox* ModelBackend::NewPaintBox(Control& parent) {
    NeedAlive(&parent, "NewPaintBox: the parent was destroyed");
    return static_cast<PaintBox*>(Adopt(MakePaintBox(*this, parent)));
}

Color ModelBackend::ResolveColor(Color color) const {
    if (color & 0x80000000u)
        return platform_.SystemColor(static_cast<int>(color & 0xFFu));
    return color & 0x00FFFFFFu;
}

std::uint32_t ModelBackend::RegisterMessage(std::string_view name) {
    for (std::size_t i = 0; i < registered_.size(); ++i)
        if (core::SameMessageName(registered_[i], name))
            return wm::RegisteredFirst + static_cast<std::uint32_t>(i);
    registered_.emplace_back(name);
    return wm::RegisteredFirst + static_cast<std::uint32_t>(registered_.size() - 1);
}

std::vector<Control*> ModelBackend::AllControls() const {
    std::vector<Control*> out;
    for (auto& c : controls_)
        out.push_back(c.get());
    return out;
}

std::uint32_t ModelBackend::IdOf(const Control& c) const {
    for (std::size_t i = 0; i < controls_.size(); ++i)
        if (controls_[i].get() == &c)
            return static_cast<std::uint32_t>(i + 1);
    return 0;
}

peer::ControlPeer* ModelBackend::PeerOf(const Control& c) const {
    return ModelOf(c).Peer();
}

Handle ModelBackend::HandleOf(const Control& c) const {
    const peer::ControlPeer* p = PeerOf(c);
    const Handle native = p ? p->NativeHandle() : 0;
    return native ? native : static_cast<Handle>(IdOf(c));
}

Control* ModelBackend::FromHandle(Handle h) const {
    if (h == 0)
        return nullptr;
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        Control* c = controls_[i].get();
        if (!c->Alive())
            continue;
        const Handle native = PeerOf(*c)->NativeHandle();
        if (native ? native == h : h == i + 1)
            return c;
    }
    return nullptr;
}

void ModelBackend::PostTo(Handle window, std::uint32_t id, std::uintptr_t wParam,
                          std::intptr_t lParam) {
    if (Control* c = FromHandle(window))
        Post(*c, id, wParam, lParam);
}

void ModelBackend::Post(Control& c, std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam) {
    posted_.push_back({&c, id, wParam, lParam});
    platform_.Wake();
}

void ModelBackend::SetFocusTo(Control* c, bool native) {
    if (c == focused_)
        return;
    Control* old = focused_;
    focused_ = c;
    if (peer::ControlPeer* p = native && c ? PeerOf(*c) : nullptr)
        Native([&] { p->Focus(); });
    if (old && old->Alive())
        ModelOf(*old).Notice(wm::KillFocus, c ? HandleOf(*c) : 0, 0);
    if (c && focused_ == c && c->Alive()) {
        if (auto* w = core::WindowMemory::Of(c))
            w->FocusEntered(*c);
        ModelOf(*c).Notice(wm::SetFocus, old ? HandleOf(*old) : 0, 0);
    }
}

void ModelBackend::SetCapture(Control* c) {
    if (c == captured_)
        return;
    if (peer::ControlPeer* p = captured_ ? PeerOf(*captured_) : nullptr)
        Native([&] { p->Capture(false); });
    captured_ = c;
    if (peer::ControlPeer* p = c ? PeerOf(*c) : nullptr)
        Native([&] { p->Capture(true); });
}

void ModelBackend::Forget(Control* c) {
    if (focused_ == c)
        focused_ = nullptr;
    if (captured_ == c)
        captured_ = nullptr;
    std::erase_if(posted_, [c](const Posted& p) { return p.target == c; });
    if (mainWindow_ == c)
        QuitLoop();
}

void ModelBackend::Caught(std::exception_ptr e) {
    if (syncDepth_ > 0) {
        if (!syncPending_)
            syncPending_ = std::move(e);
        return;
    }
    if (onException_ && running_ && platform_.Caps().exceptionsFromLoop) {
        if (!handOff_)
            handOff_ = std::move(e);
        platform_.Wake();
        return;
    }
    if (onException_) {
        // A handler's own exception goes on to whoever reported the event.
        CallHandler(std::move(e));
        return;
    }
    EndWith(std::move(e));
}

// Through a copy: the handler may replace itself while it runs. Written once
// for both callers, as the copy and its clean-up are most of the work.
void ModelBackend::CallHandler(std::exception_ptr e) {
    ExceptionHandler h = onException_;
    h(std::move(e));
}

// The loop's own work (a pump, a posted message, the idle hook, a deferred
// hand-off): to the handler; one that throws, or none, ends the loop.
void ModelBackend::LoopCaught(std::exception_ptr e) {
    if (onException_) {
        try {
            CallHandler(std::move(e));
            return;
        } catch (...) {
            e = std::current_exception();
        }
    }
    EndWith(std::move(e));
}

// Ends the loop, for Run to rethrow; outside the loop, throws to the caller.
void ModelBackend::EndWith(std::exception_ptr e) {
    if (!running_)
        std::rethrow_exception(std::move(e));
    if (!pending_)
        pending_ = std::move(e);
    QuitLoop();
}

void ModelBackend::GuardCall(void (*call)(void*), void* fn) {
    try {
        call(fn);
    } catch (...) {
        Caught(std::current_exception());
    }
}

void ModelBackend::NativeCall(void (*call)(void*), void* fn) {
    struct Depth {
        int& d;
        ~Depth() { --d; }
    };
    {
        ++syncDepth_;
        Depth depth{syncDepth_};
        call(fn);
    }
    if (syncDepth_ == 0 && syncPending_)
        std::rethrow_exception(std::exchange(syncPending_, nullptr));
}

void ModelBackend::QuitLoop() {
    quit_ = true;
    platform_.Wake();
}

} // namespace tk::model
