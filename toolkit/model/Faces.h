// Fonts as the program names them, for a platform that draws text itself:
// which free face stands for a Windows face name, and a font's em in pixels
// under the Windows convention for heights. No GUI library.
#pragma once

#include "toolkit/Toolkit.h"

#include <cstdint>
#include <string_view>

namespace tk::core {

// The face that stands for a Windows face name (letter case does not count,
// as on Windows); an empty name, the system font, gets the sans-serif face.
// Empty for a name the table does not know: the platform finds the nearest
// face itself.
std::string_view StandardFace(const Text& windowsName);

// The em in pixels: a negative height is the em itself, a positive one a cell
// height, 0 the system font (8 points at 96 pixels per inch); at least 1.
std::int32_t EmPixels(const FontSpec& font);

} // namespace tk::core
