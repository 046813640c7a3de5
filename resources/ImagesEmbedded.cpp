// The built-in images of the Linux program: the bytes of BITMAP0.bmp and
// ICON0.ico compiled in by EmbedFile.cmake, looked up by resource name. The
// Windows program reads the same files from its resources instead
// (win32/ImagesWin32.cpp).
#include "resources/Images.h"

#include <algorithm>
#include <array>
#include <cstddef>

// Made at build time from BITMAP0.bmp and ICON0.ico by EmbedFile.cmake.
namespace embedded {
extern const unsigned char kBitmap0[];
extern const std::size_t kBitmap0Size;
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

enum class Kind { Bitmap, Icon };

struct Embedded {
    std::string_view Name;
    Kind Type;
    Bytes Data;
};

Bytes Find(std::string_view name, Kind kind) {
    const std::array<Embedded, 2> table{{
        {"BITMAP0", Kind::Bitmap, Bytes(embedded::kBitmap0, embedded::kBitmap0Size)},
        {"ICON0", Kind::Icon, Bytes(embedded::kIcon0, embedded::kIcon0Size)},
    }};
    for (const Embedded& e : table)
        if (e.Type == kind && EqualsAsciiNoCase(e.Name, name))
            return e.Data;
    return {};
}

} // namespace

bool FindBitmapResource(std::string_view name, RawImage& out) {
    const Bytes data = Find(name, Kind::Bitmap);
    return !data.empty() && DecodeBmpFile(data, out);
}

bool FindIconResource(std::string_view name, RawImage& out) {
    const Bytes data = Find(name, Kind::Icon);
    return !data.empty() && DecodeIcoFile(data, out);
}
