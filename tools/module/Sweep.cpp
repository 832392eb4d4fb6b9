// Sweep.cpp - `tillmate-module sweep`: runs a till program once without faults, then once for every
// fault and every device call the first run made, with that fault at that call, and judges each
// run by what the module's fiscal memory holds against the run without faults.
//
// The starting module is copied once, by SQLite's backup reading it without writing, into a
// template in a temporary folder; every run gets a copy of the template in a folder of its own,
// its fault armed at its call (TillcoreModuleArmFault with `at`, counted from the run's start),
// and COMMAND with TILLCORE_DB naming the copy. Once the template is made this process only
// observes the modules (TillcoreModuleObserveOnly): it reads and arms the copies through the
// emulator's extension functions, which no fault touches, stays out of their call logs, and leaves
// the write-ahead log of the fault it armed to COMMAND (no checkpoint, no wait for the disk).
// The run without faults counts its device calls the way a run's trigger counts them: a no-reply
// armed far beyond its end is counted down by each of them; its call log names them.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>

#include "Commands.h"
#include "Json.h"
#include "tillcore.h"
#include "tillcore_module.h"

extern char** environ;

namespace module_tool {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kCounter = INT_MAX; // the run without faults counts its calls down from here
const char* const kDefaultFaults[] = {"lost-reply", "no-reply", "power-cut"};
const char* const kVerdicts[] = {"ok", "printed twice", "lost", "left open", "hung", "inconsistent"};

// A fault the sweep tries at every call.
struct TriedFault {
    std::string text, name, value; // as given; the fault's name; its value
};

// A module's fiscal memory, as TillcoreModuleTotals answers it.
struct Figures {
    int rc = 0; // the library's answer: TILLCORE_MEMORY_DAMAGED when the module fails its checks
    long long receipts = 0, sales = 0, returns = 0, nonfiscal = 0; // money in cents
    std::string document;                                          // READY, FISCAL RECEIPT, ...
    long long journal = 0;
};

struct Run {
    size_t fault = 0; // index into the faults tried
    int call = 0;     // 0: the run without faults
    fs::path dir;
    pid_t pid = -1;
    Clock::time_point deadline;
    bool finished = false, hung = false;
    int exit = 0;
    std::string verdict, kept;
};

long long Cents(const std::string& money) {
    bool negative = !money.empty() && money[0] == '-';
    size_t dot = money.find('.');
    long long whole = std::llabs(std::atoll(money.substr(0, dot).c_str()));
    long long cents =
        dot == std::string::npos ? 0 : std::atoll((money.substr(dot + 1) + "00").substr(0, 2).c_str());
    return (negative ? -1 : 1) * (whole * 100 + cents);
}

// The library works on this module file from now on (this process holds one at a time).
void Use(const fs::path& module) {
    setenv("TILLCORE_DB", module.c_str(), 1);
    TillcoreModuleReopen();
}

Figures Read(const fs::path& module) {
    Use(module);
    Figures f;
    char answer[1024] = "";
    f.rc = TillcoreModuleTotals(answer, int(sizeof answer));
    Fields t = Split(answer);
    if (f.rc == 0 && t.size() >= 7) {
        f.receipts = std::atoll(t[0].c_str());
        f.sales = Cents(t[1]);
        f.returns = Cents(t[2]);
        f.nonfiscal = std::atoll(t[3].c_str());
        f.document = t[5];
        f.journal = std::atoll(t[6].c_str());
    } else if (f.rc == 0) {
        f.rc = TILLCORE_INTERNAL_ERROR;
    }
    TillcoreModuleReopen(); // lets go of the file
    return f;
}

// Copies the starting module into target with SQLite's backup: a consistent picture (the write-
// ahead log included) read through a read-only connection, which never writes the source.
std::string CopyStart(const std::string& source, const fs::path& target) {
    sqlite3 *from = nullptr, *to = nullptr;
    std::string error;
    if (sqlite3_open_v2(source.c_str(), &from, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
        sqlite3_open_v2(target.c_str(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK) {
        error = sqlite3_errmsg(from && sqlite3_errcode(from) != SQLITE_OK ? from : to);
    } else {
        sqlite3_busy_timeout(from, 5000);
        sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main");
        int rc = b ? sqlite3_backup_step(b, -1) : SQLITE_ERROR;
        if (rc != SQLITE_DONE)
            error = sqlite3_errstr(rc);
        if (sqlite3_backup_finish(b) != SQLITE_OK && error.empty())
            error = sqlite3_errmsg(to);
    }
    sqlite3_close_v2(to);
    sqlite3_close_v2(from);
    return error;
}

// The documents that ended on the paper roll from byte `from` on.
int DocumentsFrom(long long from) {
    int documents = 0;
    std::vector<char> buf(1 << 16);
    for (;;) {
        int rc = TillcoreModuleJournalRows(from, buf.data(), int(buf.size()));
        if (rc == TILLCORE_ROOM_TOO_SMALL && buf.size() < (1u << 26)) {
            buf.resize(buf.size() * 4);
            continue;
        }
        Fields rows = Split(buf.data());
        if (rc != 0 || rows.size() < 4)
            return documents;
        for (size_t i = 0; i + 3 < rows.size(); i += 4) {
            int flags = std::atoi(rows[i + 1].c_str());
            documents += flags > 0 && (flags & TILLCORE_JOURNAL_ENDS_DOCUMENT) ? 1 : 0;
            from = std::atoll(rows[i].c_str()) + (long long)rows[i + 3].size();
        }
    }
}

// A folder of its own for the sweep, removed with everything in it but the copies kept.
class Workspace {
public:
    Workspace() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tillmate-sweep-XXXXXX";
        if (!mkdtemp(pattern.data()))
            throw Failure("cannot make a temporary folder: " + std::string(std::strerror(errno)),
                          kExitModule);
        root_ = pattern;
    }
    ~Workspace() {
        std::error_code ignored;
        if (!keepRoot_) {
            fs::remove_all(root_, ignored);
            return;
        }
        for (const auto& entry : fs::directory_iterator(root_, ignored))
            if (std::find(kept_.begin(), kept_.end(), entry.path()) == kept_.end())
                fs::remove_all(entry.path(), ignored);
    }
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;
    const fs::path& root() const { return root_; }
    void keep(const fs::path& dir) {
        keepRoot_ = true;
        kept_.push_back(dir);
    }

private:
    fs::path root_;
    std::vector<fs::path> kept_;
    bool keepRoot_ = false;
};

// COMMAND on the module file, in a process group of its own (a timeout kills all of it), its
// output in the run's folder. errno-style error, or 0.
int Spawn(const std::vector<std::string>& command, const fs::path& module, const fs::path& dir, pid_t& pid) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "TILLCORE_DB=", 12) != 0 && std::strncmp(*e, "TILLCORE_CALL_LOG=", 18) != 0)
            env.push_back(*e);
    env.push_back("TILLCORE_DB=" + module.string());
    std::vector<char*> envp, argv;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = command;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::string out = (dir / "stdout.txt").string(), err = (dir / "stderr.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int s : {SIGCHLD, SIGINT, SIGTERM, SIGPIPE})
        sigaddset(&defaults, s);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    int rc = posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    return rc;
}

class Sweeper {
public:
    Sweeper(const SweepOptions& o) : o_(o) {}
    int Go();

private:
    void Parse();
    void MakeTemplate();
    void Baseline();
    void Start(Run& r);
    void Wait(std::vector<Run*>& running);
    void Judge(Run& r);
    std::string Function(int call) const;
    void PrintRow(const Run& r) const;

    const SweepOptions& o_;
    std::vector<TriedFault> tried_;
    int jobs_ = 1, shardK_ = 1, shardN_ = 1;
    double timeout_ = 60;
    std::unique_ptr<Workspace> work_; // made once the arguments are found sound
    fs::path template_;
    Run base_;
    Figures baseFigures_;
    int calls_ = 0, documents_ = 0;
    std::vector<std::string> functions_; // of calls 1..calls_ ("?" where the log no longer has them)
    size_t faultWidth_ = 5;
};

void Sweeper::Parse() {
    if (o_.command.empty())
        Usage("sweep needs a COMMAND after '--' (tillmate-module sweep -- ./till)");
    std::vector<std::string> given = o_.faults;
    if (given.empty())
        given.assign(std::begin(kDefaultFaults), std::end(kDefaultFaults));
    for (const std::string& text : given) {
        TriedFault s{text, text, ""};
        size_t space = text.find(' ');
        if (space != std::string::npos) {
            s.name = text.substr(0, space);
            s.value = text.substr(space + 1);
        }
        // "power-cut --after-commit" as on the fault command line
        for (size_t at; (at = s.value.find("--after-commit")) != std::string::npos;)
            s.value.replace(at, 14, "after-commit");
        int rc = TillcoreModuleCheckFault(s.name.c_str(), s.value.c_str());
        if (rc == TILLCORE_OUT_OF_RANGE)
            Usage("--fault '" + text +
                  "': no such fault or device function ('tillmate-module fault list' names them)");
        if (rc != 0)
            Usage("--fault '" + text + "': bad value for " + s.name);
        tried_.push_back(s);
        faultWidth_ = std::max(faultWidth_, text.size());
    }
    if (!o_.jobs.empty())
        jobs_ = int(Whole(o_.jobs, 1, 256, "--jobs needs a number of runs at once (1 to 256)"));
    else
        jobs_ = int(std::clamp(sysconf(_SC_NPROCESSORS_ONLN), 1L, 256L));
    if (!o_.shard.empty()) {
        size_t slash = o_.shard.find('/');
        std::string what = "--shard needs K/N with 1 <= K <= N (the Kth of N parts)";
        if (slash == std::string::npos)
            Usage(what + ", not '" + o_.shard + "'");
        shardK_ = int(Whole(o_.shard.substr(0, slash), 1, INT_MAX, what));
        shardN_ = int(Whole(o_.shard.substr(slash + 1), 1, INT_MAX, what));
        if (shardK_ > shardN_)
            Usage(what + ", not '" + o_.shard + "'");
    }
    if (!o_.timeout.empty()) {
        char* end = nullptr;
        timeout_ = std::strtod(o_.timeout.c_str(), &end);
        if (*end != '\0' || !std::isfinite(timeout_) || timeout_ <= 0 || timeout_ > 86400)
            Usage("--timeout needs seconds (more than 0, at most 86400), not '" + o_.timeout + "'");
    }
}

void Sweeper::MakeTemplate() {
    std::string start = o_.db;
    if (start.empty()) { // TILLCORE_DB, else the default file
        char path[4096];
        if (TillcoreModulePath(path, int(sizeof path)) == 0)
            start = path;
    }
    template_ = work_->root() / "start.sqlite";
    std::error_code ec;
    bool given = !start.empty() && start != ":memory:" && fs::is_regular_file(start, ec) &&
                 fs::file_size(start, ec) > 0;
    if (given) {
        std::string error = CopyStart(start, template_);
        if (!error.empty())
            throw Failure(start + ": cannot be read as a module memory (" + error + "); left untouched",
                          kExitModule);
    }
    // Faults set in the starting module stay out of the runs: each run has its own one fault. This
    // opens the template, which checks it as every open does; a missing one becomes a fresh module.
    Use(template_);
    int cleared = TillcoreModuleClearFault(nullptr);
    Figures f = Read(template_);
    if (f.rc == TILLCORE_MEMORY_DAMAGED)
        throw Failure(start + ": damaged, or not a module memory; left untouched", kExitModule);
    if (f.rc == 0 && cleared != 0)
        f.rc = cleared;
    if (f.rc != 0)
        Refused("the starting module", f.rc);
    baseFigures_ = f;
}

void Sweeper::Start(Run& r) {
    // A folder per run, named by the fault's place on the command line, the fault and the call.
    std::string name =
        r.call == 0 ? "baseline"
                    : std::to_string(r.fault + 1) + "-" + tried_[r.fault].text + "-" + std::to_string(r.call);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-')
            c = '-';
    r.dir = work_->root() / name;
    fs::create_directories(r.dir);
    fs::path module = r.dir / "module.sqlite";
    fs::copy_file(template_, module);
    Use(module);
    const TriedFault& s = r.call == 0 ? TriedFault{"", "no-reply", ""} : tried_[r.fault];
    int rc = TillcoreModuleArmFault(s.name.c_str(), s.value.c_str(), r.call == 0 ? kCounter : r.call, nullptr,
                                    0, 1, 1.0, 0);
    TillcoreModuleReopen();
    if (rc != 0)
        Refused("arming " + (r.call == 0 ? std::string("the call count") : s.text), rc);
    if (int e = Spawn(o_.command, fs::absolute(module), r.dir, r.pid); e != 0)
        throw Failure("cannot start '" + o_.command[0] + "': " + std::strerror(e), kExitUsage);
    r.deadline = Clock::now() + std::chrono::microseconds(static_cast<long long>(timeout_ * 1e6));
}

// Waits until one of the running runs ends or passes its time (then its process group is killed),
// and takes it out of `running`. An interrupt kills them all and ends the sweep.
void Sweeper::Wait(std::vector<Run*>& running) {
    sigset_t waited;
    sigemptyset(&waited);
    for (int s : {SIGCHLD, SIGINT, SIGTERM})
        sigaddset(&waited, s);
    for (;;) {
        Clock::time_point now = Clock::now(), next = Clock::time_point::max();
        for (auto it = running.begin(); it != running.end(); ++it) {
            Run& r = **it;
            int status = 0;
            pid_t done = waitpid(r.pid, &status, WNOHANG);
            if (done != r.pid && now >= r.deadline) {
                kill(-r.pid, SIGKILL);
                waitpid(r.pid, &status, 0);
                r.hung = true;
                done = r.pid;
            }
            if (done == r.pid) {
                r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                r.finished = true;
                running.erase(it);
                return;
            }
            next = std::min(next, r.deadline);
        }
        // Looks again at least once a second, whatever signal may have been missed.
        auto wait = std::clamp<long long>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(next - now).count(), 0, 1000000000);
        struct timespec ts {};
        ts.tv_sec = time_t(wait / 1000000000);
        ts.tv_nsec = long(wait % 1000000000);
        int got = sigtimedwait(&waited, nullptr, &ts);
        if (got == SIGINT || got == SIGTERM) {
            for (Run* r : running) {
                kill(-r->pid, SIGKILL);
                waitpid(r->pid, nullptr, 0);
            }
            throw Failure("interrupted; the starting module is as it was", 128 + got);
        }
    }
}

void Sweeper::Judge(Run& r) {
    fs::path module = r.dir / "module.sqlite";
    if (r.hung) {
        r.verdict = "hung";
        return;
    }
    Figures f = Read(module);
    const Figures& b = baseFigures_;
    if (f.rc != 0)
        r.verdict = "inconsistent";
    else if (f.receipts > b.receipts || f.sales > b.sales || f.returns > b.returns ||
             f.nonfiscal > b.nonfiscal)
        r.verdict = "printed twice";
    else if (r.exit == 0 && (f.receipts < b.receipts || f.sales < b.sales || f.returns < b.returns ||
                             f.nonfiscal < b.nonfiscal))
        r.verdict = "lost";
    else if (f.document != "READY" && f.document != b.document)
        r.verdict = "left open";
    else
        r.verdict = "ok";
}

void Sweeper::Baseline() {
    base_.call = 0;
    Start(base_);
    std::vector<Run*> running{&base_};
    Wait(running);
    if (base_.hung)
        throw Failure("the run without faults did not end within " + o_.timeout +
                          (o_.timeout.empty() ? "60" : "") + " s: there is nothing to compare the runs with",
                      kExitModule);
    fs::path module = base_.dir / "module.sqlite";
    long long startJournal = baseFigures_.journal;
    Figures f = Read(module);
    if (f.rc != 0)
        throw Failure("the run without faults left a module that fails its own checks (error " +
                          std::to_string(f.rc) + ")",
                      kExitModule);
    baseFigures_ = f;
    Use(module);
    documents_ = DocumentsFrom(startJournal);
    bool counted = false;
    for (const SetFaultRow& row : FaultsSet())
        if (row.name == "no-reply" && !row.firesAt.empty()) {
            calls_ = kCounter - std::atoi(row.firesAt.c_str());
            counted = true;
        }
    std::vector<std::string> logged = LoggedFunctions();
    TillcoreModuleReopen();
    if (!counted)
        throw Failure("the run without faults cleared the module's faults: its calls cannot be counted",
                      kExitModule);
    // The log keeps the newest calls: the last of them is the run's last call.
    logged.erase(std::remove(logged.begin(), logged.end(), "LoadJournalCrc"), logged.end());
    functions_.assign(size_t(calls_), "?");
    for (size_t k = 0; k < logged.size() && k < functions_.size(); ++k)
        functions_[functions_.size() - 1 - k] = logged[logged.size() - 1 - k];
    if (calls_ == 0)
        std::cerr << "tillmate-module: the run without faults made no device call on the module it was given "
                     "(TILLCORE_DB): there is nothing to sweep\n";
    if (base_.exit != 0 && !o_.json) {
        std::ifstream err(base_.dir / "stderr.txt");
        std::string line;
        std::cerr << "tillmate-module: the run without faults exited " << base_.exit << "\n";
        for (int n = 0; n < 3 && std::getline(err, line); ++n)
            std::cerr << "  " << line << "\n";
    }
    std::error_code ignored;
    fs::remove_all(base_.dir, ignored);
}

std::string Sweeper::Function(int call) const {
    return call >= 1 && call <= int(functions_.size()) ? functions_[size_t(call - 1)] : "?";
}

void Sweeper::PrintRow(const Run& r) const {
    std::printf("%-*s %5d  %-24s %5d  %s%s\n", int(faultWidth_), tried_[r.fault].text.c_str(), r.call,
                Function(r.call).c_str(), r.exit, r.verdict.c_str(),
                r.kept.empty() ? "" : ("  kept in " + r.kept).c_str());
    std::fflush(stdout);
}

int Sweeper::Go() {
    Parse();
    // The template is made by this process's library: it gets no call log.
    setenv("TILLCORE_CALL_LOG", "off", 1);
    sigset_t blocked;
    sigemptyset(&blocked);
    for (int s : {SIGCHLD, SIGINT, SIGTERM})
        sigaddset(&blocked, s);
    sigprocmask(SIG_BLOCK, &blocked, nullptr);
    work_ = std::make_unique<Workspace>();
    MakeTemplate();
    TillcoreModuleObserveOnly();
    Baseline();

    std::vector<Run> runs;
    size_t index = 0;
    for (size_t f = 0; f < tried_.size(); ++f)
        for (int call = 1; call <= calls_; ++call, ++index)
            if (index % size_t(shardN_) == size_t(shardK_ - 1))
                runs.push_back(Run{f, call, {}, -1, {}, false, false, 0, {}, {}});

    if (!o_.json) {
        std::string open = baseFigures_.document == "READY"            ? "nothing left open"
                           : baseFigures_.document == "FISCAL RECEIPT" ? "a fiscal receipt left open"
                                                                       : "a non-fiscal document left open";
        std::printf("run without faults: %d device call%s, exit %d, %d document%s printed, %s\n", calls_,
                    calls_ == 1 ? "" : "s", base_.exit, documents_, documents_ == 1 ? "" : "s", open.c_str());
        if (!runs.empty())
            std::printf("%-*s %5s  %-24s %5s  %s\n", int(faultWidth_), "fault", "call", "function", "exit",
                        "verdict");
        std::fflush(stdout);
    }
    std::vector<Run*> running;
    size_t next = 0, printed = 0;
    while (printed < runs.size()) {
        while (running.size() < size_t(jobs_) && next < runs.size()) {
            Start(runs[next]);
            running.push_back(&runs[next++]);
        }
        Wait(running);
        for (Run& r : runs)
            if (r.finished && r.verdict.empty()) {
                Judge(r);
                if (r.verdict != "ok" && o_.keep) {
                    work_->keep(r.dir);
                    r.kept = r.dir.string();
                } else {
                    std::error_code ignored;
                    fs::remove_all(r.dir, ignored);
                }
            }
        for (; printed < runs.size() && !runs[printed].verdict.empty(); ++printed)
            if (!o_.json)
                PrintRow(runs[printed]);
    }

    std::map<std::string, int> count;
    bool allOk = true;
    for (const Run& r : runs) {
        ++count[r.verdict];
        allOk = allOk && r.verdict == "ok";
    }
    if (o_.json) {
        std::vector<std::string> items;
        for (const Run& r : runs) {
            JsonObject item;
            item.Text("fault", tried_[r.fault].text)
                .Raw("call", std::to_string(r.call))
                .Text("function", Function(r.call))
                .Raw("exit", std::to_string(r.exit))
                .Text("verdict", r.verdict);
            if (!r.kept.empty())
                item.Text("kept", r.kept);
            items.push_back(item.str());
        }
        std::cout << JsonObject()
                         .Raw("baseline", JsonObject()
                                              .Raw("calls", std::to_string(calls_))
                                              .Raw("exit", std::to_string(base_.exit))
                                              .Raw("documents", std::to_string(documents_))
                                              .str())
                         .Raw("runs", JsonArray(items))
                         .str()
                  << "\n";
    } else {
        std::string summary = std::to_string(runs.size()) + " run" + (runs.size() == 1 ? "" : "s") + ": " +
                              std::to_string(count["ok"]) + " ok";
        for (const char* v : kVerdicts)
            if (std::string(v) != "ok" && count[v] > 0)
                summary += ", " + std::to_string(count[v]) + " " + v;
        std::printf("%s\n", summary.c_str());
    }
    return allOk ? 0 : 1;
}

} // namespace

int Sweep(const SweepOptions& options) {
    Sweeper sweeper(options);
    return sweeper.Go();
}

} // namespace module_tool
