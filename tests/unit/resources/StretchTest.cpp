// The two stretch modes: the smooth one averages by area, the fast one keeps
// whole source rows and columns; neither accepts a size it cannot serve.
#include "text/Stretch.h"

#include "resources/Images.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

using ByteVec = std::vector<std::uint8_t>;
using StretchFn = std::vector<std::uint8_t> (*)(const PixelView&, int, int);

// Checks nothing, so the refusal test can describe a size that disagrees with the bytes.
PixelView View(const ByteVec& bytes, int width, int height, int channels) {
    return PixelView{bytes, width, height, channels};
}

// A one-channel image whose every pixel differs: value = 16 * row + column.
ByteVec Numbered(int width, int height) {
    // Values stay distinct only up to 16 columns and 16 rows: column 16 of row 0 would equal
    // column 0 of row 1, both 16. The caller uses sides of at most 5.
    ByteVec b(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>(16 * y + x);
    return b;
}

TEST(StretchHalftone, BlackAndWhiteAverageToMidGrey) {
    struct Row {
        const char* What;
        ByteVec Src;
        int W, H;
    };
    // Half of the pixels in each source are black, so the layout must not matter. Picking a single
    // pixel would give 0 or 255 instead.
    const Row rows[] = {
        {"2x2 checkerboard", {0, 255, 255, 0}, 2, 2},
        {"2x2 left black, right white", {0, 255, 0, 255}, 2, 2},
        {"2x2 top black, bottom white", {0, 0, 255, 255}, 2, 2},
        {"2x1 pair", {0, 255}, 2, 1},
        {"4x4 stripes", {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255}, 4, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.What);
        const ByteVec out = StretchHalftone(View(row.Src, row.W, row.H, 1), 1, 1);
        ASSERT_EQ(out.size(), 1u);
        // The exact mean is 127.5, so rounding down and rounding up are both accepted.
        EXPECT_GE(out[0], 127);
        EXPECT_LE(out[0], 128);
    }
}

TEST(StretchHalftone, WeightsFollowTheCoveredArea) {
    // 3 -> 2: result pixel 0 covers source 0 fully and half of source 1, so
    // (0 * 1 + 90 * 0.5) / 1.5 = 30; pixel 1 is (90 * 0.5 + 180 * 1) / 1.5 = 150.
    struct Row {
        const char* What;
        ByteVec Src;
        int SrcW, SrcH, DstW, DstH;
        ByteVec Want;
    };
    // In the 4x2 row the left block is (0 + 40 + 80 + 120) / 4 = 60 and the right one (100 + 200 +
    // 60 + 0) / 4 = 90. In the enlargement each result pixel spans 2/3 of a source pixel; the
    // middle one takes 1/3 from each side, so it becomes (0 + 90) / 2 = 45.
    const Row rows[] = {
        {"3 -> 2 across", {0, 90, 180}, 3, 1, 2, 1, {30, 150}},
        {"3 -> 2 down", {0, 90, 180}, 1, 3, 1, 2, {30, 150}},
        {"4x2 -> 2x1 block means", {0, 40, 100, 200, 80, 120, 60, 0}, 4, 2, 2, 1, {60, 90}},
        {"2 -> 3 enlargement blends the seam", {0, 90}, 2, 1, 3, 1, {0, 45, 90}},
        {"same size is a copy", {7, 8, 9, 10}, 2, 2, 2, 2, {7, 8, 9, 10}},
        {"1x1 -> 3x2 repeats", {77}, 1, 1, 3, 2, {77, 77, 77, 77, 77, 77}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.What);
        EXPECT_EQ(StretchHalftone(View(row.Src, row.SrcW, row.SrcH, 1), row.DstW, row.DstH),
                  row.Want);
    }
}

TEST(StretchHalftone, UniformStaysUniformInEveryChannel) {
    // Four different values expose a channel mix-up, and 255 exposes a sum that runs past the top
    // of a byte.
    const std::uint8_t colour[4] = {10, 200, 30, 255};
    struct Row {
        int SrcW, SrcH, DstW, DstH;
    };
    // Ratios such as 343 to 260 give fractional weights. If these did not add up to the whole
    // area, a flat colour would drift.
    const Row rows[] = {
        {343, 159, 260, 121}, {5, 5, 3, 2}, {2, 3, 7, 9}, {7, 1, 1, 1}, {1, 1, 1, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.SrcW) + "x" + std::to_string(row.SrcH) + " -> " +
                     std::to_string(row.DstW) + "x" + std::to_string(row.DstH));
        ByteVec src;
        for (int i = 0; i < row.SrcW * row.SrcH; ++i)
            src.insert(src.end(), colour, colour + 4);
        const ByteVec out = StretchHalftone(View(src, row.SrcW, row.SrcH, 4), row.DstW, row.DstH);
        ASSERT_EQ(out.size(), static_cast<std::size_t>(row.DstW) * row.DstH * 4);
        // Stops at the first wrong byte; the largest case alone has 260 * 121 * 4 = 125840 of
        // them.
        for (std::size_t i = 0; i < out.size(); ++i)
            ASSERT_EQ(out[i], colour[i % 4]) << "byte " << i;
    }
}

TEST(StretchHalftone, SchematicReducedForTheWindowKeepsItsLines) {
    // The calculator draws the 343 x 159 schematic into 260 x 121.
    RawImage img;
    // An assertion rather than an expectation, since the lines below need the decoded picture.
    ASSERT_TRUE(FindBitmapResource("BITMAP0", img));
    const ByteVec out = StretchHalftone(View(img.Pixels, img.Width, img.Height, 4), 260, 121);
    ASSERT_EQ(out.size(), 260u * 121u * 4u);
    int dark = 0, red = 0, blue = 0, opaque = 0;
    for (std::size_t i = 0; i < out.size(); i += 4) {
        // Each comparison adds 0 or 1. The limits are loose because averaging blends thin lines
        // with their surroundings, so few pixels keep the pure colour. Channel 0 is read as red
        // and channel 2 as blue.
        dark += out[i] < 80 && out[i + 1] < 80 && out[i + 2] < 80;
        red += out[i] > 180 && out[i + 1] < 100 && out[i + 2] < 100;
        blue += out[i + 2] > 180 && out[i] < 100 && out[i + 1] < 100;
        opaque += out[i + 3] == 255;
    }
    EXPECT_GT(dark, 500);
    EXPECT_GT(red, 5);
    EXPECT_GT(blue, 5);
    // Averaging must leave alpha at 255 in all 31460 pixels.
    EXPECT_EQ(opaque, 260 * 121);
}

TEST(StretchColorOnColor, PicksWholeColumnsAndRows) {
    // Each row: source and result size along one axis, and the source index
    // that every result index takes (the one under its centre).
    struct Row {
        int Src, Dst;
        std::vector<int> Picks;
    };
    // The index is (i + 0.5) * Src / Dst, rounded down. For 3 -> 2 that is 0.75 and 2.25, so 0 and
    // 2 are taken and source 1 is dropped; for 5 -> 1 it is 2.5, so 2.
    const Row rows[] = {
        {4, 2, {1, 3}}, {3, 2, {0, 2}},    {2, 4, {0, 0, 1, 1}}, {3, 5, {0, 0, 1, 2, 2}},
        {5, 1, {2}},    {1, 3, {0, 0, 0}}, {4, 4, {0, 1, 2, 3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.Src) + " -> " + std::to_string(row.Dst));
        // A square image lets one list of picks serve both axes. For 4 -> 2 the result at x = 0, y
        // = 1 has to be 16 * 3 + 1 = 49.
        const ByteVec src = Numbered(row.Src, row.Src);
        const ByteVec out = StretchColorOnColor(View(src, row.Src, row.Src, 1), row.Dst, row.Dst);
        ASSERT_EQ(out.size(), static_cast<std::size_t>(row.Dst) * row.Dst);
        for (int y = 0; y < row.Dst; ++y)
            for (int x = 0; x < row.Dst; ++x)
                EXPECT_EQ(out[static_cast<std::size_t>(y) * row.Dst + x],
                          16 * row.Picks[static_cast<std::size_t>(y)] +
                              row.Picks[static_cast<std::size_t>(x)])
                    << "at " << x << "," << y;
    }
}

TEST(StretchColorOnColor, KeepsWholePixelsAcrossChannels) {
    // 343 x 159 -> 260 x 121 with four channels: every result pixel is a
    // source pixel, never a mixture.
    ByteVec src;
    std::set<std::uint32_t> colours;
    for (int y = 0; y < 159; ++y)
        for (int x = 0; x < 343; ++x) {
            // The third channel depends on the first two, which gives mixtures away. Pixels (1, 1,
            // 0) and (2, 1, 3) average to 1.5, 1, 1.5, and no rounding of that satisfies the xor.
            // Columns from 256 on repeat earlier colours, which does no harm because only
            // membership in the set is tested.
            const std::uint8_t px[4] = {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                        static_cast<std::uint8_t>(x ^ y), 255};
            src.insert(src.end(), px, px + 4);
            colours.insert(static_cast<std::uint32_t>(px[0] | px[1] << 8 | px[2] << 16));
        }
    const ByteVec out = StretchColorOnColor(View(src, 343, 159, 4), 260, 121);
    ASSERT_EQ(out.size(), 260u * 121u * 4u);
    for (std::size_t i = 0; i < out.size(); i += 4) {
        ASSERT_TRUE(
            colours.count(static_cast<std::uint32_t>(out[i] | out[i + 1] << 8 | out[i + 2] << 16)))
            << "pixel " << i / 4;
        // Alpha is not part of the packed colour, so it needs its own check.
        ASSERT_EQ(out[i + 3], 255);
    }
}

TEST(Stretch, RefusesWhatItCannotServe) {
    // Exactly 64 bytes, enough for 4x4 with four channels. The row with height 5 would need 80.
    const ByteVec four(4 * 4 * 4, 200);
    const ByteVec none;
    struct Row {
        const char* What;
        PixelView Src;
        int DstW, DstH;
    };
    const Row rows[] = {
        {"zero result width", View(four, 4, 4, 4), 0, 3},
        {"zero result height", View(four, 4, 4, 4), 3, 0},
        {"negative result size", View(four, 4, 4, 4), -1, 3},
        {"result over the limit", View(four, 4, 4, 4), kMaxStretchSide + 1, 1},
        {"empty source", View(none, 0, 0, 4), 3, 3},
        {"zero source width", View(four, 0, 4, 4), 3, 3},
        {"negative source height", View(four, 4, -4, 4), 3, 3},
        {"source shorter than its size", View(four, 4, 5, 4), 3, 3},
        {"no channels", View(four, 4, 4, 0), 3, 3},
        {"five channels", View(four, 4, 4, 5), 3, 3},
    };
    // Both functions have the same signature, so each bad input is tried on both modes.
    const StretchFn modes[] = {StretchHalftone, StretchColorOnColor};
    for (const Row& row : rows)
        for (const StretchFn mode : modes) {
            SCOPED_TRACE(std::string(row.What) +
                         (mode == modes[0] ? " (halftone)" : " (colour on colour)"));
            // A refusal is an empty vector, not an exception, so callers have to test for it
            // before reading pixels.
            EXPECT_TRUE(mode(row.Src, row.DstW, row.DstH).empty());
        }
}

TEST(Stretch, SmallestImagesWork) {
    const ByteVec one = {1, 2, 3};
    const StretchFn modes[] = {StretchHalftone, StretchColorOnColor};
    for (const StretchFn mode : modes) {
        SCOPED_TRACE(mode == modes[0] ? "halftone" : "colour on colour");
        EXPECT_EQ(mode(View(one, 1, 1, 3), 1, 1), one);
        // The whole three-byte pixel repeats, not each channel on its own.
        EXPECT_EQ(mode(View(one, 1, 1, 3), 2, 1), (ByteVec{1, 2, 3, 1, 2, 3}));
        // Seven equal values make the mean and the single picked pixel agree, so one expected
        // result fits both modes.
        const ByteVec row = {9, 9, 9, 9, 9, 9, 9};
        EXPECT_EQ(mode(View(row, 7, 1, 1), 1, 1), ByteVec{9});
    }
}

} // namespace
