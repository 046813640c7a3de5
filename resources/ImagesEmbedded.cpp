// The built-in images of the Linux program, looked up by resource name:
// BITMAP0.bmp packed into a palette and runs by PackImage.cmake (a line
// drawing on white packs into a few kilobytes, against 218 kB of pixels), the
// bytes of ICON0.ico compiled in by EmbedFile.cmake. The
// Windows program reads the same files from its resources instead
// (win32/ImagesWin32.cpp).
#include "resources/Images.h"

#include <algorithm>
#include <array>
#include <cstddef>

// Made at build time from BITMAP0.bmp by PackImage.cmake and from ICON0.ico
// by EmbedFile.cmake.
namespace embedded {
extern const PackedImage kBitmap0Packed;
extern const unsigned char kIcon0[];
extern const std::size_t kIcon0Size;
} // namespace embedded

namespace {

using Bytes = std::span<const std::uint8_t>;

bool EqualsAsciiNoCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

struct EmbeddedBitmap {
    std::string_view Name;
    const PackedImage& Image;
};

struct EmbeddedIcon {
    std::string_view Name;
    Bytes File;
};

} // namespace

bool FindBitmapResource(std::string_view name, RawImage& out) {
    const std::array<EmbeddedBitmap, 1> table{{{"BITMAP0", embedded::kBitmap0Packed}}};
    for (const EmbeddedBitmap& e : table)
        if (EqualsAsciiNoCase(e.Name, name))
            return UnpackImage(e.Image, out);
    return false;
}

bool FindIconResource(std::string_view name, RawImage& out) {
    const std::array<EmbeddedIcon, 1> table{
        {{"ICON0", Bytes(embedded::kIcon0, embedded::kIcon0Size)}}};
    for (const EmbeddedIcon& e : table)
        if (EqualsAsciiNoCase(e.Name, name))
            return DecodeIcoFile(e.File, out);
    return false;
}
