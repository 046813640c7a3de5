// Values, links, firing and reading.
#include "share/Share.h"

#include "err/err.h"

#include <cmath>
#include <limits>

// Leaves the old payload in place, since Kind alone says which field counts. Both pointers are
// cleared, here and in the other setters, so a reused value carries no earlier forward target or
// chain.
void SetNull(TData& value) {
    value.Kind = dtNull;
    value.ForwardLink = nullptr;
    value.Next = nullptr;
}

void SetInt(TData& value, std::int32_t i) {
    value.Kind = dtInteger;
    value.IntValue = i;
    value.ForwardLink = nullptr;
    value.Next = nullptr;
}

void SetReal(TData& value, double r) {
    value.Kind = dtReal;
    value.RealValue = r;
    value.ForwardLink = nullptr;
    value.Next = nullptr;
}

void SetStr(TData& value, const TStr& s) {
    value.Kind = dtString;
    value.StrValue = s;
    value.ForwardLink = nullptr;
    value.Next = nullptr;
}

bool IsInt(const TData& value) {
    return value.Kind == dtInteger;
}

// Overwrites whatever the link was bound to before; a null entry leaves it unconnected.
void MakeLink(std::uint16_t index, TLinkRec& link, TEntry entry, void* target) {
    link.Entry = entry;
    link.Target = target;
    link.Index = index;
}

namespace {

void MuteHook(const TLinkRec&, TData&) {}

void LiveFire(const TLinkRec& first, TData& value) {
    const TLinkRec* link = &first;
    // A receiver passes the value on by setting the forward flag and naming
    // the next link; the loop (not recursion) keeps long relays flat.
    while (link && link->Connected()) {
        link->Entry(link->Target, value, link->Index);
        if ((value.Kind & dtForwardFlag) == 0)
            return;
        // Cleared before the next entry runs, so that it sees the plain kind (129 becomes 1,
        // dtInteger) and the relay goes on only if that entry sets the flag again. A null
        // ForwardLink ends the loop.
        value.Kind = static_cast<std::uint8_t>(value.Kind & ~dtForwardFlag);
        link = value.ForwardLink;
    }
}

// Runs one entry only: unlike a firing, a read does not follow ForwardLink.
void LiveRead(const TLinkRec& link, TData& value) {
    if (link.Connected())
        link.Entry(link.Target, value, link.Index);
}

// Steps an incoming value down its chain after a read took its head.
void Consume(TData& incoming) {
    // The copied node brings its own Next along, so with 5 followed by 7 the first read leaves 7
    // in incoming and the second leaves null. The node is not freed, because the chain does not
    // own it.
    if (incoming.Next) {
        const TData next = *incoming.Next;
        incoming = next;
    } else {
        SetNull(incoming);
    }
}

} // namespace

TLinkHook FireHook = &MuteHook;
TLinkHook ReadHook = &MuteHook;

void EnableLinks() {
    FireHook = &LiveFire;
    ReadHook = &LiveRead;
}

void DisableLinks() {
    FireHook = &MuteHook;
    ReadHook = &MuteHook;
}

void FireData(const TLinkRec& link, TData& value) {
    FireHook(link, value);
}

// Keeps changes to the kind or payload away from the caller's value; nodes reached through Next
// are still shared.
void FireCopy(const TLinkRec& link, const TData& value) {
    TData copy = value;
    FireHook(link, copy);
}

void FireInt(const TLinkRec& link, std::int32_t i) {
    TData value;
    SetInt(value, i);
    FireHook(link, value);
}

void FireReal(const TLinkRec& link, double r) {
    TData value;
    SetReal(value, r);
    FireHook(link, value);
}

void FireStr(const TLinkRec& link, const TStr& s) {
    TData value;
    SetStr(value, s);
    FireHook(link, value);
}

void FireNull(const TLinkRec& link) {
    TData value;
    FireHook(link, value);
}

// An unconnected link or a mute hook leaves the value null, and dtNoAnswer carries no number
// either, so both come out as 0.
std::int32_t ReadInt(const TLinkRec& link) {
    TData value;
    ReadHook(link, value);
    return ToInt(value);
}

void ReadInto(TData& value, const TLinkRec& link) {
    if (link.Connected())
        ReadHook(link, value);
    else
        value.Kind = dtNoAnswer;
}

// While the hooks are mute, a connected link leaves the answer at dtNull, which is not dtNoAnswer:
// the result is then empty text, not def.
TStr ReadStr(TData& incoming, const TLinkRec& link, const TStr& def) {
    if (link.Connected()) {
        TData answer;
        ReadHook(link, answer);
        if (answer.Kind != dtNoAnswer)
            return ToStr(answer);
    }
    // Returning here leaves incoming unconsumed, so a later read can still take it.
    if (!def.empty())
        return def;
    if (incoming.Kind == dtNull)
        return def;
    TStr result = ToStr(incoming);
    // Must follow the conversion, because it overwrites incoming.
    Consume(incoming);
    return result;
}

double ReadReal(TData& incoming, const TLinkRec& link, double def) {
    if (link.Connected()) {
        TData answer;
        ReadHook(link, answer);
        if (answer.Kind != dtNoAnswer)
            return ToReal(answer);
    }
    // A default of zero counts as none given, so the incoming value gets its turn.
    if (def != 0.0)
        return def;
    if (incoming.Kind == dtNull)
        return def;
    const double result = ToReal(incoming);
    Consume(incoming);
    return result;
}

// The kinds differ on fractions: the real 12.7 gives 13, while the text "12.7" gives 12 because
// StrToInt stops at the point. A kind with the forward flag still set matches no case and gives 0.
std::int32_t ToInt(const TData& value) {
    switch (value.Kind) {
    case dtInteger:
        return value.IntValue;
    case dtString:
        return StrToInt(value.StrValue);
    case dtReal:
        return RoundToInt(value.RealValue);
    default:
        return 0;
    }
}

TStr ToStr(const TData& value) {
    switch (value.Kind) {
    case dtInteger:
        return IntToStr(value.IntValue);
    case dtString:
        return value.StrValue;
    case dtReal:
        return RealToStr(value.RealValue);
    default:
        return TStr();
    }
}

double ToReal(const TData& value) {
    switch (value.Kind) {
    case dtInteger:
        return value.IntValue;
    case dtString:
        return StrToReal(value.StrValue);
    case dtReal:
        return value.RealValue;
    default:
        return 0.0;
    }
}

std::int32_t RoundToInt(double r) {
    // Nearest, ties to even, in extended precision.
    const TExtended rounded = TExtended::FromDouble(r).RoundToInteger();
    // 2^63; NaN fails both tests.
    constexpr TExtended kLimit = TExtended::FromBits(false, 16383 + 63, 0x8000000000000000ull);
    if (!(rounded >= -kLimit && rounded < kLimit))
        RaiseFloatInvalid();
    const std::int64_t wide = rounded.ToInt64();
    // Keeps the low 32 bits: 4294967301 (2^32 + 5) gives 5, and 3000000000 gives -1294967296.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(wide)));
}
