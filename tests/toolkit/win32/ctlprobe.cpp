// ctlprobe.exe: the shared control table (tests/toolkit/shared/ControlRuleTable.h)
// against the Win32 backend, for tests/wine/run-wine-tests.sh. It shows the
// table's window and for each row runs its steps, types its letters through
// the system's input queue (SendInput, so the loop translates them into
// characters as it would for a keyboard) followed by F24 as an end marker,
// posts the end message, and pumps messages until both arrived and the log
// is complete or the bound is reached. Prints two lines per row,
// "name: heard<TAB>log<TAB>expected" and "name: read<TAB>answers<TAB>expected",
// then "lines N". Exit code 0 when every row ended, 1 when the window never
// took the foreground or a row's end never arrived.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "tests/support/Wait.h"
#include "tests/toolkit/win32/Win32Pump.h"
#include "tests/toolkit/shared/ControlRuleTable.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using probe::Pump;

void WaitAndPump() {
    probe::WaitAndPump(20);
}

void Press(WORD vk) {
    INPUT in[2]{};
    for (int i = 0; i < 2; ++i) {
        in[i].type = INPUT_KEYBOARD;
        in[i].ki.wVk = vk;
        in[i].ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, 0 /* MAPVK_VK_TO_VSC */));
        in[i].ki.dwFlags = i ? KEYEVENTF_KEYUP : 0;
    }
    SendInput(2, in, sizeof(INPUT));
}

} // namespace

int main() {
    controlrules::Scene scene(tk::CreateBackend());
    tk::Window& w = scene.Window();
    HWND hwnd = reinterpret_cast<HWND>(w.GetHandle());
    w.CreateStep();
    w.SetVisible(true);
    SetForegroundWindow(hwnd);
    if (!e2e::PumpUntil(
            WaitAndPump, [&] { return GetForegroundWindow() == hwnd; }, 30.0)) {
        std::printf("ctlprobe: the window never took the foreground\n");
        return 1;
    }
    int code = 0;
    int lines = 0;
    for (const controlrules::Row& row : controlrules::Rows()) {
        const std::string error = scene.Begin(row);
        const std::string typed = row.typed;
        for (const char ch : typed)
            Press(static_cast<WORD>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch));
        if (!typed.empty())
            Press(static_cast<WORD>(controlrules::kEndMarker));
        scene.PostEnd();
        const bool ended = e2e::PumpUntil(
            WaitAndPump, [&] { return scene.Posted() && (typed.empty() || scene.Ended()); }, 30.0);
        if (!ended)
            code = 1;
        // What the system sends later than the marker still counts.
        e2e::PumpUntil(
            WaitAndPump, [&] { return scene.Log() == row.heard; }, 2.0);
        const std::string heard = error.empty() ? scene.Log() : error;
        std::printf("%s: heard\t%s\t%s\n", row.name, heard.c_str(), row.heard);
        std::printf("%s: read\t%s\t%s\n", row.name, scene.Read(row).c_str(), row.answers);
        std::fflush(stdout);
        lines += 2;
        scene.End();
    }
    std::printf("lines %d\n", lines);
    w.Destroy();
    return code;
}
