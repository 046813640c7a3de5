// rectcalc's added options end to end without a process: the added lines,
// wrong usage, batch columns and warnings with line numbers.
#include "RectCalcFixture.h"

#include <string>
#include <vector>

namespace {

using RectCalcOptionsTest = RectCalcFixture;

constexpr const char* kResults = "Напряжение диодов\t18\tВ\n"
                                 "Ток диодов\t1.45\tА\n"
                                 "Ёмкость конденсатора, не менее\t5307.85562632696\tмкФ\n"
                                 "Напряжение конденсатора\t15.6\tВ\n";

// With both options given, the ripple is worked out for the standard part and not for the
// calculated minimum, and the captions gain a suffix to say so. The estimate fits I / (2 × f × C):
// 1 / (2 × 50 × 0.0068) = 1.47 V, where the bare 5307.86 µF would give 1.88 V.
TEST_F(RectCalcOptionsTest, PartsAndRippleLinesFollowTheResults) {
    const CliResult r = Run({"--parts", "--ripple", "12", "5", "50", "1"});
    EXPECT_EQ(r.Code, kExitOk);
    // All of stdout is compared, which also fixes the order: results, then parts, then ripple.
    // kResults has to become a std::string first, because a character pointer and a literal cannot
    // be joined with +.
    EXPECT_EQ(r.Out, std::string(kResults) +
                         "Стандартная ёмкость\t6800\tмкФ\n"
                         "Номинальное напряжение конденсатора\t16\tВ\n"
                         "Класс диодов по напряжению\t50\tВ\n"
                         "Класс диодов по току\t1.5\tА\n"
                         // the ripple of the 6800 uF part bought
                         "Размах пульсаций, оценка, стандартная ёмкость\t1.47\tВ\n"
                         "Размах пульсаций, модель, стандартная ёмкость\t1.25\tВ\n"
                         "Наименьшее напряжение, модель, стандартная ёмкость\t10.8\tВ\n"
                         "Коэффициент пульсаций по первой гармонике, модель, "
                         "стандартная ёмкость\t3.99\t%\n");
    EXPECT_EQ(r.Err, "");
}

TEST_F(RectCalcOptionsTest, OptionValuesChangeTheAddedLines) {
    // The rows also cover the forms of an option: any order, a tolerance written with an exponent,
    // and "--" before the inputs. The diode drop counts twice in the lowest voltage: 12 - 2 × 0.7
    // - 1.56 = 9.04 V. Without a drop --check gives 12 - 1.56 = 10.44 V.
    const struct {
        std::vector<std::string> Args;
        const char* Line; // expected among the lines of stdout
    } rows[] = {
        {{"--parts", "--tolerance", "0", "12", "5", "50", "1"}, "Стандартная ёмкость\t6800\tмкФ"},
        {{"--tolerance", "0", "--series", "E12", "--parts", "12", "5", "50", "1"},
         "Стандартная ёмкость\t5600\tмкФ"},
        {{"--parts", "--series", "E3", "12", "5", "50", "1"}, "Стандартная ёмкость\t10000\tмкФ"},
        {{"--parts", "--tolerance", "2.5e1", "310", "3", "50", "2"},
         "Стандартная ёмкость\t1000\tмкФ"},
        {{"--parts", "310", "3", "50", "2"}, "Номинальное напряжение конденсатора\t450\tВ"},
        {{"--parts", "310", "3", "50", "2"}, "Класс диодов по напряжению\t600\tВ"},
        {{"--parts", "220", "10", "50", "0.5"}, "Класс диодов по току\t1\tА"},
        {{"--ripple", "--diode-drop", "0.7", "12", "5", "50", "1"},
         "Наименьшее напряжение, модель\t9.04\tВ"},
        {{"--ripple", "--", "12", "5", "50", "1"}, "Размах пульсаций, модель\t1.56\tВ"},
        {{"--ripple", "12", "5", "50", "1"},
         "Коэффициент пульсаций по первой гармонике, модель\t5.13\t%"},
        {{"--parts", "--ripple", "--series", "E12", "--tolerance", "0", "12", "5", "50", "1"},
         "Наименьшее напряжение, модель, стандартная ёмкость\t10.5\tВ"},
        {{"--parts", "450", "5", "50", "1"}, "Номинальное напряжение конденсатора\t630\tВ"},
        {{"--parts", "1000", "5", "50", "1"}, "Класс диодов по напряжению\t1600\tВ"},
        {{"--check", "12", "5", "50", "1"}, "Наименьшее напряжение на нагрузке\t10.44\tВ"},
        {{"--check", "--source-resistance", "1", "--diode-drop", "0.7", "--esr", "0.03", "12", "5",
          "50", "1"},
         "Пиковый ток диода\t3.146\tА"},
        {{"--check", "--capacitance", "10000", "--load-resistance", "12", "12", "5", "50", "1"},
         "Ёмкость в расчёте цепи\t10000\tмкФ"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Line);
        const CliResult r = Run(row.Args);
        EXPECT_EQ(r.Code, kExitOk);
        // The newlines on both sides make this a match of a whole line. Without the last one a
        // short value could match the start of a longer one, as 1000 does in 10000; the one put
        // before r.Out lets the first line of the output match as well.
        EXPECT_NE(("\n" + r.Out).find("\n" + std::string(row.Line) + "\n"), std::string::npos)
            << r.Out;
    }
}

// Option values are read strictly, unlike the four inputs: "0,7" and "20%" are refused here, while
// an input "12,5" is read as 125 with a warning. The tolerance must be at least 0 and below 100,
// since the need is divided by 1 - tolerance / 100. An option that has no effect without another
// one, such as --series without --parts, is wrong usage too.
TEST_F(RectCalcOptionsTest, WrongUsageWritesNothingOnStandardOutput) {
    const std::vector<std::string> rows[] = {
        {"--parts", "--series", "E5", "12", "5", "50", "1"},
        {"--parts", "--tolerance", "100", "12", "5", "50", "1"},
        {"--parts", "--tolerance", "-1", "12", "5", "50", "1"},
        {"--parts", "--tolerance", "20%", "12", "5", "50", "1"},
        {"--parts", "--tolerance", "nan", "12", "5", "50", "1"},
        {"--parts", "--tolerance", "", "12", "5", "50", "1"},
        {"--ripple", "--diode-drop", "abc", "12", "5", "50", "1"},
        {"--ripple", "--diode-drop", "-0.7", "12", "5", "50", "1"},
        {"--ripple", "--diode-drop", "inf", "12", "5", "50", "1"},
        {"--ripple", "--diode-drop", "1e999", "12", "5", "50", "1"},
        {"--ripple", "--diode-drop", "0,7", "12", "5", "50", "1"},
        {"12", "5", "50", "1", "--parts", "--tolerance"},
        {"--parts", "--series"},
        {"--series", "E12", "12", "5", "50", "1"},
        {"--tolerance", "10", "12", "5", "50", "1"},
        {"--diode-drop", "0.7", "12", "5", "50", "1"},
        {"--parts", "--diode-drop", "0.7", "12", "5", "50", "1"},
        {"--batch", "--series", "E6"},
        {"--batch", "--parts", "--tolerance", "100"},
    };
    for (const auto& args : rows) {
        std::string name;
        for (const auto& a : args)
            name += a + " ";
        SCOPED_TRACE(name);
        // Every row gets a good batch line as input. For the --batch rows the empty stdout below
        // then shows that the options are checked before any line is answered.
        const CliResult r = Run(args, "12\t5\t50\t1\n");
        EXPECT_EQ(r.Code, kExitUsage);
        EXPECT_EQ(r.Out, "");
        EXPECT_NE(r.Err.find("Usage: rectcalc"), std::string::npos);
    }
    // rfind with position 0 looks for a match at the very start only, so the result 0 means that
    // the message comes first and the usage text follows it.
    EXPECT_EQ(Run({"--parts", "--series", "E5", "12", "5", "50", "1"})
                  .Err.rfind("rectcalc: unknown series 'E5' (E3, E6, E12 or E24)\nUsage: ", 0),
              0u);
}

// A good line gets twelve columns: four results, four parts, four ripple values for the standard
// part. An ERROR line keeps its two columns, so a reader of the output has to look at the first
// field before counting. The five input lines are a clean one, an overflow, a short one, one with
// a comma, and one with four empty fields.
TEST_F(RectCalcOptionsTest, BatchAppendsTheAddedValuesButNotToErrors) {
    const CliResult r = Run({"--batch", "--ripple", "--parts"}, "12\t5\t50\t1\n"
                                                                "1e309\t5\t50\t1\n"
                                                                "12\t5\n"
                                                                "12,5\t5\t50\t1\n"
                                                                "\t\t\t\n");
    EXPECT_EQ(r.Code, kExitFault);
    EXPECT_EQ(r.Out,
              "18\t1.45\t5307.85562632696\t15.6\t6800\t16\t50\t1.5\t1.47\t1.25\t10.8\t3.99\n"
              "ERROR\tFloating point overflow\n"
              "ERROR\texpected 4 tab-separated fields (U, p, f, I), got 2\n"
              "187.5\t1.45\t509.554140127389\t162.5\t680\t200\t200\t1.5\t14.7\t12.5\t112\t3.83\n"
              "0\t0\t0\t0\t-\t-\t-\t-\t-\t-\t-\t-\n");
    EXPECT_EQ(r.Err, "rectcalc: warning: line 4: U \"12,5\" read as 125: the comma is not a "
                     "decimal point here and was skipped\n"
                     "rectcalc: warning: line 5: U \"\" read as 0: it has no digits\n"
                     "rectcalc: warning: line 5: p \"\" read as 0: it has no digits\n"
                     "rectcalc: warning: line 5: f \"\" read as 0: it has no digits\n"
                     "rectcalc: warning: line 5: I \"\" read as 0: it has no digits\n"
                     "rectcalc: warning: line 5: Стандартная ёмкость: no value for 0 мкФ (the "
                     "requirement is zero)\n"
                     "rectcalc: warning: line 5: Номинальное напряжение конденсатора: no value "
                     "for 0 В (the requirement is zero)\n"
                     "rectcalc: warning: line 5: Класс диодов по напряжению: no value for 0 В "
                     "(the requirement is zero)\n"
                     "rectcalc: warning: line 5: Класс диодов по току: no value for 0 А (the "
                     "requirement is zero)\n"
                     "rectcalc: warning: line 5: ripple model: U, f, I and C must be positive\n");
}

TEST_F(RectCalcOptionsTest, WarningsNeverChangeOutputOrExitCodeAndQuietSilencesThem) {
    // Each input is read leniently for a different reason, and together they come out as 125, 5,
    // 50 and 1, so the run succeeds and gives four warnings in input order.
    const std::vector<std::string> inputs = {"12,5", "5 %", "50.0.1", "1e0.5"};
    std::vector<std::string> quiet = {"--quiet"};
    quiet.insert(quiet.end(), inputs.begin(), inputs.end());
    const CliResult loud = Run(inputs);
    const CliResult silent = Run(quiet);
    EXPECT_EQ(loud.Code, kExitOk);
    EXPECT_EQ(silent.Code, kExitOk);
    EXPECT_EQ(loud.Out, silent.Out);
    EXPECT_EQ(silent.Err, "");
    EXPECT_EQ(loud.Err,
              "rectcalc: warning: U \"12,5\" read as 125: the comma is not a decimal point here "
              "and was skipped\n"
              "rectcalc: warning: p \"5 %\" read as 5: skipped \" %\"\n"
              "rectcalc: warning: f \"50.0.1\" read as 50: reading stopped at the second point, "
              "ignored \".1\"\n"
              "rectcalc: warning: I \"1e0.5\" read as 1: reading stopped after the exponent's "
              "digits, ignored \".5\"\n");
    // A fault still exits 1 and the warning explains it.
    const CliResult fault = Run({"10,e308", "5", "50", "1"});
    // Skipping the comma turns "10,e308" into 10e308, that is 1e309, above the largest double of
    // about 1.8e308. The overflow is thus caused by the skip, which is why the message about the
    // comma has to be there.
    EXPECT_EQ(fault.Code, kExitFault);
    EXPECT_EQ(fault.Out, "");
    EXPECT_NE(fault.Err.find("comma"), std::string::npos);
    // Batch: the same outputs with and without --quiet.
    const std::string lines = "12,5\t5\t50\t1\nx\t5\t50\t1\n";
    // The "x" in the second line reads as 0, so --quiet has to silence both kinds of warning here:
    // those about reading and the one about a zero divisor.
    EXPECT_EQ(Run({"--batch"}, lines).Out, Run({"--batch", "--quiet"}, lines).Out);
    EXPECT_EQ(Run({"--batch", "--quiet"}, lines).Err, "");
}

// A zero factor of U x 6.28 x p x f leaves the capacitance at 0, which no
// finite capacitor meets; a zero current makes the 0 a true answer.
TEST_F(RectCalcOptionsTest, ZeroDivisorSaysNoFiniteCapacitorMeetsTheRequirement) {
    // The start shared by the expected warnings; the rows add the reason, which names the factors
    // that read as 0 or says that their product underflows.
    const std::string prefix = "rectcalc: warning: Ёмкость конденсатора, не менее: 0, but no "
                               "finite capacitor meets the requirement (";
    const std::string divisor = "U × 6.28 × p × f";
    // An empty Err means no warning at all. "-0" and "1e-400" count as 0 once read, so the factor
    // is named. 1e-200 is not zero by itself, but 1e-200 × 1e-200 is 1e-400, below the smallest
    // double, so the product is blamed and no factor. With I = 0 the zero capacitance is right and
    // nothing is said.
    const struct {
        std::vector<std::string> Args;
        std::string Err;
    } rows[] = {
        {{"12", "5", "50", "1"}, ""},
        {{"0", "5", "50", "1"}, prefix + "U reads as 0, so " + divisor + " is zero)\n"},
        {{"12", "0", "50", "1"}, prefix + "p reads as 0, so " + divisor + " is zero)\n"},
        {{"12", "5", "-0", "1"}, prefix + "f reads as 0, so " + divisor + " is zero)\n"},
        {{"12", "1e-400", "50", "1"}, prefix + "p reads as 0, so " + divisor + " is zero)\n"},
        {{"0", "5", "0", "1"}, prefix + "U and f read as 0, so " + divisor + " is zero)\n"},
        {{"0", "0", "-0", "1"}, prefix + "U, p and f read as 0, so " + divisor + " is zero)\n"},
        {{"1e-200", "1e-200", "50", "1"}, prefix + divisor + " underflows to zero)\n"},
        {{"12", "0", "50", "0"}, ""},
        // After the reading warning that explains the 0.
        {{"12", "x", "50", "1"},
         "rectcalc: warning: p \"x\" read as 0: skipped \"x\"; it has no digits\n" + prefix +
             "p reads as 0, so " + divisor + " is zero)\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Args[0] + " " + row.Args[1] + " " + row.Args[2] + " " + row.Args[3]);
        const CliResult r = Run(row.Args);
        EXPECT_EQ(r.Code, kExitOk);
        // The value itself stays the window's 0.
        if (!row.Err.empty()) {
            // Rows without a warning are left out because the plain one prints 5307.86. The
            // leading newline fits since this caption is never the first line.
            EXPECT_NE(r.Out.find("\nЁмкость конденсатора, не менее\t0\tмкФ\n"), std::string::npos);
        }
        EXPECT_EQ(r.Err, row.Err);
        std::vector<std::string> quiet = {"--quiet"};
        quiet.insert(quiet.end(), row.Args.begin(), row.Args.end());
        EXPECT_EQ(Run(quiet).Err, "");
    }

    // --parts says the same instead of "the requirement is zero"; with a
    // zero current the requirement really is zero.
    const CliResult parts = Run({"--batch", "--parts"}, "12\t0\t50\t1\n12\t0\t50\t0\n");
    // Both lines have p = 0 and print a capacitance of 0 and "-" for the part; only the warnings
    // tell them apart. The other columns do not depend on p. In the second line the diode current
    // is 1.45 × 0 = 0, so its class is "-" as well.
    EXPECT_EQ(parts.Out, "18\t1.45\t0\t15.6\t-\t16\t50\t1.5\n18\t0\t0\t15.6\t-\t16\t50\t-\n");
    EXPECT_EQ(parts.Err,
              "rectcalc: warning: line 1: Ёмкость конденсатора, не менее: 0, but no finite "
              "capacitor meets the requirement (p reads as 0, so U × 6.28 × p × f is zero)\n"
              "rectcalc: warning: line 1: Стандартная ёмкость: no value, no finite capacitor "
              "meets the requirement (p reads as 0, so U × 6.28 × p × f is zero)\n"
              "rectcalc: warning: line 2: Стандартная ёмкость: no value for 0 мкФ (the "
              "requirement is zero)\n"
              "rectcalc: warning: line 2: Класс диодов по току: no value for 0 А (the "
              "requirement is zero)\n");
    EXPECT_EQ(Run({"--batch", "--parts", "--quiet"}, "12\t0\t50\t1\n").Err, "");
    // A plain batch line warns the same way.
    const CliResult plain = Run({"--batch"}, "12\t0\t50\t1\n");
    EXPECT_EQ(plain.Out, "18\t1.45\t0\t15.6\n");
    EXPECT_EQ(plain.Err, "rectcalc: warning: line 1: Ёмкость конденсатора, не менее: 0, but no "
                         "finite capacitor meets the requirement (p reads as 0, so U × 6.28 × p × "
                         "f is zero)\n");
}

TEST_F(RectCalcOptionsTest, HelpDescribesTheOptions) {
    const CliResult help = Run({"--help"});
    // Only the presence of each word is checked, so the help text can be reworded freely as long
    // as these names stay in it.
    for (const char* word :
         {"--parts", "--series", "--tolerance", "--ripple", "--diode-drop", "--quiet", "Examples:"})
        EXPECT_NE(help.Out.find(word), std::string::npos) << word;
}

} // namespace
