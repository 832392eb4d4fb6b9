#pragma once

// The steps of building the window, marked as each ends, for the start-up benchmark
// (bench/startup). With no observer set, as in the console, a mark is a test of a null pointer.

namespace startup {

enum class Phase {
    Pages,    // the pages, their controls and the start-up defaults
    Naming,   // accessible names and buddies
    Ordering, // the focus chain
    Access,   // the rest of keyboard and screen-reader access
};

using PhaseObserver = void (*)(Phase phase);

void SetPhaseObserver(PhaseObserver observer);
void MarkPhase(Phase phase);

} // namespace startup
