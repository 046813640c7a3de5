/*
 * Polls a condition against a steady-clock deadline, and checks the environment for an X display.
 */
#include "Wait.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace e2e {

bool WaitFor(const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        if (done())
            return true;
        // Tested after done(), so even zero seconds gives one look.
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

bool HaveDisplay() {
    const char* d = std::getenv("DISPLAY");
    // An empty DISPLAY counts as unset.
    return d && *d;
}

} // namespace e2e
