// The model's inner parts behind Toolkit.h: what it keeps of each control
// beside the state Toolkit.h declares (its native side, its place in the
// tree, the platform's reports about it) and what it keeps process-wide (the
// controls, focus and capture, the posted queue, the registered messages, the
// exception hand-off and the loop). Every native effect is one call on a
// peer; nothing here draws.
#pragma once

#include "toolkit/Toolkit.h"
#include "toolkit/model/Docking.h"
#include "toolkit/model/Focus.h"
#include "toolkit/model/Ids.h"
#include "toolkit/model/Keys.h"
#include "toolkit/peer/Peer.h"

#include <exception>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace tk::model {

class Hub;

// What the model keeps of a control besides the state Toolkit.h declares:
// its native side and the state the peer reads, its place in the tree, the
// focus bookkeeping of a window, and the platform's reports about it.
class Node final : public peer::Events {
  public:
    Node(Hub& b, Control& self) : self_(self), b_(b) {}
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    ~Node();

    static Node& Of(const Control& c) { return *c.n_; }

    // Creates the native side once the kind's defaults are set.
    void Attach(std::uint32_t id);
    peer::ControlPeer* Peer() const { return peer_.get(); }
    // The peer's view of the control's state, colours resolved.
    void Fill();
    // What the kind does with a key its handlers left: answers what is left
    // for the native control.
    peer::KeyLeft OwnKey(const core::KeyRoute& r);

    // --- peer::Events: what the platform reports, each run under the guard
    void MouseDown(const MouseData& m) override;
    void MouseUp(const MouseData& m) override;
    void MouseMove(const MouseData& m) override;
    void MouseWheel(const MouseData& m) override;
    void MouseDblClick(const MouseData& m) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void Clicked() override;
    peer::KeyLeft KeyDown(std::int32_t key, char ch, std::uint32_t shift) override;
    peer::KeyLeft KeyPressed(std::int32_t key, std::uint32_t shift) override;
    peer::KeyLeft CharTyped(char ch, std::uint32_t shift) override;
    void KeyUp(std::int32_t key, std::uint32_t shift) override;
    void FocusIn() override;
    void FocusOut() override;
    void Activated(bool active, bool byClick) override;
    void CloseRequested() override;
    bool SessionEnding() override;
    void SessionEnded() override;
    Rect PlacedByPlatform(const Rect& want) override;
    void InsetsChanged() override;
    void TextEdited() override;
    void Pasted(const Text& text) override;
    void Paint(Canvas& canvas) override;

    Control& self_;
    Hub& b_;
    std::unique_ptr<peer::ControlPeer> peer_;
    peer::State state_;
    bool created_ = false; // the native window was asked for
    // Between KeyPressed and CharTyped: the key, and whether a window key acted.
    std::int32_t pendingKey_ = 0;
    bool pendingActed_ = false;
    core::ControlTree tree_;
    // windows
    core::WindowMemory memory_;
    bool closed_ = false; // the last close request closed it
    bool active_ = false;
    bool showing_ = false; // inside SetVisible(true), until Shown

  private:
    template <class Fn> void Run(Fn&& fn);
    static void ActOn(const core::WindowKey& wk);
    void Mouse(const MouseHandler& h, const MouseData& m);
};

// What the model keeps process-wide, behind Backend: the controls it owns,
// focus and capture, the posted queue, the registered messages, the
// exception hand-off and the loop.
class Hub {
  public:
    Hub(Backend& backend, peer::Platform& platform);
    ~Hub();

    static Hub& Of(const Backend& b) { return *b.h_; }
    // The process-wide backend's, over peer::CreatePlatform().
    static Hub& Get() { return Of(CreateBackend()); }
    peer::Platform& Platform() const { return platform_; }
    Backend& Toolkit() const { return backend_; }

    // --- for a test double: back to a fresh backend (every control and the
    // application object dropped, nothing pending).
    void Reset();
    // Every control created since the start or the last Reset, in order.
    std::vector<Control*> AllControls() const { return controls_; }
    // The model's number of a control (1, 2, ...), 0 for a stranger.
    std::uint32_t IdOf(const Control& c) const;
    // The native side of a live control, none once it was destroyed.
    peer::ControlPeer* PeerOf(const Control& c) const { return Node::Of(c).Peer(); }
    Control* Captured() const { return captured_; }
    Control* Focused() const { return focused_; }
    bool QuitRequested() const { return quit_; }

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
    // A new control joins the backend and gets its native side.
    template <class K> K* Adopt(K* c) {
        controls_.push_back(c);
        Node::Of(*c).Attach(static_cast<std::uint32_t>(controls_.size()));
        return c;
    }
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
    friend class tk::Backend;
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
    // The controls are made by kind; so they are freed.
    static void Free(Control* c);

    Backend& backend_;
    peer::Platform& platform_;
    std::vector<Control*> controls_; // owned
    std::unique_ptr<Application> app_;
    Window* mainWindow_ = nullptr;
    Control* focused_ = nullptr;
    Control* captured_ = nullptr;
    std::vector<std::string> registered_;
    Backend::ExceptionHandler onException_;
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

template <class Fn> void Node::Run(Fn&& fn) {
    b_.Guard([&] {
        if (self_.alive_)
            fn();
    });
}

} // namespace tk::model

namespace tk {

template <class T, class V> bool Control::Set(T& field, V&& value, std::uint32_t aspects) {
    if (!alive_ || field == value)
        return false;
    field = std::forward<V>(value);
    Apply(aspects);
    return true;
}

template <class Fn, class... Args> void Control::Fire(const Fn& fn, Args&&... args) {
    if (fn) {
        Fn copy = fn;
        copy(*this, std::forward<Args>(args)...);
    }
}

} // namespace tk
