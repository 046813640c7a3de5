// The values that cross the toolkit boundary: texts, colours, handles, the
// numbers with a Windows meaning and the plain records. Part of Toolkit.h,
// which includes it; the conventions are described at the top of Toolkit.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tk {

// Windows-1251 bytes.
using Text = std::string;
// 0x00BBGGRR, or 0xFF0000nn for system colour nn.
using Color = std::uint32_t;
// An opaque native window handle: HWND on Win32, an id of the backend elsewhere.
// 0 means none.
using Handle = std::uintptr_t;

// ---------------------------------------------------------------------------
// Numbers with a Windows meaning. Named constants live in small namespaces
// instead of WM_/VK_ macros so that this header coexists with <windows.h>.

// Message ids understood by `Control::OnMessage` handlers.
namespace wm {
inline constexpr std::uint32_t Move = 0x0003;      // lParam: x low 16, y high 16 (signed)
inline constexpr std::uint32_t Size = 0x0005;      // lParam: width low 16, height high 16
inline constexpr std::uint32_t Activate = 0x0006;  // wParam low 16: wa::Inactive/Active/ClickActive
inline constexpr std::uint32_t SetFocus = 0x0007;  // the control received the keyboard focus
inline constexpr std::uint32_t KillFocus = 0x0008; // the control lost the keyboard focus
inline constexpr std::uint32_t Close = 0x0010;     // lParam 0: ordinary close request
inline constexpr std::uint32_t EraseBkgnd = 0x0014;        // before the background is painted
inline constexpr std::uint32_t WindowPosChanging = 0x0046; // Message::pos is set
// Ids returned by Backend::RegisterMessage lie in this range, as on Windows.
inline constexpr std::uint32_t RegisteredFirst = 0xC000;
inline constexpr std::uint32_t RegisteredLast = 0xFFFF;
} // namespace wm

// wm::Activate states (low 16 bits of wParam).
namespace wa {
inline constexpr std::uint32_t Inactive = 0;
inline constexpr std::uint32_t Active = 1;
inline constexpr std::uint32_t ClickActive = 2;
} // namespace wa

// WindowPos::flags bits.
namespace swp {
inline constexpr std::uint32_t NoSize = 0x0001; // keep the size: cx/cy are not a proposal
inline constexpr std::uint32_t NoMove = 0x0002; // keep the position
} // namespace swp

// Virtual-key codes passed to the key handlers. Letters are 'A'..'Z' and digits
// '0'..'9' (their upper-case ASCII codes); F1..F12 are F1 + 0..11.
namespace vk {
inline constexpr std::int32_t Back = 8;
inline constexpr std::int32_t Tab = 9;
inline constexpr std::int32_t Return = 13;
inline constexpr std::int32_t Shift = 16;
inline constexpr std::int32_t Ctrl = 17;
inline constexpr std::int32_t Menu = 18; // Alt
inline constexpr std::int32_t Pause = 19;
inline constexpr std::int32_t Capital = 20;
inline constexpr std::int32_t Escape = 27;
inline constexpr std::int32_t Space = 32;
inline constexpr std::int32_t Prior = 33; // Page Up
inline constexpr std::int32_t Next = 34;  // Page Down
inline constexpr std::int32_t End = 35;
inline constexpr std::int32_t Home = 36;
inline constexpr std::int32_t Left = 37;
inline constexpr std::int32_t Up = 38;
inline constexpr std::int32_t Right = 39;
inline constexpr std::int32_t Down = 40;
inline constexpr std::int32_t Insert = 45;
inline constexpr std::int32_t Delete = 46;
inline constexpr std::int32_t Numpad0 = 96; // .. Numpad9 = 105
inline constexpr std::int32_t Multiply = 106;
inline constexpr std::int32_t Add = 107;
inline constexpr std::int32_t Subtract = 109;
inline constexpr std::int32_t Decimal = 110;
inline constexpr std::int32_t Divide = 111;
inline constexpr std::int32_t F1 = 112; // .. F24 = 135
inline constexpr std::int32_t F4 = 115;
} // namespace vk

// Key-state bits: the shift state of key handlers and the key-state word of
// mouse events. Mouse buttons use the Windows MK_ values; Alt is our 0x20.
namespace ks {
inline constexpr std::uint32_t LButton = 0x01;
inline constexpr std::uint32_t RButton = 0x02;
inline constexpr std::uint32_t Shift = 0x04;
inline constexpr std::uint32_t Ctrl = 0x08;
inline constexpr std::uint32_t MButton = 0x10;
inline constexpr std::uint32_t Alt = 0x20;
} // namespace ks

// Style word bits the backends honour (Windows values; the same bit means
// different things for top-level windows and child controls, as on Windows).
namespace ws {
// child controls
inline constexpr std::uint32_t DefPushButton = 0x00000001; // button: the window's default button
inline constexpr std::uint32_t MultiLine = 0x00002000;     // button: wrap a caption too wide
inline constexpr std::uint32_t Flat = 0x00008000;          // button: flat look
inline constexpr std::uint32_t TabStop = 0x00010000;       // reachable by Tab
// top-level windows
inline constexpr std::uint32_t MaximizeBox = 0x00010000;
inline constexpr std::uint32_t MinimizeBox = 0x00020000;
inline constexpr std::uint32_t SizeBox = 0x00040000; // sizing frame: the user may resize
inline constexpr std::uint32_t SysMenu = 0x00080000;
inline constexpr std::uint32_t Caption = 0x00C00000; // title bar (border + dialog frame)
// what a new top-level window starts with: caption, system menu, sizing frame, both boxes
inline constexpr std::uint32_t OverlappedWindow = 0x00CF0000;
} // namespace ws

// Extended style word bits.
namespace wsx {
inline constexpr std::uint32_t DlgModalFrame = 0x00000001; // raised double frame
inline constexpr std::uint32_t Topmost = 0x00000008;
inline constexpr std::uint32_t ToolWindow = 0x00000080; // no taskbar entry, small caption
inline constexpr std::uint32_t WindowEdge = 0x00000100;
inline constexpr std::uint32_t ClientEdge = 0x00000200; // sunken 3D edge
inline constexpr std::uint32_t StaticEdge = 0x00020000; // thin sunken edge
inline constexpr std::uint32_t Layered = 0x00080000;    // whole-window opacity (Window::SetAlpha)
} // namespace wsx

// System colour values (top byte 0xFF, low byte the Windows index).
namespace sys {
inline constexpr Color Flag = 0xFF000000;
inline constexpr Color Window = 0xFF000005;     // white
inline constexpr Color WindowText = 0xFF000008; // black
inline constexpr Color Highlight = 0xFF00000D;
inline constexpr Color HighlightText = 0xFF00000E;
inline constexpr Color BtnFace = 0xFF00000F; // light grey
inline constexpr Color BtnShadow = 0xFF000010;
inline constexpr Color GrayText = 0xFF000011;
inline constexpr Color BtnText = 0xFF000012;
inline constexpr Color BtnHighlight = 0xFF000014;
inline constexpr Color InfoText = 0xFF000017;
inline constexpr Color InfoBk = 0xFF000018;
} // namespace sys

// System cursor identifiers for Control::SetCursor (Windows IDC_ values).
namespace cursor {
inline constexpr std::uintptr_t Default = 0; // leave the default pointer
inline constexpr std::uintptr_t Arrow = 32512;
inline constexpr std::uintptr_t IBeam = 32513;
inline constexpr std::uintptr_t Wait = 32514;
inline constexpr std::uintptr_t Cross = 32515;
inline constexpr std::uintptr_t UpArrow = 32516;
inline constexpr std::uintptr_t SizeNWSE = 32642;
inline constexpr std::uintptr_t SizeNESW = 32643;
inline constexpr std::uintptr_t SizeWE = 32644;
inline constexpr std::uintptr_t SizeNS = 32645;
inline constexpr std::uintptr_t SizeAll = 32646;
inline constexpr std::uintptr_t No = 32648;
inline constexpr std::uintptr_t Hand = 32649;
inline constexpr std::uintptr_t Help = 32651;
} // namespace cursor

// Font style bits.
namespace fs {
inline constexpr std::uint8_t Bold = 1;
inline constexpr std::uint8_t Italic = 2;
inline constexpr std::uint8_t Underline = 4;
inline constexpr std::uint8_t StrikeOut = 8;
} // namespace fs

// Keys that move the focus away from a control (Control::SetFocusKeys).
namespace fk {
inline constexpr std::uint32_t Tab = 1;
inline constexpr std::uint32_t LeftRight = 2;
inline constexpr std::uint32_t UpDown = 4;
inline constexpr std::uint32_t PageUpDown = 8;
} // namespace fk

// Stretch modes for Canvas::SetStretchMode.
namespace stretch {
inline constexpr int ColorOnColor = 3; // nearest neighbour: drop or repeat rows and columns
inline constexpr int HalfTone = 4;     // smooth: area-averaging reduction
} // namespace stretch

// Text alignment of edits and labels.
enum class TextAlign : std::uint8_t { Left = 0, Right = 1, Center = 2 };

// Docking of a control in its parent. (No enumerator is called None anywhere
// here: X11 headers define None as a macro.)
enum class Dock : std::uint8_t { Off = 0, Left = 1, Top = 2, Right = 3, Bottom = 4, Client = 5 };

// Message box icons.
enum class MsgIcon : std::uint8_t { Plain = 0, Error = 1, Info = 2 };

// ---------------------------------------------------------------------------
// Plain records.

struct Rect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    std::int32_t Width() const { return right - left; }
    std::int32_t Height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
};

// A proposed position change; a WindowPosChanging handler may rewrite cx/cy
// (and x/y) before the backend applies them.
struct WindowPos {
    std::int32_t x = 0, y = 0, cx = 0, cy = 0;
    std::uint32_t flags = 0; // swp:: bits
};

// One raw message, shaped after a Windows message.
struct Message {
    std::uint32_t id = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
    WindowPos* pos = nullptr; // set for wm::WindowPosChanging only
};

// Packs two signed 16-bit values the way Windows packs positions and sizes.
constexpr std::int32_t PackXY(std::int32_t x, std::int32_t y) {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(y) << 16) |
                                     (static_cast<std::uint32_t>(x) & 0xFFFFu));
}
constexpr std::int32_t LowX(std::int32_t packed) {
    return static_cast<std::int16_t>(static_cast<std::uint32_t>(packed) & 0xFFFFu);
}
constexpr std::int32_t HighY(std::int32_t packed) {
    return static_cast<std::int16_t>(static_cast<std::uint32_t>(packed) >> 16);
}

// What a mouse handler is given.
struct MouseData {
    int button = 0;        // 1 left, 2 right, 3 middle; 0 for moves and the wheel
    std::int32_t keys = 0; // ks:: bits; for the wheel the signed delta sits in the high 16 bits
    std::int32_t pos = 0;  // PackXY(x, y) in the control's client coordinates
};

// A control's font. `height` follows the Windows convention: negative is the
// em height in pixels (-11 = 11-pixel em), positive the cell height, 0 the
// backend's default (that of an 8-point face at 96 dpi).
struct FontSpec {
    Text name; // face name, e.g. "MS Sans Serif"; empty: the backend's default face
    std::int32_t height = 0;
    std::uint8_t style = 0;   // fs:: bits
    Color color = 0;          // text colour
    std::uint8_t charset = 1; // 1 default set, 204 Cyrillic; informational outside Win32
    bool operator==(const FontSpec&) const = default;
};

// Pixels of a bitmap or icon: top-down rows, 4 bytes per pixel in the order
// blue, green, red, unused (BGRA); `bgra.size()` is width * height * 4.
struct Pixels {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> bgra;
    bool Empty() const { return width <= 0 || height <= 0; }
};

} // namespace tk
