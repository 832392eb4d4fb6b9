// The module memory: state survives a reopen and a killed process; a damaged file is refused
// and left as it is; the call trace.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <fstream>
#include <functional>
#include <sstream>

#include <zlib.h>

#include "module_fixture.h"
#include "tillcore_module.h"

using MemoryTest = ModuleTest;

TEST_F(MemoryTest, StateSurvivesReopen) {
    ASSERT_EQ(SetDepartName(3, "Flowers"), 0);
    ASSERT_EQ(BeginFiscalReceipt(), 0);
    ASSERT_EQ(PrintRecItemDepart("Rose", 3, 1.50, 0, "", 3), 0);
    reopen();
    EXPECT_EQ(field(0, 1), "4.50") << "the open receipt is still open";
    ASSERT_EQ(pay(5), 0);
    reopen();
    EXPECT_EQ(field(313, 2), "Flowers");
    EXPECT_EQ(field(313, 3), "4.50");
    EXPECT_EQ(field(2, 1), "2");
}

TEST_F(MemoryTest, ProcessKilledAfterSuccessLosesNothing) {
    reopen(); // the child opens its own connection
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int rc = SetVAT(2, 7.5) | MoneyInCurr(0, 12.34) |
                 SetHeaderEx2(0x41, "KILLED SHOP", 0, "", 0, "", 0, "", 0, "", 0, "");
        if (rc != 0)
            _exit(1);
        raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child failed before being killed";
    EXPECT_EQ(field(42, 2), "7.50");
    EXPECT_EQ(field(50, 2), "12.34");
    EXPECT_EQ(field(10, 2), "KILLED SHOP");
}

TEST_F(MemoryTest, ChangesByAnotherProcessAreSeen) {
    ASSERT_EQ(SetCredit(0, "Visa"), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        tc::closeModule();
        _exit(SetCredit(0, "Maestro") == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(field(60, 2), "Maestro");
}

TEST_F(MemoryTest, DamagedFileIsRefusedAndNotOverwritten) {
    reopen();
    { std::ofstream(path_) << "this is not a module memory file, but someone's notes"; }
    char buf[256];
    EXPECT_EQ(GetFiscalInfo(1, buf), 201);
    EXPECT_EQ(SetVAT(0, 10), 201);
    std::stringstream kept;
    kept << std::ifstream(path_).rdbuf();
    EXPECT_EQ(kept.str(), "this is not a module memory file, but someone's notes");
}

TEST_F(MemoryTest, UnopenableFileIsRefused) {
    setenv("TILLCORE_DB", (dir_ + "/missing-folder/module.sqlite").c_str(), 1);
    reopen();
    EXPECT_EQ(BeginFiscalReceipt(), 200);
}

TEST_F(MemoryTest, FreshModuleInMemoryIsReadyToSell) {
    setenv("TILLCORE_DB", ":memory:", 1);
    reopen();
    EXPECT_EQ(field(30, 3), "1.000000");
    EXPECT_EQ(field(320, 2), "Diesel");
    EXPECT_EQ(field(9, 1), "TRAINING READY");
    ASSERT_EQ(BeginFiscalReceipt(), 0);
    ASSERT_EQ(PrintRecItemDepart("Apple", 1, 0.5, 0, "kg", 0), 0);
    EXPECT_EQ(pay(0.5), 0);
}

TEST_F(MemoryTest, TraceAppendsOneLinePerCall) {
    std::string trace = dir_ + "/trace.log";
    setenv("TILLCORE_TRACE", trace.c_str(), 1);
    SetVAT(9, 1.5);
    SetCurrency(1, "US\"D", 0.9);
    unsetenv("TILLCORE_TRACE");
    std::ifstream in(trace);
    std::string l1, l2, l3;
    std::getline(in, l1);
    std::getline(in, l2);
    EXPECT_FALSE(std::getline(in, l3));
    EXPECT_NE(l1.find("SetVAT(9, 1.5) -> 2 "), std::string::npos) << l1;
    EXPECT_NE(l2.find("SetCurrency(1, \"US\\\"D\", 0.9) -> 0 "), std::string::npos) << l2;
    EXPECT_NE(l2.find("us"), std::string::npos);
}

// A text argument is shown as far as the function may read it, and no further: a buffer with a length
// up to that length, a text up to the longest the function takes and one byte more (which shows it is
// too long), 64 bytes at most.
TEST_F(MemoryTest, TraceReadsATextNoFurtherThanTheFunctionMay) {
    const std::string forty(40, 'x'), long200(200, 'y');
    struct Case {
        const char* what;
        std::function<void()> call;
        std::string shown;
    } cases[] = {
        {"a buffer of three bytes", [] { LoadJournalCrc(0, "abcdef", 3); },
         "LoadJournalCrc(0, \"abc\", 3) -> "},
        {"a buffer of no bytes", [] { LoadJournalCrc(0, "abcdef", -1); }, "LoadJournalCrc(0, \"\", -1) -> "},
        {"a name longer than 24 bytes", [&] { SetDepartName(1, forty.c_str()); },
         "SetDepartName(1, \"" + std::string(25, 'x') + "\"...) -> 4 "},
        {"a date longer than 8 bytes", [] { SetDate("2024061112"); }, "SetDate(\"202406111\"...) -> 5 "},
        {"a comment longer than 64 bytes", [&] { PrintCommentLine(long200.c_str(), 0); },
         "PrintCommentLine(\"" + std::string(64, 'y') + "\"..., 0) -> "},
        {"a name that fits", [] { SetDepartName(1, "Fruit"); }, "SetDepartName(1, \"Fruit\") -> 0 "},
    };
    std::string trace = dir_ + "/trace.log";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove(trace.c_str());
        setenv("TILLCORE_TRACE", trace.c_str(), 1);
        c.call();
        unsetenv("TILLCORE_TRACE");
        std::string line;
        std::getline(std::ifstream(trace), line);
        EXPECT_NE(line.find(" " + c.shown), std::string::npos) << line;
    }
}

TEST_F(MemoryTest, ReceiptItemsAndAdjustmentSurviveEveryReopen) {
    ASSERT_EQ(BeginFiscalReceipt(), 0);
    ASSERT_EQ(PrintRecItemDepart("Bread", 2, 1.25, 0, "", 0), 0);
    reopen();
    ASSERT_EQ(PrintRecItemDepart("Cheese", 1, 4.00, 0, "", 0), 0);
    reopen();
    ASSERT_EQ(DiscountAdditionForItem(2, -0.50), 0) << "adjusts the last item, saved by an earlier call";
    reopen();
    EXPECT_EQ(field(0, 1), "6.00");
    EXPECT_EQ(DiscountAdditionForItem(2, -0.10), 14) << "the adjustment was kept";
    ASSERT_EQ(PrintRecItemDepart("Milk", 1, 0.99, 0, "", 0), 0);
    reopen();
    EXPECT_EQ(DiscountAdditionForItem(1, 10), 0) << "the new last item is not adjusted yet";
    ASSERT_EQ(pay(10), 0);
    reopen();
    EXPECT_EQ(field(310, 3), "7.09");
    EXPECT_EQ(field(0, 1), "0.00");
    ASSERT_EQ(BeginFiscalReceipt(), 0);
    EXPECT_EQ(DiscountAdditionForItem(2, -0.10), 13) << "a new receipt starts without items";
    ASSERT_EQ(PrintCopyOfLastReceipt(), 11);
    ASSERT_EQ(ResetFiscal(), 0);
    ASSERT_EQ(PrintCopyOfLastReceipt(), 0) << "the last receipt's paper was kept for its copy";
}

TEST_F(MemoryTest, AnotherProcessSellingIntoTheOpenReceiptIsSeen) {
    ASSERT_EQ(BeginFiscalReceipt(), 0);
    ASSERT_EQ(PrintRecItemDepart("Apple", 1, 1.00, 0, "", 0), 0);
    int lengthBefore = std::stoi(info(910)[0]);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        tc::closeModule();
        _exit(PrintRecItemDepart("Pear", 1, 2.00, 0, "", 0) == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(field(0, 1), "3.00");
    EXPECT_GT(std::stoi(info(910)[0]), lengthBefore);
    ASSERT_EQ(PrintRecItemDepart("Plum", 1, 4.00, 0, "", 0), 0);
    ASSERT_EQ(pay(7), 0);
    std::vector<char> buf(100000, 0);
    ASSERT_EQ(GetFiscalInfo2Ex(911, lengthBefore, buf.data(), int(buf.size())), 0);
    std::string tail = buf.data();
    EXPECT_LT(tail.find("Pear"), tail.find("Plum"));
    EXPECT_NE(tail.find("7.00"), std::string::npos) << tail;
}

// A writer elsewhere holds the file's write lock: reading calls still answer at once, so they
// neither take that lock nor write.
TEST_F(MemoryTest, ReadingCallsNeedNoWriteLock) {
    ASSERT_EQ(BeginFiscalReceipt(), 0);
    ASSERT_EQ(PrintRecItemDepart("Apple", 1, 1.00, 0, "", 0), 0);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    char buf[1024];
    EXPECT_EQ(GetFiscalInfo(0, buf), 0);
    EXPECT_STREQ(buf, "1.00\x1c");
    EXPECT_EQ(GetFiscalInfo2(357, 0, buf), 0);
    EXPECT_EQ(GetFiscalInfo2Ex(911, 0, buf, sizeof buf), 0);
    EXPECT_EQ(GetBadBlocks(buf), 0);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}

// A module file written by the emulator's first storage format (one row per field), holding a
// Z report and an open receipt with an adjusted item, is upgraded where it lies.
TEST_F(MemoryTest, FileOfTheFirstFormatIsUpgradedInPlace) {
    std::string copy = "cp '" TILLCORE_TEST_DATA "/module-format1.sqlite' '" + path_ + "'";
    ASSERT_EQ(std::system(copy.c_str()), 0);
    reopen();
    EXPECT_EQ(info(910), (std::vector<std::string>{"2105", "122485F8"}));
    EXPECT_EQ(field(0, 1), "12.50");
    EXPECT_EQ(field(10, 2), "FORMAT ONE SHOP");
    EXPECT_EQ(field(2, 1), "2");
    EXPECT_EQ(field(7, 1), "1");
    EXPECT_EQ(DiscountAdditionForItem(2, -0.10), 14) << "the last item's adjustment was kept";
    ASSERT_EQ(pay(20), 0);
    reopen();
    EXPECT_EQ(field(313, 3), "1.50");
    EXPECT_EQ(field(312, 3), "11.00");
    std::vector<char> buf(100000, 0);
    ASSERT_EQ(GetFiscalInfo2Ex(911, 0, buf.data(), int(buf.size())), 0);
    std::string journal = buf.data();
    auto head = info(910);
    EXPECT_EQ(std::to_string(journal.size()), head[0]);
    char crc[16];
    snprintf(crc, sizeof crc, "%08X", LoadJournalCrc(0, journal.c_str(), int(journal.size())));
    EXPECT_EQ(crc, head[1]);
    EXPECT_NE(journal.find("Tulip"), std::string::npos);
    EXPECT_NE(journal.find("CHANGE"), std::string::npos);
}

namespace {

// What the file's own rows say: its format, and whether it keeps the journal's end.
std::string sqlOne(const std::string& file, const char* sql) {
    sqlite3* db = nullptr;
    std::string out;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out;
}

} // namespace

// A module file written by the second storage format (which did not keep the journal's end), holding a
// Z report and an open receipt with an adjusted item, is upgraded where it lies; a process that only
// observes the module reads it as it is and writes nothing.
TEST_F(MemoryTest, FileOfTheSecondFormatIsUpgradedInPlace) {
    std::string copy = "cp '" TILLCORE_TEST_DATA "/module-format2.sqlite' '" + path_ + "'";
    ASSERT_EQ(std::system(copy.c_str()), 0);
    reopen();
    pid_t child = fork();
    if (child == 0) {
        TillcoreModuleObserveOnly();
        char buf[256];
        _exit(GetFiscalInfo(910, buf) == 0 && std::string(buf) == "2467\x1c"
                                                                  "93537DA4\x1c"
                  ? 0
                  : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the observer reads the file";
    EXPECT_EQ(sqlOne(path_, "SELECT value FROM module WHERE key = 'format'"), "tillcore module 2")
        << "the observer wrote nothing";

    EXPECT_EQ(info(910), (std::vector<std::string>{"2467", "93537DA4"}));
    EXPECT_EQ(sqlOne(path_, "SELECT value FROM module WHERE key = 'format'"), "tillcore module 3");
    EXPECT_EQ(sqlOne(path_, "SELECT value FROM module WHERE key = 'journal_end'"), "2467 2471722404");
    EXPECT_EQ(field(10, 2), "FORMAT TWO SHOP");
    EXPECT_EQ(field(0, 1), "3.30") << "the open receipt, its item adjusted";
    EXPECT_EQ(field(7, 1), "1");
    EXPECT_EQ(DiscountAdditionForItem(2, -0.10), 14) << "the last item's adjustment was kept";
    ASSERT_EQ(pay(5), 0);
    reopen();
    EXPECT_EQ(field(312, 3), "3.30") << "the Bakery's turnover since the Z";
}

namespace {

std::string fileBytes(const std::string& path) {
    std::stringstream s;
    s << std::ifstream(path, std::ios::binary).rdbuf();
    return s.str();
}

// Flips one bit in every copy of a text in the file (SQLite may keep stale copies in free
// space; the live one is among them).
void flipBitIn(std::string& bytes, const std::string& text) {
    size_t copies = 0;
    for (size_t at = bytes.find(text); at != std::string::npos; at = bytes.find(text, at + 1), ++copies)
        bytes[at + 3] = char(bytes[at + 3] ^ 0x01);
    ASSERT_GT(copies, 0u) << text;
}

// Changes the file's bytes.
void inBytes(const std::string& path, void (*change)(std::string& bytes)) {
    std::string bytes = fileBytes(path);
    change(bytes);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Changes the file through SQLite, as a tool that knows its tables can.
void bySql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
}

// The journal's last row cut by ten bytes, with the running CRC it carries made to match, so that the
// chain of CRCs still holds.
void cutLastRow(const std::string& path) {
    uint32_t before =
        uint32_t(std::stoul(sqlOne(path, "SELECT crc FROM journal ORDER BY offset DESC LIMIT 1 OFFSET 1")));
    std::string text = sqlOne(path, "SELECT text FROM journal ORDER BY offset DESC LIMIT 1");
    text.resize(text.size() - 10);
    uint32_t crc = uint32_t(crc32(before, reinterpret_cast<const Bytef*>(text.data()), uInt(text.size())));
    bySql(path, "UPDATE journal SET text = substr(text, 1, length(text) - 10), crc = " + std::to_string(crc) +
                    " WHERE offset = (SELECT max(offset) FROM journal)");
}

struct Damage {
    const char* what;
    void (*apply)(const std::string& path); // to the closed file
};

const Damage kDamages[] = {
    {"a flipped bit inside journal text",
     [](const std::string& p) {
         inBytes(p, [](std::string& b) { flipBitIn(b, "ONLY ON THE PAPER ROLL"); });
     }},
    {"a flipped bit inside a saved field",
     [](const std::string& p) { inBytes(p, [](std::string& b) { flipBitIn(b, "DISPLAY ONLY"); }); }},
    {"the file cut short by one byte",
     [](const std::string& p) { inBytes(p, [](std::string& b) { b.pop_back(); }); }},
    {"the file cut short by 100 bytes",
     [](const std::string& p) { inBytes(p, [](std::string& b) { b.resize(b.size() - 100); }); }},
    {"the journal's last row deleted",
     [](const std::string& p) {
         bySql(p, "DELETE FROM journal WHERE offset = (SELECT max(offset) FROM journal)");
     }},
    {"the journal's last row cut short, its CRC made to match", cutLastRow},
};

} // namespace

// Damage anywhere in the file (its journal's end included): every call answers 201, nothing of it is
// served, and the file is left byte for byte as it was.
TEST_F(MemoryTest, DamageInsideTheFileIsRefusedAndNotOverwritten) {
    for (const Damage& d : kDamages) {
        SCOPED_TRACE(d.what);
        reopen();
        std::remove(path_.c_str());
        ASSERT_EQ(CustomerDisplay(0, "DISPLAY ONLY", ""), 0);
        ASSERT_EQ(BeginNonFiscalReceipt(), 0);
        ASSERT_EQ(PrintNonFiscalLine("ONLY ON THE PAPER ROLL", 0x41), 0);
        ASSERT_EQ(EndNonFiscalReceipt(), 0);
        ASSERT_EQ(BeginFiscalReceipt(), 0);
        ASSERT_EQ(PrintRecItemDepart("Milk", 1, 1.00, 0, "", 0), 0);
        ASSERT_EQ(pay(1), 0);
        reopen(); // closed: everything is in the file itself
        d.apply(path_);
        std::string bytes = fileBytes(path_);

        char buf[1024] = "untouched";
        EXPECT_EQ(GetFiscalInfo2Ex(911, 0, buf, sizeof buf), 201);
        EXPECT_STREQ(buf, "") << "nothing served";
        EXPECT_EQ(GetFiscalInfo(910, buf), 201);
        EXPECT_EQ(GetFiscalInfo(1, buf), 201);
        EXPECT_EQ(SetVAT(0, 10), 201);
        EXPECT_EQ(BeginFiscalReceipt(), 201);
        EXPECT_EQ(PrintXReport(), 201);
        reopen();
        EXPECT_EQ(GetFiscalInfo(1, buf), 201) << "also after a reopen";
        reopen();
        EXPECT_TRUE(fileBytes(path_) == bytes) << "the file was written";
    }
}
