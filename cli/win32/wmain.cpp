// rectcalc's entry on Windows: the arguments come as
// UTF-16 through wmain (-municode) and are handed on as UTF-8, the program's
// console encoding, and the standard streams are switched to binary mode so
// that the bytes written are exactly those of the Linux build (no CR added).
// The captions follow the user's interface language, as Windows programs do.
#include <fcntl.h>
#include <io.h>
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "cli/RectCalc.h"
#include "text/Cp1251.h"

namespace {

std::string Utf16ToUtf8(const wchar_t* s) {
    std::string out;
    for (; *s; ++s) {
        char32_t c = static_cast<char16_t>(*s);
        if (c >= 0xD800 && c <= 0xDBFF && s[1] >= 0xDC00 && s[1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char16_t>(s[1]) - 0xDC00u);
            ++s;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = U'?';
        }
        AppendUtf8CodePoint(out, c);
    }
    return out;
}

} // namespace

// What an escaped exception prints before the abort, in place of the static
// C++ library's own handler: that one also names the exception's type, and
// so brings the whole C++ name demangler (some 45 KB) into the program file.
namespace __gnu_cxx {
void __verbose_terminate_handler() {
    if (std::current_exception()) {
        std::fputs("terminate called after throwing an exception\n", stderr);
        try {
            throw;
        } catch (const std::exception& e) {
            std::fputs("  what():  ", stderr);
            std::fputs(e.what(), stderr);
            std::fputs("\n", stderr);
        } catch (...) {
        }
    } else {
        std::fputs("terminate called without an active exception\n", stderr);
    }
    std::abort();
}
} // namespace __gnu_cxx

int wmain(int argc, wchar_t** argv) {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(Utf16ToUtf8(argv[i]));
    const bool russian = PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_RUSSIAN;
    return RectCalcProcess(args, russian ? TLanguage::Russian : TLanguage::English);
}
