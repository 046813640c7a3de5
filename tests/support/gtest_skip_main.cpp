// The main of every GoogleTest program of the project. GoogleTest ends with
// 0 when tests were skipped (GTEST_SKIP), so CTest would count a program
// whose tests could not run as passed. This main ends with kSkipExitCode
// when nothing failed but something was skipped, and CTest shows "Skipped"
// (SKIP_RETURN_CODE in cmake/RectTest.cmake). A failure always wins: a
// program that failed ends with 1 whatever else it skipped.
#include <gtest/gtest.h>

#include <cstdio>

namespace {
constexpr int kSkipExitCode = 77;
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (RUN_ALL_TESTS() != 0)
        return 1;
    const ::testing::UnitTest& all = *::testing::UnitTest::GetInstance();
    if (all.skipped_test_count() > 0) {
        std::printf("%d of %d tests skipped (see [  SKIPPED ] above): reported as skipped\n",
                    all.skipped_test_count(), all.test_to_run_count());
        return kSkipExitCode;
    }
    return 0;
}
