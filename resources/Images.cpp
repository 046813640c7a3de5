#include "resources/Images.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::uint32_t kBiRgb = 0;

// Little-endian fields. Out-of-range reads give 0; callers check the sizes
// first, this is the second line of defence.
std::uint16_t U16(Bytes b, std::size_t at) {
    if (at > b.size() || b.size() - at < 2)
        return 0;
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

std::uint32_t U32(Bytes b, std::size_t at) {
    if (at > b.size() || b.size() - at < 4)
        return 0;
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::int32_t I32(Bytes b, std::size_t at) {
    return static_cast<std::int32_t>(U32(b, at));
}

// The fields of a BITMAPINFOHEADER (or a longer header that begins with one).
struct DibHeader {
    std::uint32_t HeaderSize = 0;
    std::int64_t Width = 0;
    std::int64_t Height = 0; // as stored: negative for top-down rows
    std::uint16_t BitCount = 0;
    std::uint32_t Compression = 0;
    std::uint32_t ColoursUsed = 0;
};

bool ReadDibHeader(Bytes dib, DibHeader& h) {
    if (dib.size() < kInfoHeaderSize)
        return false;
    h.HeaderSize = U32(dib, 0);
    if (h.HeaderSize < kInfoHeaderSize || h.HeaderSize > dib.size())
        return false;
    h.Width = I32(dib, 4);
    h.Height = I32(dib, 8);
    if (U16(dib, 12) != 1) // planes
        return false;
    h.BitCount = U16(dib, 14);
    h.Compression = U32(dib, 16);
    h.ColoursUsed = U32(dib, 32);
    return h.Compression == kBiRgb && (h.BitCount == 24 || h.BitCount == 32);
}

bool SideInRange(std::int64_t side) {
    return side > 0 && side <= kMaxImageSide;
}

// Bytes per stored row: rows are padded to a multiple of four bytes.
std::size_t Stride(std::int64_t width, unsigned bitCount) {
    return (static_cast<std::size_t>(width) * bitCount + 31) / 32 * 4;
}

// Turns stored BGR(X) rows into top-down RGBA. pixels must hold
// Stride(width, bitCount) * height bytes; alpha is 255 unless keepAlpha.
RawImage ConvertRows(Bytes pixels, int width, int height, unsigned bitCount, bool bottomUp,
                     bool keepAlpha) {
    RawImage img;
    img.Width = width;
    img.Height = height;
    img.Pixels.resize(static_cast<std::size_t>(width) * height * 4);
    const std::size_t stride = Stride(width, bitCount);
    const std::size_t step = bitCount / 8;
    for (int y = 0; y < height; ++y) {
        const int stored = bottomUp ? height - 1 - y : y;
        const std::uint8_t* src = pixels.data() + stride * static_cast<std::size_t>(stored);
        std::uint8_t* dst = img.Pixels.data() + static_cast<std::size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x, src += step, dst += 4) {
            dst[0] = src[2];
            dst[1] = src[1];
            dst[2] = src[0];
            dst[3] = keepAlpha && step == 4 ? src[3] : 255;
        }
    }
    return img;
}

// One image of an icon file: a DIB whose height counts both the colour rows
// and the 1-bit AND mask rows that follow them.
bool DecodeIconImage(Bytes image, RawImage& out) {
    DibHeader h;
    if (!ReadDibHeader(image, h))
        return false;
    if (!SideInRange(h.Width) || h.Height <= 0 || h.Height % 2 != 0 || !SideInRange(h.Height / 2))
        return false;
    const int width = static_cast<int>(h.Width);
    const int height = static_cast<int>(h.Height / 2);
    // A colour table is unusual at these depths but allowed; the pixels follow it.
    const std::uint64_t pixelStart = std::uint64_t{h.HeaderSize} + std::uint64_t{h.ColoursUsed} * 4;
    if (pixelStart > image.size())
        return false;
    const Bytes rest = image.subspan(static_cast<std::size_t>(pixelStart));
    const std::size_t colourSize = Stride(width, h.BitCount) * static_cast<std::size_t>(height);
    const std::size_t maskStride = Stride(width, 1);
    const std::size_t maskSize = maskStride * static_cast<std::size_t>(height);
    if (rest.size() < colourSize)
        return false;
    const bool hasMask = rest.size() - colourSize >= maskSize;
    if (!hasMask && h.BitCount == 24)
        return false; // without its mask a 24-bit icon image is cut short

    bool alphaUsed = false;
    if (h.BitCount == 32)
        for (std::size_t i = 3; i < colourSize; i += 4)
            alphaUsed = alphaUsed || rest[i] != 0;

    RawImage img = ConvertRows(rest.first(colourSize), width, height, h.BitCount, true, alphaUsed);
    if (!alphaUsed && hasMask) {
        const Bytes mask = rest.subspan(colourSize, maskSize);
        for (int y = 0; y < height; ++y) {
            const std::size_t row = maskStride * static_cast<std::size_t>(height - 1 - y);
            for (int x = 0; x < width; ++x) {
                const bool transparent = (mask[row + x / 8] >> (7 - x % 8) & 1) != 0;
                if (transparent)
                    img.Pixels[(static_cast<std::size_t>(y) * width + x) * 4 + 3] = 0;
            }
        }
    }
    out = std::move(img);
    return true;
}

// A DIB (header first) whose pixel rows start pixelOffset bytes into it.
bool DecodeDibPixelsAt(Bytes dib, std::size_t pixelOffset, RawImage& out) {
    DibHeader h;
    if (!ReadDibHeader(dib, h))
        return false;
    const std::int64_t rows = h.Height < 0 ? -h.Height : h.Height;
    if (!SideInRange(h.Width) || !SideInRange(rows))
        return false;
    const std::size_t size = Stride(h.Width, h.BitCount) * static_cast<std::size_t>(rows);
    if (pixelOffset < h.HeaderSize || pixelOffset > dib.size() || dib.size() - pixelOffset < size)
        return false;
    out = ConvertRows(dib.subspan(pixelOffset, size), static_cast<int>(h.Width),
                      static_cast<int>(rows), h.BitCount, h.Height > 0, false);
    return true;
}

} // namespace

bool DecodeBmpFile(Bytes file, RawImage& out) {
    if (file.size() < kFileHeaderSize + kInfoHeaderSize || file[0] != 'B' || file[1] != 'M')
        return false;
    const std::uint32_t pixelOffset = U32(file, 10);
    if (pixelOffset < kFileHeaderSize)
        return false;
    return DecodeDibPixelsAt(file.subspan(kFileHeaderSize), pixelOffset - kFileHeaderSize, out);
}

bool DecodeDib(Bytes dib, RawImage& out) {
    DibHeader h;
    if (!ReadDibHeader(dib, h))
        return false;
    const std::uint64_t pixelOffset =
        std::uint64_t{h.HeaderSize} + std::uint64_t{h.ColoursUsed} * 4;
    if (pixelOffset > dib.size())
        return false;
    return DecodeDibPixelsAt(dib, static_cast<std::size_t>(pixelOffset), out);
}

bool DecodeIcoFile(Bytes file, RawImage& out) {
    constexpr std::size_t kDirSize = 6;
    constexpr std::size_t kEntrySize = 16;
    if (file.size() < kDirSize || U16(file, 0) != 0 || U16(file, 2) != 1)
        return false;
    const std::size_t count = U16(file, 4);
    if (count == 0 || file.size() < kDirSize + kEntrySize * count)
        return false;

    // Try the largest image first, the deepest of equal size; fall back to the
    // next when one does not decode (a PNG-compressed one, say).
    struct Choice {
        std::size_t Entry;
        unsigned Area;
        unsigned Bits;
    };
    std::vector<Choice> order;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t e = kDirSize + kEntrySize * i;
        const unsigned w = file[e] == 0 ? 256u : file[e];
        const unsigned h = file[e + 1] == 0 ? 256u : file[e + 1];
        order.push_back({e, w * h, U16(file, e + 6)});
    }
    std::stable_sort(order.begin(), order.end(), [](const Choice& a, const Choice& b) {
        return a.Area != b.Area ? a.Area > b.Area : a.Bits > b.Bits;
    });
    for (const Choice& c : order) {
        const std::uint32_t size = U32(file, c.Entry + 8);
        const std::uint32_t offset = U32(file, c.Entry + 12);
        if (offset > file.size() || file.size() - offset < size)
            continue;
        if (DecodeIconImage(file.subspan(offset, size), out))
            return true;
    }
    return false;
}

bool UnpackImage(const PackedImage& packed, RawImage& out) {
    if (!SideInRange(packed.Width) || !SideInRange(packed.Height) || packed.Palette.empty() ||
        packed.Palette.size() % 3 != 0)
        return false;
    const std::size_t colours = packed.Palette.size() / 3;
    const std::size_t total = static_cast<std::size_t>(packed.Width) * packed.Height;
    std::vector<std::uint8_t> pixels(total * 4);
    const Bytes runs = packed.Runs;
    std::size_t done = 0;
    std::size_t at = 0;
    while (at < runs.size()) {
        const std::size_t index = runs[at++];
        if (index >= colours)
            return false;
        // The length: at most four 7-bit groups (far beyond any side limit).
        std::size_t length = 0;
        for (int shift = 0;; shift += 7) {
            if (at == runs.size() || shift > 21)
                return false;
            const std::uint8_t b = runs[at++];
            length |= static_cast<std::size_t>(b & 0x7F) << shift;
            if (!(b & 0x80))
                break;
        }
        if (length == 0 || length > total - done)
            return false;
        // One four-byte store a pixel: the page runs this before its code is
        // optimised, where four byte stores cost four times as much.
        const std::uint8_t* rgb = &packed.Palette[index * 3];
        const std::uint8_t pixel[4] = {rgb[0], rgb[1], rgb[2], 255};
        for (std::uint8_t* p = &pixels[done * 4]; length > 0; --length, ++done, p += 4)
            std::memcpy(p, pixel, sizeof pixel);
    }
    if (done != total)
        return false;
    out.Width = packed.Width;
    out.Height = packed.Height;
    out.Pixels = std::move(pixels);
    return true;
}
