// FLTK's keys as the Windows virtual-key codes and key-state bits the
// toolkit speaks.
#include "toolkit/fltk/FltkPeer.h"

#include <FL/Fl.H>

namespace tk::fltk {

std::int32_t VirtualKey(int k) {
    if (k >= 'a' && k <= 'z')
        return k - 'a' + 'A';
    if ((k >= '0' && k <= '9') || k == ' ')
        return k;
    if (k >= FL_F + 1 && k <= FL_F + 24)
        return vk::F1 + (k - FL_F - 1);
    if (k >= FL_KP + '0' && k <= FL_KP + '9')
        return vk::Numpad0 + (k - FL_KP - '0');
    switch (k) {
    case FL_BackSpace:
        return vk::Back;
    case FL_Tab:
        return vk::Tab;
    case FL_Enter:
    case FL_KP_Enter:
        return vk::Return;
    case FL_Pause:
        return vk::Pause;
    case FL_Scroll_Lock:
        return 145;
    case FL_Escape:
        return vk::Escape;
    case FL_Home:
        return vk::Home;
    case FL_Left:
        return vk::Left;
    case FL_Up:
        return vk::Up;
    case FL_Right:
        return vk::Right;
    case FL_Down:
        return vk::Down;
    case FL_Page_Up:
        return vk::Prior;
    case FL_Page_Down:
        return vk::Next;
    case FL_End:
        return vk::End;
    case FL_Print:
        return 44;
    case FL_Insert:
        return vk::Insert;
    case FL_Menu:
        return 93;
    case FL_Num_Lock:
        return 144;
    case FL_Shift_L:
    case FL_Shift_R:
        return vk::Shift;
    case FL_Control_L:
    case FL_Control_R:
        return vk::Ctrl;
    case FL_Caps_Lock:
        return vk::Capital;
    case FL_Meta_L:
        return 91;
    case FL_Meta_R:
        return 92;
    case FL_Alt_L:
    case FL_Alt_R:
        return vk::Menu;
    case FL_Delete:
        return vk::Delete;
    case FL_KP + '*':
        return vk::Multiply;
    case FL_KP + '+':
        return vk::Add;
    case FL_KP + '-':
        return vk::Subtract;
    case FL_KP + '.':
    case FL_KP + ',':
        return vk::Decimal;
    case FL_KP + '/':
        return vk::Divide;
    case ';':
        return 186;
    case '=':
        return 187;
    case ',':
        return 188;
    case '-':
        return 189;
    case '.':
        return 190;
    case '/':
        return 191;
    case '`':
        return 192;
    case '[':
        return 219;
    case '\\':
        return 220;
    case ']':
        return 221;
    case '\'':
        return 222;
    default:
        return 0;
    }
}

std::uint32_t KeyState(int s) {
    std::uint32_t r = 0;
    if (s & FL_SHIFT)
        r |= ks::Shift;
    if (s & FL_CTRL)
        r |= ks::Ctrl;
    if (s & FL_ALT)
        r |= ks::Alt;
    if (s & FL_BUTTON1)
        r |= ks::LButton;
    if (s & FL_BUTTON2)
        r |= ks::MButton;
    if (s & FL_BUTTON3)
        r |= ks::RButton;
    return r;
}

} // namespace tk::fltk
