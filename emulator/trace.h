// trace.h - the record of each call: with TILLCORE_TRACE naming a file, every call is appended
// to it as one line (local time, function, arguments, result code, duration); and every call of
// a process that uses a module memory file goes into that module's call log (calllog.h).
#pragma once

#include <chrono>
#include <string>

#include "calllog.h"

namespace tc {

std::string traceArg(int v);
std::string traceArg(double v);
std::string traceArg(bool v);
std::string traceArg(const char* v);
std::string traceArg(char* v); // an answer buffer: shown as what was written into it
std::string traceArg(const unsigned char* v);

// Local time of a wall-clock instant (nanoseconds since 1970): "yyyy-mm-dd hh:mm:ss.mmm".
std::string localTimeText(int64_t ns);

inline std::string argText() {
    return {};
}
template <class T, class... Rest> std::string argText(T first, Rest... rest) {
    std::string s = traceArg(first);
    ((s += ", " + traceArg(rest)), ...);
    return s;
}

// Names the fault that fired on the call this thread is answering ("lost-reply"); the call's
// record (call log and trace) carries it. Forgotten when the call's record is written.
void noteFaultFired(const char* name);

class TraceCall {
public:
    TraceCall();
    // Whether the call is to be recorded anywhere (asked when it has run, so that the first call
    // of a process, which opens the module and its log, is recorded too).
    bool enabled();
    void finish(const char* name, long long result, const std::string& args);

private:
    std::string path_;
    CallLog* log_ = nullptr;
    std::chrono::steady_clock::time_point start_;
};

} // namespace tc
