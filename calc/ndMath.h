// TNDMath: the arithmetic node. An event on Multiply or Divide pulls two
// operands through its data links (falling back to its operand properties),
// forms the product or quotient in extended precision, keeps it for
// ResultVar and fires it. A zero divisor is a null result, not an error.
// It neither parses nor prints: operands arrive through the readers of Share.
#pragma once

#include "share/Share.h"

#include <cstdint>

class TNDMath : public TObject {
  public:
    // Work entries.
    void Multiply(TData& value, std::uint16_t index);
    void Divide(TData& value, std::uint16_t index);
    // Variable entry: answers the last result (null after a zero divisor).
    void ResultVar(TData& value, std::uint16_t index);

    void SetDefault(double d);
    void SetAngleMode(bool on);

    bool ResultIsNull = false;
    double ResultValue = 0.0;
    double Default = 0.0;
    double AngleFactor = 0.0;
    std::uint8_t Operation = 0; // 2 multiply, 3 divide: records the scheme's choice
    double Operand1 = 0.0;
    double Operand2 = 0.0;
    std::uint8_t ResultType = 0; // 0: result leaves as an integer; else as a real
    TLinkRec ResultEvent;
    TLinkRec ErrorEvent;
    TLinkRec Operand1Link;
    TLinkRec Operand2Link;

  private:
    void FireResult();
};
