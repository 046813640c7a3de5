// startup_reference.exe: the yardstick for the Windows program's start-up. It
// does what the calculator must do before its window shows (common controls
// initialised, the tooltip window created, the icon and the message strings
// loaded, the same window with 8 edit boxes, 18 labels, 1 button and the
// schematic from the resources drawn fitted with halftone stretching), in the
// same fonts, and nothing else: no components, no links, no error module.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <commctrl.h>

#include "app/Layout.h"
#include "text/Cp1251.h"

namespace {

HBITMAP Schematic = nullptr;
int BitmapWidth = 0;
int BitmapHeight = 0;
wchar_t Messages[32][1024];

// Windows-1251 to UTF-16 into a fixed buffer: no C++ library in the way.
struct WideText {
    wchar_t Text[256] = {};
    explicit WideText(const char* cp1251) {
        for (int i = 0; cp1251[i] && i < 255; ++i)
            Text[i] = static_cast<wchar_t>(Cp1251ToUnicode(static_cast<unsigned char>(cp1251[i])));
    }
};

HFONT MakeFont(const TLayoutFont& f) {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    LOGFONTW lf{};
    lf.lfHeight = -MulDiv(f.Size, dpi, 72);
    lf.lfCharSet = static_cast<BYTE>(f.Charset);
    lstrcpynW(lf.lfFaceName, WideText(f.Name).Text, LF_FACESIZE);
    return CreateFontIndirectW(&lf);
}

// The schematic fitted into the control with its proportions kept.
LRESULT CALLBACK PictureProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_ERASEBKGND)
        return 1;
    if (msg != WM_PAINT)
        return DefWindowProcW(hwnd, msg, wp, lp);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT rc;
    GetClientRect(hwnd, &rc);
    FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNFACE));
    if (Schematic && BitmapWidth > 0) {
        const int w = rc.right;
        const int h = BitmapHeight * w / BitmapWidth;
        const int top = (rc.bottom - h) / 2;
        HDC mem = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(mem, Schematic);
        SetStretchBltMode(dc, HALFTONE);
        SetBrushOrgEx(dc, 0, 0, nullptr);
        StretchBlt(dc, 0, top, w, h, mem, 0, 0, BitmapWidth, BitmapHeight, SRCCOPY);
        SelectObject(mem, old);
        DeleteDC(mem);
    }
    EndPaint(hwnd, &ps);
    return 0;
}

LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    INITCOMMONCONTROLSEX icc{sizeof icc, 0xFF};
    InitCommonControlsEx(&icc);
    HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
                               nullptr, instance, nullptr);
    (void)tip;

    // The 32 message strings of the error module's table.
    for (UINT id = 65504; id <= 65535; ++id)
        LoadStringW(instance, id, Messages[id - 65504], 1024);

    auto* icon =
        static_cast<HICON>(LoadImageW(instance, L"ICON0", IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
    Schematic = LoadBitmapW(instance, L"BITMAP0");
    BITMAP info{};
    if (Schematic && GetObjectW(Schematic, sizeof info, &info)) {
        BitmapWidth = info.bmWidth;
        BitmapHeight = info.bmHeight;
    }

    WNDCLASSW wc{};
    wc.lpfnWndProc = MainProc;
    wc.hInstance = instance;
    wc.hIcon = icon;
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = L"RectReference";
    RegisterClassW(&wc);
    wc.lpfnWndProc = PictureProc;
    wc.hIcon = nullptr;
    wc.lpszClassName = L"RectReferencePicture";
    RegisterClassW(&wc);

    HWND main = CreateWindowExW(0, L"RectReference", WideText(kMainFormCaption).Text,
                                WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                                kMainFormLeft, kMainFormTop, kMainFormWidth, kMainFormHeight,
                                nullptr, nullptr, instance, nullptr);
    for (const TLayoutEntry& e : kLayout) {
        const wchar_t* cls = L"STATIC";
        DWORD style = WS_CHILD | WS_VISIBLE;
        DWORD ex = 0;
        WideText text(e.Text);
        switch (e.Kind) {
        case TLayoutKind::Edit:
            cls = L"EDIT";
            style |= WS_TABSTOP | ES_AUTOHSCROLL;
            ex = WS_EX_CLIENTEDGE;
            text.Text[0] = 0;
            break;
        case TLayoutKind::Button:
            cls = L"BUTTON";
            style |= WS_TABSTOP | BS_PUSHBUTTON;
            break;
        case TLayoutKind::Picture:
            cls = L"RectReferencePicture";
            text.Text[0] = 0;
            break;
        case TLayoutKind::Label:
            break;
        }
        HWND child = CreateWindowExW(ex, cls, text.Text, style, e.Left, e.Top, e.Width, e.Height,
                                     main, nullptr, instance, nullptr);
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(MakeFont(e.Font)), FALSE);
    }
    ShowWindow(main, SW_SHOWNORMAL);
    UpdateWindow(main);

    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageW(main, &m)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
    }
    return 0;
}
