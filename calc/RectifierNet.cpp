#include "calc/RectifierNet.h"

namespace {

struct TNodeSetting {
    std::uint8_t Operation; // 2 multiply, 3 divide
    double Operand2;
};

// Math1 .. Math8 in the order the hub runs them; every Operand1 is 0 and
// every result leaves as a real. An operand 0 here is a placeholder: that
// node reads both operands through its links (WireRectifierNet).
constexpr TNodeSetting kNodes[kRectifierNodes] = {
    {2, 6.28},        // Math1 = U × 6.28
    {2, 0.0},         // Math2 = Math1 × p
    {2, 0.0},         // Math3 = Math2 × f
    {3, 0.0},         // Math4 = I ÷ Math3 (null when Math3 is 0)
    {2, 100000000.0}, // Math5 = Math4 × 1e8 → capacitance, µF
    {2, 1.5},         // Math6 = U × 1.5 → diode voltage
    {2, 1.45},        // Math7 = I × 1.45 → diode current
    {2, 1.3},         // Math8 = U × 1.3 → capacitor voltage
};

} // namespace

void SetUpRectifierNode(TNDMath& node, int number) {
    if (number < 1 || number > kRectifierNodes)
        return;
    const TNodeSetting& s = kNodes[number - 1];
    node.Operation = s.Operation;
    node.Operand1 = 0.0;
    node.Operand2 = s.Operand2;
    node.ResultType = 1;
    node.SetDefault(0.0);
    node.SetAngleMode(false);
}

void SetUpRectifierHub(TNDHub& hub) {
    hub.SetCount(kRectifierNodes);
}

void WireRectifierNet(const TRectifierParts& parts) {
    TNDHub& hub = *parts.Hub;
    TNDMath& m1 = *parts.Math[0];
    TNDMath& m2 = *parts.Math[1];
    TNDMath& m3 = *parts.Math[2];
    TNDMath& m4 = *parts.Math[3];
    TNDMath& m5 = *parts.Math[4];
    TNDMath& m6 = *parts.Math[5];
    TNDMath& m7 = *parts.Math[6];
    TNDMath& m8 = *parts.Math[7];

    // Operands.
    MakeLink(0, m1.Operand1Link, parts.VoltageText);
    MakeLink<&TNDMath::ResultVar>(0, m2.Operand1Link, m1);
    MakeLink(0, m2.Operand2Link, parts.RippleText);
    MakeLink<&TNDMath::ResultVar>(0, m3.Operand1Link, m2);
    MakeLink(0, m3.Operand2Link, parts.FrequencyText);
    MakeLink(0, m4.Operand1Link, parts.CurrentText);
    MakeLink<&TNDMath::ResultVar>(0, m4.Operand2Link, m3);
    MakeLink<&TNDMath::ResultVar>(0, m5.Operand1Link, m4);
    MakeLink(0, m6.Operand1Link, parts.VoltageText);
    MakeLink(0, m7.Operand1Link, parts.CurrentText);
    MakeLink(0, m8.Operand1Link, parts.VoltageText);

    // Results into the output boxes.
    MakeLink(0, m5.ResultEvent, parts.CapacitanceSet);
    MakeLink(0, m6.ResultEvent, parts.DiodeVoltageSet);
    MakeLink(0, m7.ResultEvent, parts.DiodeCurrentSet);
    MakeLink(0, m8.ResultEvent, parts.CapacitorVoltageSet);

    // The press runs the hub, the hub runs the nodes in order.
    if (parts.ClickEvent)
        MakeLink<&TNDHub::Input>(0, *parts.ClickEvent, hub);
    MakeLink<&TNDMath::Multiply>(0, hub.Outputs.at(0), m1);
    MakeLink<&TNDMath::Multiply>(0, hub.Outputs.at(1), m2);
    MakeLink<&TNDMath::Multiply>(0, hub.Outputs.at(2), m3);
    MakeLink<&TNDMath::Divide>(0, hub.Outputs.at(3), m4);
    MakeLink<&TNDMath::Multiply>(0, hub.Outputs.at(4), m5);
    MakeLink<&TNDMath::Multiply>(0, hub.Outputs.at(5), m6);
    MakeLink<&TNDMath::Multiply>(0, hub.Outputs.at(6), m7);
    MakeLink<&TNDMath::Multiply>(0, hub.Outputs.at(7), m8);
}

void TStandInEdit::TextVar(TData& value, std::uint16_t) {
    SetStr(value, Text);
}

void TStandInEdit::SetText(TData& value, std::uint16_t) {
    Text = ReadStr(value, TextLink, TStr());
}

void TStandInButton::Click() {
    FireCopy(ClickEvent, ClickValue);
}

TRectifierNet::TRectifierNet() {
    SetUpRectifierHub(Hub);
    for (int i = 0; i < kRectifierNodes; ++i)
        SetUpRectifierNode(Math[static_cast<std::size_t>(i)], i + 1);

    TRectifierParts parts;
    parts.Hub = &Hub;
    for (std::size_t i = 0; i < Math.size(); ++i)
        parts.Math[i] = &Math[i];
    parts.VoltageText = BindEntry<&TStandInEdit::TextVar>(EditVoltage);
    parts.RippleText = BindEntry<&TStandInEdit::TextVar>(EditRipple);
    parts.FrequencyText = BindEntry<&TStandInEdit::TextVar>(EditFrequency);
    parts.CurrentText = BindEntry<&TStandInEdit::TextVar>(EditCurrent);
    parts.DiodeVoltageSet = BindEntry<&TStandInEdit::SetText>(EditDiodeVoltage);
    parts.DiodeCurrentSet = BindEntry<&TStandInEdit::SetText>(EditDiodeCurrent);
    parts.CapacitanceSet = BindEntry<&TStandInEdit::SetText>(EditCapacitance);
    parts.CapacitorVoltageSet = BindEntry<&TStandInEdit::SetText>(EditCapacitorVoltage);
    parts.ClickEvent = &ButtonCalc.ClickEvent;
    WireRectifierNet(parts);
}

void TRectifierNet::SetInputs(const TStr& voltage, const TStr& ripple, const TStr& frequency,
                              const TStr& current) {
    EditVoltage.Text = voltage;
    EditRipple.Text = ripple;
    EditFrequency.Text = frequency;
    EditCurrent.Text = current;
}

void TRectifierNet::Press() {
    ButtonCalc.Click();
}

TRectifierOutputs TRectifierNet::Outputs() const {
    return {EditDiodeVoltage.Text, EditDiodeCurrent.Text, EditCapacitance.Text,
            EditCapacitorVoltage.Text};
}
