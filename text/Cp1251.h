// Windows-1251 text conversions: program texts are Windows-1251 bytes, FLTK
// and the terminal speak UTF-8, Win32 speaks UTF-16. Pure functions with no
// GUI dependency, for the backends, rectcalc and the error module alike. A
// character the code page lacks, and every byte of malformed UTF-8 or every
// lone surrogate, becomes "?".
// The unassigned byte 0x98 maps to U+0098 and back, so no byte is lost.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The Unicode code point of a Windows-1251 byte.
char16_t Cp1251ToUnicode(unsigned char byte);
// The Windows-1251 byte of a code point, or '?' when the code page lacks it.
char UnicodeToCp1251(char32_t codePoint);

std::string Cp1251ToUtf8(std::string_view text);
std::string Utf8ToCp1251(std::string_view utf8);
std::u16string Cp1251ToUtf16(std::string_view text);
std::string Utf16ToCp1251(std::u16string_view utf16);
// Appends the UTF-8 bytes of any code point (one to four bytes).
void AppendUtf8CodePoint(std::string& out, char32_t codePoint);

// Position helpers for a UTF-8 text that mirrors a Windows-1251 text (one
// character per byte there). Both clamp to the end of the text and count a
// malformed byte as one character, as Utf8ToCp1251 does.
// Byte offset in utf8 where character number index starts.
std::size_t Utf8OffsetOfIndex(std::string_view utf8, std::size_t index);
// Number of characters that start before byte offset (a character cut by
// the offset counts as before it only when it starts before it).
std::size_t IndexOfUtf8Offset(std::string_view utf8, std::size_t offset);
