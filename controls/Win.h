// Win: TNDWin, the base of every component that owns a native window, and
// TFontRec, a control's font settings. TNDWin holds the shared properties as
// plain fields, pushes them into the native control in Init, turns the
// toolkit's notifications into its Do* handlers and fires the standard events.
// It never creates a native control itself (each subclass does) and knows no
// GUI library: everything native goes through toolkit/Toolkit.h.
#pragma once

#include "share/Share.h"
#include "toolkit/Toolkit.h"

#include <cstdint>
#include <utility>

// ---------------------------------------------------------------------------
// Bound routines (TBound, share/Share.h) made from member functions. The
// controls keep their getters and paint routines in this form.

namespace win_detail {
template <auto Method> struct MethodTraits;
template <class C, class R, class... A, R (C::*Method)(A...)> struct MethodTraits<Method> {
    using Class = C;
    using Sig = R(A...);
    static R Call(void* data, A... args) {
        return (static_cast<C*>(data)->*Method)(std::forward<A>(args)...);
    }
};
} // namespace win_detail

// The bound form of a member function on its object, for example
//     edit.TextGetter = BindMethod<&TNDEdit::ReadText>(edit);
template <auto Method, class C> auto BindMethod(C& object) {
    using Traits = win_detail::MethodTraits<Method>;
    TBound<typename Traits::Sig> bound;
    bound.Code = &Traits::Call;
    bound.Data = static_cast<typename Traits::Class*>(&object);
    return bound;
}

// ---------------------------------------------------------------------------
// Fonts

struct TFontRec {
    TStr Name;                // face name, e.g. "MS Sans Serif"
    std::uint8_t Size = 0;    // points
    std::uint8_t Style = 0;   // tk::fs bits: 1 bold, 2 italic, 4 underline, 8 strike-out
    tk::Color Color = 0;      // text colour
    std::uint8_t Charset = 0; // 1 default set, 204 Cyrillic
};

// Fills all five fields; the argument order is the scheme's.
void MakeFontRec(const TStr& name, std::uint8_t size, std::uint8_t style, TFontRec& font,
                 std::uint8_t charset, tk::Color color);

// The screen's vertical pixels per inch, read once by PointsToHeight; 0 until
// then (and while the screen cannot be asked).
extern std::int32_t ScreenDpiY;

// The native font height of a point size: (size * dpi + 36) / -72, truncated,
// so 8 points at 96 dpi give -11 and size 0 gives 0 (the toolkit's default).
std::int32_t PointsToHeight(std::int32_t size);

// The toolkit's alignment for the components' alignment byte: 0 left,
// 1 right, 2 centre; any other value reads as left.
inline tk::TextAlign TextAlignOf(std::uint8_t alignment) {
    switch (alignment) {
    case 1:
        return tk::TextAlign::Right;
    case 2:
        return tk::TextAlign::Center;
    default:
        return tk::TextAlign::Left;
    }
}

// ---------------------------------------------------------------------------
// The control unit's start-up and shutdown (once per process, before the
// scheme is built / after it is gone). Start-up initialises the common
// controls and creates DefaultHintManager (ndHintManager.h); shutdown does
// nothing, the manager lives until the process ends.
void StartControlUnit();
void StopControlUnit();

struct THintOpsRec;
struct THintTool;

// ---------------------------------------------------------------------------

class TNDWin : public TObject {
  public:
    // Create: `parent` is the parent's native control, or none for a top-level
    // window. With a parent, Color starts as the parent's background colour.
    explicit TNDWin(tk::Control* parent);
    // Hides and destroys the native control unless the toolkit already did
    // (ControlGone), then leaves the tooltip manager.
    ~TNDWin() override;

    // Pushes the properties into Control and installs the base handlers. A
    // subclass creates Control first (the label and the main window already in
    // their constructors) and then calls this.
    virtual void Init();

    // Registers for a tooltip: with a manager given, or with DefaultHintManager
    // when Hint is set; with neither, nothing happens.
    void AttachHintManager(THintOpsRec* manager);
    // Layout services are not used by this program: none keeps the control as it is.
    void AttachLayout(TObject* layout);
    const TBound<tk::Control*()>& GetControlGetter() const { return ControlGetter; }

    // The native key handlers Init installs: the parent's preview first, then
    // Do*, with KeyOverride carrying a consumed key on to its character.
    void KeyDownHook(std::int32_t& key, std::uint32_t shift);
    void KeyUpHook(std::int32_t& key, std::uint32_t shift);
    void CharHook(char& ch, std::uint32_t shift);

    // -- the handlers of native notifications, in the order of their slots
    virtual void DoKeyDown(std::int32_t& key, std::uint32_t shift);
    virtual void DoKeyUp(std::int32_t& key, std::uint32_t shift);
    virtual void DoChar(char& ch, std::uint32_t shift);
    virtual void DoMouseDown(const tk::MouseData& mouse);
    virtual void DoMouseMove(const tk::MouseData& mouse);
    virtual void DoMouseEnter();
    virtual void DoMouseLeave();
    virtual void DoMouseUp(const tk::MouseData& mouse);
    virtual void DoMouseWheel(const tk::MouseData& mouse);
    // Focus, move and size messages, then PrevMessageHandler; answers whether
    // the message was handled (PrevMessageHandler's answer).
    virtual bool DoMessage(tk::Message& msg, std::intptr_t& result);
    virtual void DoDblClick(const tk::MouseData& mouse);
    virtual void DoControlGone();
    virtual void DoResize();
    virtual void DoShow();
    virtual void DoHide();

    // -- fields, in the order of the record
    TBound<tk::Control*()> ControlGetter;
    std::uint8_t ControlGone = 0;
    tk::Control* ParentControl = nullptr; // not owned
    tk::MessageHandler PrevMessageHandler;
    std::int32_t MouseButton = 0;
    std::int32_t MouseKeys = 0;
    std::int32_t MousePos = 0;
    std::int32_t KeyOverride = 0; // -1 no override, 0 consumed
    THintTool* HintTool = nullptr;
    THintOpsRec* HintManager = nullptr; // not owned
    TLinkRec MouseEnterEvent;
    TLinkRec MouseLeaveEvent;
    // The native control. The toolkit keeps the object; this component owns
    // the native window behind it and destroys it.
    tk::Control* Control = nullptr;
    TStr TagText;
    std::int32_t Left = 0, Top = 0;
    std::int32_t Width = 0, Height = 0; // 0 keeps the toolkit's default
    std::uint8_t Align = 0;             // 0 none, 1 left, 2 top, 3 right, 4 bottom, 5 client
    std::int32_t TabOrder = 0;          // 0 default, <0 not focusable, >0 explicit position
    tk::Color Color = 0;
    std::uint8_t Ctl3D = 2; // 0 sunken (FrameStyle), 1 flat, 2 leave as created
    TStr Hint;
    TFontRec Font;
    std::uint8_t ParentFont = 0;
    std::uint8_t Transparent = 0;
    std::uint8_t Visible = 1;
    std::uint8_t Enabled = 1;
    std::uintptr_t Cursor = 0; // tk::cursor id; 0 leaves the default
    std::uint8_t MouseCapture = 0;
    std::uint8_t Flat = 0;
    std::uint8_t ParentKeyPreview = 1;
    std::uint8_t FrameStyle = 0; // with Ctl3D 0: 0 keep, 1 none, 2 static, 3 dialog, 4 both
    TLinkRec KeyDownEvent;
    TLinkRec KeyUpEvent;
    TLinkRec CharEvent;
    TLinkRec MouseDownEvent;
    TLinkRec MouseMoveEvent;
    TLinkRec MouseUpEvent;
    TLinkRec MouseWheelEvent;
    TLinkRec FocusEvent;
    TLinkRec FocusLostEvent;
    TLinkRec DblClickEvent;
    TLinkRec ResizeEvent;
    TLinkRec ShowEvent;
    TLinkRec HideEvent;
    TLinkRec MoveEvent;
    TLinkRec WidthLink;  // data link: may adjust a pending width change
    TLinkRec HeightLink; // data link: may adjust a pending height change

  protected:
    // The entry of ControlGetter.
    tk::Control* ReadControl() { return Control; }
    // Installs DoMouseEnter/DoMouseLeave as the pointer notifications.
    void InstallHoverHandlers();
    // The toolkit the native controls come from.
    static tk::Backend& Toolkit();
};
