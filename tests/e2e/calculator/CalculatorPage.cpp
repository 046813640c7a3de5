/*
 * Drives the calculator from outside, as a user would: mouse and keys go out through xdotool,
 * texts come back through the clipboard and pixels through XGetImage. The main constructor
 * connects to the display, starts the program and waits until its window is painted. Control names
 * are then looked up in the layout table as client rectangles, which are shifted by the window's
 * current screen position. Keys go to whatever has the focus, so reading or typing into a box
 * starts with a click on it, and a copy starts by placing a marker on the clipboard to tell a new
 * text from an old one.
 */
#include "CalculatorPage.h"

#include "text/Cp1251.h"

#include "x11util.h"

#include <X11/Xatom.h>

#include <X11/Xutil.h>

#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace e2e {

const char* RectifierPath() {
    return RECTIFIER_PROGRAM;
}
const char* ProbePath() {
    return PROBE_PROGRAM;
}
const char* FaultsPath() {
    return FAULTS_PROGRAM;
}
const char* CloseToolPath() {
    return X11CLOSE_PROGRAM;
}
const char* SourceDir() {
    return SOURCE_DIR;
}

namespace {

// How long a copy may take to arrive.
constexpr double kCopyWait = 20.0;

} // namespace

// ---------------------------------------------------------------------------

std::string TCalculatorPage::Title() {
    return Cp1251ToUtf8(kMainFormCaption);
}

TCalculatorPage::TCalculatorPage(const std::vector<std::string>& args, const std::string& program,
                                 const std::vector<std::string>& env) {
    // A loaded server may refuse a connection for a moment; retry briefly.
    WaitFor([&] { return (display_ = XOpenDisplay(nullptr)) != nullptr; }, 10.0);
    if (!display_)
        throw std::runtime_error("no X display: run under tests/e2e/with-xvfb.sh");
    // No other instance may still be around: titles must be unique.
    WaitForNoWindow(display_, Title().c_str(), 10.0);
    // Started only after that wait, since the new window is found by the same title. If none turns
    // up, the constructor does not throw: window_ is then 0.
    process_ = std::make_unique<TProcess>(program, args, env);
    window_ = WaitForWindow(display_, Title().c_str(), 20.0);
    if (window_) {
        // Mapped is not yet drawn, and an unpainted window is black: wait
        // until the button shows both its light face and the ink of its caption.
        WaitFor([&] {
            const TImage img = Grab(RectOf("ButtonCalc"));
            bool ink = false, face = false;
            for (const TRgb& p : img.Pixels) {
                // All three channels must pass, so a saturated colour such as (255, 0, 0) counts
                // as neither ink nor face.
                ink = ink || (p.R < 80 && p.G < 80 && p.B < 80);
                face = face || (p.R > 200 && p.G > 200 && p.B > 200);
            }
            return ink && face;
        });
    }
}

TCalculatorPage::~TCalculatorPage() {
    // Done by hand because members are destroyed only after this body, which would be after the
    // display is closed.
    process_.reset();
    if (display_)
        XCloseDisplay(display_);
}

// Connects with a single attempt and starts no process, so there is no calculator window to click
// or read.
TCalculatorPage::TCalculatorPage(TNoProgram) {
    display_ = XOpenDisplay(nullptr);
    if (!display_)
        throw std::runtime_error("no X display: run under tests/e2e/with-xvfb.sh");
}

// The position is translated to the root window because the x and y among the attributes are
// relative to the parent, which may be a window manager's frame. For a null window the default
// rectangle is returned.
TRect TCalculatorPage::WindowRectOf(TWindow w) const {
    TRect r;
    if (!w)
        return r;
    XWindowAttributes a{};
    XGetWindowAttributes(display_, w, &a);
    Window child = 0;
    XTranslateCoordinates(display_, w, DefaultRootWindow(display_), 0, 0, &r.Left, &r.Top, &child);
    r.Width = a.width;
    r.Height = a.height;
    return r;
}

const TLayoutEntry& TCalculatorPage::Control(const char* name) {
    const TLayoutEntry* e = FindLayoutEntry(name);
    if (!e)
        throw std::invalid_argument(std::string("no control named ") + name);
    return *e;
}

TRect TCalculatorPage::RectOf(const char* name) {
    const TLayoutEntry& e = Control(name);
    return {e.Left, e.Top, e.Width, e.Height};
}

// Asks for the window's position on each click, so a window that has moved is still hit.
void TCalculatorPage::ClickAt(int clientX, int clientY) {
    const TRect w = WindowRect();
    RunTool({"xdotool", "mousemove", std::to_string(w.Left + clientX),
             std::to_string(w.Top + clientY), "click", "1"});
}

void TCalculatorPage::MoveTo(const char* name) {
    const TRect r = RectOf(name);
    const TRect w = WindowRect();
    RunTool({"xdotool", "mousemove", std::to_string(w.Left + r.Left + r.Width / 2),
             std::to_string(w.Top + r.Top + r.Height / 2)});
}

void TCalculatorPage::Click(const char* name) {
    const TRect r = RectOf(name);
    ClickAt(r.Left + r.Width / 2, r.Top + r.Height / 2);
}

// Splits on white space, so "ctrl+a ctrl+c" becomes two arguments, pressed one after the other.
void TCalculatorPage::Key(const std::string& keys) {
    std::vector<std::string> argv{"xdotool", "key", "--delay", "40"};
    std::istringstream words(keys);
    for (std::string k; words >> k;)
        argv.push_back(k);
    RunTool(argv);
}

// The "--" ends xdotool's options, so a text like "-5" is typed and not taken for one.
void TCalculatorPage::TypeText(const std::string& utf8) {
    if (!utf8.empty())
        RunTool({"xdotool", "type", "--delay", "40", "--", utf8});
}

void TCalculatorPage::TypeInto(const char* name, const std::string& utf8) {
    // A key can be lost while the box takes the focus: try again, but only a
    // read-back of exactly the text counts. An empty box copies nothing, so
    // emptying is confirmed through a probe character: typed over the whole
    // text, read back alone, then deleted.
    const std::string typed = utf8.empty() ? "0" : utf8;
    std::optional<std::string> got;
    for (int attempt = 0; attempt < 3; ++attempt) {
        Click(name);
        Key("ctrl+a");
        TypeText(typed);
        got = CopyFocused(kCopyWait);
        // An empty optional also differs from typed, so a copy that never arrived leads to another
        // try.
        if (got != typed)
            continue;
        if (utf8.empty()) {
            Key("BackSpace"); // the copy left the probe selected
            // Nothing is expected here, so a successful emptying waits out the whole time; hence
            // one second and not kCopyWait.
            if (CopyFocused(1.0))
                continue; // something is still there
        }
        return;
    }
    throw std::runtime_error("typing \"" + utf8 + "\" into " + name +
                             " was not confirmed after 3 tries; the box copies " +
                             (got ? "\"" + *got + "\"" : std::string("nothing")));
}

void TCalculatorPage::EnterInputs(const std::string& u, const std::string& p, const std::string& f,
                                  const std::string& i) {
    TypeInto("EditVoltage", u);
    TypeInto("EditRipple", p);
    TypeInto("EditFrequency", f);
    TypeInto("EditCurrent", i);
}

void TCalculatorPage::PressButton() {
    Click("ButtonCalc");
}

// Does not click first: the button must already have the focus.
void TCalculatorPage::PressButtonBySpace() {
    Key("space");
}

std::optional<std::string> TCalculatorPage::CopyFocused(double seconds) {
    // A marker that does not arrive leaves a copy that cannot be told apart.
    if (!ResetClipboard(kCopyWait))
        throw std::runtime_error("the clipboard marker did not arrive");
    // Leaves the whole text selected, which TypeInto relies on when it deletes the probe with one
    // BackSpace.
    Key("ctrl+a ctrl+c");
    return WaitForCopy(seconds);
}

std::optional<std::string> TCalculatorPage::Read(const char* name, double seconds) {
    Click(name);
    return CopyFocused(seconds);
}

std::vector<std::string> TCalculatorPage::Outputs() {
    std::vector<std::string> out;
    for (const char* name :
         {"EditDiodeVoltage", "EditDiodeCurrent", "EditCapacitance", "EditCapacitorVoltage"})
        out.push_back(Read(name).value_or("<nothing copied>"));
    return out;
}

// Reads from the root window, so anything covering the area is in the picture too. The rectangle
// must lie within the screen, or XGetImage fails with a BadMatch error.
TImage TCalculatorPage::GrabScreen(const TRect& r) const {
    TImage img;
    XImage* x = XGetImage(display_, DefaultRootWindow(display_), r.Left, r.Top,
                          static_cast<unsigned>(r.Width), static_cast<unsigned>(r.Height),
                          AllPlanes, ZPixmap);
    if (!x)
        return img;
    img.Width = r.Width;
    img.Height = r.Height;
    img.Pixels.resize(static_cast<std::size_t>(r.Width * r.Height));
    // Scales one colour channel to 0..255 whatever the visual's depth. With mask 0x7E0 the shift
    // is 5 and max is 63, so a field of 32 gives 32 * 255 / 63 = 129. A zero mask must return
    // early: the shift loop would not end.
    auto channel = [](unsigned long pixel, unsigned long mask) {
        if (mask == 0)
            return std::uint8_t{0};
        int shift = 0;
        while (!((mask >> shift) & 1ul))
            ++shift;
        const unsigned long v = (pixel & mask) >> shift;
        const unsigned long max = mask >> shift;
        return static_cast<std::uint8_t>(v * 255ul / max);
    };
    for (int y = 0; y < r.Height; ++y)
        for (int xx = 0; xx < r.Width; ++xx) {
            const unsigned long p = XGetPixel(x, xx, y);
            img.Pixels[static_cast<std::size_t>(y * r.Width + xx)] = {
                channel(p, x->red_mask), channel(p, x->green_mask), channel(p, x->blue_mask)};
        }
    // Frees the pixel data along with the structure, so it has to come after the copying loop.
    XDestroyImage(x);
    return img;
}

TImage TCalculatorPage::Grab(const TRect& r) const {
    const TRect w = WindowRect();
    return GrabScreen({w.Left + r.Left, w.Top + r.Top, r.Width, r.Height});
}

void TCalculatorPage::CloseByWindowManager() {
    char id[32];
    std::snprintf(id, sizeof id, "0x%lx", static_cast<unsigned long>(window_));
    RunTool({CloseToolPath(), "--id", id});
}

TWindow TCalculatorPage::WaitForWindowNamed(const std::string& title, double seconds) const {
    return WaitForWindow(display_, title.c_str(), seconds);
}

TWindow TCalculatorPage::FindWindowNamed(const std::string& title) const {
    return FindWindowByName(display_, title.c_str());
}

bool TCalculatorPage::SizeLimits(int& minW, int& minH, int& maxW, int& maxH) const {
    return WindowSizeLimits(display_, window_, &minW, &minH, &maxW, &maxH) != 0;
}

// Asks for just the first two items of the property, which are the width and height of the first
// icon; pixels follow them. On failure w and h stay as they were.
bool TCalculatorPage::IconSize(unsigned long& w, unsigned long& h) const {
    Atom type = 0;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom icon = XInternAtom(display_, "_NET_WM_ICON", False);
    if (!window_ ||
        XGetWindowProperty(display_, window_, icon, 0, 2, False, XA_CARDINAL, &type, &format, &n,
                           &after, &data) != Success ||
        !data)
        return false;
    const bool ok = n == 2;
    if (ok) {
        // Xlib hands out 32-bit items as an array of long, even where long has 64 bits, so a
        // 32-bit pointer would misread the height.
        const auto* size = reinterpret_cast<const unsigned long*>(data);
        w = size[0];
        h = size[1];
    }
    XFree(data);
    return ok;
}

bool TCalculatorPage::WaitForNoWindowNamed(const std::string& title, double seconds) const {
    return WaitForNoWindow(display_, title.c_str(), seconds) != 0;
}

// Builds the text that a Windows message box puts on the clipboard for Ctrl+C. The CR LF pairs and
// the three spaces after OK belong to it, so an exact comparison depends on them.
std::string BoxCopy(const std::string& caption, const std::string& text) {
    const std::string rule = "---------------------------\r\n";
    return rule + caption + "\r\n" + rule + text + "\r\n" + rule + "OK   \r\n" + rule;
}

} // namespace e2e
