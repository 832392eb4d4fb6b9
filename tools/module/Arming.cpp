// Arming.cpp - `fault set` with a trigger: a fault that fires at a chosen call, for a number of calls
// or by chance, and how the faults set read in `fault list` and `status`.
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "Commands.h"
#include "tillcore.h"
#include "tillcore_module.h"

namespace module_tool {

namespace {

// Works on the text, so "1" gives "once" and "3" gives "3 times".
std::string Ordinal(const std::string& n) {
    return n == "1" ? "once" : n + " times";
}

} // namespace

// Any single option counts, even --seed or --probability given alone.
bool TriggerOptions::Any() const {
    return !at.empty() || !after.empty() || !times.empty() || !probability.empty() || !seed.empty() ||
           afterCommit;
}

int ArmFault(const std::string& name, const std::string& value, const TriggerOptions& t) {
    if (!t.at.empty() && !t.after.empty())
        Usage("--at and --after name the same thing: give one of them");
    if (t.afterCommit && name != "power-cut")
        Usage("--after-commit belongs to power-cut");
    // 0 passes "no call number" to the library; a given --at must be 1 or more.
    int at = t.at.empty() ? 0 : int(Whole(t.at, 1, INT_MAX, "--at needs a call number (1 or more)"));
    std::string after;
    int afterCount = 0;
    if (!t.after.empty()) {
        // "Commit:3" gives function "Commit" and count 3, and "Commit" alone gives count 1. ":3"
        // leaves an empty name and is refused below.
        size_t colon = t.after.find(':');
        after = t.after.substr(0, colon);
        afterCount = colon == std::string::npos
                         ? 1
                         : int(Whole(t.after.substr(colon + 1), 1, INT_MAX,
                                     "--after FUNCTION:N needs a count N of 1 or more"));
        if (after.empty())
            Usage("--after needs a device function's name");
    }
    int times = t.times.empty() ? 0 : int(Whole(t.times, 1, INT_MAX, "--times needs a count (1 or more)"));
    // Without --probability, a triggered fault fires every time (probability 1).
    double probability = 1;
    if (!t.probability.empty()) {
        char* end = nullptr;
        probability = std::strtod(t.probability.c_str(), &end);
        // The *end test rejects trailing text such as "0.5x". NaN slips past the range
        // comparisons, since they are false for it, so isfinite is what refuses it.
        if (*end != '\0' || !std::isfinite(probability) || probability < 0 || probability > 1)
            Usage("--probability needs a number from 0 to 1, not '" + t.probability + "'");
    }
    long long seed = t.seed.empty() ? 0 : Whole(t.seed, LLONG_MIN, LLONG_MAX, "--seed needs a whole number");
    std::string full = value;
    // The word is appended to the value, so value "" becomes "after-commit" and "5" becomes "5
    // after-commit".
    if (t.afterCommit)
        full += std::string(full.empty() ? "" : " ") + "after-commit";
    int rc = TillcoreModuleArmFault(name.c_str(), full.c_str(), at, after.empty() ? nullptr : after.c_str(),
                                    afterCount, times, probability, seed);
    // When the fault and its value check out on their own, an out-of-range answer is blamed on the
    // --after function name.
    if (rc == TILLCORE_OUT_OF_RANGE && !after.empty() &&
        TillcoreModuleCheckFault(name.c_str(), full.c_str()) == 0)
        Usage("--after: no device function '" + after + "' (LoadJournalCrc is never counted)");
    return rc;
}

std::vector<SetFaultRow> FaultsSet() {
    Fields f = ExtensionFields(TillcoreModuleArmedFaults, "fault list");
    std::vector<SetFaultRow> out;
    // Each row is seven fields, and an incomplete trailing group is dropped.
    for (size_t i = 0; i + 6 < f.size(); i += 7)
        out.push_back({f[i], f[i + 1], f[i + 2], f[i + 3], f[i + 4], f[i + 5], f[i + 6]});
    return out;
}

std::string TriggerText(const SetFaultRow& f) {
    std::string out;
    auto add = [&](const std::string& part) { out += (out.empty() ? "" : ", ") + part; };
    // Example: firesAt "3", after "Commit", timesLeft "1" gives "fires at call 3 of Commit from
    // now, once".
    if (!f.firesAt.empty())
        add("fires at call " + f.firesAt + (f.after.empty() ? "" : " of " + f.after) + " from now");
    else if (!f.timesLeft.empty() || !f.probability.empty())
        add("firing");
    if (!f.probability.empty())
        add("probability " + f.probability + " seed " + f.seed);
    // With no call number, the count reads as calls still to come, e.g. "2 more calls".
    if (!f.timesLeft.empty())
        add(f.firesAt.empty() ? f.timesLeft + " more call" + (f.timesLeft == "1" ? "" : "s")
                              : Ordinal(f.timesLeft));
    return out;
}

} // namespace module_tool
