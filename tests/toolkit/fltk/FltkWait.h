// Waiting in the FLTK backend's tests: FLTK's loop runs between the looks,
// so the test's own window gets its events.
#pragma once

#include "Wait.h"

#include <FL/Fl.H>

#include <functional>

namespace e2e {

inline bool PumpFltkUntil(const std::function<bool()>& done, double seconds = 20.0) {
    return PumpUntil([] { Fl::wait(0.05); }, done, seconds);
}

} // namespace e2e
