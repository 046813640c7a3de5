// The FLTK backend object: creation of everything, the application object and
// its message loop, posted messages, timers, the exception trampoline, key
// translation, the screen's pixels per inch and the X focus watch that gives
// windows their activation messages.
#include "toolkit/fltk/FltkBackend.h"

#include "toolkit/fltk/FltkControl.h"
#include "toolkit/core/Ids.h"

#include <FL/Fl.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace tk::fltk {

namespace {

class FApp final : public Application {
  public:
    explicit FApp(FltkBackend& b) : b_(b) {}
    void SetTitle(const Text& title) override { title_ = title; }
    Text Title() const override { return title_; }
    void SetIcon(const Pixels& icon) override {
        // Ignores an icon whose buffer does not hold exactly four bytes a pixel, since the loop
        // and FLTK both rely on that size.
        if (icon.Empty() ||
            icon.bgra.size() != static_cast<std::size_t>(icon.width * icon.height) * 4u)
            return;
        std::vector<unsigned char> rgba(icon.bgra.size());
        // Swaps blue and red, as FLTK expects RGBA, and makes every pixel opaque whatever its
        // alpha was.
        for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
            rgba[i] = icon.bgra[i + 2];
            rgba[i + 1] = icon.bgra[i + 1];
            rgba[i + 2] = icon.bgra[i];
            rgba[i + 3] = 255;
        }
        Fl_RGB_Image img(rgba.data(), icon.width, icon.height, 4);
        Fl_Window::default_icon(&img); // copied by FLTK; every later window wears it
    }
    // The taskbar entry is the main window's own on X11; these are kept only.
    void SetVisible(bool visible) override { visible_ = visible; }
    bool Visible() const override { return visible_; }
    void SetBounds(const Rect& r) override { bounds_ = r; }
    Rect Bounds() const override { return bounds_; }
    void SetExStyle(std::uint32_t exStyle) override { exStyle_ = exStyle; }
    std::uint32_t ExStyle() const override { return exStyle_; }
    void SetOnShutdownQuery(std::function<bool()> h) override { b_.shutdownQuery = std::move(h); }
    void SetIdleHook(std::function<void()> h) override { b_.idleHook = std::move(h); }
    void Run() override {
        // Once terminated, Run returns without entering the loop.
        if (!b_.Terminated())
            b_.RunLoop();
    }
    void Quit() override { b_.Quit(); }
    // Marks the end and stops the loop before destroying the windows. TopWindows returns its own
    // vector, so the walk is not upset by windows going away, and the flush sends the pending
    // drawing and X requests out although no loop may run again.
    void Terminate() override {
        b_.SetTerminated();
        b_.Quit();
        for (Window* w : b_.TopWindows())
            w->Destroy();
        Fl::flush();
    }

  private:
    FltkBackend& b_;
    Text title_;
    bool visible_ = false;
    Rect bounds_;
    std::uint32_t exStyle_ = 0;
};

// Registers its own address with FLTK as callback data, so the destructor has to withdraw the
// timeout before the object goes.
class FTimer final : public Timer {
  public:
    explicit FTimer(FltkBackend& b) : b_(b) {}
    ~FTimer() override { Stop(); }
    void Start(std::int32_t ms, bool repeat, std::function<void()> fn) override {
        // Withdraws a timeout still waiting, so that a restart does not leave two running.
        Stop();
        // FLTK counts in seconds: 250 ms becomes 0.25, and a negative time becomes 0.
        seconds_ = std::max(0, ms) / 1000.0;
        repeat_ = repeat;
        fn_ = std::move(fn);
        active_ = true;
        Fl::add_timeout(seconds_, &FTimer::Tick, this);
    }
    void Stop() override {
        if (active_)
            Fl::remove_timeout(&FTimer::Tick, this);
        active_ = false;
    }
    bool Active() const override { return active_; }

  private:
    static void Tick(void* self) {
        auto* me = static_cast<FTimer*>(self);
        // Re-armed before the callback runs, so that a Stop inside the callback cancels the next
        // tick. A one-shot timer is marked inactive first for the same reason: a Start made by the
        // callback must not be overwritten afterwards. Nothing touches the timer once the callback
        // has begun.
        if (me->repeat_)
            Fl::repeat_timeout(me->seconds_, &FTimer::Tick, me);
        else
            me->active_ = false;
        auto fn = me->fn_; // the callback may restart or destroy the timer
        me->b_.GuardVoid([&] {
            if (fn)
                fn();
        });
    }
    FltkBackend& b_;
    double seconds_ = 0;
    bool repeat_ = false;
    bool active_ = false;
    std::function<void()> fn_;
};

// X focus in and out of our windows become activation messages.
int WatchFocus(void* event, void* data) {
    auto* e = static_cast<XEvent*>(event);
    if (e->type != FocusIn && e->type != FocusOut)
        return 0;
    // These events do not mean that the user changed windows: the focus went to a child X window,
    // followed the pointer, or moved for a while because of a grab.
    if (e->xfocus.detail == NotifyInferior || e->xfocus.detail == NotifyPointer ||
        e->xfocus.mode == NotifyGrab || e->xfocus.mode == NotifyUngrab)
        return 0;
    auto* b = static_cast<FltkBackend*>(data);
    // Finds the FLTK window behind the X window; an event for a window FLTK does not know is
    // passed over.
    Fl_Window* fw = fl_find(e->xfocus.window);
    if (!fw)
        return 0;
    // Walks a snapshot, so an activation handler may open or close windows meanwhile.
    for (Window* w : b->TopWindows())
        if (auto* fc = dynamic_cast<FControl<Window>*>(w); fc && fc->Widget() == fw)
            b->GuardVoid([&] { WindowActivated(w, e->type == FocusIn); });
    return 0; // FLTK handles the event as well
}

} // namespace

// ---------------------------------------------------------------------------

FltkBackend& FltkBackend::Get() {
    // Built on first use, so the constructor settles FLTK's options before this backend creates a
    // widget.
    static FltkBackend backend;
    return backend;
}

FltkBackend::FltkBackend() {
    SkipFltkPreferences();
}

FltkBackend::~FltkBackend() {
    // At process end FLTK may already be shutting down; widgets are left to it.
    // The application object holds no FLTK resource (the program terminated it
    // after its loop), so it goes with us.
    for (auto& c : controls_)
        (void)c.release();
    app_.reset();
}

// The explicit-instantiation access idiom: the template arguments of an
// explicit instantiation may name private members, and the friends defined
// inside hand their addresses out.
template <unsigned char* Read, unsigned char (*Values)[Fl::OPTION_LAST]> struct FltkOptionStore {
    friend unsigned char* FltkOptionsReadFlag() { return Read; }
    friend unsigned char* FltkOptionValues() { return *Values; }
};
// Friends defined inside a class can't be found by an ordinary call without arguments; these
// declarations make them visible, and the explicit instantiation below supplies their bodies.
unsigned char* FltkOptionsReadFlag();
unsigned char* FltkOptionValues();
template struct FltkOptionStore<&Fl::options_read_, &Fl::options_>;

void SkipFltkPreferences() {
    // FLTK 1.3 loads its options from its preference files the first time one
    // is consulted (every widget does) and rewrites those files, creating
    // /etc/fltk and ~/.fltk. We write no file, so the options are marked read
    // beforehand with FLTK's own built-in defaults. The shared library reaches
    // this data through its GOT, so our stores are the ones it reads.
    unsigned char* values = FltkOptionValues();
    values[Fl::OPTION_ARROW_FOCUS] = 0;
    values[Fl::OPTION_VISIBLE_FOCUS] = 1;
    values[Fl::OPTION_DND_TEXT] = 1;
    values[Fl::OPTION_SHOW_TOOLTIPS] = 1;
    values[Fl::OPTION_FNFC_USES_GTK] = 1;
    *FltkOptionsReadFlag() = 1;
}

// Opens the display itself so that failure becomes an exception the caller can catch; left to
// FLTK, it would end the process. Further calls do nothing once the display is open.
void EnsureDisplay() {
    if (fl_display)
        return;
    SkipFltkPreferences();
    const char* name = std::getenv("DISPLAY");
    Display* d = XOpenDisplay(name);
    if (!d)
        throw std::runtime_error("cannot open the X display");
    // Hands the open connection to FLTK, which uses it instead of making its own.
    fl_open_display(d);
    Fl::visual(FL_DOUBLE | FL_INDEX);
    Fl::visible_focus(1);
}

Application& FltkBackend::App() {
    if (!app_)
        app_ = std::make_unique<FApp>(*this);
    return *app_;
}

// Takes ownership of the control. The handle is its position plus one, so the first control gets 1
// and 0 stays free to mean none. Erasing or reordering entries of controls_ would make existing
// handles point at other controls.
Handle FltkBackend::Register(Control* c) {
    controls_.emplace_back(c);
    return static_cast<Handle>(controls_.size());
}

void FltkBackend::Unregister(Control* c) {
    // Call this while the control is still alive: FromHandle answers nullptr for a dead one, and
    // its messages would then stay queued until DrainPosted skips them.
    std::erase_if(posted_, [&](const Posted& p) { return FromHandle(p.target) == c; });
    if (mainWindow_ == c)
        MainWindowClosed();
}

Window* FltkBackend::NewWindow(Control* parent, const Text& title) {
    if (parent && !parent->Alive())
        throw std::invalid_argument("NewWindow: the parent was destroyed");
    Window* w = MakeFltkWindow(*this, parent, title);
    // The first window created becomes the main one; Unregister calls MainWindowClosed when it
    // goes.
    if (!mainWindow_)
        mainWindow_ = w;
    return w;
}

Edit* FltkBackend::NewEdit(Control& parent, bool password, bool readOnly) {
    if (!parent.Alive())
        throw std::invalid_argument("NewEdit: the parent was destroyed");
    return MakeFltkEdit(*this, parent, password, readOnly);
}

Label* FltkBackend::NewLabel(Control& parent, const Text& text) {
    if (!parent.Alive())
        throw std::invalid_argument("NewLabel: the parent was destroyed");
    return MakeFltkLabel(*this, parent, text);
}

Button* FltkBackend::NewButton(Control& parent, const Text& caption) {
    if (!parent.Alive())
        throw std::invalid_argument("NewButton: the parent was destroyed");
    return MakeFltkButton(*this, parent, caption);
}

PaintBox* FltkBackend::NewPaintBox(Control& parent) {
    if (!parent.Alive())
        throw std::invalid_argument("NewPaintBox: the parent was destroyed");
    return MakeFltkPaintBox(*this, parent);
}

std::unique_ptr<Timer> FltkBackend::NewTimer() {
    return std::make_unique<FTimer>(*this);
}
std::unique_ptr<TipWindow> FltkBackend::NewTipWindow() {
    return MakeFltkTip(*this);
}

// Answers 0 when the resolution can't be found, including when no display can be opened, so
// callers need a fallback of their own.
std::int32_t FltkBackend::ScreenDpiY() {
    if (!fl_display) {
        try {
            EnsureDisplay();
        } catch (const std::runtime_error&) {
            return 0;
        }
    }
    // The desktop's font resolution when it sets one, else the screen's size.
    if (const char* xft = XGetDefault(fl_display, "Xft", "dpi")) {
        // Text that is not a number reads as 0 and falls through to the screen's measurements.
        const double v = std::atof(xft);
        if (v > 0)
            return static_cast<std::int32_t>(std::lround(v));
    }
    const int px = DisplayHeight(fl_display, fl_screen);
    const int mm = DisplayHeightMM(fl_display, fl_screen);
    if (px <= 0 || mm <= 0)
        return 0;
    // Pixels per millimetre times 25.4 gives pixels per inch: 1080 pixels on 286 mm come to 95.9,
    // rounded to 96.
    return static_cast<std::int32_t>(std::lround(px * 25.4 / mm));
}

std::uint32_t FltkBackend::RegisterMessage(std::string_view name) {
    for (std::size_t i = 0; i < registered_.size(); ++i)
        if (core::SameMessageName(registered_[i], name))
            return wm::RegisteredFirst + static_cast<std::uint32_t>(i);
    registered_.emplace_back(name);
    return wm::RegisteredFirst + static_cast<std::uint32_t>(registered_.size() - 1);
}

Control* FltkBackend::FromHandle(Handle h) const {
    // Handles start at 1, so the last valid one equals the size of the list.
    if (h == 0 || h > controls_.size())
        return nullptr;
    Control* c = controls_[h - 1].get();
    return c && c->Alive() ? c : nullptr;
}

void FltkBackend::PostTo(Handle window, std::uint32_t id, std::uintptr_t wParam,
                         std::intptr_t lParam) {
    if (Control* c = FromHandle(window))
        Post(*c, id, wParam, lParam);
}

void FltkBackend::Post(Control& c, std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam) {
    const Handle h = c.GetHandle();
    if (!h)
        return;
    // Stores the handle rather than the pointer, so that delivery can tell whether the target is
    // still alive.
    posted_.push_back({h, id, wParam, lParam});
    // One zero-delay timeout serves the whole queue; the flag keeps further posts from scheduling
    // more until DrainPosted clears it.
    if (!drainScheduled_) {
        drainScheduled_ = true;
        Fl::add_timeout(0.0, &FltkBackend::DrainPosted, this);
    }
}

void FltkBackend::DrainPosted(void* self) {
    auto* b = static_cast<FltkBackend*>(self);
    // Cleared before anything is delivered, so a message posted by a handler below schedules a new
    // round instead of waiting in the queue for good.
    b->drainScheduled_ = false;
    // Messages posted while these run wait for the next round.
    std::deque<Posted> batch;
    batch.swap(b->posted_);
    // Looks each target up just before sending, since an earlier message of the batch may have
    // destroyed it. The guard around each Send keeps one failing handler from dropping the rest.
    for (const Posted& p : batch)
        if (Control* c = b->FromHandle(p.target))
            b->GuardVoid([&] { c->Send(p.id, p.wParam, p.lParam); });
}

// Compares FLTK's focus widget with the widget of each living control. A focus on a widget that is
// not itself some control's Widget() gives nullptr.
Control* FltkBackend::FocusedControl() const {
    Fl_Widget* f = Fl::focus();
    if (!f)
        return nullptr;
    for (auto& c : controls_) {
        if (!c || !c->Alive())
            continue;
        Fl_Widget* w = nullptr;
        // Widget() belongs to the FControl template, so the cast must name the interface that
        // matches the kind; a new Kind needs its own case here or it is never found.
        switch (c->GetKind()) {
        case Kind::Window:
            w = static_cast<FControl<Window>&>(*c).Widget();
            break;
        case Kind::Edit:
            w = static_cast<FControl<Edit>&>(*c).Widget();
            break;
        case Kind::Label:
            w = static_cast<FControl<Label>&>(*c).Widget();
            break;
        case Kind::Button:
            w = static_cast<FControl<Button>&>(*c).Widget();
            break;
        case Kind::PaintBox:
            w = static_cast<FControl<PaintBox>&>(*c).Widget();
            break;
        }
        if (w == f)
            return c.get();
    }
    return nullptr;
}

void FltkBackend::PointerPosition(std::int32_t& x, std::int32_t& y) const {
    int px = 0, py = 0;
    // Without a display the answer is 0,0; asking for the pointer does not open one.
    if (fl_display)
        Fl::get_mouse(px, py);
    x = px;
    y = py;
}

// Builds a new list on each call, in order of creation, which callers rely on when windows come
// and go during their walk.
std::vector<Window*> FltkBackend::TopWindows() const {
    std::vector<Window*> out;
    for (auto& c : controls_)
        if (c && c->Alive() && c->GetKind() == Kind::Window)
            out.push_back(static_cast<Window*>(c.get()));
    return out;
}

void FltkBackend::WatchActivation() {
    // A second registration would deliver every activation twice.
    if (watching_)
        return;
    watching_ = true;
    Fl::add_system_handler(&WatchFocus, this);
}

// Gives the exception to the program's handler first. Without a handler, or when it throws as
// well, the exception is kept and the loop told to stop, and RunLoop throws it again from there.
// Exceptions must not travel through FLTK's own callbacks, hence this detour.
void FltkBackend::Caught(std::exception_ptr e) {
    if (onException_) {
        try {
            onException_(e);
            return;
        } catch (...) {
            e = std::current_exception(); // a handler that throws ends the loop
        }
    }
    // The first exception wins; later ones are dropped until RunLoop has passed it on.
    if (!pending_)
        pending_ = e;
    quit_ = true;
}

void FltkBackend::Idle() {
    if (idleHook)
        GuardVoid([this] { idleHook(); });
}

void FltkBackend::RunLoop() {
    running_ = true;
    while (!quit_) {
        // Waits for events for at most a second, so the idle hook also runs about once a second
        // when nothing happens.
        Fl::wait(1.0);
        // A quit asked for while events were handled skips the idle hook.
        if (!quit_)
            Idle();
    }
    running_ = false;
    if (pending_) {
        // Cleared before the throw, so that a later run does not report the same exception again.
        auto e = pending_;
        pending_ = nullptr;
        std::rethrow_exception(e);
    }
}

// ---------------------------------------------------------------------------
// Keys

std::int32_t VirtualKey(int k) {
    // FLTK names a letter key by its lower-case character and virtual keys use the capital: 'a'
    // (97) becomes 65. A key that nothing below matches gives 0, which KeyOrPacket turns into
    // vk::Packet when the key types a character.
    if (k >= 'a' && k <= 'z')
        return k - 'a' + 'A';
    if ((k >= '0' && k <= '9') || k == ' ')
        return k;
    // FLTK numbers function keys from FL_F + 1, so FL_F + 5 becomes vk::F1 + 4, which is F5.
    if (k >= FL_F + 1 && k <= FL_F + 24)
        return vk::F1 + (k - FL_F - 1);
    // Keypad digits stay apart from the main row: FL_KP + '7' becomes vk::Numpad0 + 7, while a
    // plain '7' was returned above.
    if (k >= FL_KP + '0' && k <= FL_KP + '9')
        return vk::Numpad0 + (k - FL_KP - '0');
    switch (k) {
    case FL_BackSpace:
        return vk::Back;
    case FL_Tab:
        return vk::Tab;
    case FL_Enter:
    case FL_KP_Enter:
        return vk::Return;
    case FL_Pause:
        return vk::Pause;
    case FL_Scroll_Lock:
        return 145;
    case FL_Escape:
        return vk::Escape;
    case FL_Home:
        return vk::Home;
    case FL_Left:
        return vk::Left;
    case FL_Up:
        return vk::Up;
    case FL_Right:
        return vk::Right;
    case FL_Down:
        return vk::Down;
    case FL_Page_Up:
        return vk::Prior;
    case FL_Page_Down:
        return vk::Next;
    case FL_End:
        return vk::End;
    case FL_Print:
        return 44;
    case FL_Insert:
        return vk::Insert;
    case FL_Menu:
        return 93;
    case FL_Num_Lock:
        return 144;
    case FL_Shift_L:
    case FL_Shift_R:
        return vk::Shift;
    case FL_Control_L:
    case FL_Control_R:
        return vk::Ctrl;
    case FL_Caps_Lock:
        return vk::Capital;
    case FL_Meta_L:
        return 91;
    case FL_Meta_R:
        return 92;
    case FL_Alt_L:
    case FL_Alt_R:
        return vk::Menu;
    case FL_Delete:
        return vk::Delete;
    case FL_KP + '*':
        return vk::Multiply;
    case FL_KP + '+':
        return vk::Add;
    case FL_KP + '-':
        return vk::Subtract;
    // The keypad's decimal key types a point or a comma depending on the layout; both are the same
    // key.
    case FL_KP + '.':
    case FL_KP + ',':
        return vk::Decimal;
    case FL_KP + '/':
        return vk::Divide;
    case ';':
        return 186;
    case '=':
        return 187;
    case ',':
        return 188;
    case '-':
        return 189;
    case '.':
        return 190;
    case '/':
        return 191;
    case '`':
        return 192;
    case '[':
        return 219;
    case '\\':
        return 220;
    case ']':
        return 221;
    case '\'':
        return 222;
    default:
        return 0;
    }
}

// Translates bit by bit, so combinations survive: Shift with the left button gives both flags.
// FLTK's other state bits, such as Caps Lock, are dropped. Button 2 is the middle one and button 3
// the right one.
std::uint32_t KeyState(int s) {
    std::uint32_t r = 0;
    if (s & FL_SHIFT)
        r |= ks::Shift;
    if (s & FL_CTRL)
        r |= ks::Ctrl;
    if (s & FL_ALT)
        r |= ks::Alt;
    if (s & FL_BUTTON1)
        r |= ks::LButton;
    if (s & FL_BUTTON2)
        r |= ks::MButton;
    if (s & FL_BUTTON3)
        r |= ks::RButton;
    return r;
}

// Red sits in the lowest byte: 0x00D77800 gives red 0, green 120, blue 215. The top byte is
// ignored, so a system colour value has to go through ResolveColorValue first.
Fl_Color FlColor(Color rgb) {
    return fl_rgb_color(static_cast<uchar>(rgb & 0xFF), static_cast<uchar>((rgb >> 8) & 0xFF),
                        static_cast<uchar>((rgb >> 16) & 0xFF));
}

void CopyToClipboard(const std::string& utf8) {
    // The final 1 selects the clipboard rather than X's primary selection; the length is in bytes,
    // not characters.
    Fl::copy(utf8.c_str(), static_cast<int>(utf8.size()), 1);
}

} // namespace tk::fltk

// Ties the toolkit's factory to this backend. Repeated calls return the same object, which the
// caller does not own.
tk::Backend& tk::CreateBackend() {
    return tk::fltk::FltkBackend::Get();
}
