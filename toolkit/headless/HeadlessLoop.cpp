// The headless double's application object and message loop: posted
// messages, queued actions and timers that run on the test's clock.
#include "toolkit/headless/HeadlessControl.h"

#include <algorithm>

namespace tk::headless {

using detail::Hex;

namespace {

// The application object, made on first use by HeadlessBackend::App. It keeps its settings in
// memory and leaves the loop itself to the backend.
class HeadlessApp final : public Application {
  public:
    explicit HeadlessApp(HeadlessBackend& b) : b_(b) {}
    void SetTitle(const Text& title) override {
        title_ = title;
        b_.Record("App SetTitle " + title);
    }
    Text Title() const override { return title_; }
    void SetIcon(const Pixels& icon) override {
        b_.Record("App SetIcon " + std::to_string(icon.width) + "x" + std::to_string(icon.height));
    }
    void SetVisible(bool visible) override {
        visible_ = visible;
        b_.Record(std::string("App SetVisible ") + (visible ? "1" : "0"));
    }
    bool Visible() const override { return visible_; }
    void SetBounds(const Rect& r) override { bounds_ = r; }
    Rect Bounds() const override { return bounds_; }
    void SetExStyle(std::uint32_t exStyle) override {
        exStyle_ = exStyle;
        b_.Record("App SetExStyle " + Hex(exStyle));
    }
    std::uint32_t ExStyle() const override { return exStyle_; }
    void SetOnShutdownQuery(std::function<bool()> h) override { onShutdown_ = std::move(h); }
    void SetIdleHook(std::function<void()> h) override { idle_ = std::move(h); }
    void Run() override {
        // RunLoop clears quit_ when it starts, so without this test a Run after Terminate would
        // process messages again.
        if (!terminated_)
            b_.RunLoop();
    }
    void Quit() override { b_.QuitLoop(); }
    void Terminate() override {
        terminated_ = true;
        b_.QuitLoop();
        b_.Record("App Terminate");
        // Only windows without a parent are destroyed here; each one's Destroy passes on to its
        // children.
        for (Control* c : b_.AllControls())
            if (c->GetKind() == Kind::Window && !c->Parent())
                c->Destroy();
    }
    // With no handler set, the shutdown is allowed.
    bool QueryShutdown() { return onShutdown_ ? onShutdown_() : true; }
    void Idle() {
        if (idle_)
            idle_();
    }

  private:
    HeadlessBackend& b_;
    Text title_;
    bool visible_ = false;
    Rect bounds_;
    std::uint32_t exStyle_ = 0;
    std::function<bool()> onShutdown_;
    std::function<void()> idle_;
    bool terminated_ = false;
};

} // namespace

Application& HeadlessBackend::App() {
    if (!app_) {
        app_ = std::make_unique<HeadlessApp>(*this);
        Record("App Create");
    }
    return *app_;
}

void HeadlessBackend::Post(Control& c, std::uint32_t id, std::uintptr_t wParam,
                           std::intptr_t lParam) {
    // Only queued here; the control receives it when RunLoop takes it out.
    posted_.push_back({&c, id, wParam, lParam});
    Record(&c, "Post " + Hex(id));
}

// Runs code that may call handlers and decides where an exception goes: to onException_ if set,
// else out of RunLoop once it has stopped, else straight to the caller.
void HeadlessBackend::Deliver(const std::function<void()>& fn) {
    try {
        fn();
    } catch (...) {
        if (onException_) {
            onException_(std::current_exception());
        } else if (running_) {
            // Only the first exception is kept for RunLoop to rethrow; a later one is dropped.
            if (!pending_)
                pending_ = std::current_exception();
            quit_ = true;
        } else {
            throw;
        }
    }
}

// The caller holds the owning pointer; AdvanceTime has to lock its own reference before using the
// slot.
std::shared_ptr<HeadlessBackend::TimerSlot> HeadlessBackend::AddTimer() {
    auto slot = std::make_shared<TimerSlot>();
    timers_.push_back(slot);
    return slot;
}

void HeadlessBackend::RunLoop() {
    running_ = true;
    quit_ = false;
    while (!quit_) {
        // Posted messages go before queued actions, so an action waits until the message queue is
        // empty. One item is handled in each turn, followed by the idle hook.
        if (!posted_.empty()) {
            Posted p = posted_.front();
            // Removed before it is handled, so a handler that posts or runs the loop again does
            // not meet the same entry.
            posted_.pop_front();
            Deliver([&] { p.target->Send(p.id, p.wParam, p.lParam); });
        } else if (!actions_.empty()) {
            auto action = std::move(actions_.front());
            actions_.pop_front();
            Deliver(action);
        } else {
            // With both queues empty the loop ends where a native one would wait. Timers are not
            // run here but by AdvanceTime.
            break;
        }
        if (auto* app = dynamic_cast<HeadlessApp*>(app_.get()))
            Deliver([&] { app->Idle(); });
    }
    running_ = false;
    if (pending_) {
        auto e = pending_;
        // Cleared before the rethrow, or the next run would throw the same exception again.
        pending_ = nullptr;
        std::rethrow_exception(e);
    }
}

// Moves the clock from one due time to the next. From 0 by 30 ms, a repeating 10 ms timer and a
// single 25 ms one fire at 10, 20, 25 and 30. A negative ms counts as 0.
void HeadlessBackend::AdvanceTime(std::int32_t ms) {
    const std::int64_t target = now_ + std::max(0, ms);
    for (;;) {
        std::shared_ptr<TimerSlot> next;
        for (auto& weak : timers_)
            if (auto t = weak.lock();
                t && t->active && t->due <= target && (!next || t->due < next->due))
                next = t;
        if (!next)
            break;
        // The clock stands at the due time while the function runs, so a timer started from within
        // it counts from that moment and may still fire in this same call.
        now_ = next->due;
        // The next state is set before the function runs, so a Stop or Start made inside it is not
        // overwritten.
        if (next->repeat)
            next->due += next->interval;
        else
            next->active = false;
        // A copy, because the function may start its own timer again and so replace the stored
        // one.
        auto fn = next->fn;
        Deliver([&] {
            if (fn)
                fn();
        });
    }
    now_ = target;
    // Slots of destroyed timers are removed only after the loop, when no pass over the list is
    // under way.
    std::erase_if(timers_, [](auto& w) { return w.expired(); });
}

} // namespace tk::headless
