// The part every FLTK-backed control shares: it owns one FLTK widget, keeps
// the toolkit's stored state, and turns FLTK events into raw messages,
// mouse, key and focus handlers in the order a Windows control reports them.
// Kind-specific behaviour (drawing, own keys, clicks) is left to subclasses.
#pragma once

#include "text/Cp1251.h"
#include "toolkit/core/Ids.h"
#include "toolkit/fltk/FltkBackend.h"

#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Widget.H>
#include <FL/Fl_Window.H>

#include <algorithm>
#include <string>

namespace tk::fltk {

// The cursors FLTK has for the Windows system cursor ids; -1 when none fits.
int FlCursorFor(std::uintptr_t id);

using core::TopWindowOf;
// Clicks a button as the user would (the default button on Enter).
void ClickButton(Control& button);

// Puts a new child widget into the FLTK window of the parent control.
Fl_Widget* AddToParentWindow(Control& parent, Fl_Widget* w);
template <class T> Fl_Widget* NewChildWidget(Control& parent) {
    EnsureDisplay();
    Fl_Group::current(nullptr); // FLTK must not add it to whatever group is open
    auto* w = new T(0, 0, 100, 22);
    Fl_Group::current(nullptr);
    return AddToParentWindow(parent, w);
}

template <class Iface>
class FControl : public PlacedControl<Iface, FControl<Iface>>, public WidgetHooks {
    using Base = PlacedControl<Iface, FControl<Iface>>;

  public:
    using Base::Notice;
    using Base::Relayout;

    FControl(FltkBackend& b, Control* parent, Fl_Widget* w) : Base(parent), b_(b), w_(w) {
        handle_ = b_.Register(this);
    }
    ~FControl() override {
        // The backend destroys controls only after their widgets are gone or
        // when the process ends; never delete a widget FLTK may still use.
        w_ = nullptr;
    }

    Backend& Owner() const override { return b_; }
    Fl_Widget* Widget() const { return w_; }

    Handle GetHandle() override { return this->alive_ ? handle_ : 0; }
    void CreateStep() override {
        if (!this->alive_)
            return;
        if (visible_ && w_ && !w_->visible())
            w_->show();
    }
    void Destroy() override {
        if (!this->alive_)
            return;
        if (this->HidesOnDestroy(visible_))
            this->Fire(this->onHide_);
        if (!this->alive_)
            return;
        this->alive_ = false;
        visible_ = false; // destroyed means hidden, as a native window reads
        b_.Unregister(this);
        this->DetachFromParent();
        this->Fire(this->onDestroy_);
        for (Control* c : this->children)
            c->Destroy();
        if (w_) {
            w_->hide();
            if (Fl_Group* g = w_->parent())
                g->remove(w_);
            DetachWidget();
            Fl::delete_widget(w_);
            w_ = nullptr;
        }
    }

    // -- geometry
    void SetDock(Dock dock) override {
        if (!this->alive_ || dock == this->dock_)
            return;
        this->dock_ = dock;
        if (auto* p = dynamic_cast<FControl<Window>*>(this->parent_))
            p->Relayout();
    }
    void BringToTop() override {
        if (!this->alive_ || !w_)
            return;
        if (Fl_Group* g = w_->parent()) {
            g->remove(w_);
            g->add(w_);
            g->redraw();
        }
        this->RaiseAmongSiblings();
    }

    // -- look
    void SetColor(Color color) override {
        if (!this->alive_)
            return;
        this->color_ = color;
        if (w_) {
            w_->color(FlColor(b_.ResolveColor(color)));
            w_->redraw();
        }
    }
    void SetCtl3D(bool on) override {
        if (!this->alive_ || on == this->ctl3d_)
            return;
        this->ctl3d_ = on;
        if (on) {
            this->exStyle_ |= wsx::ClientEdge;
            border_ = false;
        } else {
            this->exStyle_ &= ~wsx::ClientEdge;
            border_ = true;
        }
        ApplyBox();
        this->EdgeChanged();
    }
    void SetTransparent(bool on) override {
        if (!this->alive_)
            return;
        this->transparent_ = on;
        ApplyBox();
    }
    void SetCursor(std::uintptr_t id) override {
        if (!this->alive_)
            return;
        // An id that names no system cursor leaves the default pointer.
        this->cursor_ = core::IsSystemCursor(id) && FlCursorFor(id) >= 0 ? id : cursor::Default;
    }
    void SetStyle(std::uint32_t style) override {
        if (!this->alive_)
            return;
        this->style_ = style;
        if (this->GetKind() != Kind::Window)
            this->tabStop_ = (style & ws::TabStop) != 0;
        StyleChanged();
        ApplyBox();
    }
    void SetExStyle(std::uint32_t exStyle) override {
        if (!this->alive_)
            return;
        this->exStyle_ = exStyle;
        this->ctl3d_ = (exStyle & wsx::ClientEdge) != 0;
        if (this->ctl3d_)
            border_ = false;
        StyleChanged();
        ApplyBox();
    }
    void Invalidate() override {
        if (this->alive_ && w_)
            w_->redraw();
    }

    // -- font
    void CopyFontFrom(const Control& other) override {
        if (!this->alive_)
            return;
        this->font_ = other.Font();
        FontChanged();
    }
    void SetFontColor(Color color) override {
        if (!this->alive_)
            return;
        this->font_.color = color;
        FontChanged();
    }
    void SetFontStyle(std::uint8_t style) override {
        if (!this->alive_)
            return;
        this->font_.style = style;
        FontChanged();
    }
    void SetFontName(const Text& name) override {
        if (!this->alive_)
            return;
        this->font_.name = name;
        FontChanged();
    }
    void SetFontHeight(std::int32_t height) override {
        if (!this->alive_)
            return;
        this->font_.height = height;
        FontChanged();
    }
    void SetFontCharset(std::uint8_t charset) override {
        if (!this->alive_)
            return;
        this->font_.charset = charset;
    }

    // -- text
    void SetText(const Text& text) override {
        if (!this->alive_)
            return;
        text_ = text;
        utf8_ = Cp1251ToUtf8(text);
        TextChanged();
        if (w_)
            w_->redraw();
    }
    Text GetText() const override { return text_; }

    // -- state
    void SetVisible(bool visible) override {
        if (!this->alive_ || visible == visible_)
            return;
        visible_ = visible;
        if (visible) {
            ShowWidget();
            this->Fire(this->onShow_);
        } else {
            if (w_)
                w_->hide();
            this->Fire(this->onHide_);
        }
    }
    bool Visible() const override { return visible_; }
    void SetEnabled(bool enabled) override {
        if (!this->alive_ || enabled == this->enabled_)
            return;
        this->enabled_ = enabled;
        if (w_) {
            if (enabled)
                w_->activate();
            else
                w_->deactivate();
        }
    }

    // -- focus
    void SetTabStop(bool on) override {
        if (!this->alive_)
            return;
        this->StoreTabStop(on);
    }
    void SetFocus() override {
        // take_focus sends FL_FOCUS (our wm::SetFocus); Fl::focus alone would not.
        // The control losing the focus hears it first, as under Win32; take_focus
        // alone would tell the new one before the old one.
        if (!this->alive_ || !this->enabled_ || !w_ || Fl::focus() == w_)
            return;
        if (AcceptsFocus() && w_->visible_r() && w_->active_r() && Fl::focus() &&
            !Fl::focus()->as_window())
            Fl::focus(nullptr);
        w_->take_focus();
    }
    bool Focused() const override { return this->alive_ && w_ && Fl::focus() == w_; }

    void CaptureMouse() override {
        // FLTK already sends drag and release events to the widget that took
        // the press, wherever the pointer goes; nothing more is needed.
        captured_ = this->alive_;
    }
    void ReleaseMouse() override { captured_ = false; }

    // -- messages
    std::intptr_t Send(std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam) override {
        if (!this->alive_)
            return 0;
        Message m{id, wParam, lParam, nullptr};
        std::intptr_t result = 0;
        if (!this->DispatchRaw(m, result))
            DefaultHandling(m, result);
        return result;
    }

    // -- WidgetHooks
    int OnFlEvent(int event, const std::function<int(int)>& base) override {
        return b_.Guard([&] { return HandleEvent(event, base); }, 0);
    }
    void OnFlDraw(const std::function<void()>& base) override {
        b_.GuardVoid([&] { DrawSelf(base); });
    }
    void OnFlResize(int x, int y, int w, int h, const std::function<void()>& base) override {
        if (inResize_ || !this->alive_) {
            base();
            return;
        }
        // Moved or sized from outside (the window manager): report it like our own moves.
        b_.GuardVoid([&] {
            const Rect nb = BoundsOfWidget({x, y, x + w, y + h});
            std::uint32_t flags = 0;
            if (nb.Width() == bounds_.Width() && nb.Height() == bounds_.Height())
                flags |= swp::NoSize;
            if (nb.left == bounds_.left && nb.top == bounds_.top)
                flags |= swp::NoMove;
            Move(nb, flags, &base);
        });
    }

    // Applies a position change with the platform's notifications around it.
    void Move(Rect want, std::uint32_t flags, const std::function<void()>* fromFltk = nullptr) {
        if (!this->alive_)
            return;
        const WindowPos wp = this->AskPosChanging(want, flags);
        if (!this->alive_) // the handler destroyed it
            return;
        const auto p = this->TakePosition(wp);
        const Rect& nb = p.bounds;
        const std::int32_t w = p.width;
        const std::int32_t h = p.height;
        if (w_) {
            const Rect wr = WidgetRect({nb.left, nb.top, nb.left + w, nb.top + h});
            inResize_ = true;
            // FLTK cannot show a widget of size 0; it is kept at least 1 x 1.
            w_->resize(wr.left, wr.top, std::max(1, wr.Width()), std::max(1, wr.Height()));
            inResize_ = false;
            WidgetPlaced();
            if (Fl_Group* g = w_->parent())
                g->redraw();
            else
                w_->redraw();
        }
        (void)fromFltk;
        if (p.moved)
            Notice(wm::Move, 0, PackXY(nb.left, nb.top));
        if (p.sized) {
            Notice(wm::Size, 0, PackXY(w, h));
            this->Fire(this->onResize_);
            Relayout();
        }
    }

    // One FLTK key press through the shared key rules (toolkit/core/Keys.h),
    // then the kind's own handling of what they leave.
    int KeyEvent(const std::function<int(int)>& base) {
        const std::string typed = Fl::event_length() > 0 ? Utf8ToCp1251(Fl::event_text()) : "";
        // A character typed without a key code of its own (xdotool's remapped
        // keys, a Cyrillic keysym) still reaches the handlers, as vk::Packet.
        const std::int32_t key0 = VirtualKey(Fl::event_key());
        const std::uint32_t shift = KeyState(Fl::event_state());
        const char ch0 = typed.empty() ? 0 : typed[0];
        const core::KeyRoute r =
            core::RouteKey(*this, key0, ch0, shift, [](const core::WindowKey& wk) {
                if (wk.action == core::WindowKey::Action::Close)
                    wk.window->Send(wm::Close, 0, 0);
                else
                    ClickButton(*wk.button);
            });
        // A consumed key or character ends here: FLTK's own handling would
        // read the event's text again.
        if (!r.own || r.charConsumed)
            return 1;
        return OwnKey(r.key, r.ch, r.charReplaced, base);
    }

  protected:
    // Ties the widget's hooks to this object or cuts them.
    virtual void DetachWidget() = 0;
    // The kinds' own reactions.
    virtual void DefaultHandling(Message&, std::intptr_t&) {}
    virtual void TextChanged() {}
    virtual void FontChanged() {
        if (w_)
            w_->redraw();
    }
    virtual void StyleChanged() {}
    virtual void ShowWidget() {
        if (!w_)
            return;
        // FLTK hands the focus of a window that holds it itself to the first
        // child it can when a child is shown; a native window keeps it where it is.
        Fl_Widget* held = Fl::focus();
        const bool ancestorHolds = held && held != w_ && w_->inside(held);
        if (ancestorHolds)
            Fl::focus_ = nullptr;
        w_->show();
        if (ancestorHolds && !Fl::focus())
            Fl::focus_ = held;
    }
    virtual bool AcceptsFocus() const { return false; }
    // The widget's geometry for the control's bounds and back: the same for
    // child controls; a window's frame lies outside its widget.
    virtual Rect WidgetRect(const Rect& bounds) const { return bounds; }
    virtual Rect BoundsOfWidget(const Rect& widget) const { return widget; }
    // The widget was moved or sized by the program.
    virtual void WidgetPlaced() {}
    virtual void DrawSelf(const std::function<void()>& base) { base(); }
    // A key nobody consumed; `replaced` when the char handler changed the character.
    virtual int OwnKey(std::int32_t, char, bool, const std::function<int(int)>& base) {
        return base(FL_KEYBOARD);
    }
    virtual void Released(const MouseData&) {}
    virtual void ApplyBox() {}

    // The FLTK box type for the control's edge: client edge sunken, static
    // edge thinly sunken, modal frame raised, plain border, or none.
    Fl_Boxtype EdgeBox(Fl_Boxtype none) const {
        const std::uint32_t ex = this->exStyle_;
        if ((ex & wsx::ClientEdge) && (ex & wsx::DlgModalFrame))
            return FL_DOWN_BOX;
        if (ex & wsx::ClientEdge)
            return FL_DOWN_BOX;
        if (ex & wsx::StaticEdge)
            return FL_THIN_DOWN_BOX;
        if (ex & wsx::DlgModalFrame)
            return FL_UP_BOX;
        if (border_)
            return FL_BORDER_BOX;
        return none;
    }

    MouseData Mouse(int button) const {
        MouseData m;
        m.button = button;
        std::uint32_t keys = KeyState(Fl::event_state());
        m.keys = static_cast<std::int32_t>(keys);
        const int x = Fl::event_x() - (w_ && this->GetKind() != Kind::Window ? w_->x() : 0);
        const int y = Fl::event_y() - (w_ && this->GetKind() != Kind::Window ? w_->y() : 0);
        m.pos = PackXY(x, y);
        return m;
    }

    void FocusArrived() {
        if (auto* w = core::WindowMemory::Of(this); w && this->GetKind() != Kind::Window)
            w->FocusEntered(*this);
    }

    int HandleEvent(int event, const std::function<int(int)>& base) {
        if (!this->alive_)
            return base(event);
        switch (event) {
        case FL_PUSH: {
            const int flb = Fl::event_button();
            const int button = flb == FL_LEFT_MOUSE ? 1 : flb == FL_RIGHT_MOUSE ? 2 : 3;
            MouseData m = Mouse(button);
            m.keys |= static_cast<std::int32_t>(button == 1   ? ks::LButton
                                                : button == 2 ? ks::RButton
                                                              : ks::MButton);
            if (Fl::event_clicks() > 0 && this->onMouseDblClick_) {
                MouseHandler h = this->onMouseDblClick_;
                h(*this, m);
            } else if (this->onMouseDown_) {
                MouseHandler h = this->onMouseDown_;
                h(*this, m);
            }
            if (!this->alive_)
                return 1;
            if (this->enabled_)
                base(event);
            return 1;
        }
        case FL_RELEASE: {
            const int flb = Fl::event_button();
            const int button = flb == FL_LEFT_MOUSE ? 1 : flb == FL_RIGHT_MOUSE ? 2 : 3;
            MouseData m = Mouse(button);
            m.keys &= ~static_cast<std::int32_t>(button == 1   ? ks::LButton
                                                 : button == 2 ? ks::RButton
                                                               : ks::MButton);
            if (this->onMouseUp_) {
                MouseHandler h = this->onMouseUp_;
                h(*this, m);
            }
            if (!this->alive_)
                return 1;
            if (this->enabled_)
                base(event);
            if (this->alive_ && this->enabled_ && button == 1 && w_ &&
                Fl::event_inside(this->GetKind() == Kind::Window ? 0 : w_->x(),
                                 this->GetKind() == Kind::Window ? 0 : w_->y(), w_->w(), w_->h()))
                Released(m);
            return 1;
        }
        case FL_MOVE:
        case FL_DRAG: {
            if (this->onMouseMove_) {
                MouseHandler h = this->onMouseMove_;
                h(*this, Mouse(0));
            }
            if (this->alive_)
                base(event);
            return 1;
        }
        case FL_MOUSEWHEEL: {
            if (!this->onMouseWheel_)
                return base(event);
            MouseData m = Mouse(0);
            const int delta = -120 * Fl::event_dy();
            m.keys = static_cast<std::int32_t>((static_cast<std::uint32_t>(delta) << 16) |
                                               (static_cast<std::uint32_t>(m.keys) & 0xFFFFu));
            MouseHandler h = this->onMouseWheel_;
            h(*this, m);
            return 1;
        }
        case FL_ENTER: {
            if (this->cursor_ != 0 && w_ && w_->window()) {
                const int c = FlCursorFor(this->cursor_);
                if (c >= 0)
                    (this->GetKind() == Kind::Window ? static_cast<Fl_Window*>(w_) : w_->window())
                        ->cursor(static_cast<Fl_Cursor>(c));
            }
            this->Fire(this->onMouseEnter_);
            if (this->alive_)
                base(event);
            return 1;
        }
        case FL_LEAVE: {
            if (this->cursor_ != 0 && w_) {
                Fl_Window* win =
                    this->GetKind() == Kind::Window ? static_cast<Fl_Window*>(w_) : w_->window();
                if (win)
                    win->cursor(FL_CURSOR_DEFAULT);
            }
            this->Fire(this->onMouseLeave_);
            if (this->alive_)
                base(event);
            return 1;
        }
        case FL_FOCUS:
            if (!AcceptsFocus() || !this->enabled_)
                return 0;
            base(event);
            FocusArrived();
            Notice(wm::SetFocus, 0, 0);
            return 1;
        case FL_UNFOCUS:
            base(event);
            Notice(wm::KillFocus, 0, 0);
            return 1;
        case FL_KEYBOARD:
            return KeyEvent(base);
        case FL_KEYUP: {
            // The release of a character key without a code of its own pairs
            // with the vk::Packet its press reported (character keysyms lie
            // below FLTK's function-key range).
            const int flKey = Fl::event_key();
            std::int32_t key = KeyOrPacket(VirtualKey(flKey), flKey > 0 && flKey < 0xFF00);
            if (this->onKeyUp_) {
                KeyHandler h = this->onKeyUp_;
                h(*this, key, KeyState(Fl::event_state()));
            }
            if (key == 0 || !this->alive_)
                return 1;
            return base(event);
        }
        default:
            return base(event);
        }
    }

    using Base::bounds_;
    FltkBackend& b_;
    Fl_Widget* w_;
    Handle handle_ = 0;
    Text text_;
    std::string utf8_;
    bool visible_ = true;
    bool border_ = false;
    bool inResize_ = false;
    bool captured_ = false;
};

} // namespace tk::fltk
