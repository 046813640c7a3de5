// scripts/show.sh without a display: it starts its own X server, drives the
// calculator with 12, 5, 50, 1 and prints what the window shows.
#include "CalculatorPage.h"
#include "tests/support/WorkedCases.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

namespace {

TEST(ShowScriptTest, WithoutADisplayItDrivesTheWindowAndPrintsTheResults) {
    const std::filesystem::path program(e2e::RectifierPath());
    // Two levels up from the program: build/bin/rectifier gives build, which the script receives
    // as RECT_BUILD_DIR.
    const std::string buildDir = program.parent_path().parent_path().string();
    std::string out;
    // env -u drops DISPLAY for the child alone, so the script cannot use a display this test was
    // started on.
    const int code = e2e::RunTool({"env", "-u", "DISPLAY", "RECT_BUILD_DIR=" + buildDir, "bash",
                                   std::string(e2e::SourceDir()) + "/scripts/show.sh"},
                                  &out);
    EXPECT_EQ(code, 0) << out;
    // The tabs on both sides make a value match a whole field: 18 is not found inside 180.
    for (const std::string& value : WorkedCase("12 5 50 1").Outputs())
        EXPECT_NE(out.find('\t' + value + '\t'), std::string::npos) << value << " missing in:\n"
                                                                    << out;
    std::smatch shot;
    // Fatal on a miss, since the path below comes from capture group 1.
    ASSERT_TRUE(std::regex_search(out, shot, std::regex("Screenshot: (\\S+\\.png)"))) << out;
    const std::filesystem::path png(shot[1].str());
    EXPECT_TRUE(std::filesystem::exists(png));
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
    // The picture outlives the script, so the test deletes it.
    std::filesystem::remove(png);
}

} // namespace
