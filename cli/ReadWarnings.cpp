/*
 * Explains how a text was read as a number when it was not a clean one. ReadNotes replays the
 * reader's walk over the text, keeps its findings in flags and strings, and orders them into notes
 * at the end; ReadWarning joins the notes to the value that StrToReal really gives. The walk must
 * follow the same rules as StrToReal, or the warnings would describe a reading that did not take
 * place.
 */
#include "cli/ReadWarnings.h"

#include "err/err.h"
#include "share/Share.h"
#include "text/Cp1251.h"

#include <cstdint>

namespace {

// Counted in source bytes, before control bytes are expanded, so 40 of those print as 160
// characters.
constexpr std::size_t kQuoteLimit = 40;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The exponent as the reader takes it (its digits modulo 2^32, then the sign,
// as a 32-bit signed integer), and whether that differs from the digits' own
// value. sign is the sign character or 0; digits holds digits only.
bool ExponentWraps(char sign, std::string_view digits, std::int32_t& read) {
    // Unsigned arithmetic wraps by definition, as the reading does: 4294967298 is 2^32 + 2 and is
    // read as 2.
    std::uint32_t modular = 0;
    for (const char c : digits)
        modular = modular * 10u + static_cast<std::uint32_t>(c - '0');
    if (sign == '-')
        modular = 0u - modular;
    read = static_cast<std::int32_t>(modular);
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string_view::npos)
        return false;
    const std::string_view significant = digits.substr(first);
    // More than ten significant digits exceed the 32-bit range in either sign, and up to ten fit
    // exact without overflow.
    if (significant.size() > 10)
        return true;
    std::uint64_t exact = 0;
    for (const char c : significant)
        exact = exact * 10u + static_cast<std::uint64_t>(c - '0');
    // The negative side reaches one further, to -2147483648.
    return exact > (sign == '-' ? 2147483648u : 2147483647u);
}

} // namespace

std::string Quote(std::string_view text) {
    const std::string_view shown = text.substr(0, kQuoteLimit);
    std::string printable;
    for (const char c : shown) {
        // Plain char may be signed; bytes from 0x80 up would then be negative and pass for control
        // characters.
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
    std::string wrapped;
    bool mantissaDigits = false;
    bool pointSeen = false;
    // Only a '-' in first place is a sign; a later one in the mantissa is recorded as skipped.
    for (std::size_t i = text.starts_with('-') ? 1 : 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.') {
            if (pointSeen) {
                // rest keeps the second point, so 1.2.3 reports ".3" as ignored.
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
            std::int32_t exponent = 0;
            if (ExponentWraps(digitsStart > i + 1 ? text[i + 1] : 0,
                              text.substr(digitsStart, j - digitsStart), exponent))
                wrapped = "the exponent " + Quote(text.substr(i + 1, j - i - 1)) +
                          " wrapped around to " + std::to_string(exponent) +
                          " (exponents are read modulo 2^32)";
            rest = text.substr(j);
            stop = j > digitsStart ? "reading stopped after the exponent's digits"
                                   : "the exponent has no digits (taken as 0)";
            // An exponent that ends the text needs no note about stopping; without digits, as in
            // 1e, the note stays even though nothing follows.
            if (rest.empty() && j > digitsStart)
                stop = nullptr;
            break;
        } else if (c == ',') {
            comma = true;
        } else {
            skipped += c;
        }
    }
    // The findings are put in their fixed order here, so several commas give one note and
    // scattered skipped bytes share another.
    std::vector<std::string> notes;
    if (comma)
        notes.emplace_back("the comma is not a decimal point here and was skipped");
    if (!skipped.empty())
        notes.push_back("skipped " + Quote(skipped));
    if (!wrapped.empty())
        notes.push_back(wrapped);
    if (stop)
        notes.push_back(std::string(stop) + (rest.empty() ? "" : ", ignored " + Quote(rest)));
    if (!mantissaDigits)
        notes.emplace_back("it has no digits");
    return notes;
}

std::string ReadWarning(std::string_view name, std::string_view text) {
    const std::vector<std::string> notes = ReadNotes(text);
    if (notes.empty())
        return "";
    std::string warning = std::string(name) + " " + Quote(text);
    try {
        // The value comes from the reader itself, so the message shows the effect of what the
        // notes describe.
        warning += " read as " + Cp1251ToUtf8(RealToStr(StrToReal(text)).view());
    } catch (const Exception&) {
        warning += " read as a number beyond the range of a double";
    }
    warning += ":";
    for (std::size_t n = 0; n < notes.size(); ++n)
        warning += (n == 0 ? " " : "; ") + notes[n];
    return warning;
}
