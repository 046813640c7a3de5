/*
 * Serves message texts from a constant array compiled into the program, either one by id or the
 * whole array at once; both hand out pointers to static data, which callers must not free.
 */
#include "resources/Messages.h"

#include <iterator>

namespace {

// Sorted by id.
constexpr TMessageRec kMessages[] = {
    {65504, "Access violation at address %p. %s of address %p"},
    {65505, "Stack overflow"},
    {65506, "^C"},
    {65507, "Privileged instruction"},
    {65508, "Exception %s in module %s at %p.\n%s%s"},
    {65509, "EVariant"},
    {65510, "Read"},
    {65511, "Write"},
    {65512, "External exception %x"},
    {65513, "Assertion failed"},
    {65514, "Interface not supported"},
    {65515, "Exception in safecall method"},
    {65516, "%s (%s, line %d)"},
    {65517, "Access violation at address %p in module '%s'. %s of address %p"},
    {65520, "Out of memory"},
    {65528, "Division by zero"},
    {65529, "Range check error"},
    {65530, "Integer overflow"},
    {65531, "Invalid floating point operation"},
    {65532, "Floating point overflow"},
    {65533, "Floating point underflow"},
    {65534, "Invalid pointer operation"},
    {65535, "Invalid class typecast"},
};

} // namespace

const char* MessageText(std::uint16_t id) {
    // The ids have gaps (65517 is followed by 65520), so an id cannot serve as an index; 65518
    // matches no row and gives nullptr.
    for (const TMessageRec& m : kMessages)
        if (m.Id == id)
            return m.Text;
    return nullptr;
}

const TMessageRec* MessageTable(int& count) {
    // Taken from the array itself, so added rows are counted without another edit.
    count = static_cast<int>(std::size(kMessages));
    return kMessages;
}
