// extension.cpp - the emulator's functions beyond the device library's 82 (tillcore_module.h):
// faults, the clock, the fiscal records as data, a fresh start with a backup, and what a panel
// beside the till shows: its state, paper roll, drawer and recent calls.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "calllog.h"
#include "faults.h"
#include "session.h"
#include "tillcore.h"
#include "tillcore_module.h"
#include "trace.h"

namespace tc {

namespace {

// Field separator: every text answer below follows each field with it, the last field too, so a
// reader can split on it without a special case for the end.
constexpr char FS = TILLCORE_FS;

// Runs one statement: binds a and b, when given, as text parameters 1 and 2, then steps once. Only
// SQLITE_DONE counts as success, so a statement that yields a row returns false. The statement is
// finalized on every path, including a failed prepare where s stays null.
bool exec(sqlite3* db, const char* sql, const std::string* a = nullptr, const std::string* b = nullptr) {
    sqlite3_stmt* s = nullptr;
    bool ok = sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK;
    if (ok && a)
        sqlite3_bind_text(s, 1, a->c_str(), -1, SQLITE_TRANSIENT);
    if (ok && b)
        sqlite3_bind_text(s, 2, b->c_str(), -1, SQLITE_TRANSIENT);
    ok = ok && sqlite3_step(s) == SQLITE_DONE;
    sqlite3_finalize(s);
    return ok;
}

// A fault that can be cleared by name: every fault, and the power kept off by a power cut.
bool clearable(const std::string& name) {
    // faultNames() ends with a null entry. "fail" is refused here because failures are cleared as
    // "fail" (all of them) or "fail <function>" (one), both handled in TillcoreModuleClearFault.
    for (const char* const* n = faultNames(); *n; ++n)
        if (name == *n && name != "fail")
            return true;
    return name == "power-off";
}

// Writes text into out (room bytes), zero-terminated; E_ROOM when it does not fit.
int put(const std::string& text, char* out, int room) {
    // The terminator needs its own byte: "abc" needs room 4, and room 3 gives E_ROOM with out left
    // as it was.
    if (room <= 0 || text.size() + 1 > size_t(room))
        return E_ROOM;
    std::memcpy(out, text.data(), text.size());
    out[text.size()] = '\0';
    return OK;
}

// Runs build in a call's transaction and writes the text it made into out (room bytes).
template <class F> int answer(char* out, int room, F&& build) {
    if (!out)
        return E_NULL;
    // out is emptied first, so a caller that gets an error code still holds an empty string.
    if (room > 0)
        out[0] = '\0';
    std::string text;
    // The builder gets room as a size, with a negative room as 0, so builders that stop early can
    // measure against it. A nonzero result from run or build is returned before put, and out stays
    // empty.
    if (int rc = run(S_READ_ONLY, [&](Ctx& c) { return build(c, text, size_t(room > 0 ? room : 0)); }))
        return rc;
    return put(text, out, room);
}

// Writes the database of `source` into a new file at path, page by page in one read of it: a
// consistent copy, also of commits still in the source's write-ahead log. False when the file
// could not be made or written (nothing is left at path then).
bool copyDatabase(sqlite3* source, const char* path) {
    // O_EXCL makes the open fail when anything already exists at path, so an existing file is
    // never overwritten. The empty file is closed at once and opened again by SQLite.
    int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644); // never another's file
    if (fd < 0)
        return false;
    ::close(fd);
    sqlite3* copy = nullptr;
    // No SQLITE_OPEN_CREATE: the file must be the one just made above.
    bool ok = sqlite3_open_v2(path, &copy, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_backup* b = sqlite3_backup_init(copy, "main", source, "main");
        // A step count of -1 copies every page in a single step.
        ok = b && sqlite3_backup_step(b, -1) == SQLITE_DONE;
        // finish is evaluated before ok, so it runs even after a failed step. ok stays true only
        // when both the step and finish succeeded.
        ok = sqlite3_backup_finish(b) == SQLITE_OK && ok;
    }
    // As with finish, the close comes first in the expression and so happens on every path.
    ok = sqlite3_close(copy) == SQLITE_OK && ok;
    // A partial or failed copy is removed, so nothing is left at path.
    if (!ok)
        ::unlink(path);
    return ok;
}

// Before an answer about the call log: out emptied, and the module file's path (whose log it is);
// E_NULL without out, E_DB_OPEN for a module of one process or none.
int callLogAnswer(char* out, int room, std::string& path) {
    if (!out)
        return E_NULL;
    if (room > 0)
        out[0] = '\0';
    // An empty path or ":memory:" means the module has no file of its own, and so it has no call
    // log to read.
    path = memoryPath(false);
    return path.empty() || path == ":memory:" ? E_DB_OPEN : OK;
}

std::string hex8(uint32_t v) {
    char buf[16];
    // Eight uppercase hex digits padded with zeros: 0x1A2B gives "00001A2B".
    snprintf(buf, sizeof buf, "%08X", v);
    return buf;
}

// What each result code means: the comment beside its name in device/tillcore.h, shortened
// where the header says more than a log line needs.
const char* meaning(int code) {
    // Searched linearly; a code missing from the table yields nullptr, which
    // TillcoreModuleResultText turns into E_RANGE.
    static const std::pair<int, const char*> meanings[] = {
        {TILLCORE_OK, "success"},
        {TILLCORE_NULL_POINTER, "a required pointer is null"},
        {TILLCORE_OUT_OF_RANGE, "index or number out of range"},
        {TILLCORE_BAD_VALUE, "bad value"},
        {TILLCORE_BAD_TEXT, "text too long, empty or holding control bytes"},
        {TILLCORE_BAD_DATE, "date or time malformed or impossible"},
        {TILLCORE_UNKNOWN_INFO_CODE, "unknown information code"},
        {TILLCORE_NO_RECEIPT_OPEN, "no fiscal receipt is open"},
        {TILLCORE_DOCUMENT_OPEN, "a document is open"},
        {TILLCORE_NO_NONFISCAL_OPEN, "no non-fiscal document is open"},
        {TILLCORE_NOTHING_TO_ADJUST, "nothing to adjust, or the receipt has no item"},
        {TILLCORE_ALREADY_ADJUSTED, "the item or the receipt already carries its adjustment"},
        {TILLCORE_PAYMENT_SHORT, "payment short of the total"},
        {TILLCORE_PAYMENT_MISMATCH,
         "non-cash payment above the total, or a return payout that differs from it"},
        {TILLCORE_DRAWER_SHORT, "not enough cash in the drawer"},
        {TILLCORE_RETURNS_NOT_ALLOWED, "goods returns are not allowed"},
        {TILLCORE_WRONG_UNIT_NUMBER, "not this module's unit number"},
        {TILLCORE_FISCALIZED, "not allowed after fiscalization"},
        {TILLCORE_END_OF_JOURNAL, "end of the journal"},
        {TILLCORE_DATE_ORDER, "date before the last fiscal record, or first date after last"},
        {TILLCORE_SHIFT_HAS_RECEIPTS, "the shift has receipts: print the Z report first"},
        {TILLCORE_NO_RECORDS, "no fiscal record in the range"},
        {TILLCORE_NO_LAST_RECEIPT, "no receipt printed yet"},
        {TILLCORE_LIMIT_REACHED, "a total or counter would pass its limit"},
        {TILLCORE_NO_BARCODE_PRINTER, "the attached printer cannot print barcodes"},
        {TILLCORE_BAD_BARCODE, "barcode data not valid for the symbology"},
        {TILLCORE_NO_CURRENCY, "currency not defined"},
        {TILLCORE_NOZZLE_NOT_CONNECTED, "nozzle not connected to a tank, or tank not in use"},
        {TILLCORE_TANK_FULL, "replenishment above the tank's maximum level"},
        {TILLCORE_NO_MATCHING_ITEM, "no sold item in this receipt matches"},
        {TILLCORE_FUEL_IN_USE, "the fuel is still assigned to a tank"},
        {TILLCORE_PAPER_OUT, "paper out"},
        {TILLCORE_COVER_OPEN, "printer cover open"},
        {TILLCORE_PRINTER_OFFLINE, "printer offline"},
        {TILLCORE_CARD_FULL, "journal card full"},
        {TILLCORE_CARD_MISSING, "journal card missing"},
        {TILLCORE_FISCAL_MEMORY_FULL, "fiscal memory full"},
        {TILLCORE_HARDWARE_ERROR, "hardware error"},
        {TILLCORE_SHIFT_EXPIRED, "the shift is older than 24 hours: print the Z report first"},
        {TILLCORE_FUEL_ABSENT, "fuel absent"},
        {TILLCORE_ROOM_TOO_SMALL, "the answer does not fit in the room given"},
        {TILLCORE_MEMORY_CANNOT_OPEN, "module memory file cannot be opened or created"},
        {TILLCORE_MEMORY_DAMAGED, "module memory file damaged or not a module memory; left untouched"},
        {TILLCORE_MEMORY_WRITE_FAILED, "module memory could not be written; nothing changed"},
        {TILLCORE_INTERNAL_ERROR, "unexpected failure; nothing changed"},
        {TILLCORE_MEMORY_READ_ONLY, "module memory is read-only; nothing changed"},
        {TILLCORE_NO_ANSWER, "no answer from the module"},
    };
    for (auto [c, text] : meanings)
        if (c == code)
            return text;
    return nullptr;
}

} // namespace

} // namespace tc

using namespace tc;

void TillcoreModuleObserveOnly() {
    observeOnly();
    useCallLog(nullptr); // its own calls stay out of the call log from now on
}

// Unlike put, out is not emptied on an error here. A path of 10 characters needs room 11.
int TillcoreModulePath(char* out, int room) {
    if (!out)
        return E_NULL;
    std::string path = memoryPath(false);
    if (path.empty())
        return E_DB_OPEN;
    if (room <= 0 || path.size() + 1 > size_t(room))
        return E_ROOM;
    std::memcpy(out, path.c_str(), path.size() + 1);
    return OK;
}

int TillcoreModuleSetFault(const char* name, const char* value) {
    // Armed to fire on every call: with at 0 and no after, wait becomes -1; times 0 then becomes
    // -1; probability 1 is stored as -1.
    return TillcoreModuleArmFault(name, value, 0, nullptr, 0, 0, 1.0, 0);
}

int TillcoreModuleCheckFault(const char* name, const char* value) {
    if (!name)
        return E_NULL;
    std::string key, stored;
    // Only checks that the name and value would be accepted. key and stored are thrown away and
    // nothing is written.
    return faultRow(name, value ? value : "", key, stored);
}

int TillcoreModuleArmFault(const char* name, const char* value, int at, const char* after, int afterCount,
                           int times, double probability, long long seed) {
    if (!name)
        return E_NULL;
    std::string key, stored;
    // faultRow turns the name and value into the stored key and value. Any refusal from it is
    // returned before anything is written.
    if (int rc = faultRow(name, value ? value : "", key, stored))
        return rc;
    if (after && !isModuleFunction(after))
        return E_RANGE;
    // at and after exclude each other, after needs afterCount of at least 1, and times may not be
    // negative. The negated range test also rejects a NaN probability.
    if (at < 0 || (after && (at > 0 || afterCount < 1)) || times < 0 ||
        !(probability >= 0 && probability <= 1))
        return E_VALUE;
    Trigger t;
    // wait is the number of calls to let pass first. at 3 gives wait 2; after with afterCount 2
    // gives wait 1; neither gives -1, meaning no wait.
    t.wait = at > 0 ? at - 1 : after ? afterCount - 1 : -1;
    t.after = after ? after : "";
    // times 0 picks the default: one firing when there is a wait, otherwise -1, which
    // TillcoreModuleArmedFaults shows as an empty field.
    t.times = times > 0 ? times : t.wait >= 0 ? 1 : -1;
    // A probability of 1 is stored as -1, so the listing shows no probability for it.
    t.probability = probability < 1 ? probability : -1;
    t.seed = seed;
    // The fault row is written inside the call's transaction, and faultsForget is called only
    // after the write has succeeded.
    return run(S_PRINTS, [&](Ctx& c) {
        if (!writeFault(c.store.handle(), key, stored, t))
            return int(E_DB_WRITE);
        faultsForget();
        return int(OK);
    });
}

int TillcoreModuleClearFault(const char* name) {
    // Four forms of name: null or empty clears everything; "fail" clears every failure; "fail
    // <function>" clears that function's failure; any other name must pass clearable.
    std::string n = name ? name : "";
    bool all = n.empty(), allFailures = n == "fail";
    std::string one;
    if (n.rfind("fail ", 0) == 0) {
        // "fail TillcoreX" becomes the stored key "fail:TillcoreX", the form that the loop below
        // compares against.
        one = "fail:" + n.substr(5);
        if (!isModuleFunction(n.substr(5)))
            return E_RANGE;
    } else if (!all && !allFailures) {
        if (!clearable(n))
            return E_RANGE;
        one = n;
    }
    return run(S_PRINTS, [&](Ctx& c) {
        sqlite3* db = c.store.handle();
        for (const ShownFault& f : shownFaults(db)) {
            // Listed faults name a failure as "fail <function>". Here it is turned back into the
            // "fail:" key before matching and removing.
            std::string key = f.name.rfind("fail ", 0) == 0 ? "fail:" + f.name.substr(5) : f.name;
            if (all || (allFailures && key.rfind("fail:", 0) == 0) || key == one)
                if (!removeFault(db, key))
                    return int(E_DB_WRITE);
        }
        faultsForget();
        return int(OK);
    });
}

int TillcoreModuleFaults(char* out, int room) {
    return answer(out, room, [](Ctx& c, std::string& text, size_t) {
        // Two fields for each fault: its name, then its value.
        for (const ShownFault& f : shownFaults(c.store.handle()))
            text += f.name + FS + f.value + FS;
        return int(OK);
    });
}

int TillcoreModuleArmedFaults(char* out, int room) {
    return answer(out, room, [](Ctx& c, std::string& text, size_t) {
        // Negative values mean "not set" and are shown as an empty field.
        auto shown = [](int64_t v) { return v < 0 ? std::string() : std::to_string(v); };
        for (const ShownFault& f : shownFaults(c.store.handle())) {
            const Trigger& t = f.trigger;
            char probability[32] = "";
            if (t.probability >= 0)
                snprintf(probability, sizeof probability, "%.6g", t.probability);
            // The seed is shown only where it is used: when a probability is armed, or for a
            // latency value containing ':'.
            bool seeded =
                t.probability >= 0 || (f.name == "latency" && f.value.find(':') != std::string::npos);
            // Seven fields for each fault. wait is shown again in the form of at, so a stored wait
            // of 2 prints as "3", and a negative wait prints as empty.
            for (const std::string& field :
                 {f.name, f.value, shown(t.wait < 0 ? -1 : t.wait + 1), t.after, shown(t.times),
                  std::string(probability), seeded ? std::to_string(t.seed) : std::string()})
                text += field + FS;
        }
        return int(OK);
    });
}

int TillcoreModuleSetClock(const char* yyyymmdd, const char* hhmm) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0;
    // Both arguments null returns the module to the host clock. Passing only one of them is
    // E_NULL.
    bool host = !yyyymmdd && !hhmm;
    if (!host && (!yyyymmdd || !hhmm))
        return E_NULL;
    if (!host && (!parseDate(yyyymmdd, y, mo, d) || !parseTime(hhmm, h, mi)))
        return E_DATE;
    return run(S_IDENTITY, [&](Ctx& c) {
        if (host) {
            c.m.clockOffset = 0;
            return int(OK);
        }
        struct tm t {};
        t.tm_year = y - 1900;
        t.tm_mon = mo - 1;
        t.tm_mday = d;
        t.tm_hour = h;
        t.tm_min = mi;
        // moduleNow already includes the old offset, so adding the difference lands exactly on the
        // target. A module showing 10:00 that is set to 12:00 gains 7200 seconds of offset. timegm
        // reads the fields as UTC.
        c.m.clockOffset += int64_t(timegm(&t)) - moduleNow(c.m);
        return int(OK);
    });
}

int TillcoreModuleRecords(char* out, int room) {
    return answer(out, room, [](Ctx& c, std::string& text, size_t) {
        std::vector<Record> records;
        // Reads every fiscal record from number 1 upward. A failed read is reported as damage.
        if (!c.store.recordsByNumber(1, INT64_MAX, records))
            return int(E_DB_DAMAGED);
        for (const Record& r : records)
            text += std::to_string(r.number) + FS + r.date + FS + r.text + FS;
        return int(OK);
    });
}

int TillcoreModuleReset(const char* backupPath) {
    if (!backupPath)
        return E_NULL;
    struct stat st {};
    // backupPath must be non-empty and must not exist yet; if stat finds anything there, the call
    // is refused.
    if (!*backupPath || ::stat(backupPath, &st) == 0)
        return E_VALUE;
    // Every section bit plus S_ITEMS, so the transaction spans the whole module.
    constexpr unsigned everything = ((1u << kSections) - 1) | S_ITEMS;
    int rc = run(everything, [&](Ctx& c) {
        sqlite3* db = c.store.handle();
        // This call's transaction keeps every other writer out, and has written nothing yet: a
        // second connection reads the module as it is about to be reset.
        sqlite3* source = nullptr;
        // sqlite3_db_filename gives an empty name for a database without a file, and such a module
        // ends here with E_DB_WRITE before anything is deleted.
        const char* path = sqlite3_db_filename(db, "main");
        bool ok = path && *path &&
                  sqlite3_open_v2(path, &source, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
                  copyDatabase(source, backupPath);
        sqlite3_close_v2(source);
        if (!ok)
            return int(E_DB_WRITE);
        // The journal and the fiscal records are emptied and the fault table dropped, all only
        // after the backup was written.
        if (!exec(db, "DELETE FROM journal") || !exec(db, "DELETE FROM fiscal") ||
            !exec(db, "DROP TABLE IF EXISTS fault"))
            return int(E_DB_WRITE);
        // The in-memory module is replaced to match the emptied tables.
        c.m = freshModule();
        faultsForget();
        return int(OK);
    });
    if (rc == OK) // the next call reads the fresh module from the file, as every other process does
        closeModule();
    return rc;
}

int TillcoreModuleBackup(const char* path, char* out, int room) {
    if (!path || !out)
        return E_NULL;
    if (room > 0)
        out[0] = '\0';
    struct stat st {};
    // Same rule as TillcoreModuleReset: a non-empty path where nothing exists yet.
    if (!*path || ::stat(path, &st) == 0)
        return E_VALUE;
    // The copy is read through this call's own connection, inside a read-only transaction.
    if (int rc = run(S_READ_ONLY, [&](Ctx& c) {
            return copyDatabase(c.store.handle(), path) ? int(OK) : int(E_DB_WRITE);
        }))
        return rc;
    // The copy is opened and checked as any module memory is; one that fails is not kept.
    Module copy;
    Store check;
    // Opening fills copy from the file, which gives the journal length and CRC reported below.
    int rc = check.open(path, copy, Store::CREATE);
    check.close();
    if (rc != OK) {
        // Opening may have made -wal and -shm files beside the copy, so they are removed along
        // with it.
        for (const char* tail : {"", "-wal", "-shm"})
            ::unlink((std::string(path) + tail).c_str());
        return E_DB_WRITE;
    }
    // Answer: journal length, then its CRC in eight hex digits. On E_ROOM the backup file still
    // stays in place.
    return put(std::to_string(copy.journalLen) + FS + hex8(copy.journalCrc) + FS, out, room);
}

int TillcoreModuleState(char* out, int room) {
    return answer(out, room, [](Ctx& c, std::string& text, size_t) {
        const Module& m = c.m;
        int64_t now = moduleNow(m);
        char seconds[8];
        // Keeps the seconds within 0 to 59 even for a negative time: now -1 gives -1 % 60 = -1,
        // then (-1 + 60) % 60 = 59.
        snprintf(seconds, sizeof seconds, "%02d", int(((now % 60) + 60) % 60));
        // Thirteen fields. The receipt total appears only while a fiscal receipt is open,
        // otherwise 0. The last field is 1 when the store is read-only.
        for (const std::string& field :
             {std::string(m.fiscal() ? "FISCAL" : "TRAINING"), std::string(docName(m.doc)),
              money(m.doc == D_FISCAL ? m.receiptTotal() : 0), dateText(now), timeText(now) + seconds,
              m.display1, m.display2, std::to_string(m.drawerOpen), std::to_string(m.journalLen),
              hex8(m.journalCrc), std::to_string(m.lineWidth), std::to_string(m.nextReceipt),
              std::to_string(int(c.store.readOnly()))})
            text += field + FS;
        return int(OK);
    });
}

int TillcoreModuleTotals(char* out, int room) {
    return answer(out, room, [](Ctx& c, std::string& text, size_t) {
        const Module& m = c.m;
        std::vector<Record> records;
        if (!c.store.recordsByNumber(1, INT64_MAX, records))
            return int(E_DB_DAMAGED);
        int64_t returns = m.tot[T_RETURNS];
        // The key is "\n", the returns name, then "=". Putting "\n" before each record's text lets
        // a match at the very start count too. A match at position at in the prefixed text puts
        // the number at at + key.size() - 1 in r.text. Only the first match in each record is
        // counted.
        const std::string key = std::string("\n") + kTotNames[T_RETURNS] + "=";
        for (const Record& r : records)
            if (size_t at = ("\n" + r.text).find(key); at != std::string::npos)
                returns += std::strtoll(r.text.c_str() + at + key.size() - 1, nullptr, 10);
        for (const std::string& field :
             {std::to_string(m.nextReceipt - 1), money(m.grandTotal), money(returns),
              std::to_string(m.nonfiscalEnded), std::to_string(m.zCount), std::string(docName(m.doc)),
              std::to_string(m.journalLen)})
            text += field + FS;
        return int(OK);
    });
}

int TillcoreModuleJournalRows(long long from, char* out, int room) {
    return answer(out, room, [from](Ctx& c, std::string& text, size_t room) {
        // from is a journal position from 0 to journalLen. Asking from journalLen gives an empty
        // answer with OK.
        if (from < 0 || from > c.m.journalLen)
            return int(E_RANGE);
        if (from == c.m.journalLen)
            return int(OK);
        bool full = false;
        // Returning false stops the walk. Each entry must fit along with the terminator. E_ROOM
        // comes only when not even the first row fits; otherwise the rows that fit are returned
        // with OK.
        bool sound = c.store.walkJournal(from, [&](const JournalRow& row) {
            std::string entry = std::to_string(row.offset) + FS + std::to_string(row.flags) + FS +
                                hex8(row.crc) + FS + row.text + FS;
            if (text.size() + entry.size() + 1 > room) {
                full = true;
                return false;
            }
            text += entry;
            return true;
        });
        if (!sound)
            return int(E_DB_DAMAGED);
        return int(text.empty() && full ? E_ROOM : OK);
    });
}

int TillcoreModuleCloseDrawer() {
    // Only the drawer flag changes, under the device section.
    return run(S_DEVICE, [](Ctx& c) {
        c.m.drawerOpen = 0;
        return int(OK);
    });
}

void TillcoreModuleReopen() {
    // The next call opens the module afresh from its file.
    closeModule();
}

int TillcoreModuleCalls(unsigned long long after, char* out, int room) {
    std::string path;
    if (int rc = callLogAnswer(out, room, path))
        return rc;
    CallLog* log = CallLog::open(path);
    if (!log) // a module without a file of its own: no log
        return put(std::string(), out, room);
    std::string text;
    bool full = false;
    // Calls numbered after `after`, at most kSlots of them. The room check works as in
    // TillcoreModuleJournalRows, and durations are given in microseconds.
    for (const LoggedCall& call : log->after(after, CallLog::kSlots)) {
        std::string entry = std::to_string(call.number) + FS + localTimeText(call.timeNs) + FS +
                            std::to_string(call.pid) + FS + call.program + FS + call.function + FS +
                            call.arguments + FS + std::to_string(call.result) + FS +
                            std::to_string(call.durationNs / 1000) + FS + call.fault + FS;
        if (text.size() + entry.size() + 1 > size_t(room > 0 ? room : 0)) {
            full = true;
            break;
        }
        text += entry;
    }
    if (text.empty() && full)
        return E_ROOM;
    return put(text, out, room);
}

int TillcoreModuleCallLog(char* out, int room) {
    std::string path;
    if (int rc = callLogAnswer(out, room, path))
        return rc;
    CallLog* log = CallLog::open(path);
    // Without a log, default health is shown. Any state other than sound or damaged reads "none",
    // and times of zero are left empty.
    CallLogHealth h = log ? log->health() : CallLogHealth();
    const char* state = h.state == CallLogHealth::SOUND     ? "sound"
                        : h.state == CallLogHealth::DAMAGED ? "damaged"
                                                            : "none";
    std::string text;
    for (const std::string& field :
         {std::string(state), h.why, std::to_string(h.newest),
          h.madeNs > 0 ? localTimeText(h.madeNs) : std::string(), std::to_string(h.restarts),
          h.restartNs > 0 ? localTimeText(h.restartNs) : std::string(), h.restartWhy,
          std::to_string(h.unreadable), CallLog::pathFor(path)})
        text += field + FS;
    return put(text, out, room);
}

int TillcoreModuleResultText(int code, char* out, int room) {
    if (!out)
        return E_NULL;
    const char* text = meaning(code);
    // Codes absent from the table give E_RANGE; a known text must still fit in room.
    if (!text)
        return E_RANGE;
    return put(text, out, room);
}
