// What every kind of control is in the model: its stored state, its place in
// the tree, the Windows-shaped messages around moves, sizes and focus, and the
// platform's reports (peer::Events) turned into the program's handlers. Every
// native effect is one call on the control's peer; nothing here draws.
//
// The work is done once, in MBase, for every kind; MControl<Iface> only binds
// the kind's interface to it, so each kind adds a table of forwards and no
// copy of the rules.
#pragma once

#include "toolkit/model/Docking.h"
#include "toolkit/model/Focus.h"
#include "toolkit/model/Ids.h"
#include "toolkit/model/Keys.h"
#include "toolkit/model/ModelBackend.h"

#include <memory>
#include <utility>

namespace tk::model {

class MBase : public core::ControlTree, public peer::Events {
  public:
    MBase(ModelBackend& b, Control& self, Control* parent, Kind kind);
    MBase(const MBase&) = delete;
    MBase& operator=(const MBase&) = delete;
    virtual ~MBase();

    // Creates the native side once the kind set its defaults.
    void Attach(std::uint32_t id);
    peer::ControlPeer* Peer() const { return peer_.get(); }
    bool Created() const { return created_; }
    Control& Self() const { return self_; }

    // --- what the kinds' interfaces forward to (Toolkit.h tells each one)
    Handle GetHandle();
    void CreateStep();
    void Destroy();
    void SetPosition(std::int32_t left, std::int32_t top);
    void SetSize(std::int32_t width, std::int32_t height);
    void SetClientSize(std::int32_t width, std::int32_t height);
    std::int32_t ClientWidth() const;
    std::int32_t ClientHeight() const;
    void ClientToScreen(std::int32_t& x, std::int32_t& y) const;
    void SetDock(Dock dock);
    void BringToTop();
    void SetColor(Color color);
    void SetCtl3D(bool on);
    void SetTransparent(bool on);
    void SetCursor(std::uintptr_t id);
    void SetStyle(std::uint32_t style);
    void SetExStyle(std::uint32_t exStyle);
    void Invalidate();
    void CopyFontFrom(const Control& other);
    void SetFontColor(Color color);
    void SetFontStyle(std::uint8_t style);
    void SetFontName(const Text& name);
    void SetFontHeight(std::int32_t height);
    void SetFontCharset(std::uint8_t charset);
    void SetText(const Text& text);
    void SetVisible(bool visible);
    void SetEnabled(bool enabled);
    void SetTabStop(bool on);
    std::int32_t TabOrder() const;
    void SetTabOrder(std::int32_t order);
    void SetFocus();
    bool Focused() const;
    void CaptureMouse();
    void ReleaseMouse();
    std::intptr_t Send(std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam);

    // Raw handler only, for notifications without default handling.
    void Notice(std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam);
    bool Contains(const Control* c) const;
    void FireClick() { Fire(onClick_); }
    // Places the docked children again inside the current client area.
    void Relayout();

    // A handler stored in its slot: the setters' one body for every kind.
    static void Store(MessageHandler& slot, MessageHandler&& h) noexcept;
    static void Store(MouseHandler& slot, MouseHandler&& h) noexcept;
    static void Store(KeyHandler& slot, KeyHandler&& h) noexcept;
    static void Store(CharHandler& slot, CharHandler&& h) noexcept;
    static void Store(Notify& slot, Notify&& h) noexcept;
    static void Store(PaintHandler& slot, PaintHandler&& h) noexcept;

    // --- peer::Events: what the platform reports, each run under the guard
    void MouseDown(const MouseData& m) override;
    void MouseUp(const MouseData& m) override;
    void MouseMove(const MouseData& m) override;
    void MouseWheel(const MouseData& m) override;
    void MouseDblClick(const MouseData& m) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void Clicked() override;
    peer::KeyLeft KeyDown(std::int32_t key, char ch, std::uint32_t shift) override;
    peer::KeyLeft KeyPressed(std::int32_t key, std::uint32_t shift) override;
    peer::KeyLeft CharTyped(char ch, std::uint32_t shift) override;
    void KeyUp(std::int32_t key, std::uint32_t shift) override;
    void FocusIn() override;
    void FocusOut() override;
    void Activated(bool active, bool byClick) override;
    void CloseRequested() override;
    bool SessionEnding() override;
    void SessionEnded() override;
    Rect PlacedByPlatform(const Rect& want) override;
    void InsetsChanged() override;
    void TextEdited() override;
    void Pasted(const Text& text) override;
    void Paint(Canvas& canvas) override;

    // --- the state, read back by the interfaces
    Control& self_;
    ModelBackend& b_;
    Control* parent_ = nullptr;
    std::unique_ptr<peer::ControlPeer> peer_;
    peer::State state_;
    Kind kind_;
    bool alive_ = true;
    bool created_ = false;
    Rect bounds_;
    Text text_;
    bool visible_ = true;
    Dock dock_ = Dock::Off;
    Color color_ = sys::BtnFace;
    bool ctl3d_ = false, border_ = false;
    bool transparent_ = false;
    std::uintptr_t cursor_ = 0;
    std::uint32_t style_ = 0;
    std::uint32_t exStyle_ = 0;
    FontSpec font_;
    bool enabled_ = true;
    bool tabStop_ = false;
    // Between KeyPressed and CharTyped: the key, and whether a window key acted.
    std::int32_t pendingKey_ = 0;
    bool pendingActed_ = false;

    MessageHandler onMessage_;
    MouseHandler onMouseDown_, onMouseMove_, onMouseUp_, onMouseWheel_, onMouseDblClick_;
    Notify onMouseEnter_, onMouseLeave_;
    KeyHandler onKeyDown_, onKeyUp_;
    CharHandler onChar_;
    Notify onDestroy_, onResize_, onShow_, onHide_, onClick_;
    PaintHandler onPaint_;

  protected:
    // The kinds' own reactions.
    virtual void DefaultHandling(Message&, std::intptr_t&) {}
    virtual void TextChanged() {}
    virtual void FontChanged() {}
    virtual void Shown() {}
    virtual void Departing() {}
    virtual void Activation(bool, bool) {}
    virtual void Edited() {}
    virtual void PastedText(const Text&) {}
    // What the kind does with a key its handlers left: answers what is left
    // for the native control.
    virtual peer::KeyLeft OwnKey(const core::KeyRoute& r);
    // Whether OwnKey takes this key itself rather than leaving it native.
    virtual bool ClaimsKey(std::int32_t) const { return false; }
    virtual void FillKind(peer::State&) const {}

    Rect Insets() const { return peer_ ? peer_->FrameInsets() : Rect{}; }

    // Calls the raw handler; answers whether it handled the message.
    bool DispatchRaw(Message& msg, std::intptr_t& result);
    // Runs one notification on a copy of the handler (a handler may replace
    // itself while it runs).
    template <class Fn, class... Args> void Fire(const Fn& fn, Args&&... args) {
        if (fn) {
            Fn copy = fn;
            copy(self_, std::forward<Args>(args)...);
        }
    }

    // The setters' common step: nothing on a destroyed control or for the
    // value it has; otherwise stored and shown. Answers whether it changed.
    template <class T, class V> bool Set(T& field, V&& value, std::uint32_t aspects) {
        if (!alive_ || field == value)
            return false;
        field = std::forward<V>(value);
        Apply(aspects);
        return true;
    }
    void Apply(std::uint32_t aspects);
    // The peer's view of the state, colours resolved.
    void Fill();

    // Every size and position change: the position-changing handler may
    // change or veto it; then the peer shows it (unless the platform placed
    // it itself), and the control hears the move before the size.
    void Move(const Rect& want, std::uint32_t flags);
    void Place(const Rect& want, std::uint32_t flags, bool show);

    template <class Fn> void Run(Fn&& fn) {
        b_.Guard([&] {
            if (alive_)
                fn();
        });
    }
    void Mouse(const MouseHandler& h, const MouseData& m);
};

// The model's part of any control the model made.
MBase& ModelOf(const Control& c);

// One kind's interface over the shared model: forwards only.
template <class Iface> class MControl : public Iface, public MBase {
  public:
    MControl(ModelBackend& b, Control* parent) : MBase(b, *this, parent, Iface::GetKind()) {}

    // --- tree and lifetime
    Backend& Owner() const final { return b_; }
    Control* Parent() const final { return parent_; }
    std::vector<Control*> Children() const final { return children; }
    bool Alive() const final { return alive_; }
    Handle GetHandle() final { return MBase::GetHandle(); }
    void CreateStep() final { MBase::CreateStep(); }
    void Destroy() final { MBase::Destroy(); }

    // --- geometry
    void SetPosition(std::int32_t left, std::int32_t top) final { MBase::SetPosition(left, top); }
    void SetSize(std::int32_t width, std::int32_t height) final { MBase::SetSize(width, height); }
    Rect Bounds() const final { return bounds_; }
    void SetClientSize(std::int32_t width, std::int32_t height) final {
        MBase::SetClientSize(width, height);
    }
    std::int32_t ClientWidth() const final { return MBase::ClientWidth(); }
    std::int32_t ClientHeight() const final { return MBase::ClientHeight(); }
    void ClientToScreen(std::int32_t& x, std::int32_t& y) const final {
        MBase::ClientToScreen(x, y);
    }
    void SetDock(Dock dock) final { MBase::SetDock(dock); }
    Dock GetDock() const final { return dock_; }
    void BringToTop() final { MBase::BringToTop(); }

    // --- look
    void SetColor(Color color) final { MBase::SetColor(color); }
    Color GetColor() const final { return color_; }
    void SetCtl3D(bool on) final { MBase::SetCtl3D(on); }
    bool Ctl3D() const final { return ctl3d_; }
    void SetTransparent(bool on) final { MBase::SetTransparent(on); }
    bool Transparent() const final { return transparent_; }
    void SetCursor(std::uintptr_t id) final { MBase::SetCursor(id); }
    std::uintptr_t Cursor() const final { return cursor_; }
    std::uint32_t Style() const final { return style_; }
    void SetStyle(std::uint32_t style) final { MBase::SetStyle(style); }
    std::uint32_t ExStyle() const final { return exStyle_; }
    void SetExStyle(std::uint32_t exStyle) final { MBase::SetExStyle(exStyle); }
    void Invalidate() final { MBase::Invalidate(); }

    // --- font
    FontSpec Font() const final { return font_; }
    void CopyFontFrom(const Control& other) final { MBase::CopyFontFrom(other); }
    void SetFontColor(Color color) final { MBase::SetFontColor(color); }
    void SetFontStyle(std::uint8_t style) final { MBase::SetFontStyle(style); }
    void SetFontName(const Text& name) final { MBase::SetFontName(name); }
    void SetFontHeight(std::int32_t height) final { MBase::SetFontHeight(height); }
    void SetFontCharset(std::uint8_t charset) final { MBase::SetFontCharset(charset); }

    // --- text
    void SetText(const Text& text) final { MBase::SetText(text); }
    Text GetText() const override { return text_; }

    // --- state
    void SetVisible(bool visible) override { MBase::SetVisible(visible); }
    bool Visible() const final { return visible_; }
    void SetEnabled(bool enabled) final { MBase::SetEnabled(enabled); }
    bool Enabled() const final { return enabled_; }

    // --- focus
    void SetTabStop(bool on) final { MBase::SetTabStop(on); }
    bool TabStop() const final { return tabStop_; }
    void SetFocusKeys(std::uint32_t) final {}
    std::int32_t TabOrder() const final { return MBase::TabOrder(); }
    void SetTabOrder(std::int32_t order) final { MBase::SetTabOrder(order); }
    void SetFocus() final { MBase::SetFocus(); }
    bool Focused() const final { return MBase::Focused(); }
    void CaptureMouse() final { MBase::CaptureMouse(); }
    void ReleaseMouse() final { MBase::ReleaseMouse(); }

    // --- messages
    std::intptr_t Send(std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam) final {
        return MBase::Send(id, wParam, lParam);
    }

    // --- handlers
    const MessageHandler& OnMessage() const noexcept final { return onMessage_; }
    void SetOnMessage(MessageHandler h) noexcept final { Store(onMessage_, std::move(h)); }
    const MouseHandler& OnMouseDown() const noexcept final { return onMouseDown_; }
    void SetOnMouseDown(MouseHandler h) noexcept final { Store(onMouseDown_, std::move(h)); }
    const MouseHandler& OnMouseMove() const noexcept final { return onMouseMove_; }
    void SetOnMouseMove(MouseHandler h) noexcept final { Store(onMouseMove_, std::move(h)); }
    void SetOnMouseUp(MouseHandler h) noexcept final { Store(onMouseUp_, std::move(h)); }
    void SetOnMouseWheel(MouseHandler h) noexcept final { Store(onMouseWheel_, std::move(h)); }
    void SetOnMouseDblClick(MouseHandler h) noexcept final {
        Store(onMouseDblClick_, std::move(h));
    }
    const Notify& OnMouseEnter() const noexcept final { return onMouseEnter_; }
    void SetOnMouseEnter(Notify h) noexcept final { Store(onMouseEnter_, std::move(h)); }
    const Notify& OnMouseLeave() const noexcept final { return onMouseLeave_; }
    void SetOnMouseLeave(Notify h) noexcept final { Store(onMouseLeave_, std::move(h)); }
    const KeyHandler& OnKeyDown() const noexcept final { return onKeyDown_; }
    void SetOnKeyDown(KeyHandler h) noexcept final { Store(onKeyDown_, std::move(h)); }
    const KeyHandler& OnKeyUp() const noexcept final { return onKeyUp_; }
    void SetOnKeyUp(KeyHandler h) noexcept final { Store(onKeyUp_, std::move(h)); }
    const CharHandler& OnChar() const noexcept final { return onChar_; }
    void SetOnChar(CharHandler h) noexcept final { Store(onChar_, std::move(h)); }
    void SetOnDestroy(Notify h) noexcept final { Store(onDestroy_, std::move(h)); }
    void SetOnResize(Notify h) noexcept final { Store(onResize_, std::move(h)); }
    void SetOnShow(Notify h) noexcept final { Store(onShow_, std::move(h)); }
    void SetOnHide(Notify h) noexcept final { Store(onHide_, std::move(h)); }
    const Notify& OnClick() const noexcept final { return onClick_; }
    void SetOnClick(Notify h) noexcept final { Store(onClick_, std::move(h)); }
    void SetOnPaint(PaintHandler h) noexcept final { Store(onPaint_, std::move(h)); }
};

} // namespace tk::model
