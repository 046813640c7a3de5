// Static text: the system class "STATIC", with click notification and no
// prefix processing, sized to its text when asked.
// https://learn.microsoft.com/en-us/windows/win32/controls/static-controls
#include "toolkit/win32/Win32Control.h"

#include <cwchar>

namespace tk::win32 {

namespace {

class Win32Label final : public Win32Control<Label> {
  public:
    Win32Label(Win32Backend& b, Control& parent, const Text& text)
        : Win32Control<Label>(b, &parent) {
        CreateNative(L"STATIC", text,
                     WS_CHILD | WS_VISIBLE | SS_NOTIFY | SS_NOPREFIX | SS_LEFTNOWORDWRAP, 0, 0, 0,
                     64, 22, dynamic_cast<NativeBase&>(parent).hwnd, true);
        color_ = parent.GetColor();
        if (hwnd)
            KeepText(Wide(text));
    }

    void SetTextAlign(TextAlign align) override {
        align_ = align;
        if (!hwnd)
            return;
        // The alignment replaces the no-word-wrap type: long texts now wrap.
        DWORD style = StyleWord() & ~static_cast<DWORD>(SS_TYPEMASK);
        style |= align == TextAlign::Right    ? SS_RIGHT
                 : align == TextAlign::Center ? SS_CENTER
                                              : SS_LEFT;
        ApplyStyles(style, ExStyleWord());
    }
    TextAlign GetTextAlign() const override { return align_; }
    void SetAutoSize(bool on) override {
        autoSize_ = on;
        Fit();
    }
    bool AutoSize() const override { return autoSize_; }

    void SetText(const Text& text) override {
        if (!hwnd)
            return;
        const std::wstring w = Wide(text);
        settingText_ = true;
        textReached_ = false;
        b_.Sync([&] {
            struct Done {
                bool& flag;
                ~Done() { flag = false; }
            } done{settingText_};
            SetWindowTextW(hwnd, w.c_str());
        });
        // Kept so that fitting the label asks the window nothing; unknown
        // when a handler took the message before the window saw it.
        KeepText(w);
        textKnown_ = textReached_;
        Fit();
    }
    Text GetText() const override {
        if (textKnown_ && hwnd)
            return text_;
        return Win32Control<Label>::GetText();
    }

    void Command(WORD code) override {
        if (code == STN_CLICKED)
            Fire(onClick_);
    }

  protected:
    void FontChanged() override { Fit(); }
    LRESULT Process(UINT msg, WPARAM wp, LPARAM lp) override {
        // A text set by a message of the program's own: asked again next time.
        if (msg == WM_SETTEXT) {
            textKnown_ = false;
            textReached_ = settingText_;
        }
        return Win32Control<Label>::Process(msg, wp, lp);
    }

  private:
    // The caption as the native window gives it back: up to a NUL.
    void KeepText(const std::wstring& w) {
        text_ = Narrow(w.c_str(), std::wcslen(w.c_str()));
        textKnown_ = true;
    }

    // One line of the caption in the label's font, plus one pixel each way.
    void Fit() {
        if (!autoSize_ || !hwnd)
            return;
        const core::LabelFit fit = core::FitLabel(
            GetText(), font_, dock_, [this](const Text& t, std::int32_t& w, std::int32_t& h) {
                const std::wstring wide = Wide(t);
                SIZE size{0, 0};
                HDC dc = b_.MeasureDC();
                HGDIOBJ old = SelectObject(dc, hfont_ ? static_cast<HGDIOBJ>(hfont_)
                                                      : GetStockObject(SYSTEM_FONT));
                GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
                SelectObject(dc, old);
                w = size.cx;
                h = size.cy;
            });
        const Rect r = Bounds();
        SetSize(fit.width ? fit.width : r.Width(), fit.height ? fit.height : r.Height());
    }

    TextAlign align_ = TextAlign::Left;
    bool autoSize_ = false;
    Text text_;
    bool textKnown_ = false;
    bool settingText_ = false;
    bool textReached_ = false;
};

} // namespace

Label* MakeWin32Label(Win32Backend& b, Control& parent, const Text& text) {
    auto l = std::make_unique<Win32Label>(b, parent, text);
    Label* raw = l.get();
    b.Adopt(std::move(l));
    return raw;
}

} // namespace tk::win32
