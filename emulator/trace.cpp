// trace.cpp - formatting and appending trace lines.
#include "trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <type_traits>

#include "tillcore.h"

namespace tc {

namespace {

constexpr size_t kShown = 64; // bytes of a text shown in the trace

// Every function's text arguments have their bounds.
template <class R, class... A> constexpr int textArguments(R (*)(A...)) {
    return (0 + ... + int(std::is_same_v<A, const char*>));
}
#define TC_CHECK_BOUNDS(result, name, params, args)                                                          \
    static_assert(textArguments(&::name) == textBoundsOf(#name).count,                                       \
                  #name ": a bound for each text argument");
TILLCORE_FUNCTIONS(TC_CHECK_BOUNDS)
#undef TC_CHECK_BOUNDS

thread_local const char* t_faultFired = nullptr; // the fault that fired on this thread's call

// The text at v, read no further than `readable` bytes (nor past a terminating zero), quoted; cut at
// kShown bytes, with "..." when there is more. A text (not counted) is also longer than what was read
// when no terminating zero came within readable bytes.
std::string quoted(const char* v, size_t readable, bool counted = false) {
    if (!v)
        return "NULL";
    std::string s = "\"";
    size_t n = strnlen(v, std::min(readable, kShown + 1));
    for (size_t i = 0; i < n && i < kShown; ++i) {
        unsigned char ch = static_cast<unsigned char>(v[i]);
        if (ch == '"' || ch == '\\') {
            s += '\\';
            s += char(ch);
        } else if (ch < 0x20 || ch == 0x7f) {
            char buf[8];
            snprintf(buf, sizeof buf, "\\x%02X", ch);
            s += buf;
        } else {
            s += char(ch);
        }
    }
    s += '"';
    if (n > kShown || (n == readable && !counted))
        s += "...";
    return s;
}

} // namespace

void TraceArgs::add(int v) {
    if (counted_) { // the length of the text before: what the function reads of it
        out_.insert(countedAt_, quoted(counted_, v > 0 ? size_t(v) : 0, true));
        counted_ = nullptr;
    }
    next();
    out_ += std::to_string(v);
}

void TraceArgs::add(bool v) {
    next();
    out_ += v ? "true" : "false";
}

void TraceArgs::add(double v) {
    char buf[40];
    snprintf(buf, sizeof buf, "%.15g", v);
    next();
    out_ += buf;
}

void TraceArgs::add(const char* v) {
    uint16_t bound = text_ < bounds_.count ? bounds_.bytes[text_] : 0;
    ++text_;
    next();
    if (bound == TextBounds::kCounted && v) {
        counted_ = v;
        countedAt_ = out_.size();
        return;
    }
    out_ += quoted(v, bound);
}

void TraceArgs::add(char* v) {
    next();
    out_ += v ? "out" : "NULL";
}

void TraceArgs::add(const unsigned char* v) {
    next();
    if (!v) {
        out_ += "NULL";
        return;
    }
    char buf[4];
    for (int i = 0; i < TILLCORE_DATA_BLOCK_SIZE; ++i) {
        snprintf(buf, sizeof buf, "%02X", v[i]);
        out_ += buf;
    }
}

void noteFaultFired(const char* name) {
    t_faultFired = name;
}

TraceCall::TraceCall() {
    if (const char* p = std::getenv("TILLCORE_TRACE"); p && *p)
        path_ = p;
    start_ = std::chrono::steady_clock::now();
}

bool TraceCall::enabled() {
    log_ = activeCallLog();
    return log_ || !path_.empty();
}

std::string localTimeText(int64_t ns) {
    time_t secs = time_t(ns / 1000000000);
    struct tm local {};
    localtime_r(&secs, &local);
    char when[64];
    size_t n = strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &local);
    snprintf(when + n, sizeof when - n, ".%03d", int(ns / 1000000 % 1000));
    return when;
}

void TraceCall::finish(const char* name, long long result, const std::string& args) {
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start_)
                  .count();
    const char* fault = t_faultFired;
    t_faultFired = nullptr;
    if (log_)
        log_->record(name, result, ns, args, fault);
    if (path_.empty())
        return;
    struct timespec ts {};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::string line = localTimeText(int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec) + " " + name + "(" + args +
                       ") -> " + std::to_string(result) + " " + std::to_string(ns / 1000) + "us" +
                       (fault ? std::string(" [") + fault + "]" : std::string()) + "\n";
    // One write on an O_APPEND descriptor keeps lines whole even with several processes.
    int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    ssize_t ignored = ::write(fd, line.data(), line.size());
    (void)ignored;
    ::close(fd);
}

} // namespace tc
