// store.h - the module memory: one SQLite file holding the module's state in sections, the
// open receipt's items, its journal (the paper roll) and its fiscal records (one per Z report).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "module.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tc {

// A journal row's flags: TILLCORE_JOURNAL_ENDS_DOCUMENT, TILLCORE_JOURNAL_TRAINING (tillcore_module.h).

struct JournalRow {
    int64_t offset = 0;
    std::string text;
    int flags = -1;   // -1: not known, the row is older than the flags
    uint32_t crc = 0; // the journal's CRC-32 up to the row's end
};

struct Record { // a Z report booked into fiscal memory
    int64_t number = 0;
    std::string date, text; // text: "key=value" lines
};

class Store {
public:
    ~Store() { close(); }
    // Opens the file and loads the module, or writes a fresh module into an empty file (CREATE
    // also makes a missing file; EXISTING answers E_DB_OPEN for a missing or empty one); a file
    // of format 1 or 2 is upgraded in place (one of format 2 that cannot be written is used as it
    // is). A file that is not ours or fails its checks is left untouched: E_DB_DAMAGED.
    // A file that cannot be written (its mode, its folder, a read-only file system, or
    // TILLCORE_READ_ONLY set) is opened for reading: operations that only read answer from it,
    // the others E_DB_READ_ONLY. A new module cannot be made there: E_DB_OPEN.
    enum OpenMode { CREATE, EXISTING };
    int open(const std::string& path, Module& m, OpenMode mode = CREATE);
    void close();
    bool isOpen() const { return db_ != nullptr; }
    bool readOnly() const { return readOnly_; }
    bool isMemory() const { return memory_; } // ":memory:": no other process sees the module
    sqlite3* handle() const { return db_; }
    // Counts the times the module was read from the file (opened, or read again after another
    // process committed): what else is kept from the file is read again when it moves.
    uint64_t generation() const { return generation_; }

    // One transaction per operation. begin() takes the write lock unless the operation only
    // reads, and reloads the module if another connection committed since the last call.
    int begin(Module& m, bool readOnly);
    // Appends the journal text and the records, writes the sections named in `sections` that
    // differ from the saved ones and the items added or changed, then commits.
    int commit(Module& m, unsigned sections, const std::string& journalText,
               const std::vector<Record>& records);
    // Ends a transaction that writes nothing (a read or a refused operation) and puts the
    // named sections of m back as they were saved.
    void abandon(Module& m, unsigned sections);
    // Puts the named sections of m back as they were saved, leaving the transaction open (what
    // else it wrote is committed without them).
    void restore(Module& m, unsigned sections);

    // Up to maxBytes of journal text from pos; false on a read failure or a damaged row.
    bool readJournal(int64_t pos, size_t maxBytes, std::string& out);
    // Whole rows from the one holding byte pos, each checked against the CRC chain, handed to
    // each() until it returns false; false on a read failure or a damaged row.
    bool walkJournal(int64_t pos, const std::function<bool(const JournalRow&)>& each);
    bool recordsByDate(const std::string& from, const std::string& to, std::vector<Record>& out);
    bool recordsByNumber(int64_t first, int64_t last, std::vector<Record>& out);
    std::string lastRecordDate();

    // Whether the file holds exactly m: a check for the tests, outside a transaction.
    bool holds(const Module& m);

private:
    // How read() checks the journal's chain of CRCs: all of it, what follows the end known
    // here, or only its last row (for holds()).
    enum Journal { WHOLE, TAIL, LAST };
    struct Saved; // the sections and items as read()
    int connect(const std::string& path, OpenMode mode, int64_t& tables);
    int64_t countTables(int& rc);
    int createFresh(Module& m);
    int load(Module& m);
    bool wholePages();
    int read(Module& m, Journal check, Saved& saved);
    void adopt(Saved& saved, const Module& m);
    int upgradeFormat1(Module& m);
    bool upgradeFormat2(Module& m, Saved& saved);
    int checkJournal(int64_t& len, uint32_t& crc, Journal check);
    bool writeItems(const Items& items, std::string& last);
    void setDurability();
    bool hasJournalFlags();
    bool addJournalFlags();
    void rollback();
    bool exec(const char* sql);
    bool run(int id); // a cached statement without result rows
    bool setFormat();
    bool setCheckedRow(const char* name, const std::string& value); // a section row with its CRC
    int64_t dataVersion();
    sqlite3_stmt* statement(int id);

    sqlite3* db_ = nullptr;
    std::vector<sqlite3_stmt*> statements_;    // prepared once per connection, by id
    std::array<std::string, kSections> saved_; // each section as last written or read
    size_t savedItems_ = 0;
    std::string savedLastItem_; // the last saved item, encoded: the one an adjustment changes
    size_t savedDocText_ = 0;
    std::string savedJournalEnd_; // the journal's end as last written or read
    int64_t dataVersion_ = -1;
    bool memory_ = false;            // ":memory:": no journal file, nobody else sees it
    bool healthy_ = false;           // loaded and sound: closing may checkpoint the log into the file
    bool journalFlags_ = false;      // the journal table has the flags column
    bool observing_ = false;         // opened by a process that only observes (EXISTING)
    bool readOnly_ = false;          // the file cannot be written: only reading operations run
    bool immutable_ = false;         // opened without locks: nothing can be made beside the file
    std::array<int64_t, 6> stamp_{}; // of a file opened immutable, to see it change after all
    std::string path_;
    OpenMode mode_ = CREATE;
    uint64_t generation_ = 0;
};

} // namespace tc
