// TNDHintManager: tools, tip windows and the pointer watching that decides
// when a tip appears and goes.
#include "controls/ndHintManager.h"

TNDHintManager* DefaultHintManager = nullptr;

namespace {

// Tips appear below the pointer's hot spot, clear of a standard arrow cursor.
constexpr std::int32_t kTipBelowPointer = 20;

} // namespace

// What the tip of one tool does with the pointer over its control: the
// control's mouse notifications reach it before the control's own handlers,
// as a platform tooltip that watches its tool's window. It outlives the tool
// (the control keeps the handlers that point at it), so RemoveTool only
// switches it off.
struct THintTool::TWatch {
    THintTool* Tool = nullptr; // none once the tool was removed
    bool Automatic = true;     // false for tracking tips, shown by TrackShow only
    bool Inside = false;
    std::int32_t InitialDelay = 0;
    std::int32_t AutoPopDelay = 0;
    std::unique_ptr<tk::Timer> ShowTimer;
    std::unique_ptr<tk::Timer> PopTimer;

    bool Watching() const { return Tool && Automatic && Tool->Tip; }

    void Entered() {
        if (!Watching())
            return;
        Inside = true;
        ArmShow();
    }
    void Moved() {
        if (!Watching())
            return;
        Inside = true;
        // The pointer must rest: each move before the tip is up starts over.
        if (!Tool->Tip->Visible())
            ArmShow();
    }
    void Left() {
        Inside = false;
        Dismiss();
    }
    void Pressed() { Dismiss(); }

    void ArmShow() {
        if (ShowTimer)
            ShowTimer->Start(InitialDelay, false, [this] { ShowNow(); });
    }
    void ShowNow() {
        if (!Watching() || !Inside || Tool->Text.empty())
            return;
        std::int32_t x = 0, y = 0;
        tk::CreateBackend().PointerPosition(x, y);
        Tool->Tip->SetText(Tool->Text.str());
        Tool->Tip->ShowAt(x, y + kTipBelowPointer);
        if (PopTimer)
            PopTimer->Start(AutoPopDelay, false, [this] { Dismiss(); });
    }
    void Dismiss() {
        if (ShowTimer)
            ShowTimer->Stop();
        if (PopTimer)
            PopTimer->Stop();
        if (Tool && Automatic && Tool->Tip)
            Tool->Tip->Hide();
    }
};

THintTool::THintTool() = default;
THintTool::~THintTool() = default;

// ---------------------------------------------------------------------------

TNDHintManager::TNDHintManager() : Ops(new THintOpsRec) {
    Ops->AddTool = BindMethod<&TNDHintManager::AddTool>(*this);
    Ops->RemoveTool = BindMethod<&TNDHintManager::RemoveTool>(*this);
    Ops->SetTipText = BindMethod<&TNDHintManager::SetTipText>(*this);
    Ops->SetTipTitle = BindMethod<&TNDHintManager::SetTipTitle>(*this);
    Ops->TrackShow = BindMethod<&TNDHintManager::TrackShow>(*this);
    Ops->TrackHide = BindMethod<&TNDHintManager::TrackHide>(*this);
    Ops->TrackMove = BindMethod<&TNDHintManager::TrackMove>(*this);
}

TNDHintManager::~TNDHintManager() {
    delete Ops;
}

void SetHintDefaults(TNDHintManager& manager) {
    MakeFontRec("Tahoma", 8, 0, manager.Font, 1, manager.Font.Color);
    manager.PlainStyle = 1;
    manager.InitialDelay = 500;
    manager.AutoPopDelay = 5000;
    manager.Tracking = 0;
    manager.TipMargin = 0;
    manager.BackColor = tk::sys::InfoBk;
    manager.Font.Color = tk::sys::InfoText;
}

THintTool* TNDHintManager::AddTool(tk::Handle window) {
    tk::Backend& toolkit = tk::CreateBackend();
    auto* tool = new THintTool;
    tool->Flags = kToolIdIsWindow | kToolSubclass | kToolTransparent;
    tool->Window = window;
    tool->Id = window;

    tool->Tip = toolkit.NewTipWindow();
    if (tool->Tip) {
        tk::FontSpec font;
        font.name = Font.Name.str();
        font.height = PointsToHeight(Font.Size);
        font.style = Font.Style;
        font.color = toolkit.ResolveColor(Font.Color);
        font.charset = Font.Charset;
        tool->Tip->SetFont(font);
        tool->Tip->SetColors(toolkit.ResolveColor(Font.Color), toolkit.ResolveColor(BackColor));
        tool->Tip->SetMaxWidth(MaxTipWidth);
        tool->Tip->SetMargin(TipMargin);
    }

    auto watch = std::make_shared<THintTool::TWatch>();
    watch->Tool = tool;
    watch->Automatic = Tracking == 0;
    watch->InitialDelay = InitialDelay;
    watch->AutoPopDelay = AutoPopDelay;
    watch->ShowTimer = toolkit.NewTimer();
    watch->PopTimer = toolkit.NewTimer();
    tool->Watch = watch;

    // Watch the control's pointer ahead of its own handlers, which keep running.
    if (tk::Control* control = toolkit.FromHandle(window)) {
        tk::Notify enter = control->OnMouseEnter();
        control->SetOnMouseEnter([watch, enter](tk::Control& c) {
            watch->Entered();
            if (enter)
                enter(c);
        });
        tk::Notify leave = control->OnMouseLeave();
        control->SetOnMouseLeave([watch, leave](tk::Control& c) {
            watch->Left();
            if (leave)
                leave(c);
        });
        tk::MouseHandler move = control->OnMouseMove();
        control->SetOnMouseMove([watch, move](tk::Control& c, const tk::MouseData& m) {
            watch->Moved();
            if (move)
                move(c, m);
        });
        tk::MouseHandler down = control->OnMouseDown();
        control->SetOnMouseDown([watch, down](tk::Control& c, const tk::MouseData& m) {
            watch->Pressed();
            if (down)
                down(c, m);
        });
    }
    return tool;
}

void TNDHintManager::RemoveTool(THintTool* tool) {
    if (!tool)
        return;
    if (tool->Watch) {
        tool->Watch->Tool = nullptr;
        tool->Watch->ShowTimer.reset();
        tool->Watch->PopTimer.reset();
    }
    if (tool->Tip)
        tool->Tip->Hide();
    delete tool;
}

void TNDHintManager::SetTipText(THintTool* tool, const TStr& text) {
    if (!tool)
        return;
    tool->Text = text;
    if (tool->Tip)
        tool->Tip->SetText(text.str());
}

void TNDHintManager::SetTipTitle(THintTool* tool, std::int32_t icon, const TStr& title) {
    if (!tool)
        return;
    tool->TitleIcon = icon;
    tool->Title = title;
}

void TNDHintManager::TrackShow(THintTool* tool) {
    if (!Tracking || !tool || !tool->Tip)
        return;
    tool->Tip->SetText(tool->Text.str());
    tool->Tip->ShowAt(tool->TrackX, tool->TrackY);
}

void TNDHintManager::TrackHide(THintTool* tool) {
    if (!Tracking || !tool || !tool->Tip)
        return;
    tool->Tip->Hide();
}

void TNDHintManager::TrackMove(THintTool* tool, std::int16_t x, std::int16_t y) {
    if (!Tracking || !tool || !tool->Tip)
        return;
    tool->TrackX = x;
    tool->TrackY = y;
    if (tool->Tip->Visible())
        tool->Tip->ShowAt(x, y);
}
