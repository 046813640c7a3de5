// Moves values between TExtended and the x87 unit's long double bit for bit,
// for the tests that check the software type against the hardware. Only x87
// machines have that reference: RECT_HAVE_X87 says whether this one does.
#pragma once

#include "share/Extended.h"

#include <cfloat>
#include <cstdint>
#include <cstring>

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
#define RECT_HAVE_X87 1
#else
#define RECT_HAVE_X87 0
#endif

#if RECT_HAVE_X87
inline long double ToLong(TExtended x) {
    unsigned char bytes[sizeof(long double)] = {};
    const std::uint64_t sig = x.Significand();
    const auto se = static_cast<std::uint16_t>((x.Negative() ? 0x8000 : 0) | x.Exponent());
    std::memcpy(bytes, &sig, 8);
    std::memcpy(bytes + 8, &se, 2);
    long double v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
}

inline TExtended FromLong(long double v) {
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &v, sizeof v);
    std::uint64_t sig = 0;
    std::uint16_t se = 0;
    std::memcpy(&sig, bytes, 8);
    std::memcpy(&se, bytes + 8, 2);
    return TExtended::FromBits((se & 0x8000) != 0, se & 0x7FFF, sig);
}
#endif
