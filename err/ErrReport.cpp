// Report texts: the report and the fallback text. Where an address lies is
// the platform's part (posix/ErrLocate.cpp, win32/ErrLocateWin32.cpp, web/ErrLocateWeb.cpp).
#include "err/err.h"

std::string BuildErrorReport(const Exception& e, const void* address) {
    const TModuleAddress where = LocateAddress(address);
    // The offset is cast to a pointer type only as a value to format; it must not be dereferenced.
    return FormatText(
        LoadMessage(kMsgExceptionReport, 255),
        {"Exception", where.Path, reinterpret_cast<const void*>(where.Offset), e.Message, ""});
}

void ShowErrorReport(const Exception& e, const void* address) {
    ShowReportHook(BuildErrorReport(e, address));
}

std::string FallbackReportText(int exitCode, const void* address) {
    std::string text = "Runtime error     at 00000000";
    // The code ends on the fourth of the five spaces, the offset on the last zero.
    unsigned code = static_cast<unsigned>(exitCode);
    // Digits go in right to left, and the exit test follows the write, so code 0 still prints one
    // 0. 216 fills positions 16, 15 and 14, giving "Runtime error 216 at"; position 13 is the
    // limit, so a longer code keeps its last four digits.
    for (std::size_t at = 16;; --at) {
        text[at] = static_cast<char>('0' + code % 10u);
        code /= 10u;
        if (code == 0 || at == 13)
            break;
    }
    // The mask leaves at most eight hex digits, which keeps the loop below from running into "at";
    // 0x1A2B becomes 00001A2B.
    std::uint64_t offset = LocateAddress(address).Offset & 0xFFFFFFFFu;
    for (std::size_t at = 28; offset != 0; --at) {
        text[at] = "0123456789ABCDEF"[offset & 15u];
        offset >>= 4;
    }
    return text;
}

// Each result has three digits, so FallbackReportText keeps a space before it. Unlisted faults
// give 255.
int FallbackExitCode(std::uint32_t faultCode) {
    switch (faultCode) {
    case kStatusAccessViolation:
        return 216;
    case kStatusArrayBounds:
        return 201;
    case kStatusFloatDenormal:
    case kStatusFloatUnderflow:
        return 206;
    case kStatusFloatDivideByZero:
    case kStatusIntDivideByZero:
        return 200;
    case kStatusFloatInexact:
    case kStatusFloatInvalid:
    case kStatusFloatStackCheck:
        return 207;
    case kStatusFloatOverflow:
        return 205;
    case kStatusIntOverflow:
        return 215;
    case kStatusPrivileged:
        return 218;
    case kStatusStackOverflow:
        return 202;
    case kStatusControlCExit:
        return 217;
    default:
        return 255;
    }
}
