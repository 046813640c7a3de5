// The built-in images decode to what the program shows, and the decoders
// give a plain "no" for any damaged or unsupported file instead of reading
// past its end (the sanitized build checks the latter).
#include "resources/Images.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using ByteVec = std::vector<std::uint8_t>;

// Channels are ints rather than bytes, so tests can add or compare them without wrap-around, and
// Pattern can compute them with plain arithmetic before Dib narrows them to bytes.
struct Rgba {
    int R, G, B, A;
};

// Rows are read top-down with four bytes per pixel, in the order R, G, B, A. Nothing is
// range-checked, so callers must confirm Width, Height and Pixels.size() first; in a 3-wide image
// pixel (1, 1) starts at byte (1 * 3 + 1) * 4 = 16.
Rgba PixelAt(const RawImage& img, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * img.Width + x) * 4;
    return {img.Pixels[i], img.Pixels[i + 1], img.Pixels[i + 2], img.Pixels[i + 3]};
}

// Stores the low 16 bits of v with the low byte first, as BMP and ICO files need. It overwrites in
// place and does not grow b, so at + 1 must already be inside the vector.
void Put16(ByteVec& b, std::size_t at, unsigned v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// The four-byte counterpart, also low byte first. Negative numbers are passed in cast to unsigned,
// which keeps their two's complement bits: -3 is written as FD FF FF FF.
void Put32(ByteVec& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Bytes in one stored row, rounded up to a multiple of four. Three pixels at 24 bits are 72 bits,
// (72 + 31) / 32 = 3 words, so 12 bytes; nine mask pixels at 1 bit give 40 / 32 = 1 word, so 4
// bytes.
std::size_t Stride(int width, int bits) {
    return (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
}

// The colour of stored pixel (x, y) in the synthetic images below: distinct
// per pixel, so a swapped row, column or channel shows.
Rgba Pattern(int x, int y) {
    // The values fit a byte only while x <= 6, y <= 4 and 30 * x + 20 * y <= 200. Beyond that Dib
    // stores a wrapped byte while ExpectPattern still compares with the full int, so larger images
    // cannot be checked with it.
    return {10 + 40 * x, 20 + 50 * y, 200 - 30 * x - 20 * y, 255};
}

// A BITMAPINFOHEADER followed by rows of Pattern pixels, bottom-up unless
// topDown. storedHeight is what the header says (doubled for an icon).
ByteVec Dib(int width, int height, int bits, bool topDown, int storedHeight) {
    // Everything starts at zero, so the fields not written below, among them compression (offset
    // 16) and colour count (offset 32), stay 0: uncompressed pixels and no colour table. Row
    // padding is zero as well.
    ByteVec b(40 + Stride(width, bits) * height, 0);
    Put32(b, 0, 40);
    Put32(b, 4, static_cast<std::uint32_t>(width));
    // A DIB marks top-down rows by a negative height; a stored height of 2 then becomes
    // 0xFFFFFFFE.
    Put32(b, 8, static_cast<std::uint32_t>(topDown ? -storedHeight : storedHeight));
    Put16(b, 12, 1);
    Put16(b, 14, static_cast<unsigned>(bits));
    for (int row = 0; row < height; ++row) {
        const int y = topDown ? row : height - 1 - row; // image row held by this stored row
        // The pointer is set afresh from the stride for each row, because the pixel loop stops
        // before the padding: a 3-pixel row at 24 bits advances 9 bytes, but the next row starts
        // 12 bytes on.
        std::uint8_t* p = b.data() + 40 + Stride(width, bits) * row;
        for (int x = 0; x < width; ++x, p += bits / 8) {
            const Rgba c = Pattern(x, y);
            // Stored pixels are in the order blue, green, red, the reverse of Rgba, so a decoder
            // that fails to swap them is caught by ExpectPattern.
            p[0] = static_cast<std::uint8_t>(c.B);
            p[1] = static_cast<std::uint8_t>(c.G);
            p[2] = static_cast<std::uint8_t>(c.R);
            if (bits == 32)
                p[3] = 0; // padding in a BMP, "no alpha" in an icon
        }
    }
    return b;
}

// Puts the 14-byte file header in front of a DIB. Every info header field therefore sits 14 bytes
// further on than in Dib: width at 18, height at 22, planes at 26, bits at 28, compression at 30.
// The tests that damage files rely on these offsets.
ByteVec Bmp(int width, int height, int bits, bool topDown = false) {
    ByteVec dib = Dib(width, height, bits, topDown, height);
    ByteVec b(14, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<std::uint32_t>(14 + dib.size()));
    // Pixels start right after both headers, 14 + 40 = 54.
    Put32(b, 10, 54);
    b.insert(b.end(), dib.begin(), dib.end());
    return b;
}

// An icon image: colour rows, then an AND mask in which pixel (x, y) is
// transparent when transparent(x, y) holds.
ByteVec IconImage(int size, int bits, const std::function<bool(int, int)>& transparent) {
    // The header states twice the size because an icon's height counts colour rows and mask rows
    // together, while Dib itself writes only the colour rows. For size 3 at 24 bits the result is
    // 40 + 3 * 12 + 3 * 4 = 88 bytes.
    ByteVec b = Dib(size, size, bits, false, 2 * size);
    const std::size_t maskStride = Stride(size, 1);
    ByteVec mask(maskStride * size, 0);
    // Mask rows are bottom-up like the colour rows, and the highest bit of a byte is the leftmost
    // pixel. With size 9, pixel (8, 8) lands in the first stored row, byte 1, bit 0x80.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (transparent(x, y))
                mask[maskStride * (size - 1 - y) + x / 8] |=
                    static_cast<std::uint8_t>(0x80 >> (x % 8));
    b.insert(b.end(), mask.begin(), mask.end());
    return b;
}

// Size and Bits only feed the directory entry; Image is copied as it stands. The two may disagree,
// and Image need not be a DIB at all, which the PNG case uses.
struct IconEntry {
    int Size;
    int Bits;
    ByteVec Image;
};

// Builds the 6-byte header, one 16-byte directory entry per image, then the images in the same
// order. The directory is allocated in full first, so appending images does not move it.
ByteVec Ico(const std::vector<IconEntry>& entries) {
    ByteVec b(6 + 16 * entries.size(), 0);
    Put16(b, 2, 1);
    Put16(b, 4, static_cast<unsigned>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::size_t e = 6 + 16 * i;
        // Width and height are single bytes in the directory, and 256 is written as 0, hence the
        // remainder.
        b[e] = static_cast<std::uint8_t>(entries[i].Size % 256);
        b[e + 1] = static_cast<std::uint8_t>(entries[i].Size % 256);
        Put16(b, e + 4, 1);
        Put16(b, e + 6, static_cast<unsigned>(entries[i].Bits));
        Put32(b, e + 8, static_cast<std::uint32_t>(entries[i].Image.size()));
        // The offset is the current end of b, so it has to be written before the image is
        // appended. With two entries the first image starts at 6 + 32 = 38; if it is 64 bytes
        // long, the second starts at 102.
        Put32(b, e + 12, static_cast<std::uint32_t>(b.size()));
        b.insert(b.end(), entries[i].Image.begin(), entries[i].Image.end());
    }
    return b;
}

bool NeverTransparent(int, int) {
    return false;
}

// The ASSERTs leave only this helper, not the calling test, so a loop over several layouts goes on
// after a mismatch. Checking the sizes first keeps PixelAt inside the buffer.
void ExpectPattern(const RawImage& img, int width, int height) {
    ASSERT_EQ(img.Width, width);
    ASSERT_EQ(img.Height, height);
    ASSERT_EQ(img.Pixels.size(), static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            SCOPED_TRACE("pixel " + std::to_string(x) + "," + std::to_string(y));
            const Rgba want = Pattern(x, y);
            const Rgba got = PixelAt(img, x, y);
            EXPECT_EQ(got.R, want.R);
            EXPECT_EQ(got.G, want.G);
            EXPECT_EQ(got.B, want.B);
            // Alpha is compared with a fixed 255, so this helper suits only images expected to be
            // fully opaque.
            EXPECT_EQ(got.A, 255);
        }
}

// --- the built-in images ---------------------------------------------------

TEST(EmbeddedImages, SchematicIsTheRectifierDrawing) {
    RawImage img;
    ASSERT_TRUE(FindBitmapResource("BITMAP0", img));
    ASSERT_EQ(img.Width, 343);
    ASSERT_EQ(img.Height, 159);
    ASSERT_EQ(img.Pixels.size(), 343u * 159u * 4u);

    int black = 0, white = 0, transparent = 0;
    int redTop = 0, redBottom = 0, blueTop = 0, blueBottom = 0;
    for (int y = 0; y < img.Height; ++y)
        for (int x = 0; x < img.Width; ++x) {
            const Rgba p = PixelAt(img, x, y);
            // Each comparison yields 0 or 1, which is added to the counter.
            black += p.R == 0 && p.G == 0 && p.B == 0;
            white += p.R == 255 && p.G == 255 && p.B == 255;
            transparent += p.A != 255;
            const bool top = y < 111; // between the two output rails
            // Thresholds instead of exact values let slightly different shades of red count, while
            // white fails on green and blue.
            if (p.R > 200 && p.G < 60 && p.B < 60)
                (top ? redTop : redBottom) += 1;
            if (p.B > 200 && p.R < 60 && p.G < 60)
                (top ? blueTop : blueBottom) += 1;
        }
    EXPECT_GT(black, 1000);              // wires, diodes and plates
    // The limit works out at 40902 of the 54537 pixels.
    EXPECT_GT(white, 343 * 159 * 3 / 4); // a line drawing on white
    EXPECT_EQ(transparent, 0);
    // The red "+" marks the upper terminal and the blue "-" the lower one:
    // also proves the bottom-up rows came out top-down.
    EXPECT_GT(redTop, 10);
    EXPECT_EQ(redBottom, 0);
    EXPECT_GT(blueBottom, 10);
    EXPECT_EQ(blueTop, 0);
    const Rgba corner = PixelAt(img, 0, 0);
    // Each channel is at most 255, so the sum reaches 765 only when the corner is pure white.
    EXPECT_EQ(corner.R + corner.G + corner.B, 3 * 255);
}

TEST(EmbeddedImages, IconIsAnOpaqueDiagonalDiode) {
    RawImage img;
    ASSERT_TRUE(FindIconResource("ICON0", img));
    ASSERT_EQ(img.Width, 48);
    ASSERT_EQ(img.Height, 48);
    ASSERT_EQ(img.Pixels.size(), 48u * 48u * 4u);
    // Byte 3 is the alpha of the first pixel, and steps of four visit the alpha of each later one;
    // i / 4 turns the byte index back into a pixel number.
    for (std::size_t i = 3; i < img.Pixels.size(); i += 4)
        ASSERT_EQ(img.Pixels[i], 255) << "pixel " << i / 4 << " is not opaque";

    auto brightness = [&](int x, int y) {
        const Rgba p = PixelAt(img, x, y);
        return (p.R + p.G + p.B) / 3;
    };
    EXPECT_EQ(brightness(47, 0), 255); // white background off the diagonal
    EXPECT_EQ(brightness(0, 47), 255);
    EXPECT_LT(brightness(0, 0), 220); // the grey leads reach both corners
    EXPECT_LT(brightness(47, 47), 220);
    EXPECT_LT(brightness(21, 21), 100); // the dark body in the middle
}

TEST(EmbeddedImages, LookupByNameAndKind) {
    struct Row {
        const char* Name;
        bool Icon;
        bool Found;
    };
    // The rows pin three rules: letter case is ignored, bitmaps and icons are looked up
    // separately, so the name of one kind does not find the other, and the name must match in
    // full, so a trailing space fails.
    const Row rows[] = {
        {"BITMAP0", false, true},  {"bitmap0", false, true}, {"ICON0", true, true},
        {"Icon0", true, true},     {"ICON0", false, false},  {"BITMAP0", true, false},
        {"BITMAP1", false, false}, {"", false, false},       {"BITMAP0 ", false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.Icon ? "icon " : "bitmap ") + "'" + row.Name + "'");
        RawImage img;
        img.Width = -7; // a failed look-up must leave it as it was
        const bool found =
            row.Icon ? FindIconResource(row.Name, img) : FindBitmapResource(row.Name, img);
        EXPECT_EQ(found, row.Found);
        // Checks both directions: a successful look-up must replace the marker -7, and a failed
        // one must keep it.
        EXPECT_EQ(img.Width == -7, !row.Found);
    }
}

// Compares two independent routes to the same picture: the BMP file run through DecodeBmpFile, and
// the built-in resource. If the bitmap file changes without the built-in data, or the other way
// round, this test fails.
TEST(EmbeddedImages, PackedSchematicHasEveryPixelOfTheFile) {
    // Binary mode is needed because text mode may translate line-end bytes on Windows and so
    // corrupt the image data.
    std::ifstream in(RECT_BITMAP0_FILE, std::ios::binary);
    ASSERT_TRUE(in) << RECT_BITMAP0_FILE;
    const ByteVec file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    RawImage fromFile;
    ASSERT_TRUE(DecodeBmpFile(file, fromFile));
    RawImage built;
    ASSERT_TRUE(FindBitmapResource("BITMAP0", built));
    EXPECT_EQ(built.Width, fromFile.Width);
    EXPECT_EQ(built.Height, fromFile.Height);
    // The buffers are compared as a whole, so a failure does not say which pixel differs.
    EXPECT_TRUE(built.Pixels == fromFile.Pixels);
}

// --- the packed-image decoder -------------------------------------------------

TEST(PackedImage, ExpandsRunsAcrossRows) {
    // Palette entries are R, G, B triples, and runs are pairs of palette index and length. The
    // lengths must add up to width times height, here 4 + 2 = 6; alpha is not stored and comes out
    // as 255.
    const std::uint8_t palette[] = {255, 255, 255, 10, 20, 30};
    // 3 x 2: white x4, colour 1 x2 (the first run crosses the row end).
    const std::uint8_t runs[] = {0, 4, 1, 2};
    RawImage img;
    ASSERT_TRUE(UnpackImage({3, 2, palette, runs}, img));
    ASSERT_EQ(img.Width, 3);
    ASSERT_EQ(img.Height, 2);
    const ByteVec want = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                          255, 255, 255, 255, 10,  20,  30,  255, 10,  20,  30,  255};
    EXPECT_EQ(img.Pixels, want);
}

TEST(PackedImage, LongRunsUseSevenBitGroups) {
    const std::uint8_t palette[] = {1, 2, 3};
    // 300 x 1 in one run: 300 = 0b10'0101100 -> 0xAC, 0x02.
    const std::uint8_t runs[] = {0, 0xAC, 0x02};
    RawImage img;
    ASSERT_TRUE(UnpackImage({300, 1, palette, runs}, img));
    ASSERT_EQ(img.Pixels.size(), 1200u);
    // The last of the 300 pixels occupies bytes 1196 to 1199, so these two checks show that the
    // run reached the very end.
    EXPECT_EQ(img.Pixels[1196], 1);
    EXPECT_EQ(img.Pixels[1199], 255);
}

TEST(PackedImage, RejectsDamagedData) {
    const std::uint8_t palette[] = {255, 255, 255, 10, 20, 30};
    struct Row {
        const char* What;
        int Width, Height;
        ByteVec Palette;
        ByteVec Runs;
    };
    const ByteVec pal(palette, palette + 6);
    // A 3 x 2 image needs exactly 6 pixels: {0, 4, 1, 3} gives 7 and {0, 4, 1, 1} gives 5. The
    // five-group length still encodes 6, so it is refused for its form and not its value, while
    // the huge one is four full groups, 2^28 - 1.
    const Row rows[] = {
        {"index beyond the palette", 3, 2, pal, {0, 4, 2, 2}},
        {"run of length zero", 3, 2, pal, {0, 0, 0, 6}},
        {"run past the last pixel", 3, 2, pal, {0, 4, 1, 3}},
        {"fewer pixels than the image", 3, 2, pal, {0, 4, 1, 1}},
        {"no runs at all", 3, 2, pal, {}},
        {"length cut off", 3, 2, pal, {0, 4, 1}},
        {"continuation cut off", 3, 2, pal, {0, 0x84}},
        {"length of five groups", 3, 2, pal, {0, 0x86, 0x80, 0x80, 0x80, 0x00}},
        {"huge length", 3, 2, pal, {0, 0xFF, 0xFF, 0xFF, 0x7F}},
        {"empty palette", 3, 2, {}, {0, 6}},
        {"palette not in triples", 3, 2, {255, 255, 255, 0}, {0, 6}},
        {"width zero", 0, 2, pal, {0, 6}},
        {"height negative", 3, -2, pal, {0, 6}},
        {"side beyond the limit", kMaxImageSide + 1, 1, pal, {0, 6}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.What);
        RawImage img;
        img.Width = -7; // a failure must leave it as it was
        EXPECT_FALSE(UnpackImage({row.Width, row.Height, row.Palette, row.Runs}, img));
        // Several rows begin with a valid run, so these checks also show that partly expanded
        // pixels do not reach the caller.
        EXPECT_EQ(img.Width, -7);
        EXPECT_TRUE(img.Pixels.empty());
    }
}

// --- the BMP decoder ---------------------------------------------------------

TEST(BmpDecoder, ReadsEveryLayoutItSupports) {
    struct Row {
        int Width, Height, Bits;
        bool TopDown;
    };
    // Widths 1 and 3 need row padding at 24 bits; 1 x 1 is the smallest.
    const Row rows[] = {{1, 1, 24, false}, {3, 2, 24, false}, {3, 2, 24, true},
                        {4, 3, 32, false}, {3, 5, 32, true},  {1, 4, 32, false}};
    // At 24 bits a 3-pixel row is 9 bytes stored as 12, and a 1-pixel row is 3 bytes stored as 4.
    // A decoder that ignores the padding shifts the colours from the second stored row on.
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.Width) + "x" + std::to_string(row.Height) + "x" +
                     std::to_string(row.Bits) + (row.TopDown ? " top-down" : " bottom-up"));
        RawImage img;
        ASSERT_TRUE(DecodeBmpFile(Bmp(row.Width, row.Height, row.Bits, row.TopDown), img));
        ExpectPattern(img, row.Width, row.Height);
    }
}

TEST(BmpDecoder, FourthByteIsPaddingNotAlpha) {
    ByteVec file = Bmp(2, 2, 32);
    // Byte 57 is the fourth byte of the first pixel. Rows at 32 bits have no padding, so steps of
    // four stay aligned across row ends.
    for (std::size_t i = 54 + 3; i < file.size(); i += 4)
        file[i] = 0x5A;
    RawImage img;
    ASSERT_TRUE(DecodeBmpFile(file, img));
    ExpectPattern(img, 2, 2);
}

TEST(BmpDecoder, RejectsDamagedOrUnsupportedFiles) {
    const ByteVec good = Bmp(3, 2, 24); // 54 + 2 rows of 12 bytes
    struct Row {
        const char* What;
        std::function<void(ByteVec&)> Damage;
    };
    // Each lambda edits a copy of the 78-byte file. Width 5 is the smallest that outgrows the
    // rows, since 4 pixels still fit into 12 bytes but 5 need 16. Height 3 needs 36 bytes where 24
    // exist, and a pixel offset of 55 would end at byte 79.
    const Row rows[] = {
        {"empty", [](ByteVec& b) { b.clear(); }},
        {"file header only", [](ByteVec& b) { b.resize(14); }},
        {"info header cut", [](ByteVec& b) { b.resize(53); }},
        {"no pixels", [](ByteVec& b) { b.resize(54); }},
        {"last row cut", [](ByteVec& b) { b.resize(b.size() - 1); }},
        {"wrong magic", [](ByteVec& b) { b[1] = 'A'; }},
        {"core header (12 bytes)", [](ByteVec& b) { Put32(b, 14, 12); }},
        {"header longer than the file", [](ByteVec& b) { Put32(b, 14, 4096); }},
        {"width 0", [](ByteVec& b) { Put32(b, 18, 0); }},
        {"negative width", [](ByteVec& b) { Put32(b, 18, static_cast<std::uint32_t>(-3)); }},
        {"height 0", [](ByteVec& b) { Put32(b, 22, 0); }},
        {"most negative height",
         [](ByteVec& b) {
             // This value has no positive counterpart in 32 bits, so a decoder cannot simply
             // negate it to get the row count of a top-down image.
             Put32(b, 22, static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::min()));
         }},
        {"huge width", [](ByteVec& b) { Put32(b, 18, 0x7FFFFFFF); }},
        {"huge height", [](ByteVec& b) { Put32(b, 22, 0x7FFFFFFF); }},
        {"width over the limit", [](ByteVec& b) { Put32(b, 18, kMaxImageSide + 1); }},
        {"width larger than the rows", [](ByteVec& b) { Put32(b, 18, 5); }},
        {"height larger than the rows", [](ByteVec& b) { Put32(b, 22, 3); }},
        {"two planes", [](ByteVec& b) { Put16(b, 26, 2); }},
        {"8 bits, palette", [](ByteVec& b) { Put16(b, 28, 8); }},
        {"16 bits", [](ByteVec& b) { Put16(b, 28, 16); }},
        {"0 bits", [](ByteVec& b) { Put16(b, 28, 0); }},
        {"RLE8", [](ByteVec& b) { Put32(b, 30, 1); }},
        {"bit fields", [](ByteVec& b) { Put32(b, 30, 3); }},
        {"pixels inside the header", [](ByteVec& b) { Put32(b, 10, 20); }},
        {"pixels past the end", [](ByteVec& b) { Put32(b, 10, 0xFFFFFFF0u); }},
        {"pixels running past the end", [](ByteVec& b) { Put32(b, 10, 55); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.What);
        // A fresh copy for each row keeps one damage from carrying over into the next.
        ByteVec bad = good;
        row.Damage(bad);
        RawImage img;
        img.Width = -7;
        EXPECT_FALSE(DecodeBmpFile(bad, img));
        EXPECT_EQ(img.Width, -7); // untouched
    }
}

TEST(BmpDecoder, EveryTruncationIsRejected) {
    // Rows of 5 pixels are 15 bytes stored as 16, so the file has 54 + 48 = 102 bytes. The longest
    // cut loses only one padding byte and must still be refused.
    const ByteVec good = Bmp(5, 3, 24);
    for (std::size_t n = 0; n < good.size(); ++n) {
        const ByteVec cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        RawImage img;
        EXPECT_FALSE(DecodeBmpFile(cut, img)) << "decoded from the first " << n << " bytes";
    }
}

TEST(BmpDecoder, AnyHeaderByteMayBeGarbage) {
    // Whatever the answer, a corrupted header must not make the decoder read
    // outside the buffer or allocate without bound; what it decodes is
    // always a consistent image.
    const ByteVec good = Bmp(3, 2, 32);
    // Sets each of the 54 header bytes to three values in turn, 162 files in all. Some stay
    // decodable, for instance when a byte that was already 0 is set to 0, so success itself is not
    // judged.
    for (std::size_t at = 0; at < 54; ++at)
        for (const std::uint8_t value :
             {std::uint8_t{0x00}, std::uint8_t{0x80}, std::uint8_t{0xFF}}) {
            ByteVec bad = good;
            bad[at] = value;
            RawImage img;
            if (DecodeBmpFile(bad, img)) {
                SCOPED_TRACE("byte " + std::to_string(at) + " = " + std::to_string(value));
                EXPECT_EQ(img.Pixels.size(), static_cast<std::size_t>(img.Width) * img.Height * 4);
            }
        }
}

// --- a bitmap resource: the DIB without the file header ----------------------

TEST(DibDecoder, ReadsWhatTheFileDecoderReads) {
    struct Row {
        int Width, Height, Bits;
        bool TopDown;
    };
    const Row rows[] = {{1, 1, 24, false}, {3, 2, 24, true}, {4, 3, 32, false}, {3, 5, 32, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.Width) + "x" + std::to_string(row.Height) + "x" +
                     std::to_string(row.Bits) + (row.TopDown ? " top-down" : " bottom-up"));
        RawImage img;
        // A bare DIB has no field telling where its pixels start; the decoder has to work that out
        // from the header size and the colour table.
        ASSERT_TRUE(DecodeDib(Dib(row.Width, row.Height, row.Bits, row.TopDown, row.Height), img));
        ExpectPattern(img, row.Width, row.Height);
    }
}

TEST(DibDecoder, PixelsFollowTheColourTable) {
    // Two table entries (8 bytes) between the header and the rows.
    ByteVec dib = Dib(3, 2, 24, false, 2);
    // Offset 32 holds the number of colour table entries, four bytes each. The filler 0xEE put in
    // at byte 40 would show up as the first pixels if the table were not skipped.
    Put32(dib, 32, 2);
    dib.insert(dib.begin() + 40, 8, std::uint8_t{0xEE});
    RawImage img;
    ASSERT_TRUE(DecodeDib(dib, img));
    ExpectPattern(img, 3, 2);
    // A table said to be larger than the data leaves no room for the rows.
    Put32(dib, 32, 0x40000000u);
    // The earlier decode filled img, so the marker has to be set again before the failure is
    // tested.
    img.Width = -7;
    EXPECT_FALSE(DecodeDib(dib, img));
    EXPECT_EQ(img.Width, -7);
}

TEST(DibDecoder, EveryTruncationIsRejected) {
    const ByteVec good = Dib(5, 3, 24, false, 3);
    for (std::size_t n = 0; n < good.size(); ++n) {
        const ByteVec cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        RawImage img;
        EXPECT_FALSE(DecodeDib(cut, img)) << "decoded from the first " << n << " bytes";
    }
}

// --- the ICO decoder ---------------------------------------------------------

TEST(IcoDecoder, OpaqueMaskGivesOpaquePixels) {
    // At 32 bits Dib leaves each fourth byte 0. ExpectPattern still wants alpha 255, so an image
    // whose alpha bytes are all zero must take its opacity from the mask.
    for (const int bits : {24, 32}) {
        SCOPED_TRACE(std::to_string(bits) + " bits");
        RawImage img;
        ASSERT_TRUE(DecodeIcoFile(Ico({{3, bits, IconImage(3, bits, NeverTransparent)}}), img));
        ExpectPattern(img, 3, 3);
    }
}

TEST(IcoDecoder, MaskBitsMakePixelsTransparent) {
    // Width 9 puts pixels into the second byte of each mask row.
    auto diagonal = [](int x, int y) { return x == y; };
    RawImage img;
    ASSERT_TRUE(DecodeIcoFile(Ico({{9, 24, IconImage(9, 24, diagonal)}}), img));
    ASSERT_EQ(img.Width, 9);
    // Only alpha is compared here, because Pattern leaves the byte range at this size: R at x = 8
    // would be 330.
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(PixelAt(img, x, y).A, diagonal(x, y) ? 0 : 255) << x << "," << y;
}

TEST(IcoDecoder, AlphaBytesOfA32BitImageWin) {
    ByteVec image = IconImage(2, 32, [](int, int) { return true; }); // mask says all clear
    // The four colour pixels fill bytes 40 to 55, and the loop stops there so that the mask behind
    // them stays as built.
    for (std::size_t i = 40 + 3; i < 40 + 16; i += 4)
        image[i] = 0x80;
    RawImage img;
    ASSERT_TRUE(DecodeIcoFile(Ico({{2, 32, image}}), img));
    for (std::size_t i = 3; i < img.Pixels.size(); i += 4)
        EXPECT_EQ(img.Pixels[i], 0x80);
}

TEST(IcoDecoder, PicksTheLargestImageThatDecodes) {
    ByteVec png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 0};
    png.resize(64, 0);
    const IconEntry small{2, 24, IconImage(2, 24, NeverTransparent)};
    const IconEntry large{4, 24, IconImage(4, 24, NeverTransparent)};
    // The directory calls this the largest image, 8 against 2, yet its bytes carry a PNG signature
    // instead of an info header. Choosing by directory size alone would therefore fail on the
    // third row below.
    const IconEntry compressed{8, 32, png};
    struct Row {
        const char* What;
        std::vector<IconEntry> Entries;
        int Width;
    };
    const Row rows[] = {
        {"small then large", {small, large}, 4},
        {"large then small", {large, small}, 4},
        {"a PNG image is passed over", {compressed, small}, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.What);
        RawImage img;
        ASSERT_TRUE(DecodeIcoFile(Ico(row.Entries), img));
        EXPECT_EQ(img.Width, row.Width);
    }
    RawImage img;
    // With no other image to fall back on, the whole file is refused.
    EXPECT_FALSE(DecodeIcoFile(Ico({compressed}), img));
}

TEST(IcoDecoder, RejectsDamagedOrUnsupportedFiles) {
    const ByteVec good = Ico({{3, 24, IconImage(3, 24, NeverTransparent)}});
    // 6 bytes of header plus one 16-byte entry. Offsets below img belong to the directory, with
    // image size at 14 and image offset at 18; img + n is field n of the info header.
    constexpr std::size_t img = 22; // where the one image starts
    struct Row {
        const char* What;
        std::function<void(ByteVec&)> Damage;
    };
    const Row rows[] = {
        {"empty", [](ByteVec& b) { b.clear(); }},
        {"directory cut", [](ByteVec& b) { b.resize(5); }},
        {"entry cut", [](ByteVec& b) { b.resize(21); }},
        {"reserved field set", [](ByteVec& b) { Put16(b, 0, 1); }},
        {"a cursor file", [](ByteVec& b) { Put16(b, 2, 2); }},
        {"no images", [](ByteVec& b) { Put16(b, 4, 0); }},
        {"more entries than the file holds", [](ByteVec& b) { Put16(b, 4, 0xFFFF); }},
        {"image offset past the end", [](ByteVec& b) { Put32(b, 18, 0xFFFFFFF0u); }},
        {"image size past the end", [](ByteVec& b) { Put32(b, 14, 0xFFFFFFF0u); }},
        {"image size too small for its rows", [](ByteVec& b) { Put32(b, 14, 60); }},
        {"mask cut",
         [](ByteVec& b) {
             // After the cut the entry's size is lowered to match, from 88 to 87. The directory is
             // then consistent, and only the check that the mask is complete can refuse the file.
             b.resize(b.size() - 1);
             Put32(b, 14, static_cast<std::uint32_t>(b.size() - img));
         }},
        {"odd stored height", [](ByteVec& b) { Put32(b, img + 8, 5); }},
        {"negative stored height",
         [](ByteVec& b) { Put32(b, img + 8, static_cast<std::uint32_t>(-6)); }},
        {"width 0", [](ByteVec& b) { Put32(b, img + 4, 0); }},
        {"huge width", [](ByteVec& b) { Put32(b, img + 4, 0x7FFFFFFF); }},
        {"colour table past the end", [](ByteVec& b) { Put32(b, img + 32, 0x40000000); }},
        {"8 bits", [](ByteVec& b) { Put16(b, img + 14, 8); }},
        {"compressed", [](ByteVec& b) { Put32(b, img + 16, 1); }},
        {"info header size 0", [](ByteVec& b) { Put32(b, img, 0); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.What);
        ByteVec bad = good;
        row.Damage(bad);
        RawImage out;
        out.Width = -7;
        EXPECT_FALSE(DecodeIcoFile(bad, out));
        EXPECT_EQ(out.Width, -7);
    }
}

TEST(IcoDecoder, EveryTruncationIsRejected) {
    // The file is 22 + 88 = 110 bytes. Its last three bytes are mask padding, since three mask
    // bits need one byte of four, but a cut there must be refused too.
    const ByteVec good = Ico({{3, 24, IconImage(3, 24, NeverTransparent)}});
    for (std::size_t n = 0; n < good.size(); ++n) {
        const ByteVec cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        RawImage img;
        EXPECT_FALSE(DecodeIcoFile(cut, img)) << "decoded from the first " << n << " bytes";
    }
}

} // namespace
