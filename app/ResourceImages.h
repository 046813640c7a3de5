// The program's built-in images in the toolkit's pixel form: what loading a
// bitmap or an icon resource by name gives on this platform. Decoding is the
// resources module's; this only reorders the bytes.
#pragma once

#include "controls/ndImage.h"
#include "toolkit/Toolkit.h"

#include <string_view>

// The bitmap resource of that name, or none (null) when it cannot be loaded.
TBitmapHandle LoadBitmapResource(std::string_view name);
// The icon resource of that name (its largest image); empty pixels when none.
tk::Pixels LoadIconResource(std::string_view name);
