// Where an address lies on Windows: the committed memory of a loaded module
// (VirtualQuery) and that module's file name.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "err/err.h"
#include "text/Cp1251.h"

namespace {

std::string ModulePath(HMODULE module) {
    wchar_t buf[MAX_PATH + 1] = {};
    const DWORD n = GetModuleFileNameW(module, buf, MAX_PATH);
    std::u16string u(n, u'\0');
    for (DWORD i = 0; i < n; ++i)
        u[i] = static_cast<char16_t>(buf[i]);
    return Utf16ToCp1251(u);
}

} // namespace

// ErrFaultWin32.cpp installs the fault filters before main; naming its flag
// here links it into every program that reports errors.
extern const bool kWin32FaultFiltersInstalled;

TModuleAddress LocateAddress(const void* address) {
    // A real read (volatile), so the linker takes the filters' object file.
    static_cast<void>(*static_cast<const volatile bool*>(&kWin32FaultFiltersInstalled));
    TModuleAddress where;
    MEMORY_BASIC_INFORMATION mbi{};
    if (address && VirtualQuery(address, &mbi, sizeof mbi) == sizeof mbi &&
        mbi.State == MEM_COMMIT && mbi.AllocationBase) {
        const std::string path = ModulePath(static_cast<HMODULE>(mbi.AllocationBase));
        if (!path.empty()) {
            where.InModule = true;
            where.Path = path;
            where.Offset = reinterpret_cast<std::uintptr_t>(address) -
                           reinterpret_cast<std::uintptr_t>(mbi.AllocationBase);
            return where;
        }
    }
    where.Path = ModulePath(nullptr);
    where.Offset = reinterpret_cast<std::uintptr_t>(address) - 4096u;
    return where;
}
