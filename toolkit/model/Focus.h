// Focus rules every backend shares: which controls Tab may stop at, the tab
// order of a window, what a window remembers (the control that had the focus
// last, its default button) and where the focus goes when the window is
// activated. Platform-free: it reaches controls only through Toolkit.h.
#pragma once

#include "toolkit/Toolkit.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace tk::core {

// The tree links of a control, shared by every kind so that any control can
// reach its parent's lists whatever the parent's kind.
struct ControlTree {
    std::vector<Control*> children;
    std::vector<Control*> tabList; // the tab-ordered children, in order

    static ControlTree* Of(const Control* c);
};

// The top-level window a control lies in (itself for a window), or none.
Window* TopWindowOf(Control* c);

// Static labels and paint boxes never hold the keyboard focus, whatever their
// tab-stop flag says: native static controls and paint boxes don't either.
bool KindTakesFocus(Kind k);

// Whether Tab navigation (and the first focus of a window) may stop at `c`:
// alive, visible and enabled up to its window, a tab stop, and of a kind that
// takes the focus. The window itself is never one of its own stops.
bool TabFocusable(const Control& c);

// Controls in Tab order under `root`, depth first: a control's own tab-ordered
// children follow it. Top-level windows owned by `root` are not part of it.
void CollectTabOrder(Control& root, std::vector<Control*>& out);

// The next (or previous) focusable control after `from` in `order`, wrapping
// around; from the start (or the end) when `from` is not in it. Answers nullptr
// when nothing is focusable.
Control* NextInTabOrder(const std::vector<Control*>& order, Control* from, bool backward,
                        const std::function<bool(Control&)>& focusable = TabFocusable);

// The stop Tab (or Shift+Tab) reaches from `from` inside `window`, or none.
Control* NextTabStop(Window& window, Control* from, bool backward);

// What a top-level window remembers for the focus rules. The model keeps
// one for each window; the rules find it from any control inside.
class WindowMemory {
  public:
    static WindowMemory* Of(Control* anyInside);

    // The focus entered `c` inside the window (never the window itself).
    void FocusEntered(Control& c);
    Control* LastFocus() const { return lastFocus_; }

    // At most one default button per window: `on` makes `b` the one (the
    // previous one is switched off), off clears it when it was `b`.
    void SetDefaultButton(Control& b, bool on);
    // The default button when Enter may press it now: alive, visible, enabled.
    Control* PressableDefault() const;

  private:
    Control* lastFocus_ = nullptr;
    Control* defaultButton_ = nullptr;
};

// Where the focus goes when `window` becomes active: the control that had it
// last if it may still take it; otherwise nowhere new when `focusedNow` is
// already inside the window; otherwise the first Tab stop. Answers nullptr
// when the focus stays where it is.
Control* FocusOnActivate(Window& window, Control* focusedNow);

} // namespace tk::core
