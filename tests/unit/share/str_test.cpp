/*
 * Checks that copies of a TStr share one counted buffer, that null and empty text hold none, and
 * that bytes are kept by length.
 */
#include "share/Str.h"

#include <gtest/gtest.h>

#include <string>

TEST(TStrTest, EmptyTextHasNoBufferAndAZeroTerminatedData) {
    const TStr empty;
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(empty.RefCount(), 0u);
    EXPECT_STREQ(empty.data(), "");
    EXPECT_TRUE(TStr("").empty());
    EXPECT_TRUE(TStr(static_cast<const char*>(nullptr)).empty());
}

TEST(TStrTest, CopiesShareOneBufferAndReleaseIt) {
    TStr a("12,5");
    {
        const TStr b = a;
        TStr c;
        c = b;
        EXPECT_EQ(a.RefCount(), 3u);
        EXPECT_EQ(c.data(), a.data()); // the same bytes, not a copy
    }
    // b and c have left scope and given back their references, so 3 falls to 1.
    EXPECT_EQ(a.RefCount(), 1u);
    TStr moved = std::move(a);
    EXPECT_EQ(moved.RefCount(), 1u);
    EXPECT_EQ(moved, "12,5");
    moved = moved; // self-assignment keeps the text
    EXPECT_EQ(moved, "12,5");
}

TEST(TStrTest, HoldsArbitraryBytesIncludingZeroAndHighBytes) {
    // Split so that \xFF does not swallow the hex digit a; the explicit length keeps the leading
    // zero byte.
    const std::string bytes("\x00\xC0\xFF"
                            "a",
                            4);
    const TStr s(bytes);
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s.view(), bytes);
    EXPECT_EQ(static_cast<unsigned char>(s[2]), 0xFFu);
    EXPECT_EQ(s.data()[4], '\0');
}

TEST(TStrTest, HoldsAMegabyte) {
    const std::string big(1 << 20, '9');
    const TStr s(big);
    const TStr copy = s;
    EXPECT_EQ(copy.size(), big.size());
    EXPECT_EQ(copy.view(), big);
}
