#include "text/Cp1251.h"
#include "toolkit/fltk/FltkFrame.h"
#include "toolkit/fltk/FltkPeer.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xatom.h>

#include <chrono>
#include <string>

// The hidden window FLTK owns the selections with: exported by libfltk, but
// its header declares it for FLTK's own sources only.
extern ::Window fl_message_window;

namespace tk::fltk {

// Reading a selection. FLTK 1.3 fails on a selection its owner hands over in
// pieces (the INCR protocol, which owners use from about a megabyte on): it
// copies into a buffer it never allocated and the process faults. So the text
// of other programs is fetched here: converted to a property of a hidden
// window of ours, then read whole or chunk by chunk, each step with a bounded
// wait so that a silent owner cannot freeze the program.

namespace {

using Clock = std::chrono::steady_clock;
// The whole transfer, however many pieces it comes in.
constexpr auto kTransferBound = std::chrono::seconds(5);
// More than any box could want; a larger selection is dropped, not half taken.
constexpr std::size_t kMostBytes = std::size_t{64} << 20;
// Property read size, in 32-bit units.
constexpr long kReadLongs = 1L << 18;

// The next selection event of window w; false once the deadline passed.
bool NextEvent(Display* d, ::Window w, Clock::time_point deadline, XEvent& ev) {
    return WaitForEvent(
        d,
        [w](const XEvent& e) {
            return (e.type == SelectionNotify && e.xselection.requestor == w) ||
                   (e.type == PropertyNotify && e.xproperty.window == w);
        },
        deadline, ev);
}

// Reads the property and deletes it (for INCR, the sign to send the next
// piece). Keeps 8-bit data only; `type` is the property's type.
bool TakeProperty(Display* d, ::Window w, Atom prop, Atom& type, std::string& out) {
    long offset = 0;
    for (;;) {
        Atom actual = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(d, w, prop, offset, kReadLongs, False, AnyPropertyType, &actual,
                               &format, &count, &after, &data) != Success)
            return false;
        type = actual;
        if (data && format == 8)
            out.append(reinterpret_cast<const char*>(data), count);
        if (data)
            XFree(data);
        if (out.size() > kMostBytes)
            return false;
        if (after == 0 || format != 8 || count == 0)
            break;
        offset += static_cast<long>(count / 4);
    }
    XDeleteProperty(d, w, prop);
    return true;
}

std::string Latin1ToUtf8(const std::string& latin1) {
    std::string out;
    out.reserve(latin1.size());
    for (const char c : latin1)
        AppendUtf8CodePoint(out, static_cast<unsigned char>(c)); // Latin-1 bytes are code points
    return out;
}

// One conversion of the selection to `target`; false when the owner refused
// it or the transfer failed.
bool Convert(Display* d, ::Window w, Atom selection, Atom target, Clock::time_point deadline,
             Atom& type, std::string& bytes) {
    const Atom prop = XInternAtom(d, "RECT_PASTE", False);
    const Atom incr = XInternAtom(d, "INCR", False);
    XDeleteProperty(d, w, prop);
    XConvertSelection(d, selection, target, prop, w, fl_event_time ? fl_event_time : CurrentTime);
    XEvent ev;
    for (;;) {
        if (!NextEvent(d, w, deadline, ev))
            return false;
        if (ev.type == SelectionNotify && ev.xselection.selection == selection)
            break;
    }
    if (ev.xselection.property == None)
        return false;
    bytes.clear();
    if (!TakeProperty(d, w, prop, type, bytes))
        return false;
    if (type != incr)
        return true;
    // INCR: each new value of the property is the next piece; an empty one ends it.
    bytes.clear();
    for (;;) {
        if (!NextEvent(d, w, deadline, ev))
            return false;
        if (ev.type != PropertyNotify || ev.xproperty.atom != prop ||
            ev.xproperty.state != PropertyNewValue)
            continue;
        std::string piece;
        if (!TakeProperty(d, w, prop, type, piece))
            return false;
        if (piece.empty())
            return true;
        bytes += piece;
        if (bytes.size() > kMostBytes)
            return false;
    }
}

} // namespace

PastedText ReadSelection(bool clipboard) {
    PastedText r;
    if (!fl_display)
        return r;
    Display* d = fl_display;
    const Atom selection = clipboard ? XInternAtom(d, "CLIPBOARD", False) : XA_PRIMARY;
    const ::Window owner = XGetSelectionOwner(d, selection);
    if (owner == None)
        return r;
    if (owner == fl_message_window || fl_find(owner)) {
        // FLTK answers for us only from its event loop, which is waiting on us.
        r.from = PastedText::From::Ours;
        return r;
    }
    // A fresh window for each transfer: no late event of an abandoned one can
    // be taken for this one's.
    const ::Window w = XCreateSimpleWindow(d, RootWindow(d, fl_screen), -10, -10, 1, 1, 0, 0, 0);
    XSelectInput(d, w, PropertyChangeMask);
    const auto deadline = Clock::now() + kTransferBound;
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom type = None;
    std::string bytes;
    if (Convert(d, w, selection, utf8, deadline, type, bytes) && type == utf8) {
        r.utf8 = std::move(bytes);
        r.from = PastedText::From::Owner;
    } else if (Convert(d, w, selection, XA_STRING, deadline, type, bytes) && type == XA_STRING) {
        r.utf8 = Latin1ToUtf8(bytes);
        r.from = PastedText::From::Owner;
    }
    XDestroyWindow(d, w);
    XFlush(d);
    return r;
}

} // namespace tk::fltk
