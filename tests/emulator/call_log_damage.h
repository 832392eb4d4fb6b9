// call_log_damage.h - damage to the call log beside a module file, done as anyone who may write the
// module's folder can: the emulator's, the tool's and the panel's tests put their readers in front
// of the same broken logs.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <random>
#include <string>

#include "calllog.h"

namespace call_log_damage {

// Writes bytes into the file at offset.
inline void writeAt(const std::string& file, off_t offset, const std::string& bytes) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0) << file;
    ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), offset), ssize_t(bytes.size()));
    ::close(fd);
}

// The same n bytes for the same seed.
inline std::string randomBytes(size_t n, unsigned seed = 7) {
    std::mt19937 rng(seed);
    std::string out(n, '\0');
    for (char& c : out)
        c = char(rng());
    return out;
}

// The log's count of calls and every slot's call number at their maximum.
inline void countersAtMaximum(const std::string& log) {
    const std::string max(8, '\xff');
    writeAt(log, tc::CallLog::kNextOffset, max);
    for (size_t i = 0; i < tc::CallLog::kSlots; ++i)
        writeAt(log, off_t(tc::CallLog::kHeaderSize + i * tc::CallLog::kSlotSize), max);
}

// The whole log overwritten with random bytes.
inline void overwrittenAtRandom(const std::string& log) {
    writeAt(log, 0, randomBytes(tc::CallLog::kFileSize));
}

} // namespace call_log_damage
