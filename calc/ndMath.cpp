/*
 * Multiplies or divides two operands pulled in when an event arrives, and stores the rounded
 * result before firing it, so a receiver reading back through ResultVar already gets the new
 * value.
 */
#include "calc/ndMath.h"

void TNDMath::Multiply(TData& value, std::uint16_t) {
    const double a = ReadReal(value, Operand1Link, Operand1);
    ResultValue = ReadReal(value, Operand2Link, Operand2);
    ResultIsNull = false;
    // Product in extended precision, then one rounding to a double; a plain
    // double multiply differs in rare cases.
    ResultValue = RoundToDouble(TExtended::FromDouble(a) * TExtended::FromDouble(ResultValue));
    FireResult();
}

void TNDMath::Divide(TData& value, std::uint16_t) {
    const double a = ReadReal(value, Operand1Link, Operand1);
    ResultValue = ReadReal(value, Operand2Link, Operand2);
    ResultIsNull = ResultValue == 0.0; // -0 too
    if (ResultIsNull) {
        // ResultVar still answers null, not Default, because it tests ResultIsNull first;
        // ResultEvent does not fire on this path.
        ResultValue = Default;
        FireNull(ErrorEvent);
        return;
    }
    ResultValue = RoundToDouble(TExtended::FromDouble(a) / TExtended::FromDouble(ResultValue));
    FireResult();
}

void TNDMath::FireResult() {
    // Only the outgoing value is rounded to an integer; ResultValue keeps its fraction.
    if (ResultType == 0)
        FireInt(ResultEvent, RoundToInt(ResultValue));
    else
        FireReal(ResultEvent, ResultValue);
}

void TNDMath::ResultVar(TData& value, std::uint16_t) {
    if (ResultIsNull)
        SetNull(value);
    else if (ResultType == 0)
        SetInt(value, RoundToInt(ResultValue));
    else
        SetReal(value, ResultValue);
}

// Also overwrites the last result and clears a null, so ResultVar answers d until the next
// operation.
void TNDMath::SetDefault(double d) {
    Default = d;
    ResultValue = d;
    ResultIsNull = false;
}

void TNDMath::SetAngleMode(bool on) {
    AngleFactor = on ? 0.017453292519943295 : 1.0;
}
