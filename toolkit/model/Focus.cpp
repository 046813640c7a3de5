/*
 * Decides where the keyboard focus goes, returning a control and leaving the focusing itself to
 * the caller. Tab movement flattens the nested tabList entries of a window into one order, then
 * scans it for a control that passes TabFocusable. Each window's WindowMemory holds non-owning
 * pointers set through FocusEntered and SetDefaultButton; FocusOnActivate tries the remembered
 * focus before it falls back to the tab order.
 */
#include "toolkit/model/Focus.h"

#include "toolkit/model/Model.h"

#include <cstdint>

namespace tk::core {

ControlTree* ControlTree::Of(const Control* c) {
    return c ? &model::Node::Of(*c).tree_ : nullptr;
}

Window* TopWindowOf(Control* c) {
    for (; c; c = c->Parent())
        if (c->GetKind() == Kind::Window)
            return static_cast<Window*>(c);
    return nullptr;
}

bool KindTakesFocus(Kind k) {
    return k != Kind::Label && k != Kind::PaintBox;
}

bool TabFocusable(const Control& c) {
    for (const Control* p = &c; p; p = p->Parent()) {
        if (!p->Alive() || !p->Visible() || !p->Enabled())
            return false;
        if (p->GetKind() == Kind::Window)
            break;
    }
    return c.TabStop() && c.GetKind() != Kind::Window && KindTakesFocus(c.GetKind());
}

void CollectTabOrder(Control& root, std::vector<Control*>& out) {
    ControlTree* t = ControlTree::Of(&root);
    if (!t)
        return;
    // Hidden and disabled controls are collected too, so NextInTabOrder can still find its
    // starting place when from cannot take the focus now.
    for (Control* c : t->tabList) {
        if (c->GetKind() == Kind::Window)
            continue;
        out.push_back(c);
        CollectTabOrder(*c, out);
    }
}

Control* NextInTabOrder(const std::vector<Control*>& order, Control* from, bool backward,
                        const std::function<bool(Control&)>& focusable) {
    const auto n = static_cast<std::int64_t>(order.size());
    if (n == 0)
        return nullptr;
    std::int64_t start = -1;
    for (std::int64_t i = 0; i < n; ++i)
        if (order[static_cast<std::size_t>(i)] == from)
            start = i;
    // Running up to n tries from itself last, so a lone stop returns itself. Backward from index 0
    // of 3 gives (-1 % 3 + 3) % 3 = 2; n is added because % keeps the minus sign.
    for (std::int64_t step = 1; step <= n; ++step) {
        std::int64_t i;
        if (start < 0)
            i = backward ? n - step : step - 1;
        else
            i = ((start + (backward ? -step : step)) % n + n) % n;
        Control* c = order[static_cast<std::size_t>(i)];
        if (focusable(*c))
            return c;
    }
    return nullptr;
}

Control* NextTabStop(Window& window, Control* from, bool backward) {
    std::vector<Control*> order;
    CollectTabOrder(window, order);
    return NextInTabOrder(order, from, backward);
}

WindowMemory* WindowMemory::Of(Control* anyInside) {
    Window* w = TopWindowOf(anyInside);
    return w ? &model::Node::Of(*w).memory_ : nullptr;
}

void WindowMemory::FocusEntered(Control& c) {
    if (c.GetKind() != Kind::Window)
        lastFocus_ = &c;
}

void WindowMemory::SetDefaultButton(Control& b, bool on) {
    if (!on) {
        if (defaultButton_ == &b)
            defaultButton_ = nullptr;
        return;
    }
    Control* previous = defaultButton_;
    // Stored before the old button is switched off, so that an off call for the old one no longer
    // matches and cannot clear b.
    defaultButton_ = &b;
    // The one it replaces stops being a default button, style bit and all.
    if (previous && previous != &b && previous->Alive() && previous->GetKind() == Kind::Button)
        static_cast<Button*>(previous)->SetDefault(false);
}

Control* WindowMemory::PressableDefault() const {
    Control* b = defaultButton_;
    return b && b->Alive() && b->Visible() && b->Enabled() ? b : nullptr;
}

namespace {
bool Inside(const Control* c, const Control& window) {
    for (; c; c = c->Parent())
        if (c == &window)
            return true;
    return false;
}
} // namespace

Control* FocusOnActivate(Window& window, Control* focusedNow) {
    Control* last = model::Node::Of(window).memory_.LastFocus();
    // The memory can be out of date: the control may have been hidden, disabled or moved elsewhere
    // since.
    if (last && Inside(last, window) && TabFocusable(*last))
        return last;
    // Focus on the window itself does not count as inside, so it goes on to the first stop.
    if (focusedNow && focusedNow != &window && Inside(focusedNow, window))
        return nullptr;
    return NextTabStop(window, nullptr, false);
}

} // namespace tk::core
