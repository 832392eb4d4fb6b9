// Commands.h - the commands of tillmate-module that live in files of their own: setting a fault with
// its trigger (Arming.cpp), the call log (Calls.cpp) and the fault sweep (Sweep.cpp).
#pragma once

#include <string>
#include <vector>

#include "ModuleAccess.h"

namespace module_tool {

// `fault set NAME [VALUE]` with --at N | --after FUNCTION[:N], --times K, --probability P, --seed S
// and, for a power cut, --after-commit; the texts as given on the command line.
struct TriggerOptions {
    std::string at, after, times, probability, seed;
    bool afterCommit = false;
    bool Any() const;
};

// Sets the fault (standing when no trigger option is given) and returns what the library answered.
// A bad trigger, or an unknown function after --after: a Failure with exit status 2 before anything
// is written.
int ArmFault(const std::string& name, const std::string& value, const TriggerOptions& trigger);

// A fault set in the module, as TillcoreModuleArmedFaults lists it.
struct SetFaultRow {
    std::string name, value;
    std::string firesAt, after, timesLeft, probability, seed; // empty: none (see tillcore_module.h)
};
std::vector<SetFaultRow> FaultsSet();
// What the fault's trigger still waits for, as a user reads it ("fires at call 3 from now, once");
// empty for a fault that stands.
std::string TriggerText(const SetFaultRow& fault);

// `calls [--follow] [--last N]`: the module's call log. last: empty for every call the log holds.
int Calls(bool json, bool follow, const std::string& last);

// The functions of the calls in the module's call log, oldest first (the log keeps the newest 1,024).
std::vector<std::string> LoggedFunctions();

// `sweep [--fault FAULT]... [--jobs N] [--shard K/N] [--timeout S] [--keep] -- COMMAND [ARG...]`.
struct SweepOptions {
    std::string db; // --db: the starting module
    std::vector<std::string> faults;
    std::string jobs, shard, timeout;
    bool keep = false, json = false;
    std::vector<std::string> command;
};
int Sweep(const SweepOptions& options);

} // namespace module_tool
