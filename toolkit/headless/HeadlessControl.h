// The controls of the headless double as the backend, its loop and its
// inspector share them: the part every kind has (HControl), the top-level
// window, and the factories of the other kinds and objects.
#pragma once

#include "toolkit/core/Ids.h"
#include "toolkit/headless/HeadlessBackend.h"

#include <memory>
#include <string>
#include <utility>

namespace tk::headless::detail {

// The kind's name and a hexadecimal number, as the log writes them.
std::string KindName(Kind k);
std::string Hex(std::uint32_t v);

// What every kind of the double shares.
template <class Iface> class HControl : public PlacedControl<Iface, HControl<Iface>> {
    using Base = PlacedControl<Iface, HControl<Iface>>;

  public:
    using Base::Notice;
    using Base::Relayout;

    // No kind is a tab stop until its own constructor says so: the edit box and the button set
    // tabStop_ to true after this has run.
    HControl(HeadlessBackend& b, Control* parent) : Base(parent), b_(b) { this->tabStop_ = false; }

    Backend& Owner() const override { return b_; }

    // The handle is the control's number in the backend. The first call sets created_ and logs
    // CreateHandle; later calls only return the number, so the log shows one creation however
    // often the handle is asked for. A destroyed control answers 0 and creates nothing.
    Handle GetHandle() override {
        if (!this->alive_)
            return 0;
        if (!created_) {
            created_ = true;
            b_.Record(this, "CreateHandle");
        }
        return static_cast<Handle>(b_.IdOf(*this));
    }
    void CreateStep() override {
        if (!this->alive_)
            return;
        GetHandle();
        // The parent's handle comes before its children's, and the recursion goes down the tree. A
        // child that is a top-level window is left out and gets its handle from a call of its own.
        for (Control* c : this->children)
            if (c->GetKind() != Kind::Window)
                c->CreateStep();
    }
    // The hide event goes out while the control is still alive; its handler may destroy this same
    // control, which is why alive_ is tested a second time. After that alive_ is false, so a
    // nested Destroy from onDestroy_ returns at once. The backend forgets the control and it
    // leaves its parent before onDestroy_ runs.
    void Destroy() override {
        if (!this->alive_)
            return;
        if (this->HidesOnDestroy(visible_))
            this->Fire(this->onHide_);
        if (!this->alive_)
            return;
        b_.Record(this, "Destroy");
        this->alive_ = false;
        visible_ = false;
        b_.Forget(this);
        this->DetachFromParent();
        this->Fire(this->onDestroy_);
        for (Control* c : this->children)
            c->Destroy();
    }
    bool Created() const { return created_; }

    // The setters' common step: nothing on a destroyed control; otherwise the
    // value is stored and the call goes into the log. Answers whether it stored.
    template <class T, class V> bool Store(T& field, V&& value, const std::string& what) {
        if (!this->alive_)
            return false;
        // There is no test for an equal value: storing what the field already holds still logs and
        // answers true, unlike SetDock, SetCtl3D, SetVisible and SetEnabled, which return early
        // when nothing changes.
        field = std::forward<V>(value);
        b_.Record(this, what);
        return true;
    }

    // -- geometry
    void SetDock(Dock dock) override {
        if (!this->alive_ || dock == this->dock_)
            return;
        this->dock_ = dock;
        b_.Record(this, "SetDock " + std::to_string(static_cast<int>(dock)));
        RelayoutParent();
    }
    void BringToTop() override {
        if (!this->alive_)
            return;
        b_.Record(this, "BringToTop");
        this->RaiseAmongSiblings();
    }

    // -- look
    void SetColor(Color color) override { Store(this->color_, color, "SetColor " + Hex(color)); }
    // ctl3d_ and the ClientEdge bit of exStyle_ tell the same thing twice, so they change together
    // here and in SetExStyle. The bit is written directly, which keeps a SetExStyle line out of
    // the log.
    void SetCtl3D(bool on) override {
        if (!this->alive_ || on == this->ctl3d_)
            return;
        this->ctl3d_ = on;
        b_.Record(this, std::string("SetCtl3D ") + (on ? "1" : "0"));
        if (on)
            this->exStyle_ |= wsx::ClientEdge;
        else
            this->exStyle_ &= ~wsx::ClientEdge;
        this->EdgeChanged();
    }
    void SetTransparent(bool on) override {
        Store(this->transparent_, on, std::string("SetTransparent ") + (on ? "1" : "0"));
    }
    void SetCursor(std::uintptr_t id) override {
        if (!this->alive_)
            return;
        // An id that names no system cursor leaves the default pointer.
        this->cursor_ = core::IsSystemCursor(id) ? id : cursor::Default;
        // The log keeps the id the caller asked for, also when cursor_ fell back to the default.
        b_.Record(this, "SetCursor " + std::to_string(id));
    }
    void SetStyle(std::uint32_t style) override {
        if (!this->alive_)
            return;
        this->style_ = style;
        // The tab stop follows the style's TabStop bit, so a style without that bit clears it; a
        // window does not become a tab stop this way. StyleChanged runs later and sees both new
        // values.
        this->tabStop_ = (style & ws::TabStop) != 0 && this->GetKind() != Kind::Window;
        b_.Record(this, "SetStyle " + Hex(style));
        StyleChanged();
    }
    void SetExStyle(std::uint32_t exStyle) override {
        if (!this->alive_)
            return;
        this->exStyle_ = exStyle;
        this->ctl3d_ = (exStyle & wsx::ClientEdge) != 0;
        b_.Record(this, "SetExStyle " + Hex(exStyle));
    }
    // Repaint requests are counted and not logged; requests after Destroy do not count.
    void Invalidate() override {
        if (this->alive_)
            ++invalidations_;
    }
    int Invalidations() const { return invalidations_; }

    // -- font
    void CopyFontFrom(const Control& other) override {
        if (!Store(this->font_, other.Font(), "CopyFontFrom " + std::to_string(b_.IdOf(other))))
            return;
        FontChanged();
    }
    // No FontChanged here: a colour does not alter the width or height of text, so nothing needs
    // measuring again.
    void SetFontColor(Color color) override {
        Store(this->font_.color, color, "SetFontColor " + Hex(color));
    }
    void SetFontStyle(std::uint8_t style) override {
        if (!Store(this->font_.style, style, "SetFontStyle " + std::to_string(style)))
            return;
        FontChanged();
    }
    void SetFontName(const Text& name) override {
        if (!Store(this->font_.name, name, "SetFontName " + name))
            return;
        FontChanged();
    }
    void SetFontHeight(std::int32_t height) override {
        if (!Store(this->font_.height, height, "SetFontHeight " + std::to_string(height)))
            return;
        FontChanged();
    }
    void SetFontCharset(std::uint8_t charset) override {
        Store(this->font_.charset, charset, "SetFontCharset " + std::to_string(charset));
    }

    // -- text
    void SetText(const Text& text) override {
        if (!Store(text_, text, "SetText " + text))
            return;
        TextChanged();
    }
    Text GetText() const override { return text_; }

    // -- state
    void SetVisible(bool visible) override {
        // visible_ changes before any handler runs, so a handler that reads Visible() sees the new
        // state, and one that sets the same state again stops at this test. On showing, onShow_
        // fires before the kind's Shown(); on hiding, the focus leaves before onHide_ fires.
        if (!this->alive_ || visible == visible_)
            return;
        visible_ = visible;
        b_.Record(this, std::string("SetVisible ") + (visible ? "1" : "0"));
        if (visible) {
            this->Fire(this->onShow_);
            Shown();
        } else {
            // The focused control may be this one or one at any depth below it. With no focus at
            // all, Contains(nullptr) is false and nothing happens.
            if (Contains(b_.FocusedControl()))
                b_.SetFocusTo(nullptr);
            this->Fire(this->onHide_);
        }
    }
    bool Visible() const override { return visible_; }
    void SetEnabled(bool enabled) override {
        if (!this->alive_ || enabled == this->enabled_)
            return;
        this->enabled_ = enabled;
        b_.Record(this, std::string("SetEnabled ") + (enabled ? "1" : "0"));
        if (!enabled && Contains(b_.FocusedControl()))
            b_.SetFocusTo(nullptr);
    }

    // -- focus
    void SetTabStop(bool on) override {
        if (!this->alive_)
            return;
        this->StoreTabStop(on);
        b_.Record(this, std::string("SetTabStop ") + (on ? "1" : "0"));
    }
    void SetFocus() override {
        if (this->alive_ && this->enabled_ && KindTakesFocus(this->GetKind()))
            b_.SetFocusTo(this);
    }
    bool Focused() const override { return this->alive_ && b_.FocusedControl() == this; }

    void CaptureMouse() override {
        if (this->alive_)
            b_.SetCapture(this);
    }
    void ReleaseMouse() override {
        // Only the holder can end the capture, so a late release by one control does not take the
        // mouse from another.
        if (b_.Captured() == this)
            b_.SetCapture(nullptr);
    }

    // -- messages
    std::intptr_t Send(std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam) override {
        if (!this->alive_)
            return 0;
        Message m{id, wParam, lParam, nullptr};
        return Dispatch(m);
    }

    // Raw handler first, then the backend's own handling when not consumed.
    std::intptr_t Dispatch(Message& m) {
        // 0 is the answer when nobody sets another. A raw handler that consumes the message keeps
        // DefaultHandling from running; that is how it can stop a window from closing on
        // wm::Close.
        std::intptr_t result = 0;
        if (!this->DispatchRaw(m, result))
            DefaultHandling(m, result);
        return result;
    }

    // -- inspector helpers
    bool Contains(const Control* c) const {
        for (; c; c = c->Parent())
            if (c == this)
                return true;
        return false;
    }
    void FireClick() { this->Fire(this->onClick_); }

    // The kinds' own reactions.
    virtual void DefaultHandling(Message&, std::intptr_t&) {}
    virtual void TextChanged() {}
    virtual void FontChanged() {}
    virtual void StyleChanged() {}
    virtual void Shown() {}
    // What the control does with a key nobody consumed.
    virtual void OwnKey(std::int32_t, char) {}

    // Records the move and size the handler let through, as the platform
    // reports them (move before size).
    void Move(Rect want, std::uint32_t flags) {
        if (!this->alive_)
            return;
        // The handler may alter the wanted rectangle, so the code below must use p.bounds and not
        // `want`. If a wish for 10,5 comes back as 10,0, the log reads "Move 10,0".
        const auto p = this->TakePosition(this->AskPosChanging(want, flags));
        const Rect& nb = p.bounds;
        if (p.moved) {
            b_.Record(this, "Move " + std::to_string(nb.left) + "," + std::to_string(nb.top));
            Notice(wm::Move, 0, PackXY(nb.left, nb.top));
        }
        // A plain move skips this block: onResize_ and the layout of the children run only for a
        // new size, after the log line and the message.
        if (p.sized) {
            b_.Record(this, "Size " + std::to_string(p.width) + "x" + std::to_string(p.height));
            Notice(wm::Size, 0, PackXY(p.width, p.height));
            this->Fire(this->onResize_);
            Relayout();
        }
    }

  protected:
    // HControl is a template, so each parent type needs its own cast. With no parent, or one of
    // another kind, both casts give null and nothing happens.
    void RelayoutParent() {
        if (auto* p = dynamic_cast<HControl<Window>*>(this->parent_))
            p->Relayout();
        else if (auto* q = dynamic_cast<HControl<PaintBox>*>(this->parent_))
            q->Relayout();
    }

    using Base::bounds_;
    HeadlessBackend& b_;
    Text text_;
    bool visible_ = true;
    bool created_ = false;
    int invalidations_ = 0;
};

class HeadlessWindow final : public HControl<Window>, public core::WindowMemory {
  public:
    // The starting values go straight into the fields, so a new window adds no SetText or
    // SetVisible line and fires no event. It starts hidden, which makes the first SetVisible(true)
    // a real change that fires onShow_ and calls Shown().
    HeadlessWindow(HeadlessBackend& b, Control* parent, const Text& title)
        : HControl<Window>(b, parent) {
        text_ = title;
        visible_ = false;
        style_ = ws::OverlappedWindow;
        bounds_ = {0, 0, 400, 300};
    }
    void SetIcon(const Pixels& icon) override {
        if (!alive_)
            return;
        icon_ = icon;
        b_.Record(this,
                  "SetIcon " + std::to_string(icon.width) + "x" + std::to_string(icon.height));
    }
    void SetAlpha(std::uint8_t alpha) override {
        Store(alpha_, alpha, "SetAlpha " + std::to_string(alpha));
    }
    std::uint8_t Alpha() const override { return alpha_; }
    void EnableTabNavigation() override { Store(tabNav_, true, "EnableTabNavigation"); }
    bool TabNavigation() const override { return tabNav_; }
    bool IsModal() const override { return false; }
    void SetModalResult(std::int32_t result) override {
        b_.Record(this, "SetModalResult " + std::to_string(result));
    }
    void BeginUserMove() override { b_.Record(this, "BeginUserMove"); }

    void DefaultHandling(Message& m, std::intptr_t&) override {
        if (m.id == wm::Close)
            CloseNow();
    }
    // Closing hides the window and does not destroy it. closed_ is set first, so a hide handler
    // already finds it true, and the backend hears of the main window's closing only after that
    // handler has run. A hidden window still logs Close, but SetVisible(false) then does nothing.
    void CloseNow() {
        closed_ = true;
        b_.Record(this, "Close");
        SetVisible(false);
        if (b_.MainWindow() == this)
            b_.MainWindowClosed();
    }
    void Shown() override {
        // The first focusable control gets the focus when nothing in the window has it.
        Notice(wm::Activate, wa::Active, 0);
        RestoreFocus();
    }
    void RestoreFocus() {
        if (Control* c = core::FocusOnActivate(*this, b_.FocusedControl()))
            b_.SetFocusTo(c);
    }

    Pixels icon_;
    std::uint8_t alpha_ = 255;
    bool tabNav_ = false;
    bool closed_ = false;
};

// Reaches the shared HControl part of any control of the double.
struct Any {
    Control& c;
    template <class F> void Visit(F&& f) {
        // GetKind() picks the static_cast, so the control must really be this double's HControl of
        // that kind. f is called with five different types and must accept each one, as a generic
        // lambda does.
        switch (c.GetKind()) {
        case Kind::Window:
            f(static_cast<HControl<Window>&>(c));
            break;
        case Kind::Edit:
            f(static_cast<HControl<Edit>&>(c));
            break;
        case Kind::Label:
            f(static_cast<HControl<Label>&>(c));
            break;
        case Kind::Button:
            f(static_cast<HControl<Button>&>(c));
            break;
        case Kind::PaintBox:
            f(static_cast<HControl<PaintBox>&>(c));
            break;
        }
    }
};

// The caller owns what a factory returns. Controls, timers and tips keep a reference to the
// backend, which must outlive them; a bitmap needs none.
std::unique_ptr<Edit> MakeEdit(HeadlessBackend& b, Control& parent, bool password, bool readOnly);
std::unique_ptr<Label> MakeLabel(HeadlessBackend& b, Control& parent, const Text& text);
std::unique_ptr<Button> MakeButton(HeadlessBackend& b, Control& parent, const Text& caption);
std::unique_ptr<PaintBox> MakePaintBox(HeadlessBackend& b, Control& parent);
std::unique_ptr<Bitmap> MakeBitmap();
std::unique_ptr<Timer> MakeTimer(HeadlessBackend& b);
std::unique_ptr<TipWindow> MakeTip(HeadlessBackend& b);

} // namespace tk::headless::detail
