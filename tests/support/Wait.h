// Waiting in the real-window tests: a condition is polled with a generous
// bound, never a fixed pause, so a loaded machine is slower but not wrong.
#pragma once

#include <functional>

namespace e2e {

// Polls `done` every 50 ms until it holds or `seconds` have passed; true
// when it held (it is asked once more when the time is up).
bool WaitFor(const std::function<bool()>& done, double seconds = 10.0);

} // namespace e2e
