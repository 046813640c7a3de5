// The program's handlers of one control, stored once for every kind: set,
// read back and run on a copy (a handler may replace itself while it runs).
// It keeps no other state and knows nothing of platforms.
#pragma once

#include "toolkit/Toolkit.h"

#include <utility>

namespace tk::model {

// Sits between a control interface and its implementation: `Iface` declares the accessors, and
// this layer overrides them as `final`, so classes built on it share one set of slots. Setters
// fill the slots, and derived code raises an event by passing a slot to `Fire`, or a raw message
// to `DispatchRaw`. Both pass `*this` as the sender and treat an empty slot as no handler.
template <class Iface> class Handlers : public Iface {
  public:
    // Returns a reference to the live slot, so a caller that keeps it sees any handler set later.
    const MessageHandler& OnMessage() const noexcept final { return onMessage_; }
    // Taking the handler by value puts the copy on the caller's side, before the noexcept body,
    // which only moves. An empty handler clears the slot.
    void SetOnMessage(MessageHandler h) noexcept final { onMessage_ = std::move(h); }
    const MouseHandler& OnMouseDown() const noexcept final { return onMouseDown_; }
    void SetOnMouseDown(MouseHandler h) noexcept final { onMouseDown_ = std::move(h); }
    const MouseHandler& OnMouseMove() const noexcept final { return onMouseMove_; }
    void SetOnMouseMove(MouseHandler h) noexcept final { onMouseMove_ = std::move(h); }
    void SetOnMouseUp(MouseHandler h) noexcept final { onMouseUp_ = std::move(h); }
    void SetOnMouseWheel(MouseHandler h) noexcept final { onMouseWheel_ = std::move(h); }
    void SetOnMouseDblClick(MouseHandler h) noexcept final { onMouseDblClick_ = std::move(h); }
    const Notify& OnMouseEnter() const noexcept final { return onMouseEnter_; }
    void SetOnMouseEnter(Notify h) noexcept final { onMouseEnter_ = std::move(h); }
    const Notify& OnMouseLeave() const noexcept final { return onMouseLeave_; }
    void SetOnMouseLeave(Notify h) noexcept final { onMouseLeave_ = std::move(h); }
    const KeyHandler& OnKeyDown() const noexcept final { return onKeyDown_; }
    void SetOnKeyDown(KeyHandler h) noexcept final { onKeyDown_ = std::move(h); }
    const KeyHandler& OnKeyUp() const noexcept final { return onKeyUp_; }
    void SetOnKeyUp(KeyHandler h) noexcept final { onKeyUp_ = std::move(h); }
    const CharHandler& OnChar() const noexcept final { return onChar_; }
    void SetOnChar(CharHandler h) noexcept final { onChar_ = std::move(h); }
    void SetOnDestroy(Notify h) noexcept final { onDestroy_ = std::move(h); }
    void SetOnResize(Notify h) noexcept final { onResize_ = std::move(h); }
    void SetOnShow(Notify h) noexcept final { onShow_ = std::move(h); }
    void SetOnHide(Notify h) noexcept final { onHide_ = std::move(h); }
    const Notify& OnClick() const noexcept final { return onClick_; }
    void SetOnClick(Notify h) noexcept final { onClick_ = std::move(h); }
    void SetOnPaint(PaintHandler h) noexcept final { onPaint_ = std::move(h); }

  protected:
    // Calls the raw handler; answers whether it handled the message.
    bool DispatchRaw(Message& msg, std::intptr_t& result) {
        // `result` stays as the caller set it, and false lets the caller go on with its default,
        // such as Paint filling the background.
        if (!onMessage_)
            return false;
        // Assigning `onMessage_` from inside the handler would otherwise destroy the callable that
        // is still running.
        MessageHandler h = onMessage_;
        return h(*this, msg, result);
    }

    // Runs one notification on a copy of the handler.
    template <class Fn, class... Args> void Fire(const Fn& fn, Args&&... args) {
        if (fn) {
            // `fn` is normally a reference to a slot, so a replacement made during the call takes
            // effect from the next event.
            Fn copy = fn;
            copy(*this, std::forward<Args>(args)...);
        }
    }

    MessageHandler onMessage_;
    MouseHandler onMouseDown_, onMouseMove_, onMouseUp_, onMouseWheel_, onMouseDblClick_;
    Notify onMouseEnter_, onMouseLeave_;
    KeyHandler onKeyDown_, onKeyUp_;
    CharHandler onChar_;
    Notify onDestroy_, onResize_, onShow_, onHide_, onClick_;
    // Paint also tests this slot: a paint box fills itself with its colour only while the slot is
    // empty.
    PaintHandler onPaint_;
};

} // namespace tk::model
