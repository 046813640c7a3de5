// What the lenient number reader did with a text that is not a clean number:
// the bytes it skipped, an exponent too long for 32 bits that wrapped around,
// where it stopped early, a text with no digits. The
// reader itself never complains (the window shows no message); rectcalc
// prints these on standard error. Texts are Windows-1251; the notes are
// English with the quoted fragments in UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// One note per finding, in this order: comma, other skipped bytes, wrapped
// exponent, early stop, no digits. Empty for a clean number.
std::vector<std::string> ReadNotes(std::string_view text);

// `U "12,5" read as 125: the comma is not a decimal point here`, or "" when
// there is nothing to say. Reading the text must not fault (it was read
// already); if it does, the value is left out.
std::string ReadWarning(std::string_view name, std::string_view text);

// A fragment of Windows-1251 text quoted for a message in UTF-8: control
// bytes as \xNN, a long text cut with its length given.
std::string Quote(std::string_view text);
