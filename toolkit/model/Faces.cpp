#include "toolkit/model/Faces.h"

#include "toolkit/model/Ids.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace tk::core {

namespace {

// "MS Sans Serif" is a bitmap face that Linux lacks; its replacement must not
// be wider, or the captions of a fixed layout run into the boxes beside them.
// Measured at a 13-pixel em (10 points at 96 dpi) with the calculator's
// longest captions, "Амплитуда входного напряжения" (the layout leaves it
// 236 px) and "Ёмкость конденсатора, не менее" (220 px before its box at
// x = 700):
//   Liberation Sans         203 / 201 px, line 15 px
//   PT Sans                 189 / 185 px, line 18 px
//   Liberation Sans Narrow  166 / 165 px, line 16 px
//   DejaVu Sans             237 / 231 px, line 17 px (runs into the box)
// Liberation Sans is the widest that fits, keeps the line height of the
// original, and is metric-compatible with Arial, so the title keeps its
// width too (315 px for the layout's 322). Tahoma, a little wider than Arial,
// gets it as well, to stay on the narrow side. Debian packages:
// fonts-liberation (Liberation *), fonts-dejavu-core (DejaVu Sans).
struct FaceMap {
    std::string_view windows;
    std::string_view face;
};
constexpr std::string_view kSans = "Liberation Sans";
constexpr FaceMap kFaces[] = {
    {"MS Sans Serif", kSans},
    {"Microsoft Sans Serif", kSans},
    {"MS Shell Dlg", kSans},
    {"MS Shell Dlg 2", kSans},
    {"Tahoma", kSans},
    {"Arial", kSans},
    {"Helvetica", kSans},
    {"Arial Narrow", "Liberation Sans Narrow"},
    {"Verdana", "DejaVu Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
};

} // namespace

std::string_view StandardFace(const Text& windowsName) {
    if (windowsName.empty())
        return kSans;
    // Face names compare as registered names do: by the letters, not their case.
    for (const FaceMap& f : kFaces)
        if (SameMessageName(windowsName, f.windows))
            return f.face;
    return {};
}

std::int32_t EmPixels(const FontSpec& font) {
    long long px = 11;
    if (font.height < 0)
        px = -static_cast<long long>(font.height);
    else if (font.height > 0) // a cell height: the em is about 87% of it in these faces
        px = std::llround(font.height / 1.15);
    return static_cast<std::int32_t>(std::clamp<long long>(px, 1, INT32_MAX));
}

} // namespace tk::core
