// Message boxes: no owner, one OK button, modal for the whole task so every
// window of the program is disabled while one is shown. A null caption lets
// the system show its own ("Error").
// https://learn.microsoft.com/en-us/windows/win32/api/winuser/nf-winuser-messageboxw
#include "toolkit/win32/Win32Backend.h"

namespace tk::win32 {

void ShowWin32MessageBox(const Text& text, const Text& caption, MsgIcon icon) {
    UINT type = MB_OK | MB_TASKMODAL;
    if (icon == MsgIcon::Error)
        type |= MB_ICONERROR;
    else if (icon == MsgIcon::Info)
        type |= MB_ICONINFORMATION;
    const std::wstring body = Wide(text);
    const std::wstring title = Wide(caption);
    MessageBoxW(nullptr, body.c_str(), caption.empty() ? nullptr : title.c_str(), type);
}

} // namespace tk::win32
