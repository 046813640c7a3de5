/*
 * Checks the deferred initialisation list: entries run in order of registration, those added
 * during a run join it, and the list ends up empty. RunEntry is the routine under test's control,
 * logging names in Ran and registering a follow-up when the entry has one. The list and Ran both
 * outlive a test, so the fixture resets them.
 */
#include "app/DeferredInit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Ran;

struct TEntry {
    std::string Name;
    TEntry* AddOnRun = nullptr; // registered when this entry runs
};

void RunEntry(void* object) {
    auto* e = static_cast<TEntry*>(object);
    Ran.push_back(e->Name);
    if (e->AddOnRun)
        AddDeferredInit(&RunEntry, e->AddOnRun);
}

class DeferredInitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        FreeDeferredInit();
        Ran.clear();
    }
    void TearDown() override { FreeDeferredInit(); }
};

TEST_F(DeferredInitTest, RunsEntriesInOrderOfRegistrationThenEmptiesTheList) {
    TEntry a{"a"}, b{"b"}, c{"c"};
    AddDeferredInit(&RunEntry, &a);
    AddDeferredInit(&RunEntry, &b);
    AddDeferredInit(&RunEntry, &c);
    ASSERT_EQ(DeferredInitList.size(), 3u);
    RunDeferredInit();
    EXPECT_EQ(Ran, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(DeferredInitList.empty());
    RunDeferredInit(); // a second run finds nothing to do
    EXPECT_EQ(Ran.size(), 3u);
}

// The entry "first" adds n0 while "second" is already queued, and each n adds its successor as it
// runs. The order is therefore first, second, n0 to n39: 2 + 40 = 42 names.
TEST_F(DeferredInitTest, EntriesAddedWhileRunningRunInTheSamePass) {
    // Enough additions to make the list's storage move during the run.
    std::vector<TEntry> chain(40);
    for (std::size_t i = 0; i < chain.size(); ++i) {
        chain[i].Name = "n" + std::to_string(i);
        if (i + 1 < chain.size())
            chain[i].AddOnRun = &chain[i + 1];
    }
    TEntry first{"first", &chain[0]}, second{"second"};
    AddDeferredInit(&RunEntry, &first);
    AddDeferredInit(&RunEntry, &second);
    RunDeferredInit();
    ASSERT_EQ(Ran.size(), 2u + chain.size());
    EXPECT_EQ(Ran[0], "first");
    EXPECT_EQ(Ran[1], "second"); // registered before the additions
    EXPECT_EQ(Ran[2], "n0");
    EXPECT_EQ(Ran.back(), "n39");
    EXPECT_TRUE(DeferredInitList.empty());
}

TEST_F(DeferredInitTest, AnEntryWithoutRoutineIsSkipped) {
    TEntry a{"a"};
    // The null routine comes first, so the test also shows that skipping it does not stop the
    // entries behind it.
    AddDeferredInit(nullptr, &a);
    AddDeferredInit(&RunEntry, &a);
    RunDeferredInit();
    EXPECT_EQ(Ran, (std::vector<std::string>{"a"}));
}

} // namespace
