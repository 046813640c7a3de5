// The two stretch modes: the smooth one averages by area, the fast one keeps
// whole source rows and columns; neither accepts a size it cannot serve.
#include "text/Stretch.h"

#include "resources/Images.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

using ByteVec = std::vector<std::uint8_t>;
using StretchFn = std::vector<std::uint8_t> (*)(const PixelView&, int, int);

// Nothing here checks that the byte count matches the sizes. The refusal test relies on that to
// describe images whose stated size and data disagree.
PixelView View(const ByteVec& bytes, int width, int height, int channels) {
    return PixelView{bytes, width, height, channels};
}

// A one-channel image whose every pixel differs: value = 16 * row + column.
ByteVec Numbered(int width, int height) {
    // Values stay distinct only up to 16 columns and 16 rows. Column 16 of row 0 would equal
    // column 0 of row 1, and row 16 would wrap back to 0 in the byte.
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
    // Every row holds as many black pixels as white ones, so the exact mean is 127.5 whatever the
    // arrangement.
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
        // 127.5 lies between two bytes, so either neighbour passes here. The large-source test
        // below is the one that demands 128.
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
    // In the block row the left result pixel averages 0, 40, 80 and 120 to 60, and the right one
    // 100, 200, 60 and 0 to 90. In the enlargement the middle pixel spans source positions 2/3 to
    // 4/3, half in each source pixel, hence 45.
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
    // The four values differ, so a byte taken from the wrong channel shows up as well as a wrong
    // weight.
    const std::uint8_t colour[4] = {10, 200, 30, 255};
    struct Row {
        int SrcW, SrcH, DstW, DstH;
    };
    // Mostly sizes that don't divide evenly, where partly covered pixels get fractional weights.
    // If the weights of one result pixel did not add up to the whole, a uniform image would drift
    // from its colour.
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
        for (std::size_t i = 0; i < out.size(); ++i)
            ASSERT_EQ(out[i], colour[i % 4]) << "byte " << i;
    }
}

TEST(StretchHalftone, SchematicReducedForTheWindowKeepsItsLines) {
    // The calculator draws the 343 x 159 schematic into 260 x 121.
    RawImage img;
    // An assertion, because the rest of the test reads the size and pixels that this call fills
    // in.
    ASSERT_TRUE(FindBitmapResource("BITMAP0", img));
    const ByteVec out = StretchHalftone(View(img.Pixels, img.Width, img.Height, 4), 260, 121);
    ASSERT_EQ(out.size(), 260u * 121u * 4u);
    // Each result pixel covers about 1.32 source pixels along either axis (343 / 260 and 159 /
    // 121), so a line one pixel wide is blended with its surroundings. The colours are therefore
    // counted by loose limits instead of exact values.
    int dark = 0, red = 0, blue = 0, opaque = 0;
    for (std::size_t i = 0; i < out.size(); i += 4) {
        dark += out[i] < 80 && out[i + 1] < 80 && out[i + 2] < 80;
        red += out[i] > 180 && out[i + 1] < 100 && out[i + 2] < 100;
        blue += out[i + 2] > 180 && out[i] < 100 && out[i + 1] < 100;
        opaque += out[i + 3] == 255;
    }
    EXPECT_GT(dark, 500);
    EXPECT_GT(red, 5);
    EXPECT_GT(blue, 5);
    // Opacity is exact, unlike the colours: a mean of 255 reaches 255 only if every contributing
    // alpha is 255.
    EXPECT_EQ(opaque, 260 * 121);
}

// The definition itself, written out pixel by pixel: the area of every source
// pixel a result pixel covers, in whole units, summed and rounded once.
ByteVec DirectAreaMean(const ByteVec& src, int sw, int sh, int ch, int dw, int dh) {
    ByteVec out;
    // Lengths are scaled so that a result pixel is sw units wide and sh units high, while a source
    // pixel is dw by dh. Both grids then fall on whole units, and the weights of one result pixel
    // always add up to sw * sh.
    const std::uint64_t total = std::uint64_t(sw) * std::uint64_t(sh);
    // Length shared by result pixel d and source pixel s on one axis, 0 if they don't meet. For 3
    // -> 2, result 0 spans units 0 to 3, source 0 spans 0 to 2 and source 1 spans 2 to 4. The
    // overlaps are 2 and 1, so the values 0 and 90 give (0 * 2 + 90 * 1) / 3 = 30.
    auto overlap = [](std::int64_t d, std::int64_t s, std::int64_t srcN, std::int64_t dstN) {
        const std::int64_t lo = std::max(d * srcN, s * dstN);
        const std::int64_t hi = std::min((d + 1) * srcN, (s + 1) * dstN);
        return hi > lo ? static_cast<std::uint64_t>(hi - lo) : 0u;
    };
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x)
            for (int k = 0; k < ch; ++k) {
                std::uint64_t sum = 0;
                for (int sy = 0; sy < sh; ++sy) {
                    const std::uint64_t wy = overlap(y, sy, sh, dh);
                    // A source row outside the result pixel adds nothing, so its columns need not
                    // be visited.
                    if (!wy)
                        continue;
                    for (int sx = 0; sx < sw; ++sx)
                        sum += wy * overlap(x, sx, sw, dw) *
                               src[(static_cast<std::size_t>(sy) * sw + sx) * ch + k];
                }
                // Adding half the divisor rounds to nearest, with halves going up: the pair 0 and
                // 255 reduced to one pixel sums to 255 over a total of 2, and (255 + 1) / 2 = 128.
                out.push_back(static_cast<std::uint8_t>((sum + total / 2) / total));
            }
    return out;
}

TEST(StretchHalftone, SameAsTheAreaMeanPixelByPixel) {
    struct Row {
        int SrcW, SrcH, Channels, DstW, DstH;
    };
    const Row rows[] = {
        {343, 159, 4, 260, 121}, // the schematic in the window
        {37, 23, 3, 101, 67},    // enlarged
        {64, 48, 1, 7, 5},       // reduced a lot
        {5, 90, 2, 17, 3},       // wider and shorter
        {1, 1, 4, 9, 4},         {257, 3, 1, 256, 2},
    };
    // The seed is set once and carried from row to row, so the images differ from each other but
    // are the same in every run.
    std::uint32_t seed = 12345;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.SrcW) + "x" + std::to_string(row.SrcH) + " -> " +
                     std::to_string(row.DstW) + "x" + std::to_string(row.DstH));
        ByteVec src(static_cast<std::size_t>(row.SrcW) * row.SrcH * row.Channels);
        // The top byte of the generator's state is used because the low bits of such a generator,
        // taken modulo 2^32, repeat after short cycles.
        for (std::uint8_t& b : src)
            b = static_cast<std::uint8_t>((seed = seed * 1664525u + 1013904223u) >> 24);
        // The comparison is exact, so a stretch that rounded after the horizontal pass and again
        // after the vertical one could differ by one and fail.
        EXPECT_EQ(StretchHalftone(View(src, row.SrcW, row.SrcH, row.Channels), row.DstW, row.DstH),
                  DirectAreaMean(src, row.SrcW, row.SrcH, row.Channels, row.DstW, row.DstH));
    }
}

TEST(StretchHalftone, LargeSourcesSumInSixtyFourBits) {
    // 4200 x 4100 pixels of 255: 255 * 4200 * 4100 does not fit in 32 bits.
    const ByteVec src(4200u * 4100u, 255);
    // In the units of DirectAreaMean each result pixel sums to 4,391,100,000, above the 32-bit
    // limit of 4,294,967,295. A wrapped sum would come out far darker than 255.
    const ByteVec out = StretchHalftone(View(src, 4200, 4100, 1), 3, 2);
    EXPECT_EQ(out, ByteVec(6, 255));
    ByteVec half(4200u * 4100u, 0);
    // The width is even, so even indices are even columns in every row. Each result pixel covers
    // 1400 source columns, 700 of them white.
    for (std::size_t i = 0; i < half.size(); i += 2)
        half[i] = 255; // alternate columns: every result pixel is 127.5, rounded up
    EXPECT_EQ(StretchHalftone(View(half, 4200, 4100, 1), 3, 2), ByteVec(6, 128));
}

TEST(StretchColorOnColor, PicksWholeColumnsAndRows) {
    // Each row: source and result size along one axis, and the source index
    // that every result index takes (the one under its centre).
    struct Row {
        int Src, Dst;
        std::vector<int> Picks;
    };
    // The picks follow (2 * d + 1) * Src / (2 * Dst), rounded down. For 3 -> 5 that is 3/10, 9/10,
    // 15/10, 21/10 and 27/10, giving 0, 0, 1, 2, 2. A centre exactly on a border takes the later
    // pixel, so 4 -> 2 starts at 1.
    const Row rows[] = {
        {4, 2, {1, 3}}, {3, 2, {0, 2}},    {2, 4, {0, 0, 1, 1}}, {3, 5, {0, 0, 1, 2, 2}},
        {5, 1, {2}},    {1, 3, {0, 0, 0}}, {4, 4, {0, 1, 2, 3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.Src) + " -> " + std::to_string(row.Dst));
        // A square image puts the same picks on both axes, while the numbering keeps row and
        // column apart, so swapped axes would still be noticed.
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
            // The third byte depends on the first two, so a blend of neighbouring pixels is likely
            // to break the relation and miss the set. Columns from 256 on repeat earlier colours,
            // which is harmless as only membership is tested, not position.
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
        ASSERT_EQ(out[i + 3], 255);
    }
}

TEST(Stretch, RefusesWhatItCannotServe) {
    // Exactly enough bytes for 4 x 4 pixels of four channels, so the rows about the result size
    // have a valid source and can be refused only for that size.
    const ByteVec four(4 * 4 * 4, 200);
    const ByteVec none;
    struct Row {
        const char* What;
        PixelView Src;
        int DstW, DstH;
    };
    // The source given as 4 x 5 needs 80 bytes and has 64. The oversized result is only one pixel
    // high, so it is the side length that must be refused, not the total area.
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
    const StretchFn modes[] = {StretchHalftone, StretchColorOnColor};
    for (const Row& row : rows)
        for (const StretchFn mode : modes) {
            SCOPED_TRACE(std::string(row.What) +
                         (mode == modes[0] ? " (halftone)" : " (colour on colour)"));
            // Refusal is reported as an empty vector, which cannot be mistaken for a result since
            // a valid one holds at least one byte.
            EXPECT_TRUE(mode(row.Src, row.DstW, row.DstH).empty());
        }
}

TEST(Stretch, SmallestImagesWork) {
    const ByteVec one = {1, 2, 3};
    const StretchFn modes[] = {StretchHalftone, StretchColorOnColor};
    for (const StretchFn mode : modes) {
        SCOPED_TRACE(mode == modes[0] ? "halftone" : "colour on colour");
        EXPECT_EQ(mode(View(one, 1, 1, 3), 1, 1), one);
        EXPECT_EQ(mode(View(one, 1, 1, 3), 2, 1), (ByteVec{1, 2, 3, 1, 2, 3}));
        // Seven equal pixels make the area mean and the picked centre pixel agree, so one expected
        // value serves both modes.
        const ByteVec row = {9, 9, 9, 9, 9, 9, 9};
        EXPECT_EQ(mode(View(row, 7, 1, 1), 1, 1), ByteVec{9});
    }
}

} // namespace
