// Message texts: the wvsprintf-style formatter and the string table loader.
#include "err/err.h"

#include "resources/Messages.h"

#include <algorithm>

namespace {

// Expands printf-like formats into strings of at most 1023 characters and loads message texts from
// the string table. FormatText parses each specifier, builds its field with AppendDecimal or
// AppendHex, then pads it to the width. The second Exception constructor uses it to build a
// message, while LoadMessage supplies plain texts that callers can pass as formats.
constexpr std::size_t kMaxText = 1023;

// Digits come out lowest first, so they are collected in buf and emitted backwards after the zero
// padding. Sixteen places hold any 64-bit value, and the do loop gives zero one digit. With
// minDigits 8, 0x401000 becomes 00401000.
void AppendHex(std::string& out, std::uint64_t v, bool upper, std::size_t minDigits) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char buf[16];
    std::size_t n = 0;
    do {
        buf[n++] = digits[v & 15u];
        v >>= 4;
    } while (v != 0);
    for (std::size_t i = n; i < minDigits; ++i)
        out.push_back('0');
    while (n > 0)
        out.push_back(buf[--n]);
}

void AppendDecimal(std::string& out, std::uint64_t v) {
    char buf[24];
    std::size_t n = 0;
    do {
        buf[n++] = static_cast<char>('0' + v % 10u);
        v /= 10u;
    } while (v != 0);
    while (n > 0)
        out.push_back(buf[--n]);
}

} // namespace

std::string FormatText(std::string_view format, std::initializer_list<FmtArg> args) {
    std::string out;
    const FmtArg* arg = args.begin();
    const FmtArg kNone{std::string_view()};
    // Arguments are taken strictly in order. Once they run out, kNone serves every further
    // request, so a format with too many specifiers never reads past the list.
    auto next = [&]() -> const FmtArg& { return arg != args.end() ? *arg++ : kNone; };

    for (std::size_t i = 0; i < format.size() && out.size() < kMaxText; ++i) {
        const char c = format[i];
        if (c != '%') {
            out.push_back(c);
            continue;
        }
        // A lone % at the end of the format is dropped.
        if (++i >= format.size())
            break;
        // Flags, width and precision as wvsprintf takes them.
        bool left = false, zero = false, alt = false;
        // Leading zeros are consumed here as flags, so the width that follows starts at a nonzero
        // digit.
        for (; i < format.size(); ++i) {
            if (format[i] == '-')
                left = true;
            else if (format[i] == '0')
                zero = true;
            else if (format[i] == '#')
                alt = true;
            else
                break;
        }
        std::size_t width = 0;
        // Clamping at every digit keeps a long width from overflowing and bounds the padding.
        for (; i < format.size() && format[i] >= '0' && format[i] <= '9'; ++i)
            width = std::min<std::size_t>(width * 10 + static_cast<std::size_t>(format[i] - '0'),
                                          kMaxText);
        // npos means no limit for %s, whereas a dot without digits means 0 and gives an empty
        // text.
        std::size_t precision = std::string::npos;
        if (i < format.size() && format[i] == '.') {
            precision = 0;
            for (++i; i < format.size() && format[i] >= '0' && format[i] <= '9'; ++i)
                precision = std::min<std::size_t>(
                    precision * 10 + static_cast<std::size_t>(format[i] - '0'), kMaxText);
        }
        // Size prefixes carry no information here, because FmtArg already holds numbers in 64
        // bits.
        while (i < format.size() && (format[i] == 'l' || format[i] == 'h'))
            ++i;
        if (i >= format.size())
            break;

        std::string field;
        bool numeric = true;
        switch (format[i]) {
        case 's': {
            const FmtArg& a = next();
            // A numeric argument gives an empty text but is still used up.
            field = a.IsText ? std::string(a.Text.substr(0, precision)) : std::string();
            numeric = false;
            break;
        }
        case 'c': {
            const FmtArg& a = next();
            field.push_back(static_cast<char>(a.Number & 0xFFu));
            numeric = false;
            break;
        }
        case 'd':
        case 'i': {
            const std::int64_t v = next().Signed;
            if (v < 0)
                field.push_back('-');
            // Negating in unsigned arithmetic also works for the lowest 64-bit value, whose
            // magnitude does not fit a signed one.
            AppendDecimal(field, v < 0 ? 0u - static_cast<std::uint64_t>(v)
                                       : static_cast<std::uint64_t>(v));
            break;
        }
        case 'u':
            AppendDecimal(field, next().Number);
            break;
        case 'x':
        case 'X':
            if (alt) {
                field.push_back('0');
                field.push_back(format[i]);
            }
            AppendHex(field, next().Number, format[i] == 'X', 1);
            break;
        case 'p':
            AppendHex(field, next().Number, true, 8);
            break;
        // No argument is consumed here.
        default: // "%%" and unknown types copy the character
            field.push_back(format[i]);
            numeric = false;
            break;
        }
        const std::size_t pad = field.size() < width ? width - field.size() : 0;
        if (left) {
            out += field;
            out.append(pad, ' ');
        } else if (zero && numeric) {
            // The sign must precede the zeros: %05d with -42 has a pad of 2 and gives -0042.
            const bool sign = !field.empty() && field[0] == '-';
            if (sign)
                out.push_back('-');
            out.append(pad, '0');
            out.append(field, sign ? 1 : 0);
        } else {
            out.append(pad, ' ');
            out += field;
        }
    }
    // The loop checks the length only between items, so the last field can overshoot the limit.
    if (out.size() > kMaxText)
        out.resize(kMaxText);
    return out;
}

Exception::Exception(std::uint8_t kind, std::string message, const void* address)
    : ErrorKind(kind), Message(std::move(message)), Address(address) {}

// The text is formatted during construction, so the views inside args need not outlive the call.
Exception::Exception(std::uint8_t kind, std::string_view format, std::initializer_list<FmtArg> args,
                     const void* address)
    : ErrorKind(kind), Message(FormatText(format, args)), Address(address) {}

std::string LoadMessage(std::uint16_t id, std::size_t maxChars) {
    const char* text = MessageText(id);
    if (!text)
        return std::string();
    std::string s(text);
    if (s.size() > maxChars)
        s.resize(maxChars);
    return s;
}
