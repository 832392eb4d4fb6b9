// calllog.h - the recent device calls of every process on one module memory file, kept in a
// small shared file beside it (`<module file>-calls`) that each process maps into its memory.
//
// The file is a ring of fixed slots: a call takes the next number with one atomic add and writes
// its slot, so recording costs no lock and no system call; a reader takes the calls after the
// last number it saw. When the ring has gone round, the oldest calls are gone.
//
// Anyone who may write the module's folder may also cut the file short, grow it, replace it or
// write anything into it while it is mapped. So nothing read from it is trusted: a reader reads at
// most the ring's slots, checks each slot's number and texts and skips (and counts) one that makes
// no sense, and escapes every control byte of a text it answers. A process whose mapping loses its
// file (cut short under it: SIGBUS) goes on with blank memory in its place: the library's SIGBUS
// handler, installed with the first log, puts it there and passes any other SIGBUS on to the
// handler that was there before. The next call then finds the damage, makes a fresh log in the
// file's place, says so once and records on.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace tc {

struct CallLogRegion;

struct LoggedCall {
    uint64_t number = 0; // 1, 2, ... in the order the calls ended
    int64_t timeNs = 0;  // wall clock at the call's end, nanoseconds since 1970
    int64_t durationNs = 0;
    int32_t pid = 0;
    int64_t result = 0;
    std::string program; // the calling process's name, control bytes and backslashes escaped (\x1C, \\)
    std::string function;
    std::string arguments; // as in the call trace: texts quoted and cut, answer buffers "out"
    std::string fault;     // the fault that fired on this call ("lost-reply"), empty when none
};

// What a reader finds of a log.
struct CallLogHealth {
    enum State { NONE, SOUND, DAMAGED } state = NONE; // no log yet; a log; a file that is not one
    std::string why;                                  // DAMAGED: what is wrong with the file
    uint64_t newest = 0;                              // the newest call's number
    int64_t madeNs = 0;                               // when the log was made (wall clock)
    uint32_t restarts = 0;                            // times a fresh log took the place of a damaged one
    int64_t restartNs = 0;                            // the last of them, and why
    std::string restartWhy;
    size_t unreadable = 0; // slots of the ring that do not hold the call they should
};

class CallLog {
public:
    static constexpr uint32_t kSlots = 1024;
    // Call numbers beyond this are past any real count: the log is damaged.
    static constexpr uint64_t kMaxNumber = uint64_t(1) << 53;

    // The log of the module memory file at modulePath; null for a module without a file (":memory:",
    // "file:" names, none). One per file for the life of the process: whatever the file holds or
    // becomes, the object stays usable. Recording makes a missing or damaged file a fresh log;
    // reading never writes it.
    static CallLog* open(const std::string& modulePath);
    // The log's own file for a module memory file.
    static std::string pathFor(const std::string& modulePath);

    // fault: the fault that fired on the call, or null.
    void record(const char* function, int64_t result, int64_t durationNs, const std::string& arguments,
                const char* fault = nullptr);
    // The calls numbered above `after` still in the ring, oldest first, at most `max` of them; the
    // slots skipped on the way as not holding their call are added to *unreadable. A call still being
    // written ends the list (it is read on the next look). Reads at most the ring's slots.
    std::vector<LoggedCall> after(uint64_t after, size_t max, size_t* unreadable = nullptr);
    // The number of the newest call recorded (0 when none).
    uint64_t newest();
    // The file as a reader finds it now (a reader never writes it).
    CallLogHealth health();

    // The layout of the file (for tests that damage it on purpose): a header with the count of calls
    // at kNextOffset, then the slots, each beginning with its call's number.
    static constexpr size_t kHeaderSize = 128, kNextOffset = 24, kSlotSize = 336;
    static constexpr size_t kFileSize = kHeaderSize + kSlots * kSlotSize;

private:
    struct Header;
    struct Slot;
    explicit CallLog(std::string path);
    Header* header() const;
    Slot* ring() const;
    // Follows the file at the path: true when the mapping holds a sound log (making one with create).
    bool follow(bool create);
    bool check(bool create, bool countPast);
    void mapBlank();
    bool write(uint64_t number, const char* function, int64_t result, int64_t durationNs,
               const std::string& arguments, const char* fault);

    std::string path_;
    CallLogRegion* region_;
    std::mutex mutex_;                    // one thread follows the file at a time
    std::atomic<bool> sound_{false};      // the mapping holds the file's log
    std::atomic<uint32_t> seenFaults_{0}; // SIGBUS faults in the region taken into account
    std::atomic<int64_t> nextLookNs_{0};  // when a writer looks at the file's path again
    std::atomic<bool> makeFailed_{false}; // the last try to make a log failed: wait for the next look
    bool hadLog_ = false;                 // this process had a sound log there: a change is news
    uint64_t dev_ = 0, ino_ = 0;          // the mapped file
    std::string damage_;                  // what is wrong with the file, when it is not a log
};

// The log of the module this process uses (opened with the module); null when there is none
// (":memory:", no file, or this process only observes the module).
CallLog* activeCallLog();
void useCallLog(CallLog* log);

} // namespace tc
