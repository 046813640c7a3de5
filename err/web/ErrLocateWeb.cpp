// Where an address lies in the browser: the program is one module, the page,
// named by its file name (the page passes it as the program's name, in
// UTF-8; the report is a Windows-1251 text like every other); the address is
// an offset in the WebAssembly code already, or 0 when the browser could not
// tell it.
#include "err/err.h"
#include "text/Cp1251.h"

#include <errno.h>

TModuleAddress LocateAddress(const void* address) {
    TModuleAddress where;
    where.InModule = true;
    const char* name = program_invocation_short_name;
    where.Path = name && name[0] ? Utf8ToCp1251(name) : "rectifier.html";
    where.Offset = reinterpret_cast<std::uintptr_t>(address);
    return where;
}
