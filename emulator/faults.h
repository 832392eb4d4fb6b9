// faults.h - faults set on the module from outside (tillmate-module, or an integrator's test): a
// printer out of paper, a full journal card, a failing function, a slow module, a lost reply, a
// power cut. They live in a table of their own in the module memory, so the next call of every
// process sees them; apart from a power cut (which cancels an open document, as a module coming
// back from one does) they never touch the module's own state, so clearing one leaves the module
// as it was.
//
// A fault stands (is in force for every call) or is armed: it fires first at the Nth device call
// on the module, or at the Nth call of a function, for K calls, or by chance on each call. While
// an armed fault waits or counts, every device call of every process counts it down in the fault
// table within its own transaction (so reading calls then take the write lock too); with nothing
// armed a call reads the table only when another process has committed, as before.
#pragma once

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tillcore.h"

namespace tc {

class Store;

// Result codes of the faults (named and explained in device/tillcore.h).
enum FaultRc : int {
    E_PAPER_OUT = TILLCORE_PAPER_OUT,
    E_COVER_OPEN = TILLCORE_COVER_OPEN,
    E_PRINTER_OFFLINE = TILLCORE_PRINTER_OFFLINE,
    E_CARD_FULL = TILLCORE_CARD_FULL,
    E_CARD_MISSING = TILLCORE_CARD_MISSING,
    E_FISCAL_MEMORY_FULL = TILLCORE_FISCAL_MEMORY_FULL,
    E_HARDWARE = TILLCORE_HARDWARE_ERROR,
    E_SHIFT_EXPIRED = TILLCORE_SHIFT_EXPIRED,
};

// The faults without a value, one bit each.
enum FaultBit : unsigned {
    F_PAPER_OUT = 1u << 0,
    F_COVER_OPEN = 1u << 1,
    F_PRINTER_OFFLINE = 1u << 2,
    F_CARD_FULL = 1u << 3,
    F_CARD_MISSING = 1u << 4,
    F_FISCAL_MEMORY_FULL = 1u << 5,
    F_HARDWARE = 1u << 6,
    F_SHIFT_EXPIRED = 1u << 7,
};

struct Failure {
    int code = 0;
    bool once = false;
};

// The faults in force, as last read from the module memory (or for the call being answered).
struct FaultSet {
    unsigned bits = 0;
    int latencyMs = 0, jitterMs = 0;
    int64_t latencySeed = 0;
    std::map<std::string, Failure> failing; // by function name

    bool has(unsigned bit) const { return (bits & bit) != 0; }
    // What the information codes answer on top of the module's own values.
    int hardwareMask() const;
    std::array<int, 3> statusBytes() const;
    std::array<int, 4> printerStatus() const;
    // The code that refuses a document while a printer, card or hardware fault is set, else 0.
    int printingRefusal() const;
};

// What the faults do to the call being answered, beyond refusing it.
struct CallFaults {
    bool noAnswer = false;    // the caller gets no answer (E_NO_ANSWER) and the call is not carried out
    bool lostReply = false;   // the call is carried out, then the caller gets E_NO_ANSWER
    bool powerCut = false;    // the module loses power: before the call, or after it (afterCommit)
    bool afterCommit = false; // with powerCut
    int powerOffMs = 0;       // with powerCut: calls within this time get no answer either
    bool changed = false;     // the fault table was written: commit it, whatever the call answers
};

// Returned by faultsBeforeCall when the call's transaction must be a writing one (an armed fault
// counts the call): the caller begins again with the write lock.
constexpr int kNeedsWrite = -1;

// From now on this process only inspects the module: no fault fails, delays or refuses its
// calls, while the answers still show the faults (tillmate-module).
void observeOnly();
bool observing();

// The faults in force for the call being answered (read under the module's lock).
const FaultSet& activeFaults();

// Call entry, in the exported function: names the call for the checks below, and holds it back
// until the set latency has passed when it ends.
class FaultScope {
public:
    explicit FaultScope(const char* function);
    ~FaultScope();
    FaultScope(const FaultScope&) = delete;
    FaultScope& operator=(const FaultScope&) = delete;
    // The answer the caller gets. A call refused for its arguments before it reached the module
    // is still a call on it: it counts for armed faults, and a lost or missing reply or a power cut
    // answers E_NO_ANSWER instead of the refusal.
    int settle(int result);
    unsigned settle(unsigned checksum) { return checksum; } // LoadJournalCrc: computed on the host

private:
    int64_t startNs_;
};

// Whether the next call must take the write lock for the faults (an armed fault counts calls, or
// the power is off), as far as this process knows them.
bool faultsNeedWrite();
// Inside the call's transaction, before the operation runs. Rereads the faults when the store has
// loaded the module again (another process committed), counts the call for the armed faults and
// says what fires on it. Returns 0, the code that refuses the call, or kNeedsWrite when writable
// is false and the call must write the fault table.
int faultsBeforeCall(Store& store, bool writable, CallFaults& call);
// After the operation succeeded, before its paper is printed: the code that refuses it, or 0.
// A Z report taken ends the shift-older-than-24-hours fault.
int faultsAfterCall(Store& store, const std::string& pendingPaper);
// The fault table was written in this process, or its transaction was rolled back: read it again
// at the next call.
void faultsForget();
// A power cut: the power stays off for ms milliseconds from now (a row of the fault table that
// the first call after that time removes). False when the table cannot be written.
bool setPowerOff(sqlite3* db, int ms);

// The device functions a `fail` or a trigger can name: all but LoadJournalCrc, which computes a
// checksum on the host and never asks the module.
bool isModuleFunction(const std::string& name);

// The faults' names, as the fault table and tillmate-module spell them; ends with nullptr.
const char* const* faultNames();
// Removes one row of the fault table, and the table with its last row.
bool removeFault(sqlite3* db, const std::string& name);

// A fault's row in the fault table, checked: name and value as given to TillcoreModuleSetFault;
// key and stored are the row's name and value. 0, E_RANGE for an unknown fault or function,
// E_VALUE for a bad value.
int faultRow(const std::string& name, const std::string& value, std::string& key, std::string& stored);

// When an armed fault fires: the wait (calls to let pass first, -1 none) counts calls of `after`
// only when it names a function; times is the number of calls it fires on (-1 for ever);
// probability the chance it fires on each call from then on (-1: every call).
struct Trigger {
    int64_t wait = -1;
    std::string after;
    int64_t times = -1;
    double probability = -1;
    int64_t seed = 0;
    bool armed() const { return wait >= 0 || times >= 0 || probability >= 0; }
};
// Writes the row of a fault (standing when the trigger is not armed), replacing the fault's row.
bool writeFault(sqlite3* db, const std::string& key, const std::string& stored, const Trigger& trigger);

// The fault table's rows as shown to a user: name ("fail FUNCTION" for a failure; "power-off"
// while the power is off, its value the milliseconds until it comes back), value and trigger.
struct ShownFault {
    std::string name, value;
    Trigger trigger;
};
std::vector<ShownFault> shownFaults(sqlite3* db);

} // namespace tc
