// store.cpp - SQLite persistence of the module.
//
// The state is kept in sections (one row each in `module`), the open receipt's items one row
// each in `item`, the paper roll in `journal` (one row per operation's printout, keyed by its
// byte offset, with the running CRC-32 of the journal up to the row's end) and the Z reports
// in `fiscal`. Each journal row also carries flags for whoever shows the paper roll: whether the
// module had no document open once the row was printed (a document ends there) and whether it
// was printed in training. The journal's end (its length and running CRC) is also kept, as a row of
// `module` with its own CRC like the sections: a journal whose last rows were deleted or cut still
// chains, but no longer ends where the module says. An operation writes the sections it changed,
// appends its items and its printout, and commits; nothing is serialized or compared beyond what it
// named. The open receipt's paper is not stored twice: it is the end of the journal, from
// `doc_start`.
#include "store.h"

#include "tillcore_module.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <zlib.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>

namespace tc {

namespace {

const char kFormat1[] = "tillcore module 1"; // one row per field; upgraded in place on open
const char kFormat2[] = "tillcore module 2"; // without the journal's end; upgraded in place on open
const char kFormat[] = "tillcore module 3";
constexpr int kUpgrade = -1;              // read(): the file is of format 1
constexpr int kUpgrade2 = -2;             // read(): the file is of format 2, sound as far as it can tell
const char kJournalEnd[] = "journal_end"; // the module row holding the journal's length and CRC

std::string journalEnd(int64_t length, uint32_t crc) {
    return std::to_string(length) + " " + std::to_string(crc);
}

const char kSchema[] =
    "CREATE TABLE module(key TEXT PRIMARY KEY, value BLOB NOT NULL, crc INTEGER NOT NULL);"
    "CREATE TABLE journal(offset INTEGER PRIMARY KEY, text BLOB NOT NULL, crc INTEGER NOT NULL, flags "
    "INTEGER);"
    "CREATE TABLE item(n INTEGER PRIMARY KEY, data BLOB NOT NULL, crc INTEGER NOT NULL);"
    "CREATE TABLE fiscal(number INTEGER PRIMARY KEY, date TEXT NOT NULL, record BLOB NOT NULL);"
    "CREATE INDEX fiscal_date ON fiscal(date);";

enum Sql {
    SQL_BEGIN_READ,
    SQL_BEGIN_WRITE,
    SQL_COMMIT,
    SQL_ROLLBACK,
    SQL_DATA_VERSION,
    SQL_FORMAT,
    SQL_SECTIONS,
    SQL_SET_SECTION,
    SQL_ITEMS,
    SQL_ADD_ITEM,
    SQL_DROP_ITEMS,
    SQL_ADD_JOURNAL,
    SQL_ADD_JOURNAL_FLAGS,
    SQL_JOURNAL_FROM,
    SQL_JOURNAL_BEFORE,
    SQL_JOURNAL_LAST,
    SQL_JOURNAL_AT,
    SQL_JOURNAL_AFTER,
    SQL_JOURNAL_AT_NO_FLAGS,
    SQL_JOURNAL_AFTER_NO_FLAGS,
    SQL_COUNT_RECORDS,
    SQL_ADD_RECORD,
    SQL_RECORDS_BY_DATE,
    SQL_RECORDS_BY_NUMBER,
    SQL_LAST_DATE,
    SQL_COUNT
};

const char* const kSql[SQL_COUNT] = {
    "BEGIN",
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
    "PRAGMA data_version",
    "SELECT value FROM module WHERE key = 'format'",
    "SELECT key, value, crc FROM module",
    "INSERT OR REPLACE INTO module(key, value, crc) VALUES(?, ?, ?)",
    "SELECT n, data, crc FROM item ORDER BY n",
    "INSERT OR REPLACE INTO item(n, data, crc) VALUES(?, ?, ?)",
    "DELETE FROM item WHERE n >= ?",
    "INSERT INTO journal(offset, text, crc) VALUES(?, ?, ?)",
    "INSERT INTO journal(offset, text, crc, flags) VALUES(?, ?, ?, ?)",
    "SELECT offset, text, crc FROM journal WHERE offset >= ? ORDER BY offset",
    "SELECT offset + length(text), crc FROM journal WHERE offset < ? ORDER BY offset DESC LIMIT 1",
    "SELECT offset + length(text), crc FROM journal ORDER BY offset DESC LIMIT 1",
    "SELECT offset, text, crc, flags FROM journal WHERE offset <= ? ORDER BY offset DESC LIMIT 1",
    "SELECT offset, text, crc, flags FROM journal WHERE offset > ? ORDER BY offset",
    "SELECT offset, text, crc, NULL FROM journal WHERE offset <= ? ORDER BY offset DESC LIMIT 1",
    "SELECT offset, text, crc, NULL FROM journal WHERE offset > ? ORDER BY offset",
    "SELECT count(*) FROM fiscal",
    "INSERT INTO fiscal(number, date, record) VALUES(?, ?, ?)",
    "SELECT number, date, record FROM fiscal WHERE date >= ? AND date <= ? ORDER BY number",
    "SELECT number, date, record FROM fiscal WHERE number >= ? AND number <= ? ORDER BY number",
    "SELECT max(date) FROM fiscal",
};

// One use of a statement: reset when done, so that it holds no lock and can run again.
// Bound texts must outlive the use: they are bound without a copy.
class Query {
public:
    explicit Query(sqlite3_stmt* s) : s_(s) {}
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    ~Query() {
        if (s_)
            sqlite3_reset(s_);
    }
    explicit operator bool() const { return s_ != nullptr; }
    Query& bind(int i, int64_t v) {
        sqlite3_bind_int64(s_, i, v);
        return *this;
    }
    Query& bind(int i, const std::string& v) {
        sqlite3_bind_blob(s_, i, v.data(), int(v.size()), SQLITE_STATIC);
        return *this;
    }
    Query& bindText(int i, const char* v) {
        sqlite3_bind_text(s_, i, v, -1, SQLITE_STATIC);
        return *this;
    }
    int step() { return s_ ? sqlite3_step(s_) : SQLITE_ERROR; }
    int64_t i64(int c) { return sqlite3_column_int64(s_, c); }
    bool null(int c) { return sqlite3_column_type(s_, c) == SQLITE_NULL; }
    std::string blob(int c) {
        const void* p = sqlite3_column_blob(s_, c);
        int n = sqlite3_column_bytes(s_, c);
        return p ? std::string(static_cast<const char*>(p), size_t(n)) : std::string();
    }
    uint32_t crcOf(int c, uint32_t crc, int64_t& size) { // extends crc by column c's bytes
        const void* p = sqlite3_column_blob(s_, c);
        size = sqlite3_column_bytes(s_, c);
        return p ? uint32_t(crc32(crc, static_cast<const Bytef*>(p), uInt(size))) : crc;
    }

private:
    sqlite3_stmt* s_;
};

// A statement prepared for one use, for the few that run once per file.
class OneOff {
public:
    OneOff(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s_, nullptr); }
    ~OneOff() { sqlite3_finalize(s_); }
    sqlite3_stmt* get() const { return s_; }

private:
    sqlite3_stmt* s_ = nullptr;
};

int64_t crcOf(const std::string& bytes) {
    return int64_t(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size())));
}

bool oneItem(const std::string& data, Item& out) {
    Items v;
    if (!decodeItems(data, v) || v.size() != 1)
        return false;
    out = v.back();
    return true;
}

} // namespace

// What read() found saved in the file, besides the module itself.
struct Store::Saved {
    std::array<std::string, kSections> sections;
    size_t items = 0;
    std::string lastItem;
    std::string journalEnd;
};

sqlite3_stmt* Store::statement(int id) {
    if (statements_.empty())
        statements_.assign(SQL_COUNT, nullptr);
    sqlite3_stmt*& s = statements_[size_t(id)];
    if (!s)
        sqlite3_prepare_v3(db_, kSql[id], -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    return s;
}

bool Store::exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool Store::run(int id) {
    Query q(statement(id));
    return q.step() == SQLITE_DONE;
}

bool Store::setCheckedRow(const char* name, const std::string& value) {
    Query q(statement(SQL_SET_SECTION));
    return q.bindText(1, name).bind(2, value).bind(3, crcOf(value)).step() == SQLITE_DONE;
}

bool Store::setFormat() {
    return setCheckedRow("format", kFormat);
}

int64_t Store::dataVersion() {
    Query q(statement(SQL_DATA_VERSION));
    return q.step() == SQLITE_ROW ? q.i64(0) : -1;
}

void Store::rollback() {
    if (db_ && !sqlite3_get_autocommit(db_) && !run(SQL_ROLLBACK))
        exec("ROLLBACK");
}

namespace {

// "file:" URI of a path, for the query parameters that only a URI can carry: every byte but
// letters, digits and -._~/ escaped.
std::string fileUri(const std::string& path) {
    std::string uri = "file:";
    for (unsigned char ch : path) {
        if (std::isalnum(ch) || std::strchr("-._~/", ch)) {
            uri += char(ch);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", ch);
            uri += hex;
        }
    }
    return uri;
}

off_t fileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

// What tells that a file opened immutable was changed after all (by a user who may write where
// this process may not): the file's identity, size and time, and the size of a -wal beside it.
std::array<int64_t, 6> stampOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return {-1, -1, -1, -1, -1, -1};
    return {int64_t(st.st_dev),         int64_t(st.st_ino),          int64_t(st.st_size),
            int64_t(st.st_mtim.tv_sec), int64_t(st.st_mtim.tv_nsec), int64_t(fileSize(path + "-wal"))};
}

// The errors of a first read that say SQLite could not make or write the files it keeps beside a
// WAL file (-wal, -shm): the folder or the file system cannot be written.
bool nothingCanBeMadeBeside(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY || primary == SQLITE_PERM;
}

} // namespace

// Counts the module's tables: -1 when the file is not a database SQLite can read, or `rc` holds
// the error of the read.
int64_t Store::countTables(int& rc) {
    OneOff count(db_, "SELECT count(*) FROM sqlite_master");
    if (!count.get()) { // reading the schema failed already
        rc = sqlite3_extended_errcode(db_);
        return -1;
    }
    Query s(count.get());
    rc = s.step();
    return rc == SQLITE_ROW ? s.i64(0) : -1;
}

// Opens the file for reading and writing where it can be written; else (the file or its folder
// cannot be written, or TILLCORE_READ_ONLY is set) for reading only: SQLite then uses the -wal and
// -shm files that are there or that it can make, and where it can make none, the file is opened
// immutable (no locks, nothing made beside it), unless its -wal holds commits that the file does not.
int Store::connect(const std::string& path, OpenMode mode, int64_t& tables) {
    const char* asked = std::getenv("TILLCORE_READ_ONLY");
    bool readOnly = !memory_ && asked && *asked && std::strcmp(asked, "0") != 0;
    int flags =
        readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | (mode == CREATE ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK)
        return E_DB_OPEN;
    // SQLite opens a file that it may not write for reading only.
    readOnly_ = readOnly || (!memory_ && sqlite3_db_readonly(db_, "main") == 1);
    sqlite3_busy_timeout(db_, 5000);
    sqlite3_extended_result_codes(db_, 1);
    int rc = SQLITE_OK;
    tables = countTables(rc);
    if (tables < 0 && !memory_ && nothingCanBeMadeBeside(rc) && fileSize(path) > 0) {
        if (fileSize(path + "-wal") > 0) // its last commits are in a log that cannot be read here
            return E_DB_OPEN;
        sqlite3_close_v2(db_);
        db_ = nullptr;
        std::string uri = fileUri(path) + "?immutable=1";
        if (sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK)
            return E_DB_OPEN;
        sqlite3_busy_timeout(db_, 5000);
        sqlite3_extended_result_codes(db_, 1);
        readOnly_ = immutable_ = true;
        stamp_ = stampOf(path);
        tables = countTables(rc);
    }
    if (tables < 0)
        return (rc & 0xff) == SQLITE_CANTOPEN || (rc & 0xff) == SQLITE_PERM ? E_DB_OPEN : E_DB_DAMAGED;
    if (tables == 0 && (mode == EXISTING || readOnly_)) // no module in it yet, and none can be made
        return E_DB_OPEN;
    return OK;
}

int Store::open(const std::string& path, Module& m, OpenMode mode) {
    close();
    path_ = path;
    mode_ = mode;
    memory_ = path == ":memory:";
    observing_ = mode == EXISTING;
    int64_t tables = 0;
    int rc = connect(path, mode, tables);
    if (rc != OK) {
        close();
        return rc;
    }
    if (tables == 0)
        setDurability(); // a new file is written in its mode from the start
    journalFlags_ = tables == 0 || hasJournalFlags();
    rc = tables == 0 ? createFresh(m) : load(m);
    if (rc == OK) {
        healthy_ = true;
        ++generation_;
        setDurability();
        if (!journalFlags_ && !readOnly_)
            journalFlags_ = addJournalFlags();
    } else {
        close();
    }
    return rc;
}

// WAL: a commit is one append to the write-ahead log; readers do not block the writer.
// synchronous=NORMAL syncs the log only at checkpoints, so a commit survives the process being
// killed (the operating system holds the written log); TILLCORE_SYNC=full syncs the log at
// every commit, so it also survives a power loss.
void Store::setDurability() {
    if (memory_ || readOnly_)
        return;
    const char* sync = std::getenv("TILLCORE_SYNC");
    exec("PRAGMA journal_mode=WAL");
    exec(sync && std::strcmp(sync, "full") == 0 ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
}

void Store::close() {
    for (sqlite3_stmt* s : statements_)
        sqlite3_finalize(s);
    statements_.clear();
    if (db_) {
        // A damaged file is left as it is: no checkpoint of the write-ahead log into it. A process
        // that only observes the module leaves the log to the programs that write (it may let go
        // of a file that was replaced under it: the log beside that name is then another's).
        if (!healthy_ || observing_ || readOnly_)
            sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close_v2(db_);
    }
    db_ = nullptr;
    healthy_ = false;
    saved_ = {};
    savedItems_ = 0;
    savedLastItem_.clear();
    savedDocText_ = 0;
    savedJournalEnd_.clear();
    dataVersion_ = -1;
    journalFlags_ = false;
    readOnly_ = immutable_ = false;
}

bool Store::hasJournalFlags() {
    OneOff info(db_, "SELECT count(*) FROM pragma_table_info('journal') WHERE name = 'flags'");
    Query q(info.get());
    return q.step() == SQLITE_ROW && q.i64(0) == 1;
}

// Module files written before the journal rows carried flags get the column (empty in their
// old rows) once they have passed their checks. A file that cannot take it is still used: its
// new rows go without flags.
bool Store::addJournalFlags() {
    if (!run(SQL_BEGIN_WRITE))
        return false;
    bool ok = hasJournalFlags() || exec("ALTER TABLE journal ADD COLUMN flags INTEGER");
    if (!ok || !run(SQL_COMMIT)) {
        rollback();
        return false;
    }
    dataVersion_ = dataVersion();
    return true;
}

int Store::createFresh(Module& m) {
    if (!run(SQL_BEGIN_WRITE))
        return E_DB_OPEN;
    // Another process may have created it meanwhile: then load what it wrote.
    int64_t tables = -1;
    {
        OneOff count(db_, "SELECT count(*) FROM sqlite_master");
        Query s(count.get());
        if (s.step() == SQLITE_ROW)
            tables = s.i64(0);
    }
    if (tables != 0) {
        rollback();
        return tables < 0 ? E_DB_DAMAGED : load(m);
    }
    Module fresh = freshModule();
    if (!exec(kSchema) || !setFormat()) {
        rollback();
        return E_DB_WRITE;
    }
    dataVersion_ = dataVersion();
    unsigned all = (1u << kSections) - 1;
    if (int rc = commit(fresh, all, std::string(), {}); rc != OK)
        return rc;
    m = std::move(fresh);
    return OK;
}

int Store::load(Module& m) {
    if (!run(SQL_BEGIN_READ))
        return E_DB_DAMAGED;
    bool sound = false;
    {
        OneOff check(db_, "PRAGMA quick_check");
        Query q(check.get());
        sound = q.step() == SQLITE_ROW && q.blob(0) == "ok";
    }
    if (!sound || !wholePages()) {
        rollback();
        return E_DB_DAMAGED;
    }
    Module loaded = freshModule();
    Saved saved;
    int rc = read(loaded, WHOLE, saved);
    int64_t version = dataVersion();
    rollback(); // ends the read
    if (rc == kUpgrade)
        return upgradeFormat1(m);
    // A process that only observes writes nothing: it uses a file of format 2 as it is, as does one
    // that cannot write it.
    if (rc == kUpgrade2 && !observing_ && upgradeFormat2(loaded, saved))
        rc = OK, version = dataVersion_;
    if (rc == kUpgrade2)
        rc = OK;
    if (rc != OK)
        return rc;
    adopt(saved, loaded);
    m = std::move(loaded);
    dataVersion_ = version;
    return OK;
}

// Format 2 did not keep the journal's end: a file that passed every other check (on open, as read
// above) gets it, and the current format, in one transaction. False when the file cannot be
// written now (it is then used as it is) or changed meanwhile (then read again, as on any open).
bool Store::upgradeFormat2(Module& m, Saved& saved) {
    if (!run(SQL_BEGIN_WRITE))
        return false;
    Module again = freshModule();
    Saved read2;
    int rc = read(again, WHOLE, read2);
    std::string end = journalEnd(again.journalLen, again.journalCrc);
    bool ok = rc == kUpgrade2 && setFormat() && setCheckedRow(kJournalEnd, end);
    if (ok)
        dataVersion_ = dataVersion();
    if (!ok || !run(SQL_COMMIT)) {
        rollback();
        return false;
    }
    read2.journalEnd = end;
    m = std::move(again);
    saved = std::move(read2);
    return true;
}

// SQLite writes whole pages: a file whose size is not a multiple of its page size was cut
// short or grown by someone else (SQLite would read the missing bytes as zeros).
bool Store::wholePages() {
    const char* file = sqlite3_db_filename(db_, "main");
    struct stat st {};
    if (memory_ || !file || !*file)
        return true;
    OneOff size(db_, "PRAGMA page_size");
    Query q(size.get());
    return q.step() == SQLITE_ROW && q.i64(0) > 0 && ::stat(file, &st) == 0 && st.st_size % q.i64(0) == 0;
}

void Store::adopt(Saved& saved, const Module& m) {
    saved_ = std::move(saved.sections);
    savedJournalEnd_ = std::move(saved.journalEnd);
    savedItems_ = saved.items;
    savedLastItem_ = std::move(saved.lastItem);
    savedDocText_ = m.docText.size();
}

// Reads the module inside a transaction. The journal is checked as a chain of CRCs: on open
// the whole of it, after another process's commit what follows the end known here.
int Store::read(Module& m, Journal check, Saved& saved) {
    std::string format;
    {
        Query q(statement(SQL_FORMAT));
        if (q.step() != SQLITE_ROW)
            return E_DB_DAMAGED;
        format = q.blob(0);
    }
    if (format == kFormat1 && check == WHOLE)
        return kUpgrade;
    bool format2 = format == kFormat2; // upgraded on open; until then its journal's end is not kept
    if (format != kFormat && !format2)
        return E_DB_DAMAGED;
    std::map<std::string, std::string> rows;
    {
        Query q(statement(SQL_SECTIONS));
        int rc;
        while ((rc = q.step()) == SQLITE_ROW) {
            std::string value = q.blob(1);
            if (crcOf(value) != q.i64(2)) // every row carries the CRC of its value
                return E_DB_DAMAGED;
            rows[q.blob(0)] = std::move(value);
        }
        if (rc != SQLITE_DONE)
            return E_DB_DAMAGED;
    }
    for (int s = 0; s < kSections; ++s) {
        auto it = rows.find(sectionName(s));
        if (it == rows.end() || !decodeSection(s, it->second, m))
            return E_DB_DAMAGED;
        saved.sections[size_t(s)] = std::move(it->second);
    }
    m.items.clear();
    {
        Query q(statement(SQL_ITEMS));
        Item it;
        int rc;
        while ((rc = q.step()) == SQLITE_ROW) {
            saved.lastItem = q.blob(1);
            if (q.i64(0) != int64_t(m.items.size()) || crcOf(saved.lastItem) != q.i64(2) ||
                !oneItem(saved.lastItem, it))
                return E_DB_DAMAGED;
            m.items.push_back(std::move(it));
        }
        if (rc != SQLITE_DONE)
            return E_DB_DAMAGED;
        saved.items = m.items.size();
    }
    if (check == WHOLE)
        m.journalLen = 0, m.journalCrc = 0;
    if (int rc = checkJournal(m.journalLen, m.journalCrc, check); rc != OK)
        return rc;
    // The journal ends where the module says it does: no row is missing or cut at its end.
    if (!format2) {
        auto end = rows.find(kJournalEnd);
        if (end == rows.end() || end->second != journalEnd(m.journalLen, m.journalCrc))
            return E_DB_DAMAGED;
        saved.journalEnd = std::move(end->second);
    }
    m.docText.clear();
    if (m.docStart >= 0) {
        if (m.docStart > m.journalLen ||
            !readJournal(m.docStart, size_t(m.journalLen - m.docStart), m.docText) ||
            int64_t(m.docText.size()) != m.journalLen - m.docStart)
            return E_DB_DAMAGED;
    }
    if (!sane(m))
        return E_DB_DAMAGED;
    Query f(statement(SQL_COUNT_RECORDS));
    if (f.step() != SQLITE_ROW)
        return E_DB_DAMAGED;
    return format2 && check == WHOLE ? kUpgrade2 : OK;
}

// len and crc: the journal end known to be sound (0 for WHOLE), moved to the journal's end.
int Store::checkJournal(int64_t& len, uint32_t& crc, Journal check) {
    if (check == LAST) {
        Query q(statement(SQL_JOURNAL_LAST));
        int rc = q.step();
        len = rc == SQLITE_ROW ? q.i64(0) : 0;
        crc = rc == SQLITE_ROW ? uint32_t(q.i64(1)) : 0;
        return rc == SQLITE_ROW || rc == SQLITE_DONE ? OK : E_DB_DAMAGED;
    }
    if (check == TAIL && len > 0) { // the journal still ends where it did, as it did
        Query q(statement(SQL_JOURNAL_BEFORE));
        if (q.bind(1, len).step() != SQLITE_ROW || q.i64(0) != len || uint32_t(q.i64(1)) != crc)
            return E_DB_DAMAGED;
    }
    Query q(statement(SQL_JOURNAL_FROM));
    q.bind(1, len);
    int rc;
    while ((rc = q.step()) == SQLITE_ROW) {
        int64_t size = 0;
        if (q.i64(0) != len)
            return E_DB_DAMAGED;
        crc = q.crcOf(1, crc, size);
        if (int64_t(crc) != q.i64(2))
            return E_DB_DAMAGED;
        len += size;
    }
    return rc == SQLITE_DONE ? OK : E_DB_DAMAGED;
}

// Format 1 kept every field in its own row and the open receipt's items and paper as fields.
// The file is checked as on any open (its journal against the length and CRC it recorded),
// then rewritten to the current format in one transaction.
int Store::upgradeFormat1(Module& m) {
    if (readOnly_) // read in its new format only: it cannot be read until it is upgraded
        return E_DB_READ_ONLY;
    if (!run(SQL_BEGIN_WRITE))
        return E_DB_WRITE;
    auto damaged = [&](int rc) {
        rollback();
        return rc;
    };
    std::map<std::string, std::string> rows;
    {
        OneOff all(db_, "SELECT key, value FROM module");
        Query q(all.get());
        int rc;
        while ((rc = q.step()) == SQLITE_ROW)
            rows[q.blob(0)] = q.blob(1);
        if (rc != SQLITE_DONE)
            return damaged(E_DB_DAMAGED);
    }
    if (rows["format"] == kFormat) { // another process upgraded it meanwhile
        rollback();
        return load(m);
    }
    Module loaded = freshModule();
    if (rows["format"] != kFormat1 || !readFormat1(rows, loaded) || !sane(loaded))
        return damaged(E_DB_DAMAGED);
    std::vector<std::pair<int64_t, uint32_t>> crcs; // offset, running CRC at the row's end
    {
        OneOff all(db_, "SELECT offset, text FROM journal ORDER BY offset");
        Query q(all.get());
        int64_t len = 0;
        uint32_t crc = 0;
        int rc;
        while ((rc = q.step()) == SQLITE_ROW) {
            int64_t size = 0;
            if (q.i64(0) != len)
                return damaged(E_DB_DAMAGED);
            crc = q.crcOf(1, crc, size);
            crcs.emplace_back(len, crc);
            len += size;
        }
        if (rc != SQLITE_DONE || len != loaded.journalLen || crc != loaded.journalCrc)
            return damaged(E_DB_DAMAGED);
    }
    {
        Query f(statement(SQL_COUNT_RECORDS));
        if (f.step() != SQLITE_ROW)
            return damaged(E_DB_DAMAGED);
    }
    if (!exec("ALTER TABLE journal ADD COLUMN crc INTEGER NOT NULL DEFAULT 0;"
              "ALTER TABLE module ADD COLUMN crc INTEGER NOT NULL DEFAULT 0;"
              "CREATE TABLE item(n INTEGER PRIMARY KEY, data BLOB NOT NULL, crc INTEGER NOT NULL);"
              "DELETE FROM module;"))
        return damaged(E_DB_WRITE);
    {
        OneOff set(db_, "UPDATE journal SET crc = ? WHERE offset = ?");
        for (auto& [offset, crc] : crcs) {
            Query q(set.get());
            if (q.bind(1, int64_t(crc)).bind(2, offset).step() != SQLITE_DONE)
                return damaged(E_DB_WRITE);
        }
    }
    if (!setFormat())
        return damaged(E_DB_WRITE);
    // The open receipt's paper must be the journal's end, where it is read from from now on.
    if (!loaded.docText.empty()) {
        std::string tail;
        loaded.docStart = loaded.journalLen - int64_t(loaded.docText.size());
        if (loaded.docStart < 0 || !readJournal(loaded.docStart, loaded.docText.size(), tail) ||
            tail != loaded.docText)
            return damaged(E_DB_DAMAGED);
    }
    saved_ = {};
    savedItems_ = 0;
    savedLastItem_.clear();
    savedJournalEnd_.clear();
    dataVersion_ = dataVersion();
    unsigned all = (1u << kSections) - 1;
    if (int rc = commit(loaded, all | S_ITEMS, std::string(), {}); rc != OK)
        return rc;
    m = std::move(loaded);
    return OK;
}

int Store::begin(Module& m, bool readOnly) {
    if (readOnly_ && !readOnly)
        return E_DB_READ_ONLY;
    // A file opened immutable (only reading operations get here) that changed after all is opened
    // again, the way it can be now.
    if (immutable_ && stampOf(path_) != stamp_) {
        std::string path = path_;
        if (int rc = open(path, m, mode_); rc != OK)
            return rc;
    }
    if (!run(readOnly ? SQL_BEGIN_READ : SQL_BEGIN_WRITE))
        return E_DB_WRITE;
    int64_t v = dataVersion(); // also starts the read: what follows sees one snapshot
    if (v != dataVersion_) {   // another connection committed: take its state
        Module reloaded = m;
        Saved saved;
        int rc = read(reloaded, TAIL, saved);
        if (rc == E_DB_DAMAGED) { // a reset (tillmate-module) starts the journal afresh: check it whole
            reloaded = m;
            saved = Saved();
            rc = read(reloaded, WHOLE, saved);
            if (rc == kUpgrade2) // still of format 2: upgraded when it is opened afresh
                rc = OK;
        }
        if (rc != OK) {
            rollback();
            healthy_ = rc != E_DB_DAMAGED;
            return rc;
        }
        adopt(saved, reloaded);
        m = std::move(reloaded);
        dataVersion_ = v;
        ++generation_;
    }
    return OK;
}

bool Store::writeItems(const Items& items, std::string& last) {
    // Items only grow during a receipt, and only the last one changes (its adjustment): the
    // rows before it stay. A receipt cleared or closed drops them.
    size_t keep = items.size() < savedItems_ ? 0 : savedItems_;
    if (keep > 0 && encodeItem(items[keep - 1]) != savedLastItem_)
        --keep;
    if (savedItems_ > keep) {
        Query q(statement(SQL_DROP_ITEMS));
        if (q.bind(1, int64_t(keep)).step() != SQLITE_DONE)
            return false;
    }
    last = items.empty() ? std::string() : savedLastItem_;
    for (size_t i = keep; i < items.size(); ++i) {
        last = encodeItem(items[i]);
        Query q(statement(SQL_ADD_ITEM));
        if (q.bind(1, int64_t(i)).bind(2, last).bind(3, crcOf(last)).step() != SQLITE_DONE)
            return false;
    }
    return true;
}

int Store::commit(Module& m, unsigned sections, const std::string& journalText,
                  const std::vector<Record>& records) {
    auto fail = [&] {
        rollback();
        return int(readOnly_ ? E_DB_READ_ONLY : E_DB_WRITE);
    };
    if (!journalText.empty()) {
        uint32_t crc = uint32_t(crc32(m.journalCrc, reinterpret_cast<const Bytef*>(journalText.data()),
                                      uInt(journalText.size())));
        Query q(statement(journalFlags_ ? SQL_ADD_JOURNAL_FLAGS : SQL_ADD_JOURNAL));
        q.bind(1, m.journalLen).bind(2, journalText).bind(3, int64_t(crc));
        if (journalFlags_)
            q.bind(4, int64_t((m.doc == D_NONE ? TILLCORE_JOURNAL_ENDS_DOCUMENT : 0) |
                              (m.fiscal() ? 0 : TILLCORE_JOURNAL_TRAINING)));
        if (q.step() != SQLITE_DONE)
            return fail();
        m.journalLen += int64_t(journalText.size());
        m.journalCrc = crc;
    }
    for (const Record& r : records) {
        Query q(statement(SQL_ADD_RECORD));
        if (q.bind(1, r.number).bind(2, r.date).bind(3, r.text).step() != SQLITE_DONE)
            return fail();
    }
    std::string end = journalEnd(m.journalLen, m.journalCrc);
    if (end != savedJournalEnd_ && !setCheckedRow(kJournalEnd, end))
        return fail();
    m.docStart = m.docText.empty() ? -1 : m.journalLen - int64_t(m.docText.size());
    std::array<std::string, kSections> changed;
    unsigned written = 0;
    for (int s = 0; s < kSections; ++s) {
        if (!(sections & (1u << s)))
            continue;
        std::string now = encodeSection(s, m);
        if (now == saved_[size_t(s)])
            continue;
        if (!setCheckedRow(sectionName(s), now))
            return fail();
        changed[size_t(s)] = std::move(now);
        written |= 1u << s;
    }
    std::string lastItem = savedLastItem_;
    if ((sections & S_ITEMS) && !writeItems(m.items, lastItem))
        return fail();
    if (!run(SQL_COMMIT))
        return fail();
    for (int s = 0; s < kSections; ++s)
        if (written & (1u << s))
            saved_[size_t(s)] = std::move(changed[size_t(s)]);
    if (sections & S_ITEMS) {
        savedItems_ = m.items.size();
        savedLastItem_ = std::move(lastItem);
    }
    savedDocText_ = m.docText.size();
    savedJournalEnd_ = std::move(end);
    return OK;
}

void Store::abandon(Module& m, unsigned sections) {
    rollback();
    restore(m, sections);
}

void Store::restore(Module& m, unsigned sections) {
    for (int s = 0; s < kSections; ++s)
        if (sections & (1u << s))
            decodeSection(s, saved_[size_t(s)], m);
    if (sections & S_ITEMS) {
        if (m.items.size() >= savedItems_) {
            m.items.resize(savedItems_);
            if (savedItems_ > 0)
                oneItem(savedLastItem_, m.items.back());
        } else { // cleared: read them back
            m.items.clear();
            Query q(statement(SQL_ITEMS));
            Item it;
            while (q.step() == SQLITE_ROW && oneItem(q.blob(1), it))
                m.items.push_back(std::move(it));
        }
    }
    // The paper of the open receipt only grows within an operation, or is cleared.
    if (m.docText.size() >= savedDocText_)
        m.docText.resize(savedDocText_);
    else if (m.docStart >= 0)
        readJournal(m.docStart, savedDocText_, m.docText);
}

bool Store::holds(const Module& m) {
    if (!run(SQL_BEGIN_READ))
        return false;
    bool same = true;
    {
        std::map<std::string, std::string> rows;
        Query q(statement(SQL_SECTIONS));
        while (q.step() == SQLITE_ROW)
            rows[q.blob(0)] = q.blob(1);
        // A section is compared by what it holds: one written before a field was added lacks it
        // until the section is next written, and is read with the field as a fresh module has it.
        for (int s = 0; s < kSections; ++s) {
            Module file = freshModule();
            same = same && decodeSection(s, rows[sectionName(s)], file) &&
                   encodeSection(s, file) == encodeSection(s, m) && rows[sectionName(s)] == saved_[size_t(s)];
        }
        same = same && rows[kJournalEnd] == savedJournalEnd_ &&
               (savedJournalEnd_.empty() || savedJournalEnd_ == journalEnd(m.journalLen, m.journalCrc));
    }
    {
        std::string items, last;
        size_t count = 0;
        Query q(statement(SQL_ITEMS));
        while (q.step() == SQLITE_ROW && q.i64(0) == int64_t(count++))
            items += last = q.blob(1);
        same = same && items == encodeItems(m.items) && count == savedItems_ && last == savedLastItem_;
    }
    int64_t len = 0;
    uint32_t crc = 0;
    std::string docText;
    same = same && checkJournal(len, crc, LAST) == OK && len == m.journalLen && crc == m.journalCrc &&
           (m.docStart < 0 ? m.docText.empty()
                           : readJournal(m.docStart, size_t(m.journalLen - m.docStart), docText) &&
                                 docText == m.docText) &&
           savedDocText_ == m.docText.size();
    rollback();
    return same;
}

// Walks whole rows from the one holding byte pos, checking each against the journal's CRC chain:
// a row whose text changed on the disk is never served (the store then counts as damaged).
// each(row) returns false to stop.
bool Store::walkJournal(int64_t pos, const std::function<bool(const JournalRow&)>& each) {
    JournalRow row;
    int64_t end = 0;  // where the next row must begin
    uint32_t crc = 0; // the journal's CRC up to there
    auto sound = [&](Query& q) {
        row.offset = q.i64(0);
        row.text = q.blob(1);
        row.flags = q.null(3) ? -1 : int(q.i64(3));
        if (row.offset != end)
            return false;
        crc = uint32_t(crc32(crc, reinterpret_cast<const Bytef*>(row.text.data()), uInt(row.text.size())));
        end += int64_t(row.text.size());
        row.crc = crc;
        return int64_t(crc) == q.i64(2);
    };
    auto damaged = [&] {
        healthy_ = false;
        return false;
    };
    int64_t after = pos;
    {
        Query first(statement(journalFlags_ ? SQL_JOURNAL_AT : SQL_JOURNAL_AT_NO_FLAGS));
        int rc = first.bind(1, pos).step();
        if (rc == SQLITE_ROW) {
            end = after = first.i64(0);
            if (end > 0) {
                Query before(statement(SQL_JOURNAL_BEFORE));
                if (before.bind(1, end).step() != SQLITE_ROW || before.i64(0) != end)
                    return damaged();
                crc = uint32_t(before.i64(1));
            }
            if (!sound(first))
                return damaged();
            if (pos - after < int64_t(row.text.size()) && !each(row))
                return true;
        } else if (rc != SQLITE_DONE) {
            return false;
        }
    }
    Query next(statement(journalFlags_ ? SQL_JOURNAL_AFTER : SQL_JOURNAL_AFTER_NO_FLAGS));
    next.bind(1, after);
    int rc;
    while ((rc = next.step()) == SQLITE_ROW) {
        if (!sound(next))
            return damaged();
        if (!each(row))
            return true;
    }
    return rc == SQLITE_DONE;
}

bool Store::readJournal(int64_t pos, size_t maxBytes, std::string& out) {
    out.clear();
    if (maxBytes == 0)
        return true;
    return walkJournal(pos, [&](const JournalRow& row) {
        size_t from = row.offset < pos ? size_t(pos - row.offset) : 0;
        out += row.text.substr(from, maxBytes - out.size());
        return out.size() < maxBytes;
    });
}

static bool collect(Query& q, std::vector<Record>& out) {
    out.clear();
    int rc;
    while ((rc = q.step()) == SQLITE_ROW)
        out.push_back({q.i64(0), q.blob(1), q.blob(2)});
    return rc == SQLITE_DONE;
}

bool Store::recordsByDate(const std::string& from, const std::string& to, std::vector<Record>& out) {
    Query q(statement(SQL_RECORDS_BY_DATE));
    q.bind(1, from).bind(2, to);
    return q && collect(q, out);
}

bool Store::recordsByNumber(int64_t first, int64_t last, std::vector<Record>& out) {
    Query q(statement(SQL_RECORDS_BY_NUMBER));
    q.bind(1, first).bind(2, last);
    return q && collect(q, out);
}

std::string Store::lastRecordDate() {
    Query q(statement(SQL_LAST_DATE));
    return q.step() == SQLITE_ROW ? q.blob(0) : std::string();
}

} // namespace tc
