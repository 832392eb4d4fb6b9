// The emulator through its C interface: the input becomes a sequence of calls with hostile
// arguments (the same calls as the sanitized hostile-call test, every text and answer in a heap
// buffer of exactly its size), each input on a fresh module file with its call log, which the
// calls may damage (cut short, grow, replace, overwrite) between them. Afterwards every answer
// given was terminated within its buffer, every call log answer framed its calls, and the journal
// read in pieces is as long as the module says and has the CRC-32 it reports.
#include "FuzzCheck.h"
#include "tests/emulator/hostile_calls.h"
#include "tillcore.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <zlib.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace tc {
void closeModule(); // the emulator's test hook: the next call opens the module memory afresh
}

namespace {

FuzzedDataProvider* g_input = nullptr;
std::string g_dir, g_module, g_fresh; // the folder, the module file in use, a fresh module's copy

// Puts a fresh module file in place (a copy of the one made at the start). The call log beside it
// stays: it is the file a damage of an earlier input may have left.
void freshModule() {
    tc::closeModule();
    for (const char* tail : {"", "-wal", "-shm"})
        unlink((g_module + tail).c_str());
    std::ifstream in(g_fresh, std::ios::binary);
    std::ofstream out(g_module, std::ios::binary);
    out << in.rdbuf();
}

uint64_t draw() {
    return g_input->ConsumeIntegral<uint64_t>();
}

// Reads the whole journal as the console does: pieces from the end of what was read so far.
std::string readJournal() {
    std::vector<char> buffer(4096, '\0');
    size_t read = 0;
    for (;;) {
        const int rc = GetFiscalInfo2Ex(911, static_cast<int>(read), buffer.data() + read,
                                        static_cast<int>(buffer.size() - read));
        if (rc == 163) {
            buffer.resize(buffer.size() * 2, '\0');
            continue;
        }
        FUZZ_CHECK(rc == 0 || rc == 21, QStringLiteral("journal piece at %1 answered %2").arg(read).arg(rc));
        const size_t piece = strnlen(buffer.data() + read, buffer.size() - read);
        FUZZ_CHECK(piece < buffer.size() - read,
                   QStringLiteral("journal piece at %1 not terminated").arg(read));
        if (piece == 0)
            return std::string(buffer.data(), read);
        read += piece;
    }
}

void checkJournal() {
    char head[64] = {};
    FUZZ_CHECK(GetFiscalInfo(910, head) == 0, QStringLiteral("code 910 refused"));
    const std::string journal = readJournal();
    char expected[64];
    std::snprintf(
        expected, sizeof expected, "%zu\x1c%08lX\x1c", journal.size(),
        crc32(0, reinterpret_cast<const Bytef*>(journal.data()), static_cast<uInt>(journal.size())));
    FUZZ_CHECK(std::strcmp(head, expected) == 0,
               QStringLiteral("910 answered '%1', the journal read is '%2'")
                   .arg(QString::fromLatin1(head), QString::fromLatin1(expected)));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    unsetenv("TILLCORE_TRACE");
    unsetenv("TILLCORE_CALL_LOG");
    hostile::setSource(&draw);
    g_dir = fuzz::temporaryFolder("fuzz_emulator");
    // A fresh module, made once and copied before each input.
    g_fresh = g_dir + "/fresh.sqlite";
    setenv("TILLCORE_DB", g_fresh.c_str(), 1);
    setenv("TILLCORE_CALL_LOG", "off", 1);
    char head[64];
    if (GetFiscalInfo(910, head) != 0) {
        std::fprintf(stderr, "fuzz_emulator: no fresh module in %s\n", g_dir.c_str());
        std::exit(1);
    }
    tc::closeModule();
    unsetenv("TILLCORE_CALL_LOG");
    g_module = g_dir + "/module.sqlite";
    setenv("TILLCORE_DB", g_module.c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    g_input = &input;
    freshModule();

    // The fixed hostile texts and a few of the fuzzer's own.
    std::vector<std::string>& texts = hostile::texts();
    texts = hostile::defaultTexts();
    for (int i = input.ConsumeIntegralInRange(0, 3); i > 0; --i)
        texts.push_back(input.ConsumeRandomLengthString(600));

    while (input.remaining_bytes() > 0) {
        const int which = input.ConsumeIntegralInRange(0, hostile::callKinds);
        if (which == hostile::callKinds)
            hostile::validReceipt();
        else {
            std::string fault = hostile::oneCall(which);
            FUZZ_CHECK(fault.empty(),
                       QStringLiteral("call kind %1: %2").arg(which).arg(QString::fromStdString(fault)));
        }
    }
    checkJournal();
    g_input = nullptr;
    return 0;
}
