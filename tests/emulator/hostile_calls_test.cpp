// Random calls with hostile arguments, run under AddressSanitizer and UndefinedBehavior-
// Sanitizer, on module files with their call log (and on a module in memory): nothing may crash,
// hang, read or write past what the caller handed, or answer a call log that misframes its calls,
// also while the call log's file is cut short, grown, replaced or overwritten between the calls.
//
// HOSTILE_ROUNDS=N runs N rounds instead of the test command's 12,000 (a round is one to three
// device calls, with a valid receipt before one round in four); HOSTILE_SEED=N draws them from
// another seed.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "hostile_calls.h"
#include "tillcore.h"

namespace tc {
void closeModule(); // the emulator's test hook: the next call opens the module memory afresh
}

namespace {

std::mt19937_64 rng(20240611);
uint64_t draw() {
    return rng();
}

// Aborts the run with the round and call kind when a round has not returned within a minute.
class Watchdog {
public:
    Watchdog()
        : thread_([this] {
              std::unique_lock<std::mutex> lock(mutex_);
              while (!done_) {
                  long seen = round_;
                  if (wake_.wait_for(lock, std::chrono::seconds(60), [&] { return done_ || round_ != seen; }))
                      continue;
                  std::fprintf(stderr, "hostile calls: round %ld (call kind %d) has not returned in 60 s\n",
                               round_, kind_);
                  std::abort();
              }
          }) {}
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    void round(long n, int kind) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            round_ = n;
            kind_ = kind;
        }
        wake_.notify_one();
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    long round_ = 0;
    int kind_ = -1;
    bool done_ = false;
    std::thread thread_;
};

} // namespace

TEST(HostileCalls, RandomArgumentsNeverCrashOverrunOrHang) {
    const char* wanted = std::getenv("HOSTILE_ROUNDS");
    const long rounds = wanted && *wanted ? std::atol(wanted) : 12000;
    if (const char* seed = std::getenv("HOSTILE_SEED"); seed && *seed)
        rng.seed(std::strtoull(seed, nullptr, 10));
    constexpr long kPerModule = 1000; // rounds on one module file before a fresh one
    hostile::setSource(&draw);
    hostile::texts() = hostile::defaultTexts();
    unsetenv("TILLCORE_TRACE");
    Watchdog watchdog;
    for (long done = 0, epoch = 0; done < rounds; ++epoch) {
        // The first module lives in memory, the others in files of their own folder.
        std::string dir;
        if (epoch == 0) {
            setenv("TILLCORE_DB", ":memory:", 1);
        } else {
            char tmpl[] = "/tmp/tillcore-hostile-XXXXXX";
            ASSERT_NE(mkdtemp(tmpl), nullptr);
            dir = tmpl;
            setenv("TILLCORE_DB", (dir + "/module.sqlite").c_str(), 1);
        }
        tc::closeModule();
        SCOPED_TRACE(dir.empty() ? std::string(":memory:") : dir);
        for (long end = std::min(rounds, done + kPerModule); done < end; ++done) {
            // Mostly valid receipts, so deep paths run; hostile calls in between.
            if (rng() % 4 == 0)
                hostile::validReceipt();
            int kind = int(rng() % hostile::callKinds);
            watchdog.round(done, kind);
            ASSERT_EQ(hostile::oneCall(kind), "") << "round " << done << ", call kind " << kind;
        }
        // The module still answers sensibly afterwards.
        char buf[256];
        EXPECT_EQ(GetFiscalInfo(910, buf), 0);
        std::vector<char> journal(1 << 22);
        int rc = GetFiscalInfo2Ex(911, 0, journal.data(), int(journal.size()));
        EXPECT_TRUE(rc == 0 || rc == TILLCORE_END_OF_JOURNAL);
        tc::closeModule();
        if (!dir.empty()) {
            ASSERT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0);
        }
    }
}
