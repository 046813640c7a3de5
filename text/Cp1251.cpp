#include "text/Cp1251.h"

#include <cstdint>

namespace {

// Bytes 0x80..0xBF; 0x98 has no character and keeps its own value.
constexpr char16_t kHigh[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
};

// Lies above 0x10FFFF, so no decoded character can equal it.
constexpr char32_t kInvalid = 0xFFFFFFFF;

// Decodes one well-formed UTF-8 sequence at text[i]; on malformed input
// returns kInvalid with length 1, so each bad byte stands for one character.
char32_t DecodeUtf8(std::string_view text, std::size_t i, std::size_t& length) {
    // Set before any check, so every early return leaves a step of 1 and the callers' loops always
    // advance.
    length = 1;
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80)
        return b0;
    std::size_t need;
    char32_t cp;
    char32_t min;
    // Lead bytes C0 and C1 could only encode values below 0x80, and F5 and up only values above
    // 0x10FFFF, so they fall through to invalid.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1, cp = b0 & 0x1Fu, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2, cp = b0 & 0x0Fu, min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3, cp = b0 & 0x07u, min = 0x10000;
    } else {
        return kInvalid;
    }
    // The lead byte counts among the bytes left: with need 2, two bytes left are one too few.
    if (text.size() - i <= need)
        return kInvalid;
    for (std::size_t k = 1; k <= need; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0u) != 0x80u)
            return kInvalid;
        cp = (cp << 6) | (b & 0x3Fu);
    }
    // Rejects overlong forms, such as E0 80 80, which decodes to 0 though three bytes start at
    // 0x800, and surrogates, such as ED A0 80 for 0xD800.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return kInvalid;
    length = need + 1;
    return cp;
}

// Windows-1251 maps only to the Basic Multilingual Plane: one to three bytes.
std::size_t Utf8Length(char32_t cp) {
    return cp < 0x80 ? 1 : cp < 0x800 ? 2 : 3;
}

// Writes no terminator and checks no room; the caller must have Utf8Length(cp) bytes free at the
// pointer.
char* PutUtf8(char* at, char32_t cp) {
    if (cp < 0x80) {
        *at++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *at++ = static_cast<char>(0xC0 | (cp >> 6));
        *at++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *at++ = static_cast<char>(0xE0 | (cp >> 12));
        *at++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *at++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return at;
}

} // namespace

void AppendUtf8CodePoint(std::string& out, char32_t codePoint) {
    if (codePoint < 0x10000) {
        char bytes[3];
        out.append(bytes, static_cast<std::size_t>(PutUtf8(bytes, codePoint) - bytes));
        return;
    }
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
}

char16_t Cp1251ToUnicode(unsigned char byte) {
    if (byte < 0x80)
        return byte;
    // The top 64 bytes run parallel to U+0410..U+044F: 0xE0 gives 0x0410 + 0x20 = U+0430.
    if (byte >= 0xC0)
        return static_cast<char16_t>(0x0410 + (byte - 0xC0));
    return kHigh[byte - 0x80];
}

char UnicodeToCp1251(char32_t codePoint) {
    if (codePoint < 0x80)
        return static_cast<char>(codePoint);
    if (codePoint >= 0x0410 && codePoint <= 0x044F)
        return static_cast<char>(0xC0 + (codePoint - 0x0410));
    // The index found is the byte's distance from 0x80: U+20AC stands at index 8 and gives 0x88.
    for (unsigned k = 0; k < 64; ++k)
        if (kHigh[k] == codePoint)
            return static_cast<char>(0x80 + k);
    return '?';
}

std::string Cp1251ToUtf8(std::string_view text) {
    // Measured first and written in place: every text the window shows
    // passes here, and growing the string byte by byte showed at start-up.
    std::size_t size = 0;
    // This sum must match what PutUtf8 writes, or the second pass would run past the end of the
    // string.
    for (const char c : text)
        size += Utf8Length(Cp1251ToUnicode(static_cast<unsigned char>(c)));
    std::string out(size, '\0');
    char* at = out.data();
    for (const char c : text)
        at = PutUtf8(at, Cp1251ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

std::string Utf8ToCp1251(std::string_view utf8) {
    // Written in place, never longer than the UTF-8: a box's whole text passes
    // here each time it changes, and a call per byte cost a pasted 10 MB
    // almost a second in the page.
    std::string out(utf8.size(), '\0');
    char* at = out.data();
    for (std::size_t i = 0, length = 0; i < utf8.size(); i += length) {
        const char32_t cp = DecodeUtf8(utf8, i, length);
        *at++ = cp == kInvalid ? '?' : UnicodeToCp1251(cp);
    }
    out.resize(static_cast<std::size_t>(at - out.data()));
    return out;
}

std::u16string Cp1251ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (const char c : text)
        out.push_back(Cp1251ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

std::string Utf16ToCp1251(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t u = utf16[i];
        // A high surrogate at the very end, or without a low one after it, fails here and becomes
        // a lone "?" below.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            ++i; // a pair: a code point beyond the code page
            out.push_back('?');
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            out.push_back('?');
        } else {
            out.push_back(UnicodeToCp1251(u));
        }
    }
    return out;
}

// For the bytes D0 90 41, index 1 gives offset 2, and index 5 stops at the end, 3.
std::size_t Utf8OffsetOfIndex(std::string_view utf8, std::size_t index) {
    std::size_t i = 0;
    for (std::size_t n = 0, length = 0; n < index && i < utf8.size(); ++n) {
        DecodeUtf8(utf8, i, length);
        i += length;
    }
    return i;
}

// For the bytes D0 90 41, offsets 1 and 2 both give 1, and offset 3 gives 2.
std::size_t IndexOfUtf8Offset(std::string_view utf8, std::size_t offset) {
    std::size_t n = 0;
    for (std::size_t i = 0, length = 0; i < offset && i < utf8.size(); i += length) {
        DecodeUtf8(utf8, i, length);
        ++n;
    }
    return n;
}
