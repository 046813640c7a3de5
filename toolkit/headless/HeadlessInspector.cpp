// The headless double's inspector: the user and the system as tests drive
// them (clicks, the mouse, keys, close requests, activation, paints).
#include "toolkit/headless/HeadlessControl.h"

#include <cctype>

namespace tk::headless {

using detail::Any;
using detail::HeadlessWindow;

// Does nothing on a destroyed or disabled control. Running inside Deliver sends an exception from
// the handler the same way as one raised in the loop.
void HeadlessBackend::Click(Control& c) {
    Deliver([&] {
        if (c.Alive() && c.Enabled())
            Any{c}.Visit([](auto& h) { h.FireClick(); });
    });
}

// The common path of the five mouse calls below. The handler is picked inside Visit, because its
// accessors are reached through the concrete kind, and is called only after Visit has returned.
void HeadlessBackend::DeliverMouse(Control& c, const MouseData& m, MouseEvent which) {
    Deliver([&] {
        if (!c.Alive())
            return;
        MouseHandler h; // a copy: the handler may replace itself
        Any{c}.Visit([&](auto& ctl) {
            switch (which) {
            case MouseEvent::Down:
                h = ctl.OnMouseDown();
                break;
            case MouseEvent::Up:
                h = ctl.OnMouseUp();
                break;
            case MouseEvent::Move:
                h = ctl.OnMouseMove();
                break;
            case MouseEvent::Wheel:
                h = ctl.OnMouseWheel();
                break;
            case MouseEvent::DblClick:
                h = ctl.OnMouseDblClick();
                break;
            }
        });
        // A control without a handler for this event ignores it.
        if (h)
            h(c, m);
    });
}
void HeadlessBackend::MouseDown(Control& c, const MouseData& m) {
    DeliverMouse(c, m, MouseEvent::Down);
}
void HeadlessBackend::MouseUp(Control& c, const MouseData& m) {
    DeliverMouse(c, m, MouseEvent::Up);
}
void HeadlessBackend::MouseMove(Control& c, const MouseData& m) {
    DeliverMouse(c, m, MouseEvent::Move);
}
void HeadlessBackend::MouseWheel(Control& c, const MouseData& m) {
    DeliverMouse(c, m, MouseEvent::Wheel);
}
void HeadlessBackend::DblClick(Control& c, const MouseData& m) {
    DeliverMouse(c, m, MouseEvent::DblClick);
}
void HeadlessBackend::MouseEnter(Control& c) {
    Deliver([&] {
        // The Notify made here is a temporary copy that lives through the call, so the handler can
        // replace itself while it runs.
        if (c.Alive() && c.OnMouseEnter())
            Notify(c.OnMouseEnter())(c);
    });
}
void HeadlessBackend::MouseLeave(Control& c) {
    Deliver([&] {
        if (c.Alive() && c.OnMouseLeave())
            Notify(c.OnMouseLeave())(c);
    });
}

// Brings a key the whole way: focus first, then the routing in core::RouteKey, which may turn it
// into a window action, and last the control's own reaction.
void HeadlessBackend::PressKey(Control& target, std::int32_t key, char ch, std::uint32_t shift) {
    Deliver([&] {
        if (!target.Alive())
            return;
        // A user's key goes to the focused control, so the target is focused first when it can be.
        // A window as target leaves the focus where it is.
        if (target.GetKind() != Kind::Window && !target.Focused() && target.Enabled() &&
            KindTakesFocus(target.GetKind()))
            SetFocusTo(&target);
        const core::KeyRoute r =
            core::RouteKey(target, key, ch, shift, [this](const core::WindowKey& wk) {
                // Called for keys the window acts on: a close goes through RequestClose, so the
                // window's handler can still refuse it, and otherwise the named button is clicked.
                if (wk.action == core::WindowKey::Action::Close)
                    RequestClose(*wk.window);
                else
                    Any{*wk.button}.Visit([](auto& h) { h.FireClick(); });
            });
        // Uses the key and character that come back from the routing, not the arguments. This is
        // where an edit types and a button reacts to Space.
        if (r.own)
            Any{target}.Visit([&](auto& h) { h.OwnKey(r.key, r.ch); });
    });
}

void HeadlessBackend::KeyUp(Control& target, std::int32_t key, std::uint32_t shift) {
    Deliver([&] {
        std::int32_t k = key;
        // k is not read after the handler, so a change made to it has no further effect.
        if (target.Alive() && target.OnKeyUp())
            KeyHandler(target.OnKeyUp())(target, k, shift);
    });
}

void HeadlessBackend::Type(Control& target, const Text& text) {
    for (char ch : text) {
        // The character functions need a value in the unsigned char range; a negative char would
        // be undefined behaviour.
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
        // Each character is a full key press that tests again whether the target is alive, so the
        // rest of the text does nothing once a handler has destroyed it.
        PressKey(target, key, ch, 0);
    }
}

// Answers whether the window really closed: false when its handler consumed wm::Close or when it
// was already destroyed.
bool HeadlessBackend::RequestClose(Window& w) {
    bool closed = false;
    Deliver([&] {
        if (!w.Alive())
            return;
        auto& hw = static_cast<HeadlessWindow&>(w);
        // Reset first, since the flag may still be set from an earlier close. Send finishes before
        // it returns, so the value read afterwards belongs to this request.
        hw.closed_ = false;
        hw.Send(wm::Close, 0, 0);
        closed = hw.closed_;
    });
    return closed;
}

void HeadlessBackend::Activate(Window& w, bool active) {
    Deliver([&] {
        if (!w.Alive())
            return;
        auto& hw = static_cast<HeadlessWindow&>(w);
        hw.Notice(wm::Activate, active ? wa::Active : wa::Inactive, 0);
        // The handler has seen the notice by now. Deactivation clears the focus only when it lies
        // in this window, so a focus already moved to another window stays.
        if (active)
            hw.RestoreFocus();
        else if (hw.Contains(focused_))
            SetFocusTo(nullptr);
    });
}

// Runs one paint into a recording canvas and returns the recorded operations. A destroyed control
// draws nothing.
std::vector<PaintOp> HeadlessBackend::Paint(Control& c) {
    RecordingCanvas canvas(c.ClientWidth(), c.ClientHeight());
    Deliver([&] {
        if (!c.Alive())
            return;
        const Rect all{0, 0, c.ClientWidth(), c.ClientHeight()};
        PaintHandler paint; // a copy: the handler may replace itself
        auto readPaint = [&] { Any{c}.Visit([&](auto& h) { paint = h.OnPaint(); }); };
        readPaint();
        if (c.GetKind() != Kind::PaintBox) {
            bool erased = false;
            Any{c}.Visit([&](auto& h) {
                Message m{wm::EraseBkgnd, 0, 0, nullptr};
                std::intptr_t r = 0;
                // Counts as erased only when a handler exists and consumes the message. Otherwise
                // the background is filled with the control's colour, unless the control is
                // transparent.
                erased = h.OnMessage() && MessageHandler(h.OnMessage())(h, m, r);
            });
            if (!erased && !c.Transparent())
                canvas.FillRect(all, c.GetColor());
            readPaint(); // the erase handler may have set it
        } else if (!paint) {
            // A paint box has no erase step: with a handler the drawing is left wholly to it, and
            // the plain fill happens only without one.
            canvas.FillRect(all, c.GetColor());
        }
        if (paint)
            paint(c, canvas);
    });
    return canvas.Ops();
}

} // namespace tk::headless
