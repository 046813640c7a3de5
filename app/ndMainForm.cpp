#include "app/ndMainForm.h"

#include "app/DeferredInit.h"

#include <algorithm>

std::vector<tk::Handle>* SecondaryWindows = nullptr;
std::uint32_t InnerMessage = 0;

void StartMainFormModule() {
    if (!SecondaryWindows)
        SecondaryWindows = new std::vector<tk::Handle>();
    InnerMessage = tk::CreateBackend().RegisterMessage("inner message");
}

void StopMainFormModule() {
    delete SecondaryWindows;
    SecondaryWindows = nullptr;
}

namespace {

// Border styles 0..9: the style and extended style bits each one adds after
// the frame bits below have been cleared.
struct TBorderStyle {
    std::uint32_t Style;
    std::uint32_t ExStyle;
};
constexpr TBorderStyle kBorderStyles[10] = {
    {0, 0},            // 0 no title bar, no border
    {0xC20000, 0},     // 1 fixed size, minimise button
    {0xC70000, 0},     // 2 sizable
    {0xC00000, 0x100}, // 3 fixed-size dialog frame, close button only
    {0xC00000, 0x80},  // 4 fixed tool window
    {0xC40000, 0x80},  // 5 sizable tool window
    {0, 0x1},          // 6 no title bar, raised frame
    {0x40000, 0x80},   // 7 sizing frame, no title bar
    {0, 0x201},        // 8 no title bar, sunken and raised frame
    {0x40000, 0x200},  // 9 sizing frame with sunken edge, no title bar
};
// Caption, sizing frame, minimise and maximise boxes; the system menu stays.
constexpr std::uint32_t kFrameStyleBits = 0xC70000;
// Modal frame, tool window, window edge.
constexpr std::uint32_t kFrameExStyleBits = 0x181;
// Tool window plus modal frame: an application object without a taskbar entry.
constexpr std::uint32_t kNoTaskbarExStyle = 0x81;

void PostInnerMessage() {
    if (!SecondaryWindows)
        return;
    tk::Backend& backend = tk::CreateBackend();
    for (tk::Handle h : *SecondaryWindows)
        backend.PostTo(h, InnerMessage, 0, 0);
}

} // namespace

TNDMainForm::TNDMainForm(tk::Control* parent) : TNDWin(parent) {
    tk::Backend& toolkit = Toolkit();
    if (!toolkit.HasApplication()) {
        tk::Application& app = toolkit.App();
        app.SetTitle(tk::Text());
        OwnsApplication = 1;
        app.SetOnShutdownQuery([this] { return DoShutdownQuery(); });
    } else {
        OwnsApplication = 0;
    }
    tk::Window* window = toolkit.NewWindow(parent, "Form");
    Control = window;
    window->SetVisible(false);
    window->SetOnShow([this](tk::Control&) { DoShow(); });
    AddDeferredInit(&TNDMainForm::DeferredCreateEntry, this);
    Background = toolkit.NewBitmap();
}

TNDMainForm::~TNDMainForm() {
    Background.reset();
    if (listedHandle_ != 0 && SecondaryWindows)
        std::erase(*SecondaryWindows, listedHandle_);
}

tk::Window* TNDMainForm::WindowControl() const {
    return static_cast<tk::Window*>(Control);
}

void TNDMainForm::SetCaption(const TStr& caption) {
    Control->SetText(caption.str());
    if (OwnsApplication && Toolkit().HasApplication())
        Toolkit().App().SetTitle(caption.str());
}

void TNDMainForm::SetBorderStyle(std::uint8_t style) {
    Control->GetHandle();
    if (style >= std::size(kBorderStyles))
        return;
    const TBorderStyle& add = kBorderStyles[style];
    Control->SetStyle((Control->Style() & ~kFrameStyleBits) | add.Style);
    Control->SetExStyle((Control->ExStyle() & ~kFrameExStyleBits) | add.ExStyle);
}

void TNDMainForm::SetIcon(const tk::Pixels& icon) {
    if (icon.Empty())
        return;
    if (OwnsApplication && Toolkit().HasApplication())
        Toolkit().App().SetIcon(icon);
    WindowControl()->SetIcon(icon);
}

void TNDMainForm::SetNoTaskbarButton(bool on) {
    if (on && OwnsApplication && Toolkit().HasApplication())
        Toolkit().App().SetExStyle(kNoTaskbarExStyle);
}

void TNDMainForm::Init() {
    // The base part must not show the window: that is the start step's job.
    const std::uint8_t visible = Visible;
    Visible = 0;
    if (!OwnsApplication && SecondaryWindows) {
        listedHandle_ = Control->GetHandle();
        SecondaryWindows->push_back(listedHandle_);
    }
    TNDWin::Init();
    // A non-empty PositionKey would choose the registry or the file routine
    // on Windows; this platform stores nothing, so PositionHook stays as set.
    Visible = visible;

    tk::Window* window = WindowControl();
    if (AlphaBlend != window->Alpha()) {
        if (AlphaBlend == 255)
            window->SetExStyle(window->ExStyle() & ~tk::wsx::Layered);
        else
            window->SetExStyle(window->ExStyle() | tk::wsx::Layered);
        window->SetAlpha(AlphaBlend);
    }
    if (ClientSize)
        window->SetClientSize(Width > 0 ? Width : window->ClientWidth(),
                              Height > 0 ? Height : window->ClientHeight());
    window->SetOnPaint([this](tk::Control&, tk::Canvas& canvas) {
        if (Background && !Background->Empty())
            canvas.Draw(*Background, 0, 0);
    });
}

void TNDMainForm::Start() {
    if (Toolkit().HasApplication())
        Toolkit().App().SetVisible(Visible != 0);
    EnableLinks();
    RunDeferredInit();
}

void TNDMainForm::DeferredCreate() {
    FireNull(CreateEvent);
    Control->SetVisible(Visible != 0);
}

void TNDMainForm::DeferredCreateEntry(void* form) {
    static_cast<TNDMainForm*>(form)->DeferredCreate();
}

void TNDMainForm::EnableTabNavigation() {
    WindowControl()->EnableTabNavigation();
}

void TNDMainForm::DoShow() {
    if (!ShownOnce) {
        // The toolkit shows a top-level window in its normal state only, so a
        // WindowState of 1 or 2 has nothing to ask for here.
        if (PositionHook)
            PositionHook(0);
        ShownOnce = 1;
    }
    TNDWin::DoShow();
}

void TNDMainForm::DoMouseDown(const tk::MouseData& mouse) {
    if (DragByClient) {
        Control->ReleaseMouse();
        WindowControl()->BeginUserMove();
    }
    TNDWin::DoMouseDown(mouse);
}

bool TNDMainForm::DoMessage(tk::Message& msg, std::intptr_t& result) {
    tk::Backend& toolkit = Toolkit();
    if (InnerMessage != 0 && msg.id == InnerMessage) {
        if (!OwnsApplication && AnchorProvider) {
            if (tk::Control* anchor = AnchorProvider()) {
                Control->SetPosition(anchor->Left() + AnchorOffsetX, anchor->Top() + AnchorOffsetY);
                Control->Invalidate();
            }
        }
    } else {
        switch (msg.id) {
        case tk::wm::Move:
            if (OwnsApplication && toolkit.HasApplication()) {
                tk::Application& app = toolkit.App();
                const tk::Rect old = app.Bounds();
                app.SetBounds({Control->Left(), Control->Top(), Control->Left() + old.Width(),
                               Control->Top() + old.Height()});
            }
            PostInnerMessage();
            break;
        case tk::wm::Size:
            if (OwnsApplication && toolkit.HasApplication()) {
                tk::Application& app = toolkit.App();
                tk::Rect r = app.Bounds();
                r.right = r.left + Control->Width();
                app.SetBounds(r);
            }
            if (!TagText.empty())
                PostInnerMessage();
            break;
        case tk::wm::Activate: {
            const std::uint32_t state = static_cast<std::uint32_t>(msg.wParam & 0xFFFFu);
            if (state == tk::wa::Active || state == tk::wa::ClickActive)
                FireNull(ActivateEvent);
            else if (state == tk::wa::Inactive)
                FireNull(DeactivateEvent);
            break;
        }
        case tk::wm::Close:
            if (DoClose(msg.lParam == 0))
                return true;
            break;
        case tk::wm::EraseBkgnd:
            if (Background && !Background->Empty()) {
                result = 1;
                return true;
            }
            break;
        default:
            break;
        }
    }
    return TNDWin::DoMessage(msg, result);
}

bool TNDMainForm::DoClose(bool ordinary) {
    if (ordinary && ReadInt(CloseQueryLink) != 0)
        return true;
    // Windows this one owns close without asking their own query.
    for (tk::Control* child : Control->Children())
        if (child->GetKind() == tk::Kind::Window && child->Alive())
            child->Send(tk::wm::Close, 0, 1);
    bool consumed = false;
    if (OwnsApplication) {
        FireNull(CloseEvent);
    } else {
        tk::Window* window = WindowControl();
        if (window->IsModal())
            window->SetModalResult(-1);
        else
            window->SetVisible(false);
        consumed = true;
    }
    if (PositionHook)
        PositionHook(1);
    return consumed;
}

bool TNDMainForm::DoShutdownQuery() {
    FireNull(ShutdownQueryEvent);
    return ReadInt(ShutdownQueryLink) == 0;
}

void TNDMainForm::NoPosition(std::uint8_t) {}
