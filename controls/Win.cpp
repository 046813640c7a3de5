// TNDWin: construction, Init, the key hooks, the base handlers, DoMessage,
// tooltip registration and destruction; TFontRec helpers and the control
// unit's start-up.
#include "controls/Win.h"

#include "controls/ndHintManager.h"

namespace {

// The system's common controls need an explicit initialisation only on
// Windows, and the toolkit does it when it creates its first control there;
// the other toolkits have nothing to initialise. Kept as the first step of
// start-up so the order stays visible.
void InitCommonControls() {}

// a - b without signed overflow (sizes come from the toolkit and are small;
// this only keeps a wild value from becoming undefined behaviour).
std::int32_t Diff(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// A pending width or height change, offered to its data link: the reader gets
// (proposed - current) and may answer another difference; a non-integer
// answer (null, or no answer at all) leaves the proposal.
void AdjustDimension(const TLinkRec& link, std::int32_t& proposed, std::int32_t current) {
    if (proposed == current)
        return;
    TData delta;
    SetInt(delta, Diff(proposed, current));
    ReadInto(delta, link);
    if (IsInt(delta))
        proposed = static_cast<std::int32_t>(static_cast<std::uint32_t>(current) +
                                             static_cast<std::uint32_t>(ToInt(delta)));
}

// The move event's value: the previous mouse event's key-state word, taken
// as a whole, names the one button held.
std::int32_t HeldButton(std::int32_t keys) {
    switch (keys) {
    case static_cast<std::int32_t>(tk::ks::LButton):
        return 0;
    case static_cast<std::int32_t>(tk::ks::RButton):
        return 1;
    case static_cast<std::int32_t>(tk::ks::MButton):
        return 2;
    default:
        return -1;
    }
}

tk::Dock DockOf(std::uint8_t align) {
    return align <= static_cast<std::uint8_t>(tk::Dock::Client) ? static_cast<tk::Dock>(align)
                                                                : tk::Dock::Off;
}

} // namespace

// ---------------------------------------------------------------------------
// Fonts

std::int32_t ScreenDpiY = 0;

void MakeFontRec(const TStr& name, std::uint8_t size, std::uint8_t style, TFontRec& font,
                 std::uint8_t charset, tk::Color color) {
    font.Name = name;
    font.Size = size;
    font.Style = style;
    font.Color = color;
    font.Charset = charset;
}

std::int32_t PointsToHeight(std::int32_t size) {
    // Asked once; a screen that answers 0 is asked again next time.
    if (ScreenDpiY == 0)
        ScreenDpiY = tk::CreateBackend().ScreenDpiY();
    return (size * ScreenDpiY + 36) / -72;
}

// ---------------------------------------------------------------------------
// Start-up

void StartControlUnit() {
    InitCommonControls();
    if (!DefaultHintManager) {
        DefaultHintManager = new TNDHintManager;
        SetHintDefaults(*DefaultHintManager);
    }
}

void StopControlUnit() {}

// ---------------------------------------------------------------------------
// Life

tk::Backend& TNDWin::Toolkit() {
    return tk::CreateBackend();
}

TNDWin::TNDWin(tk::Control* parent) : ParentControl(parent) {
    if (parent)
        Color = parent->GetColor();
}

TNDWin::~TNDWin() {
    if (Control && !ControlGone) {
        Control->SetVisible(false);
        Control->Destroy();
    }
    if (HintTool && HintManager && HintManager->RemoveTool)
        HintManager->RemoveTool(HintTool);
}

void TNDWin::Init() {
    // A component whose subclass could not make a native control (no parent)
    // stays inert: every later step checks Control.
    if (!Control)
        return;
    tk::Control& c = *Control;

    ControlGetter = BindMethod<&TNDWin::ReadControl>(*this);
    c.SetColor(Color);
    c.SetPosition(Left, Top);
    c.SetSize(Width, Height);
    if (Ctl3D < 2)
        c.SetCtl3D(Ctl3D == 0);
    c.SetTransparent(Transparent != 0);
    c.SetEnabled(Enabled != 0);
    if (Cursor != 0)
        c.SetCursor(Cursor);
    if (Flat)
        c.SetStyle(c.Style() | tk::ws::Flat);

    if (ParentFont && ParentControl) {
        c.CopyFontFrom(*ParentControl);
    } else {
        c.SetFontColor(Font.Color);
        c.SetFontStyle(Font.Style);
        c.SetFontName(Font.Name.str());
        c.SetFontHeight(PointsToHeight(Font.Size));
        c.SetFontCharset(Font.Charset);
    }

    if (TabOrder > 0) {
        c.SetStyle(c.Style() | tk::ws::TabStop);
        c.SetFocusKeys(tk::fk::Tab);
        c.SetTabOrder(TabOrder);
    } else {
        c.SetTabStop(TabOrder == 0);
    }

    PrevMessageHandler = c.OnMessage();
    c.SetOnMouseDown([this](tk::Control&, const tk::MouseData& m) { DoMouseDown(m); });
    c.SetOnMouseMove([this](tk::Control&, const tk::MouseData& m) { DoMouseMove(m); });
    c.SetOnMouseUp([this](tk::Control&, const tk::MouseData& m) { DoMouseUp(m); });
    c.SetOnMouseWheel([this](tk::Control&, const tk::MouseData& m) { DoMouseWheel(m); });
    c.SetOnMouseDblClick([this](tk::Control&, const tk::MouseData& m) { DoDblClick(m); });
    c.SetOnMessage([this](tk::Control&, tk::Message& msg, std::intptr_t& result) {
        return DoMessage(msg, result);
    });
    c.SetOnDestroy([this](tk::Control&) { DoControlGone(); });
    c.SetOnKeyDown(
        [this](tk::Control&, std::int32_t& key, std::uint32_t shift) { KeyDownHook(key, shift); });
    c.SetOnKeyUp(
        [this](tk::Control&, std::int32_t& key, std::uint32_t shift) { KeyUpHook(key, shift); });
    c.SetOnChar([this](tk::Control&, char& ch, std::uint32_t shift) { CharHook(ch, shift); });
    c.SetOnResize([this](tk::Control&) { DoResize(); });
    c.SetOnShow([this](tk::Control&) { DoShow(); });
    c.SetOnHide([this](tk::Control&) { DoHide(); });
    c.SetDock(DockOf(Align));

    // The window exists from here on, on top of its siblings, hidden until the
    // visibility below and the create step show it.
    c.GetHandle();
    c.BringToTop();
    c.SetVisible(false);
    c.SetVisible(Visible != 0);
    c.CreateStep();

    if (Ctl3D == 0) {
        switch (FrameStyle) {
        case 1:
            c.SetExStyle(0);
            break;
        case 2:
            c.SetExStyle(tk::wsx::StaticEdge);
            break;
        case 3:
            c.SetExStyle(tk::wsx::DlgModalFrame);
            break;
        case 4:
            c.SetExStyle(tk::wsx::ClientEdge | tk::wsx::DlgModalFrame);
            break;
        default:
            break;
        }
    }
}

void TNDWin::AttachLayout(TObject*) {}

void TNDWin::InstallHoverHandlers() {
    if (!Control)
        return;
    Control->SetOnMouseEnter([this](tk::Control&) { DoMouseEnter(); });
    Control->SetOnMouseLeave([this](tk::Control&) { DoMouseLeave(); });
}

void TNDWin::AttachHintManager(THintOpsRec* manager) {
    if (manager)
        InstallHoverHandlers();
    else if (!Hint.empty() && DefaultHintManager)
        manager = DefaultHintManager->Ops;
    else
        return;
    if (!Control || !manager || !manager->AddTool)
        return;
    // A second registration replaces the first instead of leaking it.
    if (HintTool && HintManager && HintManager->RemoveTool)
        HintManager->RemoveTool(HintTool);
    HintTool = manager->AddTool(Control->GetHandle());
    if (manager->SetTipText)
        manager->SetTipText(HintTool, Hint);
    HintManager = manager;
}

// ---------------------------------------------------------------------------
// Keys

void TNDWin::KeyDownHook(std::int32_t& key, std::uint32_t shift) {
    if (ParentKeyPreview && ParentControl && ParentControl->OnKeyDown()) {
        const tk::KeyHandler preview = ParentControl->OnKeyDown();
        preview(*ParentControl, key, shift);
        if (key == 0)
            return;
    }
    KeyOverride = -1;
    DoKeyDown(key, shift);
    if (KeyOverride >= 0)
        key = KeyOverride;
    else if (key == 0)
        KeyOverride = 0; // the character this key makes is consumed too
}

void TNDWin::KeyUpHook(std::int32_t& key, std::uint32_t shift) {
    if (ParentKeyPreview && ParentControl && ParentControl->OnKeyUp()) {
        const tk::KeyHandler preview = ParentControl->OnKeyUp();
        preview(*ParentControl, key, shift);
        if (key == 0)
            return;
    }
    KeyOverride = -1;
    DoKeyUp(key, shift);
    if (KeyOverride >= 0)
        key = KeyOverride;
}

void TNDWin::CharHook(char& ch, std::uint32_t shift) {
    if (ParentKeyPreview && ParentControl && ParentControl->OnChar()) {
        const tk::CharHandler preview = ParentControl->OnChar();
        preview(*ParentControl, ch, shift);
        if (ch == 0)
            return;
    }
    if (KeyOverride != 0) {
        KeyOverride = -1;
        DoChar(ch, shift);
    }
    if (KeyOverride >= 0)
        ch = static_cast<char>(KeyOverride & 0xFF);
}

void TNDWin::DoKeyDown(std::int32_t& key, std::uint32_t) {
    FireInt(KeyDownEvent, key);
}

void TNDWin::DoKeyUp(std::int32_t& key, std::uint32_t) {
    FireInt(KeyUpEvent, key);
}

void TNDWin::DoChar(char& ch, std::uint32_t) {
    FireStr(CharEvent, TStr(&ch, 1));
}

// ---------------------------------------------------------------------------
// Mouse

void TNDWin::DoMouseDown(const tk::MouseData& mouse) {
    MouseButton = mouse.button;
    MouseKeys = mouse.keys;
    MousePos = mouse.pos;
    FireInt(MouseDownEvent, MouseButton - 1);
    if (MouseCapture && Control) {
        Control->ReleaseMouse();
        Control->CaptureMouse();
    }
}

void TNDWin::DoMouseMove(const tk::MouseData& mouse) {
    if (HintManager && HintManager->TrackMove)
        HintManager->TrackMove(HintTool, static_cast<std::int16_t>(tk::LowX(MousePos)),
                               static_cast<std::int16_t>(tk::HighY(MousePos)));
    const std::int32_t held = HeldButton(MouseKeys);
    MouseButton = mouse.button;
    MouseKeys = mouse.keys;
    MousePos = mouse.pos;
    FireInt(MouseMoveEvent, held);
}

void TNDWin::DoMouseEnter() {
    if (HintManager && HintManager->TrackShow)
        HintManager->TrackShow(HintTool);
    FireNull(MouseEnterEvent);
}

void TNDWin::DoMouseLeave() {
    if (HintManager && HintManager->TrackHide)
        HintManager->TrackHide(HintTool);
    FireNull(MouseLeaveEvent);
}

void TNDWin::DoMouseUp(const tk::MouseData& mouse) {
    MouseButton = mouse.button;
    MouseKeys = mouse.keys;
    MousePos = mouse.pos;
    FireInt(MouseUpEvent, MouseButton - 1);
    if (MouseCapture && Control)
        Control->ReleaseMouse();
}

void TNDWin::DoMouseWheel(const tk::MouseData& mouse) {
    MouseButton = mouse.button;
    MouseKeys = mouse.keys;
    MousePos = mouse.pos;
    FireInt(MouseWheelEvent, tk::HighY(MouseKeys));
}

void TNDWin::DoDblClick(const tk::MouseData& mouse) {
    FireInt(DblClickEvent, mouse.button - 1);
}

// ---------------------------------------------------------------------------
// Messages and notifications

bool TNDWin::DoMessage(tk::Message& msg, std::intptr_t& result) {
    switch (msg.id) {
    case tk::wm::Move:
        FireNull(MoveEvent);
        break;
    case tk::wm::SetFocus:
        FireNull(FocusEvent);
        break;
    case tk::wm::KillFocus:
        FireNull(FocusLostEvent);
        break;
    case tk::wm::WindowPosChanging:
        if (msg.pos && Control && !(msg.pos->flags & tk::swp::NoSize)) {
            AdjustDimension(HeightLink, msg.pos->cy, Control->Height());
            AdjustDimension(WidthLink, msg.pos->cx, Control->Width());
        }
        break;
    default:
        break;
    }
    if (!PrevMessageHandler || !Control)
        return false;
    const tk::MessageHandler prev = PrevMessageHandler; // it may replace itself
    return prev(*Control, msg, result);
}

void TNDWin::DoControlGone() {
    ControlGone = 1;
}

void TNDWin::DoResize() {
    FireNull(ResizeEvent);
}

void TNDWin::DoShow() {
    FireNull(ShowEvent);
}

void TNDWin::DoHide() {
    FireNull(HideEvent);
}
