/*
 * Builds the calculator's window and its calculation nodes as one owned set of objects. The main
 * window comes first, because the control makers pass its native control as the parent. Those
 * makers share one path: look up the layout entry by name, construct through Make, fill in the
 * properties and call Init last. Wire then hands the finished boxes, button, hub and nodes to the
 * rectifier network, so that a click can carry the input texts through to the output boxes. The
 * public member pointers only borrow; the owned list decides how long everything lives.
 */
#include "app/ndMainForm_1237C90.h"

#include "app/Layout.h"
#include "app/ResourceImages.h"
#include "calc/RectifierNet.h"
#include "err/err.h"

#include <type_traits>
#include <utility>

TClassMainForm_1237C90* SchemeInstance = nullptr;

namespace {

// A name missing from the layout table is reported with the name itself as the assertion text, so
// the makers use the returned reference without a check of their own.
const TLayoutEntry& LayoutOf(const char* name) {
    const TLayoutEntry* entry = FindLayoutEntry(name);
    if (!entry)
        AssertFailed(name, __FILE__, __LINE__);
    return *entry;
}

TFontRec LayoutFont(const TLayoutFont& f) {
    TFontRec font;
    MakeFontRec(TStr(f.Name), f.Size, 0, font, f.Charset, 0);
    return font;
}

// What every control of the window shares, and its place and font.
void SetCommon(TNDWin& control, const TLayoutEntry& e) {
    control.Left = e.Left;
    control.Top = e.Top;
    control.Width = e.Width;
    control.Height = e.Height;
    control.Align = 0;
    control.TabOrder = 0;
    control.Font = LayoutFont(e.Font);
    control.ParentFont = 0;
    control.Visible = 1;
    control.Enabled = 1;
    control.Cursor = 0;
    control.ParentKeyPreview = 1;
    control.Hint = TStr();
    control.TagText = TStr();
}

} // namespace

// The returned raw pointer stays good when the list moves its entries, since the object itself
// sits on the heap. The windowed pointer is settled at compile time: a TNDMath or TNDHub does not
// convert to TNDWin, so the assignment must not even be compiled for them.
template <class T, class... A> T* TClassMainForm_1237C90::Make(const char* name, A&&... args) {
    auto object = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = object.get();
    TNDWin* windowed = nullptr;
    if constexpr (std::is_base_of_v<TNDWin, T>)
        windowed = raw;
    owned_.push_back({name, std::move(object), windowed});
    return raw;
}

TClassMainForm_1237C90::TClassMainForm_1237C90() {
    SchemeInstance = this;
    // Room for 1 window, 8 nodes, 8 edits, 1 button, 1 hub, 18 labels and 1 picture, 38 in all.
    // This is only capacity: one more component would still work, at the cost of a reallocation.
    owned_.reserve(38);

    SetUpMainForm();
    Math1 = MakeMath("Math1", 1);
    Math2 = MakeMath("Math2", 2);
    Math3 = MakeMath("Math3", 3);
    // Tab follows creation order, and SetCommon gives every control the same TabOrder of 0, so
    // moving these lines changes what the user meets: ripple, frequency, current, voltage, then
    // the button.
    EditRipple = MakeEdit("EditRipple");
    EditFrequency = MakeEdit("EditFrequency");
    EditCurrent = MakeEdit("EditCurrent");
    EditVoltage = MakeEdit("EditVoltage");
    Math4 = MakeMath("Math4", 4);
    ButtonCalc = MakeButton("ButtonCalc");
    Hub = Make<TNDHub>("Hub");
    SetUpRectifierHub(*Hub);
    EditCapacitance = MakeEdit("EditCapacitance");
    Math5 = MakeMath("Math5", 5);
    Math6 = MakeMath("Math6", 6);
    Math7 = MakeMath("Math7", 7);
    Math8 = MakeMath("Math8", 8);
    EditDiodeCurrent = MakeEdit("EditDiodeCurrent");
    EditDiodeVoltage = MakeEdit("EditDiodeVoltage");
    EditCapacitorVoltage = MakeEdit("EditCapacitorVoltage");
    LabelVoltage = MakeLabel("LabelVoltage");
    LabelRipple = MakeLabel("LabelRipple");
    LabelFrequency = MakeLabel("LabelFrequency");
    LabelCurrent = MakeLabel("LabelCurrent");
    UnitVoltage = MakeLabel("UnitVoltage");
    UnitRipple = MakeLabel("UnitRipple");
    UnitFrequency = MakeLabel("UnitFrequency");
    UnitCurrent = MakeLabel("UnitCurrent");
    UnitCapacitorVoltage = MakeLabel("UnitCapacitorVoltage");
    UnitDiodeCurrent = MakeLabel("UnitDiodeCurrent");
    UnitDiodeVoltage = MakeLabel("UnitDiodeVoltage");
    UnitCapacitance = MakeLabel("UnitCapacitance");
    LabelCapacitorVoltage = MakeLabel("LabelCapacitorVoltage");
    LabelDiodeCurrent = MakeLabel("LabelDiodeCurrent");
    LabelDiodeVoltage = MakeLabel("LabelDiodeVoltage");
    LabelCapacitance = MakeLabel("LabelCapacitance");
    Schematic = MakePicture("Schematic");
    LabelTitle = MakeLabel("LabelTitle");
    LabelCredit = MakeLabel("LabelCredit");

    // Wire dereferences the edits and the button, so it has to come after all of them are made.
    Wire();
    Finish();
}

// The explicit loop is needed because a vector's own destructor does not promise to destroy from
// the back.
TClassMainForm_1237C90::~TClassMainForm_1237C90() {
    // Reverse order of creation: the controls go before the window they sit on.
    while (!owned_.empty())
        owned_.pop_back();
    // Clears the global only while it still points here, so destroying one scheme cannot wipe out
    // the registration of another.
    if (SchemeInstance == this)
        SchemeInstance = nullptr;
}

// The list holds borrowed pointers, valid only while the scheme exists.
std::vector<TClassMainForm_1237C90::TComponentRef> TClassMainForm_1237C90::Components() const {
    std::vector<TComponentRef> list;
    list.reserve(owned_.size());
    for (const TOwned& o : owned_)
        list.push_back({o.Name, o.Object.get()});
    return list;
}

// Compares the characters of the names, not their addresses. Components without a window are
// passed over, so "Math1" gives nullptr although it exists.
TNDWin* TClassMainForm_1237C90::FindWindowed(std::string_view name) const {
    for (const TOwned& o : owned_)
        if (o.Windowed && name == o.Name)
            return o.Windowed;
    return nullptr;
}

void TClassMainForm_1237C90::SetUpMainForm() {
    // The nullptr passes through Make with its own type and still converts to the parent pointer;
    // a literal 0 would arrive as an int and fail to compile.
    MainForm = Make<TNDMainForm>("MainForm", nullptr);
    TNDMainForm& f = *MainForm;
    f.Left = kMainFormLeft;
    f.Top = kMainFormTop;
    f.Width = kMainFormWidth;
    f.Height = kMainFormHeight;
    f.Align = 0;
    f.Color = tk::sys::BtnFace;
    f.Font = LayoutFont({"MS Sans Serif", 8, 1});
    f.ParentFont = 0;
    f.Visible = 1;
    f.Enabled = 1;
    f.Cursor = 0;
    f.ParentKeyPreview = 1;
    f.TabOrder = 0;
    f.Ctl3D = 1;
    f.FrameStyle = 2;
    f.TagText = TStr();
    f.Hint = TStr();
    f.AlphaBlend = 255;
    f.SetCaption(TStr(kMainFormCaption));
    f.SetBorderStyle(3);
    f.WindowState = 0;
    f.SetIcon(LoadIconResource(kMainFormIcon));
    f.SetNoTaskbarButton(false);
    f.DragByClient = 0;
    f.PositionKey = TStr();
    f.MouseCapture = 0;
    f.ClientSize = 0;
    f.PositionHook = BindMethod<&TNDMainForm::NoPosition>(f);
    f.AnchorOffsetX = 0;
    f.AnchorOffsetY = 0;
    f.Init();
}

// The number picks the node's set-up and must agree with its place in the array built by Wire:
// number 4 belongs at index 3.
TNDMath* TClassMainForm_1237C90::MakeMath(const char* name, int number) {
    TNDMath* node = Make<TNDMath>(name);
    SetUpRectifierNode(*node, number);
    return node;
}

// Input and output boxes are set up alike, and none is read-only; only Wire gives them their
// different roles. The layout text goes into TagText, while Text starts empty.
TNDEdit* TClassMainForm_1237C90::MakeEdit(const char* name) {
    const TLayoutEntry& e = LayoutOf(name);
    TNDEdit* edit = Make<TNDEdit>(name, MainForm->Control);
    SetCommon(*edit, e);
    edit->Color = tk::sys::Window;
    edit->Ctl3D = 0;
    edit->FrameStyle = 0;
    edit->TagText = TStr(e.Text);
    edit->Text = TStr();
    edit->Alignment = 0;
    edit->Password = 0;
    edit->ReadOnly = 0;
    edit->MaxLength = 0;
    edit->ClearOnEnter = 1;
    edit->TextGetter = BindMethod<&TNDEdit::ReadText>(*edit);
    edit->Init();
    return edit;
}

TNDButton* TClassMainForm_1237C90::MakeButton(const char* name) {
    const TLayoutEntry& e = LayoutOf(name);
    TNDButton* button = Make<TNDButton>(name, MainForm->Control);
    SetCommon(*button, e);
    // Color stays as the constructor took it from the window: button face.
    button->Ctl3D = 1;
    button->FrameStyle = 0;
    button->Caption = TStr(e.Text);
    button->Flat = 0;
    button->DefaultButton = 0;
    button->Init();
    return button;
}

TNDLabel* TClassMainForm_1237C90::MakeLabel(const char* name) {
    const TLayoutEntry& e = LayoutOf(name);
    TNDLabel* label = Make<TNDLabel>(name, MainForm->Control);
    SetCommon(*label, e);
    label->Color = tk::sys::BtnFace;
    label->Ctl3D = 1;
    label->FrameStyle = 0;
    label->Transparent = 0;
    label->Caption = TStr(e.Text);
    label->SetAutoSize(true);
    label->SetAlignment(0);
    label->HoverColor = 0;
    label->HoverUnderline = 0;
    label->ClickSendsText = 0;
    label->Init();
    return label;
}

TNDImage* TClassMainForm_1237C90::MakePicture(const char* name) {
    const TLayoutEntry& e = LayoutOf(name);
    TNDImage* picture = Make<TNDImage>(name, MainForm->Control);
    SetCommon(*picture, e);
    picture->Color = tk::sys::BtnFace;
    picture->Ctl3D = 1;
    picture->FrameStyle = 0;
    picture->AutoSize = 0;
    picture->PaintRoutine = BindMethod<&TNDImage::DrawFitted>(*picture);
    // For a picture the layout entry's Text is the name of a bitmap resource, not a caption.
    picture->SetBitmapHandle(LoadBitmapResource(e.Text));
    picture->SetSmoothStretch(true);
    picture->MouseCapture = 0;
    picture->Init();
    return picture;
}

void TClassMainForm_1237C90::Wire() {
    TRectifierParts parts;
    parts.Hub = Hub;
    // Position carries meaning here: index 0 is node 1 and index 7 is node 8, whatever order they
    // were created in.
    parts.Math = {Math1, Math2, Math3, Math4, Math5, Math6, Math7, Math8};
    // The four inputs are bound through TextVar, the four outputs below through SetText. Swapping
    // two boxes of the same kind would still compile but would feed or show the wrong quantity.
    parts.VoltageText = BindEntry<&TNDEdit::TextVar>(*EditVoltage);
    parts.RippleText = BindEntry<&TNDEdit::TextVar>(*EditRipple);
    parts.FrequencyText = BindEntry<&TNDEdit::TextVar>(*EditFrequency);
    parts.CurrentText = BindEntry<&TNDEdit::TextVar>(*EditCurrent);
    parts.DiodeVoltageSet = BindEntry<&TNDEdit::SetText>(*EditDiodeVoltage);
    parts.DiodeCurrentSet = BindEntry<&TNDEdit::SetText>(*EditDiodeCurrent);
    parts.CapacitanceSet = BindEntry<&TNDEdit::SetText>(*EditCapacitance);
    parts.CapacitorVoltageSet = BindEntry<&TNDEdit::SetText>(*EditCapacitorVoltage);
    // This is the address of the button's own event member, so the wiring acts on the button
    // itself and not on a copy.
    parts.ClickEvent = &ButtonCalc->ClickEvent;
    WireRectifierNet(parts);
}

void TClassMainForm_1237C90::Finish() {
    // No tooltip manager and no layout anywhere (every Hint is empty), the
    // main window first, then the controls in creation order.
    MainForm->AnchorProvider = {};
    for (const TOwned& o : owned_) {
        // The 8 nodes and the hub have no window, which leaves 29 of the 38 entries to handle.
        if (!o.Windowed)
            continue;
        o.Windowed->AttachHintManager(nullptr);
        o.Windowed->AttachLayout(nullptr);
    }
    MainForm->EnableTabNavigation();
}
