// The application object and its loop, the timers on the platform's one-shot
// timer, and the tip window whose size the model works out.
#include "toolkit/model/ModelKinds.h"

#include <algorithm>

namespace tk::model {

namespace {

class MApp final : public Application {
  public:
    explicit MApp(ModelBackend& b) : b_(b) {}
    void SetTitle(const Text& title) override {
        title_ = title;
        b_.Platform().SetAppTitle(title);
    }
    Text Title() const override { return title_; }
    void SetIcon(const Pixels& icon) override { b_.Platform().SetAppIcon(icon); }
    void SetVisible(bool visible) override { visible_ = visible; }
    bool Visible() const override { return visible_; }
    void SetBounds(const Rect& r) override { bounds_ = r; }
    Rect Bounds() const override { return bounds_; }
    void SetExStyle(std::uint32_t exStyle) override { exStyle_ = exStyle; }
    std::uint32_t ExStyle() const override { return exStyle_; }
    void SetOnShutdownQuery(std::function<bool()> h) override { onShutdown_ = std::move(h); }
    void SetIdleHook(std::function<void()> h) override { idle_ = std::move(h); }
    void Run() override {
        if (!terminated_)
            b_.RunLoop();
    }
    void Quit() override { b_.QuitLoop(); }
    void Terminate() override {
        terminated_ = true;
        b_.QuitLoop();
        for (Control* c : b_.AllControls())
            if (c->GetKind() == Kind::Window && !c->Parent())
                c->Destroy();
    }
    bool QueryShutdown() {
        if (!onShutdown_)
            return true;
        auto h = onShutdown_;
        return h();
    }
    void Idle() {
        if (idle_) {
            auto h = idle_;
            h();
        }
    }

  private:
    ModelBackend& b_;
    Text title_;
    bool visible_ = false;
    Rect bounds_;
    std::uint32_t exStyle_ = 0;
    std::function<bool()> onShutdown_;
    std::function<void()> idle_;
    bool terminated_ = false;
};

// Repeats on the platform's one-shot timer: the next run is asked for before
// this one runs, so the callback may stop or restart it.
class MTimer final : public Timer {
  public:
    explicit MTimer(ModelBackend& b) : b_(b) {}
    ~MTimer() override { Stop(); }
    void Start(std::int32_t ms, bool repeat, std::function<void()> fn) override {
        Stop();
        ms_ = std::max(1, ms);
        repeat_ = repeat;
        fn_ = std::move(fn);
        active_ = true;
        Arm();
    }
    void Stop() override {
        if (id_)
            b_.Platform().StopTimer(id_);
        id_ = 0;
        active_ = false;
    }
    bool Active() const override { return active_; }

  private:
    void Arm() {
        id_ = b_.Platform().StartTimer(ms_, [this] { Due(); });
    }
    void Due() {
        id_ = 0;
        if (!active_)
            return;
        if (repeat_)
            Arm();
        else
            active_ = false;
        auto fn = fn_; // the callback may destroy this timer
        b_.Guard([&] {
            if (fn)
                fn();
        });
    }

    ModelBackend& b_;
    std::uintptr_t id_ = 0;
    std::int32_t ms_ = 1;
    bool repeat_ = false;
    bool active_ = false;
    std::function<void()> fn_;
};

// One line of text in a frame: 3 pixels and the margin at the sides, 2 and
// the margin above and below, never wider than the maximum width.
class MTip final : public TipWindow {
  public:
    explicit MTip(ModelBackend& b) : b_(b), peer_(b.Platform().NewTip()) {
        font_.name = "Tahoma";
        font_.height = -11;
    }
    void SetText(const Text& text) override { text_ = text; }
    Text GetText() const override { return text_; }
    void SetFont(const FontSpec& font) override { font_ = font; }
    void SetColors(Color text, Color back) override { textColor_ = text, back_ = back; }
    void SetMargin(std::int32_t pixels) override { margin_ = std::max(0, pixels); }
    void SetMaxWidth(std::int32_t pixels) override { maxWidth_ = pixels; }
    void ShowAt(std::int32_t x, std::int32_t y) override {
        x_ = x, y_ = y;
        visible_ = true;
        b_.Native([&] {
            peer_->Show(Bounds(), {text_}, font_, b_.ResolveColor(textColor_),
                        b_.ResolveColor(back_), margin_);
        });
    }
    void Hide() override {
        if (visible_)
            b_.Native([&] { peer_->Hide(); });
        visible_ = false;
    }
    bool Visible() const override { return visible_; }
    Rect Bounds() const override {
        std::int32_t w = 0, h = 0;
        b_.Platform().MeasureText(font_, text_, w, h);
        w += 6 + 2 * margin_;
        h += 4 + 2 * margin_;
        if (maxWidth_ > 0)
            w = std::min(w, maxWidth_);
        return {x_, y_, x_ + std::max(1, w), y_ + std::max(1, h)};
    }

  private:
    ModelBackend& b_;
    std::unique_ptr<peer::TipPeer> peer_;
    Text text_;
    FontSpec font_;
    Color textColor_ = sys::InfoText, back_ = sys::InfoBk;
    std::int32_t margin_ = 0, maxWidth_ = -1, x_ = 0, y_ = 0;
    bool visible_ = false;
};

} // namespace

Application& ModelBackend::App() {
    if (!app_)
        app_ = std::make_unique<MApp>(*this);
    return *app_;
}

std::unique_ptr<Timer> ModelBackend::NewTimer() {
    return std::make_unique<MTimer>(*this);
}

std::unique_ptr<TipWindow> ModelBackend::NewTipWindow() {
    return std::make_unique<MTip>(*this);
}

bool ModelBackend::QueryShutdown() {
    bool yes = true;
    Guard([&] { yes = static_cast<MApp&>(App()).QueryShutdown(); });
    return yes;
}

void ModelBackend::DeliverPosted() {
    std::vector<Posted> batch;
    batch.swap(posted_);
    for (const Posted& p : batch)
        Guard([&] { p.target->Send(p.id, p.wParam, p.lParam); });
}

// Posted messages first, then whatever the platform has; the idle hook after
// each batch. A loop that ends because a callback threw rethrows it here.
// A Quit that came before Run ends it at once (a program that quits while it
// builds its window never shows it).
void ModelBackend::RunLoop() {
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
            LoopGuard([&] { static_cast<MApp&>(App()).Idle(); });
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
