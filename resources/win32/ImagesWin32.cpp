// The two images from the program's own resources on Windows (language
// 1049, looked up by name as LoadBitmap and LoadIcon do), instead of the
// copies the Linux build embeds. The bitmap is decoded in place; the icon's
// images are put back into the shape of an .ico file for the shared decoder.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "resources/Images.h"

#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The resource's bytes where the loader mapped them (they stay for the life
// of the process), in Russian when there, else in any language; empty when
// there is none.
std::span<const std::uint8_t> Resource(const wchar_t* type, const wchar_t* name) {
    HRSRC res = FindResourceExW(nullptr, type, name, MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT));
    if (!res)
        res = FindResourceW(nullptr, name, type);
    HGLOBAL mem = res ? LoadResource(nullptr, res) : nullptr;
    const auto* p = mem ? static_cast<const std::uint8_t*>(LockResource(mem)) : nullptr;
    if (!p)
        return {};
    return {p, SizeofResource(nullptr, res)};
}

Bytes Load(const wchar_t* type, const wchar_t* name) {
    const std::span<const std::uint8_t> r = Resource(type, name);
    return Bytes(r.begin(), r.end());
}

std::wstring WideName(std::string_view name) {
    std::wstring w;
    for (char c : name)
        w += static_cast<wchar_t>(static_cast<unsigned char>(c));
    return w;
}

void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    Put16(b, at, v & 0xFFFFu);
    Put16(b, at + 2, v >> 16);
}
std::uint32_t Get16(const Bytes& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at] | (b[at + 1] << 8));
}

} // namespace

bool FindBitmapResource(std::string_view name, RawImage& out) {
    // Decoded where the loader mapped it: a bitmap resource is a DIB already.
    return DecodeDib(Resource(MAKEINTRESOURCEW(2), WideName(name).c_str()), out); // RT_BITMAP
}

bool FindIconResource(std::string_view name, RawImage& out) {
    // The group lists the images (6-byte header, 14-byte entries naming each
    // image by id); an .ico has 16-byte entries giving each image's offset.
    const Bytes group = Load(MAKEINTRESOURCEW(14), WideName(name).c_str()); // RT_GROUP_ICON
    if (group.size() < 6)
        return false;
    const std::size_t count = Get16(group, 4);
    if (count == 0 || group.size() < 6 + 14 * count)
        return false;
    std::vector<Bytes> images;
    for (std::size_t i = 0; i < count; ++i) {
        const auto id = static_cast<WORD>(Get16(group, 6 + 14 * i + 12));
        images.push_back(Load(MAKEINTRESOURCEW(3), MAKEINTRESOURCEW(id))); // RT_ICON
    }
    Bytes file(6 + 16 * count, 0);
    Put16(file, 2, 1);
    Put16(file, 4, static_cast<std::uint32_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t e = 6 + 16 * i;
        std::memcpy(&file[e], &group[6 + 14 * i], 8); // size, colours, planes, bit count
        Put32(file, e + 8, static_cast<std::uint32_t>(images[i].size()));
        Put32(file, e + 12, static_cast<std::uint32_t>(file.size()));
        file.insert(file.end(), images[i].begin(), images[i].end());
    }
    return DecodeIcoFile(file, out);
}
