// Colour values at the toolkit boundary and the message box's copied text:
// pure functions that every backend shares.
#pragma once

#include "toolkit/Toolkit.h"

#include <cstdint>

namespace tk::core {

// RGB (0x00BBGGRR) of a Windows system colour index, as a current Windows
// shows them with its default theme: button face is 240,240,240. Unknown
// indexes give black.
Color SystemColorRgb(std::uint32_t index);

// 0x00BBGGRR for an RGB value or a system colour value.
Color ResolveColorValue(Color c);

// The Windows-format text a message box copies on Ctrl+C.
Text MessageBoxClipboardText(const Text& caption, const Text& text);

} // namespace tk::core
