// The language of rectcalc's captions: Russian, as the window speaks, or
// English. Only captions and their units change; numbers, batch columns,
// JSON keys and the English warnings stay the same. No I/O: the platform
// entries read the locale and hand it in.
#pragma once

#include <optional>
#include <string_view>

enum class TLanguage { Russian, English };

// A caption (or unit) in both languages, Windows-1251 bytes like the
// window's own texts.
struct TCaption {
    const char* Ru;
    const char* En;
    const char* In(TLanguage language) const { return language == TLanguage::English ? En : Ru; }
};

// The POSIX rule: the first of LC_ALL, LC_MESSAGES and LANG that is set and
// not empty decides; a value starting with "ru" is Russian, anything else
// (C, POSIX, en_GB...) English, as is no value at all. nullptr means unset.
TLanguage LanguageFromLocale(const char* lcAll, const char* lcMessages, const char* lang);

// The value of --lang: "ru" or "en"; nothing for anything else.
std::optional<TLanguage> ParseLanguage(std::string_view name);
