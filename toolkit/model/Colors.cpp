#include "toolkit/model/Colors.h"

namespace tk::core {

Color SystemColorRgb(std::uint32_t index) {
    auto rgb = [](std::uint32_t r, std::uint32_t g, std::uint32_t b) -> Color {
        return r | (g << 8) | (b << 16);
    };
    switch (index) {
    case 0:
        return rgb(200, 200, 200); // scroll bar
    case 1:
        return rgb(0, 0, 0); // desktop
    case 2:
        return rgb(153, 180, 209); // active caption
    case 3:
        return rgb(191, 205, 219); // inactive caption
    case 4:
        return rgb(240, 240, 240); // menu
    case 5:
        return rgb(255, 255, 255); // window
    case 6:
        return rgb(100, 100, 100); // window frame
    case 7:
        return rgb(0, 0, 0); // menu text
    case 8:
        return rgb(0, 0, 0); // window text
    case 9:
        return rgb(0, 0, 0); // caption text
    case 10:
        return rgb(180, 180, 180); // active border
    case 11:
        return rgb(244, 247, 252); // inactive border
    case 12:
        return rgb(171, 171, 171); // application workspace
    case 13:
        return rgb(0, 120, 215); // highlight
    case 14:
        return rgb(255, 255, 255); // highlight text
    case 15:
        return rgb(240, 240, 240); // button face
    case 16:
        return rgb(160, 160, 160); // button shadow
    case 17:
        return rgb(109, 109, 109); // grey text
    case 18:
        return rgb(0, 0, 0); // button text
    case 19:
        return rgb(0, 0, 0); // inactive caption text
    case 20:
        return rgb(255, 255, 255); // button highlight
    case 21:
        return rgb(105, 105, 105); // 3D dark shadow
    case 22:
        return rgb(227, 227, 227); // 3D light
    case 23:
        return rgb(0, 0, 0); // info text
    case 24:
        return rgb(255, 255, 225); // info background
    case 26:
        return rgb(0, 102, 204); // hot tracking
    case 27:
        return rgb(185, 209, 234); // gradient active caption
    case 28:
        return rgb(215, 228, 242); // gradient inactive caption
    case 29:
        return rgb(0, 120, 215); // menu highlight
    case 30:
        return rgb(240, 240, 240); // menu bar
    default:
        return 0;
    }
}

Color ResolveColorValue(Color c) {
    return (c & 0x80000000u) ? SystemColorRgb(c & 0xFFu) : (c & 0x00FFFFFFu);
}

Text MessageBoxClipboardText(const Text& caption, const Text& text) {
    const Text rule = "---------------------------\r\n";
    return rule + caption + "\r\n" + rule + text + "\r\n" + rule + "OK   \r\n" + rule;
}

} // namespace tk::core
