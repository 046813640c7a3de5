#include "app/CommandLine.h"

namespace {

bool IsBlank(char c) {
    const auto code = static_cast<unsigned char>(c);
    return code >= 1 && code <= 32;
}

// Steps over blanks and empty quote pairs in any mix.
std::size_t SkipSeparators(std::string_view text, std::size_t at) {
    for (;;) {
        while (at < text.size() && IsBlank(text[at]))
            ++at;
        if (at + 1 < text.size() && text[at] == '"' && text[at + 1] == '"')
            at += 2;
        else
            return at;
    }
}

// The end of the token starting at `at`. A NUL ends the text as it would in
// a C string.
std::size_t TokenEnd(std::string_view text, std::size_t at) {
    while (at < text.size() && static_cast<unsigned char>(text[at]) > 32) {
        if (text[at] == '"') {
            ++at;
            while (at < text.size() && text[at] != '"')
                ++at;
            if (at < text.size() && text[at] == '"')
                ++at;
        } else {
            ++at;
        }
    }
    return at;
}

} // namespace

std::string BuildCommandLine(int argc, const char* const* argv) {
    std::string line;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i] ? argv[i] : "";
        if (i > 0)
            line += ' ';
        const bool quote = arg.empty() || arg.find_first_of(" \t") != std::string_view::npos;
        if (quote)
            line += '"';
        line += arg;
        if (quote)
            line += '"';
    }
    return line;
}

std::string CommandLineToken(std::string_view commandLine, int index) {
    if (index < 0)
        return {};
    // Only the part before a NUL counts, as for a C string.
    commandLine = commandLine.substr(0, commandLine.find('\0'));
    std::size_t at = 0;
    std::string_view token;
    for (int i = 0; i <= index; ++i) {
        at = SkipSeparators(commandLine, at);
        const std::size_t end = TokenEnd(commandLine, at);
        token = commandLine.substr(at, end - at);
        at = end;
    }
    if (token.size() >= 2 && token.front() == '"' && token.back() == '"')
        token = token.substr(1, token.size() - 2);
    return std::string(token);
}

bool IsInfoSwitch(std::string_view commandLine) {
    return FirstArgument(commandLine) == "/ih";
}
