// The application object and its loop, the timers on the platform's one-shot
// timer, and the tip window whose size the model works out.
#include "toolkit/model/Model.h"

#include <algorithm>

namespace tk {

void Application::SetTitle(const Text& title) {
    title_ = title;
    model::Hub::Of(b_).Platform().SetAppTitle(title);
}
void Application::SetIcon(const Pixels& icon) {
    model::Hub::Of(b_).Platform().SetAppIcon(icon);
}
void Application::Run() {
    if (!terminated_)
        model::Hub::Of(b_).RunLoop();
}
void Application::Quit() {
    model::Hub::Of(b_).QuitLoop();
}
void Application::Terminate() {
    terminated_ = true;
    model::Hub& hub = model::Hub::Of(b_);
    hub.QuitLoop();
    for (Control* c : hub.AllControls())
        if (c->GetKind() == Kind::Window && !c->Parent())
            c->Destroy();
}
bool Application::QueryShutdown() {
    if (!onShutdown_)
        return true;
    auto h = onShutdown_;
    return h();
}
void Application::Idle() {
    if (idle_) {
        auto h = idle_;
        h();
    }
}

// ---------------------------------------------------------------------------
// Timer

Timer::Timer(Backend& owner) : b_(owner) {}

Timer::~Timer() {
    Stop();
}

void Timer::Start(std::int32_t ms, bool repeat, std::function<void()> fn) {
    Stop();
    ms_ = std::max(1, ms);
    repeat_ = repeat;
    fn_ = std::move(fn);
    active_ = true;
    Arm();
}

void Timer::Stop() {
    if (id_)
        model::Hub::Of(b_).Platform().StopTimer(id_);
    id_ = 0;
    active_ = false;
}

void Timer::Arm() {
    id_ = model::Hub::Of(b_).Platform().StartTimer(ms_, [this] { Due(); });
}

void Timer::Due() {
    id_ = 0;
    if (!active_)
        return;
    if (repeat_)
        Arm();
    else
        active_ = false;
    auto fn = fn_; // the callback may destroy this timer
    model::Hub::Of(b_).Guard([&] {
        if (fn)
            fn();
    });
}

// ---------------------------------------------------------------------------
// Tip window: one line of text in a frame, 3 pixels and the margin at the
// sides, 2 and the margin above and below, never wider than the maximum width.

TipWindow::TipWindow(Backend& owner) : b_(owner), peer_(model::Hub::Of(owner).Platform().NewTip()) {
    font_.name = "Tahoma";
    font_.height = -11;
}

TipWindow::~TipWindow() = default;

void TipWindow::SetMargin(std::int32_t pixels) {
    margin_ = std::max(0, pixels);
}
void TipWindow::ShowAt(std::int32_t x, std::int32_t y) {
    x_ = x, y_ = y;
    visible_ = true;
    model::Hub::Of(b_).Native([&] {
        peer_->Show(Bounds(), {text_}, font_, b_.ResolveColor(textColor_), b_.ResolveColor(back_),
                    margin_);
    });
}

void TipWindow::Hide() {
    if (visible_)
        model::Hub::Of(b_).Native([&] { peer_->Hide(); });
    visible_ = false;
}

Rect TipWindow::Bounds() const {
    std::int32_t w = 0, h = 0;
    model::Hub::Of(b_).Platform().MeasureText(font_, text_, w, h);
    w += 6 + 2 * margin_;
    h += 4 + 2 * margin_;
    if (maxWidth_ > 0)
        w = std::min(w, maxWidth_);
    return {x_, y_, x_ + std::max(1, w), y_ + std::max(1, h)};
}

} // namespace tk

namespace tk::model {

bool Hub::QueryShutdown() {
    bool yes = true;
    Guard([&] { yes = backend_.App().QueryShutdown(); });
    return yes;
}

void Hub::DeliverPosted() {
    std::vector<Posted> batch;
    batch.swap(posted_);
    for (const Posted& p : batch)
        Guard([&] { p.target->Send(p.id, p.wParam, p.lParam); });
}

// Posted messages first, then whatever the platform has; the idle hook after
// each batch. A loop that ends because a callback threw rethrows it here.
// A Quit that came before Run ends it at once (a program that quits while it
// builds its window never shows it).
void Hub::RunLoop() {
    running_ = true;
    while (!quit_) {
        if (handOff_)
            LoopCaught(std::exchange(handOff_, nullptr));
        if (quit_)
            break;
        if (!posted_.empty()) {
            Posted p = posted_.front();
            posted_.erase(posted_.begin());
            LoopGuard([&] { p.target->Send(p.id, p.wParam, p.lParam); });
        } else {
            LoopGuard([&] { platform_.Pump(true); });
        }
        if (!quit_)
            LoopGuard([&] { backend_.App().Idle(); });
    }
    running_ = false;
    handOff_ = nullptr;
    platform_.LoopEnded();
    if (pending_) {
        auto e = pending_;
        pending_ = nullptr;
        std::rethrow_exception(e);
    }
}

} // namespace tk::model
