// Tip windows of the common-controls class "tooltips_class32": one tooltip
// window with one tracking tool, placed by the program.
// https://learn.microsoft.com/en-us/windows/win32/controls/tooltip-controls
#include "toolkit/win32/Win32Backend.h"

#include <commctrl.h>

#include <cstddef>

namespace tk::win32 {

namespace {

// The tool record up to its application value, the size older comctl32
// versions know: 44 bytes on 32-bit Windows, 64 on 64-bit.
constexpr UINT kToolInfoSize = offsetof(TTTOOLINFOW, lParam) + sizeof(LPARAM);
// On 64-bit the fields add up as 4 + 4 + 8 + 8 + 16 + 8 + 8 + 8 = 64; the reserved pointer after
// lParam is left out.
static_assert(kToolInfoSize == (sizeof(void*) == 4 ? 44 : 64));

// Keeps a single tool record, ti_, and passes it with the messages that add, update, show, hide
// and remove the tool. If the window could not be created, the setters that need it do nothing.
class Win32Tip final : public TipWindow {
  public:
    explicit Win32Tip(Win32Backend& b) {
        // Has to come first: the tooltip class must be registered before a window of it can be
        // created.
        b.InitCommonControlsOnce();
        tip_ =
            CreateWindowExW(WS_EX_TOPMOST, L"tooltips_class32", nullptr,
                            WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, b.Instance(), nullptr);
        if (!tip_)
            return;
        SetWindowPos(tip_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ti_.cbSize = kToolInfoSize;
        // A tracking tool appears only on TTM_TRACKACTIVATE, not on mouse hover, and TTF_ABSOLUTE
        // puts it exactly at the position given.
        ti_.uFlags = TTF_TRACK | TTF_ABSOLUTE;
        // The window handle and uId together identify the tool in later messages, so neither may
        // change after this.
        ti_.hwnd = tip_;
        ti_.uId = 1;
        ti_.lpszText = text_.data();
        ti_.lParam = reinterpret_cast<LPARAM>(tip_);
        SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti_));
    }
    ~Win32Tip() override {
        if (tip_) {
            // The tool is removed while its window still exists, and the font is deleted only
            // after the window that used it is gone.
            SendMessageW(tip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti_));
            DestroyWindow(tip_);
        }
        if (font_)
            DeleteObject(font_);
    }

    void SetText(const Text& text) override {
        textBytes_ = text;
        text_ = Wide(text);
        // The assignment may have moved the buffer, so the record must point at the new one before
        // it is sent again.
        ti_.lpszText = text_.data();
        if (tip_)
            SendMessageW(tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti_));
    }
    Text GetText() const override { return textBytes_; }
    void SetFont(const FontSpec& font) override {
        LOGFONTW lf{};
        lf.lfHeight = font.height;
        // Zero leaves the weight to the font mapper.
        lf.lfWeight = (font.style & fs::Bold) ? FW_BOLD : 0;
        lf.lfItalic = (font.style & fs::Italic) ? 1 : 0;
        lf.lfUnderline = (font.style & fs::Underline) ? 1 : 0;
        lf.lfStrikeOut = (font.style & fs::StrikeOut) ? 1 : 0;
        lf.lfCharSet = font.charset;
        // The name is cut to 31 bytes for a field of 32 characters; as the record starts zeroed, a
        // terminating NUL remains as long as widening gives no more than one character per byte.
        const std::wstring face = Wide(font.name.substr(0, LF_FACESIZE - 1));
        std::copy(face.begin(), face.end(), lf.lfFaceName);
        HFONT f = CreateFontIndirectW(&lf);
        if (!f || !tip_)
            return;
        // The window does not own its font, so it gets the new one before the old one is deleted.
        SendMessageW(tip_, WM_SETFONT, reinterpret_cast<WPARAM>(f), TRUE);
        if (font_)
            DeleteObject(font_);
        font_ = f;
    }
    void SetColors(Color text, Color back) override {
        if (!tip_)
            return;
        SendMessageW(tip_, TTM_SETTIPTEXTCOLOR, ToColorRef(text), 0);
        SendMessageW(tip_, TTM_SETTIPBKCOLOR, ToColorRef(back), 0);
    }
    void SetMargin(std::int32_t pixels) override {
        RECT m{pixels, pixels, pixels, pixels};
        if (tip_)
            SendMessageW(tip_, TTM_SETMARGIN, 0, reinterpret_cast<LPARAM>(&m));
    }
    void SetMaxWidth(std::int32_t pixels) override {
        // Setting a width also lets the tooltip break long text into several lines; -1 lifts the
        // limit.
        if (tip_)
            SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, pixels);
    }
    void ShowAt(std::int32_t screenX, std::int32_t screenY) override {
        if (!tip_)
            return;
        // The position goes first so the tip appears in the right place at once. Each coordinate
        // travels in 16 bits: -10 is sent as 0xFFF6.
        SendMessageW(tip_, TTM_TRACKPOSITION, 0, MAKELPARAM(screenX, screenY));
        SendMessageW(tip_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&ti_));
    }
    void Hide() override {
        if (tip_)
            SendMessageW(tip_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&ti_));
    }
    bool Visible() const override { return tip_ && IsWindowVisible(tip_); }
    Rect Bounds() const override {
        // Stays all zero when there is no tip window.
        RECT r{};
        if (tip_)
            GetWindowRect(tip_, &r);
        return {r.left, r.top, r.right, r.bottom};
    }

  private:
    HWND tip_ = nullptr;
    HFONT font_ = nullptr;
    TTTOOLINFOW ti_{};
    Text textBytes_;
    std::wstring text_ = std::wstring(1, L'\0');
};

} // namespace

std::unique_ptr<TipWindow> MakeWin32Tip(Win32Backend& b) {
    return std::make_unique<Win32Tip>(b);
}

} // namespace tk::win32
