// layoutprobe.exe < tests/data/window_layout.tsv: the calculator as the
// program builds it; once its window is shown, every child window is held,
// from inside the process (a font handle means nothing to another one),
// against the hand-written layout table on standard input. A line per row,
// "name<TAB>got<TAB>expected": kind, corner, size, font, caption. A label's
// expected size is its caption's one-line extent plus one pixel, measured here
// in a font made from the table's face, size and character set. Then
// "rows N", and the window is closed (exit code 0).
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "app/Process.h"
#include "tests/support/WindowLayout.h"
#include "text/Cp1251.h"

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<TWindowControl> Rows;

std::wstring FromUtf8(const std::string& s) {
    const std::u16string u = Cp1251ToUtf16(Utf8ToCp1251(s));
    return std::wstring(u.begin(), u.end());
}

std::string ToUtf8(const std::wstring& w) {
    return Cp1251ToUtf8(Utf16ToCp1251(std::u16string(w.begin(), w.end())));
}

void Print(const std::string& s) {
    std::fwrite(s.data(), 1, s.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::wstring TextOf(HWND h) {
    const int n = GetWindowTextLengthW(h);
    std::wstring text(static_cast<std::size_t>(std::max(n, 0)) + 1, L'\0');
    const int got = GetWindowTextW(h, text.data(), n + 1);
    text.resize(static_cast<std::size_t>(std::max(got, 0)));
    return text;
}

std::wstring ClassOf(HWND h) {
    wchar_t buf[256] = {};
    const int n = GetClassNameW(h, buf, 256);
    return std::wstring(buf, static_cast<std::size_t>(n > 0 ? n : 0));
}

std::string KindOfClass(const std::wstring& cls) {
    if (cls == L"Edit")
        return "edit";
    if (cls == L"Button")
        return "button";
    if (cls == L"Static")
        return "label";
    return "picture"; // the program's own window class, painted by the program
}

std::string FontOf(HWND h) {
    auto font = reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0));
    LOGFONTW lf{};
    if (!font || !GetObjectW(font, sizeof lf, &lf))
        return "no font";
    const std::string style = std::string(lf.lfWeight >= FW_BOLD ? " bold" : "") +
                              (lf.lfItalic ? " italic" : "") + (lf.lfUnderline ? " underline" : "");
    return ToUtf8(lf.lfFaceName) + " " + std::to_string(lf.lfHeight) + " " +
           std::to_string(lf.lfCharSet) + (style.empty() ? " regular" : style);
}

// The text's one-line extent in a font made here from the table's row.
SIZE TableExtent(const TWindowControl& row, const std::wstring& text) {
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font =
        CreateFontW(-row.EmPixels(), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                    static_cast<BYTE>(row.Charset), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH, FromUtf8(row.Face).c_str());
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{0, 0};
    if (!text.empty())
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    return size;
}

std::string Describe(const std::string& kind, long left, long top, long width, long height,
                     const std::string& font, const std::string& caption) {
    return kind + " " + std::to_string(left) + "," + std::to_string(top) + " " +
           std::to_string(width) + "x" + std::to_string(height) + " " + font +
           (caption.empty() ? "" : " \"" + caption + "\"");
}

struct Child {
    HWND hwnd;
    RECT rect; // in the main window's client coordinates
};

// The main window's children in the order they were made: each new child
// goes on top of its siblings, and the program never restacks them, so the
// z-order from the bottom up is the order of creation.
std::vector<Child> ChildrenInCreationOrder(HWND main) {
    std::vector<Child> out;
    for (HWND h = GetWindow(main, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        RECT r{};
        GetWindowRect(h, &r);
        MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&r), 2);
        out.push_back({h, r});
    }
    std::reverse(out.begin(), out.end());
    return out;
}

void CheckLayout(HWND main) {
    const std::vector<Child> children = ChildrenInCreationOrder(main);
    std::size_t printed = 0;
    for (std::size_t i = 0; i < std::max(Rows.size(), children.size()); ++i) {
        std::string got = "none", expected = "none", name = "extra";
        std::wstring shown;
        if (i < children.size()) {
            const Child& c = children[i];
            const std::string kind = KindOfClass(ClassOf(c.hwnd));
            shown = TextOf(c.hwnd);
            // The picture paints itself: it has no font of its own to compare.
            got = Describe(kind, c.rect.left, c.rect.top, c.rect.right - c.rect.left,
                           c.rect.bottom - c.rect.top, kind == "picture" ? "-" : FontOf(c.hwnd),
                           kind == "label" || kind == "button" ? ToUtf8(shown) : "");
        }
        if (i < Rows.size()) {
            const TWindowControl& row = Rows[i];
            name = row.Name;
            long width = row.Width, height = row.Height;
            // The credit's wording is the program's: its shown text is measured.
            const std::wstring caption = row.TextIsFree() ? shown : FromUtf8(row.Text);
            if (row.IsLabel()) {
                const SIZE extent = TableExtent(row, caption);
                width = extent.cx + 1;
                height = extent.cy + 1;
            }
            // The Windows build asks for the default set (1) as the Cyrillic
            // one (204), so that the captions have their letters whatever the
            // system's language; the table says what the scheme sets.
            const int charset = row.Charset == DEFAULT_CHARSET ? RUSSIAN_CHARSET : row.Charset;
            const std::string font = row.Kind == "picture"
                                         ? "-"
                                         : row.Face + " " + std::to_string(-row.EmPixels()) + " " +
                                               std::to_string(charset) + " regular";
            expected = Describe(row.Kind, row.Left, row.Top, width, height, font,
                                row.IsLabel() || row.Kind == "button" ? ToUtf8(caption) : "");
        }
        Print(name + "\t" + got + "\t" + expected);
        ++printed;
    }
    Print("rows " + std::to_string(printed));
}

// The program's main window: the visible one of this thread with the
// program's window class.
HWND ShownMainWindow() {
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND h, LPARAM lp) -> BOOL {
            wchar_t cls[64] = {};
            GetClassNameW(h, cls, 64);
            if (std::wstring(cls) == L"RectifierWindow" && IsWindowVisible(h)) {
                *reinterpret_cast<HWND*>(lp) = h;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Polled from the message loop until the window is up, then checks and closes.
void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD) {
    HWND main = ShownMainWindow();
    if (!main)
        return;
    KillTimer(nullptr, id);
    CheckLayout(main);
    PostMessageW(main, WM_CLOSE, 0, 0);
}

void StartTimer(TClassMainForm_1237C90&) {
    SetTimer(nullptr, 0, 50, &OnTimer);
}

} // namespace

int main(int argc, char** argv) {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    try {
        const std::string text((std::istreambuf_iterator<char>(std::cin)),
                               std::istreambuf_iterator<char>());
        Rows = ParseWindowLayout(text);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "layoutprobe: %s\n", e.what());
        return 2;
    }
    TProgramOptions options;
    options.SchemeBuilt = &StartTimer;
    return RunProcess(argc, argv, options);
}
