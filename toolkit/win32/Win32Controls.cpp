// The child controls: the system classes "EDIT", "STATIC" and "BUTTON",
// whose own procedures do the editing, drawing and clicking, and the paint
// box of our own class, painted wholly by the model's paint.
// https://learn.microsoft.com/en-us/windows/win32/controls/individual-control-info
#include "toolkit/win32/Win32Peer.h"

#include <utility>

namespace tk::win32 {

namespace {

// The edit's and the static's alignment bits are the same: left 0, centre 1, right 2.
DWORD AlignBits(TextAlign a) {
    return a == TextAlign::Right ? ES_RIGHT : a == TextAlign::Center ? ES_CENTER : ES_LEFT;
}

// The single-line edit box. Its text, caret and selection are the native
// control's; the model reads them back.
class EditPeer final : public NativePeer {
  public:
    using NativePeer::NativePeer;

    Text ReadText() const override { return hwnd_ ? WindowText(hwnd_) : Text(); }
    void Selection(std::int32_t& start, std::int32_t& end) const override {
        DWORD s = 0, e = 0;
        if (hwnd_)
            SendMessageW(hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&s),
                         reinterpret_cast<LPARAM>(&e));
        start = static_cast<std::int32_t>(s);
        end = static_cast<std::int32_t>(e);
    }
    void SetSelection(std::int32_t start, std::int32_t end) override {
        if (hwnd_)
            SendMessageW(hwnd_, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
    }
    void ReplaceSelection(const Text& text) override {
        const std::wstring w = Wide(text);
        if (hwnd_)
            SendMessageW(hwnd_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(w.c_str()));
    }

  protected:
    DWORD ClassBits(DWORD& mask) const override {
        mask = ES_CENTER | ES_RIGHT | ES_AUTOHSCROLL | ES_AUTOVSCROLL | NativeOwned();
        return ES_AUTOHSCROLL | ES_AUTOVSCROLL | AlignBits(S().align);
    }
    DWORD NativeOwned() const override {
        if (hwnd_)
            return ES_PASSWORD | ES_READONLY;
        // At creation: as the state asks.
        return (S().passwordChar ? ES_PASSWORD : 0u) | (S().readOnly ? ES_READONLY : 0u);
    }
    void ApplyKind(std::uint32_t a) override {
        if (!(a & peer::aspect::EditFlags))
            return;
        SendMessageW(hwnd_, EM_SETLIMITTEXT, static_cast<WPARAM>(std::max(0, S().maxLength)), 0);
        const DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_STYLE));
        if (((style & ES_READONLY) != 0) != S().readOnly)
            SendMessageW(hwnd_, EM_SETREADONLY, S().readOnly, 0);
        const WPARAM want =
            S().passwordChar ? Cp1251ToUnicode(static_cast<unsigned char>(S().passwordChar)) : 0;
        const WPARAM now = (style & ES_PASSWORD)
                               ? static_cast<WPARAM>(SendMessageW(hwnd_, EM_GETPASSWORDCHAR, 0, 0))
                               : 0;
        if (want != now)
            SendMessageW(hwnd_, EM_SETPASSWORDCHAR, want, 0);
    }

    // A typed character: Wine's edit control reports a change for a character
    // that a full box dropped, though the text stayed as it was.
    bool Process(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override {
        if (msg != WM_CHAR || typing_)
            return false;
        Frame& f = Here();
        typedInto_ = ReadText();
        typing_ = true;
        result = Common(msg, wp, lp);
        if (!Lost(f))
            typing_ = false;
        return true;
    }
    void Command(WORD code) override {
        if (code != EN_CHANGE || Applying())
            return;
        if (typing_ && ReadText() == typedInto_)
            return;
        Ev().TextEdited();
    }

  private:
    bool typing_ = false; // inside the handling of a typed character
    Text typedInto_;      // the text before it
};

// Static text with click notification (STN_CLICKED, the common click) and
// no prefix processing. Until the model wraps long texts, a caption does not wrap.
class LabelPeer final : public NativePeer {
  public:
    using NativePeer::NativePeer;

  protected:
    DWORD ClassBits(DWORD& mask) const override {
        mask = SS_TYPEMASK | SS_NOTIFY | SS_NOPREFIX;
        return SS_NOTIFY | SS_NOPREFIX |
               (S().wordWrap ? AlignBits(S().align) : static_cast<DWORD>(SS_LEFTNOWORDWRAP));
    }
};

// The push button; a click comes as BN_CLICKED from the mouse and from Space alike.
class ButtonPeer final : public NativePeer {
  public:
    using NativePeer::NativePeer;

  protected:
    DWORD ClassBits(DWORD& mask) const override {
        mask = BS_TYPEMASK | BS_CENTER;
        return (S().isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | BS_CENTER;
    }
};

// The paint box: a press released inside is a click.
class PaintBoxPeer final : public NativePeer {
  public:
    using NativePeer::NativePeer;

  protected:
    bool Process(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override {
        switch (msg) {
        case WM_LBUTTONDOWN:
            pressed_ = true;
            return false;
        case WM_LBUTTONUP: {
            Frame& f = Here();
            const bool click = std::exchange(pressed_, false);
            result = Common(msg, wp, lp);
            if (click && !Lost(f))
                Ev().Clicked();
            return true;
        }
        default:
            return false;
        }
    }

  private:
    bool pressed_ = false;
};

} // namespace

std::unique_ptr<peer::ControlPeer> Win32Platform::NewPeer(const peer::PeerInit& init) {
    switch (init.kind) {
    case Kind::Window:
        return MakeWindowPeer(init);
    case Kind::Edit:
        return NativePeer::Make<EditPeer>(init, L"EDIT");
    case Kind::Label:
        return NativePeer::Make<LabelPeer>(init, L"STATIC");
    case Kind::Button:
        return NativePeer::Make<ButtonPeer>(init, L"BUTTON");
    case Kind::PaintBox:
        return NativePeer::Make<PaintBoxPeer>(init, kPaintBoxClass);
    }
    return nullptr;
}

} // namespace tk::win32
