// The model's backend object: controls and their numbers, focus and capture,
// registered and posted messages, the exception hand-off and the loop.
#include "toolkit/model/Model.h"

#include "toolkit/model/Colors.h"

#include <stdexcept>

namespace tk {

Color peer::Platform::SystemColor(int index) const {
    return core::SystemColorRgb(static_cast<std::uint32_t>(index));
}

Backend& CreateBackend() {
    // Built on the first call and shared by all later ones, so the platform is created only once
    // the backend is needed.
    static Backend backend(peer::CreatePlatform());
    return backend;
}

Backend::Backend(peer::Platform& platform) : h_(std::make_unique<model::Hub>(*this, platform)) {}
Backend::~Backend() = default;

std::string_view Backend::Name() const {
    return h_->platform_.Name();
}

bool Backend::HasApplication() const {
    return h_->app_ != nullptr;
}

Application& Backend::App() {
    // Made on first use. The loop's idle step also comes through here, so running the loop creates
    // the application object if nobody asked for it before.
    if (!h_->app_)
        h_->app_.reset(new Application(*this));
    return *h_->app_;
}

namespace {
// The whole message is one literal per caller: no string is built for it.
void NeedAlive(const Control* parent, const char* message) {
    // A null parent passes: that is a window without a parent.
    if (parent && !parent->Alive())
        throw std::invalid_argument(message);
}
} // namespace

// Each kind's defaults: the sizes every platform shows, the edges and tab
// stops of edit boxes and buttons; a child takes its parent's colour.
Window* Backend::NewWindow(Control* parent, const Text& title) {
    NeedAlive(parent, "NewWindow: the parent was destroyed");
    auto* w = new Window(*this, parent, Kind::Window);
    w->text_ = title;
    w->visible_ = false;
    w->style_ = ws::OverlappedWindow;
    w->bounds_ = {0, 0, 400, 300};
    // Adopt comes after the fields are set because it creates the native side, which starts from
    // these defaults.
    h_->Adopt(w);
    // The first window made takes this role and later ones do not replace it. When it is
    // forgotten, the loop quits.
    if (!h_->mainWindow_)
        h_->mainWindow_ = w;
    return w;
}

Edit* Backend::NewEdit(Control& parent, bool password, bool readOnly) {
    NeedAlive(&parent, "NewEdit: the parent was destroyed");
    auto* e = new Edit(*this, &parent, Kind::Edit);
    e->passwordChar_ = password ? '*' : 0;
    e->readOnly_ = readOnly;
    e->tabStop_ = true;
    e->style_ = ws::TabStop;
    e->ctl3d_ = true;
    e->exStyle_ = wsx::ClientEdge;
    // Unlike the other children, an edit starts with the system's window colour and not its
    // parent's.
    e->color_ = sys::Window;
    e->bounds_ = {0, 0, 100, 22};
    return h_->Adopt(e);
}

Label* Backend::NewLabel(Control& parent, const Text& text) {
    NeedAlive(&parent, "NewLabel: the parent was destroyed");
    auto* l = new Label(*this, &parent, Kind::Label);
    l->text_ = text;
    l->bounds_ = {0, 0, 64, 22};
    l->color_ = parent.GetColor();
    return h_->Adopt(l);
}

Button* Backend::NewButton(Control& parent, const Text& caption) {
    NeedAlive(&parent, "NewButton: the parent was destroyed");
    auto* b = new Button(*this, &parent, Kind::Button);
    b->text_ = caption;
    b->tabStop_ = true;
    b->style_ = ws::TabStop;
    b->bounds_ = {0, 0, 64, 22};
    b->color_ = parent.GetColor();
    return h_->Adopt(b);
}

PaintBox* Backend::NewPaintBox(Control& parent) {
    NeedAlive(&parent, "NewPaintBox: the parent was destroyed");
    auto* p = new PaintBox(*this, &parent, Kind::PaintBox);
    p->bounds_ = {0, 0, 64, 64};
    p->color_ = parent.GetColor();
    return h_->Adopt(p);
}

std::unique_ptr<Bitmap> Backend::NewBitmap() {
    return h_->platform_.NewBitmap();
}

std::unique_ptr<Timer> Backend::NewTimer() {
    // The caller owns the timer, which keeps a reference to this backend and stops itself through
    // it, so it must be destroyed before the backend.
    return std::unique_ptr<Timer>(new Timer(*this));
}

std::unique_ptr<TipWindow> Backend::NewTipWindow() {
    return std::unique_ptr<TipWindow>(new TipWindow(*this));
}

void Backend::ShowMessageBox(const Text& text, const Text& caption, MsgIcon icon) {
    h_->platform_.ShowMessageBox(text, caption, icon);
}

std::int32_t Backend::ScreenDpiY() {
    return h_->platform_.ScreenDpiY();
}

Color Backend::ResolveColor(Color color) const {
    // The top bit marks a system colour whose index is the low byte: 0x80000005 asks the platform
    // for index 5. Otherwise the top byte is dropped, so 0x01FF8040 becomes 0x00FF8040.
    if (color & 0x80000000u)
        return h_->platform_.SystemColor(static_cast<int>(color & 0xFFu));
    return color & 0x00FFFFFFu;
}

std::uint32_t Backend::RegisterMessage(std::string_view name) {
    auto& registered = h_->registered_;
    // The id is the name's position in the list, so entries must keep their order. After "Ping" is
    // registered first, "PING" finds it and gets RegisteredFirst again.
    for (std::size_t i = 0; i < registered.size(); ++i)
        if (core::SameMessageName(registered[i], name))
            return wm::RegisteredFirst + static_cast<std::uint32_t>(i);
    registered.emplace_back(name);
    return wm::RegisteredFirst + static_cast<std::uint32_t>(registered.size() - 1);
}

void Backend::PostTo(Handle window, std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam) {
    // A handle that matches no live control is dropped silently.
    if (Control* c = FromHandle(window))
        h_->Post(*c, id, wParam, lParam);
}

Control* Backend::FromHandle(Handle h) const {
    if (h == 0)
        return nullptr;
    const auto& controls = h_->controls_;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        Control* c = controls[i];
        if (!c->Alive())
            continue;
        const Handle native = h_->PeerOf(*c)->NativeHandle();
        // The inverse of HandleOf. A control with a native handle answers to that alone; one
        // without answers to its number, so the third control made is found by 3.
        if (native ? native == h : h == i + 1)
            return c;
    }
    return nullptr;
}

Control* Backend::FocusedControl() const {
    return h_->focused_;
}

void Backend::PointerPosition(std::int32_t& x, std::int32_t& y) const {
    h_->platform_.PointerPosition(x, y);
}

void Backend::SetExceptionHandler(ExceptionHandler h) {
    h_->onException_ = std::move(h);
}

} // namespace tk

namespace tk::model {

Hub::Hub(Backend& backend, peer::Platform& platform) : backend_(backend), platform_(platform) {
    platform_.SetDelivery([this] { DeliverPosted(); });
}

Hub::~Hub() {
    for (Control* c : controls_)
        Free(c);
}

// Each kind is deleted as its concrete type. A new kind needs a case here, or its controls are
// never freed.
void Hub::Free(Control* c) {
    switch (c->GetKind()) {
    case Kind::Window:
        delete static_cast<Window*>(c);
        break;
    case Kind::Edit:
        delete static_cast<Edit*>(c);
        break;
    case Kind::Label:
        delete static_cast<Label*>(c);
        break;
    case Kind::Button:
        delete static_cast<Button*>(c);
        break;
    case Kind::PaintBox:
        delete static_cast<PaintBox*>(c);
        break;
    }
}

void Hub::Reset() {
    std::vector<Control*> controls;
    // The list is emptied before anything is freed, so code reached from a destructor cannot find
    // a half-freed control through it.
    controls.swap(controls_);
    for (Control* c : controls)
        Free(c);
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

std::uint32_t Hub::IdOf(const Control& c) const {
    // Destroyed controls stay in the list until Reset, which keeps the numbers of the others from
    // shifting.
    for (std::size_t i = 0; i < controls_.size(); ++i)
        if (controls_[i] == &c)
            return static_cast<std::uint32_t>(i + 1);
    return 0;
}

Handle Hub::HandleOf(const Control& c) const {
    const peer::ControlPeer* p = PeerOf(c);
    const Handle native = p ? p->NativeHandle() : 0;
    return native ? native : static_cast<Handle>(IdOf(c));
}

void Hub::Post(Control& c, std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam) {
    // The queue holds a bare pointer; Forget removes the entries of a control that goes away. The
    // wake follows the push so that a loop waiting in the platform returns and finds the message.
    posted_.push_back({&c, id, wParam, lParam});
    platform_.Wake();
}

void Hub::SetFocusTo(Control* c, bool native) {
    if (c == focused_)
        return;
    Control* old = focused_;
    // Set before the native call: if the platform reports the change meanwhile and that leads back
    // here with the same control, the call returns at once.
    focused_ = c;
    if (peer::ControlPeer* p = native && c ? PeerOf(*c) : nullptr)
        Native([&] { p->Focus(); });
    if (old && old->Alive())
        old->Notice(wm::KillFocus, c ? HandleOf(*c) : 0, 0);
    // The kill-focus handler may have moved the focus again. If focus goes from A to B and A's
    // handler focuses C, the nested call has already told B and C, so B must not get a late
    // set-focus here.
    if (c && focused_ == c && c->Alive()) {
        if (auto* w = core::WindowMemory::Of(c))
            w->FocusEntered(*c);
        c->Notice(wm::SetFocus, old ? HandleOf(*old) : 0, 0);
    }
}

void Hub::SetCapture(Control* c) {
    if (c == captured_)
        return;
    // The old holder releases before the new one captures, so two peers are not asked to hold the
    // mouse together.
    if (peer::ControlPeer* p = captured_ ? PeerOf(*captured_) : nullptr)
        Native([&] { p->Capture(false); });
    captured_ = c;
    if (peer::ControlPeer* p = c ? PeerOf(*c) : nullptr)
        Native([&] { p->Capture(true); });
}

void Hub::Forget(Control* c) {
    if (focused_ == c)
        focused_ = nullptr;
    if (captured_ == c)
        captured_ = nullptr;
    // Without this, the loop would send a waiting message to a control that is gone.
    std::erase_if(posted_, [c](const Posted& p) { return p.target == c; });
    if (mainWindow_ == c)
        QuitLoop();
}

void Hub::Caught(std::exception_ptr e) {
    // Inside a Native call the exception is parked for NativeCall to rethrow. Only the first is
    // kept.
    if (syncDepth_ > 0) {
        if (!syncPending_)
            syncPending_ = std::move(e);
        return;
    }
    // On such a platform the handler is not run inside the event: the exception waits in handOff_
    // and the wake brings RunLoop round to deliver it.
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
void Hub::CallHandler(std::exception_ptr e) {
    Backend::ExceptionHandler h = onException_;
    h(std::move(e));
}

// The loop's own work (a pump, a posted message, the idle hook, a deferred
// hand-off): to the handler; one that throws, or none, ends the loop.
void Hub::LoopCaught(std::exception_ptr e) {
    if (onException_) {
        try {
            CallHandler(std::move(e));
            return;
        } catch (...) {
            // The handler's own exception replaces the one it was given, and that is what ends the
            // loop.
            e = std::current_exception();
        }
    }
    EndWith(std::move(e));
}

// Ends the loop, for Run to rethrow; outside the loop, throws to the caller.
void Hub::EndWith(std::exception_ptr e) {
    if (!running_)
        std::rethrow_exception(std::move(e));
    // The first exception wins; later ones that arrive while the loop winds down are dropped.
    if (!pending_)
        pending_ = std::move(e);
    QuitLoop();
}

void Hub::GuardCall(void (*call)(void*), void* fn) {
    try {
        call(fn);
    } catch (...) {
        Caught(std::current_exception());
    }
}

void Hub::NativeCall(void (*call)(void*), void* fn) {
    // Lowers the depth even when the call throws; a depth left above zero would make Caught park
    // every later exception.
    struct Depth {
        int& d;
        ~Depth() { --d; }
    };
    {
        ++syncDepth_;
        Depth depth{syncDepth_};
        call(fn);
    }
    // Checked after the inner block has lowered the depth. With nested calls the inner one leaves
    // at depth 1 and keeps the exception parked; the outermost reaches 0 and throws it.
    if (syncDepth_ == 0 && syncPending_)
        std::rethrow_exception(std::exchange(syncPending_, nullptr));
}

void Hub::QuitLoop() {
    // Stays set until Reset, so a RunLoop started afterwards ends without pumping. The wake frees
    // a loop that is waiting in the platform.
    quit_ = true;
    platform_.Wake();
}

} // namespace tk::model
