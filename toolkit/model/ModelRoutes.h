// The routes of the platform's key and paint reports through one control:
// the shared key rules (toolkit/model/Keys.h), on one event or split into the
// key and its character, then the kind's own handling; the system's paint.
#pragma once

#include "toolkit/model/ModelControl.h"

#include <utility>

namespace tk::model {

namespace detail {
// A window key of the shared rules: the close request or the default button.
template <class Window, class Button> void ActOn(const core::WindowKey& wk) {
    if (wk.action == core::WindowKey::Action::Close) {
        if (auto* w = dynamic_cast<Window*>(wk.window))
            w->Send(wm::Close, 0, 0);
    } else if (auto* btn = dynamic_cast<Button*>(wk.button)) {
        btn->FireClick();
    }
}
} // namespace detail

// The key route of the shared rules (toolkit/model/Keys.h): the handlers, Tab,
// the window's keys, then the kind's own handling of what is left.
template <class Iface>
peer::KeyLeft MControl<Iface>::KeyDown(std::int32_t key, char ch, std::uint32_t shift) {
    peer::KeyLeft left;
    Run([&] {
        const core::KeyRoute r = core::RouteKey(*this, key, ch, shift,
                                                detail::ActOn<MControl<Window>, MControl<Button>>);
        if (r.own && alive_)
            left = OwnKey(r);
    });
    return left;
}

// The route's key steps alone, for a loop that brings the character later:
// the kind's own handling waits for the character when the kind claims the
// key (a button's Space), as it comes after the character handler.
template <class Iface>
peer::KeyLeft MControl<Iface>::KeyPressed(std::int32_t key, std::uint32_t shift) {
    peer::KeyLeft left;
    pendingKey_ = 0;
    pendingActed_ = false;
    Run([&] {
        std::int32_t k = key;
        if (core::RunKeyDown(*this, k, shift) != core::KeyDown::Goes)
            return;
        left.key = k;
        const core::WindowKey wk = core::WindowKeyFor(*this, k, shift);
        if (wk.action != core::WindowKey::Action::None) {
            pendingActed_ = true;
            detail::ActOn<MControl<Window>, MControl<Button>>(wk);
            return;
        }
        pendingKey_ = k;
        left.own = !ClaimsKey(k);
    });
    return left;
}

// The route's character step alone.
template <class Iface> peer::KeyLeft MControl<Iface>::CharTyped(char ch, std::uint32_t shift) {
    peer::KeyLeft left;
    const std::int32_t key = std::exchange(pendingKey_, 0);
    const bool acted = std::exchange(pendingActed_, false);
    Run([&] {
        char c = ch;
        if (core::RunChar(*this, c, shift) && alive_ && !acted)
            left = OwnKey({true, key, c, c != ch, false});
    });
    return left;
}

// The system's paint: the background unless wm::EraseBkgnd is consumed (or
// the control is transparent), then the paint handler. A paint box without a
// handler shows its colour.
template <class Iface> void MControl<Iface>::Paint(Canvas& canvas) {
    Run([&] {
        const Rect all{0, 0, ClientWidth(), ClientHeight()};
        if (this->GetKind() != Kind::PaintBox) {
            Message m{wm::EraseBkgnd, 0, 0, nullptr};
            std::intptr_t r = 0;
            if (!this->DispatchRaw(m, r) && !transparent_)
                canvas.FillRect(all, color_);
        } else if (!this->onPaint_) {
            canvas.FillRect(all, color_);
        }
        if (alive_ && this->onPaint_) {
            PaintHandler paint = this->onPaint_;
            paint(*this, canvas);
        }
    });
}

} // namespace tk::model
