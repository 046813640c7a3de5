// TNDHub: turns one event into an ordered sequence of events. Input fires
// outputs 0 .. Count-1 in order, each with its own copy of the incoming value,
// each firing complete before the next. It does not look at the value.
#pragma once

#include "share/Share.h"

#include <cstdint>
#include <vector>

class TNDHub : public TObject {
  public:
    // Resizes Outputs to n links (new ones unconnected); Count is a byte, so
    // at most 255 of them fire.
    void SetCount(std::uint16_t n);
    // Work entry.
    void Input(TData& value, std::uint16_t index);

    std::uint8_t Count = 0;
    std::vector<TLinkRec> Outputs;
};
