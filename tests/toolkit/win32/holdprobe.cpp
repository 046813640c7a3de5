// holdprobe.exe: a child of a window that was never shown keeps what the
// program sets and hands it to its native window when the window is first
// shown. For tests/wine/run-wine-tests.sh it runs the same steps on a child
// of a never-shown window ("held") and on a child of a window that was shown
// and hidden again ("native": every call goes to the native window, which is
// as hidden as the held one's), for each control kind, and prints per step
// "kind: step<TAB>held log<TAB>native log": what the control's handlers heard
// and what reading it back answered. Then it shows the held window and
// prints the native windows' state the same way, and the stacking of
// siblings raised in a given order. The two logs of a line must be equal.
// Ends with "lines N". (One window serves for every native child: hiding a
// shown window makes Wine wait for the window manager, seconds without one.)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "tests/toolkit/win32/Win32Pump.h"
#include "toolkit/Toolkit.h"

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// What the position handler does to a proposal.
enum class Negotiation { Accept, Narrow, Negative, NegativeHeight, Throw };
Negotiation negotiation = Negotiation::Accept;

struct Probe {
    tk::Control* control = nullptr;
    std::string log;
};

void Listen(Probe& p) {
    tk::Control& c = *p.control;
    c.SetOnMessage([&p](tk::Control&, tk::Message& m, std::intptr_t&) {
        char buf[96] = {};
        switch (m.id) {
        case tk::wm::WindowPosChanging:
            if (!m.pos)
                break;
            std::snprintf(buf, sizeof buf, "[changing %d,%d %dx%d%s%s]", m.pos->x, m.pos->y,
                          m.pos->cx, m.pos->cy, (m.pos->flags & tk::swp::NoMove) ? " nomove" : "",
                          (m.pos->flags & tk::swp::NoSize) ? " nosize" : "");
            if (!(m.pos->flags & tk::swp::NoSize)) {
                if (negotiation == Negotiation::Narrow && m.pos->cx > 50)
                    m.pos->cx = 50;
                else if (negotiation == Negotiation::Negative)
                    m.pos->cx = -7;
                else if (negotiation == Negotiation::NegativeHeight)
                    m.pos->cy = -1;
                else if (negotiation == Negotiation::Throw) {
                    m.pos->cx = 33; // lost with the exception
                    p.log += buf;
                    throw std::runtime_error("refused");
                }
            }
            break;
        case tk::wm::Move:
            std::snprintf(buf, sizeof buf, "[move %d,%d]",
                          tk::LowX(static_cast<std::int32_t>(m.lParam)),
                          tk::HighY(static_cast<std::int32_t>(m.lParam)));
            break;
        case tk::wm::Size:
            std::snprintf(buf, sizeof buf, "[size %dx%d]",
                          tk::LowX(static_cast<std::int32_t>(m.lParam)),
                          tk::HighY(static_cast<std::int32_t>(m.lParam)));
            break;
        case 0x0018: // WM_SHOWWINDOW
            std::snprintf(buf, sizeof buf, "[showwindow %d]", static_cast<int>(m.wParam));
            break;
        default:
            break;
        }
        p.log += buf;
        return false;
    });
    c.SetOnResize([&p](tk::Control&) { p.log += "[resized]"; });
    c.SetOnShow([&p](tk::Control&) { p.log += "[shown]"; });
    c.SetOnHide([&p](tk::Control&) { p.log += "[hidden]"; });
}

// What the program reads back from the control.
std::string Readback(tk::Control& c) {
    const tk::Rect r = c.Bounds();
    char buf[160];
    std::snprintf(buf, sizeof buf, " bounds %d,%d,%d,%d visible %d style %08x tab %d text '%s'",
                  r.left, r.top, r.right, r.bottom, c.Visible() ? 1 : 0,
                  static_cast<unsigned>(c.Style()), c.TabStop() ? 1 : 0, c.GetText().c_str());
    return buf;
}

// What the native window is (its own visibility is the style's bit).
std::string Native(tk::Control& c) {
    HWND h = reinterpret_cast<HWND>(c.GetHandle());
    RECT r{};
    GetWindowRect(h, &r);
    MapWindowPoints(nullptr, GetParent(h), reinterpret_cast<POINT*>(&r), 2);
    RECT client{};
    GetClientRect(h, &client);
    wchar_t text[64] = {};
    GetWindowTextW(h, text, 64);
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0));
    LOGFONTW lf{};
    if (font)
        GetObjectW(font, sizeof lf, &lf);
    char buf[200];
    std::snprintf(buf, sizeof buf,
                  "rect %ld,%ld,%ld,%ld client %ldx%ld style %08lx font %ld '%ls' text length %d",
                  r.left, r.top, r.right, r.bottom, client.right, client.bottom,
                  static_cast<unsigned long>(GetWindowLongW(h, GWL_STYLE)), lf.lfHeight,
                  lf.lfFaceName, lstrlenW(text));
    return buf;
}

struct Step {
    const char* name;
    std::function<void(tk::Control&)> run;
};

// Run in order on the same control, then the window is shown.
const std::vector<Step>& Steps() {
    static const std::vector<Step> steps = {
        {"move", [](tk::Control& c) { c.SetPosition(10, 20); }},
        {"move to where it is", [](tk::Control& c) { c.SetPosition(10, 20); }},
        {"size", [](tk::Control& c) { c.SetSize(120, 30); }},
        {"size 0 x 0 keeps it", [](tk::Control& c) { c.SetSize(0, 0); }},
        {"the handler narrows a proposal",
         [](tk::Control& c) {
             negotiation = Negotiation::Narrow;
             c.SetSize(200, 40);
             negotiation = Negotiation::Accept;
         }},
        {"the handler proposes a negative width",
         [](tk::Control& c) {
             negotiation = Negotiation::Negative;
             c.SetSize(90, 25);
             negotiation = Negotiation::Accept;
         }},
        {"the handler proposes a negative height",
         [](tk::Control& c) {
             negotiation = Negotiation::NegativeHeight;
             c.SetSize(80, 26);
             negotiation = Negotiation::Accept;
         }},
        {"the handler throws",
         [](tk::Control& c) {
             negotiation = Negotiation::Throw;
             struct Reset {
                 ~Reset() { negotiation = Negotiation::Accept; }
             } reset;
             c.SetSize(70, 27);
         }},
        {"move and size back",
         [](tk::Control& c) {
             c.SetPosition(30, 40);
             c.SetSize(100, 24);
         }},
        {"hide", [](tk::Control& c) { c.SetVisible(false); }},
        {"hide again", [](tk::Control& c) { c.SetVisible(false); }},
        {"show", [](tk::Control& c) { c.SetVisible(true); }},
        {"show again", [](tk::Control& c) { c.SetVisible(true); }},
        {"raise", [](tk::Control& c) { c.BringToTop(); }},
        {"tab stop on", [](tk::Control& c) { c.SetTabStop(true); }},
        {"tab stop off", [](tk::Control& c) { c.SetTabStop(false); }},
        {"group bit", [](tk::Control& c) { c.SetStyle(c.Style() | 0x00020000u); }},
        {"right-aligned",
         [](tk::Control& c) {
             if (c.GetKind() == tk::Kind::Label)
                 static_cast<tk::Label&>(c).SetTextAlign(tk::TextAlign::Right);
             else if (c.GetKind() == tk::Kind::Edit)
                 static_cast<tk::Edit&>(c).SetTextAlign(tk::TextAlign::Right);
         }},
        {"font",
         [](tk::Control& c) {
             c.SetFontName("Arial");
             c.SetFontHeight(-19);
         }},
        {"text", [](tk::Control& c) { c.SetText("\xcd\xe0\xef\xf0\xff\xe6\xe5\xed\xe8\xe5 1"); }},
        {"text with a NUL", [](tk::Control& c) { c.SetText(std::string("ab\0cd", 5)); }},
        {"auto-size",
         [](tk::Control& c) {
             if (c.GetKind() == tk::Kind::Label)
                 static_cast<tk::Label&>(c).SetAutoSize(true);
         }},
    };
    return steps;
}

// A read only the native window can answer hands a held control over early;
// what follows goes to the native window at once.
const std::vector<Step>& EarlySteps() {
    static const std::vector<Step> steps = {
        {"early: move and size",
         [](tk::Control& c) {
             c.SetPosition(12, 14);
             c.SetSize(140, 28);
         }},
        {"early: font", [](tk::Control& c) { c.SetFontHeight(-17); }},
        {"early: hidden", [](tk::Control& c) { c.SetVisible(false); }},
        {"early: client area",
         [](tk::Control& c) {
             char buf[40];
             std::snprintf(buf, sizeof buf, "%dx%d", c.ClientWidth(), c.ClientHeight());
             c.SetText(buf);
         }},
        {"early: move after the read", [](tk::Control& c) { c.SetPosition(5, 6); }},
        {"early: shown", [](tk::Control& c) { c.SetVisible(true); }},
    };
    return steps;
}

using Maker = std::function<tk::Control*(tk::Backend&, tk::Window&)>;

struct Kind {
    const char* name;
    Maker make;
};

const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds = {
        {"label", [](tk::Backend& b, tk::Window& w) { return b.NewLabel(w, "L"); }},
        {"edit", [](tk::Backend& b, tk::Window& w) { return b.NewEdit(w, false, false); }},
        {"button", [](tk::Backend& b, tk::Window& w) { return b.NewButton(w, "B"); }},
        {"paint box", [](tk::Backend& b, tk::Window& w) { return b.NewPaintBox(w); }},
    };
    return kinds;
}

using probe::Pump;

int lines = 0;
void Line(const std::string& name, const std::string& held, const std::string& live) {
    std::printf("%s\t%s\t%s\n", name.c_str(), held.c_str(), live.c_str());
    std::fflush(stdout);
    ++lines;
}

// A hidden top-level window; `shownBefore`: shown once and hidden again.
tk::Window& NewWindow(tk::Backend& b, const char* title, bool shownBefore) {
    tk::Window& w = *b.NewWindow(nullptr, title);
    w.SetPosition(0, 0);
    w.SetSize(400, 300);
    if (shownBefore) {
        w.SetVisible(true);
        Pump();
        w.SetVisible(false);
    }
    Pump();
    return w;
}

// Siblings raised in a given order stack the same whether held or not;
// `readHalfWay`: a read in between ends the hold.
std::string Stacking(tk::Backend& b, tk::Window* native, bool readHalfWay) {
    tk::Window& w = native ? *native : NewWindow(b, "stacking", false);
    std::vector<tk::Control*> kids;
    const char* names[] = {"A", "B", "C", "D", "E"};
    for (const char* n : names)
        kids.push_back(b.NewLabel(w, n));
    kids[2]->BringToTop();
    kids[0]->BringToTop();
    if (readHalfWay)
        (void)kids[0]->ClientWidth();
    kids[3]->BringToTop();
    if (!readHalfWay) // else C, raised before A, stays under it
        kids[2]->BringToTop();
    if (!native)
        w.SetVisible(true);
    Pump();
    std::string order;
    for (HWND h = GetWindow(reinterpret_cast<HWND>(w.GetHandle()), GW_CHILD); h;
         h = GetWindow(h, GW_HWNDNEXT)) {
        wchar_t t[8] = {};
        GetWindowTextW(h, t, 8);
        order += static_cast<char>(t[0]);
    }
    if (native)
        for (tk::Control* k : kids)
            k->Destroy();
    else
        w.Destroy();
    return order;
}

// A step; an exception from a handler that reaches the caller is logged.
void Run(const Step& s, Probe& p) {
    try {
        s.run(*p.control);
    } catch (const std::exception& e) {
        p.log += std::string("[the caller got '") + e.what() + "']";
    }
}

// The steps on a child of a never-shown window and of `live`, shown before,
// then the former shown.
void Compare(tk::Backend& b, tk::Window& live, const Kind& kind, const std::vector<Step>& steps) {
    tk::Window& held = NewWindow(b, "held", false);
    Probe h{kind.make(b, held), {}};
    Probe l{kind.make(b, live), {}};
    Listen(h);
    Listen(l);
    const std::string prefix = std::string(kind.name) + ": ";
    Line(prefix + "created", Readback(*h.control), Readback(*l.control));
    for (const Step& s : steps) {
        h.log.clear();
        l.log.clear();
        Run(s, h);
        Run(s, l);
        Line(prefix + s.name, h.log + Readback(*h.control), l.log + Readback(*l.control));
    }
    h.log.clear();
    l.log.clear();
    held.SetVisible(true);
    Pump();
    Line(prefix + steps.front().name + "... then the window shown", h.log + Native(*h.control),
         l.log + Native(*l.control));
    held.Destroy();
    l.control->Destroy();
    Pump();
}

} // namespace

int main() {
    tk::Backend& b = tk::CreateBackend();
    tk::Window& native = NewWindow(b, "native", true);
    for (const Kind& kind : Kinds()) {
        Compare(b, native, kind, Steps());
        Compare(b, native, kind, EarlySteps());
    }
    Line("stacking of raised siblings", Stacking(b, nullptr, false), Stacking(b, &native, false));
    Line("stacking when a read ends the hold half-way", Stacking(b, nullptr, true),
         Stacking(b, &native, true));
    std::printf("lines %d\n", lines);
    return 0;
}
