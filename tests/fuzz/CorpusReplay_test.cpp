// Runs one fuzz target's checks over every file of its committed corpus, in
// the ordinary build: the worked examples and every crash ever found stay
// regression cases even where no libFuzzer is at hand. A broken invariant
// aborts the program, which fails the test. A target that compares with the
// x87 unit (RECT_FUZZ_NEEDS_X87) checks nothing without one: skipped there.
#include "tests/support/X87Bits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::filesystem::path> CorpusFiles() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(RECT_FUZZ_CORPUS))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(CorpusReplay, EverySeedKeepsTheInvariants) {
#if defined(RECT_FUZZ_NEEDS_X87) && !RECT_HAVE_X87
    GTEST_SKIP() << "this target compares with the x87 unit, which this processor lacks";
#endif
    static int argc = 0;
    static char** argv = nullptr;
    LLVMFuzzerInitialize(&argc, &argv);
    const auto files = CorpusFiles();
    ASSERT_GE(files.size(), 10u) << "corpus " << RECT_FUZZ_CORPUS << " is missing or thin";
    for (const auto& path : files) {
        SCOPED_TRACE(path.filename().string());
        std::ifstream in(path, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                         bytes.size()),
                  0);
    }
}

} // namespace
