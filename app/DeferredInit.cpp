#include "app/DeferredInit.h"

std::vector<TDeferredInit> DeferredInitList;

void AddDeferredInit(void (*routine)(void* object), void* object) {
    DeferredInitList.push_back({routine, object});
}

void RunDeferredInit() {
    // By index, and copying the entry: a routine may append, which can move
    // the storage under a reference.
    for (std::size_t i = 0; i < DeferredInitList.size(); ++i) {
        const TDeferredInit entry = DeferredInitList[i];
        if (entry.Routine)
            entry.Routine(entry.Object);
    }
    DeferredInitList.clear();
}

void FreeDeferredInit() {
    DeferredInitList.clear();
    DeferredInitList.shrink_to_fit();
}
