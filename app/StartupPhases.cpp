/*
 * Holds one process-wide observer, and each mark is passed to it if one is set.
 */
#include "StartupPhases.h"

namespace startup {

namespace {
PhaseObserver observer = nullptr;
}

void SetPhaseObserver(PhaseObserver o) {
    observer = o;
}

void MarkPhase(Phase phase) {
    if (observer)
        observer(phase);
}

} // namespace startup
