// Share: the link model every component talks through. A component fires a
// tagged value (TData) down an event link, or asks for one through a data link;
// both kinds of link are a TLinkRec (entry routine, target, index). This
// header also holds the readers with their fall-backs, the conversions between
// the kinds, and the number <-> text conversions (ShareConv.cpp).
// It knows nothing of windows: controls bind their entries the same way the
// arithmetic nodes do.
//
// Binding idiom. An entry is a member function
//     void TNDSomething::Name(TData& value, uint16_t index);
// and a link to it is made with the typed form
//     MakeLink<&TNDMath::Multiply>(0, Hub.Outputs[0], Math1);
// or, when entry and target travel separately, with the raw form
//     MakeLink(0, link, EntryOf<&TNDEdit::TextVar>(), &edit);
// A plain function with the TEntry signature works as an entry too. An empty
// Entry means the link is unconnected.
#pragma once

#include "share/Extended.h"
#include "share/Str.h"

#include <cstdint>
#include <utility>

// Base of every component; only the virtual destructor matters here, so the
// scheme can own components through one type.
class TObject {
  public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

// TData kinds. Bit 7 of Kind is the forward flag (see FireHook).
enum : std::uint8_t {
    dtNull = 0,
    dtInteger = 1,
    dtString = 2,
    dtReal = 7,
    dtNoAnswer = 21,
};
constexpr std::uint8_t dtForwardFlag = 128;

struct TLinkRec;

// The value carried by every link. Only the payload matching Kind means
// anything. Copies share StrValue and copy ForwardLink/Next as plain pointers.
struct TData {
    std::uint8_t Kind = dtNull;
    std::int32_t IntValue = 0;
    TStr StrValue;
    double RealValue = 0.0;
    TLinkRec* ForwardLink = nullptr; // not owned
    TData* Next = nullptr;           // not owned: next value of a multi-value chain
};

void SetNull(TData& value);
void SetInt(TData& value, std::int32_t i);
void SetReal(TData& value, double r);
void SetStr(TData& value, const TStr& s);
bool IsInt(const TData& value);

// An entry routine: runs on target with the delivered value and the link's index.
using TEntry = void (*)(void* target, TData& value, std::uint16_t index);

struct TLinkRec {
    TEntry Entry = nullptr;
    void* Target = nullptr;
    std::uint16_t Index = 0;

    bool Connected() const { return Entry != nullptr; }
};

namespace share_detail {
template <auto Method> struct EntryAdaptor;
template <class C, void (C::*Method)(TData&, std::uint16_t)> struct EntryAdaptor<Method> {
    using Class = C;
    static void Call(void* target, TData& value, std::uint16_t index) {
        (static_cast<C*>(target)->*Method)(value, index);
    }
};
} // namespace share_detail

// The TEntry that runs the member function Method on its target. The target
// handed with it must point to the class that declares Method.
template <auto Method> constexpr TEntry EntryOf() {
    return &share_detail::EntryAdaptor<Method>::Call;
}

// An entry bound to its component: what a window hands the network for an
// input box's TextVar or an output box's SetText.
struct TBoundEntry {
    TEntry Entry = nullptr;
    void* Target = nullptr;
};

template <auto Method, class C> TBoundEntry BindEntry(C& target) {
    using Owner = typename share_detail::EntryAdaptor<Method>::Class;
    return {EntryOf<Method>(), static_cast<Owner*>(&target)};
}

void MakeLink(std::uint16_t index, TLinkRec& link, TEntry entry, void* target);

inline void MakeLink(std::uint16_t index, TLinkRec& link, const TBoundEntry& bound) {
    MakeLink(index, link, bound.Entry, bound.Target);
}

// Typed form: converts the target to the class that declares Method, so a
// derived component is passed safely.
template <auto Method, class C> void MakeLink(std::uint16_t index, TLinkRec& link, C& target) {
    MakeLink(index, link, BindEntry<Method>(target));
}

// The two hooks every firing and every read passes through. Both start mute
// (a firing is dropped, a read leaves the value as prepared) until EnableLinks.
using TLinkHook = void (*)(const TLinkRec& link, TData& value);
extern TLinkHook FireHook;
extern TLinkHook ReadHook;

// Makes the links live; called once at start-up after the scheme is built.
void EnableLinks();
// Back to mute; for shutdown paths and tests that need the starting state.
void DisableLinks();

// Firing. FireData hands over the caller's own value (the receiver may change
// it); the others deliver a fresh value that lives only for the firing.
void FireData(const TLinkRec& link, TData& value);
void FireCopy(const TLinkRec& link, const TData& value);
void FireInt(const TLinkRec& link, std::int32_t i);
void FireReal(const TLinkRec& link, double r);
void FireStr(const TLinkRec& link, const TStr& s);
void FireNull(const TLinkRec& link);

// Reading. A connected link's answer wins (unless it answers dtNoAnswer);
// then a non-empty/non-zero default; then the incoming value, which is
// consumed (it steps to its Next, or becomes null); then the default.
std::int32_t ReadInt(const TLinkRec& link);
TStr ReadStr(TData& incoming, const TLinkRec& link, const TStr& def);
double ReadReal(TData& incoming, const TLinkRec& link, double def);
// Reads into a value the caller prepared; dtNoAnswer when unconnected.
void ReadInto(TData& value, const TLinkRec& link);

std::int32_t ToInt(const TData& value);
TStr ToStr(const TData& value);
double ToReal(const TData& value);

// Nearest integer, ties to even, formed as a signed 64-bit integer whose low
// 32 bits are the result. Outside the 64-bit range: invalid-operation fault.
std::int32_t RoundToInt(double r);

// A bound routine: a plain function and the object it runs on. Components
// hold their replaceable routines in this form (controls/Win.h binds member
// functions into it), so the scheme can point one component's routine at
// another's member, as with links.
template <class Sig> struct TBound;
template <class R, class... A> struct TBound<R(A...)> {
    R (*Code)(void* data, A... args) = nullptr;
    void* Data = nullptr;

    explicit operator bool() const { return Code != nullptr; }
    R operator()(A... args) const { return Code(Data, std::forward<A>(args)...); }
};

// An optional bound method taking two 32-bit arguments (a native message
// handler, for instance); set by the same rule as a connected link.
using TMethod2 = TBound<std::int32_t(std::int32_t, std::int32_t)>;

template <class R, class A, class B> R CallIfSet(const TBound<R(A, B)>& method, A a, B b) {
    return method ? method(a, b) : R{};
}

// Number <-> text (ShareConv.cpp). Extended precision is TExtended, the 80-bit
// format in software; results are rounded to doubles only where stated.
double StrToReal(std::string_view text);
TStr RealToStr(double value);
std::int32_t StrToInt(std::string_view text);
TStr IntToStr(std::int32_t value);
TExtended PowerOfTen(std::int32_t exponent);

// The same two readings done literally, one extended operation after the
// other for every digit and every power of ten. StrToReal and RealToStr take
// shortcuts that give the same bits where that can be shown and call these
// everywhere else; the tests compare the two on every kind of text.
double StrToRealStepwise(std::string_view text);
TStr RealToStrStepwise(double value);

// The one place where an extended value becomes a stored double: a finite
// value that rounds to an infinite double raises the overflow fault.
double RoundToDouble(TExtended value);
