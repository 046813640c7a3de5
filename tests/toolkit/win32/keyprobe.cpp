// keyprobe.exe: the shared key-rule table (tests/toolkit/shared/KeyRuleTable.h)
// against the Win32 backend, for tests/wine/run-wine-tests.sh. It shows the
// table's window, and for each row puts the focus on the row's start control,
// presses the row's keys through the system's input queue (SendInput, so the
// message loop translates them into characters as it would for a keyboard),
// then F24 as an end marker, and pumps messages until the marker arrived.
// Prints one line per row, "name<TAB>log<TAB>expected", then "rows N". Exit
// code 0 when every row ended, 1 when the window never took the foreground or
// a row's keys never all arrived.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "tests/support/Wait.h"
#include "tests/toolkit/win32/Win32Pump.h"
#include "tests/toolkit/shared/KeyRuleTable.h"

#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr double kBound = 30.0; // seconds

using probe::Pump;

void WaitAndPump() {
    probe::WaitAndPump(50);
}

void AddKey(std::vector<INPUT>& in, WORD vk, bool up) {
    INPUT i{};
    i.type = INPUT_KEYBOARD;
    i.ki.wVk = vk;
    i.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, 0 /* MAPVK_VK_TO_VSC */));
    i.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    in.push_back(i);
}

void Press(const keyrules::Key& k) {
    std::vector<INPUT> in;
    if (k.shift & tk::ks::Shift)
        AddKey(in, VK_SHIFT, false);
    AddKey(in, static_cast<WORD>(k.vk), false);
    AddKey(in, static_cast<WORD>(k.vk), true);
    if (k.shift & tk::ks::Shift)
        AddKey(in, VK_SHIFT, true);
    SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
}

} // namespace

int main() {
    keyrules::Scene scene(tk::CreateBackend());
    tk::Window& w = scene.Window();
    HWND hwnd = reinterpret_cast<HWND>(w.GetHandle());
    w.CreateStep();
    w.SetVisible(true);
    SetForegroundWindow(hwnd);
    if (!e2e::PumpUntil(
            WaitAndPump, [&] { return GetForegroundWindow() == hwnd; }, kBound)) {
        std::printf("keyprobe: the window never took the foreground\n");
        return 1;
    }
    int code = 0;
    for (const keyrules::Row& row : keyrules::Rows()) {
        tk::Control* start = scene.Find(row.start);
        start->SetFocus();
        if (!e2e::PumpUntil(
                WaitAndPump, [&] { return start->Focused(); }, kBound)) {
            std::printf("%s\tthe focus never reached %s\t%s\n", row.name, row.start, row.expected);
            continue;
        }
        scene.Begin(row);
        for (const keyrules::Key& k : row.keys)
            Press(k);
        Press({keyrules::kEndMarker, 0, 0});
        if (!e2e::PumpUntil(
                WaitAndPump, [&] { return scene.Ended(); }, kBound))
            code = 1;
        std::printf("%s\t%s\t%s\n", row.name, scene.Log().c_str(), row.expected);
        std::fflush(stdout);
    }
    std::printf("rows %u\n", static_cast<unsigned>(keyrules::Rows().size()));
    w.Destroy();
    return code;
}
