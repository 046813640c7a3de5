// The window manager side of our top-level windows (see FltkFrame.h).
#include "toolkit/fltk/FltkFrame.h"

#include "toolkit/Toolkit.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>
#include <vector>

namespace tk::fltk {

namespace {

using Clock = std::chrono::steady_clock;

Atom Intern(Display* d, const char* name) {
    return XInternAtom(d, name, False);
}

// A 32-bit property as a list; empty when missing or of another kind.
std::vector<unsigned long> ReadLongs(Display* d, ::Window w, Atom property, Atom type) {
    std::vector<unsigned long> out;
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, property, 0, 4096, False, type, &actual, &format, &count, &after,
                           &data) == Success &&
        data && actual == type && format == 32) {
        const auto* v = reinterpret_cast<const unsigned long*>(data);
        out.assign(v, v + count);
    }
    if (data)
        XFree(data);
    return out;
}

// Xlib calls a failed request an error and ends the program by default; the
// check window of a manager that just quit is such a case.
int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

// _MOTIF_WM_HINTS bits (the Motif window manager's hints, which every current
// manager reads for the frame's buttons and functions).
namespace mwm {
constexpr long HintFunctions = 1, HintDecorations = 2;
constexpr long FuncResize = 2, FuncMove = 4, FuncMinimize = 8, FuncMaximize = 16, FuncClose = 32;
constexpr long DecorBorder = 2, DecorResizeH = 4, DecorTitle = 8, DecorMenu = 16,
               DecorMinimize = 32, DecorMaximize = 64;
} // namespace mwm

// ISO 8859-5 byte of a Cyrillic code point, 0 when it has none.
unsigned char Iso8859_5(char32_t c) {
    if (c >= 0x0401 && c <= 0x040C)
        return static_cast<unsigned char>(0xA1 + (c - 0x0401));
    if (c >= 0x040E && c <= 0x044F)
        return static_cast<unsigned char>(0xAE + (c - 0x040E));
    if (c == 0x2116)
        return 0xF0;
    if (c >= 0x0451 && c <= 0x045C)
        return static_cast<unsigned char>(0xF1 + (c - 0x0451));
    if (c >= 0x045E && c <= 0x045F)
        return static_cast<unsigned char>(0xFE + (c - 0x045E));
    return 0;
}

// The next code point of UTF-8 text; a malformed byte reads as U+FFFD.
char32_t NextCodePoint(const std::string& s, std::size_t& i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t cp = len == 1 ? c : c & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
        const unsigned char t = b(i + static_cast<std::size_t>(k));
        if ((t >> 6) != 2) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (t & 0x3F);
    }
    i += static_cast<std::size_t>(len);
    return cp;
}

// UTF-8 text as X compound text: ASCII as it is, Latin-1 and Cyrillic in
// their ISO 8859 right halves (the sets every reader of compound text knows),
// anything else in a UTF-8 segment. Written here rather than through Xlib's
// converters, which depend on the process's locale.
std::string CompoundText(const std::string& utf8) {
    enum class Right : std::uint8_t { Latin1, Cyrillic, Unknown };
    const std::string toLatin1 = "\x1B-A", toCyrillic = "\x1B-L";
    const std::string utf8On = "\x1B%G", utf8Off = "\x1B%@";
    std::string out;
    Right right = Right::Latin1; // the initial state of compound text
    bool inUtf8 = false;
    auto leaveUtf8 = [&] {
        if (inUtf8) {
            out += utf8Off;
            inUtf8 = false;
            right = Right::Unknown;
        }
    };
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t start = i;
        const char32_t c = NextCodePoint(utf8, i);
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\n')
                continue; // no other control character may appear in compound text
            leaveUtf8();
            out += static_cast<char>(c);
        } else if (c >= 0xA0 && c <= 0xFF) {
            leaveUtf8();
            if (right != Right::Latin1)
                out += toLatin1;
            right = Right::Latin1;
            out += static_cast<char>(c);
        } else if (const unsigned char b = Iso8859_5(c)) {
            leaveUtf8();
            if (right != Right::Cyrillic)
                out += toCyrillic;
            right = Right::Cyrillic;
            out += static_cast<char>(b);
        } else if (c >= 0xA0 && c != 0xFFFD) {
            if (!inUtf8)
                out += utf8On;
            inUtf8 = true;
            out.append(utf8, start, i - start);
        }
    }
    leaveUtf8();
    return out;
}

void SetText(Display* d, ::Window w, Atom property, Atom type, const std::string& bytes) {
    XChangeProperty(d, w, property, type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(bytes.data()),
                    static_cast<int>(bytes.size()));
}

void WriteMotifHints(Display* d, ::Window w, const FrameFunctions& f) {
    // Each optional part of the frame: the function it allows and the
    // decoration that offers it (the window menu is a decoration only).
    const struct {
        bool on;
        long function, decoration;
    } parts[] = {
        {f.sizable, mwm::FuncResize, mwm::DecorResizeH},
        {f.minimize, mwm::FuncMinimize, mwm::DecorMinimize},
        {f.maximize, mwm::FuncMaximize, mwm::DecorMaximize},
        {f.sysMenu, 0, mwm::DecorMenu},
    };
    long functions = mwm::FuncMove | mwm::FuncClose;
    long decorations = mwm::DecorBorder | mwm::DecorTitle;
    for (const auto& part : parts)
        if (part.on) {
            functions |= part.function;
            decorations |= part.decoration;
        }
    if (!f.caption)
        decorations = 0; // no title bar: no border and none of its buttons either
    // flags, functions, decorations, input mode, status
    const long hints[5] = {mwm::HintFunctions | mwm::HintDecorations, functions, decorations, 0, 0};
    const Atom motif = Intern(d, "_MOTIF_WM_HINTS");
    XChangeProperty(d, w, motif, motif, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(hints), 5);
}

void WriteSizeHints(Display* d, ::Window w, const FrameFunctions& f, int x, int y, int clientW,
                    int clientH) {
    XSizeHints* h = XAllocSizeHints();
    if (!h)
        return;
    h->flags = USPosition | PPosition | PMinSize | PWinGravity;
    h->x = x;
    h->y = y;
    h->win_gravity = StaticGravity; // the position is the client area's corner, as FLTK keeps it
    if (f.sizable) {
        h->min_width = 1;
        h->min_height = 1;
    } else {
        h->flags |= PMaxSize;
        h->min_width = h->max_width = std::max(1, clientW);
        h->min_height = h->max_height = std::max(1, clientH);
    }
    XSetWMNormalHints(d, w, h);
    XFree(h);
}

std::optional<FrameExtents> ExtentsFrom(const std::vector<unsigned long>& v) {
    if (v.size() < 4)
        return std::nullopt;
    // A sane frame is narrow; a wild value must not shrink the client to nothing.
    constexpr unsigned long kMost = 1000;
    if (*std::max_element(v.begin(), v.begin() + 4) > kMost)
        return std::nullopt;
    return FrameExtents{static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                        static_cast<int>(v[3])};
}

} // namespace

FrameFunctions FrameFunctionsOf(std::uint32_t style) {
    FrameFunctions f;
    f.caption = (style & ws::Caption) == ws::Caption;
    f.sysMenu = (style & ws::SysMenu) != 0;
    f.sizable = (style & ws::SizeBox) != 0;
    f.minimize = (style & ws::MinimizeBox) != 0;
    f.maximize = (style & ws::MaximizeBox) != 0;
    return f;
}

bool WindowManagerRunning(Display* d) {
    const Atom check = Intern(d, "_NET_SUPPORTING_WM_CHECK");
    const std::vector<unsigned long> root = ReadLongs(d, DefaultRootWindow(d), check, XA_WINDOW);
    if (root.empty() || root[0] == 0)
        return false;
    // A manager that quit leaves the root's property behind, naming a window
    // that no longer exists or no longer names itself.
    XSync(d, False);
    auto* old = XSetErrorHandler(&IgnoreErrors);
    const std::vector<unsigned long> self = ReadLongs(d, root[0], check, XA_WINDOW);
    XSync(d, False);
    XSetErrorHandler(old);
    return !self.empty() && self[0] == root[0];
}

std::optional<FrameExtents> RequestFrameExtents(Display* d, const FrameFunctions& f, int clientW,
                                                int clientH, std::chrono::milliseconds bound) {
    if (!WindowManagerRunning(d))
        return std::nullopt;
    const Atom request = Intern(d, "_NET_REQUEST_FRAME_EXTENTS");
    const Atom extents = Intern(d, "_NET_FRAME_EXTENTS");
    const std::vector<unsigned long> supported =
        ReadLongs(d, DefaultRootWindow(d), Intern(d, "_NET_SUPPORTED"), XA_ATOM);
    if (std::find(supported.begin(), supported.end(), request) == supported.end())
        return std::nullopt;

    // The probe carries the hints the real window will carry, so the answer
    // is the frame that window gets.
    XSetWindowAttributes a{};
    a.event_mask = PropertyChangeMask;
    const ::Window probe =
        XCreateWindow(d, DefaultRootWindow(d), 0, 0, static_cast<unsigned>(std::max(1, clientW)),
                      static_cast<unsigned>(std::max(1, clientH)), 0, CopyFromParent, InputOutput,
                      CopyFromParent, CWEventMask, &a);
    WriteMotifHints(d, probe, f);
    WriteSizeHints(d, probe, f, 0, 0, clientW, clientH);
    const Atom type = Intern(d, "_NET_WM_WINDOW_TYPE");
    const unsigned long normal = Intern(d, "_NET_WM_WINDOW_TYPE_NORMAL");
    XChangeProperty(d, probe, type, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&normal), 1);

    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = probe;
    e.xclient.message_type = request;
    e.xclient.format = 32;
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &e);
    XFlush(d);
    std::optional<FrameExtents> out;
    const auto answer = [&](const XEvent& ev) {
        return ev.type == PropertyNotify && ev.xproperty.window == probe &&
               ev.xproperty.atom == extents;
    };
    if (XEvent ev; WaitForEvent(d, answer, Clock::now() + bound, ev))
        out = ReadFrameExtents(d, probe);
    XDestroyWindow(d, probe);
    XFlush(d);
    return out;
}

std::optional<FrameExtents> ReadFrameExtents(Display* d, ::Window w) {
    return ExtentsFrom(ReadLongs(d, w, Intern(d, "_NET_FRAME_EXTENTS"), XA_CARDINAL));
}

bool WaitForEvent(Display* d, const std::function<bool(const XEvent&)>& match,
                  std::chrono::steady_clock::time_point deadline, XEvent& ev) {
    const auto test = [](Display*, XEvent* e, XPointer arg) -> Bool {
        return (*reinterpret_cast<const std::function<bool(const XEvent&)>*>(arg))(*e) ? True
                                                                                       : False;
    };
    auto* arg = reinterpret_cast<XPointer>(const_cast<std::function<bool(const XEvent&)>*>(&match));
    for (;;) {
        if (XCheckIfEvent(d, &ev, test, arg))
            return true;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        XFlush(d);
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        (void)poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 20)));
    }
}

bool IsFrameExtentsChange(Display* d, const XEvent& e, ::Window w) {
    return e.type == PropertyNotify && e.xproperty.window == w &&
           e.xproperty.atom == Intern(d, "_NET_FRAME_EXTENTS");
}

void WriteFrameHints(Display* d, ::Window w, const FrameFunctions& f, int x, int y, int clientW,
                     int clientH) {
    WriteMotifHints(d, w, f);
    WriteSizeHints(d, w, f, x, y, clientW, clientH);
}

void WriteTitle(Display* d, ::Window w, const std::string& utf8) {
    const std::string compound = CompoundText(utf8);
    const Atom ctext = Intern(d, "COMPOUND_TEXT");
    const Atom utf8Type = Intern(d, "UTF8_STRING");
    SetText(d, w, XA_WM_NAME, ctext, compound);
    SetText(d, w, XA_WM_ICON_NAME, ctext, compound);
    SetText(d, w, Intern(d, "_NET_WM_NAME"), utf8Type, utf8);
    SetText(d, w, Intern(d, "_NET_WM_ICON_NAME"), utf8Type, utf8);
}

} // namespace tk::fltk
