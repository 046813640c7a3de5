/*
 * Explains how a number text was read when it is not a clean number. ReadNotes scans the text and
 * returns one note per kind of finding, and ReadWarning joins them behind the quoted text and the
 * value that StrToReal gives for it. Quote makes the fragments printable for both. ReadNotes
 * repeats the reader's rules instead of calling it, so a change in StrToReal's rules has to be
 * made here too.
 */
#include "cli/ReadWarnings.h"

#include "err/err.h"
#include "share/Share.h"
#include "text/Cp1251.h"

namespace {

// Counted in bytes of the Windows-1251 text, one per character, before control bytes grow into
// escapes.
constexpr std::size_t kQuoteLimit = 40;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

std::string Quote(std::string_view text) {
    const std::string_view shown = text.substr(0, kQuoteLimit);
    std::string printable;
    for (const char c : shown) {
        // Where char is signed, Cyrillic bytes are negative and would pass the test below as
        // control bytes; the cast prevents that.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            constexpr char kHex[] = "0123456789ABCDEF";
            printable += "\\x";
            printable += kHex[byte >> 4];
            printable += kHex[byte & 15];
        } else {
            printable += c;
        }
    }
    std::string quoted = "\"" + Cp1251ToUtf8(printable) + "\"";
    // A text of 45 bytes shows its first 40, then "..." and "(45 characters)".
    if (shown.size() < text.size())
        quoted = "\"" + Cp1251ToUtf8(printable) + "...\" (" + std::to_string(text.size()) +
                 " characters)";
    return quoted;
}

// Walks the text exactly as StrToReal does and records what it passes over.
std::vector<std::string> ReadNotes(std::string_view text) {
    bool comma = false;
    std::string skipped;
    std::string_view rest;
    const char* stop = nullptr;
    bool mantissaDigits = false;
    bool pointSeen = false;
    // Only a '-' in first place is a sign; a later one outside the exponent lands in skipped.
    for (std::size_t i = text.starts_with('-') ? 1 : 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.') {
            if (pointSeen) {
                // The rest includes the second point itself: "1.2.3" ignores ".3".
                rest = text.substr(i);
                stop = "reading stopped at the second point";
                break;
            }
            pointSeen = true;
        } else if (IsDigit(c)) {
            mantissaDigits = true;
        } else if (c == 'e' || c == 'E') {
            // The exponent: an optional sign and the digits that follow.
            std::size_t j = i + 1;
            if (j < text.size() && (text[j] == '+' || text[j] == '-'))
                ++j;
            const std::size_t digitsStart = j;
            while (j < text.size() && IsDigit(text[j]))
                ++j;
            rest = text.substr(j);
            stop = j > digitsStart ? "reading stopped after the exponent's digits"
                                   : "the exponent has no digits (taken as 0)";
            // An exponent with digits that ends the text, as in "1e5", is part of a clean number
            // and leaves no note; "1e5x" keeps the note and ignores "x".
            if (rest.empty() && j > digitsStart)
                stop = nullptr;
            break;
        } else if (c == ',') {
            comma = true;
        } else {
            // Gathers the bytes from all over the text into one note, so "1a2b" reports "ab".
            skipped += c;
        }
    }
    std::vector<std::string> notes;
    if (comma)
        notes.emplace_back("the comma is not a decimal point here and was skipped");
    if (!skipped.empty())
        notes.push_back("skipped " + Quote(skipped));
    if (stop)
        notes.push_back(std::string(stop) + (rest.empty() ? "" : ", ignored " + Quote(rest)));
    // Digits of an exponent do not count, so "e5" gets this note, as do "" and "-".
    if (!mantissaDigits)
        notes.emplace_back("it has no digits");
    return notes;
}

std::string ReadWarning(std::string_view name, std::string_view text) {
    const std::vector<std::string> notes = ReadNotes(text);
    if (notes.empty())
        return "";
    std::string warning = std::string(name) + " " + Quote(text);
    // The value is converted only for display, so a range error changes the wording and does not
    // leave this function.
    try {
        warning += " read as " + Cp1251ToUtf8(RealToStr(StrToReal(text)).view());
    } catch (const Exception&) {
        warning += " read as a number beyond the range of a double";
    }
    warning += ":";
    for (std::size_t n = 0; n < notes.size(); ++n)
        warning += (n == 0 ? " " : "; ") + notes[n];
    return warning;
}
