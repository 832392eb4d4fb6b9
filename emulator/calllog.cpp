// calllog.cpp - the shared ring of recent calls.
#include "calllog.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>

namespace tc {

namespace {

constexpr char kMagic[16] = "tillcore calls2";
constexpr size_t kProgram = 16, kFunction = 32, kArguments = 176, kFault = 24;

int64_t wallNs() {
    struct timespec ts {};
    clock_gettime(CLOCK_REALTIME, &ts);
    return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// The name of this process (as ps shows it), read once.
const std::string& programName() {
    static const std::string name = [] {
        char buf[64] = {};
        int fd = ::open("/proc/self/comm", O_RDONLY | O_CLOEXEC);
        ssize_t n = fd >= 0 ? ::read(fd, buf, sizeof buf - 1) : -1;
        if (fd >= 0)
            ::close(fd);
        std::string s(buf, n > 0 ? size_t(n) : 0);
        while (!s.empty() && (s.back() == '\n' || s.back() == '\0'))
            s.pop_back();
        return s;
    }();
    return name;
}

// Copies text into a fixed field, cut to fit and zero-terminated; bytes below 0x20 become '?'
// (a reader splits its answers at FS).
void put(char* field, size_t size, const std::string& text) {
    size_t n = std::min(text.size(), size - 1);
    for (size_t i = 0; i < n; ++i) {
        unsigned char ch = static_cast<unsigned char>(text[i]);
        field[i] = ch < 0x20 ? '?' : char(ch);
    }
    field[n] = '\0';
}

std::string take(const char* field, size_t size) {
    return std::string(field, strnlen(field, size));
}

std::mutex g_openLock;
std::atomic<CallLog*> g_active{nullptr};

} // namespace

struct CallLog::Header {
    char magic[16];
    uint32_t slots;
    uint32_t slotSize;
    uint64_t next; // calls numbered so far; atomic across processes
    char reserved[32];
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

CallLog* CallLog::open(const std::string& modulePath, bool create) {
    if (modulePath.empty() || modulePath == ":memory:" || modulePath.rfind("file:", 0) == 0)
        return nullptr;
    std::lock_guard<std::mutex> guard(g_openLock);
    // One mapping per file for the life of the process: a call in another thread may be writing
    // into it, so it is never unmapped (and the list of them never destroyed, not even at exit).
    static auto& opened = *new std::map<std::string, CallLog>;
    std::string path = pathFor(modulePath);
    if (auto it = opened.find(path); it != opened.end())
        return &it->second;
    const size_t size = sizeof(Header) + size_t(kSlots) * sizeof(Slot);
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0600);
    if (fd < 0)
        return nullptr;
    void* map = MAP_FAILED;
    if (::flock(fd, LOCK_EX) == 0) { // the first process to come makes the header
        struct stat st {};
        bool fresh = ::fstat(fd, &st) == 0 && st.st_size == 0;
        if (fresh && ::ftruncate(fd, off_t(size)) != 0)
            fresh = false;
        if (::fstat(fd, &st) == 0 && size_t(st.st_size) == size)
            map = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (map != MAP_FAILED) {
            auto* h = static_cast<Header*>(map);
            if (fresh) {
                std::memcpy(h->magic, kMagic, sizeof kMagic);
                h->slots = kSlots;
                h->slotSize = uint32_t(sizeof(Slot));
            }
            if (std::memcmp(h->magic, kMagic, sizeof kMagic) != 0 || h->slots != kSlots ||
                h->slotSize != sizeof(Slot)) {
                ::munmap(map, size);
                map = MAP_FAILED;
            }
        }
        ::flock(fd, LOCK_UN);
    }
    ::close(fd);
    if (map == MAP_FAILED)
        return nullptr;
    auto* header = static_cast<Header*>(map);
    return &opened.emplace(path, CallLog(header, reinterpret_cast<Slot*>(header + 1))).first->second;
}

void CallLog::record(const char* function, int64_t result, int64_t durationNs, const std::string& arguments,
                     const char* fault) {
    uint64_t number = __atomic_add_fetch(&header_->next, 1, __ATOMIC_ACQ_REL);
    Slot& s = slots_[(number - 1) % kSlots];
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
}

uint64_t CallLog::newest() const {
    return __atomic_load_n(&header_->next, __ATOMIC_ACQUIRE);
}

std::vector<LoggedCall> CallLog::after(uint64_t after, size_t max) const {
    std::vector<LoggedCall> out;
    uint64_t last = newest();
    if (after >= last)
        return out;
    uint64_t first = std::max(after + 1, last > kSlots ? last - kSlots + 1 : 1);
    for (uint64_t n = first; n <= last && out.size() < max; ++n) {
        const Slot& s = slots_[(n - 1) % kSlots];
        uint64_t seq = __atomic_load_n(&s.seq, __ATOMIC_ACQUIRE);
        if (seq != n) {
            // Still being written: stop here and read it next time, unless its writer has had
            // plenty of time (it may have died in the middle): then it is skipped.
            if (seq < n && last - n < 64)
                break;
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
        out.push_back(std::move(c));
    }
    return out;
}

CallLog* activeCallLog() {
    return g_active.load(std::memory_order_acquire);
}

void useCallLog(CallLog* log) {
    g_active.store(log, std::memory_order_release);
}

} // namespace tc
