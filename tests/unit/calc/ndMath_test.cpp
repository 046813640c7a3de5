/*
 * Tests a single arithmetic node apart from the network. Recorders stand at both ends: two collect
 * what the node fires as a result or as an error, and two answer when it asks for an operand. An
 * operand can come from a link, from the incoming value chain or from the node's own property, and
 * the tests cover each source. The later ones cover rounding, null results and faults.
 */
#include "../share/CoreFixture.h"

#include "calc/ndMath.h"

#include <string>
#include <vector>

namespace {

// Records every value a node fires and answers reads with a fixed value.
struct Recorder {
    // Keeps a copy, so the record stays valid after the node's own value has gone.
    void Receive(TData& value, std::uint16_t) { Got.push_back(value); }
    void Answer(TData& value, std::uint16_t) { value = Reply; }
    std::vector<TData> Got;
    TData Reply;
};

class NDMathTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Result type 1 makes the node answer with a real number; the rounding and fault tests
        // switch it to 0 for integers.
        Node.ResultType = 1;
        Node.SetDefault(0);
        Node.SetAngleMode(false);
        MakeLink<&Recorder::Receive>(0, Node.ResultEvent, Results);
        MakeLink<&Recorder::Receive>(0, Node.ErrorEvent, Errors);
    }
    // May be called again within a test: the reply is replaced and the link is made anew to the
    // same source.
    void LinkOperand1(const TData& answer) {
        Source1.Reply = answer;
        MakeLink<&Recorder::Answer>(0, Node.Operand1Link, Source1);
    }
    void LinkOperand2(const TData& answer) {
        Source2.Reply = answer;
        MakeLink<&Recorder::Answer>(0, Node.Operand2Link, Source2);
    }
    // Asks the node for its stored result, the way another node would, without starting an
    // operation.
    TData Answered() {
        TData v;
        Node.ResultVar(v, 0);
        return v;
    }
    static TData Str(const char* text) {
        TData v;
        SetStr(v, text);
        return v;
    }

    TNDMath Node;
    Recorder Results, Errors, Source1, Source2;
    TData Incoming;
};

TEST_F(NDMathTest, FreshNodeAnswersItsDefault) {
    TNDMath fresh;
    TData v;
    fresh.ResultType = 1;
    fresh.SetDefault(0);
    fresh.ResultVar(v, 0);
    EXPECT_EQ(v.Kind, dtReal);
    EXPECT_EQ(v.RealValue, 0.0);
    EXPECT_FALSE(fresh.ResultEvent.Connected());
    fresh.SetAngleMode(true);
    // The factor is pi / 180, which turns degrees into radians.
    EXPECT_EQ(fresh.AngleFactor, 0.017453292519943295);
}

TEST_F(NDMathTest, MultiplyReadsLinkedOperandAndConstant) {
    // The linked operand arrives as text and is converted: "12" × 1.5 = 18.
    LinkOperand1(Str("12"));
    Node.Operand2 = 1.5;
    Node.Multiply(Incoming, 0);
    ASSERT_EQ(Results.Got.size(), 1u);
    EXPECT_EQ(Results.Got[0].Kind, dtReal);
    EXPECT_EQ(Results.Got[0].RealValue, 18.0);
    EXPECT_EQ(Answered().RealValue, 18.0);
}

TEST_F(NDMathTest, MultiplyWithUnconnectedLinksUsesTheProperties) {
    // Neither operand is 0 or 1, so a product that ignores either one differs.
    Node.Operand1 = 4.0;
    Node.Operand2 = 6.28;
    Node.Multiply(Incoming, 0);
    ASSERT_EQ(Results.Got.size(), 1u);
    EXPECT_EQ(Results.Got[0].RealValue, 25.12); // 4 × 6.28 is exact in binary
    Node.Divide(Incoming, 0);
    ASSERT_EQ(Results.Got.size(), 2u);
    EXPECT_EQ(Results.Got[1].RealValue, 4.0 / 6.28);
}

TEST_F(NDMathTest, OperandsComeFromTheIncomingChainInOrder) {
    TData second;
    SetStr(second, "3");
    SetReal(Incoming, 7);
    // Neither link is connected, so the chain supplies both operands. Read in the wrong order they
    // would give 3 / 7.
    Incoming.Next = &second;
    Node.Divide(Incoming, 0);
    ASSERT_EQ(Results.Got.size(), 1u);
    EXPECT_EQ(Results.Got[0].RealValue, 7.0 / 3.0); // operand 1 is read first
}

TEST_F(NDMathTest, ProductIsRoundedToExtendedFirstThenToDouble) {
    // Rounding the exact product to 64 bits first makes a tie at 53 bits that
    // rounds to even; a plain double multiply gives the neighbour above.
    const double a = 0x1.27365a6456ba5p+0;
    const double b = 0x1.63fdaf7759a4fp+0;
    Node.Operand1 = a;
    Node.Operand2 = b;
    Node.Multiply(Incoming, 0);
    // The two expected values differ by one unit in the last place, so only an exact comparison
    // can tell double rounding from a direct multiply.
    EXPECT_EQ(Node.ResultValue, 0x1.9a84ea6842dccp+0);
    // volatile makes the program do this multiplication at run time instead of having the compiler
    // fold it.
    volatile double plainA = a;
    EXPECT_EQ(plainA * b, 0x1.9a84ea6842dcdp+0);
}

TEST_F(NDMathTest, DivideByZeroIsANullResult) {
    // Negative zero compares equal to zero, so both signs must take the null path.
    for (const double zero : {0.0, -0.0}) {
        SCOPED_TRACE(zero);
        Results.Got.clear();
        Errors.Got.clear();
        LinkOperand1(Str("5"));
        TData divisor;
        SetReal(divisor, zero);
        LinkOperand2(divisor);
        // A default other than zero shows that the stored value falls back to the default, while a
        // reader is still given a null.
        Node.SetDefault(0.25);
        Node.Divide(Incoming, 0);
        EXPECT_TRUE(Results.Got.empty());
        ASSERT_EQ(Errors.Got.size(), 1u);
        EXPECT_EQ(Errors.Got[0].Kind, dtNull);
        EXPECT_TRUE(Node.ResultIsNull);
        EXPECT_EQ(Node.ResultValue, 0.25);
        EXPECT_EQ(Answered().Kind, dtNull);

        // The next successful operation clears the null state.
        SetReal(divisor, 2.0);
        LinkOperand2(divisor);
        Node.Divide(Incoming, 0);
        EXPECT_EQ(Answered().Kind, dtReal);
        EXPECT_EQ(Answered().RealValue, 2.5);
        Node.Divide(Incoming, 0);
        // An empty value as divisor counts as zero, so the result turns null again. The
        // multiplication after it then shows that the other operation clears that state too.
        LinkOperand2(TData());
        Node.Divide(Incoming, 0);
        EXPECT_EQ(Answered().Kind, dtNull);
        Node.Multiply(Incoming, 0);
        EXPECT_EQ(Answered().Kind, dtReal);
    }
}

TEST_F(NDMathTest, IntegerResultTypeRoundsTiesToEven) {
    const struct {
        double Operand1;
        // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. A result too large for 32
        // bits keeps its low half: 1e10 - 2 × 4294967296 = 1410065408.
        std::int32_t Fired;
    } rows[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {1e10, 1410065408}};
    Node.ResultType = 0;
    Node.Operand2 = 1.0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Operand1);
        Results.Got.clear();
        Node.Operand1 = row.Operand1;
        Node.Multiply(Incoming, 0);
        ASSERT_EQ(Results.Got.size(), 1u);
        EXPECT_EQ(Results.Got[0].Kind, dtInteger);
        EXPECT_EQ(Results.Got[0].IntValue, row.Fired);
        EXPECT_EQ(Answered().Kind, dtInteger);
        EXPECT_EQ(Answered().IntValue, row.Fired);
    }
}

// A fault leaves as an exception and reaches neither event, unlike a division by zero, which fires
// the error event. The first two rows would give 1e400 and 1e310, beyond a double. The third
// exceeds the signed 64-bit limit of about 9.22e18, so it is invalid instead of being cut to its
// low half as 1e10 is.
TEST_F(NDMathTest, FaultsFireNothing) {
    const struct {
        const char* Name;
        double Operand1, Operand2;
        std::uint8_t Type;
        bool Divide;
        std::uint8_t Kind;
    } rows[] = {
        {"1e200 x 1e200", 1e200, 1e200, 1, false, kKindOverflow},
        {"1e10 / 1e-300", 1e10, 1e-300, 1, true, kKindOverflow},
        {"integer result 1e19", 1e19, 1.0, 0, false, kKindInvalid},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        // Cleared for each row so that the checks for empty records concern this row alone.
        Results.Got.clear();
        Errors.Got.clear();
        Node.Operand1 = row.Operand1;
        Node.Operand2 = row.Operand2;
        Node.ResultType = row.Type;
        const auto fault = CatchFault([&] {
            if (row.Divide)
                Node.Divide(Incoming, 0);
            else
                Node.Multiply(Incoming, 0);
        });
        ASSERT_TRUE(fault.has_value());
        EXPECT_EQ(fault->ErrorKind, row.Kind);
        EXPECT_TRUE(Results.Got.empty());
        EXPECT_TRUE(Errors.Got.empty());
    }
}

} // namespace
