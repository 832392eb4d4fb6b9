// The call log as its readers take it: the input turns a log written by real calls (or nothing)
// into the file beside the module, changed in place or put there as another file: bytes patched
// anywhere (its counters, its slots' numbers and texts), the file cut short or grown, or the input's
// bytes alone. Then TillcoreModuleCalls answers (in a buffer of exactly its room) and the panel's
// feed looks at the module and hands the calls to the panel's table. Every answer frames its calls
// (nine fields each, numbers rising, no control byte in a field), the feed's calls rise and hold no
// control byte, and nothing hangs (libFuzzer's -timeout) or touches memory it should not.
#include "CallLogModel.h"
#include "FuzzCheck.h"
#include "ModuleFeed.h"
#include "tests/emulator/hostile_calls.h"
#include "tillcore.h"
#include "tillcore_module.h"

#include <fcntl.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string g_dir, g_log, g_base; // the folder, the call log's path, the log as real calls left it

std::string fileBytes(const std::string& path) {
    std::string out;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    char buf[65536];
    for (ssize_t n; fd >= 0 && (n = ::read(fd, buf, sizeof buf)) > 0;)
        out.append(buf, size_t(n));
    if (fd >= 0)
        ::close(fd);
    return out;
}

// Writes the log's new content: into the file that is there (readers that mapped it see it
// change under them), or as another file renamed over it.
void putLog(const std::string& bytes, bool inPlace) {
    std::string target = inPlace ? g_log : g_log + ".new";
    int fd = ::open(target.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    bool ok = bytes.empty() || ::pwrite(fd, bytes.data(), bytes.size(), 0) == ssize_t(bytes.size());
    ok = ::ftruncate(fd, off_t(bytes.size())) == 0 && ok;
    ::close(fd);
    if (ok && !inPlace && ::rename(target.c_str(), g_log.c_str()) != 0)
        std::perror("fuzz_calllog: rename");
}

void checkEntries(const QList<panel::CallEntry>& calls, quint64& last) {
    for (const panel::CallEntry& c : calls) {
        FUZZ_CHECK(c.number > last, QStringLiteral("call %1 after %2").arg(c.number).arg(last));
        last = c.number;
        for (const QString& text : {c.time, c.program, c.function, c.arguments, c.fault})
            for (QChar ch : text)
                FUZZ_CHECK(ch.unicode() >= 0x20 && ch.unicode() != 0x7f,
                           QStringLiteral("call %1: a control character in '%2'").arg(c.number).arg(text));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    unsetenv("TILLCORE_TRACE");
    unsetenv("TILLCORE_CALL_LOG");
    g_dir = fuzz::temporaryFolder("fuzz_calllog");
    std::string module = g_dir + "/module.sqlite";
    g_log = module + "-calls";
    setenv("TILLCORE_DB", module.c_str(), 1);
    // Real calls fill the log: reads, then settings, refusals, texts with control bytes.
    char answer[256];
    for (int i = 0; i < 1100; ++i) // the ring goes round: every slot holds a call
        GetFiscalInfo(i % 16, answer);
    SetHeaderEx2(0x41, "SHOP\x1c\x1cNAME", 0, "", 0, "", 0, "", 0, "", 0, "");
    SetDepartName(1, "Fruit");
    BeginFiscalReceipt();
    PrintRecItemDepart("Apple \"red\"", 1, 0.5, 0, "kg", 1);
    EndFiscalReceiptCurrEx(0.1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    EndFiscalReceiptCurrEx(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    LoadJournalCrc(0, "journal", 7);
    g_base = fileBytes(g_log);
    if (g_base.empty()) {
        std::fprintf(stderr, "fuzz_calllog: no call log at %s\n", g_log.c_str());
        std::exit(1);
    }
    TillcoreModuleObserveOnly(); // from here on as the panel: only looking
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const bool inPlace = !input.ConsumeBool();
    const unsigned long long drawn =
        input.ConsumeIntegral<uint8_t>() < 128 ? 0 : input.ConsumeIntegral<uint64_t>();
    const int drawnRoom = input.ConsumeIntegralInRange(1, 1 << 16);
    std::string bytes;
    switch (input.ConsumeIntegralInRange(0, 7)) {
    case 5: // the input's bytes alone
        bytes = input.ConsumeRemainingBytesAsString();
        break;
    case 6: // cut short
        bytes = g_base.substr(0, input.ConsumeIntegralInRange<size_t>(0, g_base.size()));
        break;
    case 7: // grown
        bytes = g_base + std::string(input.ConsumeIntegralInRange<size_t>(1, 1 << 16), '\0');
        break;
    default: // as written
        bytes = g_base;
        break;
    }
    // Patches: every counter (a 64-bit word holding a small number: the count of calls, each slot's
    // number, durations) set to one value; or a run of the input's bytes, or of one byte repeated,
    // at an offset.
    while (!bytes.empty() && input.remaining_bytes() > 0) {
        int kind = input.ConsumeIntegralInRange(0, 2);
        if (kind == 0) {
            uint64_t value = input.ConsumeIntegral<uint64_t>();
            for (size_t i = 0; i + 8 <= bytes.size(); i += 8) {
                uint64_t v;
                std::memcpy(&v, &bytes[i], 8);
                if (v > 0 && v < (uint64_t(1) << 40))
                    std::memcpy(&bytes[i], &value, 8);
            }
            continue;
        }
        size_t at = input.ConsumeIntegral<uint32_t>() % bytes.size();
        std::string run = kind == 1 ? input.ConsumeBytesAsString(input.ConsumeIntegralInRange<size_t>(1, 64))
                                    : std::string(input.ConsumeIntegralInRange<size_t>(1, 4096),
                                                  char(input.ConsumeIntegral<uint8_t>()));
        bytes.replace(at, std::min(run.size(), bytes.size() - at), run.substr(0, bytes.size() - at));
    }
    putLog(bytes, inPlace);

    // As a program reads it: whole answers in exactly the room given.
    for (unsigned long long after : {0ull, drawn}) {
        for (int room : {drawnRoom, 1 << 20}) {
            char* answer = static_cast<char*>(std::malloc(size_t(room)));
            std::memset(answer, 0x5A, size_t(room));
            int rc = TillcoreModuleCalls(after, answer, room);
            if (rc == 0) {
                FUZZ_CHECK(std::memchr(answer, 0, size_t(room)) != nullptr,
                           QStringLiteral("answer after %1 not terminated in %2 bytes").arg(after).arg(room));
                std::string fault = hostile::callsAnswerFault(answer, after);
                FUZZ_CHECK(fault.empty(), QStringLiteral("after %1, room %2: %3")
                                              .arg(after)
                                              .arg(room)
                                              .arg(QString::fromStdString(fault)));
            }
            std::free(answer);
        }
    }

    // As the panel reads it: the feed (which has followed the log through every input before) looks,
    // into the call table.
    static panel::ModuleFeed feed(QString::fromStdString(g_dir + "/module.sqlite"));
    panel::CallLogModel model;
    quint64 last = 0;
    QMetaObject::Connection taking =
        QObject::connect(&feed, &panel::ModuleFeed::callsMade, [&](const QList<panel::CallEntry>& calls) {
            if (!calls.isEmpty() && calls.front().number <= last)
                last = 0; // the feed took a fresh log from its start
            checkEntries(calls, last);
            model.add(calls);
        });
    feed.look();
    feed.look();
    QObject::disconnect(taking);
    FUZZ_CHECK(model.rowCount() <= panel::CallLogModel::kMaxRows,
               QStringLiteral("%1 rows").arg(model.rowCount()));
    for (int r = 0; r < model.rowCount(); ++r) {
        for (int c = 0; c < model.columnCount(); ++c)
            model.data(model.index(r, c), Qt::DisplayRole);
        model.details(r);
    }
    return 0;
}
