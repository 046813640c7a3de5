// The browser has no signals: a fault of the WebAssembly code (a trap) stops
// the program where it happens and the page shows that it ended. Arming the
// trap is therefore nothing here; the recovery point stays unused.
#include "app/FaultTrap.h"

sigjmp_buf FaultRecovery;

void ArmFaultTrap(const void*) {}

void DisarmFaultTrap() {}

const TFaultRecord& TrappedFault() {
    static const TFaultRecord none{};
    return none;
}
