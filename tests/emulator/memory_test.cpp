// The module memory: state survives a reopen and a killed process; a damaged file is refused
// and left as it is; the call trace.
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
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

// ---- a module memory that cannot be written ------------------------------------------------

namespace {

constexpr uid_t kNobody = 65534;

std::string shown(const std::string& answer) { // one line: FS as '|', line feeds as "\n"
    std::string out;
    for (char c : answer)
        out += c == TILLCORE_FS ? std::string("|") : c == '\n' ? std::string("\\n") : std::string(1, c);
    return out;
}

// What the reading calls answer, one line each: the same from a module that cannot be written.
// The module's clock (codes 5 and 6) moves on and is left out. The backup goes into `spare`.
std::vector<std::string> readings(const std::string& spare) {
    std::vector<std::string> out;
    std::vector<char> buf(1 << 20);
    auto add = [&](const std::string& call, int rc) {
        out.push_back(call + " -> " + std::to_string(rc) + " " + shown(buf.data()));
        buf[0] = '\0';
    };
    for (int code :
         {0, 1, 2, 3, 4, 7, 8, 9, 10, 11, 13, 30, 40, 50, 60, 301, 303, 307, 310, 320, 330, 340, 910, 914})
        add("GetFiscalInfo(" + std::to_string(code) + ")", GetFiscalInfo(code, buf.data()));
    add("GetFiscalInfo2(357, 0)", GetFiscalInfo2(357, 0, buf.data()));
    int rc = GetFiscalInfo2Ex(911, 0, buf.data(), int(buf.size()));
    std::string journal = buf.data();
    add("GetFiscalInfo2Ex(911, 0)", rc);
    add("GetFiscalInfo2Ex(911, end)", GetFiscalInfo2Ex(911, int(journal.size()), buf.data(), 1024));
    out.push_back("LoadJournalCrc -> " +
                  std::to_string(LoadJournalCrc(0, journal.c_str(), int(journal.size()))));
    add("GetBadBlocks", GetBadBlocks(buf.data()));
    add("TillcoreModuleJournalRows(0)", TillcoreModuleJournalRows(0, buf.data(), int(buf.size())));
    add("TillcoreModuleFaults", TillcoreModuleFaults(buf.data(), int(buf.size())));
    add("TillcoreModuleRecords", TillcoreModuleRecords(buf.data(), int(buf.size())));
    static int copies = 0;
    std::string copy =
        spare + "/copy-" + std::to_string(getpid()) + "-" + std::to_string(++copies) + ".sqlite";
    add("TillcoreModuleBackup", TillcoreModuleBackup(copy.c_str(), buf.data(), int(buf.size())));
    return out;
}

// Calls that would change the module, each with what it answered.
std::vector<std::string> writes(const std::string& path) {
    std::vector<std::pair<const char*, int>> answered = {
        {"SetVAT", SetVAT(0, 10)},
        {"BeginFiscalReceipt", BeginFiscalReceipt()},
        {"PrintXReport", PrintXReport()},
        {"OpenCashDrawer", OpenCashDrawer()},
        {"CustomerDisplay", CustomerDisplay(0, "READ ONLY", "")},
        {"TillcoreModuleSetFault", TillcoreModuleSetFault("paper-out", nullptr)},
        {"TillcoreModuleClearFault", TillcoreModuleClearFault(nullptr)},
        {"TillcoreModuleSetClock", TillcoreModuleSetClock("20300101", "1200")},
        {"TillcoreModuleCloseDrawer", TillcoreModuleCloseDrawer()},
        {"TillcoreModuleReset", TillcoreModuleReset((path + ".backup").c_str())},
    };
    std::vector<std::string> out;
    for (auto& [call, rc] : answered)
        out.push_back(std::string(call) + " -> " + std::to_string(rc));
    return out;
}

bool writeText(const char* file, const std::string& text) {
    int fd = ::open(file, O_WRONLY | O_CLOEXEC);
    bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    if (fd >= 0)
        ::close(fd);
    return ok;
}

// The folder on a read-only file system: bound read-only onto itself in a mount namespace of this
// process (in a user namespace when this process may not make one alone). Why not, or "".
std::string mountReadOnly(const std::string& dir) {
    if (unshare(CLONE_NEWNS) != 0) {
        std::string uid = std::to_string(getuid()), gid = std::to_string(getgid());
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return std::string("no mount namespace: ") + std::strerror(errno);
        if (!writeText("/proc/self/setgroups", "deny") ||
            !writeText("/proc/self/uid_map", "0 " + uid + " 1") ||
            !writeText("/proc/self/gid_map", "0 " + gid + " 1"))
            return "no user namespace to mount in";
    }
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        return std::string("cannot mount the folder read-only: ") + std::strerror(errno);
    return {};
}

// Permissions bind a user who is not root: as root, the user nobody. Why not, or "".
std::string dropRoot() {
    if (geteuid() != 0)
        return {};
    if (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
        setresuid(kNobody, kNobody, kNobody) != 0)
        return std::string("cannot become the user nobody: ") + std::strerror(errno);
    return {};
}

enum class Block { Permissions, Mount, Asked };

// Runs body in a child process that may not write the module memory, the way `block` says; its
// lines come back, or the reason why the child could not be so restricted (first line "skip: ...").
// This process lets go of the module first: a child must not use its parent's connection.
std::vector<std::string> inReadOnlyChild(Block block, const std::string& dir,
                                         const std::function<std::vector<std::string>()>& body) {
    tc::closeModule();
    int fds[2];
    if (pipe(fds) != 0)
        return {"skip: no pipe"};
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::string why = block == Block::Mount         ? mountReadOnly(dir)
                          : block == Block::Permissions ? dropRoot()
                                                        : "";
        if (block == Block::Asked)
            setenv("TILLCORE_READ_ONLY", "1", 1);
        std::string text = why.empty() ? "ran\n" : "skip: " + why + "\n";
        if (why.empty())
            for (const std::string& line : body())
                text += line + "\n";
        ssize_t ignored = ::write(fds[1], text.data(), text.size());
        (void)ignored;
        _exit(0);
    }
    close(fds[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        text.append(buf, size_t(n));
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Holds the module open in a process of its own that has printed an X report since the file was
// last written: that report is in the -wal beside the file, whose -shm is there too.
class Holder {
public:
    Holder() {
        int ready[2];
        if (pipe(ready) != 0 || pipe(stop_) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            close(stop_[1]);
            char done = PrintXReport() == 0 ? 'y' : 'n';
            ssize_t ignored = ::write(ready[1], &done, 1);
            (void)ignored;
            ignored = ::read(stop_[0], &done, 1); // until the other end closes
            _exit(0);                             // the connection is left as a killed program leaves it
        }
        close(ready[1]);
        close(stop_[0]);
        char done = 'n';
        ok_ = ::read(ready[0], &done, 1) == 1 && done == 'y';
        close(ready[0]);
    }
    ~Holder() {
        close(stop_[1]);
        if (pid_ > 0)
            waitpid(pid_, nullptr, 0);
    }
    bool ok() const { return ok_; }

private:
    int stop_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool ok_ = false;
};

// The same lines; else the first that differ (cut short: the journal's lines are long).
::testing::AssertionResult sameLines(const std::vector<std::string>& got,
                                     const std::vector<std::string>& want) {
    for (size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
        std::string g = i < got.size() ? got[i] : "(none)", w = i < want.size() ? want[i] : "(none)";
        if (g != w)
            return ::testing::AssertionFailure()
                   << "line " << i << ": " << g.substr(0, 160) << "\n  wanted: " << w.substr(0, 160);
    }
    return ::testing::AssertionSuccess();
}

std::vector<std::string> section(const std::vector<std::string>& lines, const std::string& from,
                                 const std::string& to) {
    auto a = std::find(lines.begin(), lines.end(), from), b = std::find(lines.begin(), lines.end(), to);
    return a < b ? std::vector<std::string>(a + 1, b) : std::vector<std::string>{"missing " + from};
}

} // namespace

// A module memory that may be read but not written (a 444 file, a read-only folder with or without
// the -wal and -shm of a program using it, a read-only file system, TILLCORE_READ_ONLY): every
// reading call answers as before; every call that would change it answers 204 and changes nothing.
// The permissions are tried by a user who is not root (as root, by the user nobody).
TEST_F(MemoryTest, ReadOnlyModuleAnswersReadsAndRefusesChanges) {
    struct Case {
        const char* what;
        Block block;
        mode_t folder, file;
        bool fileOfChild; // the file belongs to the child's user: only its folder keeps it from writing
        bool inUse;       // another process holds the module open, its last report only in the -wal
    } cases[] = {
        {"file mode 444 in a folder anyone may write", Block::Permissions, 01777, 0444, false, false},
        {"writable file in a read-only folder", Block::Permissions, 0555, 0644, true, false},
        {"read-only folder of a module in use", Block::Permissions, 0555, 0444, false, true},
        {"read-only file system", Block::Mount, 0755, 0644, false, false},
        {"TILLCORE_READ_ONLY=1", Block::Asked, 0755, 0644, false, false},
    };
    std::string spare = dir_ + "/copies"; // where the backups go
    ASSERT_EQ(mkdir(spare.c_str(), 0777), 0);
    ASSERT_EQ(chmod(spare.c_str(), 01777), 0);
    ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string dir = dir_ + "/case" + std::to_string(++n), path = dir + "/module.sqlite";
        ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
        setenv("TILLCORE_DB", path.c_str(), 1);
        reopen();
        ASSERT_EQ(SetHeaderEx2(0x41, "READ ONLY SHOP", 0, "", 0, "", 0, "", 0, "", 0, ""), 0);
        ASSERT_EQ(BeginFiscalReceipt(), 0);
        ASSERT_EQ(PrintRecItemDepart("Bread", 1, 2.40, 0, "", 0), 0);
        ASSERT_EQ(pay(5), 0);
        ASSERT_EQ(PrintZReport(), 0);
        ASSERT_EQ(OpenCashDrawer(), 0);
        reopen(); // the module file alone: closing folded the log into it
        std::unique_ptr<Holder> holder;
        if (c.inUse) {
            holder = std::make_unique<Holder>();
            ASSERT_TRUE(holder->ok());
            ASSERT_GT(fileBytes(path + "-wal").size(), 0u);
        }
        std::vector<std::string> before = readings(spare);
        reopen();
        std::string bytes = fileBytes(path);
        ASSERT_EQ(chmod(path.c_str(), c.file), 0);
        if (c.fileOfChild && geteuid() == 0) {
            ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
        }
        ASSERT_EQ(chmod(dir.c_str(), c.folder), 0);

        std::vector<std::string> got = inReadOnlyChild(c.block, dir, [&] {
            std::vector<std::string> lines{"reads"};
            lines = concat(concat(lines, readings(spare)), {"writes"});
            lines = concat(concat(lines, writes(path)), {"reads again"});
            lines = concat(lines, readings(spare));
            char state[1024] = {};
            TillcoreModuleState(state, int(sizeof state));
            std::vector<std::string> f = fields(state);
            return concat(lines,
                          {"end", "read-only field: " + (f.size() > 12 ? f[12] : std::string("none"))});
        });
        holder.reset();
        chmod(dir.c_str(), 0755);
        chmod(path.c_str(), 0644);
        if (c.fileOfChild && geteuid() == 0) {
            ASSERT_EQ(chown(path.c_str(), 0, 0), 0);
        }
        ASSERT_FALSE(got.empty());
        if (got[0].rfind("skip: ", 0) == 0) {
            std::printf("[ SKIPPED  ] %s: %s\n", c.what, got[0].c_str() + 6);
            continue;
        }
        // The backups are named apart; what each answers (the copy's journal) is the same.
        EXPECT_TRUE(sameLines(section(got, "reads", "writes"), before));
        EXPECT_TRUE(sameLines(section(got, "reads again", "end"), before))
            << "a refused call changed the module";
        const std::string readOnly = " -> " + std::to_string(TILLCORE_MEMORY_READ_ONLY);
        for (const std::string& line : section(got, "writes", "reads again"))
            EXPECT_TRUE(line.size() > readOnly.size() &&
                        line.substr(line.size() - readOnly.size()) == readOnly)
                << line;
        EXPECT_EQ(got.back(), "read-only field: 1");
        EXPECT_TRUE(fileBytes(path) == bytes) << "the module file was written";
    }
}

// What cannot be read whole is not served: a -wal holding commits that the file lacks, where no
// -shm can be made to read it (200, not the file's older state), and a damaged file (201, as
// every damaged file answers).
TEST_F(MemoryTest, ReadOnlyModuleThatCannotBeReadWholeIsNotServed) {
    ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
    ASSERT_EQ(PrintXReport(), 0);
    reopen();
    // A program killed with the module open leaves its last commit in the -wal; the -shm is lost.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (SetHeaderEx2(0x41, "ONLY IN THE LOG", 0, "", 0, "", 0, "", 0, "", 0, "") == 0)
            raise(SIGKILL);
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GT(fileBytes(path_ + "-wal").size(), 0u);
    ASSERT_EQ(unlink((path_ + "-shm").c_str()), 0);
    std::string bytes = fileBytes(path_);
    const std::string cannotOpen = std::to_string(TILLCORE_MEMORY_CANNOT_OPEN),
                      damaged = std::to_string(TILLCORE_MEMORY_DAMAGED);
    auto calls = [] {
        char buf[1024];
        return std::vector<std::string>{std::to_string(GetFiscalInfo(10, buf)),
                                        std::to_string(GetFiscalInfo(TILLCORE_INFO_JOURNAL_INFO, buf)),
                                        std::to_string(SetVAT(0, 10))};
    };
    ASSERT_EQ(chmod(dir_.c_str(), 0555), 0);
    std::vector<std::string> got = inReadOnlyChild(Block::Permissions, dir_, calls);
    ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
    ASSERT_FALSE(got.empty());
    if (got[0] != "ran")
        GTEST_SKIP() << got[0];
    EXPECT_EQ(got, (std::vector<std::string>{"ran", cannotOpen, cannotOpen, cannotOpen}));
    EXPECT_TRUE(fileBytes(path_) == bytes) << "the module file was written";
    EXPECT_EQ(field(10, 2), "ONLY IN THE LOG") << "where the log can be read, its commit is there";

    reopen();
    { std::ofstream(path_, std::ios::trunc) << "not a module memory"; }
    ASSERT_EQ(chmod(path_.c_str(), 0444), 0);
    got = inReadOnlyChild(Block::Permissions, dir_, calls);
    ASSERT_EQ(chmod(path_.c_str(), 0644), 0);
    EXPECT_EQ(got, (std::vector<std::string>{"ran", damaged, damaged, damaged})) << "damaged stays damaged";
    EXPECT_EQ(fileBytes(path_), "not a module memory");
}

// A module read where nothing can be made beside it (opened immutable) that is written after all,
// by a user who may write there, is read again: the next reading call sees what was written.
TEST_F(MemoryTest, ModuleReadWhereNothingCanBeMadeIsReadAgainWhenWritten) {
    ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
    ASSERT_EQ(PrintXReport(), 0);
    reopen();
    if (geteuid() == 0) {
        ASSERT_EQ(chown(path_.c_str(), kNobody, kNobody), 0);
    }
    ASSERT_EQ(chmod(dir_.c_str(), 0555), 0);
    int read1[2], written[2], lengths[2];
    ASSERT_EQ(pipe(read1) | pipe(written) | pipe(lengths), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string why = dropRoot();
        char buf[256] = {}, go = 0;
        int first = why.empty() && GetFiscalInfo(910, buf) == 0 ? std::atoi(buf) : -1;
        ssize_t ignored = ::write(read1[1], "r", 1);
        ignored = ::read(written[0], &go, 1); // the other user has written
        int second = why.empty() && GetFiscalInfo(910, buf) == 0 ? std::atoi(buf) : -1;
        std::string text = std::to_string(first) + " " + std::to_string(second);
        ignored = ::write(lengths[1], text.data(), text.size());
        (void)ignored;
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(read1[0], &byte, 1), 1);
    ASSERT_EQ(chmod(dir_.c_str(), 0755), 0); // the module's owner writes (and keeps it open)
    ASSERT_EQ(PrintXReport(), 0);
    std::string now = field(910, 1);
    ASSERT_EQ(chmod(dir_.c_str(), 0555), 0);
    ASSERT_EQ(::write(written[1], "w", 1), 1);
    char text[64] = {};
    ASSERT_GT(::read(lengths[0], text, sizeof text - 1), 0);
    waitpid(child, nullptr, 0);
    ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
    int first = 0, second = 0;
    ASSERT_EQ(std::sscanf(text, "%d %d", &first, &second), 2) << text;
    ASSERT_GT(first, 0) << "the child could not read the module";
    EXPECT_EQ(std::to_string(second), now) << "the child still reads the module as it was";
    EXPECT_GT(second, first);
}
