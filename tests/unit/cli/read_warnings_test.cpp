// Notes on lenient reading: each kind of skipped or ignored text, and clean
// numbers that must give no note at all.
#include "../share/CoreFixture.h"

#include "cli/ReadWarnings.h"

#include <string>
#include <vector>

namespace {

using ReadWarningsTest = CoreTest;

// A macro and not a constant, because the compiler joins neighbouring literals only; this puts the
// same ending on every message about a wrapped exponent.
#define MODULO " (exponents are read modulo 2^32)"

// The text is Windows-1251 but the notes are UTF-8, so the byte C2 comes back as D0 92. A control
// character is shown as an escape, such as \x09 for a tab. Wrapped exponents are the value modulo
// 2^32 taken as a signed 32-bit number: 4294967306 - 4294967296 = 10, and 2147483648 becomes
// -2147483648. Leading zeros do not count as a wrap.
TEST_F(ReadWarningsTest, NotesSayExactlyWhatTheReaderPassedOver) {
    const struct {
        const char* Text; // Windows-1251
        std::vector<std::string> Notes;
    } rows[] = {
        {"12", {}},
        {"-2.5", {}},
        {".5", {}},
        {"1.5e2", {}},
        {"1E-3", {}},
        {"1e+3", {}},
        {"12,5", {"the comma is not a decimal point here and was skipped"}},
        {"0,001", {"the comma is not a decimal point here and was skipped"}},
        {"12 \xC2", {"skipped \" \xD0\x92\""}}, // "12 В"
        {"1 000", {"skipped \" \""}},
        {"+5", {"skipped \"+\""}},
        {"--5", {"skipped \"-\""}},
        {"5-", {"skipped \"-\""}},
        {"1,2 x", {"the comma is not a decimal point here and was skipped", "skipped \" x\""}},
        {"2.5.7", {"reading stopped at the second point, ignored \".7\""}},
        {"1e2.5", {"reading stopped after the exponent's digits, ignored \".5\""}},
        {"1e 5", {"the exponent has no digits (taken as 0), ignored \" 5\""}},
        {"1e", {"the exponent has no digits (taken as 0)"}},
        {"", {"it has no digits"}},
        {"-", {"it has no digits"}},
        {".", {"it has no digits"}},
        {"e5", {"it has no digits"}},
        {"abc", {"skipped \"abc\"", "it has no digits"}},
        {"a\tb", {"skipped \"a\\x09b\"", "it has no digits"}},
        // Exponents are read modulo 2^32: the edges of the 32-bit range stay
        // quiet, one step beyond them wraps.
        {"1e2147483647", {}},
        {"1e-2147483648", {}},
        {"1e000000000002147483647", {}},
        {"1e4294967296", {"the exponent \"4294967296\" wrapped around to 0" MODULO}},
        {"12e-4294967295", {"the exponent \"-4294967295\" wrapped around to 1" MODULO}},
        {"1e2147483648", {"the exponent \"2147483648\" wrapped around to -2147483648" MODULO}},
        {"1e-2147483649", {"the exponent \"-2147483649\" wrapped around to 2147483647" MODULO}},
        {"1e+04294967306", {"the exponent \"+04294967306\" wrapped around to 10" MODULO}},
        {"1,5e99999999999999999999x",
         {"the comma is not a decimal point here and was skipped",
          "the exponent \"99999999999999999999\" wrapped around to 1661992959" MODULO,
          "reading stopped after the exponent's digits, ignored \"x\""}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Text);
        // The whole list is compared, so the order of the notes matters too: skipped text, then
        // the exponent, then what was ignored after it. A clean number must give an empty list.
        EXPECT_EQ(ReadNotes(row.Text), row.Notes);
    }
}

// The warning joins the input's name, the quoted text, the value read and the notes, with "; "
// between notes. Clean text gives an empty string, which means there is nothing to report.
TEST_F(ReadWarningsTest, WarningNamesTheInputAndTheValueRead) {
    EXPECT_EQ(ReadWarning("U", "12,5"),
              "U \"12,5\" read as 125: the comma is not a decimal point here and was skipped");
    EXPECT_EQ(ReadWarning("p", "abc"), "p \"abc\" read as 0: skipped \"abc\"; it has no digits");
    EXPECT_EQ(ReadWarning("f", "50"), "");
    EXPECT_EQ(
        ReadWarning("U", "1e4294967296"),
        "U \"1e4294967296\" read as 1: the exponent \"4294967296\" wrapped around to 0" MODULO);
    // A skip that changes the order of magnitude past the range of a double.
    EXPECT_EQ(ReadWarning("I", "10,e308"),
              "I \"10,e308\" read as a number beyond the range of a double: the comma is not a "
              "decimal point here and was skipped");
}

TEST_F(ReadWarningsTest, LongTextsAreCutInTheMessage) {
    const std::string text = std::string(100000, '9') + "x";
    // The quote keeps the first 40 characters and gives the full length, 100000 nines and one x.
    EXPECT_EQ(Quote(text), "\"" + std::string(40, '9') + "...\" (100001 characters)");
    // The cut is for display only: the reader still goes through the whole text and finds the x
    // far beyond the 40th character. The size of the number itself is no reason for a note.
    EXPECT_EQ(ReadNotes(text), std::vector<std::string>{"skipped \"x\""});
}

} // namespace
