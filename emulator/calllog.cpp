// calllog.cpp - the shared ring of recent calls.
#include "calllog.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <thread>

namespace tc {

// An address range that holds one log's mapping for the life of the process: the file's, or blank
// memory when there is no sound file to map. The SIGBUS handler finds it in a list that only grows.
struct CallLogRegion {
    uintptr_t base = 0;
    size_t size = 0;
    std::atomic<uint32_t> faults{0}; // SIGBUS faults handled in it
    CallLogRegion* next = nullptr;
};

namespace {

constexpr char kMagic[16] = "tillcore calls3";
constexpr size_t kProgram = 64, kFunction = 32, kArguments = 176, kFault = 24, kWhy = 64;
constexpr int64_t kLookEveryNs = 1000000000; // a writer looks at the file's path once a second

std::atomic<CallLogRegion*> g_regions{nullptr};
struct sigaction g_previousBus {};
std::mutex g_openLock;
std::atomic<CallLog*> g_active{nullptr};

int64_t wallNs() {
    struct timespec ts {};
    clock_gettime(CLOCK_REALTIME, &ts);
    return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

int64_t coarseNs() {
    struct timespec ts {};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// A text with every control byte (and, with backslash, every backslash) written as \xNN (\\): it
// can neither split an answer's fields nor pass for another text.
std::string escaped(const char* text, size_t size, bool backslash) {
    std::string out;
    for (size_t i = 0; i < size && text[i]; ++i) {
        unsigned char ch = static_cast<unsigned char>(text[i]);
        if (ch < 0x20 || ch == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", ch);
            out += buf;
        } else if (ch == '\\' && backslash) {
            out += "\\\\";
        } else {
            out += char(ch);
        }
    }
    return out;
}

// The name of this process (as ps shows it), escaped, read once.
const std::string& programName() {
    static const std::string name = [] {
        char buf[64] = {};
        int fd = ::open("/proc/self/comm", O_RDONLY | O_CLOEXEC);
        ssize_t n = fd >= 0 ? ::read(fd, buf, sizeof buf - 1) : -1;
        if (fd >= 0)
            ::close(fd);
        std::string s(buf, n > 0 ? size_t(n) : 0);
        if (!s.empty() && s.back() == '\n')
            s.pop_back();
        return escaped(s.c_str(), s.size(), true);
    }();
    return name;
}

// Copies text into a fixed field, cut to fit and zero-terminated.
void put(char* field, size_t size, const std::string& text) {
    size_t n = std::min(text.size(), size - 1);
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

// A field of a slot as a reader answers it: up to its size, control bytes escaped.
std::string take(const char* field, size_t size) {
    return escaped(field, size, false);
}

bool isName(const std::string& s) {
    return !s.empty() &&
           s.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_") ==
               std::string::npos;
}

// Takes the SIGBUS of a log's mapping whose file was cut short under it: blank memory takes the
// mapping's place and the access is done again there. Any other SIGBUS goes to the handler that
// was there before (or ends the process, as it would have).
void onBus(int sig, siginfo_t* info, void* context) {
    int saved = errno;
    uintptr_t at = reinterpret_cast<uintptr_t>(info ? info->si_addr : nullptr);
    for (CallLogRegion* r = g_regions.load(std::memory_order_acquire); r; r = r->next) {
        if (at - r->base >= r->size)
            continue;
        void* blank = ::mmap(reinterpret_cast<void*>(r->base), r->size, PROT_READ | PROT_WRITE,
                             MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        if (blank != MAP_FAILED) {
            r->faults.fetch_add(1, std::memory_order_release);
            errno = saved;
            return;
        }
        break;
    }
    errno = saved;
    if (g_previousBus.sa_flags & SA_SIGINFO) {
        g_previousBus.sa_sigaction(sig, info, context);
    } else if (g_previousBus.sa_handler != SIG_DFL && g_previousBus.sa_handler != SIG_IGN) {
        g_previousBus.sa_handler(sig);
    } else {
        struct sigaction dfl {};
        dfl.sa_handler = SIG_DFL;
        sigemptyset(&dfl.sa_mask);
        ::sigaction(sig, &dfl, nullptr);
        ::raise(sig);
    }
}

void installBusHandler() {
    static bool installed = false;
    if (installed)
        return;
    struct sigaction sa {};
    sa.sa_sigaction = onBus;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    installed = ::sigaction(SIGBUS, &sa, &g_previousBus) == 0;
}

// flock that gives up after a while: a process holding the lock for ever stops nobody.
bool lockFile(int fd, int how) {
    for (int i = 0; i < 200; ++i) {
        if (::flock(fd, how | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return false;
}

} // namespace

struct CallLog::Header {
    char magic[16];
    uint32_t slots;
    uint32_t slotSize;
    uint64_t next;     // calls numbered so far; atomic across processes
    int64_t madeNs;    // when this log was made
    uint32_t restarts; // times a fresh log took the place of a damaged one
    uint32_t reserved1;
    int64_t restartNs; // the last of them
    char restartWhy[kWhy];
    char reserved2[8];
};

// A slot is free to read when seq holds its call's number; a writer sets seq to 0 first.
struct CallLog::Slot {
    uint64_t seq;
    int64_t timeNs;
    int64_t durationNs;
    int64_t result;
    int32_t pid;
    char program[kProgram];
    char function[kFunction];
    char arguments[kArguments];
    char fault[kFault];
};

std::string CallLog::pathFor(const std::string& modulePath) {
    return modulePath + "-calls";
}

CallLog::CallLog(std::string path) : path_(std::move(path)), region_(new CallLogRegion) {
    static_assert(sizeof(Header) == kHeaderSize, "the header's size is part of the file's layout");
    static_assert(offsetof(Header, next) == kNextOffset, "so is where the count of calls lies");
    static_assert(sizeof(Slot) == kSlotSize, "and a slot's size");
    region_->size = kFileSize;
    void* blank = ::mmap(nullptr, region_->size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (blank == MAP_FAILED)
        throw std::bad_alloc();
    region_->base = reinterpret_cast<uintptr_t>(blank);
    region_->next = g_regions.load(std::memory_order_relaxed);
    g_regions.store(region_, std::memory_order_release);
}

CallLog::Header* CallLog::header() const {
    return reinterpret_cast<Header*>(region_->base);
}

CallLog::Slot* CallLog::ring() const {
    return reinterpret_cast<Slot*>(region_->base + sizeof(Header));
}

CallLog* CallLog::open(const std::string& modulePath) {
    if (modulePath.empty() || modulePath == ":memory:" || modulePath.rfind("file:", 0) == 0)
        return nullptr;
    std::lock_guard<std::mutex> guard(g_openLock);
    // One per file for the life of the process: a call in another thread may be writing into its
    // mapping, so it is never unmapped (and the list of them never destroyed, not even at exit).
    static auto& opened = *new std::map<std::string, CallLog*>;
    std::string path = pathFor(modulePath);
    if (auto it = opened.find(path); it != opened.end())
        return it->second;
    installBusHandler();
    try {
        return opened.emplace(path, new CallLog(path)).first->second;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void CallLog::mapBlank() {
    ::mmap(reinterpret_cast<void*>(region_->base), region_->size, PROT_READ | PROT_WRITE,
           MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    sound_.store(false, std::memory_order_release);
}

bool CallLog::follow(bool create) {
    std::lock_guard<std::mutex> guard(mutex_);
    return check(create, false);
}

// Whether the mapping holds the sound log at the path, after mapping it again when the file changed
// (and, with create, making a fresh log in the place of a missing or damaged file). countPast: a
// writer found the log's count of calls past any real one.
bool CallLog::check(bool create, bool countPast) {
    uint32_t faults = region_->faults.load(std::memory_order_acquire);
    bool hit = faults != seenFaults_.load(std::memory_order_relaxed);
    if (create)
        nextLookNs_.store(coarseNs() + kLookEveryNs, std::memory_order_relaxed);
    struct stat st {};
    bool there = ::stat(path_.c_str(), &st) == 0;
    bool same = there && uint64_t(st.st_dev) == dev_ && uint64_t(st.st_ino) == ino_;
    const Header& now = *header();
    if (!hit && !countPast && sound_.load(std::memory_order_relaxed) && same &&
        size_t(st.st_size) >= kFileSize && std::memcmp(now.magic, kMagic, sizeof kMagic) == 0 &&
        now.slots == kSlots && now.slotSize == sizeof(Slot) &&
        __atomic_load_n(&now.next, __ATOMIC_RELAXED) <= kMaxNumber)
        return true;

    int fd = ::open(path_.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK | (create ? O_CREAT : 0), 0600);
    if (fd < 0) {
        damage_ = errno == ENOENT ? std::string() : std::string("cannot be opened: ") + std::strerror(errno);
        makeFailed_.store(create, std::memory_order_relaxed);
        mapBlank();
        return false;
    }
    bool locked = lockFile(fd, create ? LOCK_EX : LOCK_SH);
    Header found{};
    bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    bool whole = regular && ::pread(fd, &found, sizeof found, 0) == ssize_t(sizeof found);
    bool replaced = hadLog_ && (uint64_t(st.st_dev) != dev_ || uint64_t(st.st_ino) != ino_);
    // What the file is, when it is not a sound log.
    std::string wrong;
    if (!regular)
        wrong = "not a regular file";
    else if (st.st_size == 0)
        wrong = "empty";
    else if (size_t(st.st_size) < kFileSize || !whole)
        wrong = "cut short to " + std::to_string(st.st_size) + " bytes";
    else if (std::memcmp(found.magic, kMagic, sizeof kMagic - 2) == 0 &&
             found.magic[sizeof kMagic - 2] != kMagic[sizeof kMagic - 2])
        wrong = "a call log of another version";
    else if (std::memcmp(found.magic, kMagic, sizeof kMagic) != 0 || found.slots != kSlots ||
             found.slotSize != sizeof(Slot))
        wrong = "not a call log";
    else if (found.next > kMaxNumber || countPast)
        wrong = "its count of calls past any real one";
    if (!wrong.empty() && create && regular && locked) {
        // An empty file that this process never had as its log is a log not made yet; anything else
        // is damage, said once, by the process that makes the fresh log.
        bool damage = wrong != "empty" || hadLog_ || hit;
        std::string why = !there && hadLog_            ? "removed"
                          : replaced                   ? "replaced by a file that is not a call log"
                          : wrong == "empty"           ? "cut to 0 bytes"
                          : wrong.rfind("cut", 0) == 0 ? wrong
                                                       : "overwritten (" + wrong + ")";
        Header fresh{};
        std::memcpy(fresh.magic, kMagic, sizeof kMagic);
        fresh.slots = kSlots;
        fresh.slotSize = uint32_t(sizeof(Slot));
        fresh.madeNs = wallNs();
        if (damage) {
            bool wasLog = whole && std::memcmp(found.magic, kMagic, sizeof kMagic) == 0;
            fresh.restarts = (wasLog ? found.restarts : 0) + 1;
            fresh.restartNs = fresh.madeNs;
            put(fresh.restartWhy, kWhy, why);
        }
        std::vector<char> bytes(kFileSize, '\0');
        std::memcpy(bytes.data(), &fresh, sizeof fresh);
        if (::ftruncate(fd, off_t(kFileSize)) == 0 &&
            ::pwrite(fd, bytes.data(), bytes.size(), 0) == ssize_t(bytes.size()) && ::fstat(fd, &st) == 0) {
            wrong.clear();
            if (const char* trace = std::getenv("TILLCORE_TRACE"); damage && trace && *trace)
                std::fprintf(stderr, "tillcore: the call log %s was %s; a fresh log takes its place\n",
                             path_.c_str(), why.c_str());
        } else {
            wrong = std::string("cannot be made afresh: ") + std::strerror(errno);
        }
    }
    bool ok = wrong.empty() && ::mmap(reinterpret_cast<void*>(region_->base), region_->size,
                                      PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED, fd, 0) != MAP_FAILED;
    if (locked)
        ::flock(fd, LOCK_UN);
    ::close(fd);
    if (!ok) {
        damage_ = wrong == "empty" || wrong.empty() ? std::string() : wrong;
        makeFailed_.store(create, std::memory_order_relaxed);
        mapBlank();
        return false;
    }
    damage_.clear();
    dev_ = uint64_t(st.st_dev);
    ino_ = uint64_t(st.st_ino);
    hadLog_ = true;
    makeFailed_.store(false, std::memory_order_relaxed);
    // Faults until now hit the memory that this mapping replaced.
    seenFaults_.store(region_->faults.load(std::memory_order_acquire), std::memory_order_relaxed);
    sound_.store(true, std::memory_order_release);
    return true;
}

bool CallLog::write(uint64_t number, const char* function, int64_t result, int64_t durationNs,
                    const std::string& arguments, const char* fault) {
    Slot& s = ring()[(number - 1) % kSlots];
    __atomic_store_n(&s.seq, 0, __ATOMIC_RELAXED);
    __atomic_thread_fence(__ATOMIC_RELEASE);
    s.timeNs = wallNs();
    s.durationNs = durationNs;
    s.result = result;
    s.pid = int32_t(::getpid());
    put(s.program, kProgram, programName());
    put(s.function, kFunction, function);
    put(s.arguments, kArguments, arguments);
    put(s.fault, kFault, fault ? fault : "");
    __atomic_store_n(&s.seq, number, __ATOMIC_RELEASE);
    // A SIGBUS while writing left the slot in blank memory: the call is recorded again.
    return region_->faults.load(std::memory_order_acquire) == seenFaults_.load(std::memory_order_relaxed);
}

void CallLog::record(const char* function, int64_t result, int64_t durationNs, const std::string& arguments,
                     const char* fault) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        bool hit =
            region_->faults.load(std::memory_order_acquire) != seenFaults_.load(std::memory_order_relaxed);
        bool sound = sound_.load(std::memory_order_acquire);
        if (hit || (!sound && !makeFailed_.load(std::memory_order_relaxed)) ||
            coarseNs() >= nextLookNs_.load(std::memory_order_relaxed))
            sound = follow(true);
        if (!sound)
            return;
        uint64_t number = __atomic_add_fetch(&header()->next, 1, __ATOMIC_ACQ_REL);
        if (number == 0 || number > kMaxNumber) { // someone wrote the count: a fresh log
            std::lock_guard<std::mutex> guard(mutex_);
            uint64_t now = __atomic_load_n(&header()->next, __ATOMIC_ACQUIRE);
            if (now == number || now > kMaxNumber) // no other thread made it already
                check(true, true);
            continue;
        }
        if (write(number, function, result, durationNs, arguments, fault))
            return;
    }
}

std::vector<LoggedCall> CallLog::after(uint64_t after, size_t max, size_t* unreadable) {
    std::vector<LoggedCall> out;
    std::lock_guard<std::mutex> guard(mutex_);
    if (!check(false, false))
        return out;
    uint64_t last = std::min(__atomic_load_n(&header()->next, __ATOMIC_ACQUIRE), kMaxNumber);
    if (after >= last)
        return out;
    uint64_t first = std::max(after + 1, last > kSlots ? last - kSlots + 1 : 1);
    // first..last is at most the ring's size: the loop reads each slot once at most.
    for (uint64_t n = first; n <= last && out.size() < max; ++n) {
        const Slot& s = ring()[(n - 1) % kSlots];
        uint64_t seq = __atomic_load_n(&s.seq, __ATOMIC_ACQUIRE);
        if (seq != n) {
            // Still being written (0, or the round before's number for an instant): stop here and
            // read it next time, unless its writer has had plenty of time (it may have died in the
            // middle). Overwritten by a later round: gone. Anything else makes no sense.
            bool writing = seq == 0 || seq + kSlots == n;
            if (writing && last - n < 64)
                break;
            if (unreadable && (seq < n || (seq - n) % kSlots != 0))
                ++*unreadable;
            continue;
        }
        LoggedCall c;
        c.number = n;
        c.timeNs = s.timeNs;
        c.durationNs = s.durationNs;
        c.result = s.result;
        c.pid = s.pid;
        c.program = take(s.program, kProgram);
        c.function = take(s.function, kFunction);
        c.arguments = take(s.arguments, kArguments);
        c.fault = take(s.fault, kFault);
        __atomic_thread_fence(__ATOMIC_ACQUIRE);
        if (__atomic_load_n(&s.seq, __ATOMIC_RELAXED) != n) // overwritten while copied
            continue;
        if (c.timeNs <= 0 || c.durationNs < 0 || c.pid <= 0 || !isName(c.function)) {
            if (unreadable)
                ++*unreadable;
            continue;
        }
        out.push_back(std::move(c));
    }
    return out;
}

uint64_t CallLog::newest() {
    std::lock_guard<std::mutex> guard(mutex_);
    return check(false, false) ? std::min(__atomic_load_n(&header()->next, __ATOMIC_ACQUIRE), kMaxNumber) : 0;
}

CallLogHealth CallLog::health() {
    CallLogHealth h;
    size_t unreadable = 0;
    std::vector<LoggedCall> calls = after(0, kSlots, &unreadable);
    std::lock_guard<std::mutex> guard(mutex_);
    if (!sound_.load(std::memory_order_relaxed)) {
        h.state = damage_.empty() ? CallLogHealth::NONE : CallLogHealth::DAMAGED;
        h.why = damage_;
        return h;
    }
    const Header& head = *header();
    h.state = CallLogHealth::SOUND;
    h.newest = std::min(__atomic_load_n(&head.next, __ATOMIC_ACQUIRE), kMaxNumber);
    h.madeNs = head.madeNs;
    h.restarts = head.restarts;
    h.restartNs = head.restartNs;
    h.restartWhy = take(head.restartWhy, kWhy);
    h.unreadable = unreadable;
    return h;
}

CallLog* activeCallLog() {
    return g_active.load(std::memory_order_acquire);
}

void useCallLog(CallLog* log) {
    g_active.store(log, std::memory_order_release);
}

} // namespace tc
