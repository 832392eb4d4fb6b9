// calllog.h - the recent device calls of every process on one module memory file, kept in a
// small shared file beside it (`<module file>-calls`) that each process maps into its memory.
//
// The file is a ring of fixed slots: a call takes the next number with one atomic add and writes
// its slot, so recording costs no lock and no system call; a reader takes the calls after the
// last number it saw. When the ring has gone round, the oldest calls are gone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tc {

struct LoggedCall {
    uint64_t number = 0; // 1, 2, ... in the order the calls ended
    int64_t timeNs = 0;  // wall clock at the call's end, nanoseconds since 1970
    int64_t durationNs = 0;
    int32_t pid = 0;
    int64_t result = 0;
    std::string program; // the calling process's name
    std::string function;
    std::string arguments; // as in the call trace: texts quoted and cut, answer buffers "out"
    std::string fault;     // the fault that fired on this call ("lost-reply"), empty when none
};

class CallLog {
public:
    static constexpr uint32_t kSlots = 1024;

    // The log of the module memory file at modulePath, made when missing if create is set; null
    // when there is none, or the file cannot be made or mapped, or is not a call log.
    static CallLog* open(const std::string& modulePath, bool create = true);
    // The log's own file for a module memory file.
    static std::string pathFor(const std::string& modulePath);

    // fault: the fault that fired on the call, or null.
    void record(const char* function, int64_t result, int64_t durationNs, const std::string& arguments,
                const char* fault = nullptr);
    // The calls numbered above `after` still in the ring, oldest first, at most `max` of them.
    // A call still being written ends the list (it is read on the next look).
    std::vector<LoggedCall> after(uint64_t after, size_t max) const;
    // The number of the newest call recorded (0 when none).
    uint64_t newest() const;

private:
    struct Header;
    struct Slot;
    CallLog(Header* header, Slot* slots) : header_(header), slots_(slots) {}
    Header* header_;
    Slot* slots_;
};

// The log of the module this process uses (opened with the module); null when there is none
// (":memory:", no file, or this process only observes the module).
CallLog* activeCallLog();
void useCallLog(CallLog* log);

} // namespace tc
