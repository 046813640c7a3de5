// Values, links, firing and reading: precedence, chain consumption, the
// mute start and the conversions between kinds.
#include "CoreFixture.h"

#include <string>
#include <vector>

namespace {

// A receiver that records what reaches it and can answer reads.
class Probe {
  public:
    // Logs kind, text and index before touching the value, so the log shows what arrived even when
    // the probe then consumes or forwards it.
    void Receive(TData& value, std::uint16_t index) {
        Kinds.push_back(value.Kind);
        Texts.push_back(ToStr(value).str());
        Indexes.push_back(index);
        if (ConsumeOnReceive)
            SetNull(value);
        // Comes after the consuming step because SetNull rewrites Kind and would wipe the flag.
        // The flag is or-ed in, so the kind underneath survives for the next receiver.
        if (Forward) {
            value.Kind = static_cast<std::uint8_t>(value.Kind | dtForwardFlag);
            value.ForwardLink = Forward;
        }
    }
    // Answers a read by overwriting the caller's value as a whole; the index plays no part.
    void Answer(TData& value, std::uint16_t) { value = Reply; }

    std::vector<std::uint8_t> Kinds;
    std::vector<std::string> Texts;
    std::vector<std::uint16_t> Indexes;
    bool ConsumeOnReceive = false;
    // Not owned: the link must outlive the firing that follows it.
    TLinkRec* Forward = nullptr;
    TData Reply;
};

class LinksTest : public CoreTest {
  protected:
    // The link refers to the probe without owning it, so the probe has to live as long as the link
    // is used.
    TLinkRec ToProbe(Probe& p) {
        TLinkRec link;
        MakeLink<&Probe::Receive>(0, link, p);
        return link;
    }
    TLinkRec AnswerFrom(Probe& p) {
        TLinkRec link;
        // The same kind of connection spelled out: the member function's entry and the object
        // pointer are passed separately.
        MakeLink(0, link, EntryOf<&Probe::Answer>(), &p);
        return link;
    }
    Probe P;
    // Never given to MakeLink, so it stands for a link with no receiver.
    TLinkRec Unconnected;
};

TEST_F(LinksTest, FreshValueIsNullAndSettersClearTheChainPointers) {
    TData v;
    EXPECT_EQ(v.Kind, dtNull);
    EXPECT_TRUE(v.StrValue.empty());
    TData other;
    TLinkRec link;
    // Sets the pointers again before each setter under test. The previous setter has already
    // cleared them, so without this the later null checks would prove nothing.
    const auto withPointers = [&] {
        v.Next = &other;
        v.ForwardLink = &link;
    };
    withPointers();
    SetInt(v, 3);
    EXPECT_EQ(v.Kind, dtInteger);
    EXPECT_EQ(v.IntValue, 3);
    EXPECT_EQ(v.Next, nullptr);
    EXPECT_EQ(v.ForwardLink, nullptr);
    withPointers();
    SetReal(v, 2.5);
    EXPECT_EQ(v.Kind, dtReal);
    EXPECT_EQ(v.Next, nullptr);
    withPointers();
    SetStr(v, "a");
    EXPECT_EQ(v.Kind, dtString);
    EXPECT_EQ(v.ForwardLink, nullptr);
    withPointers();
    SetNull(v);
    EXPECT_EQ(v.Kind, dtNull);
    EXPECT_EQ(v.Next, nullptr);
    EXPECT_EQ(v.StrValue, "a"); // only the payload of the kind matters
}

TEST_F(LinksTest, CopySharesTheStringAndNotTheChain) {
    TData second;
    TData v;
    SetStr(v, "12,5");
    v.Next = &second;
    const TData copy = v;
    // The same data address and a count of 2 show that the text is shared, not duplicated. Next is
    // copied as a bare pointer, so both values lead to the same second.
    EXPECT_EQ(copy.StrValue.data(), v.StrValue.data());
    EXPECT_EQ(v.StrValue.RefCount(), 2u);
    EXPECT_EQ(copy.Next, &second);
}

TEST_F(LinksTest, LinksAreMuteUntilEnableLinks) {
    // SetUp has already enabled the links, so the mute state has to be restored first.
    DisableLinks();
    const TLinkRec to = ToProbe(P);
    FireInt(to, 1);
    P.Reply.Kind = dtInteger;
    P.Reply.IntValue = 9;
    const TLinkRec from = AnswerFrom(P);
    TData incoming;
    EXPECT_EQ(ReadReal(incoming, from, 5.0), 0.0); // the prepared null value stays
    EXPECT_EQ(ReadStr(incoming, from, "d"), "");
    EXPECT_EQ(ReadInt(from), 0);
    EXPECT_TRUE(P.Kinds.empty());

    EnableLinks();
    FireInt(to, 1);
    EXPECT_EQ(P.Kinds.size(), 1u);
    // The link made while mute now answers, so muteness belongs to the process state and not to
    // the link.
    EXPECT_EQ(ReadInt(from), 9);
}

TEST_F(LinksTest, EveryFiringDeliversItsKind) {
    const TLinkRec to = ToProbe(P);
    TData real;
    SetReal(real, 1.5);
    FireCopy(to, real);
    FireInt(to, -7);
    FireReal(to, 0.3);
    FireStr(to, "x");
    FireNull(to);
    FireData(to, real);
    FireNull(Unconnected); // swallowed
    // Seven firings, six records: the one on the unconnected link leaves no trace.
    EXPECT_EQ(P.Kinds,
              (std::vector<std::uint8_t>{dtReal, dtInteger, dtReal, dtString, dtNull, dtReal}));
    EXPECT_EQ(P.Texts, (std::vector<std::string>{"1.5", "-7", "0.3", "x", "", "1.5"}));
}

TEST_F(LinksTest, FireCopyProtectsTheCallersValueAndFireDataDoesNot) {
    // The probe now nulls whatever it is handed. FireCopy hands it a copy, so v keeps its string;
    // FireData hands over v itself, which comes back null.
    P.ConsumeOnReceive = true;
    const TLinkRec to = ToProbe(P);
    TData v;
    SetStr(v, "keep");
    FireCopy(to, v);
    EXPECT_EQ(v.Kind, dtString);
    FireData(to, v);
    EXPECT_EQ(v.Kind, dtNull);
}

TEST_F(LinksTest, ForwardFlagContinuesTheFiringOnTheNamedLink) {
    Probe second;
    TLinkRec toSecond = ToProbe(second);
    P.Forward = &toSecond;
    TLinkRec to;
    MakeLink<&Probe::Receive>(7, to, P);
    // P receives 4 with index 7, sets the flag and names toSecond; the firing then goes on to the
    // second probe with the same integer.
    FireInt(to, 4);
    EXPECT_EQ(P.Indexes, std::vector<std::uint16_t>{7});
    // Stops the test here if nothing arrived, since the next lines index the first element.
    ASSERT_EQ(second.Kinds.size(), 1u);
    EXPECT_EQ(second.Kinds[0], dtInteger); // the flag is cleared on the way
    EXPECT_EQ(second.Texts[0], "4");
}

TEST_F(LinksTest, ReadRealPrecedence) {
    TData incoming;
    // A connected link answering null wins over a default of 5.
    EXPECT_EQ(ReadReal(incoming, AnswerFrom(P), 5.0), 0.0);
    // Unconnected, default 5: the default; the incoming integer stays.
    SetInt(incoming, 3);
    // A nonzero default outranks the incoming value and leaves it unconsumed. A default of 0
    // counts as no default, which is why the later read with 0.0 returns the 3.
    EXPECT_EQ(ReadReal(incoming, Unconnected, 5.0), 5.0);
    EXPECT_EQ(incoming.Kind, dtInteger);
    // Default 0: the incoming value, consumed.
    EXPECT_EQ(ReadReal(incoming, Unconnected, 0.0), 3.0);
    EXPECT_EQ(incoming.Kind, dtNull);
    // Nothing at all: 0.
    EXPECT_EQ(ReadReal(incoming, Unconnected, 0.0), 0.0);
    // A receiver answering dtNoAnswer counts as unconnected.
    P.Reply.Kind = dtNoAnswer;
    EXPECT_EQ(ReadReal(incoming, AnswerFrom(P), 2.0), 2.0);
    // A string answer is read leniently.
    SetStr(P.Reply, "12,7");
    // The comma is skipped, not taken as a decimal point, so 12,7 reads as 127.
    EXPECT_EQ(ReadReal(incoming, AnswerFrom(P), 0.0), 127.0);
}

TEST_F(LinksTest, ReadStrWalksTheIncomingChain) {
    TData b;
    SetStr(b, "b");
    TData a;
    SetStr(a, "a");
    a.Next = &b;
    // An empty default means no default, so the incoming value is used. Each read consumes the
    // head and moves on to its successor: a, then b, then nothing.
    EXPECT_EQ(ReadStr(a, Unconnected, TStr()), "a");
    EXPECT_EQ(ReadStr(a, Unconnected, TStr()), "b");
    EXPECT_EQ(ReadStr(a, Unconnected, TStr()), "");
    EXPECT_EQ(a.Kind, dtNull);

    SetStr(a, "in");
    // A default that is not empty wins, and the incoming string stays for a later read.
    EXPECT_EQ(ReadStr(a, Unconnected, "def"), "def");
    EXPECT_EQ(a.Kind, dtString);
    P.Reply = TData(); // a null answer of a connected link: empty
    EXPECT_EQ(ReadStr(a, AnswerFrom(P), "def"), "");
}

TEST_F(LinksTest, ReadIntoAndReadInt) {
    TData v;
    SetInt(v, 5);
    // With no receiver the old 5 is replaced by dtNoAnswer, so a caller can tell a missing answer
    // from a real one; ReadInt gives a plain 0 in the same case.
    ReadInto(v, Unconnected);
    EXPECT_EQ(v.Kind, dtNoAnswer);
    EXPECT_FALSE(IsInt(v));

    SetInt(P.Reply, 11);
    SetInt(v, 5);
    ReadInto(v, AnswerFrom(P));
    EXPECT_TRUE(IsInt(v));
    EXPECT_EQ(v.IntValue, 11);
    EXPECT_EQ(ReadInt(Unconnected), 0);
    SetReal(P.Reply, 3.5);
    // The real answer is rounded with ties to even, so 3.5 becomes 4.
    EXPECT_EQ(ReadInt(AnswerFrom(P)), 4);
}

TEST_F(LinksTest, ConversionsBetweenKinds) {
    TData v;
    EXPECT_EQ(ToStr(v), "");
    EXPECT_EQ(ToInt(v), 0);
    EXPECT_EQ(ToReal(v), 0.0);
    v.Kind = dtNoAnswer;
    EXPECT_EQ(ToStr(v), "");
    SetStr(v, "12.7");
    // The integer reader stops at the point, giving 12, whereas the real reader below skips the
    // comma and gives 127.
    EXPECT_EQ(ToInt(v), 12);
    SetStr(v, "12,7");
    EXPECT_EQ(ToReal(v), 127.0);
    // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
    // would have a wider type.
    SetInt(v, -2147483647 - 1);
    EXPECT_EQ(ToReal(v), -2147483648.0);
    EXPECT_EQ(ToStr(v), "-2147483648");
    SetReal(v, 1234567890123456.0);
    // Fifteen significant digits are kept, so the sixteenth is rounded away: ...3456 prints as
    // ...3460.
    EXPECT_EQ(ToStr(v), "1234567890123460");
    v.Kind = 99; // unknown kinds convert like null
    EXPECT_EQ(ToStr(v), "");
    EXPECT_EQ(ToReal(v), 0.0);
}

TEST_F(LinksTest, RoundToIntTiesToEvenAndKeepsTheLow32Bits) {
    const struct {
        double Value;
        std::int32_t Result;
    } rows[] = {
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {0.5, 0},
        {-0.5, 0},
        {1.5, 2},
        {1e10, 1410065408},
        {2147483648.0, -2147483647 - 1},
        {-9223372036854775808.0, 0},
        {9223372036854774784.0, -1024},
    };
    // Values beyond 32 bits lose their upper half: 1e10 - 2 * 2^32 = 1410065408, and 2^63 - 1024
    // leaves -1024. The lower limit -2^63 still converts, and its low 32 bits are 0.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Value);
        EXPECT_EQ(RoundToInt(row.Value), row.Result);
    }
    // The fault starts where the rounded value no longer fits 64 signed bits: 2^63 is the first
    // positive double to fail. Infinity and NaN fail the same way.
    for (const double bad :
         {1e19, -1e19, 9223372036854775808.0, std::numeric_limits<double>::infinity(),
          std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(bad);
        const auto fault = CatchFault([&] { (void)RoundToInt(bad); });
        // Must be an ASSERT, because the lines below dereference the optional.
        ASSERT_TRUE(fault.has_value());
        EXPECT_EQ(fault->ErrorKind, kKindInvalid);
        EXPECT_EQ(fault->Message, "Invalid floating point operation");
    }
}

TEST_F(LinksTest, CallIfSet) {
    TMethod2 unset;
    // With no Code set nothing is called and the result is 0.
    EXPECT_EQ(CallIfSet(unset, 2, 3), 0);
    int calls = 0;
    TMethod2 set;
    set.Data = &calls;
    // A lambda without captures converts to a plain function pointer, so its state has to travel
    // through Data, here the call counter.
    set.Code = [](void* data, std::int32_t a, std::int32_t b) {
        ++*static_cast<int*>(data);
        return a * 10 + b;
    };
    // 2 * 10 + 3 = 23; swapped arguments would give 32, so the order is checked too.
    EXPECT_EQ(CallIfSet(set, 2, 3), 23);
    EXPECT_EQ(calls, 1);
}

} // namespace
