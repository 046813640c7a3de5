// The captions' language: the locale rule, --lang, and English output that
// differs from the Russian only in its captions and units.
#include "RectCalcFixture.h"

#include "cli/Language.h"

#include <string>
#include <vector>

namespace {

using LanguageTest = RectCalcFixture;

// The three variables stand in their order of precedence. A null pointer and an empty string are
// separate cases in the table, though the rule passes over both.
struct TLocaleRow {
    const char* Name;
    const char* LcAll;
    const char* LcMessages;
    const char* Lang;
    TLanguage Expected;
};

constexpr TLanguage kRu = TLanguage::Russian;
constexpr TLanguage kEn = TLanguage::English;

// nullptr: the variable is unset.
const TLocaleRow kLocaleRows[] = {
    {"nothing set", nullptr, nullptr, nullptr, kEn},
    {"all empty", "", "", "", kEn},
    {"LANG Russian", nullptr, nullptr, "ru_RU.UTF-8", kRu},
    {"LANG bare ru", nullptr, nullptr, "ru", kRu},
    {"LANG Russian in Ukraine", nullptr, nullptr, "ru_UA.KOI8-U", kRu},
    {"LANG C", nullptr, nullptr, "C", kEn},
    {"LANG POSIX", nullptr, nullptr, "POSIX", kEn},
    {"LANG C.UTF-8", nullptr, nullptr, "C.UTF-8", kEn},
    {"LANG English", nullptr, nullptr, "en_GB.UTF-8", kEn},
    {"LANG Ukrainian", nullptr, nullptr, "uk_UA.UTF-8", kEn},
    {"LANG upper-case RU is no locale name", nullptr, nullptr, "RU_RU", kEn},
    {"LC_MESSAGES before LANG", nullptr, "ru_RU.UTF-8", "en_US.UTF-8", kRu},
    {"LC_MESSAGES C before Russian LANG", nullptr, "C", "ru_RU.UTF-8", kEn},
    {"LC_ALL before both", "C", "ru_RU.UTF-8", "ru_RU.UTF-8", kEn},
    {"LC_ALL Russian before both", "ru_RU.UTF-8", "C", "en_US.UTF-8", kRu},
    {"empty LC_ALL is skipped", "", "ru_RU.UTF-8", "C", kRu},
    {"empty LC_ALL and LC_MESSAGES are skipped", "", "", "ru_RU.UTF-8", kRu},
    {"empty LC_MESSAGES is skipped", nullptr, "", "C", kEn},
};

// The first variable that is set and not empty decides alone: with LC_ALL empty, LC_MESSAGES
// "ru_RU.UTF-8" and LANG "C" the answer is Russian. A "C" in an earlier variable hides a Russian
// one behind it, and whatever is not Russian falls back to English.
TEST(LocaleRule, FirstSetVariableDecides) {
    for (const TLocaleRow& row : kLocaleRows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(LanguageFromLocale(row.LcAll, row.LcMessages, row.Lang), row.Expected);
    }
}

TEST(LocaleRule, LangOptionValues) {
    EXPECT_EQ(ParseLanguage("ru"), kRu);
    EXPECT_EQ(ParseLanguage("en"), kEn);
    // The option takes the two lower-case codes exactly: no territory, no capitals and no trailing
    // space, although the locale rule accepts "ru_RU.UTF-8".
    for (const char* wrong : {"", "RU", "EN", "de", "russian", "ru_RU", "en "}) {
        SCOPED_TRACE(wrong);
        EXPECT_FALSE(ParseLanguage(wrong).has_value());
    }
}

// Every piece, empty ones too; the last line's newline starts no line.
std::vector<std::string> Split(std::string text, char separator) {
    // Working on its own copy of the text, it always returns at least one piece: "a<tab><tab>b"
    // split at tabs gives "a", "" and "b", and an empty text gives one empty piece.
    std::vector<std::string> parts;
    if (separator == '\n' && !text.empty() && text.back() == '\n')
        text.pop_back();
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        // On the last piece end is npos, and the huge length that results is cut by substr to what
        // remains.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

// The value column of each caption<TAB>value<TAB>unit line.
std::vector<std::string> Values(const std::string& out) {
    std::vector<std::string> values;
    for (const std::string& line : Split(out, '\n')) {
        const std::vector<std::string> fields = Split(line, '\t');
        // A line without exactly three fields is kept as a marked text instead of being skipped,
        // so the row count still holds and the bad line shows up in the failure message.
        values.push_back(fields.size() == 3 ? fields[1] : "not a row: " + line);
    }
    return values;
}

const std::vector<std::string> kEverything = {
    "--parts", "--ripple", "--check", "--source-resistance", "1", "--diode-drop",
    "0.7",     "--esr",    "0.03"};

std::vector<std::string> With(std::vector<std::string> args,
                              std::initializer_list<const char*> more) {
    // args was taken by value, so kEverything and other shared lists stay as they are and each run
    // gets its own command line.
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

TEST_F(LanguageTest, EnglishWorkedExample) {
    const CliResult r = Run({"--lang", "en", "12", "5", "50", "1"});
    EXPECT_EQ(r.Code, kExitOk);
    EXPECT_EQ(r.Out, "Diode voltage\t18\tV\n"
                     "Diode current\t1.45\tA\n"
                     "Capacitance, at least\t5307.85562632696\t\xC2\xB5"
                     "F\n"
                     "Capacitor voltage\t15.6\tV\n");
    EXPECT_EQ(r.Err, "");
}

TEST_F(LanguageTest, EveryRowHasTheSameValueInBothLanguages) {
    const CliResult ru = Run(With(kEverything, {"--lang", "ru", "12", "5", "50", "1"}));
    const CliResult en = Run(With(kEverything, {"--lang", "en", "12", "5", "50", "1"}));
    ASSERT_EQ(ru.Code, kExitOk);
    ASSERT_EQ(en.Code, kExitOk);
    // Only the value columns are compared, since captions and units are meant to differ.
    EXPECT_EQ(Values(en.Out), Values(ru.Out));
    // 31 rows in all, the first four being those of a run without options. An option that prints
    // another row changes this sum.
    EXPECT_EQ(Values(ru.Out).size(), 4u + 4u + 4u + 19u);
    // Guards against a --lang that is ignored: two identical outputs would pass the comparison of
    // values as well.
    EXPECT_NE(en.Out, ru.Out);
    // English rows hold no Cyrillic: their bytes are ASCII but for µ, ° and ·.
    for (const std::string& line : Split(en.Out, '\n')) {
        SCOPED_TRACE(line);
        // In UTF-8 each Russian letter begins with the byte D0 or D1, so looking for these two is
        // enough.
        EXPECT_EQ(line.find('\xD0'), std::string::npos);
        EXPECT_EQ(line.find('\xD1'), std::string::npos);
    }
    // The warnings here quote no caption: the same in both.
    EXPECT_EQ(en.Err, ru.Err);
}

TEST_F(LanguageTest, BatchAndJsonDoNotDependOnTheLanguage) {
    // Includes a decimal comma and a row that overflows, so number reading and error output are
    // compared between the languages too.
    const std::string input = "12\t5\t50\t1\n230\t10\t50\t0,5\n1e309\t5\t50\t1\n";
    for (const char* form : {"--batch", "--json"}) {
        SCOPED_TRACE(form);
        // Both runs add --batch themselves, so the first form repeats that option and the second
        // gives JSON for each input row.
        const std::vector<std::string> args = With(kEverything, {form, "--quiet"});
        const CliResult ru = Run(With(args, {"--lang", "ru", "--batch"}), input);
        const CliResult en = Run(With(args, {"--lang", "en", "--batch"}), input);
        EXPECT_EQ(en.Code, ru.Code);
        EXPECT_EQ(en.Out, ru.Out);
    }
}

TEST_F(LanguageTest, LocaleLanguageUntilLangSaysOtherwise) {
    const std::vector<std::string> point = {"12", "5", "50", "1"};
    // A prefix test on the first row is enough to tell which language was chosen.
    EXPECT_EQ(Run(point, "", kEn).Out.rfind("Diode voltage\t18\tV\n", 0), 0u);
    EXPECT_EQ(Run(point, "", kRu).Out.rfind("Напряжение диодов\t18\tВ\n", 0), 0u);
    // The option has to override the locale in both directions, and the whole output must equal
    // that of a run where the locale alone chose the language.
    EXPECT_EQ(Run({"--lang", "ru", "12", "5", "50", "1"}, "", kEn).Out, Run(point, "", kRu).Out);
    EXPECT_EQ(Run({"--lang", "en", "12", "5", "50", "1"}, "", kRu).Out, Run(point, "", kEn).Out);
    // The last --lang wins, as with the other options that take a value.
    EXPECT_EQ(Run({"--lang", "ru", "--lang", "en", "12", "5", "50", "1"}).Out,
              Run(point, "", kEn).Out);
}

TEST_F(LanguageTest, WarningsQuoteTheCaptionInTheRowsLanguage) {
    // A ripple of 0 leaves the capacitance at 0, which brings warnings about both the computed and
    // the standard value. Only the quoted caption follows the language; the sentence around it
    // stays English.
    const CliResult en = Run({"--lang", "en", "--parts", "12", "0", "50", "1"});
    EXPECT_NE(en.Err.find("rectcalc: warning: Capacitance, at least: 0, but no finite capacitor"),
              std::string::npos)
        << en.Err;
    EXPECT_NE(en.Err.find("rectcalc: warning: Standard capacitance: no value"), std::string::npos)
        << en.Err;
    const CliResult ru = Run({"--lang", "ru", "--parts", "12", "0", "50", "1"});
    EXPECT_NE(ru.Err.find("rectcalc: warning: Ёмкость конденсатора, не менее: 0, but"),
              std::string::npos)
        << ru.Err;
    // A part beyond the lists names its caption and unit.
    const CliResult big = Run({"--lang", "en", "--parts", "1e6", "5", "50", "1"});
    // 1e6 V times the factor 1.3 gives the 1300000 V that the warning has to name.
    EXPECT_NE(big.Err.find("Rated capacitor voltage: no value for 1300000 V"), std::string::npos)
        << big.Err;
}

TEST_F(LanguageTest, WrongLangIsWrongUsage) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--lang", "de", "12", "5", "50", "1"},
                                               {"--lang", "RU", "12", "5", "50", "1"},
                                               {"--lang", "", "12", "5", "50", "1"},
                                               {"12", "5", "50", "1", "--lang"},
                                               {"--batch", "--lang", "fr"}}) {
        // Every row has at least two arguments, so this index is valid; it is not always the wrong
        // value itself.
        SCOPED_TRACE(args[1]);
        // The input holds a good row, so an empty output shows that nothing was computed before
        // the usage error was reported.
        const CliResult r = Run(args, "12\t5\t50\t1\n");
        EXPECT_EQ(r.Code, kExitUsage);
        EXPECT_EQ(r.Out, "");
        EXPECT_EQ(r.Err.rfind("rectcalc: ", 0), 0u);
        EXPECT_NE(r.Err.find("Usage: rectcalc"), std::string::npos);
    }
}

// --help lists both forms of every caption the program can print.
TEST_F(LanguageTest, HelpListsEveryCaptionInBothLanguages) {
    const std::string help = Run({"--help"}).Out;
    // Two sets of options are needed because some captions change when a standard part is chosen,
    // and one run cannot print both wordings.
    std::vector<std::string> runs[] = {
        With(kEverything, {"12", "5", "50", "1"}),
        {"--ripple", "--check", "12", "5", "50", "1"}, // the captions without a part
    };
    for (const std::vector<std::string>& args : runs) {
        for (const char* language : {"ru", "en"}) {
            // Passes the language as the locale's, without --lang, so the same argument lists
            // serve both languages.
            const CliResult r = Run(args, "", ParseLanguage(language).value());
            for (const std::string& line : Split(r.Out, '\n')) {
                const std::vector<std::string> fields = Split(line, '\t');
                // Must stop the test here, because fields[0] and fields[2] are read next.
                ASSERT_EQ(fields.size(), 3u) << line;
                // Rebuilds the entry as the help writes it: caption "Diode voltage" with unit "V"
                // becomes "Diode voltage [V]", and a row without a unit is looked up by its
                // caption alone.
                std::string entry = fields[0];
                if (!fields[2].empty())
                    entry += " [" + fields[2] + "]";
                SCOPED_TRACE(entry);
                EXPECT_NE(help.find(entry), std::string::npos);
            }
        }
    }
}

} // namespace
