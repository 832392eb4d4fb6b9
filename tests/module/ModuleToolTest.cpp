// tillmate-module as a user runs it: a separate process on the module memory that this test
// process holds open through libtillcore.so.1, as a console or a till program would.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "call_log_damage.h"
#include "tillcore.h"
#include "tillcore_module.h"

namespace {

// Collects one finished run of a program. status keeps -1 unless the program exited normally, so a
// run killed by a signal never matches an expected exit code; out and err are whatever the program
// wrote to its standard output and error.
struct Result {
    int status = -1;
    std::string out, err;
    long maxRssKb = 0; // the tool's peak memory
};

// Reads the whole file as bytes. A file that cannot be opened gives an empty string, because
// nothing is inserted into the stream.
std::string ReadFile(const std::string& path) {
    std::stringstream s;
    s << std::ifstream(path, std::ios::binary).rdbuf();
    return s.str();
}

// In a child process: becomes the program (status 127 when it cannot be run).
[[noreturn]] void Exec(const char* program, const std::vector<std::string>& args) {
    // argv[0] is the program path itself. The const_casts only meet execv's signature; the strings
    // in args live until execv replaces the process or _exit ends it.
    std::vector<char*> argv{const_cast<char*>(program)};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // execv does not search PATH, so program must be a path to the file.
    execv(argv[0], argv.data());
    // Reached only when execv failed. _exit rather than exit keeps the forked copy from running
    // this process's atexit handlers and flushing stdio buffers it inherited.
    _exit(127);
}

// Runs a program with args (and stdin from /dev/null), waits for it, and collects its output. As
// another user: one that is not root (permissions do not bind root), the user nobody when this
// test runs as root; status 126 when it cannot become that user.
Result RunProgram(const char* program, const std::vector<std::string>& args, const std::string& dir,
                  bool asAnotherUser = false) {
    // Each run writes its output to out.txt and err.txt in dir and truncates them first, so runs
    // that share a dir must follow one another. The Result holds copies read after the wait.
    std::string out = dir + "/out.txt", err = dir + "/err.txt";
    pid_t pid = fork();
    if (pid == 0) {
        int in = open("/dev/null", O_RDONLY);
        int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The program's standard input, output and error become /dev/null and the two files. Its
        // output therefore never mixes with the test's own.
        dup2(in, 0);
        dup2(o, 1);
        dup2(e, 2);
        // The uid and gid the child takes on when it must not be root.
        constexpr uid_t nobody = 65534;
        // Only root switches user; any other user is already bound by file permissions. The order
        // matters: supplementary groups and gid go first, because after setresuid drops root the
        // process may no longer change them.
        if (asAnotherUser && geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setresgid(nobody, nobody, nobody) != 0 ||
             setresuid(nobody, nobody, nobody) != 0))
            _exit(126);
        Exec(program, args);
    }
    Result r;
    int status = 0;
    // wait4 reports the child's resource use. On Linux ru_maxrss is its peak resident memory in
    // kilobytes, which the journal test compares between runs.
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.maxRssKb = usage.ru_maxrss;
    r.out = ReadFile(out);
    r.err = ReadFile(err);
    return r;
}

// The tool as another user can run it: the build tree may lie where only its owner may look (a
// clone in a folder of mktemp -d), so the tool and the library beside it are copied into dir,
// which the test makes readable to all; the copy finds the library beside itself ($ORIGIN).
std::string ToolForAnotherUser(const std::string& dir) {
    namespace fs = std::filesystem;
    // TILLMATE_MODULE_TOOL is the path to the built tool; its copies go into the tool folder under
    // dir, which TearDown removes with the rest.
    fs::path tool(TILLMATE_MODULE_TOOL), copies = fs::path(dir) / "tool";
    fs::create_directories(copies);
    // rwx for the owner and r-x for group and others, so the user nobody can enter the folder and
    // run the copy.
    fs::permissions(copies, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    // The tool and libtillcore.so.1 are copied from the same folder. Overwriting lets one test
    // make the copies more than once.
    for (const fs::path& file : {tool, tool.parent_path() / "libtillcore.so.1"})
        fs::copy_file(file, copies / file.filename(), fs::copy_options::overwrite_existing);
    return (copies / tool.filename()).string();
}

// Only root needs the copied tool, because only root switches user in RunProgram. Any other user
// runs the build-tree tool as itself, where permissions already bind.
Result RunTool(const std::vector<std::string>& args, const std::string& dir, bool asAnotherUser = false) {
    if (asAnotherUser && geteuid() == 0)
        return RunProgram(ToolForAnotherUser(dir).c_str(), args, dir, true);
    return RunProgram(TILLMATE_MODULE_TOOL, args, dir, asAnotherUser);
}

// Sells one item at price and pays exactly price. It stops at the first nonzero code and returns
// it: if BeginFiscalReceipt answered 5, the other two calls would not be made and 5 would come
// back. It returns 0 only when all three calls succeeded.
int SellAndPay(const char* name, double price) {
    int rc = BeginFiscalReceipt();
    rc = rc ? rc : PrintRecItemDepart(name, 1, price, 0, "", 0);
    return rc ? rc : EndFiscalReceiptCurrEx(price, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

// Splits the answer to GetFiscalInfo(code) at TILLCORE_FS. A field is kept only when a separator
// follows it, so "a<FS>b<FS>" gives {"a","b"}, while text after the last separator is dropped. A
// refused code is recorded as a failure, and the zeroed buffer then gives no fields.
std::vector<std::string> Fields(int code) {
    char buf[512] = {};
    EXPECT_EQ(GetFiscalInfo(code, buf), 0);
    std::vector<std::string> out;
    std::string cur;
    for (const char* p = buf; *p; ++p)
        if (*p == TILLCORE_FS)
            out.push_back(cur), cur.clear();
        else
            cur += *p;
    return out;
}

} // namespace

// Each step runs in order on the same module; out and err must contain each of their texts.
struct Step {
    // The tool's arguments, without --db, which Tool adds.
    std::vector<std::string> args;
    // The exit code the step must end with. When it is not 0, Check also requires empty standard
    // output.
    int status;
    std::vector<std::string> out, err;
};

// One module file per test; this process opens it first and keeps it open.
class ModuleToolTest : public ::testing::Test {
protected:
    // mkdtemp replaces the XXXXXX in tmpl and creates the folder with mode 0700.
    void SetUp() override {
        char tmpl[] = "/tmp/tillmate-module-test-XXXXXX";
        dir_ = mkdtemp(tmpl);
        path_ = dir_ + "/module.sqlite";
        // The library reads TILLCORE_DB when it first opens the module; each test runs in a
        // process of its own (gtest_discover_tests), so this is the file for the whole test.
        setenv("TILLCORE_DB", path_.c_str(), 1);
        // Every test starts from one sold receipt of 3 and one Z report. That is why steps expect
        // "Z reports 1", "Cash EUR 3.00" and "RECEIPT 1". These calls also open the module in this
        // process before any tool runs.
        ASSERT_EQ(SellAndPay("Bread", 3), 0);
        ASSERT_EQ(PrintZReport(), 0);
    }
    // Removes the folder with everything the test and the tool left in it. The single quotes keep
    // the shell from splitting the mkdtemp path.
    void TearDown() override {
        std::string cmd = "rm -rf '" + dir_ + "'";
        if (std::system(cmd.c_str()) != 0)
            ADD_FAILURE() << "cleanup failed";
    }
    // Points the tool at this test's module explicitly and runs it as this user.
    Result Tool(std::vector<std::string> args) {
        args.insert(args.begin(), {"--db", path_});
        return RunTool(args, dir_);
    }
    // Runs the steps in order.
    template <size_t N> void Check(const Step (&steps)[N]) {
        for (const Step& s : steps) {
            // The arguments joined into one line, so a failing step can be told apart in the
            // trace.
            std::string line;
            for (const std::string& a : s.args)
                line += a + " ";
            SCOPED_TRACE(line);
            Result r = Tool(s.args);
            EXPECT_EQ(r.status, s.status) << r.err;
            for (const std::string& want : s.out)
                EXPECT_NE(r.out.find(want), std::string::npos) << "missing: " << want << "\nin:\n" << r.out;
            for (const std::string& want : s.err)
                EXPECT_NE(r.err.find(want), std::string::npos) << "missing: " << want << "\nin:\n" << r.err;
            // A refused command must say why on standard error only. Nothing may appear on
            // standard output that a script could take for a result.
            if (s.status != 0) {
                EXPECT_EQ(r.out, "") << "a refused command printed a result";
            }
        }
    }
    // dir_ is the test's temporary folder; path_ is the module file inside it, which TILLCORE_DB
    // also names.
    std::string dir_, path_;
};

TEST_F(ModuleToolTest, CommandsAnswerInTextAndJson) {
    // The order matters. The fault steps change what the later status steps show (mask 01, printer
    // status 8 32 0 96), and the clears undo them. The final status step shows that none of the
    // refused commands (exit 2) changed the Z count or left a fault in force.
    const Step steps[] = {
        {{"status"},
         0,
         {"Mode            training\n", "Document        none\n", "Z reports       1\n",
          "Cash            EUR 3.00\n", "Hardware        mask 00, status bytes 00 00 00\n",
          "Printer status  0 0 0 0\n", "Faults          none\n"},
         {}},
        {{"--json", "status"},
         0,
         {"\"mode\":\"training\"", "\"document\":\"none\"", "\"z_reports\":1,",
          "\"cash\":[{\"currency\":\"EUR\",\"amount\":3.00}]", "\"hardware_mask\":0,",
          "\"printer_status\":[0,0,0,0]", "\"faults\":[]}\n"},
         {}},
        {{"records"}, 0, {"Grand total\n", "     1  ", "            3.00              3.00  training\n"}, {}},
        {{"--json", "records"},
         0,
         {"[{\"number\":1,", "\"training\":true,", "\"sales\":300,", "\"receipts\":1,"},
         {}},
        {{"journal"}, 0, {"RECEIPT 1\n", "Bread\n", "Z REPORT 1\n"}, {}},
        {{"--json", "journal", "--from", "0"}, 0, {"{\"from\":0,\"length\":", "RECEIPT 1\\n"}, {}},
        {{"fault", "set", "paper-out"}, 0, {"faults in force: paper-out\n"}, {}},
        {{"fault", "set", "fail", "SetVAT", "23", "once"},
         0,
         {"faults in force: fail SetVAT 23 once, paper-out\n"},
         {}},
        {{"--json", "fault", "list"},
         0,
         {"{\"faults\":[{\"name\":\"fail SetVAT\",\"value\":\"23 "
          "once\"},{\"name\":\"paper-out\",\"value\":\"\"}],"
          "\"known\":[\"paper-out\","},
         {}},
        {{"fault", "list"}, 0, {"paper-out ", " SET\n", " SetVAT 23 once\n", "\nlatency "}, {}},
        {{"status"},
         0,
         {"Hardware        mask 01, status bytes 01 00 00\n", "Printer status  8 32 0 96\n"},
         {}},
        {{"--json", "status"},
         0,
         {"\"hardware_mask\":1,", "\"status_bytes\":[1,0,0]", "\"printer_status\":[8,32,0,96]"},
         {}},
        {{"fault", "clear", "fail", "SetVAT"}, 0, {"faults in force: paper-out\n"}, {}},
        {{"fault", "clear"}, 0, {"faults in force: none\n"}, {}},
        {{"clock", "set", "2031-07-04", "23:59"}, 0, {"module clock: 2031-07-04 23:59\n"}, {}},
        {{"--json", "clock", "host"}, 0, {"{\"module\":\""}, {}},
        // bad arguments: a message, exit status 2, nothing changed
        {{"fault", "set", "paper-jam"}, 2, {}, {"no fault 'paper-jam'"}},
        {{"fault", "set", "latency", "0"},
         2,
         {},
         {"latency takes MS[:JITTER] (MS 1..60000, JITTER 0..60000), not '0'"}},
        {{"fault", "set", "fail", "SetVat", "23"}, 2, {}, {"no device function 'SetVat'"}},
        {{"fault", "set", "paper-out", "now"}, 2, {}, {"paper-out takes no value"}},
        {{"fault", "toggle"}, 2, {}, {"fault: 'list', 'set' or 'clear', not 'toggle'"}},
        {{"clock", "set", "2031-02-30", "10:00"}, 2, {}, {"no such date and time: 2031-02-30 10:00"}},
        {{"clock", "set", "tomorrow", "10:00"}, 2, {}, {"not a date (YYYY-MM-DD): 'tomorrow'"}},
        {{"journal", "--from", "-5"}, 2, {}, {"--from needs a byte offset (0 or more), not '-5'"}},
        {{"journal", "--from", "ten"}, 2, {}, {"--from needs a byte offset"}},
        {{"journal", "--from", "99999999"}, 2, {}, {"is beyond the journal's end"}},
        {{"status", "--follow"}, 2, {}, {"--follow belongs to 'journal' and 'calls'"}},
        {{"status", "now"}, 2, {}, {"'status': unexpected 'now'"}},
        {{"bogus"}, 2, {}, {"unknown command 'bogus'"}},
        {{"reset"}, 2, {}, {"without a terminal, say --yes"}},
        {{"status"}, 0, {"Z reports       1\n", "Faults          none\n"}, {}},
    };
    // Runs every step as a separate tool process on the same file.
    Check(steps);
}

TEST_F(ModuleToolTest, MissingEmptyOrDamagedFileIsReportedAndLeftAlone) {
    // A file beside the module, its content, and the message the tool must give for it.
    struct Case {
        const char* file;
        const char* content; // nullptr: no file at all
        const char* message;
    } cases[] = {
        {"missing.sqlite", nullptr, "no module memory file there"},
        {"empty.sqlite", "", "empty file, not a module memory; left untouched"},
        {"notes.sqlite", "shopping list: milk, bread", "damaged, or not a module memory; left untouched"},
    };
    // For each file, three reading commands must fail with exit 1 and the message. A changing
    // command must fail too. Afterwards the file must be byte for byte what was written, or still
    // absent: the tool neither repairs, overwrites nor creates a module.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string file = dir_ + "/" + c.file;
        // An empty content still creates the file, with zero bytes.
        if (c.content)
            std::ofstream(file) << c.content;
        for (const char* command : {"status", "journal", "records"}) {
            // RunTool rather than Tool, because Tool always points the tool at path_.
            Result r = RunTool({"--db", file, command}, dir_);
            EXPECT_EQ(r.status, 1);
            EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        }
        Result r = RunTool({"--db", file, "fault", "set", "paper-out"}, dir_);
        EXPECT_EQ(r.status, 1);
        if (c.content)
            EXPECT_EQ(ReadFile(file), c.content);
        else
            EXPECT_NE(access(file.c_str(), F_OK), 0) << "the tool created a module file";
    }
}

TEST_F(ModuleToolTest, FileComesFromTheEnvironmentWithoutDb) {
    // Without --db the tool takes the file from TILLCORE_DB, which SetUp set in this process. The
    // forked child inherits it, and execv passes it on.
    Result r = RunTool({"status"}, dir_); // TILLCORE_DB names this test's module
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Module file     " + path_ + "\n"), std::string::npos) << r.out;
}

// The module speaks Windows-1257: the journal comes out in the terminal's encoding, JSON in UTF-8.
TEST_F(ModuleToolTest, JournalTextIsConvertedFromTheModuleCodePage) {
    // The item name is given in the module's single-byte code page, as the comment beside it says.
    ASSERT_EQ(SellAndPay("\xF0\xE2l\xEB", 1), 0); // šālė
    // The same name in UTF-8, as a UTF-8 terminal and the JSON must show it.
    const std::string utf8 = "\xC5\xA1\xC4\x81l\xC4\x97";
    // The locale is set in this process so that the tool started by Tool inherits it.
    setenv("LC_ALL", "C.UTF-8", 1);
    Result text = Tool({"journal"});
    Result json = Tool({"--json", "journal"});
    // Under the C locale the terminal is taken as ASCII.
    setenv("LC_ALL", "C", 1);
    Result ascii = Tool({"journal"});
    // Later Tool calls in this test get no locale from it.
    unsetenv("LC_ALL");
    // The name stands alone on its own line of the journal.
    EXPECT_NE(text.out.find("\n" + utf8 + "\n"), std::string::npos) << text.out;
    // JSON escapes the newlines, so the name is searched for between literal backslash-n pairs.
    EXPECT_NE(json.out.find("\\n" + utf8 + "\\n"), std::string::npos) << json.out;
    // Each non-ASCII letter becomes '?', while the plain l passes through.
    EXPECT_NE(ascii.out.find("\n??l?\n"), std::string::npos) << "an ASCII terminal gets no raw module bytes\n"
                                                             << ascii.out;
}

TEST_F(ModuleToolTest, FaultSetByTheToolIsSeenByTheNextCallOfAProcessHoldingTheModule) {
    // A receipt is open in this process with one item of 1, before the tool sets any fault.
    ASSERT_EQ(BeginFiscalReceipt(), 0);
    ASSERT_EQ(PrintRecItemDepart("Milk", 1, 1, 0, "", 0), 0);
    ASSERT_EQ(Tool({"fault", "set", "paper-out"}).status, 0);
    // A fault set by another process binds this process's very next call, without reopening the
    // module. Here the sale is refused with 40.
    EXPECT_EQ(PrintRecItemDepart("Milk", 1, 1, 0, "", 0), 40);
    // Code 307 answers with the same four printer status numbers the tool's status shows under
    // paper-out.
    EXPECT_EQ(Fields(307), (std::vector<std::string>{"8", "32", "0", "96"}));
    ASSERT_EQ(Tool({"fault", "set", "card-missing"}).status, 0);
    EXPECT_EQ(Fields(914), (std::vector<std::string>{"0", "0"}));
    ASSERT_EQ(Tool({"fault", "clear"}).status, 0);
    EXPECT_EQ(PrintRecItemDepart("Milk", 1, 1, 0, "", 0), 0);
    // Two items of 1 each make 2.00. Had the refused sale been counted, the total would be 3.00.
    EXPECT_EQ(Fields(0)[0], "2.00") << "the refused sale left no trace";
    ASSERT_EQ(Tool({"fault", "set", "fail", "EndFiscalReceiptCurrEx", "17", "once"}).status, 0);
    // The once-failure answers 17 on the first attempt to end the receipt.
    EXPECT_EQ(EndFiscalReceiptCurrEx(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), 17);
    // Then it is used up, and the second attempt ends the receipt.
    EXPECT_EQ(EndFiscalReceiptCurrEx(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), 0);
    // In fault list, " SET" marks faults in force, so its absence means nothing is left set.
    EXPECT_EQ(Tool({"fault", "list"}).out.find("SET"), std::string::npos) << "the once-failure is used up";
}

TEST_F(ModuleToolTest, FaultsDoNotHoldBackTheToolItself) {
    // With a 3000 ms latency, a status that went through the delayed calls would take at least 3
    // seconds.
    ASSERT_EQ(Tool({"fault", "set", "latency", "3000"}).status, 0);
    ASSERT_EQ(Tool({"fault", "set", "fail", "GetFiscalInfo2Ex", "6"}).status, 0);
    ASSERT_EQ(Tool({"fault", "set", "paper-out"}).status, 0);
    auto start = std::chrono::steady_clock::now();
    Result r = Tool({"status"});
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Printer status  8 32 0 96\n"), std::string::npos)
        << "the answers still show the faults";
    EXPECT_LT(took, std::chrono::seconds(3)) << "the tool's own calls were delayed";
    // Latency is cleared so that this process's check below is not slowed. The GetFiscalInfo2Ex
    // failure stays in force.
    ASSERT_EQ(Tool({"fault", "clear", "latency"}).status, 0);
    char buf[512];
    // This process still gets the code 6 set for GetFiscalInfo2Ex.
    EXPECT_EQ(GetFiscalInfo2Ex(1, 0, buf, sizeof buf), 6) << "the faults are still there for everyone else";
}

TEST_F(ModuleToolTest, ResetKeepsTheOldModuleAsBackup) {
    // --yes is needed because the tool's standard input is /dev/null, not a terminal.
    Result r = Tool({"reset", "--yes"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string said = "fresh module; the old one is kept as ";
    // rfind(said, 0) == 0 means the output starts with said.
    ASSERT_EQ(r.out.rfind(said, 0), 0u) << r.out;
    // The backup path is the rest of the line without its newline. "...kept as /tmp/d/old\n" gives
    // "/tmp/d/old".
    std::string backup = r.out.substr(said.size(), r.out.size() - said.size() - 1);
    EXPECT_EQ(Fields(7)[0], "0") << "this process sees the fresh module at its next call";
    // The fresh module's journal length is 0.
    EXPECT_EQ(Fields(910)[0], "0");
    // The old module lives on in the backup, with SetUp's Z report.
    Result old = RunTool({"--db", backup, "status"}, dir_);
    EXPECT_NE(old.out.find("Z reports       1\n"), std::string::npos) << old.out << old.err;
}

// A `--follow` command of the tool, run beside this process: its standard output and error are
// read as they come.
class Follower {
public:
    // Standard output and error both go into the one pipe, so seen holds both, in the order they
    // came.
    explicit Follower(const std::vector<std::string>& args) {
        int fds[2];
        // Without a pipe, pid_ and fd_ stay -1. poll ignores a negative descriptor, so waitFor
        // merely runs to its deadline and returns false.
        if (pipe(fds) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], 1);
            dup2(fds[1], 2);
            close(fds[0]);
            // The build-tree tool, run as this user.
            Exec(TILLMATE_MODULE_TOOL, args);
        }
        // The parent closes its write end. Otherwise read would never see end of file, even after
        // the child is gone.
        close(fds[1]);
        fd_ = fds[0];
    }
    // The follower never ends by itself. SIGTERM stops it, and waitpid reaps it before the test's
    // folder is removed.
    ~Follower() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0)
            close(fd_);
    }
    // Reads what the follower prints until text appears, for at most 10 seconds.
    bool waitFor(const std::string& text) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // seen keeps everything read by earlier calls as well, so text that came before this call
        // is found at once.
        while (seen.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd_, POLLIN, 0};
            // Polling in 100 ms slices keeps the 10-second deadline checked even when the follower
            // prints nothing.
            if (poll(&p, 1, 100) > 0) {
                char buf[4096];
                ssize_t n = read(fd_, buf, sizeof buf);
                // End of file or a read error ends the wait early.
                if (n <= 0)
                    break;
                seen.append(buf, size_t(n));
            }
        }
        return seen.find(text) != std::string::npos;
    }
    std::string seen;

private:
    pid_t pid_ = -1;
    int fd_ = -1;
};

TEST_F(ModuleToolTest, JournalFollowPrintsADocumentMadeByAnotherProcess) {
    Follower follower({"--db", path_, "journal", "--follow"});
    // The follower starts at the journal's end. A sale made before it had read that end would
    // already lie behind it and never be printed.
    std::this_thread::sleep_for(std::chrono::milliseconds(500)); // the follower starts at the end
    ASSERT_EQ(SellAndPay("Cheese", 4.2), 0);
    // The wait ends when this text has come. The checks below then look at everything printed so
    // far.
    EXPECT_TRUE(follower.waitFor("UNIT QF00012345")) << follower.seen;
    EXPECT_NE(follower.seen.find("RECEIPT 2\n"), std::string::npos) << follower.seen;
    EXPECT_NE(follower.seen.find("Cheese\n"), std::string::npos) << follower.seen;
    // SetUp's receipt was there before the follower began, so it must not be printed.
    EXPECT_EQ(follower.seen.find("RECEIPT 1\n"), std::string::npos)
        << "the follower printed what was there before";
    ASSERT_EQ(PrintXReport(), 0);
    EXPECT_TRUE(follower.waitFor("X REPORT")) << follower.seen;
}

// A fresh call log numbers its calls from 1 again: the follower goes on with it from its start
// rather than waiting for a call numbered past the last one of the old log.
TEST_F(ModuleToolTest, CallsFollowGoesOnWithAFreshLog) {
    Follower follower({"--db", path_, "calls", "--follow"});
    // The log from SetUp already holds 4 calls, the last of them the Z report.
    ASSERT_TRUE(follower.waitFor("EndFiscalReceiptCurrEx(")) << follower.seen; // the calls made so far
    // Calls 5 to 7 of the first log.
    ASSERT_EQ(SellAndPay("Cheese", 4.2), 0);
    EXPECT_TRUE(follower.waitFor("Cheese")) << follower.seen;

    // Cutting the call log to 0 bytes damages it.
    ASSERT_EQ(::truncate((path_ + "-calls").c_str(), 0), 0);
    // The fresh log numbers its calls 1 to 3 again. A follower waiting for call 8 would never
    // print Milk.
    ASSERT_EQ(SellAndPay("Milk", 1), 0); // a fresh log, its calls numbered 1 to 3
    EXPECT_TRUE(follower.waitFor("Milk")) << follower.seen;
    // The notice reaches seen through the shared pipe, whether the tool writes it to standard
    // output or error.
    EXPECT_NE(follower.seen.find("tillmate-module: a fresh call log began at "), std::string::npos)
        << follower.seen;
}

TEST(ModuleToolOptions, HelpAndVersionPrintToStandardOutput) {
    // A plain test without the fixture, so it makes and removes its own folder.
    char tmpl[] = "/tmp/tillmate-module-test-XXXXXX";
    std::string dir = mkdtemp(tmpl);
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out, err;
    } cases[] = {
        {{"--version"}, 0, "tillmate-module " TILLMATE_VERSION "\n", ""},
        {{"--help"}, 0, "usage: tillmate-module [--db FILE] [--json] COMMAND\n", ""},
        {{"--db"}, 2, "", "tillmate-module: --db needs a value\n"},
        {{"backup"}, 2, "", "'backup' needs more arguments"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        Result r = RunTool(c.args, dir);
        EXPECT_EQ(r.status, c.status);
        // Standard output is checked by its start. For error, an empty c.err is always found, so
        // only the non-empty messages bind.
        EXPECT_EQ(r.out.substr(0, c.out.size()), c.out) << r.out;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
    // The help text also lists the backup command.
    EXPECT_NE(RunTool({"--help"}, dir).out.find("  backup FILE\n"), std::string::npos);
    if (std::system(("rm -rf '" + dir + "'").c_str()) != 0)
        ADD_FAILURE() << "cleanup failed";
}

// A module that this user may read but not write (mode 444; the module is in use by this test
// process, its last calls in the -wal): the reading commands work, the changing ones say so.
TEST_F(ModuleToolTest, ReadOnlyModuleIsReadAndNotChanged) {
    // mkdtemp made the folder 0700. 0755 lets the user nobody reach the module when this test runs
    // as root.
    ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
    // 0444 binds any user other than root, which is why RunTool runs as nobody when this process
    // is root.
    ASSERT_EQ(chmod(path_.c_str(), 0444), 0);
    // The file's bytes, to be compared after all the steps.
    std::string file = ReadFile(path_);
    const Step steps[] = {
        {{"status"}, 0, {" (read-only)\n", "Z reports       1\n", "Faults          none\n"}, {}},
        {{"--json", "status"}, 0, {"\"read_only\":true,", "\"z_reports\":1,"}, {}},
        {{"journal"}, 0, {"RECEIPT 1\n", "Z REPORT 1\n"}, {}},
        {{"records"}, 0, {"     1  "}, {}},
        {{"fault", "list"}, 0, {"paper-out "}, {}},
        {{"fault", "set", "paper-out"}, 1, {}, {"fault set: " + path_ + ": read-only: permission denied\n"}},
        {{"fault", "clear"}, 1, {}, {"read-only: permission denied\n"}},
        {{"clock", "set", "2031-07-04", "23:59"},
         1,
         {},
         {"clock: " + path_ + ": read-only: permission denied\n"}},
        {{"reset", "--yes"}, 1, {}, {"reset: " + path_ + ": read-only: permission denied\n"}},
        {{"reset"}, 1, {}, {"read-only: permission denied\n"}},
    };
    for (const Step& s : steps) {
        std::string line;
        for (const std::string& a : s.args)
            line += a + " ";
        SCOPED_TRACE(line);
        std::vector<std::string> args{"--db", path_};
        args.insert(args.end(), s.args.begin(), s.args.end());
        // As another user: nobody from the copied tool when root, otherwise this user against mode
        // 444.
        Result r = RunTool(args, dir_, true);
        // 126 is RunProgram's code for failing to switch user; the steps could then tell nothing.
        ASSERT_NE(r.status, 126) << "cannot run as another user";
        EXPECT_EQ(r.status, s.status) << r.err;
        for (const std::string& want : s.out)
            EXPECT_NE(r.out.find(want), std::string::npos) << "missing: " << want << "\nin:\n" << r.out;
        for (const std::string& want : s.err)
            EXPECT_NE(r.err.find(want), std::string::npos) << "missing: " << want << "\nin:\n" << r.err;
    }
    // Neither the reading commands nor the refused ones wrote the file.
    EXPECT_TRUE(ReadFile(path_) == file) << "the module file was written";
    // This process still sees its module as it was.
    EXPECT_EQ(Fields(7)[0], "1") << "nothing changed for the process using it";
    ASSERT_EQ(chmod(path_.c_str(), 0644), 0);
    // Once the file is writable again, status drops the read-only mark.
    EXPECT_EQ(Tool({"status"}).out.find("(read-only)"), std::string::npos) << "a module that can be written";
}

// The module is in use by this process: its last calls are in the -wal, not in the file. A copy of
// the file alone misses them; the backup holds them, opens and passes the module's checks.
TEST_F(ModuleToolTest, BackupOfAModuleInUseHoldsItsLastCalls) {
    ASSERT_EQ(SellAndPay("Cheese", 4.2), 0);
    struct stat st {};
    // The -wal must exist and be non-empty, so that the plain copy below has something to miss.
    ASSERT_EQ(stat((path_ + "-wal").c_str(), &st), 0);
    ASSERT_GT(st.st_size, 0) << "the last calls are in the log";
    // Code 910 answers the journal's length and then its CRC-32 in hex; the fuzz test checks the
    // same form.
    std::string journal = Fields(910)[0], crc = Fields(910)[1];

    std::string copied = dir_ + "/copied.sqlite", backup = dir_ + "/backup.sqlite";
    { std::ofstream(copied, std::ios::binary) << ReadFile(path_); } // what cp does
    Result plain = RunTool({"--db", copied, "status"}, dir_);
    // The plain copy must not show the current journal length. That proves the last sale lives
    // only in the -wal.
    EXPECT_EQ(plain.out.find("Journal         " + journal + " bytes"), std::string::npos)
        << "a copy of the file alone holds the last calls:\n"
        << plain.out;

    Result r = Tool({"backup", backup});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "module memory copied to " + backup + " (journal " + journal + " bytes, CRC-32 " + crc +
                         "); the copy opens and passes the module's checks\n");
    // The backup stands alone: no -wal or -shm is left beside it.
    for (const char* tail : {"-wal", "-shm"})
        EXPECT_NE(access((backup + tail).c_str(), F_OK), 0) << "left beside the copy: " << tail;
    Result copy = RunTool({"--db", backup, "status"}, dir_);
    EXPECT_EQ(copy.status, 0) << copy.err;
    // The backup opened on its own shows the same length and CRC that this process's module
    // reports.
    EXPECT_NE(copy.out.find("Journal         " + journal + " bytes, CRC-32 " + crc + "\n"), std::string::npos)
        << copy.out;
    EXPECT_NE(copy.out.find("Z reports       1\n"), std::string::npos) << copy.out;
    EXPECT_NE(RunTool({"--db", backup, "journal"}, dir_).out.find("Cheese\n"), std::string::npos);

    std::string kept = ReadFile(backup);
    // An existing target is refused even with --json. Nothing reaches standard output, and the
    // file keeps its bytes.
    Result again = Tool({"--json", "backup", backup});
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.find(backup + ": already exists"), std::string::npos) << again.err;
    EXPECT_EQ(again.out, "");
    EXPECT_TRUE(ReadFile(backup) == kept) << "an existing file was overwritten";
    // A target in a folder that does not exist fails with exit 1 and its own message.
    Result nowhere = Tool({"backup", dir_ + "/no-such-folder/backup.sqlite"});
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_NE(nowhere.err.find("/no-such-folder/backup.sqlite: the copy could not be written there"),
              std::string::npos)
        << nowhere.err;
    // The JSON answer names both files and repeats the journal's length and CRC.
    Result json = Tool({"--json", "backup", dir_ + "/second.sqlite"});
    EXPECT_EQ(json.out, "{\"file\":\"" + path_ + "\",\"backup\":\"" + dir_ +
                            "/second.sqlite\",\"journal\":{\"length\":" + journal + ",\"crc32\":\"" + crc +
                            "\"}}\n");
}

// A fault armed by the tool is counted down by the device calls of every process on the module,
// and fires at the call it names; the tool's own reads are not counted.
TEST_F(ModuleToolTest, ArmedFaultFiresAtTheCallItNamesWhicheverProcessMakesIt) {
    // --at 5 arms the fault for the fifth device call made by any process from now on.
    Result r = Tool({"fault", "set", "no-reply", "--at", "5"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "faults in force: no-reply (fires at call 5 from now, once)\n");
    // This process's GetFiscalInfo is call 1.
    EXPECT_EQ(Fields(2)[0], "2") << "call 1";
    // TILL_STEPS is a separate program; begin and item make calls 2 and 3.
    Result till = RunProgram(TILL_STEPS, {"begin", "item"}, dir_);
    ASSERT_EQ(till.status, 0) << "calls 2 and 3, in another process: " << till.err;
    // A status from the tool reads the module without moving the count.
    EXPECT_EQ(Tool({"status"}).status, 0) << "the tool only observes: not counted";
    r = Tool({"fault", "list"});
    EXPECT_NE(r.out.find("no-reply            "), std::string::npos) << r.out;
    // After 3 counted calls the fault fires at 5 − 3 = 2 calls from now.
    EXPECT_NE(r.out.find(" armed (fires at call 2 from now, once)\n"), std::string::npos) << r.out;
    EXPECT_NE(Tool({"--json", "fault", "list"})
                  .out.find("{\"name\":\"no-reply\",\"value\":\"\",\"fires_at_call\":2,"
                            "\"times_left\":1}"),
              std::string::npos);
    EXPECT_EQ(PrintRecItemDepart("Milk", 1, 1, 0, "", 0), 0) << "call 4";
    // Call 5, ending the receipt, gets TILLCORE_NO_ANSWER.
    EXPECT_EQ(EndFiscalReceiptCurrEx(5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), TILLCORE_NO_ANSWER) << "call 5";
    // The refused end did not close the receipt, so its total still stands and can be read.
    EXPECT_EQ(Fields(0)[0], "2.20") << "not carried out: the receipt is still open";
    // fault list shows a row for each known fault, set or not, so this only shows the row is still
    // there.
    EXPECT_NE(Tool({"fault", "list"}).out.find("no-reply            "), std::string::npos);
    // Status lists only the faults in force; having fired once, no-reply is gone.
    EXPECT_NE(Tool({"status"}).out.find("Faults          none\n"), std::string::npos) << "fired once, gone";
}

// The costly failure: the module ended the receipt, the answer was lost.
TEST_F(ModuleToolTest, LostReplyAfterTheReceiptsEndShowsInStatusJournalAndCallLog) {
    // lost-reply after EndFiscalReceiptCurrEx lets the module carry out the call but drops its
    // answer.
    ASSERT_EQ(Tool({"fault", "set", "lost-reply", "--after", "EndFiscalReceiptCurrEx"}).status, 0);
    // The end call's lost answer is what SellAndPay returns.
    EXPECT_EQ(SellAndPay("Cheese", 4.2), TILLCORE_NO_ANSWER);
    Result status = Tool({"--json", "status"});
    // Receipt 1 came from SetUp. Next receipt 3 and no document open show that receipt 2 was
    // ended, though its caller got no answer.
    EXPECT_NE(status.out.find("\"document\":\"none\""), std::string::npos) << status.out;
    EXPECT_NE(status.out.find("\"next_receipt\":3,"), std::string::npos) << "receipt 2 was ended\n"
                                                                         << status.out;
    std::string journal = Tool({"journal"}).out;
    size_t first = journal.find("RECEIPT 2\n");
    EXPECT_NE(first, std::string::npos) << journal;
    // A second find from just past the first must fail: receipt 2 was printed once.
    EXPECT_EQ(journal.find("RECEIPT 2\n", first + 1), std::string::npos) << "once\n" << journal;
    Result calls = Tool({"calls", "--last", "1"});
    EXPECT_EQ(calls.status, 0) << calls.err;
    EXPECT_NE(
        calls.out.find("  EndFiscalReceiptCurrEx(4.2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0) -> 300 no answer from "
                       "the module  "),
        std::string::npos)
        << calls.out;
    // The last call's line ends by naming the fault that acted on it.
    EXPECT_EQ(calls.out.substr(calls.out.size() - std::string("  fault: lost-reply\n").size()),
              "  fault: lost-reply\n");
    // --last 1 prints one call, as one line.
    EXPECT_EQ(std::count(calls.out.begin(), calls.out.end(), '\n'), 1);
    Result json = Tool({"--json", "calls", "--last", "2"});
    // The item call is shown with its arguments quoted and escaped inside the JSON string.
    EXPECT_NE(json.out.find("\"function\":\"PrintRecItemDepart\",\"arguments\":\"\\\"Cheese\\\", 1, 4.2, 0, "
                            "\\\"\\\", 0\",\"result\":0,\"meaning\":\"success\""),
              std::string::npos)
        << json.out;
    EXPECT_NE(json.out.find("\"result\":300,\"meaning\":\"no answer from the module\",\"duration_us\":"),
              std::string::npos);
    EXPECT_NE(json.out.find(",\"fault\":\"lost-reply\"}\n"), std::string::npos) << json.out;
}

// Each run of a sweep is judged by the fiscal memory of its own copy of the module.
TEST_F(ModuleToolTest, SweepJudgesEachRunByTheFiscalMemory) {
    struct Case {
        // The arguments passed to the TILL_STEPS program.
        std::vector<std::string> steps; // till_steps' arguments
        std::string fault;
        // One verdict per device call of the run without faults; their count is that run's number
        // of calls.
        std::vector<std::string> verdicts; // of calls 1, 2, ...
    } cases[] = {
        {{"begin", "item", "end"}, "lost-reply", {"left open", "left open", "ok"}},
        {{"begin", "item", "end"}, "power-cut", {"ok", "ok", "ok"}},
        {{"ignore", "begin", "item", "end"}, "no-reply", {"lost", "lost", "lost"}},
        {{"retry-nf"}, "lost-reply", {"left open", "printed twice"}},
        {{"hang", "begin", "item", "end"}, "no-reply", {"hung", "hung", "hung"}},
        {{"damage", "begin", "item", "end"}, "no-reply", {"inconsistent", "inconsistent", "inconsistent"}},
        {{"begin", "item", "end"}, "paper-out", {"ok", "left open", "left open"}},
    };
    for (const Case& c : cases) {
        // Each case sweeps one fault over every call. Three runs at once, each given 2 seconds.
        std::vector<std::string> args = {"--json", "sweep",  "--fault", c.fault, "--timeout",
                                         "2",      "--jobs", "3",       "--",    TILL_STEPS};
        args.insert(args.end(), c.steps.begin(), c.steps.end());
        std::string what = c.fault;
        for (const std::string& a : c.steps)
            what += " " + a;
        SCOPED_TRACE(what);
        Result r = Tool(args);
        // The sweep exits 0 only when every run was judged ok.
        bool allOk = std::all_of(c.verdicts.begin(), c.verdicts.end(), [](auto& v) { return v == "ok"; });
        EXPECT_EQ(r.status, allOk ? 0 : 1) << r.err;
        // For begin item end, the baseline must report 3 calls and exit 0.
        std::string expected =
            "{\"baseline\":{\"calls\":" + std::to_string(c.verdicts.size()) + ",\"exit\":0,";
        EXPECT_EQ(r.out.rfind(expected, 0), 0u) << r.out;
        for (size_t i = 0; i < c.verdicts.size(); ++i) {
            std::string run = "\"call\":" + std::to_string(i + 1) + ",";
            size_t at = r.out.find(run);
            ASSERT_NE(at, std::string::npos) << r.out;
            size_t verdict = r.out.find("\"verdict\":\"", at);
            // 11 is the length of "verdict":" with its quotes. The closing quote is compared too,
            // so a verdict cannot match a longer one that starts the same way.
            EXPECT_EQ(r.out.substr(verdict + 11, c.verdicts[i].size() + 1), c.verdicts[i] + "\"")
                << "call " << i + 1 << " in " << r.out;
        }
        // There is one run per baseline call, and no run beyond the last one.
        EXPECT_EQ(r.out.find("\"call\":" + std::to_string(c.verdicts.size() + 1) + ","), std::string::npos);
    }
}

// The starting module is copied, never written; shards split the runs; --keep keeps what failed.
TEST_F(ModuleToolTest, SweepShardsKeepsFailuresAndLeavesTheStartingModuleAlone) {
    // The main file and its -wal together. The separator keeps bytes shifted between the two from
    // looking alike.
    auto files = [&] { return ReadFile(path_) + "|" + ReadFile(path_ + "-wal"); };
    std::string before = files();
    const std::vector<std::string> till = {"--", TILL_STEPS, "begin", "item", "end"};
    auto sweep = [&](std::vector<std::string> options) {
        options.insert(options.begin(), "sweep");
        options.insert(options.end(), till.begin(), till.end());
        return Tool(options);
    };
    Result whole = sweep({"--jobs", "1"});
    // Some runs were not ok, so the sweep exits 1.
    EXPECT_EQ(whole.status, 1);
    EXPECT_EQ(whole.out.substr(0, whole.out.find('\n') + 1),
              "run without faults: 3 device calls, exit 0, 1 document printed, nothing left open\n");
    EXPECT_NE(whole.out.find("\nfault       call  function                  exit  verdict\n"
                             "lost-reply     1  BeginFiscalReceipt           1  left open\n"),
              std::string::npos)
        << whole.out;
    EXPECT_NE(
        whole.out.find("\npower-cut      3  EndFiscalReceiptCurrEx       1  ok\n9 runs: 5 ok, 4 left open\n"),
        std::string::npos)
        << whole.out;
    // Running 4 at once must give the same table in the same order as running them one by one.
    EXPECT_EQ(sweep({"--jobs", "4"}).out, whole.out) << "runs at once: the same table";

    std::set<std::string> seen;
    for (const char* shard : {"1/2", "2/2"}) {
        Result part =
            Tool({"--json", "sweep", "--shard", shard, till[0], till[1], till[2], till[3], till[4]});
        for (size_t at = part.out.find("{\"fault\""); at != std::string::npos;
             at = part.out.find("{\"fault\"", at + 1)) {
            // A run is identified by its text from {"fault" up to "function", that is, its fault
            // and call number.
            std::string run = part.out.substr(at, part.out.find("\"function\"", at) - at);
            // A run found in both shards would enter the set a second time.
            EXPECT_TRUE(seen.insert(run).second) << "in both shards: " << run;
        }
    }
    // The default sweep over 3 calls makes 9 runs; the two shards together must cover all of them.
    EXPECT_EQ(seen.size(), 9u) << "the shards together make the whole sweep";

    // TMPDIR points into the test's folder, so the kept folders land where the test can find them
    // and TearDown removes them.
    setenv("TMPDIR", dir_.c_str(), 1);
    Result kept = sweep({"--keep"});
    unsetenv("TMPDIR");
    size_t at = kept.out.find("  kept in ");
    ASSERT_NE(at, std::string::npos) << kept.out;
    // 10 is the length of "  kept in "; the path runs from there to the end of the line.
    std::string folder = kept.out.substr(at + 10, kept.out.find('\n', at) - at - 10);
    EXPECT_EQ(folder.rfind(dir_ + "/tillmate-sweep-", 0), 0u) << folder;
    Result copy = RunTool({"--db", folder + "/module.sqlite", "status"}, dir_);
    EXPECT_NE(copy.out.find("Z reports       1\n"), std::string::npos)
        << "the copy holds what this process committed, its write-ahead log included\n"
        << copy.out << copy.err;
    // The kept copy is one of the failed runs, and it left its receipt open.
    EXPECT_NE(copy.out.find("Document        fiscal receipt open"), std::string::npos) << copy.out;
    size_t keptRuns = 0;
    // Counts the folders beside the printed one: there must be exactly as many as the 4 runs left
    // open.
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(folder).parent_path()))
        keptRuns += e.is_directory() ? 1 : 0;
    EXPECT_EQ(keptRuns, 4u) << "the four runs that failed, nothing else";
    EXPECT_TRUE(files() == before) << "the starting module was written";
}

// Bad arguments: a message, exit status 2, nothing changed, no temporary folder left.
TEST_F(ModuleToolTest, BadTriggersAndSweepsAreRefusedAndChangeNothing) {
    // The journal's length and CRC, code 2's first field and the fault list. Any change a refused
    // command made would show in one of them.
    auto digest = [] {
        char faults[1024] = "";
        EXPECT_EQ(TillcoreModuleFaults(faults, sizeof faults), 0);
        return Fields(910)[0] + Fields(910)[1] + Fields(2)[0] + faults;
    };
    std::string before = digest();
    const char* till = TILL_STEPS;
    const Step steps[] = {
        {{"fault", "set", "paper-jam", "--at", "1"}, 2, {}, {"no fault 'paper-jam'"}},
        {{"fault", "set", "no-reply", "--at", "0"}, 2, {}, {"--at needs a call number (1 or more), not '0'"}},
        {{"fault", "set", "no-reply", "--at", "-2"},
         2,
         {},
         {"--at needs a call number (1 or more), not '-2'"}},
        {{"fault", "set", "no-reply", "--at", "x"}, 2, {}, {"--at needs a call number (1 or more), not 'x'"}},
        {{"fault", "set", "no-reply", "--after", "SetVat"}, 2, {}, {"--after: no device function 'SetVat'"}},
        {{"fault", "set", "no-reply", "--after", "LoadJournalCrc"},
         2,
         {},
         {"no device function 'LoadJournalCrc'"}},
        {{"fault", "set", "no-reply", "--after", "SetVAT:0"},
         2,
         {},
         {"needs a count N of 1 or more, not '0'"}},
        {{"fault", "set", "no-reply", "--times", "0"}, 2, {}, {"--times needs a count (1 or more), not '0'"}},
        {{"fault", "set", "no-reply", "--times", "-1"},
         2,
         {},
         {"--times needs a count (1 or more), not '-1'"}},
        {{"fault", "set", "no-reply", "--probability", "1.5"},
         2,
         {},
         {"--probability needs a number from 0 to 1"}},
        {{"fault", "set", "no-reply", "--probability", "-0.1"},
         2,
         {},
         {"--probability needs a number from 0 to 1"}},
        {{"fault", "set", "no-reply", "--probability", "half"},
         2,
         {},
         {"--probability needs a number from 0 to 1"}},
        {{"fault", "set", "no-reply", "--probability", "0.5", "--seed", "x"},
         2,
         {},
         {"--seed needs a whole number"}},
        {{"fault", "set", "no-reply", "--at", "2", "--after", "SetVAT"}, 2, {}, {"--at and --after"}},
        {{"fault", "set", "paper-out", "--after-commit"}, 2, {}, {"--after-commit belongs to power-cut"}},
        {{"fault", "set", "power-cut", "70000"}, 2, {}, {"power-cut takes [MS] (MS 0..60000"}},
        {{"fault", "set", "latency", "10:x"}, 2, {}, {"latency takes MS[:JITTER]"}},
        {{"status", "--at", "3"}, 2, {}, {"belong to 'fault set'"}},
        {{"calls", "--last", "0"}, 2, {}, {"--last needs a number of calls (1 or more), not '0'"}},
        {{"status", "--keep"}, 2, {}, {"belong to 'sweep'"}},
        {{"sweep"}, 2, {}, {"sweep needs a COMMAND after '--'"}},
        {{"sweep", till}, 2, {}, {"'sweep': unexpected"}},
        {{"sweep", "--shard", "3/2", "--", till}, 2, {}, {"--shard needs K/N with 1 <= K <= N"}},
        {{"sweep", "--shard", "0/2", "--", till}, 2, {}, {"--shard needs K/N"}},
        {{"sweep", "--shard", "2", "--", till}, 2, {}, {"--shard needs K/N"}},
        {{"sweep", "--jobs", "0", "--", till}, 2, {}, {"--jobs needs a number of runs at once"}},
        {{"sweep", "--timeout", "0", "--", till}, 2, {}, {"--timeout needs seconds"}},
        {{"sweep", "--timeout", "soon", "--", till}, 2, {}, {"--timeout needs seconds"}},
        {{"sweep", "--fault", "paper-jam", "--", till}, 2, {}, {"--fault 'paper-jam': no such fault"}},
        {{"sweep", "--fault", "fail SetVat 3", "--", till}, 2, {}, {"no such fault or device function"}},
        {{"sweep", "--fault", "latency 0", "--", till},
         2,
         {},
         {"--fault 'latency 0': bad value for latency"}},
        {{"sweep", "--", dir_ + "/no-such-till"}, 2, {}, {"cannot start '" + dir_ + "/no-such-till'"}},
    };
    // Any sweep that left a temporary folder would leave it in dir_, which the loop at the end
    // checks.
    setenv("TMPDIR", dir_.c_str(), 1);
    Check(steps);
    unsetenv("TMPDIR");
    EXPECT_EQ(digest(), before) << "a refused command changed the module";
    for (const auto& e : std::filesystem::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename().string().rfind("tillmate-sweep-", 0), std::string::npos)
            << "left behind: " << e.path();
}

// The call log's state is part of the status: a log that a fresh one replaced after damage, and one
// that is damaged now (with every counter at its maximum: the tool still answers).
TEST_F(ModuleToolTest, StatusSaysWhatBecameOfTheCallLog) {
    std::string log = path_ + "-calls";
    Result sound = Tool({"status"});
    // SetUp made 4 calls: the three of SellAndPay and the Z report.
    EXPECT_NE(sound.out.find("Call log        4 calls since "), std::string::npos) << sound.out;

    ASSERT_EQ(::truncate(log.c_str(), 0), 0);
    ASSERT_EQ(SellAndPay("Milk", 1), 0); // this process makes a fresh log, and records there
    Result fresh = Tool({"status"});
    // The fresh log holds only the 3 calls made since it was cut.
    EXPECT_NE(fresh.out.find("Call log        3 calls since "), std::string::npos) << fresh.out;
    EXPECT_NE(fresh.out.find("; made afresh 1 time after damage, last at "), std::string::npos) << fresh.out;
    // Status also says what was wrong with the log it replaced.
    EXPECT_NE(fresh.out.find(" (it was cut to 0 bytes)\n"), std::string::npos) << fresh.out;
    Result json = Tool({"--json", "status"});
    // The replaced log's state is sound again; the restart appears separately in the JSON.
    EXPECT_NE(
        json.out.find("\"call_log\":{\"state\":\"sound\",\"file\":\"" + log + "\",\"calls\":3,\"made\":\""),
        std::string::npos)
        << json.out;
    EXPECT_NE(json.out.find("\"restarts\":1,\"last_restart\":{\"at\":\""), std::string::npos) << json.out;

    // With the log damaged this way, status must still answer with exit 0 and name what it found.
    call_log_damage::countersAtMaximum(log);
    Result damaged = Tool({"status"});
    EXPECT_EQ(damaged.status, 0);
    EXPECT_NE(
        damaged.out.find("Call log        damaged (its count of calls past any real one); the next call "
                         "of a program makes a fresh one\n"),
        std::string::npos)
        << damaged.out;
}

// The journal is printed as it is read: the tool's memory holds a piece of it, not all of it.
TEST_F(ModuleToolTest, JournalIsPrintedAsItIsRead) {
    ASSERT_EQ(BeginNonFiscalReceipt(), 0);
    const std::string line(110, 'j');
    // 30000 lines of 110 characters make 3,300,000 bytes of line text.
    for (int i = 0; i < 30000; ++i) // about 3.3 MB
        ASSERT_EQ(PrintNonFiscalLine(line.c_str(), 0x41), 0);
    ASSERT_EQ(EndNonFiscalReceipt(), 0);
    long long length = std::stoll(Fields(910)[0]);
    // The journal must really be larger than 3 MB, or the memory check would prove nothing.
    ASSERT_GT(length, 3000000);

    // Status's own peak memory is the measure for the journal runs.
    Result baseline = Tool({"status"});
    Result text = Tool({"journal"});
    EXPECT_EQ(text.status, 0);
    // Every byte of the journal is printed, and nothing else, since the lines are plain ASCII.
    EXPECT_EQ((long long)text.out.size(), length) << "all of it, as it stands";
    Result json = Tool({"--json", "journal"});
    EXPECT_EQ(json.status, 0);
    EXPECT_EQ(json.out.rfind("{\"from\":0,\"length\":" + std::to_string(length) + ",\"crc32\":\"", 0), 0u);
    // The JSON must end with an escaped newline, the closing quote and brace, and a newline: the
    // whole object was written.
    EXPECT_EQ(json.out.substr(json.out.size() - 5), "\\n\"}\n") << "a whole object";
    // Holding the 3.3 MB journal at once would raise the peak by more than 1024 KB over status.
    EXPECT_LT(text.maxRssKb - baseline.maxRssKb, 1024) << "peak memory, KB, beyond what status takes";
    EXPECT_LT(json.maxRssKb - baseline.maxRssKb, 1024);
}
