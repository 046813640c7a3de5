// The Win32 probes' message pumping: everything queued now, or a short wait
// for something new first. Include after <windows.h>.
#pragma once

namespace probe {

inline void Pump() {
    MSG msg{};
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Waits up to ms milliseconds for something new, then handles what has come.
inline void WaitAndPump(DWORD ms) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, ms, QS_ALLINPUT);
    Pump();
}

} // namespace probe
