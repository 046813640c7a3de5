// Static text: the system class "STATIC", with click notification and no
// prefix processing, sized to its text when asked.
// https://learn.microsoft.com/en-us/windows/win32/controls/static-controls
#include "toolkit/win32/Win32Control.h"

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
    }

    void SetTextAlign(TextAlign align) override {
        align_ = align;
        if (!hwnd)
            return;
        // The alignment replaces the no-word-wrap type: long texts now wrap.
        DWORD style =
            static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)) & ~static_cast<DWORD>(SS_TYPEMASK);
        style |= align == TextAlign::Right    ? SS_RIGHT
                 : align == TextAlign::Center ? SS_CENTER
                                              : SS_LEFT;
        ApplyStyles(style, static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE)));
    }
    TextAlign GetTextAlign() const override { return align_; }
    void SetAutoSize(bool on) override {
        autoSize_ = on;
        Fit();
    }
    bool AutoSize() const override { return autoSize_; }

    void SetText(const Text& text) override {
        Win32Control<Label>::SetText(text);
        Fit();
    }

    void Command(WORD code) override {
        if (code == STN_CLICKED)
            Fire(onClick_);
    }

  protected:
    void FontChanged() override { Fit(); }

  private:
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
};

} // namespace

Label* MakeWin32Label(Win32Backend& b, Control& parent, const Text& text) {
    auto l = std::make_unique<Win32Label>(b, parent, text);
    Label* raw = l.get();
    b.Adopt(std::move(l));
    return raw;
}

} // namespace tk::win32
