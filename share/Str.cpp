/*
 * Allocates and frees the block that copies of a text share.
 */
#include "share/Str.h"

#include <cstdlib>
#include <new>

TStr::TStr(std::string_view text) {
    // Rep stays null, so empty text allocates nothing.
    if (text.empty())
        return;
    // One allocation: header, bytes, terminating zero.
    void* block = ::operator new(sizeof(TRep) + text.size() + 1);
    Rep = new (block) TRep{1, text.size()};
    std::memcpy(Rep->Bytes(), text.data(), text.size());
    Rep->Bytes()[text.size()] = '\0';
}

// TRep is trivially destructible, so releasing the raw block suffices.
void TStr::Free(TRep* rep) noexcept {
    ::operator delete(rep);
}
