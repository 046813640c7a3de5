// The FLTK top-level window: outer bounds that include the window manager's
// frame, frame hints from the style words, the title, icon and opacity, the
// close button, and the X focus that says which window is active.
#include "toolkit/fltk/FltkPeer.h"

#include "text/Cp1251.h"
#include "toolkit/fltk/FltkFrame.h"

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/x.H>

#include <X11/Xatom.h>

#include <chrono>
#include <memory>

// Xlib's focus event types are macros named like the model's focus events.
namespace {
constexpr int kXFocusIn = FocusIn, kXFocusOut = FocusOut;
}
#undef FocusIn
#undef FocusOut

namespace tk::fltk {

namespace {

// How long the first show waits for the window manager to say which frame it
// will draw; without an answer the client area takes the whole size.
constexpr std::chrono::milliseconds kFrameAnswerBound{200};

class FWindow final : public KindPeer<Fl_Double_Window> {
  public:
    FWindow(FltkPlatform& p, const peer::PeerInit& init, W* w) : KindPeer(p, init, w) {
        w->resizable(nullptr);
        w->callback(&FWindow::CloseCallback, this);
    }

    Rect FrameInsets() const override {
        return {frame_.left, frame_.top, frame_.right, frame_.bottom};
    }

    // The frame the window manager draws (or will draw) around the client
    // area: the client area shrinks so that the outer size stays.
    void SetFrame(const FrameExtents& f) {
        if (Gone() || f == frame_)
            return;
        frame_ = f;
        PlaceWidget();
        ApplyFrame();
        // The client area changed under the same outer bounds.
        ev_->InsetsChanged();
        if (!Gone())
            widget()->redraw();
    }

    int OnFlEvent(int event, const std::function<int(int)>& base) override {
        switch (event) {
        case FL_KEYBOARD:
            // Keys a focused child left alone stop here: FLTK's own arrow and
            // Tab navigation must not run.
            if (Fl::focus() == w_ || !Fl::focus())
                return KeyEvent(base);
            return 1;
        case FL_FOCUS:
            // The window itself gets FLTK's focus when nothing inside has it:
            // the model hands it on to the control that should have it.
            if (!Gone())
                ev_->FocusIn();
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

  protected:
    Rect WidgetRect(const Rect& b) const override {
        return {b.left + frame_.left, b.top + frame_.top, b.right - frame_.right,
                b.bottom - frame_.bottom};
    }
    Rect BoundsOfWidget(const Rect& w) const override {
        return {w.left - frame_.left, w.top - frame_.top, w.right + frame_.right,
                w.bottom + frame_.bottom};
    }
    bool AcceptsFocus() const override { return true; }

    void ApplyKind(std::uint32_t aspects) override {
        if (aspects & peer::aspect::Text) {
            const std::string utf8 = Cp1251ToUtf8(St().text);
            widget()->copy_label(utf8.c_str());
            if (widget()->shown())
                WriteTitle(fl_display, fl_xid(widget()), utf8);
        }
        if (aspects & peer::aspect::Icon) // FLTK keeps its own copy
            WithIconImage(St().icon, [this](Fl_RGB_Image& img) { widget()->icon(&img); });
        if (aspects & (peer::aspect::Place | peer::aspect::Edge))
            ApplyFrame();
        if (aspects & (peer::aspect::Alpha | peer::aspect::Edge))
            ApplyAlpha();
    }

    void ShowWidget() override {
        if (widget()->visible())
            return;
        const bool first = !widget()->shown();
        if (first)
            AskFrame();
        ApplyFrame();
        widget()->show();
        if (first) {
            Mapped();
            ApplyAlpha();
            p_.WatchActivation();
        }
    }

    void DrawSelf(const std::function<void()>&) override {
        {
            FltkCanvas canvas(0, 0, widget()->w(), widget()->h());
            ev_->Paint(canvas);
        }
        if (!Gone())
            widget()->DrawChildren();
    }

    int OwnKey(const peer::KeyLeft&, const std::function<int(int)>&) override { return 1; }

  private:
    void ApplyAlpha() {
        if (!widget()->shown())
            return;
        Display* d = fl_display;
        const Atom opacity = XInternAtom(d, "_NET_WM_WINDOW_OPACITY", False);
        if ((St().exStyle & wsx::Layered) && St().alpha < 255) {
            const unsigned long value = static_cast<unsigned long>(St().alpha) * 0x01010101ul;
            XChangeProperty(d, fl_xid(widget()), opacity, XA_CARDINAL, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&value), 1);
        } else {
            XDeleteProperty(d, fl_xid(widget()), opacity);
        }
    }

    // The frame follows the style word: no sizing frame, no resizing; no
    // minimise or maximise box, no such function.
    void ApplyFrame() {
        const FrameFunctions f = FrameFunctionsOf(St().style);
        if (!widget()->shown())
            widget()->border(f.caption ? 1 : 0);
        const Rect c = WidgetRect(St().bounds);
        const int w = std::max(1, c.Width()), h = std::max(1, c.Height());
        if (f.sizable)
            widget()->size_range(1, 1, 0, 0);
        else
            widget()->size_range(w, h, w, h);
        // FLTK has just written its own frame hints; ours replace them.
        if (widget()->shown())
            WriteFrameHints(fl_display, fl_xid(widget()), f, c.left, c.top, w, h);
    }

    // Before the first mapping: the frame a window manager will draw, so the
    // window appears at its outer size at once.
    void AskFrame() {
        if (frameAsked_ || !FrameFunctionsOf(St().style).caption)
            return;
        frameAsked_ = true;
        const Rect c = WidgetRect(St().bounds);
        if (auto f = RequestFrameExtents(fl_display, FrameFunctionsOf(St().style), c.Width(),
                                         c.Height(), kFrameAnswerBound))
            SetFrame(*f);
    }

    // Just mapped (the manager may not have taken it yet): our hints and
    // title replace FLTK's, and the window goes where the program put it
    // (FLTK keeps a framed window 1 pixel from the left and 20 from the top
    // of the screen, room for a frame it guesses).
    void Mapped() {
        Display* d = fl_display;
        const ::Window xid = fl_xid(widget());
        ApplyFrame();
        WriteTitle(d, xid, Cp1251ToUtf8(St().text));
        const Rect wr = WidgetRect(St().bounds);
        XMoveWindow(d, xid, wr.left, wr.top);
        // The manager's later word on the frame arrives as a property change.
        XWindowAttributes a{};
        if (XGetWindowAttributes(d, xid, &a))
            XSelectInput(d, xid, a.your_event_mask | PropertyChangeMask);
        XFlush(d);
    }

    static void CloseCallback(Fl_Widget*, void* self) {
        auto* me = static_cast<FWindow*>(self);
        // FLTK closes a window on Escape; a Windows window does not.
        if (Fl::event_key() == FL_Escape &&
            (Fl::event() == FL_SHORTCUT || Fl::event() == FL_KEYBOARD))
            return;
        me->ev_->CloseRequested();
    }

    FrameExtents frame_;
    bool frameAsked_ = false;
};

FWindow* WindowOf(::Window xid) {
    // Our windows' widgets lead to their peers through their hooks.
    auto* fw = dynamic_cast<FWindow::W*>(fl_find(xid));
    return fw ? dynamic_cast<FWindow*>(fw->hooks) : nullptr;
}

// What X tells of our windows beside FLTK, which handles every event as well:
// the focus going in and out (their activation) and the window manager's new
// word on a frame.
int WatchWindows(void* event, void*) {
    const auto* e = static_cast<const XEvent*>(event);
    if (e->type == kXFocusIn || e->type == kXFocusOut) {
        if (e->xfocus.detail == NotifyInferior || e->xfocus.detail == NotifyPointer ||
            e->xfocus.mode == NotifyGrab || e->xfocus.mode == NotifyUngrab)
            return 0;
        if (FWindow* w = WindowOf(e->xfocus.window); w && !w->Gone())
            w->Ev().Activated(e->type == kXFocusIn, false);
    } else if (e->type == PropertyNotify) {
        FWindow* w = WindowOf(e->xproperty.window);
        // A frame taken away (the manager quit) leaves the client area the whole window.
        if (w && IsFrameExtentsChange(fl_display, *e, e->xproperty.window))
            w->SetFrame(ReadFrameExtents(fl_display, e->xproperty.window).value_or(FrameExtents{}));
    }
    return 0;
}

} // namespace

void FltkPlatform::WatchActivation() {
    if (watching_)
        return;
    watching_ = true;
    Fl::add_system_handler(&WatchWindows, nullptr);
}

std::unique_ptr<peer::ControlPeer> NewWindowPeer(FltkPlatform& p, const peer::PeerInit& init) {
    return NewPeerOn<FWindow>(p, init);
}

Fl_Window* WindowWidget(Handle window) {
    FPeer* peer = FltkPlatform::Get().PeerOf(window);
    return peer && peer->St().kind == Kind::Window ? static_cast<Fl_Window*>(peer->Widget())
                                                   : nullptr;
}

} // namespace tk::fltk
