// The page object of the calculator window for the real-window tests: it
// starts the program, finds its window, and knows every control by the name
// and rectangle of the layout table (FLTK's child widgets are not X windows,
// so positions are all there is). It types into a box (click, select all,
// type), presses the button (click or space bar), reads a box back (click,
// select all, Ctrl+C, the clipboard), grabs pixels and closes the window.
// Input goes through xdotool, the clipboard through xclip, pixels through
// Xlib. Every wait polls a condition with a generous bound; none sleeps a
// fixed time.
#pragma once

#include "Clipboard.h"
#include "Spawn.h"
#include "Wait.h"
#include "app/Layout.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// Xlib stays out of this header: its macros clash with GoogleTest's names.
struct _XDisplay;

namespace e2e {

// An X window id.
using TWindow = unsigned long;

// Where the programs under test are (set by CMake).
const char* RectifierPath();
const char* ProbePath();
const char* FaultsPath();
const char* CloseToolPath();
const char* SourceDir();

struct TRect {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    int Right() const { return Left + Width; }
    int Bottom() const { return Top + Height; }
    bool Intersects(const TRect& o) const {
        return Left < o.Right() && o.Left < Right() && Top < o.Bottom() && o.Top < Bottom();
    }
    bool Contains(int x, int y) const {
        return x >= Left && x < Right() && y >= Top && y < Bottom();
    }
};

struct TRgb {
    std::uint8_t R = 0, G = 0, B = 0;
    bool operator==(const TRgb&) const = default;
};

// Pixels of a rectangle, rows top-down.
struct TImage {
    int Width = 0, Height = 0;
    std::vector<TRgb> Pixels;
    const TRgb& At(int x, int y) const { return Pixels[static_cast<std::size_t>(y * Width + x)]; }
    bool operator==(const TImage&) const = default;
};

class TCalculatorPage {
  public:
    // The window's title (UTF-8) and the default box caption.
    static std::string Title();

    // Starts the calculator (or another build of it) and waits for its window.
    explicit TCalculatorPage(const std::vector<std::string>& args = {},
                             const std::string& program = RectifierPath(),
                             const std::vector<std::string>& env = {});
    // Only the display, no program: for runs that show no main window.
    struct TNoProgram {};
    explicit TCalculatorPage(TNoProgram);
    ~TCalculatorPage();
    TCalculatorPage(const TCalculatorPage&) = delete;
    TCalculatorPage& operator=(const TCalculatorPage&) = delete;

    TProcess& Process() { return *process_; }
    // The main window (0 until found) and its client area on the screen.
    TWindow MainWindow() const { return window_; }
    TRect WindowRect() const { return WindowRectOf(window_); }
    TRect WindowRectOf(TWindow w) const;
    // The size hints' minimum and maximum (false when the window gives none).
    bool SizeLimits(int& minW, int& minH, int& maxW, int& maxH) const;
    // Width and height of the window's icon (_NET_WM_ICON); false when none.
    bool IconSize(unsigned long& w, unsigned long& h) const;

    // A control of the layout table by name; rectangle in client coordinates.
    static const TLayoutEntry& Control(const char* name);
    static TRect RectOf(const char* name);

    // -- the user
    void MoveTo(const char* name);
    void ClickAt(int clientX, int clientY);
    void Click(const char* name);
    // Key names as xdotool spells them ("ctrl+a", "Tab", "shift+Tab").
    void Key(const std::string& keys);
    // Types UTF-8 text (Cyrillic included) into whatever has the focus.
    void TypeText(const std::string& utf8);
    // Click in the box, select all, type; checked by reading it back (up to
    // three tries); throws std::runtime_error when no try is confirmed.
    void TypeInto(const char* name, const std::string& utf8);
    // Fills the four input boxes (voltage, ripple, frequency, current).
    void EnterInputs(const std::string& u, const std::string& p, const std::string& f,
                     const std::string& i);
    void PressButton();        // a click on "Расчёт"
    void PressButtonBySpace(); // focus by Tab is the caller's; this presses space

    // -- reading back
    // The text the focused control copies on Ctrl+A, Ctrl+C; nullopt when
    // nothing reached the clipboard within `seconds` (an empty box, or the
    // button has the focus).
    std::optional<std::string> CopyFocused(double seconds = 5.0);
    // Click in the box, then CopyFocused.
    std::optional<std::string> Read(const char* name, double seconds = 5.0);
    // The four outputs: diode voltage, diode current, capacitance, capacitor voltage.
    std::vector<std::string> Outputs();

    // -- pixels, in client coordinates of the main window
    TImage Grab(const TRect& r) const;
    TImage Grab(const char* name) const { return Grab(RectOf(name)); }
    // Any rectangle of the screen.
    TImage GrabScreen(const TRect& r) const;

    // -- closing
    void CloseByWindowManager(); // WM_DELETE_WINDOW, as the close button
    // A top-level window of the program other than the main one, by title.
    TWindow WaitForWindowNamed(const std::string& title, double seconds = 10.0) const;
    // The window with that title now, or 0.
    TWindow FindWindowNamed(const std::string& title) const;
    bool WaitForNoWindowNamed(const std::string& title, double seconds = 10.0) const;

  private:
    std::unique_ptr<TProcess> process_;
    _XDisplay* display_ = nullptr;
    TWindow window_ = 0;
};

// The report box's text as its Ctrl+C copies it (caption and text).
std::string BoxCopy(const std::string& caption, const std::string& text);

} // namespace e2e
