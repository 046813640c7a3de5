// The web backend: every control is a DOM element of the page, placed
// absolutely at its bounds inside the window's client area. The state lives
// here (the shared control templates); the page only shows it and reports
// the browser's events back. Only files of toolkit/web/ include this header.
#pragma once

#include "toolkit/ControlCommon.h"
#include "text/Cp1251.h"
#include "toolkit/Toolkit.h"
#include "toolkit/core/Ids.h"
#include "toolkit/web/WebDom.h"

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tk::web {

class WebBackend;

// CSS family of a Windows face name (the faces the page embeds).
const char* WebFace(const Text& windowsName);
// The em in pixels of a font of the toolkit.
int FontPixels(const FontSpec& font);
// Measures in the page with the same face and pixel size that FontChanged gives an element, so
// both agree on the font.
void MeasureText(const FontSpec& font, const Text& text, int& w, int& h);

using core::TopWindowOf;
void ClickButton(Control& button);
// Paints a paint box now (the page asked for it before its next frame).
void PaintNow(Control& paintBox);
// The page's icon; the same pixels set again change nothing.
void SetPageIcon(const Pixels& icon);

// What a key press left for the control's own handling.
struct KeyOutcome {
    // OnDomEvent returns this value, and rect_web_event passes it to the page as 1 or 0.
    bool block = false; // the browser must not act on the key
};
// The key path of one key press on `c` (WebKeys.cpp).
KeyOutcome RouteKeyDown(Control& c, std::int32_t key, std::uint32_t shift, char32_t typed);
void RouteKeyUp(Control& c, std::int32_t key, std::uint32_t shift);

// The part every control kind shares.
template <class Iface> class WControl : public PlacedControl<Iface, WControl<Iface>> {
    using Base = PlacedControl<Iface, WControl<Iface>>;

  public:
    using Base::Notice;
    using Base::Relayout;

    // Registers the control and creates its element. From then on each setter stores the value
    // here and passes on what the page has to show. Nearly all of them do nothing once alive_ is
    // false, so program code may still call them on a destroyed control.
    WControl(WebBackend& b, Control* parent, int domKind);
    ~WControl() override = default;

    Backend& Owner() const override;
    int Id() const { return id_; }

    // Gives 0 after Destroy, so messages posted to it find no target, while Id() keeps the number.
    Handle GetHandle() override { return this->alive_ ? static_cast<Handle>(id_) : 0; }
    // Nothing is left to do: the constructor has already created the element.
    void CreateStep() override {}
    void Destroy() override;

    void SetDock(Dock dock) override {
        if (!this->alive_ || dock == this->dock_)
            return;
        // Stored before the parent arranges its children again. A control without a parent window
        // only keeps the value.
        this->dock_ = dock;
        if (auto* p = dynamic_cast<WControl<Window>*>(this->parent_))
            p->Relayout();
    }
    void BringToTop() override { this->RaiseAmongSiblings(); }

    void SetColor(Color color) override {
        if (!this->alive_)
            return;
        this->color_ = color;
        ApplyColors();
    }
    void SetCtl3D(bool on) override {
        if (!this->alive_ || on == this->ctl3d_)
            return;
        this->ctl3d_ = on;
        if (on)
            this->exStyle_ |= wsx::ClientEdge;
        else
            this->exStyle_ &= ~wsx::ClientEdge;
        border_ = !on;
        ApplyEdge();
        this->EdgeChanged();
    }
    void SetTransparent(bool on) override {
        if (!this->alive_)
            return;
        this->transparent_ = on;
        ApplyColors();
    }
    void SetCursor(std::uintptr_t id) override {
        // An id that names no system cursor leaves the default pointer.
        if (this->alive_)
            this->cursor_ = core::IsSystemCursor(id) ? id : cursor::Default;
    }
    void SetStyle(std::uint32_t style) override {
        if (!this->alive_)
            return;
        this->style_ = style;
        if (this->GetKind() != Kind::Window)
            this->tabStop_ = (style & ws::TabStop) != 0;
        StyleChanged();
    }
    void SetExStyle(std::uint32_t exStyle) override {
        if (!this->alive_)
            return;
        this->exStyle_ = exStyle;
        this->ctl3d_ = (exStyle & wsx::ClientEdge) != 0;
        if (this->ctl3d_)
            border_ = false;
        ApplyEdge();
    }
    void Invalidate() override { Repaint(); }

    void CopyFontFrom(const Control& other) override { SetFont(other.Font()); }
    // The colour is part of the font record but not of the page's font, so FontChanged finds the
    // font unchanged and just the colours are sent.
    void SetFontColor(Color color) override {
        EditFont([&](FontSpec& f) { f.color = color; });
    }
    void SetFontStyle(std::uint8_t style) override {
        EditFont([&](FontSpec& f) { f.style = style; });
    }
    void SetFontName(const Text& name) override {
        EditFont([&](FontSpec& f) { f.name = name; });
    }
    void SetFontHeight(std::int32_t h) override {
        EditFont([&](FontSpec& f) { f.height = h; });
    }
    // Stored without FontChanged, as the charset is not among the values the page gets.
    void SetFontCharset(std::uint8_t charset) override {
        if (this->alive_)
            this->font_.charset = charset;
    }

    void SetText(const Text& text) override {
        if (!this->alive_)
            return;
        // Sent even if the text is the same. The kind's TextChanged hook runs last, when the
        // stored text and the page's text already agree.
        text_ = text;
        rectdom_set_text(id_, Cp1251ToUtf8(text).c_str());
        TextChanged();
    }
    Text GetText() const override { return text_; }

    void SetVisible(bool visible) override {
        if (!this->alive_ || visible == visible_)
            return;
        // The stored state, the page and the kind's Shown hook are all done before the program's
        // show or hide handler runs, so the handler sees the finished change.
        visible_ = visible;
        rectdom_set_visible(id_, visible ? 1 : 0);
        if (visible)
            Shown();
        this->Fire(visible ? this->onShow_ : this->onHide_);
    }
    bool Visible() const override { return visible_; }
    void SetEnabled(bool enabled) override {
        if (!this->alive_ || enabled == this->enabled_)
            return;
        this->enabled_ = enabled;
        rectdom_set_enabled(id_, enabled ? 1 : 0);
    }

    void SetTabStop(bool on) override {
        if (this->alive_)
            this->StoreTabStop(on);
    }
    void SetFocus() override;
    bool Focused() const override;

    void CaptureMouse() override {}
    void ReleaseMouse() override {}

    // Delivers at once, on the caller's stack, in contrast to Post. DispatchRaw comes first, and
    // the kind's DefaultHandling runs only if it answers false. A destroyed control answers 0.
    std::intptr_t Send(std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam) override {
        if (!this->alive_)
            return 0;
        Message m{id, wParam, lParam, nullptr};
        std::intptr_t result = 0;
        if (!this->DispatchRaw(m, result))
            DefaultHandling(m, result);
        return result;
    }
    void Post(std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam);

    // Applies a position change with the platform's notifications around it.
    void Move(Rect want, std::uint32_t flags) {
        if (!this->alive_)
            return;
        // The position can be changed while this question is asked, so the answer in wp is what
        // counts, not want.
        const WindowPos wp = this->AskPosChanging(want, flags);
        // Asking may run program code that destroys the control, so it is checked again before
        // anything is stored.
        if (!this->alive_)
            return;
        const auto p = this->TakePosition(wp);
        // The element is moved before the notifications, so their handlers find the page and the
        // stored bounds in agreement.
        Placed();
        if (p.moved)
            Notice(wm::Move, 0, PackXY(p.bounds.left, p.bounds.top));
        if (p.sized) {
            // The order is the size message, then the resize handler, then the layout of the
            // children, so the layout works with whatever the handler changed.
            Notice(wm::Size, 0, PackXY(p.width, p.height));
            this->Fire(this->onResize_);
            Relayout();
        }
    }

    // One browser event for this control; answers whether to block the
    // browser's own handling.
    virtual bool OnDomEvent(DomEvent type, int a, int b, int c);

    // Kind hooks, public for the key router.
    virtual bool AcceptsFocus() const { return false; }
    // A key nobody consumed; answers whether the browser must not handle it.
    virtual bool OwnKey(std::int32_t, char, bool) { return false; }
    // Lets the window's memory know which control inside it has the focus; the Focus event calls
    // it before the SetFocus message is sent.
    void FocusArrived();

  protected:
    virtual void DefaultHandling(Message&, std::intptr_t&) {}
    virtual void TextChanged() {}
    virtual void FontChanged() {
        const char* face = WebFace(this->font_.name); // one of a few static names
        const int px = FontPixels(this->font_);
        // Skips the call when face, size and style are what the element already has. The face is
        // compared by pointer, which is enough for the static names WebFace returns.
        if (face != pageFace_ || px != pagePx_ || this->font_.style != pageStyle_) {
            pageFace_ = face, pagePx_ = px, pageStyle_ = this->font_.style;
            rectdom_set_font(id_, face, px, this->font_.style);
        }
        // Needed even when the font call was skipped, because the change may have been to the
        // colour alone.
        ApplyColors();
    }
    virtual void StyleChanged() {}
    virtual void Shown() {}
    virtual void Placed() {
        const Rect& r = this->bounds_;
        // The first placement is sent even if it is 0, 0, 0, 0, because pagePlace_ starts with a
        // negative width and height that ordinary bounds do not have.
        if (r == pagePlace_)
            return;
        pagePlace_ = r;
        rectdom_place(id_, r.left, r.top, r.Width(), r.Height());
    }
    virtual void Repaint() {}
    // A kind whose background is not its own colour overrides this; ApplyColors asks it each time.
    virtual Color Background() const { return this->color_; }

    void SetFont(const FontSpec& f) {
        if (!this->alive_)
            return;
        this->font_ = f;
        FontChanged();
    }
    // Changes one field in place and then updates the page, so all single-field font setters share
    // the same check and the same notification.
    template <class Fn> void EditFont(Fn fn) {
        if (!this->alive_)
            return;
        fn(this->font_);
        FontChanged();
    }
    void ApplyColors() {
        // A background of -1 means transparent. Real colours have 24 bits and are never negative,
        // so neither -1 nor the starting value -2 can be mistaken for one.
        const int back =
            this->transparent_ ? -1 : static_cast<int>(Rgb(ResolveColorValue(Background())));
        const int text = static_cast<int>(Rgb(ResolveColorValue(this->font_.color)));
        if (back == pageBack_ && text == pageText_)
            return;
        pageBack_ = back, pageText_ = text;
        rectdom_set_colors(id_, back, text);
    }
    void ApplyEdge() {
        // The later tests win: ClientEdge over StaticEdge, that over DlgModalFrame, and a plain
        // border counts only if none of them is set. With both DlgModalFrame and ClientEdge the
        // edge is first 4 and ends as 2.
        const std::uint32_t ex = this->exStyle_;
        int edge = border_ ? 1 : 0;
        if (ex & wsx::DlgModalFrame)
            edge = 4;
        if (ex & wsx::StaticEdge)
            edge = 3;
        if (ex & wsx::ClientEdge)
            edge = 2;
        rectdom_set_edge(id_, edge);
    }
    // Swaps the red and blue bytes and drops the top byte: 0x00FF8000 becomes 0x000080FF.
    static std::uint32_t Rgb(Color bgr) {
        return ((bgr & 0xFFu) << 16) | (bgr & 0xFF00u) | ((bgr >> 16) & 0xFFu);
    }
    // Fills in the button and the client position only; callers that need the keys set them
    // afterwards.
    MouseData Mouse(int button, int x, int y) const {
        MouseData m;
        m.button = button;
        m.pos = PackXY(x, y);
        return m;
    }

    // The backend holds the focus, the pointer and the queue; a control asks it instead of keeping
    // copies.
    WebBackend& b_;
    int id_ = 0;
    // What the element was last given: the program repeats most of it while
    // it sets a control up, and each call into the page has its cost.
    Rect pagePlace_{-1, -1, -2, -2};
    // Null before the first font call, so the first FontChanged is certain to reach the page.
    const char* pageFace_ = nullptr;
    int pagePx_ = -1;
    std::uint8_t pageStyle_ = 0xFF;
    int pageBack_ = -2, pageText_ = -2;
    Text text_;
    // Starts as true, so SetVisible(true) on a new control changes nothing and fires no event.
    bool visible_ = true;
    // Matters only when no edge bit of the extended style is set.
    bool border_ = false;
};

// The backend object ---------------------------------------------------------

class WebBackend final : public Backend {
  public:
    WebBackend();
    ~WebBackend() override;
    static WebBackend& Get();

    std::string_view Name() const override { return "web"; }
    bool HasApplication() const override { return app_ != nullptr; }
    Application& App() override;
    Window* NewWindow(Control* parent, const Text& title) override;
    Edit* NewEdit(Control& parent, bool password, bool readOnly) override;
    Label* NewLabel(Control& parent, const Text& text) override;
    Button* NewButton(Control& parent, const Text& caption) override;
    PaintBox* NewPaintBox(Control& parent) override;
    std::unique_ptr<Bitmap> NewBitmap() override;
    std::unique_ptr<Timer> NewTimer() override;
    std::unique_ptr<TipWindow> NewTipWindow() override;
    void ShowMessageBox(const Text& text, const Text& caption, MsgIcon icon) override;
    // A fixed value; the default size in FontPixels is reckoned from the same 96.
    std::int32_t ScreenDpiY() override { return 96; }
    Color ResolveColor(Color color) const override { return ResolveColorValue(color); }
    std::uint32_t RegisterMessage(std::string_view name) override;
    void PostTo(Handle window, std::uint32_t id, std::uintptr_t wParam,
                std::intptr_t lParam) override;
    Control* FromHandle(Handle h) const override;
    Control* FocusedControl() const override { return focused_; }
    // The last position a mouse move over a control reported, in screen coordinates; 0, 0 before
    // the first one.
    void PointerPosition(std::int32_t& x, std::int32_t& y) const override {
        x = pointerX_;
        y = pointerY_;
    }
    void SetExceptionHandler(ExceptionHandler h) override { onException_ = std::move(h); }

    // -- for the backend's own objects
    int Register(Control* c);
    void Unregister(Control* c);
    // An adopted control stays in owned_ for the backend's whole life. Destroy marks it dead
    // without freeing it, so its pointer in byId_ can still be asked whether it is alive.
    template <class C> C* Adopt(std::unique_ptr<C> c) {
        C* raw = c.get();
        owned_.push_back(std::move(c));
        return raw;
    }
    // Runs program code the page called in with. An exception goes to the
    // loop, which hands it to the exception handler on its own stack (a report
    // box must be able to wait there).
    template <class Fn> void Guard(Fn&& fn) {
        // A counter and not a flag, since page calls can nest. ShowMessageBox reads it to know
        // whether the stack can be suspended.
        ++depth_;
        try {
            fn();
        } catch (...) {
            if (!pending_)
                pending_ = std::current_exception();
            // The loop may be asleep, and without a wake the exception would wait for the next
            // message.
            rectdom_wake();
        }
        // Reached after an exception as well, because the catch above lets nothing through.
        --depth_;
    }
    void Post(Control& c, std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam);
    void RunLoop();
    // Only sets the flag; the loop ends at its next check. The wake brings it there if it is
    // asleep.
    void Quit() {
        quit_ = true;
        rectdom_wake();
    }
    void SetTerminated() { terminated_ = true; }
    bool Terminated() const { return terminated_; }
    Window* MainWindow() const { return mainWindow_; }
    void SetMainWindow(Window* w) {
        if (!mainWindow_)
            mainWindow_ = w;
    }
    std::vector<Window*> TopWindows() const;
    // Records the focus without asking the page to move it. The Focus and Blur events and Destroy
    // call this, while SetFocus on a control goes through the page.
    void SetFocused(Control* c) { focused_ = c; }
    void SetPointer(std::int32_t x, std::int32_t y) { pointerX_ = x, pointerY_ = y; }
    // Every control that was created, alive or not.
    const std::vector<Control*>& All() const { return byId_; }
    int AddTimer(std::function<void()> fn);
    void RemoveTimer(int id);
    void RunTimer(int id);

    // Called by RunLoop whenever the queue has run empty, before it waits.
    std::function<void()> idleHook;
    std::function<bool()> shutdownQuery;

  private:
    void DrainPosted();
    void HandPending();

    std::unique_ptr<Application> app_;
    std::vector<std::unique_ptr<Control>> owned_;
    std::vector<Control*> byId_; // index + 1 = id
    Window* mainWindow_ = nullptr;
    // Null or the control that last reported the focus. Destroy and Unregister both clear it, so
    // it does not stay on a dead control.
    Control* focused_ = nullptr;
    ExceptionHandler onException_;
    // The first exception of program code not yet handed on. Guard, DrainPosted and the idle step
    // fill it; HandPending or the end of RunLoop empties it.
    std::exception_ptr pending_;
    struct Posted {
        // A handle, looked up again at delivery, because the control may be gone by then.
        Handle target;
        std::uint32_t id;
        std::uintptr_t wParam;
        std::intptr_t lParam;
    };
    std::deque<Posted> posted_;
    std::vector<std::string> registered_;
    std::vector<std::function<void()>> timers_; // index + 1 = id; empty = free
    std::int32_t pointerX_ = 0, pointerY_ = 0;
    int depth_ = 0;
    // Cleared at each start of RunLoop, while terminated_ stays set for good.
    bool quit_ = false;
    bool terminated_ = false;
    bool running_ = false;
};

// Hands a browser event to the control it is for (WebControls.cpp).
bool DispatchDomEvent(Control& c, DomEvent type, int a, int b, int c2);
// Sizes the <canvas> of a paint box and lets `paint` draw on it.
void PaintInto(int id, int w, int h, const std::function<void(Canvas&)>& paint);

// Factories of the control kinds (WebControls.cpp).
Window* MakeWebWindow(WebBackend& b, Control* parent, const Text& title);
Edit* MakeWebEdit(WebBackend& b, Control& parent, bool password, bool readOnly);
Label* MakeWebLabel(WebBackend& b, Control& parent, const Text& text);
Button* MakeWebButton(WebBackend& b, Control& parent, const Text& caption);
PaintBox* MakeWebPaintBox(WebBackend& b, Control& parent);

// The WControl members that need the backend -----------------------------------

template <class Iface>
WControl<Iface>::WControl(WebBackend& b, Control* parent, int domKind) : Base(parent), b_(b) {
    // The id comes first, since the page knows the element by it.
    id_ = b_.Register(this);
    // 0 stands for no parent element; it is also what a parent that is not a window gives.
    int parentId = 0;
    if (parent && parent->GetKind() == Kind::Window)
        parentId = static_cast<int>(parent->GetHandle());
    rectdom_create(id_, domKind, parentId);
}

template <class Iface> Backend& WControl<Iface>::Owner() const {
    return b_;
}

template <class Iface> void WControl<Iface>::Destroy() {
    if (!this->alive_)
        return;
    if (this->HidesOnDestroy(visible_))
        this->Fire(this->onHide_);
    if (!this->alive_)
        return;
    this->alive_ = false;
    visible_ = false; // destroyed means hidden, as a native window reads
    if (b_.FocusedControl() == this)
        b_.SetFocused(nullptr);
    if (auto* w = core::WindowMemory::Of(this))
        w->Forget(this);
    this->DetachFromParent();
    this->Fire(this->onDestroy_);
    for (Control* c : this->children)
        c->Destroy();
    rectdom_remove(id_);
    b_.Unregister(this);
}

template <class Iface> void WControl<Iface>::SetFocus() {
    // focused_ is not changed here; that happens when the Focus event arrives. Dead, disabled and
    // non-focusable controls are ignored.
    if (this->alive_ && this->enabled_ && AcceptsFocus() && !Focused())
        rectdom_focus(id_); // the page reports the focus event back
}

template <class Iface> bool WControl<Iface>::Focused() const {
    return this->alive_ && b_.FocusedControl() == static_cast<const Control*>(this);
}

template <class Iface>
void WControl<Iface>::Post(std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam) {
    if (this->alive_)
        b_.Post(*this, id, wParam, lParam);
}

template <class Iface> void WControl<Iface>::FocusArrived() {
    // A window is not recorded as a control inside itself.
    if (auto* w = core::WindowMemory::Of(this); w && this->GetKind() != Kind::Window)
        w->FocusEntered(*this);
}

// The meaning of a, b and c depends on the type. For mouse events b and c are the client position
// and a is the button or the wheel distance; for a key press they are the key, the shift state and
// the typed character.
template <class Iface> bool WControl<Iface>::OnDomEvent(DomEvent type, int a, int b, int c) {
    if (!this->alive_)
        return false;
    auto fireMouse = [&](const MouseHandler& h, MouseData m) {
        if (h) {
            // The handler may replace itself while it runs, so a copy is called.
            MouseHandler copy = h;
            copy(*this, m);
        }
    };
    switch (type) {
    case DomEvent::MouseDown: {
        MouseData m = Mouse(a, b, c);
        // Buttons are 1 for left and 2 for right; any other number counts as the middle one.
        m.keys = static_cast<std::int32_t>(a == 1   ? ks::LButton
                                           : a == 2 ? ks::RButton
                                                    : ks::MButton);
        fireMouse(this->onMouseDown_, m);
        return false;
    }
    case DomEvent::DblClick:
        fireMouse(this->onMouseDblClick_, Mouse(1, b, c));
        return false;
    case DomEvent::MouseUp:
        fireMouse(this->onMouseUp_, Mouse(a, b, c));
        return false;
    case DomEvent::MouseMove: {
        std::int32_t x = b, y = c;
        this->ClientToScreen(x, y);
        // Stored before the handler runs, so PointerPosition gives the new place inside it.
        b_.SetPointer(x, y);
        fireMouse(this->onMouseMove_, Mouse(0, b, c));
        return false;
    }
    case DomEvent::Wheel: {
        // Without a handler the answer is false, so the browser scrolls as usual; with one, its
        // own scrolling is blocked.
        if (!this->onMouseWheel_)
            return false;
        MouseData m = Mouse(0, b, c);
        // The distance goes into the high word, as in the Windows wheel message: 120 becomes
        // 0x00780000 and -120 becomes 0xFF880000. The shift is done unsigned to keep negative
        // distances well defined.
        m.keys = static_cast<std::int32_t>(static_cast<std::uint32_t>(a) << 16);
        fireMouse(this->onMouseWheel_, m);
        return true;
    }
    case DomEvent::Enter:
        this->Fire(this->onMouseEnter_);
        return false;
    case DomEvent::Leave:
        this->Fire(this->onMouseLeave_);
        return false;
    case DomEvent::Focus:
        // A repeated report for the control that already has the focus sends no second
        // notification.
        if (b_.FocusedControl() == this)
            return false;
        b_.SetFocused(this);
        FocusArrived();
        Notice(wm::SetFocus, 0, 0);
        return false;
    case DomEvent::Blur:
        // If another control has already taken the focus, its record must not be wiped by this
        // late report. The KillFocus message is sent in either case.
        if (b_.FocusedControl() == this)
            b_.SetFocused(nullptr);
        Notice(wm::KillFocus, 0, 0);
        return false;
    case DomEvent::KeyDown:
        return RouteKeyDown(*this, a, static_cast<std::uint32_t>(b), static_cast<char32_t>(c))
            .block;
    case DomEvent::KeyUp:
        RouteKeyUp(*this, a, static_cast<std::uint32_t>(b));
        return false;
    default:
        return false;
    }
}

} // namespace tk::web
