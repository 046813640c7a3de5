// The deferred-initialisation list: work a component postpones until the
// whole scheme exists and the links are live. The main window's constructor
// registers its create step here; the start step runs the list once.
// It knows nothing of components: an entry is a routine and its object.
#pragma once

#include <vector>

struct TDeferredInit {
    void (*Routine)(void* object) = nullptr;
    void* Object = nullptr;
};

// In order of registration; empty after RunDeferredInit.
extern std::vector<TDeferredInit> DeferredInitList;

void AddDeferredInit(void (*routine)(void* object), void* object);

// Calls every entry in order. The length is read again before each call, so
// an entry registered while the list runs is run in the same pass; then the
// list is emptied.
void RunDeferredInit();

// Module shutdown: releases the list's storage.
void FreeDeferredInit();
