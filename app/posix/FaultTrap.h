// Hardware faults (SIGSEGV, SIGBUS, SIGILL, SIGFPE) turned into the error
// module's fault records. The signal handler runs on a stack of its own, only
// records the fault and jumps back to the recovery point the process entry
// armed (Process.cpp); the fault is reported from there, in normal context,
// through RaiseFault. Nothing in the handler allocates or calls the toolkit.
// A fault while no recovery point is armed, or a second one while the first
// is being reported, prints the fallback line to stderr and ends the process
// at once with the fallback's exit code: nothing else is safe by then.
#pragma once

#include "err/err.h"

#include <csetjmp>

// The platform fault code for a signal: code is the signal's si_code,
// address the faulting data address (si_addr), pc the faulting instruction,
// write whether a memory access was a write, stackOverflow whether the
// address lies in the guard area below the main stack.
TFaultRecord FaultFromSignal(int signal, int code, const void* address, const void* pc, bool write,
                             bool stackOverflow);

// Where the handler jumps to; armed by ArmFaultTrap after sigsetjmp.
extern sigjmp_buf FaultRecovery;

// Installs the handlers (once) and arms the recovery point. `stackTop` is an
// address near the top of the main stack, to tell stack overflows apart.
void ArmFaultTrap(const void* stackTop);
// From here on a fault ends the process directly (the recovery frame is gone).
void DisarmFaultTrap();

// The fault the handler recorded before jumping.
const TFaultRecord& TrappedFault();
