// Runs rectcalc's whole command in the test process, on string streams, and
// keeps what it wrote and its exit code.
#pragma once

#include "../share/CoreFixture.h"

#include "cli/RectCalc.h"

#include <sstream>
#include <string>
#include <vector>

struct CliResult {
    int Code;
    std::string Out, Err;
};

class RectCalcFixture : public CoreTest {
  protected:
    // language stands for the locale's; Russian, as the window, by default.
    static CliResult Run(const std::vector<std::string>& args, const std::string& input = "",
                         TLanguage language = TLanguage::Russian) {
        std::istringstream in(input);
        std::ostringstream out, err;
        const int code = RunRectCalc(args, in, out, err, language);
        return {code, out.str(), err.str()};
    }
};
