/*
 * Turns locale settings or the text of an option into a TLanguage by comparing strings; both
 * functions work on what they are handed and keep no state.
 */
#include "cli/Language.h"

#include <initializer_list>

TLanguage LanguageFromLocale(const char* lcAll, const char* lcMessages, const char* lang) {
    for (const char* value : {lcAll, lcMessages, lang}) {
        if (!value || !*value)
            continue;
        const std::string_view name(value);
        return name.starts_with("ru") ? TLanguage::Russian : TLanguage::English;
    }
    return TLanguage::English;
}

std::optional<TLanguage> ParseLanguage(std::string_view name) {
    if (name == "ru")
        return TLanguage::Russian;
    if (name == "en")
        return TLanguage::English;
    return std::nullopt;
}
