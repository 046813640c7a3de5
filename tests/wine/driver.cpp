// driver.exe: drives the calculator window from another process under Wine
// (or Windows) for tests/wine/run-wine-tests.sh. It finds the main window by
// its class and title, finds each control by its place in the layout table,
// sets texts with WM_SETTEXT, presses the button with a posted BM_CLICK (a
// sent one would block inside the report box) and reads texts back with
// WM_GETTEXT. Every wait polls a condition up to a generous bound.
//
//   driver.exe wait-main [ms]      the window is shown: "<l> <t> <w> <h> <cw> <ch>"
//   driver.exe title               the window title
//   driver.exe set NAME TEXT       sets a control's text
//   driver.exe get NAME            prints a control's text
//   driver.exe calc U p f I        types the inputs, empties the outputs, presses
//                                  "Расчёт", prints the four outputs
//                                  tab-separated, or "REPORT" when a report box
//                                  came up instead
//   driver.exe press               presses "Расчёт" as the boxes are, without
//                                  emptying anything; waits until a report box
//                                  comes up or an output box's text changes and
//                                  prints as calc does (a press that changes
//                                  nothing is a failure)
//   driver.exe outputs             the four outputs, tab-separated
//   driver.exe box [ms]            waits for a message box: caption, then its text
//   driver.exe box-ok              presses OK in the message box
//   driver.exe focus               the name of the control with the keyboard focus
//   driver.exe close               asks the main window to close (WM_CLOSE)
//   driver.exe wait-gone [ms]      the main window is gone
//   driver.exe controls            every child: class, rectangle, text
//   driver.exe styles              the main window's style and extended style, hex
//   driver.exe query-end           asks the window whether the session may end
//   driver.exe run EXE REST        starts EXE with the command line "EXE" REST,
//                                  exactly as given, waits for it to end and
//                                  prints "exit <code>"
// Texts on the command line and on stdout are UTF-8. Exit code 0 on success,
// 1 when a wait ran out or a control is missing, 2 on a usage error.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "app/Layout.h"
#include "text/Cp1251.h"

#include <fcntl.h>
#include <io.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kMainClass[] = L"RectifierWindow";
constexpr int kDefaultWaitMs = 60000;

std::wstring FromUtf8(const std::string& s) {
    const std::u16string u = Cp1251ToUtf16(Utf8ToCp1251(s));
    return std::wstring(u.begin(), u.end());
}

std::string ToUtf8(const std::wstring& w) {
    return Cp1251ToUtf8(Utf16ToCp1251(std::u16string(w.begin(), w.end())));
}

std::string ArgUtf8(const wchar_t* w) {
    return ToUtf8(w);
}

void Print(const std::string& s) {
    std::fwrite(s.data(), 1, s.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::wstring TextOf(HWND h) {
    wchar_t buf[4096] = {};
    DWORD_PTR got = 0;
    if (!SendMessageTimeoutW(h, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buf), SMTO_NORMAL, 5000,
                             &got))
        return L"";
    return std::wstring(buf, got);
}

std::wstring ClassOf(HWND h) {
    wchar_t buf[256] = {};
    const int n = GetClassNameW(h, buf, 256);
    return std::wstring(buf, static_cast<std::size_t>(n > 0 ? n : 0));
}

HWND MainWindow() {
    const std::u16string title = Cp1251ToUtf16(kMainFormCaption);
    return FindWindowW(kMainClass, reinterpret_cast<const wchar_t*>(title.c_str()));
}

template <class Pred> bool WaitFor(int ms, Pred ok) {
    const DWORD start = GetTickCount();
    for (;;) {
        if (ok())
            return true;
        if (GetTickCount() - start > static_cast<DWORD>(ms))
            return false;
        Sleep(50);
    }
}

struct Child {
    HWND hwnd;
    RECT rect; // in the main window's client coordinates
};

std::vector<Child> Children(HWND main) {
    std::vector<Child> out;
    struct Ctx {
        HWND main;
        std::vector<Child>* out;
    } ctx{main, &out};
    EnumChildWindows(
        main,
        [](HWND h, LPARAM lp) -> BOOL {
            auto* c = reinterpret_cast<Ctx*>(lp);
            if (GetParent(h) != c->main)
                return TRUE;
            RECT r{};
            GetWindowRect(h, &r);
            MapWindowPoints(nullptr, c->main, reinterpret_cast<POINT*>(&r), 2);
            c->out->push_back({h, r});
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&ctx));
    return out;
}

const TLayoutEntry* Entry(const std::string& name) {
    for (const TLayoutEntry& e : kLayout)
        if (name == e.Name)
            return &e;
    return nullptr;
}

// A control is found by the top-left corner the layout gives it.
HWND Control(HWND main, const std::string& name) {
    const TLayoutEntry* e = Entry(name);
    if (!e)
        return nullptr;
    for (const Child& c : Children(main))
        if (c.rect.left == e->Left && c.rect.top == e->Top)
            return c.hwnd;
    return nullptr;
}

std::string NameOf(HWND main, HWND h) {
    for (const Child& c : Children(main)) {
        if (c.hwnd != h)
            continue;
        for (const TLayoutEntry& e : kLayout)
            if (c.rect.left == e.Left && c.rect.top == e.Top)
                return e.Name;
    }
    return h == main ? "MainForm" : h ? "?" : "none";
}

// A message box: the standard dialog class, visible.
HWND FindBox() {
    HWND found = nullptr;
    EnumWindows(
        [](HWND h, LPARAM lp) -> BOOL {
            if (ClassOf(h) == L"#32770" && IsWindowVisible(h)) {
                *reinterpret_cast<HWND*>(lp) = h;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// The box's message: its text control (id 0xFFFF), else its longest static text.
std::wstring BoxText(HWND box) {
    if (HWND t = GetDlgItem(box, 0xFFFF))
        return TextOf(t);
    std::wstring best;
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (ClassOf(c) == L"Static") {
            std::wstring t = TextOf(c);
            if (t.size() > best.size())
                best = t;
        }
    return best;
}

constexpr std::array<const char*, 4> kInputs = {"EditVoltage", "EditRipple", "EditFrequency",
                                                "EditCurrent"};
constexpr std::array<const char*, 4> kOutputs = {"EditDiodeVoltage", "EditDiodeCurrent",
                                                 "EditCapacitance", "EditCapacitorVoltage"};

int Fail(const char* what) {
    std::fprintf(stderr, "driver: %s\n", what);
    return 1;
}

bool FindOutputs(HWND main, std::array<HWND, 4>& out) {
    for (std::size_t i = 0; i < 4; ++i)
        if (!(out[i] = Control(main, kOutputs[i])))
            return false;
    return true;
}

std::string OutputLine(const std::array<HWND, 4>& out) {
    std::string line;
    for (std::size_t i = 0; i < 4; ++i)
        line += (i ? "\t" : "") + ToUtf8(TextOf(out[i]));
    return line;
}

int Run(const std::vector<std::string>& a) {
    if (a.empty())
        return 2;
    const std::string& cmd = a[0];
    const int waitMs = a.size() > 1 ? std::atoi(a[1].c_str()) : kDefaultWaitMs;

    if (cmd == "box") {
        HWND box = nullptr;
        if (!WaitFor(waitMs > 0 ? waitMs : kDefaultWaitMs,
                     [&] { return (box = FindBox()) != nullptr; }))
            return Fail("no message box");
        // The text is set before the box is shown; wait until it is there.
        std::wstring text;
        WaitFor(5000, [&] { return !(text = BoxText(box)).empty(); });
        Print(ToUtf8(TextOf(box)));
        Print(ToUtf8(text));
        return 0;
    }
    if (cmd == "run" && a.size() == 3) {
        std::wstring line = L"\"" + FromUtf8(a[1]) + L"\"";
        if (!a[2].empty())
            line += L" " + FromUtf8(a[2]);
        STARTUPINFOW si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                            &pi))
            return Fail("the program did not start");
        WaitForSingleObject(pi.hProcess, INFINITE);
        DWORD code = 0;
        GetExitCodeProcess(pi.hProcess, &code);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        Print("exit " + std::to_string(code));
        return 0;
    }
    if (cmd == "box-ok") {
        HWND box = FindBox();
        if (!box)
            return Fail("no message box");
        HWND ok = GetDlgItem(box, IDOK);
        if (!ok)
            return Fail("no OK button");
        PostMessageW(ok, BM_CLICK, 0, 0);
        return 0;
    }
    if (cmd == "wait-main") {
        HWND main = nullptr;
        if (!WaitFor(waitMs > 0 ? waitMs : kDefaultWaitMs, [&] {
                main = MainWindow();
                return main && IsWindowVisible(main);
            }))
            return Fail("the main window did not show");
        RECT r{}, c{};
        GetWindowRect(main, &r);
        GetClientRect(main, &c);
        Print(std::to_string(r.left) + " " + std::to_string(r.top) + " " +
              std::to_string(r.right - r.left) + " " + std::to_string(r.bottom - r.top) + " " +
              std::to_string(c.right) + " " + std::to_string(c.bottom));
        return 0;
    }
    if (cmd == "wait-gone") {
        if (!WaitFor(waitMs > 0 ? waitMs : kDefaultWaitMs, [] { return MainWindow() == nullptr; }))
            return Fail("the main window is still there");
        return 0;
    }

    HWND main = MainWindow();
    if (!main)
        return Fail("no main window");
    if (cmd == "title") {
        Print(ToUtf8(TextOf(main)));
        return 0;
    }
    if (cmd == "close") {
        PostMessageW(main, WM_CLOSE, 0, 0);
        return 0;
    }
    if (cmd == "focus") {
        GUITHREADINFO gti{};
        gti.cbSize = sizeof gti;
        if (!GetGUIThreadInfo(GetWindowThreadProcessId(main, nullptr), &gti))
            return Fail("no thread information");
        Print(NameOf(main, gti.hwndFocus));
        return 0;
    }
    if (cmd == "styles") {
        // The main window's style words, or a named control's.
        HWND h = a.size() == 2 ? Control(main, a[1]) : main;
        if (!h)
            return Fail("no such control");
        char buf[64];
        std::snprintf(buf, sizeof buf, "%08lX %08lX",
                      static_cast<unsigned long>(GetWindowLongW(h, GWL_STYLE)),
                      static_cast<unsigned long>(GetWindowLongW(h, GWL_EXSTYLE)));
        Print(buf);
        return 0;
    }
    if (cmd == "query-end") {
        DWORD_PTR answer = 0;
        if (!SendMessageTimeoutW(main, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 5000,
                                 &answer))
            return Fail("no answer");
        Print(answer ? "yes" : "no");
        return 0;
    }
    if (cmd == "controls") {
        for (const Child& c : Children(main))
            Print(ToUtf8(ClassOf(c.hwnd)) + "\t" + std::to_string(c.rect.left) + "," +
                  std::to_string(c.rect.top) + "," + std::to_string(c.rect.right - c.rect.left) +
                  "x" + std::to_string(c.rect.bottom - c.rect.top) + "\t" + ToUtf8(TextOf(c.hwnd)));
        return 0;
    }
    if (cmd == "set" && a.size() == 3) {
        HWND h = Control(main, a[1]);
        if (!h)
            return Fail("no such control");
        const std::wstring w = FromUtf8(a[2]);
        SendMessageW(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(w.c_str()));
        return 0;
    }
    if (cmd == "get" && a.size() == 2) {
        HWND h = Control(main, a[1]);
        if (!h)
            return Fail("no such control");
        Print(ToUtf8(TextOf(h)));
        return 0;
    }
    if (cmd == "click") {
        HWND b = Control(main, "ButtonCalc");
        if (!b)
            return Fail("no button");
        PostMessageW(b, BM_CLICK, 0, 0);
        return 0;
    }
    if (cmd == "outputs") {
        std::array<HWND, 4> out{};
        if (!FindOutputs(main, out))
            return Fail("an output box is missing");
        Print(OutputLine(out));
        return 0;
    }
    if (cmd == "press") {
        std::array<HWND, 4> out{};
        if (!FindOutputs(main, out))
            return Fail("an output box is missing");
        const std::string before = OutputLine(out);
        PostMessageW(Control(main, "ButtonCalc"), BM_CLICK, 0, 0);
        // The press writes its outputs inside one handler, and WM_GETTEXT from
        // here is served only between messages: a change is seen whole, unless
        // the handler shows a report box, which is what the caller looks for.
        bool report = false;
        if (!WaitFor(kDefaultWaitMs, [&] {
                report = FindBox() != nullptr;
                return report || OutputLine(out) != before;
            }))
            return Fail("the press showed no report and changed no output box");
        Print(report ? "REPORT" : OutputLine(out));
        return 0;
    }
    if (cmd == "calc" && a.size() == 5) {
        std::array<HWND, 4> in{}, out{};
        for (std::size_t i = 0; i < 4; ++i) {
            in[i] = Control(main, kInputs[i]);
            out[i] = Control(main, kOutputs[i]);
            if (!in[i] || !out[i])
                return Fail("a box is missing");
        }
        // Emptied first, so that new results show as a change.
        for (std::size_t i = 0; i < 4; ++i) {
            const std::wstring w = FromUtf8(a[i + 1]);
            SendMessageW(in[i], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(w.c_str()));
            SendMessageW(out[i], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
        }
        PostMessageW(Control(main, "ButtonCalc"), BM_CLICK, 0, 0);
        bool report = false;
        const bool done = WaitFor(kDefaultWaitMs, [&] {
            if (FindBox()) {
                report = true;
                return true;
            }
            for (HWND h : out)
                if (TextOf(h).empty())
                    return false;
            return true;
        });
        if (!done)
            return Fail("no results");
        if (report) {
            Print("REPORT");
            return 0;
        }
        Print(OutputLine(out));
        return 0;
    }
    return 2;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    _setmode(_fileno(stdout), _O_BINARY);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(ArgUtf8(argv[i]));
    const int code = Run(args);
    if (code == 2)
        std::fprintf(stderr, "driver: usage: see the top of tests/wine/driver.cpp\n");
    return code;
}
