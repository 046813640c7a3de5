// rect-layout: prints the window's layout table for scripts that drive the
// window from outside (the show script, shell-based checks). One control a
// line, tab-separated: name, kind, left, top, width, height, font face, size,
// character set, text (UTF-8). The first line describes the main window.
#include "app/Layout.h"
#include "text/Cp1251.h"

#include <cstdio>
#include <string>

namespace {

const char* KindName(TLayoutKind kind) {
    switch (kind) {
    case TLayoutKind::Edit:
        return "edit";
    case TLayoutKind::Button:
        return "button";
    case TLayoutKind::Label:
        return "label";
    case TLayoutKind::Picture:
        return "picture";
    }
    return "?";
}

} // namespace

int main(int argc, char**) {
    if (argc > 1) {
        std::fputs("Usage: rect-layout\nPrints the calculator window's layout table.\n", stderr);
        return 2;
    }
    std::printf("MainForm\twindow\t%d\t%d\t%d\t%d\t\t0\t0\t%s\n", kMainFormLeft, kMainFormTop,
                kMainFormWidth, kMainFormHeight, Cp1251ToUtf8(kMainFormCaption).c_str());
    for (const TLayoutEntry& e : kLayout)
        std::printf("%s\t%s\t%d\t%d\t%d\t%d\t%s\t%d\t%d\t%s\n", e.Name, KindName(e.Kind), e.Left,
                    e.Top, e.Width, e.Height, e.Font.Name, e.Font.Size, e.Font.Charset,
                    Cp1251ToUtf8(e.Text).c_str());
    return 0;
}
