// The toolkit's one backend: it owns the controls, holds the focus, the mouse
// capture, the posted queue, the registered messages and the exception
// hand-off, and runs the loop over the platform (toolkit/peer/Peer.h). It
// never calls a GUI library; everything native goes through the platform.
#pragma once

#include "toolkit/Toolkit.h"
#include "toolkit/peer/Peer.h"

#include <exception>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace tk::model {

class ModelBackend final : public Backend {
  public:
    explicit ModelBackend(peer::Platform& platform);
    ~ModelBackend() override;

    // The process-wide backend over peer::CreatePlatform().
    static ModelBackend& Get();
    peer::Platform& Platform() const { return platform_; }

    // --- tk::Backend
    std::string_view Name() const override { return platform_.Name(); }
    bool HasApplication() const override { return app_ != nullptr; }
    Application& App() override;
    Window* NewWindow(Control* parent, const Text& title) override;
    Edit* NewEdit(Control& parent, bool password, bool readOnly) override;
    Label* NewLabel(Control& parent, const Text& text) override;
    Button* NewButton(Control& parent, const Text& caption) override;
    PaintBox* NewPaintBox(Control& parent) override;
    std::unique_ptr<Bitmap> NewBitmap() override { return platform_.NewBitmap(); }
    std::unique_ptr<Timer> NewTimer() override;
    std::unique_ptr<TipWindow> NewTipWindow() override;
    void ShowMessageBox(const Text& text, const Text& caption, MsgIcon icon) override {
        platform_.ShowMessageBox(text, caption, icon);
    }
    std::int32_t ScreenDpiY() override { return platform_.ScreenDpiY(); }
    Color ResolveColor(Color color) const override;
    std::uint32_t RegisterMessage(std::string_view name) override;
    void PostTo(Handle window, std::uint32_t id, std::uintptr_t wParam,
                std::intptr_t lParam) override;
    Control* FromHandle(Handle h) const override;
    Control* FocusedControl() const override { return focused_; }
    void PointerPosition(std::int32_t& x, std::int32_t& y) const override {
        platform_.PointerPosition(x, y);
    }
    void SetExceptionHandler(ExceptionHandler h) override { onException_ = std::move(h); }

    // --- for a test double: back to a fresh backend (every control and the
    // application object dropped, nothing pending).
    void Reset();
    // Every control created since the start or the last Reset, in order.
    std::vector<Control*> AllControls() const;
    // The model's number of a control (1, 2, ...), 0 for a stranger.
    std::uint32_t IdOf(const Control& c) const;
    // The native side of a live control, none once it was destroyed.
    peer::ControlPeer* PeerOf(const Control& c) const;
    Control* Captured() const { return captured_; }
    bool QuitRequested() const { return quit_; }
    bool LoopRunning() const { return running_; }

    // --- for the model's own objects
    // Runs what came from outside (an event, a timer, a posted message): an
    // exception goes to the exception handler; without one the running loop
    // ends and Run rethrows it; outside the loop it reaches the caller.
    // The guard is written once: each caller adds only a call through a
    // pointer, not a handler of its own (the Windows program is built for size).
    template <class Fn> void Guard(Fn&& fn) {
        GuardCall([](void* f) { (*static_cast<std::remove_reference_t<Fn>*>(f))(); }, &fn);
    }
    void GuardCall(void (*call)(void*), void* fn);
    // Runs a call on a peer made for the program: an exception a handler
    // throws inside it, from an event the platform reports meanwhile,
    // reaches the caller once the call is done.
    template <class Fn> void Native(Fn&& fn) {
        NativeCall([](void* f) { (*static_cast<std::remove_reference_t<Fn>*>(f))(); }, &fn);
    }
    void NativeCall(void (*call)(void*), void* fn);
    // Moves the keyboard focus inside the model (kill-focus before set-focus);
    // `native` also moves the platform's focus.
    void SetFocusTo(Control* c, bool native = true);
    void SetCapture(Control* c);
    // A control's native window is gone: nothing refers to it any more.
    void Forget(Control* c);
    void Post(Control& c, std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam);
    Handle HandleOf(const Control& c) const;
    Window* MainWindow() const { return mainWindow_; }
    // The application's shutdown query, guarded; yes without one.
    bool QueryShutdown();
    void RunLoop();
    // Sends the posted messages that wait now, oldest first (a platform's
    // other loops); those they post wait for the next round.
    void DeliverPosted();
    void QuitLoop();

  private:
    Control* Adopt(std::unique_ptr<Control> c);
    void Caught(std::exception_ptr e);
    void LoopCaught(std::exception_ptr e);
    void CallHandler(std::exception_ptr e);
    void EndWith(std::exception_ptr e);
    // Inline: the loop's wait is inside it, and the page resumes only the
    // functions named in toolkit/web/wait-paths.txt.
    template <class Fn> void LoopGuard(Fn&& fn) {
        try {
            fn();
        } catch (...) {
            LoopCaught(std::current_exception());
        }
    }

    peer::Platform& platform_;
    std::vector<std::unique_ptr<Control>> controls_;
    std::unique_ptr<Application> app_;
    Window* mainWindow_ = nullptr;
    Control* focused_ = nullptr;
    Control* captured_ = nullptr;
    std::vector<std::string> registered_;
    ExceptionHandler onException_;
    std::exception_ptr pending_; // for Run to rethrow
    std::exception_ptr handOff_; // for the loop to hand to the handler
    std::exception_ptr syncPending_;
    int syncDepth_ = 0;
    struct Posted {
        Control* target;
        std::uint32_t id;
        std::uintptr_t wParam;
        std::intptr_t lParam;
    };
    std::vector<Posted> posted_; // a short queue: a vector is enough
    bool running_ = false;
    bool quit_ = false;
};

} // namespace tk::model
