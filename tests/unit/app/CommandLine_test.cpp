#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TSplitCase {
    const char* Line;
    const char* FirstArgument;
    bool Info;
};

// Command lines as Windows hands them over, and what the splitting rule
// makes of the first argument.
const TSplitCase kSplitCases[] = {
    {"calc.exe /ih", "/ih", true},
    {"calc.exe", "", false},
    {"", "", false},
    {"calc.exe   ", "", false},
    {"calc.exe /IH", "/IH", false},
    {"calc.exe -ih", "-ih", false},
    {"calc.exe /ih2", "/ih2", false},
    {"calc.exe /ih more args", "/ih", true},
    {"calc.exe other /ih", "other", false},
    {"calc.exe \"/ih\"", "/ih", true},
    {"calc.exe \"\" /ih", "/ih", true},
    {"calc.exe \"\"\"\" \"\"/ih", "/ih", true},
    {"\"C:\\Program Files\\calc.exe\" /ih", "/ih", true},
    {"\"C:\\Program Files\\calc.exe\"/ih", "", false}, // glued to the quoted path: one token
    {"calc.exe \t\r\n/ih", "/ih", true},
    {"calc.exe \"a b\" c", "a b", false},
    {"calc.exe x\"a b\"y z", "x\"a b\"y", false}, // quotes inside a token keep their spaces
    {"calc.exe \"unterminated arg", "\"unterminated arg", false}, // no closing quote: to the end
    {"calc.exe \"/ih", "\"/ih", false},
    {"calc.exe \"\"", "", false},
    {"calc.exe \"x\"", "x", false},
    {"calc.exe \"\"\"", "\"", false},         // a pair skipped, then a lone quote
    {"calc.exe \"/ih\"x", "\"/ih\"x", false}, // outer pair only when both ends are quotes
    {"calc.exe /ih\"\"", "/ih\"\"", false},   // a quoted run inside the token, not a pair
};

TEST(CommandLineTest, FirstArgumentFollowsTheSplittingRule) {
    for (const TSplitCase& c : kSplitCases) {
        SCOPED_TRACE(c.Line);
        EXPECT_EQ(FirstArgument(c.Line), c.FirstArgument);
        EXPECT_EQ(IsInfoSwitch(c.Line), c.Info);
    }
}

TEST(CommandLineTest, TokensAfterTheFirstArgument) {
    const std::string line = "prog \"\" one \"two words\" three";
    EXPECT_EQ(CommandLineToken(line, 0), "prog");
    EXPECT_EQ(CommandLineToken(line, 1), "one");
    EXPECT_EQ(CommandLineToken(line, 2), "two words");
    EXPECT_EQ(CommandLineToken(line, 3), "three");
    EXPECT_EQ(CommandLineToken(line, 4), "");
    EXPECT_EQ(CommandLineToken(line, -1), "");
}

TEST(CommandLineTest, TextAfterANulIsNotPartOfTheLine) {
    const std::string line("prog\0 /ih", 9);
    EXPECT_EQ(FirstArgument(line), "");
}

struct TBuildCase {
    std::vector<const char*> Argv;
    const char* Line;
    const char* FirstArgument;
};

// argv as a Linux shell passes it; the rebuilt line must split back as a
// Windows command line with the same words would.
const TBuildCase kBuildCases[] = {
    {{"rectifier"}, "rectifier", ""},
    {{"rectifier", "/ih"}, "rectifier /ih", "/ih"},
    {{"rectifier", "", "/ih"}, "rectifier \"\" /ih", "/ih"},
    {{"rectifier", "\"/ih\""}, "rectifier \"/ih\"", "/ih"},
    {{"rectifier", "/ih", "x y"}, "rectifier /ih \"x y\"", "/ih"},
    {{"rectifier", "a b", "/ih"}, "rectifier \"a b\" /ih", "a b"},
    {{"/opt/my apps/rectifier", "/ih"}, "\"/opt/my apps/rectifier\" /ih", "/ih"},
    {{"rectifier", "tab\there"}, "rectifier \"tab\there\"", "tab\there"},
    {{"rectifier", "/IH"}, "rectifier /IH", "/IH"},
};

TEST(CommandLineTest, RebuildsTheLineFromArgv) {
    for (const TBuildCase& c : kBuildCases) {
        SCOPED_TRACE(c.Line);
        const std::string line = BuildCommandLine(static_cast<int>(c.Argv.size()), c.Argv.data());
        EXPECT_EQ(line, c.Line);
        EXPECT_EQ(FirstArgument(line), c.FirstArgument);
    }
}

TEST(CommandLineTest, NoArgumentsAtAllGiveAnEmptyLine) {
    EXPECT_EQ(BuildCommandLine(0, nullptr), "");
    EXPECT_EQ(FirstArgument(BuildCommandLine(0, nullptr)), "");
}

} // namespace
