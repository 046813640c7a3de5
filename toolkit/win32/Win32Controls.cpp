// The child controls: the system classes "EDIT", "STATIC" and "BUTTON",
// whose own procedures do the editing, drawing and clicking, and the paint
// box of our own class, painted wholly by the model's paint.
// https://learn.microsoft.com/en-us/windows/win32/controls/individual-control-info
#include "toolkit/win32/Win32Peer.h"

#include <utility>

namespace tk::win32 {

namespace {

// The single-line edit box. Its text, caret and selection are the native
// control's; the model reads them back.
class EditPeer final : public NativePeer {
  public:
    explicit EditPeer(const peer::PeerInit& init) : NativePeer(init) {
        CreateNative(L"EDIT", true);
    }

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
        const TextAlign a = S().align;
        return ES_AUTOHSCROLL | ES_AUTOVSCROLL |
               (a == TextAlign::Right    ? ES_RIGHT
                : a == TextAlign::Center ? ES_CENTER
                                         : ES_LEFT);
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
        const bool readOnly = (GetWindowLongW(hwnd_, GWL_STYLE) & ES_READONLY) != 0;
        if (readOnly != S().readOnly)
            SendMessageW(hwnd_, EM_SETREADONLY, S().readOnly, 0);
        const WPARAM want =
            S().passwordChar ? Cp1251ToUnicode(static_cast<unsigned char>(S().passwordChar)) : 0;
        const bool masked = (GetWindowLongW(hwnd_, GWL_STYLE) & ES_PASSWORD) != 0;
        const WPARAM now =
            masked ? static_cast<WPARAM>(SendMessageW(hwnd_, EM_GETPASSWORDCHAR, 0, 0)) : 0;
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

// Static text with click notification and no prefix processing. Until an
// alignment is asked for, a long caption does not wrap.
class LabelPeer final : public NativePeer {
  public:
    explicit LabelPeer(const peer::PeerInit& init) : NativePeer(init) {
        CreateNative(L"STATIC", true);
    }

  protected:
    DWORD ClassBits(DWORD& mask) const override {
        aligned_ = aligned_ || S().align != TextAlign::Left;
        mask = SS_TYPEMASK | SS_NOTIFY | SS_NOPREFIX;
        const TextAlign al = S().align;
        const DWORD type = !aligned_                 ? SS_LEFTNOWORDWRAP
                           : al == TextAlign::Right  ? SS_RIGHT
                           : al == TextAlign::Center ? SS_CENTER
                                                     : SS_LEFT;
        return SS_NOTIFY | SS_NOPREFIX | type;
    }
    void Command(WORD code) override {
        if (code == STN_CLICKED)
            Ev().Clicked();
    }

  private:
    mutable bool aligned_ = false; // an alignment was asked for once
};

// The push button; a click comes as BN_CLICKED from the mouse and from Space alike.
class ButtonPeer final : public NativePeer {
  public:
    explicit ButtonPeer(const peer::PeerInit& init) : NativePeer(init) {
        CreateNative(L"BUTTON", true);
    }

  protected:
    DWORD ClassBits(DWORD& mask) const override {
        mask = BS_TYPEMASK | BS_CENTER;
        return (S().isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | BS_CENTER;
    }
    void Command(WORD code) override {
        if (code == BN_CLICKED)
            Ev().Clicked();
    }
};

// The paint box: a press released inside is a click.
class PaintBoxPeer final : public NativePeer {
  public:
    explicit PaintBoxPeer(const peer::PeerInit& init) : NativePeer(init) {
        CreateNative(kPaintBoxClass, false);
    }

  protected:
    bool Process(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override {
        switch (msg) {
        case WM_ERASEBKGND:
            result = 1; // the paint covers every pixel
            return true;
        case WM_PAINT:
            PaintNow();
            return true;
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

std::unique_ptr<NativePeer> MakeEditPeer(const peer::PeerInit& init) {
    return std::make_unique<EditPeer>(init);
}
std::unique_ptr<NativePeer> MakeLabelPeer(const peer::PeerInit& init) {
    return std::make_unique<LabelPeer>(init);
}
std::unique_ptr<NativePeer> MakeButtonPeer(const peer::PeerInit& init) {
    return std::make_unique<ButtonPeer>(init);
}
std::unique_ptr<NativePeer> MakePaintBoxPeer(const peer::PeerInit& init) {
    return std::make_unique<PaintBoxPeer>(init);
}

} // namespace tk::win32
