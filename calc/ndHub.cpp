#include "calc/ndHub.h"

void TNDHub::SetCount(std::uint16_t n) {
    Outputs.resize(n);
    Count = static_cast<std::uint8_t>(n);
}

void TNDHub::Input(TData& value, std::uint16_t) {
    // Each output gets its own copy, so a receiver that consumes its value
    // cannot change what the next one receives.
    for (std::size_t i = 0; i < Count && i < Outputs.size(); ++i)
        FireCopy(Outputs[i], value);
}
