/*
 * Reads window properties, geometry, stacking and focus from the X server over one connection,
 * opened in the constructor and closed in the destructor. Most property queries go through Longs
 * for 32-bit values or Text for strings, and both copy the data before freeing Xlib's buffer.
 * Nothing is cached, so each call shows the state of that moment and callers poll until it
 * settles. A failed query yields an empty, zero or missing result instead of an exception; only
 * the constructor throws.
 */
#include "WmDisplay.h"

#include "tests/support/x11util.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace wm {

namespace {

// With False the server creates a name it does not know yet, so a property nobody has set still
// gets a valid atom and simply reads as missing.
Atom Intern(Display* d, const char* name) {
    return XInternAtom(d, name, False);
}

// A 32-bit property; empty when missing or of another type.
std::vector<unsigned long> Longs(Display* d, Window w, const char* property, Atom type) {
    std::vector<unsigned long> out;
    Atom actual = None;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    // The 4096 counts 32-bit units and is the most that one call reads.
    if (XGetWindowProperty(d, w, Intern(d, property), 0, 4096, False, type, &actual, &format, &n,
                           &after, &data) == Success &&
        data && actual == type && format == 32) {
        // Xlib hands out format 32 data as an array of C longs, even where a long has 64 bits;
        // reading it as 32-bit integers would split the values there.
        const auto* v = reinterpret_cast<const unsigned long*>(data);
        out.assign(v, v + n);
    }
    // Xlib may return a buffer even when the type did not match, so it is freed outside the check.
    if (data)
        XFree(data);
    return out;
}

// Xlib's default handler ends the process on an error such as BadWindow. With this one the failed
// call returns and its caller sees the failure in the result.
int Ignore(Display*, XErrorEvent*) {
    return 0; // windows may go away while a test looks at them
}

} // namespace

TWmDisplay::TWmDisplay() {
    // A loaded server may refuse a connection for a moment; retry briefly.
    e2e::WaitFor([&] { return (d_ = XOpenDisplay(nullptr)) != nullptr; }, 10.0);
    if (!d_)
        throw std::runtime_error("no X display: run under tests/e2e/with-xvfb.sh --wm openbox");
    // The handler applies to the whole process, not just to this connection, and stays in place
    // after the destructor.
    XSetErrorHandler(&Ignore);
}

TWmDisplay::~TWmDisplay() {
    if (d_)
        XCloseDisplay(d_);
}

bool TWmDisplay::ManagerRunning() const {
    const auto root = Longs(d_, DefaultRootWindow(d_), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    if (root.empty() || root[0] == 0)
        return false;
    // The root's property can outlive a manager that died. A live one also keeps the property on
    // its check window, pointing to that window itself: if the root names 0x400001, then 0x400001
    // must name 0x400001 too.
    const auto self = Longs(d_, root[0], "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    return !self.empty() && self[0] == root[0];
}

std::string TWmDisplay::ManagerName() const {
    const auto root = Longs(d_, DefaultRootWindow(d_), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    if (root.empty())
        return {};
    const auto t = Text(root[0], "_NET_WM_NAME");
    return t ? t->Bytes : std::string();
}

std::optional<TExtents> TWmDisplay::FrameExtents(TWindow w) const {
    // The values come in the order left, right, top, bottom, which is also the field order of
    // TExtents.
    const auto v = Longs(d_, w, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    if (v.size() != 4)
        return std::nullopt;
    return TExtents{static_cast<long>(v[0]), static_cast<long>(v[1]), static_cast<long>(v[2]),
                    static_cast<long>(v[3])};
}

TRect TWmDisplay::ClientRect(TWindow w) const {
    TRect r;
    XWindowAttributes a{};
    Window child = 0;
    // A client inside a frame has a position relative to that frame, so its corner (0, 0) is
    // translated to root coordinates instead of using a.x and a.y.
    if (!XGetWindowAttributes(d_, w, &a) ||
        !XTranslateCoordinates(d_, w, DefaultRootWindow(d_), 0, 0, &r.Left, &r.Top, &child))
        return {};
    r.Width = a.width;
    r.Height = a.height;
    return r;
}

TRect TWmDisplay::OuterRect(TWindow w) const {
    const Window rootWindow = DefaultRootWindow(d_);
    // Climbs from the window to the ancestor directly below the root, as a manager may nest
    // several windows around a client. Without a frame the loop stops at once and top stays w.
    Window top = w;
    for (;;) {
        Window root = 0, parent = 0, *kids = nullptr;
        unsigned int n = 0;
        if (!XQueryTree(d_, top, &root, &parent, &kids, &n))
            return {};
        if (kids)
            XFree(kids);
        if (parent == rootWindow || parent == 0)
            break;
        top = parent;
    }
    // The parent of top is the root, so its position is already a screen position. A 915 x 746
    // window with a border of 1 gives 917 x 748.
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d_, top, &a))
        return {};
    // x and y are the outer corner of the X border; width and height lie inside it.
    return {a.x, a.y, a.width + 2 * a.border_width, a.height + 2 * a.border_width};
}

std::vector<std::string> TWmDisplay::AllowedActions(TWindow w) const {
    std::vector<std::string> out;
    for (unsigned long atom : Longs(d_, w, "_NET_WM_ALLOWED_ACTIONS", XA_ATOM)) {
        char* name = XGetAtomName(d_, atom);
        if (name) {
            out.emplace_back(name);
            XFree(name);
        }
    }
    return out;
}

std::vector<long> TWmDisplay::MotifHints(TWindow w) const {
    const Atom motif = Intern(d_, "_MOTIF_WM_HINTS");
    std::vector<long> out;
    Atom actual = None;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    // The property's type is the same atom as its name. At most five values are read, and a
    // shorter property gives a shorter vector.
    if (XGetWindowProperty(d_, w, motif, 0, 5, False, motif, &actual, &format, &n, &after, &data) ==
            Success &&
        data && format == 32) {
        const auto* v = reinterpret_cast<const long*>(data);
        out.assign(v, v + n);
    }
    if (data)
        XFree(data);
    return out;
}

bool TWmDisplay::SizeLimits(TWindow w, int& minW, int& minH, int& maxW, int& maxH) const {
    return WindowSizeLimits(d_, w, &minW, &minH, &maxW, &maxH) != 0;
}

std::optional<TTextProperty> TWmDisplay::Text(TWindow w, const char* property) const {
    Atom actual = None;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    // Any type is accepted because the caller wants to learn which one was stored; only a missing
    // property or a failed read gives nullopt.
    if (XGetWindowProperty(d_, w, Intern(d_, property), 0, 4096, False, AnyPropertyType, &actual,
                           &format, &n, &after, &data) != Success ||
        actual == None) {
        if (data)
            XFree(data);
        return std::nullopt;
    }
    TTextProperty t;
    if (char* name = XGetAtomName(d_, actual)) {
        t.Type = name;
        XFree(name);
    }
    // Data that is not made of 8-bit units leaves Bytes empty while Type is still filled in.
    if (data && format == 8)
        t.Bytes.assign(reinterpret_cast<const char*>(data), n);
    if (data)
        XFree(data);
    return t;
}

std::optional<std::string> TWmDisplay::DecodedText(TWindow w, const char* property) const {
    XTextProperty p{};
    if (!XGetTextProperty(d_, w, &p, Intern(d_, property)) || !p.value)
        return std::nullopt;
    char** list = nullptr;
    int count = 0;
    const int rc = Xutf8TextPropertyToTextList(d_, &p, &list, &count);
    XFree(p.value);
    // A positive rc counts characters that could not be converted, so a partly decoded text is
    // refused as well. Only the first string of the list is returned.
    if (rc != Success || count < 1 || !list) {
        if (list)
            XFreeStringList(list);
        return std::nullopt;
    }
    std::string out = list[0];
    XFreeStringList(list);
    return out;
}

bool TWmDisplay::HasTransientFor(TWindow w) const {
    Window owner = 0;
    return XGetTransientForHint(d_, w, &owner) && owner != 0;
}

TWindow TWmDisplay::ActiveWindow() const {
    const auto v = Longs(d_, DefaultRootWindow(d_), "_NET_ACTIVE_WINDOW", XA_WINDOW);
    // Zero stands for no active window, whether the property is missing or holds zero itself.
    return v.empty() ? 0 : v[0];
}

TWindow TWmDisplay::FocusWindow() const {
    Window focus = 0;
    int revert = 0;
    // The server may also answer with the special values None (0) or PointerRoot (1), which are
    // not real windows.
    XGetInputFocus(d_, &focus, &revert);
    return focus;
}

std::vector<TWindow> TWmDisplay::Stacking() const {
    const auto v = Longs(d_, DefaultRootWindow(d_), "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
    return {v.begin(), v.end()};
}

bool OpenboxInstalled() {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    // Tries each PATH entry in turn, so /usr/bin becomes /usr/bin/openbox. Empty entries are
    // skipped, and the file must be executable for this user.
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && ::access((dir + "/openbox").c_str(), X_OK) == 0)
            return true;
    return false;
}

} // namespace wm
