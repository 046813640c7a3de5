// The command line as the program sees it: one text, split by the rule the
// Windows start-up code uses, so that switches behave the same on every
// platform. On Linux the text is rebuilt from argv first. No I/O here.
#pragma once

#include <string>
#include <string_view>

// argv joined with single spaces; an argument that is empty or holds a space
// or a tab is put between double quotes, as a Windows shell would pass it.
// Quotes inside an argument are kept as they are.
std::string BuildCommandLine(int argc, const char* const* argv);

// The command-line token number `index` (0 is the program path). Blanks
// (codes 1..32) and empty quote pairs ("") before a token are skipped; a
// token runs to the next blank, a quote inside it opening a run that spaces
// do not end. Missing tokens are empty. The outer quotes of the result are
// removed when both its first and its last character are quotes.
std::string CommandLineToken(std::string_view commandLine, int index);

// The first argument (token 1).
inline std::string FirstArgument(std::string_view commandLine) {
    return CommandLineToken(commandLine, 1);
}

// The information switch: the first argument is exactly "/ih" (byte for
// byte, case-sensitive).
bool IsInfoSwitch(std::string_view commandLine);
