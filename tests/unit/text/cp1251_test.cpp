/*
 * Checks the conversions between Windows-1251 bytes, UTF-16 and UTF-8 by comparing them with fixed
 * tables and by round trips. Input that has no Windows-1251 form must turn into question marks
 * rather than fail or disappear. The later tests cover the mapping between character indexes and
 * UTF-8 byte offsets, and the encoding of single code points. The tests share no state, so their
 * order does not matter.
 */
#include "text/Cp1251.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Cp1251Test, CharacterTable) {
    const struct {
        unsigned char Byte;
        char16_t Unicode;
    } rows[] = {
        {0x00, 0x0000}, {0x41, 0x0041}, {0x7F, 0x007F}, {0x80, 0x0402}, {0x88, 0x20AC},
        {0x98, 0x0098}, {0x99, 0x2122}, {0xA0, 0x00A0}, {0xA8, 0x0401}, {0xB8, 0x0451},
        {0xB9, 0x2116}, {0xBF, 0x0457}, {0xC0, 0x0410}, {0xC2, 0x0412}, {0xDF, 0x042F},
        {0xE0, 0x0430}, {0xFF, 0x044F},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.Byte));
        EXPECT_EQ(Cp1251ToUnicode(row.Byte), row.Unicode);
        // The cast brings the result into the 0..255 range of row.Byte: as a signed char, 0xC0
        // would compare as -64, not 192.
        EXPECT_EQ(static_cast<unsigned char>(UnicodeToCp1251(row.Unicode)), row.Byte);
    }
    EXPECT_EQ(UnicodeToCp1251(0x00E9), '?'); // é is not in the code page
    EXPECT_EQ(UnicodeToCp1251(0x1F600), '?');
}

TEST(Cp1251Test, EveryByteSurvivesBothRoundTrips) {
    std::string all;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // not end.
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    // Holds only if no two bytes share a code point; 0x98 takes part through U+0098.
    EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(all)), all);
    EXPECT_EQ(Utf16ToCp1251(Cp1251ToUtf16(all)), all);
}

TEST(Cp1251Test, ConvertsTheProgramTexts) {
    // "Расчёт" in Windows-1251
    const std::string calc = "\xD0\xE0\xF1\xF7\xB8\xF2";
    EXPECT_EQ(Cp1251ToUtf8(calc), "Расчёт");
    EXPECT_EQ(Utf8ToCp1251("Расчёт"), calc);
    EXPECT_EQ(Cp1251ToUtf16(calc), u"Расчёт");
    EXPECT_EQ(Utf16ToCp1251(u"Расчёт"), calc);
}

TEST(Cp1251Test, MalformedAndForeignInputBecomesQuestionMarks) {
    const struct {
        const char* Name;
        std::string Utf8;
        std::string Cp1251;
    } rows[] = {
        {"foreign letter", "caf\xC3\xA9", "caf?"},
        {"four-byte emoji",
         "a\xF0\x9F\x98\x80"
         "b",
         "a?b"},
        {"lone continuation",
         "a\x80"
         "b",
         "a?b"},
        {"truncated sequence", "a\xD0", "a?"},
        {"overlong slash", "\xC0\xAF", "??"},
        {"encoded surrogate", "\xED\xA0\x80", "???"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "????"},
        {"NUL kept", std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(Utf8ToCp1251(row.Utf8), row.Cp1251);
    }
    EXPECT_EQ(Utf16ToCp1251(u"a\xD800"
                            "b"),
              "a?b");
    // The surrogate pair is U+1F600, one character, hence one '?' for two units.
    EXPECT_EQ(Utf16ToCp1251(std::u16string(u"x") + char16_t(0xD83D) + char16_t(0xDE00)), "x?");
}

TEST(Cp1251Test, PositionsBetweenCharactersAndUtf8Bytes) {
    const std::string text = "12 Гц"; // 5 characters, 7 bytes
    // "Г" fills bytes 3 and 4, so index 4 starts at byte 5; index 5 is the end of the text.
    const struct { std::size_t Index, Offset; } rows[] = {{0, 0}, {3, 3}, {4, 5}, {5, 7}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Index);
        EXPECT_EQ(Utf8OffsetOfIndex(text, row.Index), row.Offset);
        EXPECT_EQ(IndexOfUtf8Offset(text, row.Offset), row.Index);
    }
    EXPECT_EQ(Utf8OffsetOfIndex(text, 99), text.size()); // clamped
    EXPECT_EQ(IndexOfUtf8Offset(text, 99), 5u);
    // An offset inside a character therefore rounds up: index 4 maps back to byte 5, not 4.
    EXPECT_EQ(IndexOfUtf8Offset(text, 4), 4u); // inside "Г": it starts before
    EXPECT_EQ(Utf8OffsetOfIndex("a\xFF"
                                "b",
                                2),
              2u); // a bad byte is one character
}

} // namespace

TEST(Cp1251Test, AppendsAnyCodePointAsUtf8) {
    // The values sit on both sides of each change in length: 0x7F takes one byte, 0x80 two, 0x7FF
    // two, 0x800 three, 0x10000 four.
    const struct {
        char32_t CodePoint;
        const char* Utf8;
    } rows[] = {
        {U'A', "A"},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x44F, "\xD1\x8F"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0xFFFD, "\xEF\xBF\xBD"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& row : rows) {
        // Starts non-empty to show that the bytes are appended and existing text stays.
        std::string out = "x";
        AppendUtf8CodePoint(out, row.CodePoint);
        EXPECT_EQ(out, std::string("x") + row.Utf8) << static_cast<unsigned>(row.CodePoint);
    }
}
