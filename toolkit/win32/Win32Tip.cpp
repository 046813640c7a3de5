// Tip windows of the common-controls class "tooltips_class32": one tooltip
// window with one tracking tool, showing the lines the model wrapped, at the
// place the model chose.
// https://learn.microsoft.com/en-us/windows/win32/controls/tooltip-controls
#include "toolkit/win32/Win32Peer.h"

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

class Win32Tip final : public peer::TipPeer {
  public:
    Win32Tip() {
        tip_ = CreateWindowExW(WS_EX_TOPMOST, L"tooltips_class32", nullptr,
                               WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                               ThePlatform().Instance(), nullptr);
        if (!tip_)
            return;
        SetWindowPos(tip_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ti_.cbSize = kToolInfoSize;
        ti_.uFlags = TTF_TRACK | TTF_ABSOLUTE;
        ti_.hwnd = tip_;
        ti_.uId = 1;
        ti_.lpszText = text_.data();
        ti_.lParam = reinterpret_cast<LPARAM>(tip_);
        SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti_));
    }
    ~Win32Tip() override {
        if (!tip_)
            return;
        SendMessageW(tip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti_));
        DestroyWindow(tip_);
    }

    void Show(const Rect& bounds, const std::vector<Text>& lines, const FontSpec& font,
              Color textRgb, Color backRgb, std::int32_t margin) override {
        if (!tip_)
            return;
        Text joined;
        for (const Text& line : lines)
            joined += (joined.empty() ? "" : "\r\n") + line;
        text_ = Wide(joined);
        ti_.lpszText = text_.data();
        SendMessageW(tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti_));
        // Lines break where the model broke them, and nowhere else: one line
        // is shown as it is (no width limit), more need the multi-line mode.
        SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, lines.size() > 1 ? 0x7FFF : -1);
        // The tip's own description: its face and character set as given.
        LOGFONTW lf = ControlLogFont(font);
        lf.lfCharSet = font.charset;
        if (font.name.empty())
            lf.lfFaceName[0] = 0;
        if (HFONT f = ThePlatform().Font(lf))
            SendMessageW(tip_, WM_SETFONT, reinterpret_cast<WPARAM>(f), TRUE);
        SendMessageW(tip_, TTM_SETTIPTEXTCOLOR, ToColorRef(textRgb), 0);
        SendMessageW(tip_, TTM_SETTIPBKCOLOR, ToColorRef(backRgb), 0);
        RECT m{margin, margin, margin, margin};
        SendMessageW(tip_, TTM_SETMARGIN, 0, reinterpret_cast<LPARAM>(&m));
        SendMessageW(tip_, TTM_TRACKPOSITION, 0, MAKELPARAM(bounds.left, bounds.top));
        SendMessageW(tip_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&ti_));
    }
    void Hide() override {
        if (tip_)
            SendMessageW(tip_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&ti_));
    }

  private:
    HWND tip_ = nullptr;
    TTTOOLINFOW ti_{};
    std::wstring text_ = std::wstring(1, L'\0');
};

} // namespace

std::unique_ptr<peer::TipPeer> Win32Platform::NewTip() {
    return std::make_unique<Win32Tip>();
}

} // namespace tk::win32
