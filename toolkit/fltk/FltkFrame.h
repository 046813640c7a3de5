// What a top-level window tells the X window manager and learns from it: the
// frame the manager draws around the client area (asked before mapping,
// watched afterwards), the functions and decorations the frame may offer,
// the size and position hints, and the title in the encodings old and new
// managers read; and the bounded wait for one X event, which the selection
// reader shares. Plain Xlib on FLTK's display; it creates no FLTK widget.
// Only files of toolkit/fltk/ include this header.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tk::fltk {

// Widths of the window manager's frame on each side of a client area.
struct FrameExtents {
    int left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const FrameExtents&) const = default;
};

// What the frame of a top-level window offers, from the window's style word.
struct FrameFunctions {
    bool caption = true;  // title bar and border
    bool sysMenu = true;  // window menu
    bool sizable = false; // the user may resize it
    bool minimize = false;
    bool maximize = false;
};
FrameFunctions FrameFunctionsOf(std::uint32_t style);

// Whether a window manager that follows the extended hints runs on the screen.
bool WindowManagerRunning(Display* d);

// Asks the window manager which frame it would give a window with these hints
// before any window is mapped (_NET_REQUEST_FRAME_EXTENTS on a probe window
// that is never shown). Nothing when no manager runs, it does not offer the
// request, or no answer came within `bound`.
std::optional<FrameExtents> RequestFrameExtents(Display* d, const FrameFunctions& f, int clientW,
                                                int clientH, std::chrono::milliseconds bound);

// The frame the manager reports on a managed window (_NET_FRAME_EXTENTS).
std::optional<FrameExtents> ReadFrameExtents(Display* d, ::Window w);
// Whether an X event is a change of that report on `w`.
bool IsFrameExtentsChange(Display* d, const XEvent& e, ::Window w);

// _MOTIF_WM_HINTS (functions and decorations) and WM_NORMAL_HINTS: the
// program's position (static gravity: the client area's own corner), and
// for a window the user may not resize, minimum = maximum = the client size.
void WriteFrameHints(Display* d, ::Window w, const FrameFunctions& f, int x, int y, int clientW,
                     int clientH);

// The next X event that `match` accepts before the deadline (the display's
// connection is watched meanwhile); other events stay queued for FLTK. False
// once the deadline passed.
bool WaitForEvent(Display* d, const std::function<bool(const XEvent&)>& match,
                  std::chrono::steady_clock::time_point deadline, XEvent& ev);

// WM_NAME and WM_ICON_NAME as COMPOUND_TEXT, _NET_WM_NAME and
// _NET_WM_ICON_NAME as UTF8_STRING.
void WriteTitle(Display* d, ::Window w, const std::string& utf8);

} // namespace tk::fltk
