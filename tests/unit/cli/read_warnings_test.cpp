// Notes on lenient reading: each kind of skipped or ignored text, and clean
// numbers that must give no note at all.
#include "../share/CoreFixture.h"

#include "cli/ReadWarnings.h"

#include <string>
#include <vector>

namespace {

using ReadWarningsTest = CoreTest;

// An empty list means that the number was read as written. A comma gets its own note, ahead of the
// one for other skipped text, as "1,2 x" shows. A minus counts only in front and only once, so
// "--5" and "5-" both report a skipped one. Text after the point where reading stops is reported
// as ignored, not skipped.
TEST_F(ReadWarningsTest, NotesSayExactlyWhatTheReaderPassedOver) {
    const struct {
        // The text goes in as single bytes but the notes come out in UTF-8: byte C2 is quoted as
        // D0 92. A control character is shown as an escape, so a tab cannot break the message.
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
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Text);
        EXPECT_EQ(ReadNotes(row.Text), row.Notes);
    }
}

TEST_F(ReadWarningsTest, WarningNamesTheInputAndTheValueRead) {
    EXPECT_EQ(ReadWarning("U", "12,5"),
              "U \"12,5\" read as 125: the comma is not a decimal point here and was skipped");
    // Several notes are joined by "; " into one warning.
    EXPECT_EQ(ReadWarning("p", "abc"), "p \"abc\" read as 0: skipped \"abc\"; it has no digits");
    EXPECT_EQ(ReadWarning("f", "50"), "");
    // A skip that changes the order of magnitude past the range of a double.
    EXPECT_EQ(ReadWarning("I", "10,e308"),
              "I \"10,e308\" read as a number beyond the range of a double: the comma is not a "
              "decimal point here and was skipped");
}

TEST_F(ReadWarningsTest, LongTextsAreCutInTheMessage) {
    const std::string text = std::string(100000, '9') + "x";
    // Only the quotation is cut, after 40 characters; the count is that of the whole text, 100000
    // nines and the "x".
    EXPECT_EQ(Quote(text), "\"" + std::string(40, '9') + "...\" (100001 characters)");
    // The notes still cover the whole text, including the "x" far behind the cut.
    EXPECT_EQ(ReadNotes(text), std::vector<std::string>{"skipped \"x\""});
}

} // namespace
