// The FLTK top-level window: outer bounds that include the window manager's
// frame, frame hints from the style words, the close request through
// wm::Close, activation messages and the focus it gives back on activation.
#include "toolkit/fltk/FltkControl.h"
#include "toolkit/fltk/FltkFrame.h"

#include <FL/Fl_Double_Window.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <X11/Xatom.h>

#include <chrono>
#include <memory>

namespace tk::fltk {

namespace {

// How long the first show waits for the window manager to say which frame it
// will draw; without an answer the client area takes the whole size.
constexpr std::chrono::milliseconds kFrameAnswerBound{200};

// The window manager changed the frame of one of our windows.
int WatchFrames(void* event, void* data);

// ---------------------------------------------------------------------------
// Window

class FWindow final : public FControl<Window>, public core::WindowMemory {
  public:
    using W = Hooked<Fl_Double_Window>;

    FWindow(FltkBackend& b, Control* parent, const Text& title)
        : FControl<Window>(b, parent, MakeWidget()) {
        win()->hooks = this;
        win()->callback(&FWindow::CloseCallback, this);
        visible_ = false;
        style_ = ws::OverlappedWindow;
        bounds_ = {0, 0, 400, 300};
        color_ = sys::BtnFace;
        win()->color(FlColor(ResolveColorValue(color_)));
        SetText(title);
    }

    W* win() const { return static_cast<W*>(w_); }

    void SetIcon(const Pixels& icon) override {
        if (!alive_ || icon.Empty() ||
            icon.bgra.size() != static_cast<std::size_t>(icon.width * icon.height) * 4u)
            return;
        iconRgba_.resize(icon.bgra.size());
        for (std::size_t i = 0; i + 3 < icon.bgra.size(); i += 4) {
            iconRgba_[i] = icon.bgra[i + 2];
            iconRgba_[i + 1] = icon.bgra[i + 1];
            iconRgba_[i + 2] = icon.bgra[i];
            iconRgba_[i + 3] = 255; // icons of the program are opaque
        }
        Fl_RGB_Image img(iconRgba_.data(), icon.width, icon.height, 4);
        win()->icon(&img); // FLTK keeps its own copy
    }
    void SetAlpha(std::uint8_t alpha) override {
        if (!alive_)
            return;
        alpha_ = alpha;
        ApplyAlpha();
    }
    std::uint8_t Alpha() const override { return alpha_; }
    void EnableTabNavigation() override { tabNav_ = alive_; }
    bool TabNavigation() const override { return tabNav_; }
    bool IsModal() const override { return false; }
    void SetModalResult(std::int32_t result) override { modalResult_ = result; }
    void BeginUserMove() override {
        // Without a window manager protocol of our own the user cannot drag an
        // undecorated FLTK window; the request is accepted and ignored.
    }

    void TextChanged() override {
        win()->copy_label(utf8_.c_str());
        if (win()->shown())
            WriteTitle(fl_display, fl_xid(win()), utf8_);
    }

    // -- geometry: the bounds are the outer frame, as on Windows; the FLTK
    // window is the client area inside the window manager's frame.
    std::int32_t ClientWidth() const override {
        return std::max(0, bounds_.Width() - frame_.left - frame_.right);
    }
    std::int32_t ClientHeight() const override {
        return std::max(0, bounds_.Height() - frame_.top - frame_.bottom);
    }
    void SetClientSize(std::int32_t width, std::int32_t height) override {
        SetSize(width ? width + frame_.left + frame_.right : 0,
                height ? height + frame_.top + frame_.bottom : 0);
    }
    void ClientToScreen(std::int32_t& x, std::int32_t& y) const override {
        // A top-level window's bounds are screen coordinates already.
        x += bounds_.left + frame_.left;
        y += bounds_.top + frame_.top;
    }

    // The frame the window manager draws (or will draw) around the client
    // area: the client area shrinks so that the outer size stays.
    void SetFrame(const FrameExtents& f) {
        if (!alive_ || f == frame_)
            return;
        frame_ = f;
        const Rect wr = WidgetRect(bounds_);
        inResize_ = true;
        win()->resize(wr.left, wr.top, std::max(1, wr.Width()), std::max(1, wr.Height()));
        inResize_ = false;
        ApplyFrame();
        Relayout();
        win()->redraw();
    }

    void ApplyAlpha() {
        if (!win()->shown())
            return;
        Display* d = fl_display;
        const Atom opacity = XInternAtom(d, "_NET_WM_WINDOW_OPACITY", False);
        if ((exStyle_ & wsx::Layered) && alpha_ < 255) {
            const unsigned long value = static_cast<unsigned long>(alpha_) * 0x01010101ul;
            XChangeProperty(d, fl_xid(win()), opacity, XA_CARDINAL, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&value), 1);
        } else {
            XDeleteProperty(d, fl_xid(win()), opacity);
        }
    }

    // The frame follows the style word: no sizing frame, no resizing; no
    // minimise or maximise box, no such function.
    void ApplyFrame() {
        const FrameFunctions f = FrameFunctionsOf(style_);
        if (!win()->shown())
            win()->border(f.caption ? 1 : 0);
        const Rect c = WidgetRect(bounds_);
        const int w = std::max(1, c.Width()), h = std::max(1, c.Height());
        if (f.sizable)
            win()->size_range(1, 1, 0, 0);
        else
            win()->size_range(w, h, w, h);
        // FLTK has just written its own frame hints; ours replace them.
        if (win()->shown())
            WriteFrameHints(fl_display, fl_xid(win()), f, c.left, c.top, w, h);
    }
    void StyleChanged() override {
        ApplyFrame();
        ApplyAlpha();
    }

    void ShowWidget() override {
        const bool first = !win()->shown();
        if (first)
            AskFrame();
        ApplyFrame();
        win()->show();
        if (first) {
            Mapped();
            ApplyAlpha();
            b_.WatchActivation();
        }
        Activated(true);
    }

    // Before the first mapping: the frame a window manager will draw, so the
    // window appears at its outer size at once.
    void AskFrame() {
        if (frameAsked_ || !FrameFunctionsOf(style_).caption)
            return;
        frameAsked_ = true;
        const Rect c = WidgetRect(bounds_);
        if (auto f = RequestFrameExtents(fl_display, FrameFunctionsOf(style_), c.Width(),
                                         c.Height(), kFrameAnswerBound))
            SetFrame(*f);
    }

    // Just mapped (the manager may not have taken it yet): our hints and
    // title replace FLTK's, and the window goes where the program put it
    // (FLTK keeps a framed window 1 pixel from the left and 20 from the top
    // of the screen, room for a frame it guesses).
    void Mapped() {
        Display* d = fl_display;
        const ::Window xid = fl_xid(win());
        ApplyFrame();
        WriteTitle(d, xid, utf8_);
        const Rect wr = WidgetRect(bounds_);
        XMoveWindow(d, xid, wr.left, wr.top);
        // The manager's later word on the frame arrives as a property change.
        XWindowAttributes a{};
        if (XGetWindowAttributes(d, xid, &a))
            XSelectInput(d, xid, a.your_event_mask | PropertyChangeMask);
        static const bool watching = (Fl::add_system_handler(&WatchFrames, &b_), true);
        (void)watching;
        XFlush(d);
    }

    void DefaultHandling(Message& m, std::intptr_t&) override {
        if (m.id == wm::Close)
            CloseNow();
    }
    void CloseNow() {
        if (!alive_)
            return;
        if (visible_) {
            visible_ = false;
            win()->hide();
            Fire(onHide_);
        }
        active_ = false;
        if (b_.MainWindow() == this)
            b_.MainWindowClosed();
    }

    // Activation from the platform or from our first show.
    void Activated(bool active) {
        if (!alive_ || active == active_)
            return;
        active_ = active;
        Notice(wm::Activate, active ? wa::Active : wa::Inactive, 0);
        if (active)
            RestoreFocus();
    }

    void RestoreFocus() {
        if (!alive_ || !win()->shown())
            return;
        if (Control* c = core::FocusOnActivate(*this, b_.FocusedControl()); c && !c->Focused())
            c->SetFocus();
    }

  protected:
    void DetachWidget() override {
        win()->hooks = nullptr;
        win()->callback(static_cast<Fl_Callback*>(nullptr), nullptr);
    }
    bool AcceptsFocus() const override { return true; }

    void ApplyBox() override { win()->redraw(); }

    void DrawSelf(const std::function<void()>&) override {
        W* w = win();
        Message m{wm::EraseBkgnd, 0, 0, nullptr};
        std::intptr_t result = 0;
        const bool erased = DispatchRaw(m, result);
        if (!erased && !transparent_) {
            fl_color(FlColor(b_.ResolveColor(color_)));
            fl_rectf(0, 0, w->w(), w->h());
        }
        if (onPaint_) {
            FltkCanvas canvas(0, 0, w->w(), w->h());
            PaintHandler h = onPaint_;
            h(*this, canvas);
        }
        w->DrawChildren();
    }

    int OwnKey(std::int32_t, char, bool, const std::function<int(int)>&) override { return 1; }

    Rect WidgetRect(const Rect& b) const override {
        return {b.left + frame_.left, b.top + frame_.top, b.right - frame_.right,
                b.bottom - frame_.bottom};
    }
    Rect BoundsOfWidget(const Rect& w) const override {
        return {w.left - frame_.left, w.top - frame_.top, w.right + frame_.right,
                w.bottom + frame_.bottom};
    }
    void WidgetPlaced() override { ApplyFrame(); }

    int HandleWindowEvent(int event, const std::function<int(int)>& base) {
        switch (event) {
        case FL_KEYBOARD:
            // Keys a focused child left alone stop here: FLTK's own arrow and
            // Tab navigation must not run.
            if (Fl::focus() == w_ || !Fl::focus())
                return KeyEvent(base);
            return 1;
        case FL_FOCUS:
            // The window itself gets FLTK's focus when nothing inside has it:
            // hand it to the remembered or first focusable control instead.
            RestoreFocus();
            return 1;
        case FL_UNFOCUS:
            // Sent to every parent of a child losing the focus; not the window's own.
            return 1;
        case FL_SHORTCUT:
            return 0;
        default:
            return HandleEvent(event, base);
        }
    }

  public:
    int OnFlEvent(int event, const std::function<int(int)>& base) override {
        return b_.Guard([&] { return HandleWindowEvent(event, base); }, 0);
    }

  private:
    static Fl_Widget* MakeWidget() {
        EnsureDisplay();
        Fl_Group::current(nullptr);
        auto* w = new W(0, 0, 400, 300);
        w->end();
        w->resizable(nullptr);
        Fl_Group::current(nullptr);
        return w;
    }
    static void CloseCallback(Fl_Widget*, void* self) {
        auto* me = static_cast<FWindow*>(self);
        // FLTK closes a window on Escape; a Windows window does not.
        if (Fl::event_key() == FL_Escape &&
            (Fl::event() == FL_SHORTCUT || Fl::event() == FL_KEYBOARD))
            return;
        me->b_.GuardVoid([me] { me->Send(wm::Close, 0, 0); });
    }

    std::vector<unsigned char> iconRgba_;
    FrameExtents frame_;
    bool frameAsked_ = false;
    std::uint8_t alpha_ = 255;
    bool tabNav_ = false;
    bool active_ = false;
    std::int32_t modalResult_ = 0;
};

int WatchFrames(void* event, void* data) {
    const auto* e = static_cast<XEvent*>(event);
    if (e->type != PropertyNotify)
        return 0;
    auto* b = static_cast<FltkBackend*>(data);
    for (Window* w : b->TopWindows()) {
        auto* fw = dynamic_cast<FWindow*>(w);
        if (!fw || !fw->win()->shown() || !IsFrameExtentsChange(fl_display, *e, fl_xid(fw->win())))
            continue;
        // A frame taken away (the manager quit) leaves the client area the whole window.
        const FrameExtents f =
            ReadFrameExtents(fl_display, fl_xid(fw->win())).value_or(FrameExtents{});
        b->GuardVoid([&] { fw->SetFrame(f); });
    }
    return 0; // FLTK sees the event as well
}

} // namespace

// Activation of one of our windows, from the X focus events.
void WindowActivated(Control* c, bool active) {
    if (auto* fw = dynamic_cast<FWindow*>(c))
        fw->Activated(active);
}

int FlCursorFor(std::uintptr_t id) {
    switch (id) {
    case cursor::Arrow:
        return FL_CURSOR_ARROW;
    case cursor::IBeam:
        return FL_CURSOR_INSERT;
    case cursor::Wait:
        return FL_CURSOR_WAIT;
    case cursor::Cross:
        return FL_CURSOR_CROSS;
    case cursor::UpArrow:
        return FL_CURSOR_N;
    case cursor::SizeNWSE:
        return FL_CURSOR_NWSE;
    case cursor::SizeNESW:
        return FL_CURSOR_NESW;
    case cursor::SizeWE:
        return FL_CURSOR_WE;
    case cursor::SizeNS:
        return FL_CURSOR_NS;
    case cursor::SizeAll:
        return FL_CURSOR_MOVE;
    case cursor::No:
        return FL_CURSOR_WAIT;
    case cursor::Hand:
        return FL_CURSOR_HAND;
    case cursor::Help:
        return FL_CURSOR_HELP;
    default:
        return -1;
    }
}

Window* MakeFltkWindow(FltkBackend& b, Control* parent, const Text& title) {
    return new FWindow(b, parent, title);
}
Fl_Widget* AddToParentWindow(Control& parent, Fl_Widget* w) {
    Control* host = &parent;
    while (host && host->GetKind() != Kind::Window)
        host = host->Parent();
    if (auto* fw = dynamic_cast<FWindow*>(host))
        fw->win()->add(w);
    return w;
}

} // namespace tk::fltk
