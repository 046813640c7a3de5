// rectcalc's entry on POSIX systems and under Node: the arguments are already
// UTF-8; the captions' language comes from the locale variables.
#include "cli/RectCalc.h"

#include <cstdlib>
#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace {

// Node's own environment. The C library's is a fixed set made up at start
// (its LANG from the host's language), not what the user set.
EM_JS(int, NodeVariableSize, (const char* name), {
    var value = process.env[UTF8ToString(name)];
    return value == null ? -1 : lengthBytesUTF8(value);
});
EM_JS(void, NodeVariableCopy, (const char* name, char* buffer, int size),
      { stringToUTF8(process.env[UTF8ToString(name)], buffer, size); });

// The variable's value, held for the process; nullptr when it is unset.
const char* Variable(const char* name, std::string& holder) {
    const int size = NodeVariableSize(name);
    if (size < 0)
        return nullptr;
    holder.assign(static_cast<std::size_t>(size) + 1, '\0');
    NodeVariableCopy(name, holder.data(), size + 1);
    holder.resize(static_cast<std::size_t>(size));
    return holder.c_str();
}

} // namespace
#else
namespace {

const char* Variable(const char* name, std::string&) {
    return std::getenv(name);
}

} // namespace
#endif

int main(int argc, char** argv) {
    std::string all, messages, lang;
    const TLanguage language = LanguageFromLocale(
        Variable("LC_ALL", all), Variable("LC_MESSAGES", messages), Variable("LANG", lang));
    return RectCalcProcess(std::vector<std::string>(argv + 1, argv + argc), language);
}
