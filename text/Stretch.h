// Scaling of pixel blocks into a new size: the two stretch modes a picture
// can ask for. Pure functions on memory; a backend calls them once per
// target size and keeps the result, they know nothing of windows or painting.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// A block of pixels to read: rows top-down with no padding between them,
// Channels bytes per pixel (1 to 4, any byte order: every channel is treated
// alike). Bytes must hold at least Width * Height * Channels bytes.
struct PixelView {
    std::span<const std::uint8_t> Bytes;
    int Width = 0;
    int Height = 0;
    int Channels = 4;
};

// Largest width or height, of the source or the result, that the scalers take.
inline constexpr int kMaxStretchSide = 16384;

// Both return dstWidth * dstHeight pixels in the source's layout, or an empty
// vector when a size is zero, negative or above kMaxStretchSide, Channels is
// out of range, or Bytes is too short.

// The smooth mode ("halftone"): every result pixel is the area-weighted mean
// of the source pixels its rectangle covers, rounded to nearest. A reduction
// keeps thin lines as lighter lines instead of dropping them; an enlargement
// repeats pixels with a blended seam where a source edge cuts a result pixel.
std::vector<std::uint8_t> StretchHalftone(const PixelView& src, int dstWidth, int dstHeight);

// The fast mode ("colour on colour"): nearest neighbour, whole source rows
// and columns are dropped or repeated and no new colours appear. Result pixel
// x takes the source column under its centre, floor((2x + 1) * srcW / (2 * dstW)).
std::vector<std::uint8_t> StretchColorOnColor(const PixelView& src, int dstWidth, int dstHeight);
