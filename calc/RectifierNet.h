// The rectifier network: one hub and eight arithmetic nodes that turn the four
// input texts (U, p, f, I) into the four outputs, wired here and nowhere else.
// The network meets the window only through bound entries: the input boxes'
// TextVar, the output boxes' SetText and the button's click event link, so
// the same wiring serves the window, the command line, the tests and the
// benchmarks. TRectifierNet runs it headless with stand-ins for the controls.
#pragma once

#include "calc/ndHub.h"
#include "calc/ndMath.h"
#include "share/Share.h"

#include <array>
#include <string_view>

constexpr int kRectifierNodes = 8;

// Properties of node Math<number> (1..8): Operation, operands, ResultType,
// SetDefault(0), SetAngleMode(false). Call right after creating the node.
void SetUpRectifierNode(TNDMath& node, int number);
// SetCount(8); call right after creating the hub.
void SetUpRectifierHub(TNDHub& hub);

// Everything the wiring needs, gathered by whoever owns the components.
struct TRectifierParts {
    TNDHub* Hub = nullptr;
    std::array<TNDMath*, kRectifierNodes> Math{}; // Math1 .. Math8
    // Input boxes' variable entries (TextVar).
    TBoundEntry VoltageText, RippleText, FrequencyText, CurrentText;
    // Output boxes' work entries (SetText).
    TBoundEntry DiodeVoltageSet, DiodeCurrentSet, CapacitanceSet, CapacitorVoltageSet;
    // The button's click event link, filled here to reach the hub.
    TLinkRec* ClickEvent = nullptr;
};

// Fills every link of the network (all with index 0).
void WireRectifierNet(const TRectifierParts& parts);

// A headless edit box: answers reads with its text, shows what SetText gets.
class TStandInEdit : public TObject {
  public:
    void TextVar(TData& value, std::uint16_t index);
    void SetText(TData& value, std::uint16_t index);

    TStr Text;
    TLinkRec TextLink; // unconnected, as on every box of the network
};

// A headless push button: a click fires a copy of ClickValue (null).
class TStandInButton : public TObject {
  public:
    void Click();

    TLinkRec ClickEvent;
    TData ClickValue;
};

// The four results, in the order the command line prints them.
struct TRectifierOutputs {
    TStr DiodeVoltage, DiodeCurrent, Capacitance, CapacitorVoltage;
};

// The whole network with stand-ins; links must be live (EnableLinks) for a
// press to reach anything. Not copyable: the links point into it.
class TRectifierNet : public TObject {
  public:
    TRectifierNet();

    void SetInputs(const TStr& voltage, const TStr& ripple, const TStr& frequency,
                   const TStr& current);
    // A press of the button: runs the eight nodes. A fault escapes as an
    // Exception with the outputs written so far kept.
    void Press();
    TRectifierOutputs Outputs() const;

    TNDHub Hub;
    std::array<TNDMath, kRectifierNodes> Math;
    TStandInEdit EditVoltage, EditRipple, EditFrequency, EditCurrent;
    TStandInEdit EditDiodeVoltage, EditDiodeCurrent, EditCapacitance, EditCapacitorVoltage;
    TStandInButton ButtonCalc;
};
