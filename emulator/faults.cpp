// faults.cpp - reading the faults from the module memory, counting calls for the armed ones, and
// what they refuse and answer.
#include "faults.h"

#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

#include "module.h"
#include "session.h"
#include "store.h"
#include "trace.h"

namespace tc {

namespace {

struct Named {
    const char* name;
    unsigned bit;
    int code; // what it refuses a document with (0: it refuses no document)
};

const Named kFlags[] = {
    {"paper-out", F_PAPER_OUT, E_PAPER_OUT},
    {"cover-open", F_COVER_OPEN, E_COVER_OPEN},
    {"printer-offline", F_PRINTER_OFFLINE, E_PRINTER_OFFLINE},
    {"card-full", F_CARD_FULL, E_CARD_FULL},
    {"card-missing", F_CARD_MISSING, E_CARD_MISSING},
    {"fiscal-memory-full", F_FISCAL_MEMORY_FULL, 0},
    {"hardware-error", F_HARDWARE, E_HARDWARE},
    {"shift-expired", F_SHIFT_EXPIRED, 0},
};

const char kFail[] = "fail", kLatency[] = "latency", kLostReply[] = "lost-reply", kNoReply[] = "no-reply",
           kPowerCut[] = "power-cut", kPowerOff[] = "power-off", kAfterCommit[] = "after-commit";

const char* const kNames[] = {
    "paper-out",          "cover-open",     "printer-offline", "card-full", "card-missing",
    "fiscal-memory-full", "hardware-error", "shift-expired",   kFail,       kLatency,
    kLostReply,           kNoReply,         kPowerCut,         nullptr};

// Calls that sell: refused while the shift is older than 24 hours.
const char* const kSales[] = {"BeginFiscalReceipt", "PrintRecItemDepart", "PrRecItemFuel",
                              "PrRecItemFuelAutomat", "PrRecItemFuelAutomatEx"};

constexpr int kMaxMs = 60000; // the longest latency, jitter and power cut

// Which fault a call's record names when several fire on it: the one that decided its answer.
enum Rank { R_NONE, R_LATENCY, R_REFUSAL, R_LOST_REPLY, R_NO_ANSWER };

// One row of the fault table.
struct Row {
    std::string key, value;
    Trigger trigger;
    int64_t seen = 0; // calls it has been in force for since it began firing: drives its chances
};

std::vector<Row> g_rows;   // the fault table as last read; armed rows counted down in place
FaultSet g_standing;       // the faults in force on every call
CallFaults g_standingCall; // lost or missing replies and power cuts on every call
FaultSet g_observed;       // what the answers of calls that are no device call show
FaultSet g_call;           // the call being answered: standing faults and the armed ones firing
const FaultSet* g_active = &g_observed;
bool g_armed = false;                           // a row counts calls
bool g_none = true;                             // the fault table is empty
int64_t g_powerOffUntil = 0;                    // wall clock (ms) until which the power is off; 0: on
uint64_t g_generation = 0;                      // the store's generation the faults were read at
bool g_valid = false;                           // false: read them again at the next call
std::atomic<int> g_latencyMs{0}, g_jitterMs{0}; // the standing latency, read outside the lock
std::atomic<int64_t> g_latencySeed{0};
std::atomic<uint64_t> g_latencyCalls{0}; // the jitter of this process's n-th delayed call
std::atomic<bool> g_armedHint{false};    // an armed fault may delay calls: time them from their start
// The module is this process's alone (":memory:") and none of its faults needs a call counted or
// takes an answer away: a call refused for its arguments needs no look at the module.
std::atomic<bool> g_quietAlone{false};
std::atomic<bool> g_observer{false}; // this process inspects the module: faults do not touch its calls
thread_local const char* t_function = nullptr; // the exported function being answered
thread_local bool t_reached = false;           // the call has reached the module (counted there)
thread_local bool t_unreached = false;         // counting a call that was refused for its arguments
thread_local int t_delayMs = 0;                // an armed latency firing on this call
thread_local int t_rank = R_NONE;

int64_t nowNs() {
    struct timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

int64_t wallMs() {
    struct timespec ts {};
    clock_gettime(CLOCK_REALTIME, &ts);
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// A well-mixed number for (seed, n): the same in every process and every run.
uint64_t mix(uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}
double chance(int64_t seed, int64_t n) { // in [0, 1)
    return double(mix(uint64_t(seed) ^ mix(uint64_t(n))) >> 11) * 0x1.0p-53;
}
int jitter(int64_t seed, int64_t n, int upTo) {
    return upTo > 0 ? int(mix(uint64_t(seed) + mix(uint64_t(n) + 1)) % uint64_t(upTo + 1)) : 0;
}

void fired(const char* name, int rank) {
    if (rank > t_rank) {
        t_rank = rank;
        noteFaultFired(name);
    }
}

bool parseInt(const std::string& s, long min, long max, long& out) {
    if (s.empty() || s.size() > 9 || s.find_first_not_of("0123456789") != std::string::npos)
        return false;
    out = std::strtol(s.c_str(), nullptr, 10);
    return out >= min && out <= max;
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    for (size_t pos = 0; pos < text.size();) {
        size_t end = text.find(' ', pos);
        if (end == std::string::npos)
            end = text.size();
        if (end > pos)
            out.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return out;
}

// "MS" or "MS:JITTER".
bool parseLatency(const std::string& v, int& ms, int& jitterMs) {
    size_t colon = v.find(':');
    long a = 0, b = 0;
    if (!parseInt(v.substr(0, colon), 1, kMaxMs, a) ||
        (colon != std::string::npos && !parseInt(v.substr(colon + 1), 0, kMaxMs, b)))
        return false;
    ms = int(a);
    jitterMs = int(b);
    return true;
}

// "", "MS", "after-commit" or "MS after-commit".
bool parsePowerCut(const std::string& v, int& ms, bool& afterCommit) {
    std::vector<std::string> w = words(v);
    long n = 0;
    afterCommit = !w.empty() && w.back() == kAfterCommit;
    if (afterCommit)
        w.pop_back();
    if (w.size() > 1 || (w.size() == 1 && !parseInt(w[0], 0, kMaxMs, n)))
        return false;
    ms = int(n);
    return true;
}

bool isFlag(const std::string& name) {
    for (const Named& f : kFlags)
        if (name == f.name)
            return true;
    return false;
}

bool execute(sqlite3* db, const char* sql, const char* bound) {
    sqlite3_stmt* s = nullptr;
    bool ok = sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK;
    if (ok && bound)
        sqlite3_bind_text(s, 1, bound, -1, SQLITE_TRANSIENT);
    ok = ok && sqlite3_step(s) == SQLITE_DONE;
    sqlite3_finalize(s);
    return ok;
}

const char kColumns[] = "name, value, wait, after, times, probability, seed, seen";
const char kCreate[] = "CREATE TABLE IF NOT EXISTS fault(name TEXT PRIMARY KEY, value TEXT NOT NULL, wait "
                       "INTEGER, after TEXT, times INTEGER, probability REAL, seed INTEGER, seen INTEGER)";

// Reads the fault table. A module memory without one has no faults; a table made before faults
// could be armed has only names and values.
std::vector<Row> readRows(sqlite3* db) {
    std::vector<Row> out;
    if (!db)
        return out;
    sqlite3_stmt* s = nullptr;
    std::string full = std::string("SELECT ") + kColumns + " FROM fault";
    bool armable = sqlite3_prepare_v2(db, full.c_str(), -1, &s, nullptr) == SQLITE_OK;
    if (!armable && sqlite3_prepare_v2(db, "SELECT name, value FROM fault", -1, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        return out;
    }
    while (sqlite3_step(s) == SQLITE_ROW) {
        const char* name = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        const char* value = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        if (!name || !value)
            continue;
        Row r{name, value, {}, 0};
        auto number = [&](int c, int64_t none) {
            return sqlite3_column_type(s, c) == SQLITE_NULL ? none : int64_t(sqlite3_column_int64(s, c));
        };
        if (armable) {
            r.trigger.wait = std::max<int64_t>(-1, number(2, -1));
            const char* after = reinterpret_cast<const char*>(sqlite3_column_text(s, 3));
            r.trigger.after = after ? after : "";
            r.trigger.times = std::max<int64_t>(-1, number(4, -1));
            r.trigger.probability =
                sqlite3_column_type(s, 5) == SQLITE_NULL ? -1 : sqlite3_column_double(s, 5);
            r.trigger.seed = number(6, 0);
            r.seen = number(7, 0);
        }
        out.push_back(std::move(r));
    }
    sqlite3_finalize(s);
    return out;
}

// What a row does while it is in force, added to set (and to call, for the faults that take the
// answer away).
void apply(const Row& r, FaultSet& set, CallFaults& call) {
    for (const Named& f : kFlags)
        if (r.key == f.name)
            set.bits |= f.bit;
    if (r.key == kLatency && parseLatency(r.value, set.latencyMs, set.jitterMs))
        set.latencySeed = r.trigger.seed;
    if (r.key.rfind("fail:", 0) == 0) {
        Failure f;
        std::string v = r.value;
        long code = 0;
        f.once = v.size() > 5 && v.compare(v.size() - 5, 5, " once") == 0;
        if (f.once)
            v.resize(v.size() - 5);
        if (parseInt(v, 1, 99999, code)) {
            f.code = int(code);
            set.failing[r.key.substr(5)] = f;
        }
    }
    if (r.key == kLostReply)
        call.lostReply = true;
    if (r.key == kNoReply)
        call.noAnswer = true;
    if (r.key == kPowerCut && parsePowerCut(r.value, call.powerOffMs, call.afterCommit))
        call.powerCut = true;
}

// The sets that follow from the rows.
void derive() {
    g_none = g_rows.empty();
    g_standing = FaultSet();
    g_standingCall = CallFaults();
    g_armed = false;
    g_powerOffUntil = 0;
    for (const Row& r : g_rows) {
        if (r.key == kPowerOff) {
            long long until = std::atoll(r.value.c_str());
            g_powerOffUntil = until > 0 ? until : 0;
        } else if (r.trigger.armed()) {
            g_armed = true;
        } else {
            apply(r, g_standing, g_standingCall);
        }
    }
    g_observed = g_standing;
    CallFaults ignored;
    for (const Row& r : g_rows)
        if (r.trigger.armed() && r.trigger.wait < 0) // begun firing: the answers show it
            apply(r, g_observed, ignored);
    g_latencyMs.store(g_standing.latencyMs, std::memory_order_relaxed);
    g_jitterMs.store(g_standing.jitterMs, std::memory_order_relaxed);
    g_latencySeed.store(g_standing.latencySeed, std::memory_order_relaxed);
    g_armedHint.store(g_armed, std::memory_order_relaxed);
}

bool isSale(const char* function) {
    for (const char* s : kSales)
        if (std::strcmp(function, s) == 0)
            return true;
    return false;
}

const char* flagName(int code) {
    for (const Named& f : kFlags)
        if (f.code == code)
            return f.name;
    return "";
}

// Writes a row of the fault table whole, in place of the one of that name.
bool storeRow(sqlite3* db, const std::string& key, const std::string& value, const Trigger& t, int64_t seen) {
    sqlite3_stmt* s = nullptr;
    std::string sql =
        std::string("INSERT OR REPLACE INTO fault(") + kColumns + ") VALUES(?, ?, ?, ?, ?, ?, ?, ?)";
    bool ok = sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, value.c_str(), -1, SQLITE_TRANSIENT);
        if (t.wait >= 0)
            sqlite3_bind_int64(s, 3, t.wait);
        if (!t.after.empty())
            sqlite3_bind_text(s, 4, t.after.c_str(), -1, SQLITE_TRANSIENT);
        if (t.times >= 0)
            sqlite3_bind_int64(s, 5, t.times);
        if (t.probability >= 0)
            sqlite3_bind_double(s, 6, t.probability);
        if (t.armed() || t.seed != 0)
            sqlite3_bind_int64(s, 7, t.seed);
        sqlite3_bind_int64(s, 8, seen);
        ok = sqlite3_step(s) == SQLITE_DONE;
    }
    sqlite3_finalize(s);
    return ok;
}

// Counts the call for every armed row; the rows firing on it are added to g_call and call.
// False when the fault table could not be written.
bool countCall(sqlite3* db, const char* function, CallFaults& call) {
    g_call = g_standing;
    bool removed = false;
    for (size_t i = 0; i < g_rows.size(); ++i) {
        Row& r = g_rows[i];
        Trigger& t = r.trigger;
        if (!t.armed())
            continue;
        bool changed = false;
        if (t.wait >= 0) {
            if (!t.after.empty() && t.after != function)
                continue;
            changed = true;
            if (t.wait > 0) {
                --t.wait;
            } else { // this is the call it waited for: it fires from here on
                t.wait = -1;
                t.after.clear();
            }
        }
        bool fires = t.wait < 0;
        if (fires) {
            ++r.seen;
            changed = true;
            if (t.probability >= 0)
                fires = chance(t.seed, r.seen) < t.probability;
        }
        if (fires) {
            apply(r, g_call, call);
            if (r.key == kLatency)
                t_delayMs = g_call.latencyMs + jitter(t.seed, r.seen, g_call.jitterMs);
            if (t.times > 0)
                --t.times;
        }
        if (!changed)
            continue;
        if (t.times == 0) {
            if (!removeFault(db, r.key))
                return false;
            g_rows.erase(g_rows.begin() + long(i--));
            removed = true;
            continue;
        }
        if (!storeRow(db, r.key, r.value, t, r.seen))
            return false;
    }
    if (removed) { // what stands and shows follows from the rows left; this call keeps what fired
        FaultSet firing = g_call;
        derive();
        g_call = firing;
    }
    return true;
}

} // namespace

bool isModuleFunction(const std::string& name) {
#define TC_NAME(result, fn, params, args) #fn,
    static const char* const names[] = {TILLCORE_FUNCTIONS(TC_NAME)};
#undef TC_NAME
    for (const char* n : names)
        if (name == n)
            return name != "LoadJournalCrc";
    return false;
}

// Removes one fault row; the table goes with its last row, so a module whose faults are all
// cleared holds exactly what a module that never had one holds.
bool removeFault(sqlite3* db, const std::string& name) {
    sqlite3_stmt* s = nullptr;
    bool exists = sqlite3_prepare_v2(db, "SELECT count(*) FROM fault", -1, &s, nullptr) == SQLITE_OK;
    sqlite3_finalize(s);
    if (!exists)
        return true;
    if (!execute(db, "DELETE FROM fault WHERE name = ?", name.c_str()))
        return false;
    bool empty = false;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM fault", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
        empty = sqlite3_column_int64(s, 0) == 0;
    sqlite3_finalize(s);
    return !empty || execute(db, "DROP TABLE fault", nullptr);
}

int faultRow(const std::string& name, const std::string& value, std::string& key, std::string& stored) {
    key = name;
    stored.clear();
    if (isFlag(name) || name == kLostReply || name == kNoReply)
        return value.empty() ? OK : E_VALUE;
    if (name == kLatency) {
        int ms = 0, jitterMs = 0;
        if (!parseLatency(value, ms, jitterMs))
            return E_VALUE;
        stored =
            std::to_string(ms) + (value.find(':') != std::string::npos ? ":" + std::to_string(jitterMs) : "");
        return OK;
    }
    if (name == kPowerCut) {
        int ms = 0;
        bool afterCommit = false;
        if (!parsePowerCut(value, ms, afterCommit))
            return E_VALUE;
        std::vector<std::string> w = words(value);
        stored = w.size() > (afterCommit ? 1u : 0u) ? std::to_string(ms) : "";
        if (afterCommit)
            stored += std::string(stored.empty() ? "" : " ") + kAfterCommit;
        return OK;
    }
    if (name != kFail)
        return E_RANGE;
    // "FUNCTION CODE" or "FUNCTION CODE once"
    std::vector<std::string> w = words(value);
    long n = 0;
    if (w.empty() || !isModuleFunction(w[0]))
        return w.empty() ? E_VALUE : E_RANGE;
    if (w.size() < 2 || w.size() > 3 || !parseInt(w[1], 1, 99999, n) || (w.size() == 3 && w[2] != "once"))
        return E_VALUE;
    key = "fail:" + w[0];
    stored = std::to_string(n) + (w.size() == 3 ? " once" : "");
    return OK;
}

bool writeFault(sqlite3* db, const std::string& key, const std::string& stored, const Trigger& t) {
    if (!execute(db, kCreate, nullptr))
        return false;
    // A table made before faults could be armed gets the trigger's columns (empty in its rows).
    static const char* const added[] = {"wait INTEGER",     "after TEXT",   "times INTEGER",
                                        "probability REAL", "seed INTEGER", "seen INTEGER"};
    for (const char* column : added) {
        std::string name(column, std::strchr(column, ' '));
        sqlite3_stmt* s = nullptr;
        bool has = sqlite3_prepare_v2(db, "SELECT count(*) FROM pragma_table_info('fault') WHERE name = ?",
                                      -1, &s, nullptr) == SQLITE_OK;
        if (has) {
            sqlite3_bind_text(s, 1, name.c_str(), -1, SQLITE_TRANSIENT);
            has = sqlite3_step(s) == SQLITE_ROW && sqlite3_column_int64(s, 0) == 1;
        }
        sqlite3_finalize(s);
        if (!has && !execute(db, (std::string("ALTER TABLE fault ADD COLUMN ") + column).c_str(), nullptr))
            return false;
    }
    return storeRow(db, key, stored, t, 0);
}

bool setPowerOff(sqlite3* db, int ms) {
    faultsForget();
    return ms <= 0 || writeFault(db, kPowerOff, std::to_string(wallMs() + ms), Trigger());
}

std::vector<ShownFault> shownFaults(sqlite3* db) {
    std::vector<ShownFault> out;
    int64_t now = wallMs();
    for (Row& r : readRows(db)) {
        ShownFault f{r.key, r.value, r.trigger};
        if (r.key.rfind("fail:", 0) == 0)
            f.name = "fail " + r.key.substr(5);
        if (r.key == kPowerOff) {
            long long until = std::atoll(r.value.c_str());
            f.value = std::to_string(until > now ? until - now : 0);
        }
        out.push_back(std::move(f));
    }
    std::sort(out.begin(), out.end(),
              [](const ShownFault& a, const ShownFault& b) { return a.name < b.name; });
    return out;
}

int FaultSet::hardwareMask() const {
    int mask = 0;
    if (has(F_PAPER_OUT | F_COVER_OPEN | F_PRINTER_OFFLINE))
        mask |= 0x01;
    if (has(F_CARD_FULL | F_CARD_MISSING))
        mask |= 0x02;
    if (has(F_FISCAL_MEMORY_FULL))
        mask |= 0x04;
    if (has(F_HARDWARE))
        mask |= 0x20;
    return mask;
}

std::array<int, 3> FaultSet::statusBytes() const {
    std::array<int, 3> b{};
    b[0] =
        (has(F_PAPER_OUT) ? 0x01 : 0) | (has(F_COVER_OPEN) ? 0x02 : 0) | (has(F_PRINTER_OFFLINE) ? 0x04 : 0);
    b[1] = (has(F_CARD_FULL) ? 0x01 : 0) | (has(F_CARD_MISSING) ? 0x02 : 0) |
           (has(F_FISCAL_MEMORY_FULL) ? 0x04 : 0);
    b[2] = (has(F_HARDWARE) ? 0x01 : 0) | (has(F_SHIFT_EXPIRED) ? 0x02 : 0);
    return b;
}

// The printer's real-time status bytes: 0 printer (0x08 off line), 1 off-line cause (0x04 cover
// open, 0x20 stopped at paper end, 0x40 error), 2 error cause, 3 paper sensor (0x60 paper end).
std::array<int, 4> FaultSet::printerStatus() const {
    std::array<int, 4> b{};
    if (has(F_PAPER_OUT | F_COVER_OPEN | F_PRINTER_OFFLINE))
        b[0] |= 0x08;
    if (has(F_COVER_OPEN))
        b[1] |= 0x04;
    if (has(F_PAPER_OUT)) {
        b[1] |= 0x20;
        b[3] |= 0x60;
    }
    if (has(F_PRINTER_OFFLINE))
        b[1] |= 0x40;
    return b;
}

// The hardest fault answers: the module first, then the printer, then the journal card.
int FaultSet::printingRefusal() const {
    static const unsigned order[] = {F_HARDWARE,  F_PRINTER_OFFLINE, F_COVER_OPEN,
                                     F_PAPER_OUT, F_CARD_MISSING,    F_CARD_FULL};
    for (unsigned bit : order)
        if (has(bit))
            for (const Named& f : kFlags)
                if (f.bit == bit)
                    return f.code;
    return 0;
}

const FaultSet& activeFaults() {
    return *g_active;
}

const char* const* faultNames() {
    return kNames;
}

void observeOnly() {
    g_observer.store(true);
}

bool observing() {
    return g_observer.load(std::memory_order_relaxed);
}

FaultScope::FaultScope(const char* function) : startNs_(0) {
    t_rank = R_NONE;
    t_delayMs = 0;
    if (g_observer.load(std::memory_order_relaxed))
        return;
    t_function = function;
    t_reached = false;
    if (g_latencyMs.load(std::memory_order_relaxed) > 0 || g_armedHint.load(std::memory_order_relaxed))
        startNs_ = nowNs();
}

int FaultScope::settle(int result) {
    if (t_function && !t_reached && !g_quietAlone.load(std::memory_order_relaxed)) {
        // Refused for its arguments before it reached the module: counted there all the same.
        t_unreached = true;
        int rc = run(S_READ_ONLY, [](Ctx&) { return int(OK); });
        t_unreached = false;
        if (rc == E_NO_ANSWER)
            result = rc;
    }
    if (t_function && (t_delayMs > 0 || g_latencyMs.load(std::memory_order_relaxed) > 0))
        fired(kLatency, R_LATENCY);
    return result;
}

FaultScope::~FaultScope() {
    const char* function = t_function;
    t_function = nullptr;
    if (g_observer.load(std::memory_order_relaxed))
        return;
    int ms = g_latencyMs.load(std::memory_order_relaxed);
    if (ms > 0) {
        int upTo = g_jitterMs.load(std::memory_order_relaxed);
        if (upTo > 0)
            ms += jitter(g_latencySeed.load(std::memory_order_relaxed),
                         int64_t(g_latencyCalls.fetch_add(1, std::memory_order_relaxed)), upTo);
    }
    ms += function ? t_delayMs : 0;
    if (ms <= 0)
        return;
    if (startNs_ == 0) // the latency was set while this call ran: it counts from now
        startNs_ = nowNs();
    int64_t until = startNs_ + int64_t(ms) * 1000000;
    struct timespec ts {};
    ts.tv_sec = time_t(until / 1000000000);
    ts.tv_nsec = long(until % 1000000000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) != 0) {
    }
}

bool faultsNeedWrite() {
    return t_function && !t_reached && g_valid && (g_armed || g_powerOffUntil != 0);
}

int faultsBeforeCall(Store& store, bool writable, CallFaults& call) {
    call = CallFaults();
    if (!g_valid || store.generation() != g_generation) {
        g_rows = readRows(store.handle());
        derive();
        g_generation = store.generation();
        g_valid = true;
    }
    g_quietAlone.store(store.isMemory() && !g_armed && g_powerOffUntil == 0 && !g_standingCall.lostReply &&
                           !g_standingCall.noAnswer && !g_standingCall.powerCut,
                       std::memory_order_relaxed);
    const char* function = t_function;
    g_active = function ? &g_standing : &g_observed;
    // Only the call's first transaction counts it; an extension function is no device call.
    if (!function || t_reached)
        return OK;
    if (g_none) { // no fault: nothing more to look at
        t_reached = true;
        return OK;
    }
    auto failure = g_standing.failing.find(function);
    bool usesOnce = !t_unreached && failure != g_standing.failing.end() && failure->second.once;
    if (!writable && (g_armed || g_powerOffUntil != 0 || usesOnce))
        return kNeedsWrite;
    t_reached = true;
    sqlite3* db = store.handle();
    if (g_armed) {
        call.changed = true;
        if (!countCall(db, function, call))
            return E_DB_WRITE;
        g_active = &g_call;
    }
    const FaultSet& set = *g_active;
    call.lostReply = call.lostReply || g_standingCall.lostReply;
    call.noAnswer = call.noAnswer || g_standingCall.noAnswer;
    if (g_standingCall.powerCut && !call.powerCut) {
        call.powerCut = true;
        call.afterCommit = g_standingCall.afterCommit;
        call.powerOffMs = g_standingCall.powerOffMs;
    }
    if (g_powerOffUntil != 0) {
        int64_t now = wallMs();
        if (now < g_powerOffUntil && g_powerOffUntil - now <= kMaxMs) { // no power: nothing answers
            call = CallFaults{true, false, false, false, 0, call.changed};
            fired(kPowerCut, R_NO_ANSWER);
            return OK;
        }
        call.changed = true; // the power is back: the row goes
        if (!removeFault(db, kPowerOff))
            return E_DB_WRITE;
        g_valid = false;
    }
    if (call.noAnswer) {
        call.powerCut = call.lostReply = false;
        fired(kNoReply, R_NO_ANSWER);
        return OK;
    }
    if (call.powerCut) {
        call.noAnswer = !call.afterCommit;
        fired(kPowerCut, R_NO_ANSWER);
    } else if (call.lostReply) {
        fired(kLostReply, R_LOST_REPLY);
    }
    if (call.noAnswer || t_unreached)
        return OK;
    if (auto it = set.failing.find(function); it != set.failing.end()) {
        int code = it->second.code;
        if (it->second.once) {
            if (!removeFault(db, std::string("fail:") + function))
                return E_DB_WRITE;
            call.changed = true;
            g_valid = false;
        }
        fired(kFail, R_REFUSAL);
        return code;
    }
    if (set.has(F_SHIFT_EXPIRED) && isSale(function)) {
        fired("shift-expired", R_REFUSAL);
        return E_SHIFT_EXPIRED;
    }
    if (set.has(F_FISCAL_MEMORY_FULL) && std::strcmp(function, "PrintZReport") == 0) {
        fired("fiscal-memory-full", R_REFUSAL);
        return E_FISCAL_MEMORY_FULL;
    }
    return OK;
}

int faultsAfterCall(Store& store, const std::string& pendingPaper) {
    const FaultSet& set = *g_active;
    if (set.bits == 0 || !t_function)
        return 0;
    if (!pendingPaper.empty())
        if (int rc = set.printingRefusal()) {
            fired(flagName(rc), R_REFUSAL);
            return rc;
        }
    // A Z report closes the shift that was too old. The removal commits with the report.
    if (set.has(F_SHIFT_EXPIRED) && std::strcmp(t_function, "PrintZReport") == 0) {
        if (!removeFault(store.handle(), "shift-expired"))
            return E_DB_WRITE;
        g_valid = false;
    }
    return 0;
}

void faultsForget() {
    g_valid = false;
    g_quietAlone.store(false, std::memory_order_relaxed);
}

} // namespace tc
