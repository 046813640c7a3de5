// Every row of tests/data/conv_golden.tsv, written by an x87 build, must come
// out of this build byte for byte: the read double and the printed text.
#include "ConvGolden.h"
#include "CoreFixture.h"

#include <fstream>

namespace {

class ConvGoldenTest : public CoreTest {};

TEST_F(ConvGoldenTest, EveryRowReadsAndPrintsAsRecorded) {
    std::ifstream in(RECT_GOLDEN_DIR "/conv_golden.tsv", std::ios::binary);
    ASSERT_TRUE(in) << "cannot open " RECT_GOLDEN_DIR "/conv_golden.tsv";
    std::string line;
    int rows = 0;
    int differences = 0;
    while (std::getline(in, line)) {
        ++rows;
        const std::string text = line.substr(0, line.find('\t'));
        const std::string got = ConvGoldenRow(text);
        if (got != line && ++differences <= 20)
            ADD_FAILURE() << "row " << rows << "\n  recorded: " << line << "\n  now:      " << got;
    }
    EXPECT_EQ(differences, 0);
    EXPECT_GT(rows, 1000);
}

} // namespace
