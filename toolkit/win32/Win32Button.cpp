// The push button: the system class "BUTTON"; a click comes as BN_CLICKED
// from the mouse and from Space alike.
// https://learn.microsoft.com/en-us/windows/win32/controls/buttons
#include "toolkit/win32/Win32Control.h"

namespace tk::win32 {

namespace {

// A click reaches the parent as WM_COMMAND; Process there finds this object through the child's
// window and calls Command, which fires the click handler. Enter takes the other way, through
// ClickButton and Press, with no native message.
class Win32Button final : public Win32Control<Button> {
  public:
    Win32Button(Win32Backend& b, Control& parent, const Text& caption)
        : Win32Control<Button>(b, &parent) {
        CreateNative(L"BUTTON", caption,
                     WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_CENTER, 0, 0, 0, 64,
                     22, dynamic_cast<NativeBase&>(parent).hwnd, true);
        // CtlColor fills the background with this colour, so the button starts out matching its
        // parent.
        color_ = parent.GetColor();
    }

    // Turning one on first turns its sibling buttons off; those nested calls pass false and so go
    // no deeper.
    void SetDefault(bool on) override {
        // A window has at most one default button.
        if (on)
            if (ControlTree* t = ControlTree::Of(parent_))
                for (Control* c : t->children)
                    if (c != this && c->GetKind() == Kind::Button)
                        static_cast<Button*>(c)->SetDefault(false);
        default_ = on;
        if (auto* w = core::WindowMemory::Of(parent_))
            w->SetDefaultButton(*this, on);
        if (!hwnd)
            return;
        DWORD style = StyleWord();
        // The kind sits in the low word, so ApplyStyles recomputes no frame and a held button
        // stays held.
        style = on ? (style | BS_DEFPUSHBUTTON) : (style & ~static_cast<DWORD>(BS_DEFPUSHBUTTON));
        ApplyStyles(style, ExStyleWord());
    }
    bool IsDefault() const override { return default_; }

    void Command(WORD code) override {
        if (code == BN_CLICKED)
            Fire(onClick_);
    }

    void Press() { Fire(onClick_); }

  private:
    bool default_ = false;
};

} // namespace

Button* MakeWin32Button(Win32Backend& b, Control& parent, const Text& caption) {
    auto btn = std::make_unique<Win32Button>(b, parent, caption);
    Button* raw = btn.get();
    // The backend owns the button from here on; the caller's pointer does not.
    b.Adopt(std::move(btn));
    return raw;
}

void ClickButton(Control& button) {
    // Any other kind of control is ignored.
    if (auto* b = dynamic_cast<Win32Button*>(&button))
        b->Press();
}

} // namespace tk::win32
