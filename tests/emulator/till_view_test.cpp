// What a panel beside the till reads of the module through the extension functions: its state,
// the paper roll in rows with where documents end, the drawer, and the log of recent calls.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <fstream>
#include <functional>
#include <random>

#include "call_log_damage.h"
#include "calllog.h"
#include "hostile_calls.h"
#include "module_fixture.h"
#include "tillcore_module.h"

namespace {

struct Row {
    long long offset;
    int flags;
    std::string crc, text;
};

struct Call {
    unsigned long long number;
    std::string time, pid, program, function, arguments, result, micros, fault;
};

// Runs body in a child process that only observes the module; the child's exit status is the
// number of checks that failed in it (EXPECT in a child does not reach this process). This
// process lets go of the module first: a child must not use its parent's connection.
int inObserver(const std::function<int()>& body) {
    // Letting go of the module before the fork means the parent reopens it on its next call after
    // the child has exited; the child never touches the parent's connection.
    tc::closeModule();
    pid_t pid = fork();
    if (pid == 0) {
        TillcoreModuleObserveOnly();
        // _exit rather than exit skips the atexit handlers and static destructors the child
        // inherited, so the child tears down nothing it shares with the parent; the count becomes
        // the exit status, which holds only 0 to 255.
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child that ended on a signal counts as 100 failures, so a crash in the observer still
    // fails the caller's EXPECT_EQ(…, 0).
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

off_t fileSize(const std::string& path) {
    struct stat st {};
    // Answers -1 when stat fails, so a file that was removed counts as changed just as a file that
    // grew does.
    return ::stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

} // namespace

class TillViewTest : public ModuleTest {
protected:
    using Fields = std::vector<std::string>;

    // The answer is split into fields. The tests below read index 0 as the mode, 1 as the document
    // state, 2 as the total, 3 and 4 as date and time, 5 and 6 as the two display lines, 7 as the
    // drawer, 8 and 9 as journal length and CRC, 10 as line width, and 12 as whether the module
    // memory can be written.
    static Fields state() {
        char buf[1024] = {};
        EXPECT_EQ(TillcoreModuleState(buf, int(sizeof buf)), 0);
        return fields(buf);
    }

    static std::vector<Row> rows(long long from, int room = 1 << 20, int* rc = nullptr) {
        // One byte more than the room is allocated and value-initialised to zero, so the answer
        // stays terminated even if the module fills every byte of the room.
        std::vector<char> buf(size_t(room) + 1);
        int result = TillcoreModuleJournalRows(from, buf.data(), room);
        // With rc given, the caller checks the result itself, as the room and offset cases do;
        // otherwise anything but 0 fails here.
        if (rc)
            *rc = result;
        else
            EXPECT_EQ(result, 0) << "from " << from;
        Fields f = fields(buf.data());
        EXPECT_EQ(f.size() % 4, 0u);
        std::vector<Row> out;
        // Fields are taken four at a time; a trailing incomplete group is dropped after the modulo
        // check has already flagged it.
        for (size_t i = 0; i + 3 < f.size(); i += 4)
            out.push_back({std::stoll(f[i]), std::stoi(f[i + 1]), f[i + 2], f[i + 3]});
        return out;
    }

    static std::vector<Call> calls(unsigned long long after, int room = 1 << 20, int* rc = nullptr) {
        // Same framing as rows(): room plus a zero byte, and rc is either handed back or expected
        // to be 0.
        std::vector<char> buf(size_t(room) + 1);
        int result = TillcoreModuleCalls(after, buf.data(), room);
        if (rc)
            *rc = result;
        else
            EXPECT_EQ(result, 0);
        Fields f = fields(buf.data());
        EXPECT_EQ(f.size() % 9, 0u);
        std::vector<Call> out;
        // Nine fields per call in Call's order; i + 8 < size keeps a short trailing group out of
        // the result.
        for (size_t i = 0; i + 8 < f.size(); i += 9)
            out.push_back({std::stoull(f[i]), f[i + 1], f[i + 2], f[i + 3], f[i + 4], f[i + 5], f[i + 6],
                           f[i + 7], f[i + 8]});
        return out;
    }

    // TillcoreModuleCallLog's answer.
    static Fields callLog() {
        char buf[4096] = {};
        EXPECT_EQ(TillcoreModuleCallLog(buf, int(sizeof buf)), 0);
        // As the damage test reads it: index 0 says "sound", 2 is the newest call's number, 4 is 1
        // when a fresh log replaced a damaged one, 5 is a 23-character time, 6 says what happened
        // to the old log, and 8 is the log's path.
        return fields(buf);
    }

    static unsigned long long newestCall() {
        // Reads the whole log from number 0; an empty log answers 0, the number before any call.
        auto all = calls(0);
        return all.empty() ? 0 : all.back().number;
    }
};

TEST_F(TillViewTest, StateShowsDocumentTotalDisplayAndDrawer) {
    Fields fresh = state();
    ASSERT_EQ(fresh.size(), 13u);
    EXPECT_EQ(fresh[0], "TRAINING");
    EXPECT_EQ(fresh[1], "READY");
    EXPECT_EQ(fresh[2], "0.00");
    EXPECT_EQ(fresh[3], field(5, 1)) << "module date";
    // The module time has six characters and its first four match field 6 of the fiscal info, so
    // seconds are appended.
    EXPECT_EQ(fresh[4].substr(0, 4), field(6, 1)) << "module time, with seconds";
    EXPECT_EQ(fresh[4].size(), 6u);
    EXPECT_EQ(fresh[7], "0") << "the drawer starts closed";
    EXPECT_EQ(fresh[10], "40") << "line width";
    EXPECT_EQ(fresh[12], "0") << "the module memory can be written";

    ASSERT_EQ(CustomerDisplay(0, "Milk 1.25", "Total 2.50"), 0);
    ASSERT_EQ(OpenCashDrawer(), 0);
    ASSERT_EQ(BeginFiscalReceipt(), 0);
    ASSERT_EQ(PrintRecItemDepart("Milk", 2, 1.25, 0, "", 0), 0);
    Fields open = state();
    EXPECT_EQ(open[1], "FISCAL RECEIPT");
    EXPECT_EQ(open[2], "2.50");
    EXPECT_EQ(open[5], "Milk 1.25");
    EXPECT_EQ(open[6], "Total 2.50");
    EXPECT_EQ(open[7], "1") << "OpenCashDrawer opened it";
    // Fiscal info 910 gives the journal's length and CRC, which state fields 8 and 9 must repeat.
    Fields journal = info(910);
    EXPECT_EQ(open[8], journal[0]);
    EXPECT_EQ(open[9], journal[1]);

    // Reopening reads the drawer back from the module memory rather than resetting it to closed.
    reopen();
    EXPECT_EQ(state()[7], "1") << "the drawer stays open in the module memory";
    ASSERT_EQ(TillcoreModuleCloseDrawer(), 0);
    EXPECT_EQ(state()[7], "0");
    EXPECT_EQ(state()[1], "FISCAL RECEIPT") << "closing the drawer touched nothing else";
}

TEST_F(TillViewTest, JournalRowsSayWhereEachDocumentEnds) {
    ASSERT_EQ(BeginFiscalReceipt(), 0);
    ASSERT_EQ(PrintRecItemDepart("Milk", 1, 1.25, 0, "", 0), 0);
    ASSERT_EQ(pay(5), 0);
    ASSERT_EQ(BeginNonFiscalReceipt(), 0);
    ASSERT_EQ(PrintNonFiscalLine("", 0x41), 0) << "an empty line inside a document does not end it";
    ASSERT_EQ(PrintNonFiscalLine("after the gap", 0x41), 0);
    ASSERT_EQ(EndNonFiscalReceipt(), 0);
    ASSERT_EQ(PrintXReport(), 0);
    char date[64] = {};
    ASSERT_EQ(GetFiscalInfo(5, date), 0);
    // Only the first eight characters of info 5 (the date) are passed on to Fiscalization.
    date[8] = '\0';
    ASSERT_EQ(PrintZReport(), 0);
    ASSERT_EQ(Fiscalization(date), 0);
    ASSERT_EQ(PrintXReport(), 0);

    std::vector<Row> all = rows(0);
    std::string text;
    // Starts with one empty document; each row with bit 1 set closes the current one and opens the
    // next, so the empty document left after the last ending row is popped below. Six ending rows
    // leave seven strings, and popping the last leaves six.
    std::vector<std::string> documents(1);
    std::vector<int> training;
    for (const Row& r : all) {
        // Each row's offset must equal the length of all text before it, so rows neither overlap
        // nor leave gaps.
        EXPECT_EQ(r.offset, (long long)text.size()) << "rows follow one another";
        text += r.text;
        documents.back() += r.text;
        ASSERT_GE(r.flags, 0);
        if (r.flags & 1) {
            training.push_back(r.flags & 2);
            documents.emplace_back();
        }
    }
    documents.pop_back();
    ASSERT_EQ(documents.size(), 6u) << "receipt, non-fiscal document, X, Z, fiscalization, X";
    EXPECT_NE(documents[0].find("RECEIPT 1"), std::string::npos);
    EXPECT_NE(documents[0].find("Milk"), std::string::npos);
    EXPECT_NE(documents[1].find("after the gap"), std::string::npos);
    EXPECT_NE(documents[2].find("X REPORT"), std::string::npos);
    // Bit 2 is kept as 2 or 0; the four documents before the fiscalization carry it and the two
    // from the fiscalization on do not.
    EXPECT_EQ(training, (std::vector<int>{2, 2, 2, 2, 0, 0})) << "fiscal from the fiscalization on";

    Fields journal = info(910);
    EXPECT_EQ(std::to_string(text.size()), journal[0]);
    // The journal's CRC equals the last row's, so a reader can check the whole roll against info
    // 910 from the final row alone.
    EXPECT_EQ(all.back().crc, journal[1]) << "the last row's CRC is the journal's";
}

TEST_F(TillViewTest, JournalRowsFromAnyOffsetAndRoom) {
    ASSERT_EQ(PrintXReport(), 0);
    ASSERT_EQ(PrintXReport(), 0);
    ASSERT_EQ(PrintXReport(), 0);
    std::vector<Row> all = rows(0);
    ASSERT_EQ(all.size(), 3u);
    // The roll's length is where the third row ends, which is the offset that answers no rows and
    // no error.
    long long length = all[2].offset + (long long)all[2].text.size();
    // Five bytes into row 2: the answer must start at that row's own offset, not at the byte asked
    // for.
    const long long middle = all[1].offset + 5;
    struct Case {
        const char* what;
        long long from;
        int room;
        int rc;
        size_t count;    // rows answered
        long long first; // offset of the first one
    } cases[] = {
        {"from the start", 0, 1 << 20, 0, 3, 0},
        {"from inside row 2: the whole row", middle, 1 << 20, 0, 2, all[1].offset},
        {"from a row's start", all[2].offset, 1 << 20, 0, 1, all[2].offset},
        {"from the end: nothing", length, 1 << 20, 0, 0, 0},
        {"past the end", length + 1, 1 << 20, 2, 0, 0},
        {"before the start", -1, 1 << 20, 2, 0, 0},
        {"room for one row only", 0, int(all[0].text.size()) + 40, 0, 1, 0},
        {"room for no row", 0, 20, 163, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int rc = -1;
        std::vector<Row> got = rows(c.from, c.room, &rc);
        EXPECT_EQ(rc, c.rc);
        ASSERT_EQ(got.size(), c.count);
        if (c.count > 0) {
            EXPECT_EQ(got[0].offset, c.first);
        }
    }
}

// A file written before the rows carried flags gets the column on open; its old rows say -1.
TEST_F(TillViewTest, OlderFilesRowsHaveUnknownFlagsAndNewRowsHaveThem) {
    ASSERT_EQ(PrintXReport(), 0);
    reopen();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    // The column is dropped from a second connection, so the module's next call meets a journal
    // table without flags. The row written before the drop must then read -1, and the new X report
    // must read 3 (ends a document, training).
    ASSERT_EQ(sqlite3_exec(db, "ALTER TABLE journal DROP COLUMN flags", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    ASSERT_EQ(PrintXReport(), 0) << "the older file is used as before";
    std::vector<Row> all = rows(0);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].flags, -1);
    EXPECT_EQ(all[1].flags, 3);
}

TEST_F(TillViewTest, CallLogRecordsEveryCallWithItsResult) {
    ASSERT_EQ(SetVAT(1, 21.5), 0);
    // pay() is logged under EndFiscalReceiptCurrEx, and a refused call is logged with its result,
    // 10 here.
    ASSERT_EQ(pay(1), 10) << "no receipt open";
    char buf[64];
    ASSERT_EQ(GetFiscalInfo(0, buf), 0);
    std::vector<Call> log = calls(0);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].function, "SetVAT");
    EXPECT_EQ(log[0].arguments, "1, 21.5");
    EXPECT_EQ(log[0].result, "0");
    EXPECT_EQ(log[1].function, "EndFiscalReceiptCurrEx");
    EXPECT_EQ(log[1].result, "10");
    EXPECT_EQ(log[2].arguments, "0, out") << "an answer buffer is shown as out";
    EXPECT_EQ(log[2].pid, std::to_string(getpid()));
    EXPECT_EQ(log[2].program, "emulator_tests");
    // Times are 23 characters long. Consecutive calls have consecutive numbers.
    EXPECT_EQ(log[2].time.size(), 23u) << log[2].time;
    EXPECT_EQ(log[1].number + 1, log[2].number);

    ASSERT_EQ(PrintXReport(), 0);
    std::vector<Call> next = calls(log.back().number);
    ASSERT_EQ(next.size(), 1u) << "only the calls after the number asked";
    EXPECT_EQ(next[0].function, "PrintXReport");
    EXPECT_EQ(calls(next[0].number).size(), 0u);
    // ~0ull lies past any number the log can hold, so it must answer nothing, not wrap around to
    // the start.
    EXPECT_EQ(calls(~0ull).size(), 0u) << "a number past every call";

    int rc = 0;
    // Ten bytes fit no call, so the answer is 163 with nothing in it; ninety bytes fit the first
    // call but not the second, and that is still 0.
    EXPECT_EQ(calls(0, 10, &rc).size(), 0u);
    EXPECT_EQ(rc, 163) << "no call fits in 10 bytes";
    EXPECT_EQ(calls(0, 90, &rc).size(), 1u) << "whole calls only";
    EXPECT_EQ(rc, 0);
}

TEST_F(TillViewTest, CallLogKeepsTheNewestCallsWhenItGoesRound) {
    char buf[64];
    for (int i = 0; i < 1100; ++i)
        ASSERT_EQ(GetFiscalInfo(0, buf), 0);
    std::vector<Call> log = calls(0);
    // The ring holds 1024 calls; after 1100 calls the oldest kept is 1100 − 1024 + 1 = 77, and
    // numbers keep rising across the wrap.
    ASSERT_EQ(log.size(), 1024u);
    EXPECT_EQ(log.front().number, 77u);
    EXPECT_EQ(log.back().number, 1100u);
    for (size_t i = 1; i < log.size(); ++i)
        ASSERT_EQ(log[i].number, log[i - 1].number + 1);
}

TEST_F(TillViewTest, ResultCodesHaveTheirMeaning) {
    const std::pair<int, const char*> known[] = {
        {0, "success"},
        {15, "payment short of the total"},
        {40, "paper out"},
        {163, "the answer does not fit in the room given"},
        {201, "module memory file damaged or not a module memory; left untouched"},
    };
    char buf[256];
    for (auto [code, text] : known) {
        ASSERT_EQ(TillcoreModuleResultText(code, buf, int(sizeof buf)), 0) << code;
        EXPECT_STREQ(buf, text);
    }
    // An unknown code answers 2. A text longer than the room, here "payment short of the total" in
    // 5 bytes, answers 163 rather than a cut text.
    EXPECT_EQ(TillcoreModuleResultText(9999, buf, int(sizeof buf)), 2);
    EXPECT_EQ(TillcoreModuleResultText(15, buf, 5), 163);
}

TEST_F(TillViewTest, ModuleInMemoryHasNoCallLog) {
    setenv("TILLCORE_DB", ":memory:", 1);
    reopen();
    ASSERT_EQ(PrintXReport(), 0);
    char buf[256];
    EXPECT_EQ(TillcoreModuleCalls(0, buf, int(sizeof buf)), 200);
    // A module held in memory keeps no call log: TillcoreModuleCalls answers 200 and no
    // ":memory:-calls" file appears in the working folder.
    EXPECT_NE(access(":memory:-calls", F_OK), 0);
}

TEST_F(TillViewTest, ObserverMakesNoModuleAndItsCallsAreNotLogged) {
    EXPECT_EQ(inObserver([&] {
                  char buf[1024];
                  // Each true comparison adds one to the child's failure count: state must answer
                  // 200 for a missing module, and the file must still be missing.
                  return (TillcoreModuleState(buf, int(sizeof buf)) != 200) +
                         (access(path_.c_str(), F_OK) == 0);
              }),
              0)
        << "a missing file stays missing";
    std::ofstream(path_).close();
    EXPECT_EQ(inObserver([&] {
                  char buf[1024];
                  // An empty file is not taken as a module either; state answers 200 and the file
                  // keeps size 0.
                  return (TillcoreModuleState(buf, int(sizeof buf)) != 200) + (fileSize(path_) != 0);
              }),
              0)
        << "an empty file stays empty";
    ASSERT_EQ(unlink(path_.c_str()), 0);

    // The parent opens the drawer and notes the newest call number before the observer runs.
    ASSERT_EQ(OpenCashDrawer(), 0);
    unsigned long long before = newestCall();
    EXPECT_EQ(inObserver([&] {
                  char buf[1024];
                  int failed = TillcoreModuleState(buf, int(sizeof buf)) != 0;
                  failed += GetFiscalInfo(0, buf) != 0;
                  // The observer may still close the drawer: the parent sees field 7 go back to
                  // "0", while the log's newest number stays where it was.
                  failed += TillcoreModuleCloseDrawer() != 0;
                  return failed;
              }),
              0);
    EXPECT_EQ(newestCall(), before) << "the observer's calls stay out of the log";
    EXPECT_EQ(state()[7], "0") << "the observer closed the drawer";
}

TEST_F(TillViewTest, ReopenTakesTheFileNowAtTheModulePath) {
    ASSERT_EQ(PrintXReport(), 0);
    std::string first = state()[8];
    setenv("TILLCORE_DB", (dir_ + "/other.sqlite").c_str(), 1);
    // Changing TILLCORE_DB alone does not move the open module; only TillcoreModuleReopen takes
    // the new path, where a fresh module has journal length "0".
    EXPECT_EQ(state()[8], first) << "the open module is kept until let go";
    TillcoreModuleReopen();
    EXPECT_EQ(state()[8], "0") << "a fresh module in the other file";
}

namespace {

using call_log_damage::randomBytes;
using call_log_damage::writeAt;

struct LogDamage {
    const char* what;
    void (*apply)(const std::string& log);
    // restart is matched as a prefix of the fresh log's field 6, so "cut short to " covers
    // whatever half the file size comes to.
    const char* restart; // what the fresh log says happened to the one before; null: the log stays
};

const LogDamage kLogDamages[] = {
    {"cut to 0 bytes", [](const std::string& log) { ASSERT_EQ(::truncate(log.c_str(), 0), 0); },
     "cut to 0 bytes"},
    {"cut to 5 bytes", [](const std::string& log) { ASSERT_EQ(::truncate(log.c_str(), 5), 0); },
     "cut short to 5 bytes"},
    {"cut to half",
     [](const std::string& log) { ASSERT_EQ(::truncate(log.c_str(), off_t(tc::CallLog::kFileSize / 2)), 0); },
     "cut short to "},
    {"grown", [](const std::string& log) { ASSERT_EQ(::truncate(log.c_str(), 4 << 20), 0); }, nullptr},
    {"every counter at its maximum", call_log_damage::countersAtMaximum,
     "overwritten (its count of calls past any real one)"},
    {"random bytes", call_log_damage::overwrittenAtRandom, "overwritten (not a call log)"},
    {"replaced by random bytes",
     [](const std::string& log) {
         // The random bytes are written to a sibling and renamed over the log, so another file
         // takes the path while the one the module mapped is left as it was.
         std::ofstream(log + ".new", std::ios::binary) << randomBytes(70000);
         ASSERT_EQ(::rename((log + ".new").c_str(), log.c_str()), 0);
     },
     "replaced by a file that is not a call log"},
    {"removed", [](const std::string& log) { ASSERT_EQ(::unlink(log.c_str()), 0); }, "removed"},
    {"field separators in every text of every call",
     [](const std::string& log) {
         // Each slot's texts follow its number, time, duration, result and process id; its function
         // name (at 64 bytes into the texts) is kept, so the call still makes sense.
         for (size_t i = 0; i < tc::CallLog::kSlots; ++i) {
             // Bytes 0 to 62 and 96 to 294 of each slot's texts become separators, and bytes 63 to
             // 95 are left as they were, which keeps the function name at byte 64.
             off_t texts = off_t(tc::CallLog::kHeaderSize + i * tc::CallLog::kSlotSize + 36);
             writeAt(log, texts, std::string(63, TILLCORE_FS));
             writeAt(log, texts + 96, std::string(199, TILLCORE_FS));
         }
     },
     nullptr},
};

} // namespace

// Whatever happens to the call log's file while programs have it mapped, their calls answer as before,
// readers read what makes sense of it in answers that frame their calls, and the calls made afterwards
// are in the log again: in a fresh one when the old one is no longer a log, which says what happened.
TEST_F(TillViewTest, CallLogSurvivesItsFileBeingDamagedWhileMapped) {
    int n = 0;
    for (const LogDamage& d : kLogDamages) {
        SCOPED_TRACE(d.what);
        // Each damage gets its own module and log, so one damage never meets the wreckage of
        // another.
        std::string module = dir_ + "/module" + std::to_string(++n) + ".sqlite", log = module + "-calls";
        setenv("TILLCORE_DB", module.c_str(), 1);
        reopen();
        char buf[256];
        // 1100 calls wrap the 1024-slot ring, so the damage lands on a log whose every slot holds
        // a call.
        for (int i = 0; i < 1100; ++i) // the ring goes round
            ASSERT_EQ(GetFiscalInfo(i % 10, buf), 0);
        ASSERT_EQ(callLog()[0], "sound");

        d.apply(log);
        std::vector<char> answer(1 << 20);
        // Reads from the start and from the middle must both answer 0 and frame their calls,
        // whatever the damage left.
        for (unsigned long long after : {0ull, 500ull}) {
            int rc = TillcoreModuleCalls(after, answer.data(), int(answer.size()));
            ASSERT_EQ(rc, 0);
            EXPECT_EQ(hostile::callsAnswerFault(answer.data(), after), "");
        }

        ASSERT_EQ(SetVAT(2, 7.5), 0) << "the program's calls answer as before";
        // field() reads fiscal info, so it logs a GetFiscalInfo after the SetVAT; these two are
        // the last calls checked below.
        EXPECT_EQ(field(42, 2), "7.50");
        Fields state = callLog();
        ASSERT_EQ(state.size(), 9u);
        EXPECT_EQ(state[0], "sound");
        EXPECT_EQ(state[8], log);
        unsigned long long newest = std::stoull(state[2]);
        std::vector<Call> last = calls(newest - 2);
        ASSERT_EQ(last.size(), 2u);
        EXPECT_EQ(last[0].function, "SetVAT");
        EXPECT_EQ(last[1].function, "GetFiscalInfo");
        if (d.restart) {
            EXPECT_EQ(state[4], "1") << "a fresh log took its place";
            EXPECT_EQ(state[6].rfind(d.restart, 0), 0u) << state[6];
            EXPECT_EQ(state[5].size(), 23u) << state[5];
            // In a fresh log the only calls are the SetVAT and that read, numbered 1 and 2.
            EXPECT_EQ(newest, 2u) << "the fresh log starts with the calls made since";
        } else {
            EXPECT_EQ(state[4], "0");
            // 1100 reads, plus SetVAT, plus the read in field() make 1102: neither the damage nor
            // the TillcoreModuleCalls reads added a number.
            EXPECT_EQ(newest, 1102u) << "the log goes on";
        }
    }
}

// Control bytes of a program's text arguments, and any written into the log's file, are answered
// escaped: they can split no answer into other calls.
TEST_F(TillViewTest, CallLogEscapesControlBytesOfArgumentsAndOfTheFile) {
    char buf[256];
    ASSERT_EQ(GetFiscalInfo(0, buf), 0);
    // SetHeaderEx2 refuses these arguments with 4 but is logged all the same, control byte
    // included.
    ASSERT_EQ(SetHeaderEx2(0x41,
                           "A\x1c"
                           "B\\",
                           0, "", 0, "", 0, "", 0, "", 0, ""),
              4);
    std::vector<Call> log = calls(0);
    ASSERT_EQ(log.size(), 2u);
    // 0x41 shows as 65, the 0x1C byte as \x1C, and the backslash is doubled, so no argument byte
    // can pass for a separator.
    EXPECT_EQ(log[1].arguments, "65, \"A\\x1CB\\\\\", 0, \"\", 0, \"\", 0, \"\", 0, \"\", 0, \"\"");

    // Field separators and line feeds written into the file itself, where the program's name lies.
    writeAt(path_ + "-calls", off_t(tc::CallLog::kHeaderSize + 36), "\x1c\x1c\n\x1c");
    std::vector<char> answer(1 << 16);
    ASSERT_EQ(TillcoreModuleCalls(0, answer.data(), int(answer.size())), 0);
    EXPECT_EQ(hostile::callsAnswerFault(answer.data(), 0), "");
    log = calls(0);
    ASSERT_EQ(log.size(), 2u);
    // The four bytes written over the start of "emulator_tests" come back escaped, followed by the
    // untouched "ator_tests".
    EXPECT_EQ(log[0].program, "\\x1C\\x1C\\x0A\\x1Cator_tests");
    EXPECT_EQ(log[0].function, "GetFiscalInfo");
}

// The process that makes a fresh log in a damaged one's place says so on standard error, once, when
// it traces its calls (TILLCORE_TRACE); without it, it says nothing.
TEST_F(TillViewTest, DamagedCallLogIsReportedOnceWhereCallsAreTraced) {
    std::string err = dir_ + "/stderr.txt", log = path_ + "-calls";
    for (bool traced : {false, true}) {
        SCOPED_TRACE(traced ? "traced" : "not traced");
        ASSERT_EQ(PrintXReport(), 0);
        // Cutting the log to 0 bytes each round makes the next call replace it, once with tracing
        // off and once with it on.
        ASSERT_EQ(::truncate(log.c_str(), 0), 0);
        // Flushing before fd 2 moves keeps earlier buffered output out of the captured file; the
        // flush after the calls keeps theirs in it.
        fflush(stderr);
        int saved = dup(2);
        int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 2);
        ::close(fd);
        if (traced)
            setenv("TILLCORE_TRACE", (dir_ + "/trace.log").c_str(), 1);
        char buf[256];
        // Three calls, but the expected text holds the report only once: replacing the log is said
        // once, not on every call.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(GetFiscalInfo(0, buf), 0);
        unsetenv("TILLCORE_TRACE");
        fflush(stderr);
        // Standard error is put back before the file is read, so a failing EXPECT is reported on
        // the real stream.
        dup2(saved, 2);
        ::close(saved);
        std::stringstream said;
        said << std::ifstream(err).rdbuf();
        EXPECT_EQ(said.str(), traced ? "tillcore: the call log " + log +
                                           " was cut to 0 bytes; a fresh log takes its place\n"
                                     : "");
    }
}
