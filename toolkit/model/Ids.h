// Identifiers every backend must read alike: the names of registered messages
// and the system cursor ids. Header-only; no GUI library.
// Registered names follow Win32, where they are atoms: letter case does not
// count, for the Latin letters and the Russian alphabet of Windows-1251.
#pragma once

#include "toolkit/Values.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tk::core {

// The upper-case form of a Windows-1251 byte.
constexpr unsigned char Upper1251(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || c >= 0xE0)
        return static_cast<unsigned char>(c - 0x20);
    if (c == 0xB8) // yo
        return 0xA8;
    return c;
}

// Whether two registered-message names name the same message.
constexpr bool SameMessageName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Upper1251(static_cast<unsigned char>(a[i])) !=
            Upper1251(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Whether the id names one of the system cursors of tk::cursor. Any other id,
// like 0, leaves the default pointer, and the control reads back 0.
constexpr bool IsSystemCursor(std::uintptr_t id) {
    switch (id) {
    case cursor::Arrow:
    case cursor::IBeam:
    case cursor::Wait:
    case cursor::Cross:
    case cursor::UpArrow:
    case cursor::SizeNWSE:
    case cursor::SizeNESW:
    case cursor::SizeWE:
    case cursor::SizeNS:
    case cursor::SizeAll:
    case cursor::No:
    case cursor::Hand:
    case cursor::Help:
        return true;
    default:
        return false;
    }
}

} // namespace tk::core
