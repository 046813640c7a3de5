// The single-line edit box: the system class "EDIT".
// https://learn.microsoft.com/en-us/windows/win32/controls/edit-controls
#include "toolkit/win32/Win32Control.h"

namespace tk::win32 {

namespace {

class Win32Edit final : public Win32Control<Edit> {
  public:
    Win32Edit(Win32Backend& b, Control& parent, bool password, bool readOnly)
        : Win32Control<Edit>(b, &parent) {
        DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | ES_AUTOVSCROLL;
        if (password)
            style |= ES_PASSWORD;
        if (readOnly)
            style |= ES_READONLY;
        CreateNative(L"EDIT", Text(), style, WS_EX_CLIENTEDGE, 0, 0, 100, 22,
                     dynamic_cast<NativeBase&>(parent).hwnd, true);
        color_ = sys::Window;
        // With ES_PASSWORD the system picks the mask character itself, so it is read back for
        // PasswordChar() to report; zero means the text is shown plainly.
        if (hwnd)
            passwordChar_ = static_cast<char>(UnicodeToCp1251(
                static_cast<char32_t>(SendMessageW(hwnd, EM_GETPASSWORDCHAR, 0, 0))));
    }

    void SetTextAlign(TextAlign align) override {
        align_ = align;
        if (!hwnd)
            return;
        DWORD style = StyleWord();
        // ES_LEFT is zero, so left alignment is simply the absence of the other two bits; both
        // must be cleared before the new one is set.
        style &= ~static_cast<DWORD>(ES_LEFT | ES_CENTER | ES_RIGHT);
        style |= align == TextAlign::Right    ? ES_RIGHT
                 : align == TextAlign::Center ? ES_CENTER
                                              : ES_LEFT;
        ApplyStyles(style, ExStyleWord());
    }
    TextAlign GetTextAlign() const override { return align_; }

    std::int32_t SelStart() const override {
        if (!hwnd)
            return 0;
        const auto sel = static_cast<DWORD>(SendMessageW(hwnd, EM_GETSEL, 0, 0));
        return static_cast<std::int16_t>(LOWORD(sel));
    }
    std::int32_t SelLength() const override {
        if (!hwnd)
            return 0;
        // The pointer form of EM_GETSEL fills in both ends; the end is exclusive, so 2 and 5 give
        // a length of 3.
        DWORD start = 0, end = 0;
        SendMessageW(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        return static_cast<std::int32_t>(end) - static_cast<std::int32_t>(start);
    }
    // The message wants an end, not a length: start 2 and length 3 send 2 and 5. Length 0 just
    // places the caret.
    void SetSelection(std::int32_t start, std::int32_t length) override {
        if (hwnd)
            SendMessageW(hwnd, EM_SETSEL, static_cast<WPARAM>(start),
                         static_cast<LPARAM>(start + length));
    }
    void SetMaxLength(std::int32_t length) override {
        maxLength_ = length;
        // Zero makes the control use its own largest limit, so negative lengths are sent as zero
        // too; MaxLength() still returns the value as given.
        if (hwnd)
            SendMessageW(hwnd, EM_SETLIMITTEXT, static_cast<WPARAM>(length > 0 ? length : 0), 0);
    }
    std::int32_t MaxLength() const override { return maxLength_; }
    void SetPasswordChar(char ch) override {
        passwordChar_ = ch;
        if (!hwnd)
            return;
        // Without the unsigned cast a character above 127 would turn negative where char is
        // signed. Zero removes the mask.
        const WPARAM wc = ch ? Cp1251ToUnicode(static_cast<unsigned char>(ch)) : 0;
        SendMessageW(hwnd, EM_SETPASSWORDCHAR, wc, 0);
        SyncStyles();
        Invalidate();
    }
    char PasswordChar() const override { return passwordChar_; }
    void SetReadOnly(bool on) override {
        if (hwnd)
            SendMessageW(hwnd, EM_SETREADONLY, on, 0);
        // EM_SETREADONLY changes ES_READONLY in the window itself, and ReadOnly() answers from the
        // style word, not from a member.
        SyncStyles();
    }
    bool ReadOnly() const override { return hwnd && (StyleWord() & ES_READONLY) != 0; }
    void SetOnChange(Notify h) noexcept override { onChange_ = std::move(h); }

    void Command(WORD code) override {
        // Wine's edit control reports a change for a character that a full box
        // dropped; the text stayed as it was, so the program hears nothing.
        if (code == EN_CHANGE && !(typing_ && GetText() == typedInto_))
            Fire(onChange_);
    }

    // The program's own text always notifies, also from a typed character's handler.
    void SetText(const Text& text) override {
        const bool typing = std::exchange(typing_, false);
        Win32Control<Edit>::SetText(text);
        typing_ = typing;
    }

  protected:
    LRESULT Process(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg != WM_CHAR)
            return Win32Control<Edit>::Process(msg, wp, lp);
        const bool outer = !typing_;
        if (outer) {
            typedInto_ = GetText();
            typing_ = true;
        }
        struct Done {
            bool& typing;
            bool outer;
            ~Done() {
                if (outer)
                    typing = false;
            }
        } done{typing_, outer};
        return Win32Control<Edit>::Process(msg, wp, lp);
    }

  private:
    Notify onChange_;
    bool typing_ = false; // inside the handling of a typed character
    Text typedInto_;      // the text before it
    TextAlign align_ = TextAlign::Left;
    std::int32_t maxLength_ = 0;
    char passwordChar_ = 0;
};

} // namespace

Edit* MakeWin32Edit(Win32Backend& b, Control& parent, bool password, bool readOnly) {
    auto e = std::make_unique<Win32Edit>(b, parent, password, readOnly);
    // Taken before the move, which leaves e empty; the caller gets a pointer it must not delete.
    Edit* raw = e.get();
    b.Adopt(std::move(e));
    return raw;
}

} // namespace tk::win32
