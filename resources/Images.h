// The program's two images ("BITMAP0", "ICON0") as they are built into it
// on Linux, decoded to plain pixels. The files are standard BMP and ICO, the
// same ones a Windows build puts into its resources; nothing is read at run
// time. Decoding only: no scaling, no drawing, no GUI library.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// A decoded image: rows top-down, no padding between rows, 4 bytes per pixel
// in the order red, green, blue, alpha; alpha 255 is opaque, 0 transparent.
// Pixels.size() == Width * Height * 4.
struct RawImage {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels;
};

// The bitmap resource of that name (compared without regard to ASCII case,
// as the Windows resource loader does). False, with out untouched, when
// there is none or it does not decode.
bool FindBitmapResource(std::string_view name, RawImage& out);

// The icon resource of that name, its largest image; otherwise as above.
bool FindIconResource(std::string_view name, RawImage& out);

// The decoders behind the two look-ups, on the bytes of a whole file. They
// read BI_RGB images of 24 or 32 bits per pixel, bottom-up or top-down, up to
// kMaxImageSide pixels a side, and check every offset against the data: a
// truncated or corrupt file gives false and leaves out untouched. The fourth
// byte of a 32-bit BMP pixel is padding (the pixel comes out opaque); an
// icon's transparency comes from its AND mask, or from the fourth byte of a
// 32-bit icon image when any pixel's is not zero. PNG-compressed icon images
// are not read.
inline constexpr int kMaxImageSide = 8192;
bool DecodeBmpFile(std::span<const std::uint8_t> file, RawImage& out);
// The same image as a Windows bitmap resource holds it: the .bmp without its
// 14-byte file header, so the pixels follow the header and its colour table.
bool DecodeDib(std::span<const std::uint8_t> dib, RawImage& out);
bool DecodeIcoFile(std::span<const std::uint8_t> file, RawImage& out);

// An image kept as a palette and runs of palette indices (made at build time
// by PackImage.cmake): Palette holds red, green, blue triples; Runs holds, for
// each run in top-down row order, a palette index and then the run's length
// in 7-bit groups, low group first, a set top bit saying another follows.
struct PackedImage {
    int Width = 0;
    int Height = 0;
    std::span<const std::uint8_t> Palette;
    std::span<const std::uint8_t> Runs;
};

// Expands a packed image into opaque pixels. Every index, length and the pixel
// total are checked: damaged data gives false and leaves out untouched.
bool UnpackImage(const PackedImage& packed, RawImage& out);
