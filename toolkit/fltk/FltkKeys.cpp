// FLTK's keys as the Windows virtual-key codes and key-state bits the
// toolkit speaks.
#include "toolkit/fltk/FltkPeer.h"

#include <FL/Fl.H>

#include <utility>

namespace tk::fltk {

namespace {

// FLTK's keys whose Windows codes follow none of the ranges in VirtualKey.
struct KeyCode {
    int fl;
    std::int32_t vk;
};
// Searched by `fl` only, so several keys may share one code: both Enter keys give vk::Return and
// left and right Shift give vk::Shift, while the two Meta keys stay distinct.
constexpr KeyCode kKeys[] = {
    {FL_BackSpace, vk::Back},
    {FL_Tab, vk::Tab},
    {FL_Enter, vk::Return},
    {FL_KP_Enter, vk::Return},
    {FL_Pause, vk::Pause},
    {FL_Scroll_Lock, 145},
    {FL_Escape, vk::Escape},
    {FL_Home, vk::Home},
    {FL_Left, vk::Left},
    {FL_Up, vk::Up},
    {FL_Right, vk::Right},
    {FL_Down, vk::Down},
    {FL_Page_Up, vk::Prior},
    {FL_Page_Down, vk::Next},
    {FL_End, vk::End},
    {FL_Print, 44},
    {FL_Insert, vk::Insert},
    {FL_Menu, 93},
    {FL_Num_Lock, 144},
    {FL_Shift_L, vk::Shift},
    {FL_Shift_R, vk::Shift},
    {FL_Control_L, vk::Ctrl},
    {FL_Control_R, vk::Ctrl},
    {FL_Caps_Lock, vk::Capital},
    {FL_Meta_L, 91},
    {FL_Meta_R, 92},
    {FL_Alt_L, vk::Menu},
    {FL_Alt_R, vk::Menu},
    {FL_Delete, vk::Delete},
    {FL_KP + '*', vk::Multiply},
    {FL_KP + '+', vk::Add},
    {FL_KP + '-', vk::Subtract},
    {FL_KP + '.', vk::Decimal},
    {FL_KP + ',', vk::Decimal},
    {FL_KP + '/', vk::Divide},
    {';', 186},
    {'=', 187},
    {',', 188},
    {'-', 189},
    {'.', 190},
    {'/', 191},
    {'`', 192},
    {'[', 219},
    {'\\', 220},
    {']', 221},
    {'\'', 222},
};

} // namespace

// Tries the contiguous ranges first, then kKeys; an entry there for a key inside a range would
// never be reached.
std::int32_t VirtualKey(int k) {
    // Windows codes letters by their capitals, so 'c' (99) becomes 67.
    if (k >= 'a' && k <= 'z')
        return k - 'a' + 'A';
    if ((k >= '0' && k <= '9') || k == ' ')
        return k;
    // FL_F + 1 is F1, hence the extra 1: FL_F + 5 gives vk::F1 + 4.
    if (k >= FL_F + 1 && k <= FL_F + 24)
        return vk::F1 + (k - FL_F - 1);
    if (k >= FL_KP + '0' && k <= FL_KP + '9')
        return vk::Numpad0 + (k - FL_KP - '0');
    for (const KeyCode& c : kKeys)
        if (c.fl == k)
            return c.vk;
    // No code of its own; on release, HandleEvent passes this 0 to core::KeyOrPacket.
    return 0;
}

std::uint32_t KeyState(int s) {
    // FLTK numbers the middle button 2 and the right one 3. State bits not listed here, such as
    // Caps Lock, are dropped.
    constexpr std::pair<int, std::uint32_t> kBits[] = {
        {FL_SHIFT, ks::Shift},     {FL_CTRL, ks::Ctrl},       {FL_ALT, ks::Alt},
        {FL_BUTTON1, ks::LButton}, {FL_BUTTON2, ks::MButton}, {FL_BUTTON3, ks::RButton}};
    std::uint32_t r = 0;
    for (const auto& [fl, bit] : kBits)
        if (s & fl)
            r |= bit;
    return r;
}

} // namespace tk::fltk
