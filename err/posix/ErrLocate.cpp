// Where an address lies on Linux: the loaded object that holds it (dladdr),
// named by its full path; the program itself by /proc/self/exe.
#include "err/err.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

namespace {

std::string ProgramPath() {
    char buf[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

// Load address of the program itself, to tell its own addresses apart
// (the loader names the program by its argv[0], not its full path).
const void* ProgramBase() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<const void*>(&ProgramPath), &info) == 0)
        return nullptr;
    return info.dli_fbase;
}

} // namespace

TModuleAddress LocateAddress(const void* address) {
    TModuleAddress where;
    Dl_info info{};
    if (address && ::dladdr(address, &info) != 0 && info.dli_fbase && info.dli_fname &&
        info.dli_fname[0] != '\0') {
        where.InModule = true;
        where.Path = info.dli_fbase == ProgramBase() ? ProgramPath() : std::string(info.dli_fname);
        where.Offset = reinterpret_cast<std::uintptr_t>(address) -
                       reinterpret_cast<std::uintptr_t>(info.dli_fbase);
        return where;
    }
    where.Path = ProgramPath();
    where.Offset = reinterpret_cast<std::uintptr_t>(address) - 4096u;
    return where;
}
