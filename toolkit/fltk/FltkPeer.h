// Inside the FLTK peer: the widget subclasses that forward their virtual calls,
// the part every control's peer shares (it turns FLTK events into the model's
// Events and shows the model's State on one widget), and the platform's own
// pieces (fonts, keys, drawing, the selection reader, the X display).
// Only files of toolkit/fltk/ and the FLTK tests include this header.
#pragma once

#include "toolkit/Toolkit.h"
#include "toolkit/peer/Peer.h"

#include <FL/Enumerations.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Widget.H>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Fl_RGB_Image;
class Fl_Window;

namespace tk::fltk {

// What an FLTK widget subclass forwards to the peer that owns it.
class WidgetHooks {
  public:
    // `base` runs the FLTK class's own handle().
    virtual int OnFlEvent(int event, const std::function<int(int)>& base) = 0;
    // `base` runs the FLTK class's own draw().
    virtual void OnFlDraw(const std::function<void()>& base) = 0;
    // FLTK (the window manager, a parent) moved or resized the widget.
    virtual void OnFlResize(int x, int y, int w, int h, const std::function<void()>& base) = 0;

  protected:
    ~WidgetHooks() = default;
};

// An FLTK widget class whose virtual calls go to its hooks.
template <class FlBase> class Hooked : public FlBase {
  public:
    template <class... A> explicit Hooked(A&&... a) : FlBase(std::forward<A>(a)...) {}
    WidgetHooks* hooks = nullptr;
    int handle(int event) override {
        if (!hooks)
            return FlBase::handle(event);
        return hooks->OnFlEvent(event, [this](int e) { return FlBase::handle(e); });
    }
    void draw() override {
        if (!hooks)
            return FlBase::draw();
        hooks->OnFlDraw([this] { FlBase::draw(); });
    }
    void resize(int x, int y, int w, int h) override {
        if (!hooks)
            return FlBase::resize(x, y, w, h);
        hooks->OnFlResize(x, y, w, h, [=, this] { FlBase::resize(x, y, w, h); });
    }
    void DrawChildren() {
        if constexpr (requires(FlBase & b) { b.children(); })
            FlBase::draw_children();
    }
};

// Keys and characters --------------------------------------------------------

// Windows virtual-key code of an FLTK key (Fl::event_key()); 0 when none.
std::int32_t VirtualKey(int flKey);
// ks:: bits of FLTK's event state (Fl::event_state()).
std::uint32_t KeyState(int flState);

// Fonts ----------------------------------------------------------------------

// The FLTK font and size for a font of the toolkit (face mapped, style bits
// bold and italic chosen; underline and strike-out are drawn by the caller).
struct FlFont {
    Fl_Font face = FL_HELVETICA;
    Fl_Fontsize size = 11;
};
FlFont MapFont(const FontSpec& font);
// Width and height of one line of Windows-1251 text in a font, as the platform
// measures it (height: ascent + descent).
void MeasureText(const FontSpec& font, const Text& text, std::int32_t& w, std::int32_t& h);
// The distance from one line of a font to the next.
int LineHeight(const FontSpec& font);
// Splits a caption into lines that fit `width` at word boundaries; a word
// longer than the width stays whole on its own line.
std::vector<Text> WrapWords(const FontSpec& font, const Text& text, int width);
// Draws lines of Windows-1251 text one below the other, the first with its
// top at y, each placed by `align` within [x, x + width), underline and
// strike-out included. No character is special.
void DrawLines(const FontSpec& font, const std::vector<Text>& lines, int x, int y, int width,
               TextAlign align = TextAlign::Left);

Fl_Color FlColor(Color resolvedRgb);

// Drawing ----------------------------------------------------------------------

// A canvas over a widget's area of its window: client coordinates are moved
// by (ox, oy) and drawing is clipped to the area. Valid during a draw() only.
class FltkCanvas final : public peer::CanvasBase {
  public:
    FltkCanvas(int ox, int oy, int w, int h);
    ~FltkCanvas() override;
    void FillRect(const Rect& r, Color color) override;
    void StretchDraw(const Bitmap& bitmap, const Rect& r) override;
    void Draw(const Bitmap& bitmap, std::int32_t x, std::int32_t y) override;

  private:
    int ox_, oy_;
};
std::unique_ptr<Bitmap> NewFltkBitmap();
// BGRA pixels of the program as FLTK's RGB bytes (depth 3) or opaque RGBA (4).
std::vector<unsigned char> FlPixels(const std::vector<std::uint8_t>& bgra, int depth);

// The peer every control kind shares -------------------------------------------

class FltkPlatform;

class FPeer : public peer::ControlPeer, public WidgetHooks {
  public:
    // `slot` is the widget's hooks pointer: set now, cut when the widget goes.
    FPeer(FltkPlatform& platform, const peer::PeerInit& init, Fl_Widget* w, WidgetHooks*& slot);
    ~FPeer() override;

    Handle NativeHandle() const override { return id_; }
    void Apply(std::uint32_t aspects) override;
    void Destroy() override;
    void Raise() override;
    void Invalidate() override;
    void Focus() override;

    Fl_Widget* Widget() const { return w_; }
    const peer::State& St() const { return *st_; }
    peer::Events& Ev() const { return *ev_; }
    bool Gone() const { return w_ == nullptr; }

    // -- WidgetHooks
    int OnFlEvent(int event, const std::function<int(int)>& base) override;
    void OnFlDraw(const std::function<void()>& base) override { DrawSelf(base); }
    void OnFlResize(int x, int y, int w, int h, const std::function<void()>& base) override;

  protected:
    // The kinds' own parts. The window overrides the geometry pair: its
    // frame lies outside its widget.
    virtual Rect WidgetRect(const Rect& bounds) const { return bounds; }
    virtual Rect BoundsOfWidget(const Rect& widget) const { return widget; }
    virtual void ApplyKind(std::uint32_t aspects) { (void)aspects; }
    virtual void ShowWidget();
    virtual bool AcceptsFocus() const { return false; }
    virtual void DrawSelf(const std::function<void()>& base) { base(); }
    // A key the model's rules left to the control.
    virtual int OwnKey(const peer::KeyLeft&, const std::function<int(int)>& base) {
        return base(FL_KEYBOARD);
    }
    // The left button went up inside (labels and paint boxes click on it).
    virtual void Released() {}

    // Every control event; the window filters its own first.
    int HandleEvent(int event, const std::function<int(int)>& base);
    int KeyEvent(const std::function<int(int)>& base);
    // Moves the widget to the bounds of the state.
    void PlaceWidget();
    // Moves the widget to a control's outer bounds; FLTK's resize call that
    // follows is not taken for a move from outside.
    void SetWidgetBounds(const Rect& bounds);
    // The FLTK box for the edge words: client edge sunken, static edge thinly
    // sunken, modal frame raised, a plain border, or `none`.
    Fl_Boxtype EdgeBox(Fl_Boxtype none) const;
    // The caption's colour: the font's, or the grey of disabled text.
    Fl_Color TextColor() const;
    // The cursor of the state, or the default pointer, on the widget's window.
    void ShowCursor(bool entering);

    FltkPlatform& p_;
    FPeer* parent_;
    peer::Events* ev_;
    const peer::State* st_;
    Fl_Widget* w_;
    std::uint32_t id_;
    bool inResize_ = false;

  private:
    struct Point {
        int x = 0, y = 0;
    };
    // The widget's corner in the coordinates of FLTK's events: its window's,
    // where a window's own client area starts at (0, 0).
    Point Origin() const;
    MouseData Mouse(int button) const;
    void Unhook();
    WidgetHooks** slot_;
};

// A control kind's peer on its FLTK widget class.
template <class FlBase> class KindPeer : public FPeer {
  public:
    using W = Hooked<FlBase>;
    KindPeer(FltkPlatform& p, const peer::PeerInit& init, W* w) : FPeer(p, init, w, w->hooks) {}

  protected:
    W* widget() const { return static_cast<W*>(w_); }
};

// Opens the X display once (the first native object needs it).
void EnsureDisplay();
// A new peer of class P on a new widget of its class, inside its parent's
// window, showing the whole state.
template <class P>
std::unique_ptr<peer::ControlPeer> NewPeerOn(FltkPlatform& p, const peer::PeerInit& init) {
    EnsureDisplay();
    Fl_Group::current(nullptr); // FLTK must not add it to whatever group is open
    auto* w = new typename P::W(0, 0, 100, 22);
    Fl_Group::current(nullptr); // nor keep a new window open as the current group
    auto peer = std::make_unique<P>(p, init, w);
    peer->Apply(peer::aspect::All);
    return peer;
}

std::unique_ptr<peer::ControlPeer> NewWindowPeer(FltkPlatform& p, const peer::PeerInit& init);
std::unique_ptr<peer::ControlPeer> NewEditPeer(FltkPlatform& p, const peer::PeerInit& init);
std::unique_ptr<peer::ControlPeer> NewLabelPeer(FltkPlatform& p, const peer::PeerInit& init);
std::unique_ptr<peer::ControlPeer> NewButtonPeer(FltkPlatform& p, const peer::PeerInit& init);
std::unique_ptr<peer::ControlPeer> NewPaintBoxPeer(FltkPlatform& p, const peer::PeerInit& init);
std::unique_ptr<peer::TipPeer> NewFltkTip();

// The platform ----------------------------------------------------------------

class FltkPlatform final : public peer::Platform {
  public:
    FltkPlatform();
    static FltkPlatform& Get();

    std::string_view Name() const override { return "fltk"; }
    std::unique_ptr<peer::ControlPeer> NewPeer(const peer::PeerInit& init) override;
    std::unique_ptr<peer::TipPeer> NewTip() override { return NewFltkTip(); }
    std::unique_ptr<Bitmap> NewBitmap() override { return NewFltkBitmap(); }
    void Pump(bool wait) override;
    void Wake() override;
    void SetDelivery(std::function<void()> deliver) override { deliver_ = std::move(deliver); }
    std::uintptr_t StartTimer(std::int32_t ms, std::function<void()> due) override;
    void StopTimer(std::uintptr_t timer) override;
    void ShowMessageBox(const Text& text, const Text& caption, MsgIcon icon) override;
    std::int32_t ScreenDpiY() override;
    void PointerPosition(std::int32_t& x, std::int32_t& y) const override;
    void MeasureText(const FontSpec& font, const Text& text, std::int32_t& w,
                     std::int32_t& h) const override;
    void SetAppIcon(const Pixels& icon) override;

    // -- for the peers
    void Enter(FPeer& peer);
    void Leave(FPeer& peer);
    FPeer* PeerOf(Handle id) const;
    std::vector<FPeer*> Windows() const;
    // The X watch that gives windows their activation and their frame.
    void WatchActivation();

  private:
    struct Timeout;
    static void Due(void* timeout);
    static void Woken(int fd, void* self);
    int wakeRead_ = -1, wakeWrite_ = -1;
    bool wakePending_ = false;
    std::function<void()> deliver_;
    std::vector<FPeer*> peers_; // index + 1 = the model's id
    std::vector<std::unique_ptr<Timeout>> timers_;
    bool watching_ = false;
};

// The FLTK window of a top-level window's handle (tests drive it directly).
Fl_Window* WindowWidget(Handle window);

// Gives FLTK its default options without its reading (and rewriting) its
// preference files; before any widget exists. Repeating it is harmless.
void SkipFltkPreferences();
// Hands `use` an opaque icon as an FLTK image (FLTK copies what it keeps);
// nothing when the pixels do not fit the size.
void WithIconImage(const Pixels& icon, const std::function<void(Fl_RGB_Image&)>& use);

// Copies text to the clipboard (the CLIPBOARD selection).
void CopyToClipboard(const std::string& utf8);

// What a paste gets from a selection (CLIPBOARD, or PRIMARY for the middle
// button). FLTK 1.3 cannot take a large selection handed over in pieces, so
// we read other programs' selections ourselves; our own stays FLTK's.
struct PastedText {
    enum class From : std::uint8_t {
        Nothing, // no owner, nothing textual, or the owner did not answer in time
        Owner,   // `utf8` holds the text
        Ours     // FLTK holds it: Fl::paste delivers it at once
    };
    From from = From::Nothing;
    std::string utf8;
};
PastedText ReadSelection(bool clipboard);

} // namespace tk::fltk
