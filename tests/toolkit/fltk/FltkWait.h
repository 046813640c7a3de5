// Waiting in the FLTK peer's tests: FLTK's loop runs between the looks,
// so the test's own window gets its events.
#pragma once

#include "Wait.h"

#include "toolkit/model/Keys.h"
#include "toolkit/fltk/FltkPeer.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <functional>

namespace e2e {

inline bool PumpFltkUntil(const std::function<bool()>& done, double seconds = 20.0) {
    return PumpUntil([] { Fl::wait(0.05); }, done, seconds);
}

// Shows a table's window and waits until the X server has mapped it, then
// gives it the input focus and handles the focus events that come back, so
// the window's own focus moves stay out of what a row hears. Returns the
// FLTK window, or nullptr when it never became viewable.
inline Fl_Window* ShowTableWindow(tk::Window& window) {
    Fl_Window* fl = tk::fltk::WindowWidget(window.GetHandle());
    window.SetVisible(true);
    if (!PumpFltkUntil([&] {
            XWindowAttributes a{};
            return fl->shown() && XGetWindowAttributes(fl_display, fl_xid(fl), &a) &&
                   a.map_state == IsViewable;
        }))
        return nullptr;
    XSetInputFocus(fl_display, fl_xid(fl), RevertToParent, CurrentTime);
    XSync(fl_display, False);
    while (Fl::ready())
        Fl::check();
    return fl;
}

} // namespace e2e
