/*
 * Checks how a hub passes one incoming value on to its numbered outputs. Receivers are linked to
 * some of the outputs and write what they get to a shared log, so the log shows both the order of
 * firing and the value each one saw.
 */
#include "../share/CoreFixture.h"

#include "calc/ndHub.h"

#include <string>
#include <vector>

namespace {

// Each receiver notes its name and what it got, then consumes its copy.
struct Receiver {
    void Input(TData& value, std::uint16_t) {
        // Reading takes the head off the value's chain, which is why it matters whether the hub
        // hands out copies.
        Log->push_back(Name + ":" + ReadStr(value, TLinkRec(), TStr()).str());
    }
    std::string Name;
    std::vector<std::string>* Log = nullptr;
};

class NDHubTest : public CoreTest {
  protected:
    Receiver Make(const char* name) { return Receiver{name, &Log}; }
    TNDHub Hub;
    std::vector<std::string> Log;
};

TEST_F(NDHubTest, CountZeroDoesNothing) {
    TData v;
    Hub.Input(v, 0);
    EXPECT_EQ(Hub.Count, 0);
    EXPECT_TRUE(Hub.Outputs.empty());
}

TEST_F(NDHubTest, FiresConnectedOutputsInOrderAndSkipsGaps) {
    Receiver r0 = Make("r0"), r2 = Make("r2");
    Hub.SetCount(3);
    EXPECT_EQ(Hub.Count, 3);
    // Output 1 stays unconnected on purpose to form the gap.
    MakeLink<&Receiver::Input>(0, Hub.Outputs[0], r0);
    MakeLink<&Receiver::Input>(0, Hub.Outputs[2], r2);
    TData v;
    SetStr(v, "x");
    Hub.Input(v, 0);
    EXPECT_EQ(Log, (std::vector<std::string>{"r0:x", "r2:x"}));
    EXPECT_EQ(v.Kind, dtString); // the hub's own value is untouched
}

TEST_F(NDHubTest, EveryOutputGetsAFreshCopyOfTheChainHead) {
    Receiver r0 = Make("r0"), r1 = Make("r1");
    Hub.SetCount(2);
    MakeLink<&Receiver::Input>(0, Hub.Outputs[0], r0);
    MakeLink<&Receiver::Input>(0, Hub.Outputs[1], r1);
    TData second;
    SetStr(second, "b");
    TData first;
    SetStr(first, "a");
    // The chain holds a plain pointer to a local. second is declared first and so outlives first.
    first.Next = &second;
    Hub.Input(first, 0);
    // Had both receivers shared one value, r0 would have used up "a" and r1 would have read "b".
    EXPECT_EQ(Log, (std::vector<std::string>{"r0:a", "r1:a"}));
}

TEST_F(NDHubTest, CountIsAByte) {
    Hub.SetCount(300);
    EXPECT_EQ(Hub.Outputs.size(), 300u);
    // The list keeps all 300 outputs, while the count wraps to 44.
    EXPECT_EQ(Hub.Count, 300 - 256);
}

} // namespace
