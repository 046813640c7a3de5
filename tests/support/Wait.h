// Waiting in the real-window tests: a condition is polled with a generous
// bound, never a fixed pause, so a loaded machine is slower but not wrong.
#pragma once

#include <chrono>
#include <functional>

namespace e2e {

// Polls `done` every 50 ms until it holds or `seconds` have passed; true
// when it held (it is asked once more when the time is up).
bool WaitFor(const std::function<bool()>& done, double seconds = 10.0);

// Like WaitFor, but runs `pump` (a toolkit's loop: it handles what has come
// and waits a little for more) between the looks instead of a pause, so the
// test's own window keeps getting its events. Inline and standard C++ only:
// the Win32 probes, built without these helpers' library, use it too.
inline bool PumpUntil(const std::function<void()>& pump, const std::function<bool()>& done,
                      double seconds = 20.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (done())
            return true;
        pump();
    }
    return done();
}

// True when an X display is named: a real-window test skips without one.
bool HaveDisplay();

} // namespace e2e
