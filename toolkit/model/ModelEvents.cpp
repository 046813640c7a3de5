// The platform's reports to a control of the model (peer::Events), each run
// under the guard, and the routes of keys and paints through the shared
// rules (toolkit/model/Keys.h).
#include "toolkit/model/Model.h"

#include <utility>

namespace tk::model {

// ---------------------------------------------------------------------------
// peer::Events

void Node::Mouse(const MouseHandler& h, const MouseData& m) {
    Run([&] { self_.Fire(h, m); });
}
void Node::MouseDown(const MouseData& m) {
    Mouse(self_.onMouseDown_, m);
}
void Node::MouseUp(const MouseData& m) {
    Mouse(self_.onMouseUp_, m);
}
void Node::MouseMove(const MouseData& m) {
    Mouse(self_.onMouseMove_, m);
}
void Node::MouseWheel(const MouseData& m) {
    Mouse(self_.onMouseWheel_, m);
}
void Node::MouseDblClick(const MouseData& m) {
    Mouse(self_.onMouseDblClick_, m);
}

void Node::MouseEnter() {
    Run([&] { self_.Fire(self_.onMouseEnter_); });
}

void Node::MouseLeave() {
    Run([&] { self_.Fire(self_.onMouseLeave_); });
}

void Node::Clicked() {
    Run([&] {
        if (self_.enabled_)
            self_.Fire(self_.onClick_);
    });
}

void Node::KeyUp(std::int32_t key, std::uint32_t shift) {
    Run([&] {
        std::int32_t k = key;
        self_.Fire(self_.onKeyUp_, k, shift);
    });
}

// A window that got the platform's focus itself (nothing inside had it)
// passes it on to the control that should have it.
void Node::FocusIn() {
    Run([&] {
        if (self_.kind_ == Kind::Window)
            self_.RestoreFocus();
        else if (self_.enabled_ && core::KindTakesFocus(self_.kind_))
            b_.SetFocusTo(&self_, false);
    });
}

void Node::FocusOut() {
    Run([&] {
        if (b_.Focused() == &self_)
            b_.SetFocusTo(nullptr, false);
    });
}

void Node::Activated(bool active, bool byClick) {
    Run([&] { self_.Activation(active, byClick); });
}

void Node::CloseRequested() {
    Run([&] {
        closed_ = false;
        self_.Send(wm::Close, 0, 0);
    });
}

bool Node::SessionEnding() {
    return b_.QueryShutdown();
}

void Node::SessionEnded() {
    b_.Guard([&] { b_.Toolkit().App().Terminate(); });
}

Rect Node::PlacedByPlatform(const Rect& want) {
    b_.Guard([&] {
        if (!self_.alive_)
            return;
        std::uint32_t flags = 0;
        if (want.left == self_.bounds_.left && want.top == self_.bounds_.top)
            flags |= swp::NoMove;
        if (want.Width() == self_.bounds_.Width() && want.Height() == self_.bounds_.Height())
            flags |= swp::NoSize;
        if (flags != (swp::NoMove | swp::NoSize))
            self_.Place(want, flags, false);
    });
    return self_.bounds_;
}

void Node::InsetsChanged() {
    Run([&] { self_.Relayout(); });
}

void Node::TextEdited() {
    Run([&] {
        if (self_.kind_ == Kind::Edit)
            self_.Fire(self_.onChange_);
    });
}

// ---------------------------------------------------------------------------
// Keys: the shared rules' route, then the kind's own handling of what is left

// A window key of the shared rules: the close request or the default button.
void Node::ActOn(const core::WindowKey& wk) {
    if (wk.action == core::WindowKey::Action::Close) {
        if (wk.window)
            wk.window->Send(wm::Close, 0, 0);
    } else if (wk.button && wk.button->GetKind() == Kind::Button) {
        wk.button->Fire(wk.button->onClick_);
    }
}

// The key route of the shared rules (toolkit/model/Keys.h): the handlers, Tab,
// the window's keys, then the kind's own handling of what is left.
peer::KeyLeft Node::KeyDown(std::int32_t key, char ch, std::uint32_t shift) {
    peer::KeyLeft left;
    Run([&] {
        const core::KeyRoute r = core::RouteKey(self_, key, ch, shift, ActOn);
        if (r.own && self_.alive_)
            left = OwnKey(r);
    });
    return left;
}

// The route's key steps alone, for a loop that brings the character later:
// the kind's own handling waits for the character when the kind claims the
// key (a button's Space), as it comes after the character handler.
peer::KeyLeft Node::KeyPressed(std::int32_t key, std::uint32_t shift) {
    peer::KeyLeft left;
    pendingKey_ = 0;
    pendingActed_ = false;
    Run([&] {
        std::int32_t k = key;
        if (core::RunKeyDown(self_, k, shift) != core::KeyDown::Goes)
            return;
        left.key = k;
        const core::WindowKey wk = core::WindowKeyFor(self_, k, shift);
        if (wk.action != core::WindowKey::Action::None) {
            pendingActed_ = true;
            ActOn(wk);
            return;
        }
        pendingKey_ = k;
        left.own = !(self_.kind_ == Kind::Button && k == vk::Space);
    });
    return left;
}

// The route's character step alone.
peer::KeyLeft Node::CharTyped(char ch, std::uint32_t shift) {
    peer::KeyLeft left;
    const std::int32_t key = std::exchange(pendingKey_, 0);
    const bool acted = std::exchange(pendingActed_, false);
    Run([&] {
        char c = ch;
        if (core::RunChar(self_, c, shift) && self_.alive_ && !acted)
            left = OwnKey({true, key, c, c != ch, false});
    });
    return left;
}

// The system's paint: the background unless wm::EraseBkgnd is consumed (or
// the control is transparent), then the paint handler. A paint box without a
// handler shows its colour.
void Node::Paint(Canvas& canvas) {
    Run([&] {
        const Rect all{0, 0, self_.ClientWidth(), self_.ClientHeight()};
        if (self_.kind_ != Kind::PaintBox) {
            Message m{wm::EraseBkgnd, 0, 0, nullptr};
            std::intptr_t r = 0;
            if (!self_.DispatchRaw(m, r) && !self_.transparent_)
                canvas.FillRect(all, self_.color_);
        } else if (!self_.onPaint_) {
            canvas.FillRect(all, self_.color_);
        }
        if (self_.alive_ && self_.onPaint_) {
            PaintHandler paint = self_.onPaint_;
            paint(self_, canvas);
        }
    });
}

} // namespace tk::model
