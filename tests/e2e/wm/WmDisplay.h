// What the window manager and the X server say about a window, for the tests
// under a window manager: the frame around it, the actions the manager
// allows, the stacking order, the focus and the window's own properties.
// Everything is read back from the server on its own connection.
#pragma once

#include "CalculatorPage.h"

#include <optional>
#include <string>
#include <vector>

struct _XDisplay; // Xlib stays out of this header (its macros clash with GoogleTest's)

namespace wm {

using e2e::TRect;
using e2e::TWindow;

// Widths of the frame on each side (_NET_FRAME_EXTENTS).
struct TExtents {
    long Left = 0, Right = 0, Top = 0, Bottom = 0;
};

// A text property as stored: its type's name and its bytes.
struct TTextProperty {
    std::string Type;
    std::string Bytes;
};

class TWmDisplay {
  public:
    TWmDisplay(); // throws when there is no display
    ~TWmDisplay();
    TWmDisplay(const TWmDisplay&) = delete;
    TWmDisplay& operator=(const TWmDisplay&) = delete;

    // A window manager that follows the extended hints manages the screen.
    bool ManagerRunning() const;
    // The name the manager gives itself (_NET_WM_NAME of its check window).
    std::string ManagerName() const;

    // The frame the manager reports for the window; nothing before it does.
    std::optional<TExtents> FrameExtents(TWindow w) const;
    // The window's client area on the screen.
    TRect ClientRect(TWindow w) const;
    // The outer rectangle: the top-level window that holds `w` (the manager's
    // frame, or `w` itself without one), its X border included.
    TRect OuterRect(TWindow w) const;
    // Names of the atoms of _NET_WM_ALLOWED_ACTIONS.
    std::vector<std::string> AllowedActions(TWindow w) const;
    // The five values of _MOTIF_WM_HINTS; empty when it is not set.
    std::vector<long> MotifHints(TWindow w) const;
    // Minimum and maximum size of WM_NORMAL_HINTS; false when not both given.
    bool SizeLimits(TWindow w, int& minW, int& minH, int& maxW, int& maxH) const;
    std::optional<TTextProperty> Text(TWindow w, const char* property) const;
    // A text property decoded by Xlib into UTF-8 (COMPOUND_TEXT, STRING or
    // UTF8_STRING); needs a UTF-8 locale (the test's main sets one).
    std::optional<std::string> DecodedText(TWindow w, const char* property) const;
    bool HasTransientFor(TWindow w) const;
    // _NET_ACTIVE_WINDOW, and the window holding the keyboard focus.
    TWindow ActiveWindow() const;
    TWindow FocusWindow() const;
    // Client windows bottom to top (_NET_CLIENT_LIST_STACKING).
    std::vector<TWindow> Stacking() const;

  private:
    _XDisplay* d_ = nullptr;
};

// Whether the openbox program can be found on the PATH.
bool OpenboxInstalled();

} // namespace wm
