// The command's behaviour without a process: arguments, single and batch
// forms, UTF-8 conversion, exit codes.
#include "RectCalcFixture.h"

#include "calc/RectifierNet.h"
#include "tests/support/WorkedCases.h"

#include <cstring>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

namespace {

using RectCalcTest = RectCalcFixture;

// Compares the complete output, so captions, tabs, units and the order of the lines are all fixed
// for each shared worked case.
TEST_F(RectCalcTest, SingleFormPrintsCaptionValueAndUnit) {
    for (const TWorkedCase& c : WorkedCases()) {
        SCOPED_TRACE(c.Name);
        const CliResult r = Run({c.U, c.P, c.F, c.I});
        EXPECT_EQ(r.Code, kExitOk);
        EXPECT_EQ(r.Out, "Напряжение диодов\t" + c.DiodeVoltage + "\tВ\n" + "Ток диодов\t" +
                             c.DiodeCurrent + "\tА\n" + "Ёмкость конденсатора, не менее\t" +
                             c.Capacitance + "\tмкФ\n" + "Напряжение конденсатора\t" +
                             c.CapacitorVoltage + "\tВ\n");
    }
    // Clean numbers give no reading warnings.
    const TWorkedCase& first = WorkedCase("12 5 50 1");
    EXPECT_EQ(Run({first.U, first.P, first.F, first.I}).Err, "");
}

// All cases go through in one run, so this also shows that lines keep their order and that one
// case leaves nothing behind that changes the next.
TEST_F(RectCalcTest, BatchGivesEveryWorkedCase) {
    std::string input, expected;
    for (const TWorkedCase& c : WorkedCases()) {
        input += c.U + '\t' + c.P + '\t' + c.F + '\t' + c.I + '\n';
        expected += c.BatchLine() + '\n';
    }
    // Lenient readings warn on stderr; the outputs and the exit code are the point here.
    const CliResult r = Run({"--batch"}, input);
    EXPECT_EQ(r.Code, kExitOk);
    EXPECT_EQ(r.Out, expected);
}

// A leading minus is ambiguous. Before a digit or a point it belongs to a number ("-12", "-.5");
// "-x" is taken as an option and refused, unless "--" comes first, when it is an input without
// digits and reads as 0. Units and commas are skipped, so "12 В" gives 1.5 · 12 = 18 and "12,5"
// gives 1.5 · 125 = 187.5.
TEST_F(RectCalcTest, ArgumentForms) {
    const struct {
        const char* Name;
        std::vector<std::string> Args;
        int Code;
        const char* FirstLine; // of stdout, or nullptr for no output
    } rows[] = {
        {"negative input", {"-12", "5", "50", "1"}, kExitOk, "Напряжение диодов\t-18\tВ"},
        {"point input", {"-.5", "5", "50", "1"}, kExitOk, "Напряжение диодов\t-0.75\tВ"},
        {"double dash", {"--", "-x", "5", "50", "1"}, kExitOk, "Напряжение диодов\t0\tВ"},
        {"units in UTF-8", {"12 В", "5 %", "50 Гц", "1 А"}, kExitOk, "Напряжение диодов\t18\tВ"},
        {"comma", {"12,5", "5", "50", "1"}, kExitOk, "Напряжение диодов\t187.5\tВ"},
        // 1.5 U is just below 1 and rounds at 14 digits to 1, not to 15 nines.
        {"printed at 14 digits",
         {"0.6666666666666633", "1", "1", "1"},
         kExitOk,
         "Напряжение диодов\t1\tВ"},
        {"three inputs", {"12", "5", "50"}, kExitUsage, nullptr},
        {"five inputs", {"12", "5", "50", "1", "2"}, kExitUsage, nullptr},
        {"no inputs", {}, kExitUsage, nullptr},
        {"unknown option", {"-x", "5", "50", "1"}, kExitUsage, nullptr},
        {"batch with inputs", {"--batch", "1", "2", "3", "4"}, kExitUsage, nullptr},
        {"overflow", {"1e309", "5", "50", "1"}, kExitFault, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        const CliResult r = Run(row.Args);
        EXPECT_EQ(r.Code, row.Code);
        if (row.FirstLine) {
            EXPECT_EQ(r.Out.substr(0, r.Out.find('\n')), row.FirstLine);
        } else {
            // A refused command or a fault leaves stdout empty and explains itself on stderr, so a
            // script never takes a message for a result.
            EXPECT_EQ(r.Out, "");
            EXPECT_NE(r.Err, "");
        }
    }
    // A fault prints its message alone, while a wrong number of inputs adds the usage text.
    EXPECT_EQ(Run({"1e309", "5", "50", "1"}).Err, "Floating point overflow\n");
    EXPECT_NE(Run({"12"}).Err.find("Usage: rectcalc"), std::string::npos);
}

TEST_F(RectCalcTest, HelpAndVersion) {
    const CliResult help = Run({"--help"});
    EXPECT_EQ(help.Code, kExitOk);
    EXPECT_NE(help.Out.find("--batch"), std::string::npos);
    const CliResult version = Run({"--version"});
    EXPECT_EQ(version.Code, kExitOk);
    // Only the beginning is fixed, so a new version number does not break the test.
    EXPECT_EQ(version.Out.rfind("rectcalc ", 0), 0u);
}

// Each input line gives exactly one output line, so the two can be matched by position. A carriage
// return before the line end does no harm, and the last line needs no newline. A blank line is one
// empty field and therefore an error, while three tabs make four empty fields, which read as zeros
// and are calculated.
TEST_F(RectCalcTest, BatchLinesGiveOutputsOrErrorsAndGoOn) {
    const std::string first = WorkedCase("12 5 50 1").BatchLine();
    const CliResult r = Run({"--batch"}, "12\t5\t50\t1\r\n"
                                         "1e309\t5\t50\t1\n"
                                         "12\t5\t50\n"
                                         "\n"
                                         "310\t3\t50\t2\n"
                                         "\t\t\t\n"
                                         "1\t2\t3\t4\t5\n"
                                         "220\t10\t50\t0.5");
    // A single failed line is enough for this exit code, even though the good lines were answered.
    EXPECT_EQ(r.Code, kExitFault);
    EXPECT_EQ(r.Out, first + "\n" +
                         "ERROR\tFloating point overflow\n"
                         "ERROR\texpected 4 tab-separated fields (U, p, f, I), got 3\n"
                         "ERROR\texpected 4 tab-separated fields (U, p, f, I), got 1\n" +
                         WorkedCase("310 3 50 2").BatchLine() + "\n" +
                         WorkedCase("all empty").BatchLine() + "\n" +
                         "ERROR\texpected 4 tab-separated fields (U, p, f, I), got 5\n" +
                         WorkedCase("220 10 50 0.5").BatchLine() + "\n");
}

// Input with no lines at all gives no output and no error, unlike a blank line, which counts as a
// line with one field.
TEST_F(RectCalcTest, CleanBatchExitsZeroAndEmptyInputGivesNothing) {
    EXPECT_EQ(Run({"--batch"}, "12\t5\t50\t1\n").Code, kExitOk);
    const CliResult empty = Run({"--batch"}, "");
    EXPECT_EQ(empty.Code, kExitOk);
    EXPECT_EQ(empty.Out, "");
}

TEST_F(RectCalcTest, BatchSurvivesHugeAndBinaryLines) {
    const std::string first = WorkedCase("12 5 50 1").BatchLine();
    // One net serves all the calls below, so a good line after an overflow also shows that the
    // fault does not stick to it.
    TRectifierNet net;
    bool ok = true;
    const std::string mb(1 << 20, '9');
    EXPECT_EQ(RunBatchLine(net, mb + "\t5\t50\t1", ok), "ERROR\tFloating point overflow");
    EXPECT_FALSE(ok);
    // Set back to true before each call, so that the check after it depends on that call alone.
    ok = true;
    // About a million leading zeros change nothing: the field still reads as 12.
    EXPECT_EQ(RunBatchLine(net, std::string(1 << 20, '0') + "12\t5\t50\t1", ok), first);
    EXPECT_TRUE(ok);
    // Every byte value 16 times over; 37 is odd, so i × 37 mod 256 meets the
    // tab exactly once in every 256 bytes: 16 tabs, 17 fields.
    std::string junk;
    for (int i = 0; i < 4096; ++i)
        junk.push_back(static_cast<char>(i * 37 % 256));
    ok = true;
    // The junk also holds newline bytes. RunBatchLine takes its text as one line and does not
    // split it, so there is one answer for the whole.
    EXPECT_EQ(RunBatchLine(net, junk, ok),
              "ERROR\texpected 4 tab-separated fields (U, p, f, I), got 17");
    EXPECT_FALSE(ok);
    // Four fields of binary junk in front of the numbers: every byte but the
    // ones the reader knows (digits, point, "e", "E", "-") and the tab.
    std::string noise;
    // strchr also finds the zero that ends its string, so byte 0 would be left out without the
    // second condition. 15 characters are excluded, which leaves 241 bytes of noise.
    for (int b = 0; b < 256; ++b)
        if (!std::strchr("0123456789.eE-\t", b) || b == 0)
            noise.push_back(static_cast<char>(b));
    ok = true;
    EXPECT_EQ(RunBatchLine(net, noise + "12\t" + noise + "5\t" + noise + "50\t" + noise + "1", ok),
              first);
    EXPECT_TRUE(ok);
    // Invalid UTF-8 becomes "?", which reads as nothing: only digits count.
    ok = true;
    // The literal is split after \xFF because a following "2" would be read as another hex digit
    // of the escape. The field becomes "1?2" and reads as 12.
    EXPECT_EQ(RunBatchLine(net,
                           "1\xFF"
                           "2\t5\t50\t1",
                           ok),
              first);
}

// Endless batch input: the worked line over and over, a block per read.
class TEndlessInput final : public TInput {
  public:
    std::size_t Read(char* buffer, std::size_t size) override {
        static constexpr char kLine[] = "12\t5\t50\t1\n";
        for (std::size_t n = 0; n < size; ++n, ++Offset)
            buffer[n] = kLine[Offset % (sizeof kLine - 1)];
        ++Reads;
        return size;
    }
    int Reads = 0;

  private:
    std::size_t Offset = 0;
};

// Input that gives its text, then fails as a read of a directory does.
class TFailingInput final : public TInput {
  public:
    explicit TFailingInput(std::string text) : Text(std::move(text)) {}
    std::size_t Read(char* buffer, std::size_t size) override {
        if (Text.empty())
            throw TStreamError("read failed");
        const std::size_t n = std::min(size, Text.size());
        Text.copy(buffer, n);
        Text.erase(0, n);
        return n;
    }

  private:
    std::string Text;
};

// A buffer as stdio keeps one: writes are taken, the flush fails once more
// than room bytes are due, as to a full disk or a pipe without a reader.
class TFailingOutput final : public TOutput {
  public:
    explicit TFailingOutput(std::size_t room) : Room(room) {}
    void Write(std::string_view bytes) override { Pending += bytes; }
    void Flush() override {
        if (Written.size() + Pending.size() > Room)
            throw TStreamError("flush failed");
        Written += Pending;
        Pending.clear();
    }
    std::string Written, Pending;

  private:
    std::size_t Room;
};

class TStringOutput final : public TOutput {
  public:
    void Write(std::string_view bytes) override { Text += bytes; }
    void Flush() override {}
    std::string Text;
};

TEST_F(RectCalcTest, FailedFlushStopsEndlessBatchAtOnce) {
    TEndlessInput in;
    TFailingOutput out(0);
    TStringOutput err;
    EXPECT_THROW(RunRectCalc({"--batch"}, in, out, err), TStreamError);
    // The answers to the first block are flushed before the second read.
    EXPECT_EQ(in.Reads, 1);
    EXPECT_EQ(out.Written, "");
    EXPECT_EQ(err.Text, "");
    // A warning flushes the answers before it, and that flush fails too.
    TFailingOutput single(0);
    EXPECT_THROW(RunRectCalc({"12,5", "5", "50", "1"}, in, single, err), TStreamError);
    EXPECT_EQ(err.Text, "");
}

TEST_F(RectCalcTest, FailedReadIsNoEndOfInput) {
    const std::string first = WorkedCase("12 5 50 1").BatchLine();
    TFailingInput in("12\t5\t50\t1\n12\t5");
    TFailingOutput out(1000);
    TStringOutput err;
    EXPECT_THROW(RunRectCalc({"--batch"}, in, out, err), TStreamError);
    // The answer before the failure is written; the cut line gets none.
    EXPECT_EQ(out.Written, first + "\n");
    EXPECT_EQ(out.Pending, "");
}

// The stream form reports as the program does: a message and status 3.
TEST_F(RectCalcTest, BadStreamsEndWithStatusThree) {
    struct TBrokenBuffer : std::streambuf {
        int_type overflow(int_type) override { return traits_type::eof(); }
        int_type underflow() override { throw std::runtime_error("device gone"); }
    } broken;
    std::istream badIn(&broken);
    std::ostream badOut(&broken);
    std::istringstream noInput;
    std::ostringstream out, err;
    EXPECT_EQ(RunRectCalc({"12", "5", "50", "1"}, noInput, badOut, err), kExitStream);
    EXPECT_EQ(err.str(), "rectcalc: cannot write standard output\n");
    err.str("");
    EXPECT_EQ(RunRectCalc({"--batch"}, badIn, out, err), kExitStream);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "rectcalc: cannot read standard input\n");
}

} // namespace
