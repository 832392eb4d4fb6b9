// hostile_calls.cpp - device calls with hostile arguments.
#include "hostile_calls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>

#include "tillcore.h"
#include "tillcore_module.h"
#include "trace.h"

namespace hostile {

namespace {

// The draw function behind every choice in this file. setSource must install it before anything
// here runs, because rng() calls it without a check.
uint64_t (*g_source)() = nullptr;
// The texts that anyText and LoadJournalCrc's case pick from. The pick is a draw modulo their
// count, so the table must hold at least one text before oneCall runs.
std::vector<std::string> g_texts;
std::vector<void*> g_buffers; // the texts handed in the call being made, freed after it

uint64_t rng() {
    return g_source();
}

// Draws an int argument. Two times in three it is one of the listed values, which include both int
// limits; otherwise it is any 32-bit pattern.
int anyInt() {
    static const int special[] = {0,
                                  1,
                                  -1,
                                  2,
                                  3,
                                  7,
                                  8,
                                  9,
                                  10,
                                  11,
                                  15,
                                  16,
                                  28,
                                  65,
                                  127,
                                  128,
                                  255,
                                  256,
                                  357,
                                  911,
                                  1000,
                                  std::numeric_limits<int>::max(),
                                  std::numeric_limits<int>::min()};
    if (rng() % 3)
        return special[rng() % (sizeof special / sizeof *special)];
    // Going through uint32_t reaches negative values too: a low word of all one bits becomes -1 on
    // two's-complement targets.
    return int(uint32_t(rng()));
}

// Half the time this returns an edge value: both signed zeros, NaN, both infinities, the smallest
// denormal or the largest finite double.
double anyDouble() {
    static const double special[] = {0.0,
                                     -0.0,
                                     1.0,
                                     -1.0,
                                     0.005,
                                     1.5,
                                     99.99,
                                     100.0,
                                     1e6,
                                     1e300,
                                     -1e300,
                                     std::numeric_limits<double>::quiet_NaN(),
                                     std::numeric_limits<double>::infinity(),
                                     -std::numeric_limits<double>::infinity(),
                                     std::numeric_limits<double>::denorm_min(),
                                     std::numeric_limits<double>::max()};
    if (rng() % 2)
        return special[rng() % (sizeof special / sizeof *special)];
    // Otherwise it returns a value in hundredths between -10000.00 and 9999.99. A draw leaving
    // 1234567 gives (1234567 - 1000000) / 100 = 2345.67.
    return double(int64_t(rng() % 2000000) - 1000000) / 100.0;
}

// A heap copy of exactly `size` bytes, freed when the call is made.
template <class T> T* exactCopy(const void* bytes, size_t size) {
    // A zero-size copy still allocates one byte, so the pointer is non-null and distinct, and
    // memcpy is skipped. Every block goes on g_buffers and stays valid until freeBuffers runs
    // after the whole call.
    void* p = std::malloc(size > 0 ? size : 1);
    if (size > 0)
        std::memcpy(p, bytes, size);
    g_buffers.push_back(p);
    return static_cast<T*>(p);
}

// Releases every block handed out since the last freeBuffers. oneCall runs it only after all calls
// of a kind have returned, since a callee may read its texts at any point during the call.
void freeBuffers() {
    for (void* p : g_buffers)
        std::free(p);
    g_buffers.clear();
}

// Texts: null, or one of the table in a heap buffer of exactly its length and its terminating zero.
const char* anyText() {
    // One text in ten is null.
    if (rng() % 10 == 0)
        return nullptr;
    const std::string& t = g_texts[rng() % g_texts.size()];
    // Copies size + 1 bytes, so the buffer ends exactly at the terminating zero. For the empty
    // text that is a one-byte buffer holding only the zero.
    return exactCopy<const char>(t.c_str(), t.size() + 1);
}

// An answer buffer of exactly the binding's size on the heap, so any overrun is caught.
struct Answer {
    // The buffer is filled with a non-zero byte, so any zero that terminated() finds was written
    // by the callee. The destructor frees the block when the case's braces close, after the call.
    explicit Answer(size_t n) : size(n), p(static_cast<char*>(std::malloc(n))) { std::memset(p, 0x5A, n); }
    ~Answer() { std::free(p); }
    // False when the module reported an answer (0, or 21 for the journal's end) that is not
    // terminated within the buffer.
    bool terminated(int rc) const { return (rc != 0 && rc != 21) || std::memchr(p, 0, size) != nullptr; }
    // The byte count that memchr searches. Callers never build a zero-byte answer: where the drawn
    // room is 0 or negative they pass 1.
    size_t size;
    char* p;
};

// The text arguments of a call, the i-th from text(i).
using Texts = std::function<const char*(int)>;

// Every function with text arguments, called with drawn numbers and the texts it is given.
const std::pair<const char*, void (*)(const Texts&)> kTextCalls[] = {
    {"SetHeaderEx2",
     [](const Texts& t) {
         SetHeaderEx2(anyInt(), t(0), anyInt(), t(1), anyInt(), t(2), anyInt(), t(3), anyInt(), t(4),
                      anyInt(), t(5));
     }},
    {"SetFooter",
     [](const Texts& t) { SetFooter(anyInt(), t(0), anyInt(), t(1), anyInt(), t(2), anyInt(), t(3)); }},
    {"SetFooter2", [](const Texts& t) { SetFooter2(anyInt(), t(0), anyInt(), t(1)); }},
    {"SetCurrency", [](const Texts& t) { SetCurrency(anyInt() & 3, t(0), anyDouble()); }},
    {"SetDate", [](const Texts& t) { SetDate(t(0)); }},
    {"SetTime", [](const Texts& t) { SetTime(t(0)); }},
    {"SetDepartName", [](const Texts& t) { SetDepartName(anyInt() & 7, t(0)); }},
    {"SetCredit", [](const Texts& t) { SetCredit(anyInt() & 7, t(0)); }},
    {"AllowGoodsReturn", [](const Texts& t) { AllowGoodsReturn(t(0)); }},
    {"PrintRecItemDepart",
     [](const Texts& t) { PrintRecItemDepart(t(0), 1, 1, anyInt() & 3, t(1), anyInt() & 7); }},
    {"ItemReturnEx", [](const Texts& t) { ItemReturnEx(t(0), 1, 1, 0, t(1), 0, anyInt(), anyDouble()); }},
    {"PrintCommentLine", [](const Texts& t) { PrintCommentLine(t(0), anyInt()); }},
    {"PrintNonFiscalLine", [](const Texts& t) { PrintNonFiscalLine(t(0), anyInt()); }},
    {"PrintTareItem", [](const Texts& t) { PrintTareItem(t(0), 1, 1); }},
    {"PrintTareItemVoid", [](const Texts& t) { PrintTareItemVoid(t(0), 1, 1); }},
    {"PrintDepositReceive", [](const Texts& t) { PrintDepositReceive(t(0), 1, 1); }},
    {"PrintDepositRefund", [](const Texts& t) { PrintDepositRefund(t(0), 1, 1); }},
    {"CustomerDisplay", [](const Texts& t) { CustomerDisplay(anyInt() & 1, t(0), t(1)); }},
    {"PrintErrorMessage", [](const Texts& t) { PrintErrorMessage(t(0)); }},
    {"SetClerk", [](const Texts& t) { SetClerk(anyInt(), t(0)); }},
    {"PrintBarCodeTG2480", [](const Texts& t) { PrintBarCodeTG2480(anyInt() % 10, 0, 50, 2, t(0)); }},
    {"SetPrintVal", [](const Texts& t) { SetPrintVal(1 + anyInt() % 3, true, t(0), t(1), t(2)); }},
    {"PrintSumPeriodicReport", [](const Texts& t) { PrintSumPeriodicReport(t(0), t(1)); }},
    {"PrintPeriodicReport", [](const Texts& t) { PrintPeriodicReport(t(0), t(1)); }},
    {"SetFuel", [](const Texts& t) { SetFuel(anyInt() % 12, t(0), 2, 0, t(1)); }},
    {"SetFuelTank", [](const Texts& t) { SetFuelTank(anyInt() % 12, t(0), 0, 0, 100); }},
    {"PrRecItemFuelAutomatEx",
     [](const Texts& t) {
         PrRecItemFuelAutomatEx(0, 0, 1, 1, 0, 0, 0, 1, 1, t(0), t(1), t(2), t(3), t(4), t(5));
     }},
    {"DiscountAdditionForFuelItem", [](const Texts& t) { DiscountAdditionForFuelItem(1, 1, t(0), 1); }},
    {"PrintTankSumPeriodicReport", [](const Texts& t) { PrintTankSumPeriodicReport(t(0), t(1)); }},
    {"PrintTankPeriodicReport", [](const Texts& t) { PrintTankPeriodicReport(t(0), t(1)); }},
    {"Fiscalization", [](const Texts& t) { Fiscalization(t(0)); }},
    {"SetShassi", [](const Texts& t) { SetShassi(t(0)); }},
    {"SetId", [](const Texts& t) { SetId(t(0)); }},
};

// The bounds of a function's text arguments, looked up as the trace looks them up.
tc::TextBounds boundsOf(const char* function) {
    // A linear scan of tc::kTextBounds. A function with no entry gets default-constructed bounds.
    for (const auto& entry : tc::kTextBounds)
        if (entry.function == function)
            return entry.bounds;
    return {};
}

// A text argument without a terminating zero in a heap buffer of exactly the bytes the function may
// read of it (tc::kTextBounds): one byte more read, by the function or by the call's record, is
// caught.
const char* unterminated(uint16_t bytes) {
    // Fills the text with byte values 1..255, so no zero falls inside it. For bytes = 3 the
    // function gets three non-zero bytes, and the block ends right after them.
    std::string t(bytes, 'x');
    for (char& c : t)
        c = char(1 + rng() % 255);
    // exactCopy registers the block, so it is freed with the call's other texts.
    return exactCopy<const char>(t.data(), t.size());
}

// A damage that could not be done is no finding.
template <class T> void ignore(T) {}

// The call log beside the module file in use, damaged as anyone who may write its folder can.
void damageCallLog() {
    // Reads the module path into a fixed 4096-byte buffer. A non-zero result, or the in-memory
    // module, means there is no log file to damage.
    char module[4096];
    if (TillcoreModulePath(module, int(sizeof module)) != 0 || std::strcmp(module, ":memory:") == 0)
        return;
    // The log's path is the module path with "-calls" appended.
    std::string path = std::string(module) + "-calls";
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st {};
    // A failed fstat counts as an empty file. anyOffset then returns 0 and the read copy stays
    // empty.
    off_t size = ::fstat(fd, &st) == 0 ? st.st_size : 0;
    std::string bytes(size_t(size), '\0');
    // read holds only when the whole file came back in one pread. The counter damage and the
    // copy-based replacement depend on it.
    bool read = size > 0 && ::pread(fd, bytes.data(), bytes.size(), 0) == ssize_t(size);
    // Returns an offset in [0, size), or 0 for an empty file.
    auto anyOffset = [&] { return size > 0 ? off_t(rng() % uint64_t(size)) : 0; };
    // There are eight outcomes, and 3 and 4 share one damage, so a run of bytes is drawn twice as
    // often as any other damage.
    switch (rng() % 8) {
    case 0: { // cut short: to nothing, to a few bytes, to half, by a byte
        // There are five targets. For a 100-byte log they are 0, 5, 50, 99 and a drawn offset
        // below 100; on a log shorter than 5 bytes the second target lengthens it.
        const off_t to[] = {0, 5, size / 2, size > 0 ? size - 1 : 0, anyOffset()};
        ignore(::ftruncate(fd, to[rng() % 5]));
        break;
    }
    case 1: // grown
        // Extends the file by 1 to 100000 bytes, which read back as zeros.
        ignore(::ftruncate(fd, size + 1 + off_t(rng() % 100000)));
        break;
    case 2: // every counter at its maximum: each 64-bit word holding a small number
        if (read) {
            // Walks whole 8-byte words only, so a tail shorter than 8 bytes is left as it was.
            for (size_t i = 0; i + 8 <= bytes.size(); i += 8) {
                uint64_t v;
                std::memcpy(&v, &bytes[i], 8);
                // Words holding 1 up to 2^40 - 1, read in host byte order, are set to all one
                // bits. Zero words and larger values stay as they were.
                if (v > 0 && v < (uint64_t(1) << 40))
                    std::memset(&bytes[i], 0xff, 8);
            }
            ignore(::pwrite(fd, bytes.data(), bytes.size(), 0));
        }
        break;
    case 3:
    case 4: { // a run of drawn bytes, or of field separators, somewhere
        // Writes a run of 1 to 300 field separators at a drawn offset; half the time the run is
        // overwritten with drawn bytes first. The run may go past the end and grow the file.
        std::string run(1 + rng() % 300, TILLCORE_FS);
        if (rng() % 2)
            for (char& c : run)
                c = char(rng());
        ignore(::pwrite(fd, run.data(), run.size(), anyOffset()));
        break;
    }
    case 5: { // replaced by another file: random bytes, or a copy holding field separators
        std::string other = path + ".new";
        // Starts from the read copy half the time when there is one, otherwise from up to 399999
        // zero bytes. Then, every 1 to 64 bytes, one position becomes a separator or a drawn byte.
        std::string with = read && rng() % 2 ? bytes : std::string(size_t(rng() % 400000), '\0');
        for (size_t i = 0; i < with.size(); i += 1 + rng() % 64)
            with[i] = rng() % 2 ? TILLCORE_FS : char(rng());
        int out = ::open(other.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (out >= 0) {
            ignore(::write(out, with.data(), with.size()));
            ::close(out);
            // The new file is written beside the log and renamed over it, so the path switches to
            // the whole replacement in one step. The descriptor fd still refers to the old file
            // until the close below.
            ignore(::rename(other.c_str(), path.c_str()));
        }
        break;
    }
    case 6: // removed
        // fd stays open on the unlinked file until the close below.
        ignore(::unlink(path.c_str()));
        break;
    case 7: // a word of the header at its maximum
        // Sets one of the six 8-byte words at offsets 16, 24, ... 56 to all one bits; a draw of 2
        // picks offset 32.
        ignore(::pwrite(fd, "\xff\xff\xff\xff\xff\xff\xff\xff", 8, off_t(16 + 8 * (rng() % 6))));
        break;
    }
    ::close(fd);
}

} // namespace

// Must be called before any draw; the test passes its seeded generator here.
void setSource(uint64_t (*source)()) {
    g_source = source;
}

// Returns the table itself, so callers replace or extend it in place.
std::vector<std::string>& texts() {
    return g_texts;
}

std::vector<std::string> defaultTexts() {
    // The literal "fs\x1c" "field" is split because a hex escape takes every following hex digit,
    // and 'f' is one.
    std::vector<std::string> t = {"",
                                  "A",
                                  "QF00012345",
                                  "20240229",
                                  "20231301",
                                  "1200",
                                  "2599",
                                  "4006381333931",
                                  "CODE39 TEXT",
                                  std::string(300, 'y'),
                                  std::string(37, 'z'),
                                  std::string(5000, 'w'),
                                  "line\nfeed",
                                  "fs\x1c"
                                  "field",
                                  "\x7f\x80\xff\xfe",
                                  "1.5",
                                  "-3",
                                  "0.702804"};
    std::string all;
    // Adds one text holding each byte value from 1 to 255 once. Zero is left out because the
    // callee would read it as the end of the text.
    for (int b = 1; b < 256; ++b)
        all += char(b);
    t.push_back(all);
    return t;
}

// Runs with ordinary values: one department item with quantity 1 to 5 and a price from 0.01 to
// 10.00 (a draw of 249 gives 2.50), one fuel item, then a close paying 100000. No result is
// checked.
void validReceipt() {
    BeginFiscalReceipt();
    PrintRecItemDepart("Item", 1 + double(rng() % 5), 0.01 * double(1 + rng() % 1000), int(rng() % 4), "pcs",
                       int(rng() % 8));
    PrRecItemFuel(0, int(rng() % 2), 1 + double(rng() % 20), 5.0);
    EndFiscalReceiptCurrEx(100000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

// Each case draws its arguments through anyInt, anyDouble and anyText, in whatever order the
// compiler evaluates them. A kind outside 0..52 makes no call and returns empty. Texts live in
// g_buffers until freeBuffers runs after the switch, and each Answer frees its own buffer at the
// end of its case.
std::string oneCall(int which) {
    bool ok = true;      // every answer terminated within its buffer
    std::string framing; // what is wrong with a call log answer
    switch (which) {
    case 0:
        SetHeaderEx2(anyInt(), anyText(), anyInt(), anyText(), anyInt(), anyText(), anyInt(), anyText(),
                     anyInt(), anyText(), anyInt(), anyText());
        break;
    case 1:
        SetFooter(anyInt(), anyText(), anyInt(), anyText(), anyInt(), anyText(), anyInt(), anyText());
        break;
    case 2:
        SetFooter2(anyInt(), anyText(), anyInt(), anyText());
        break;
    case 3:
        EnableFooter(anyInt());
        EnableFooter2(anyInt());
        break;
    case 4:
        SetVAT(anyInt() & 7, anyDouble());
        break;
    case 5:
        SetCurrency(anyInt(), anyText(), anyDouble());
        break;
    case 6:
        SetDate(anyText());
        SetTime(anyText());
        break;
    case 7:
        SetPrinterTypeEx2(anyInt(), anyInt(), anyInt(), anyInt(), anyInt());
        SetCompressionMode(anyInt());
        SetTillImpuls(anyInt(), anyInt());
        break;
    case 8:
        SetDepartName(anyInt(), anyText());
        SetCredit(anyInt(), anyText());
        break;
    case 9:
        AllowGoodsReturn(rng() % 2 ? "QF00012345" : anyText());
        break;
    case 10:
        ResetFiscal();
        break;
    case 11: {
        int code = rng() % 2 ? int(rng() % 1000) : anyInt();
        // The answer size follows the code: 512 bytes for 330..339, 64 for 910 and 256 for the
        // rest. A draw of 335 gets 512.
        size_t size = code >= 330 && code <= 339 ? 512 : code == 910 ? 64 : 256;
        Answer a(size);
        // One call in twenty passes a null answer pointer instead of the buffer.
        int rc = GetFiscalInfo(code, rng() % 20 ? a.p : nullptr);
        ok = a.terminated(rc);
        break;
    }
    case 12: {
        Answer a(256);
        int code = rng() % 2 ? int(rng() % 1000) : anyInt();
        // Codes 330..339 become 1 and 910 becomes 9, so this fixed 256-byte buffer only gets codes
        // that case 11 also sizes at 256.
        if (code >= 330 && code <= 339)
            code = 1;
        if (code == 910)
            code = 9;
        ok = a.terminated(GetFiscalInfo2(code, anyInt(), a.p));
        break;
    }
    case 13: {
        // room is 0..299 and the buffer is exactly that size. For room 0 a one-byte buffer is
        // passed with a length of -1, 0 or 1, because anyInt() % 2 keeps the sign.
        int room = int(rng() % 300);
        Answer a(room > 0 ? size_t(room) : 1);
        // A third of the calls ask for 911, a third for 357 and a third for any code 0..999.
        int code = rng() % 3 == 0 ? 911 : rng() % 2 ? 357 : int(rng() % 1000);
        ok = a.terminated(GetFiscalInfo2Ex(code, rng() % 2 ? int(rng() % 4000) : anyInt(), a.p,
                                           room > 0 ? room : anyInt() % 2));
        break;
    }
    case 14:
        BeginFiscalReceipt();
        break;
    case 15:
        PrintRecItemDepart(anyText(), anyDouble(), anyDouble(), anyInt() & 7, anyText(), anyInt() & 15);
        break;
    case 16:
        DiscountAdditionForItem(anyInt() & 3, anyDouble());
        DiscountAdditionForReceipt(anyInt() & 3, anyDouble());
        break;
    case 17:
        ItemReturnEx(anyText(), anyDouble(), anyDouble(), anyInt(), anyText(), anyInt(), anyInt(),
                     anyDouble());
        break;
    case 18:
        GoodsReturnCurrEx(anyDouble(), anyDouble(), anyDouble(), anyDouble(), anyDouble(), anyDouble(),
                          anyDouble(), anyDouble(), anyDouble(), anyDouble(), anyDouble(), anyDouble());
        break;
    case 19:
        EndFiscalReceiptCurrEx(anyDouble(), anyDouble(), 0, 0, 0, 0, 0, 0, 0, anyDouble(), 0, 0);
        break;
    case 20:
        PrintCommentLine(anyText(), anyInt());
        PrintCopyOfLastReceipt();
        break;
    case 21:
        BeginNonFiscalReceipt();
        PrintNonFiscalLine(anyText(), anyInt());
        break;
    case 22:
        PrintTareItem(anyText(), anyDouble(), anyDouble());
        PrintTareItemVoid(anyText(), anyDouble(), anyDouble());
        break;
    case 23:
        PrintDepositReceive(anyText(), anyDouble(), anyDouble());
        PrintDepositRefund(anyText(), anyDouble(), anyDouble());
        break;
    case 24:
        EndNonFiscalReceipt();
        PrintHeader();
        break;
    case 25:
        MoneyInCurr(anyInt(), anyDouble());
        MoneyOutCurr(anyInt(), anyDouble());
        break;
    case 26:
        CustomerDisplay(anyInt() & 1, anyText(), anyText());
        PrintErrorMessage(anyText());
        OpenCashDrawer();
        break;
    case 27:
        SetClerk(anyInt(), anyText());
        SetDispParam(anyInt(), anyInt());
        SetDispTime();
        break;
    case 28:
        PrintBarCodeTG2480(anyInt() % 10, anyInt(), anyInt(), anyInt(), anyText());
        break;
    case 29:
        SetLineFR(rng() % 2 ? 24 + int(rng() % 41) : anyInt());
        SetEnableFR(anyInt());
        SetVoidName(anyInt());
        break;
    case 30:
        SetPrintVal(anyInt(), rng() % 2, anyText(), anyText(), anyText());
        SetConvertType(rng() % 2);
        break;
    case 31:
        PrintVatTable();
        PrintCurrencyTable();
        PrintCreditTable();
        break;
    case 32:
        PrintXReport();
        PrintMiniXReport();
        break;
    case 33:
        PrintZReport();
        break;
    case 34:
        PrintSumPeriodicReport(anyText(), anyText());
        PrintPeriodicReport(anyText(), anyText());
        break;
    case 35:
        PrintSumPeriodicReportByNumber(anyInt(), anyInt());
        PrintPeriodicReportByNumber(int(rng() % 5), int(rng() % 5));
        break;
    case 36:
        SetFuel(anyInt() % 12, anyText(), anyInt(), anyInt(), anyText());
        SetFuelPrice(anyInt() % 12, anyDouble());
        break;
    case 37:
        SetFuelTank(anyInt() % 12, anyText(), anyInt() % 12, anyDouble(), anyDouble());
        break;
    case 38:
        SetFuelPump(anyInt() % 17, anyInt(), anyInt() % 11, anyInt() % 11, anyInt(), anyInt(), anyInt(),
                    anyInt(), anyInt(), anyInt());
        break;
    case 39:
        PrRecItemFuel(anyInt() % 17, anyInt() % 9, anyDouble(), anyDouble());
        PrRecItemFuelVoid(anyInt() % 17, anyInt() % 9, anyDouble(), anyDouble(), anyInt(), anyDouble());
        break;
    case 40:
        PrRecItemFuelAutomat(anyInt() % 3, anyInt() % 3, anyDouble(), anyDouble(), anyInt() % 4, anyDouble(),
                             anyInt() % 18);
        break;
    case 41:
        PrRecItemFuelAutomatEx(anyInt() % 3, anyInt() % 3, anyDouble(), anyDouble(), anyInt(), anyDouble(),
                               anyInt(), anyInt(), anyInt(), anyText(), anyText(), anyText(), anyText(),
                               anyText(), anyText());
        break;
    case 42:
        DiscountAdditionForFuelItem(anyInt(), anyDouble(), anyText(), anyInt());
        break;
    case 43:
        AddFuel(anyInt() % 12, anyDouble());
        FuelOverfilling(anyInt() % 17, anyInt() % 9, anyDouble());
        break;
    case 44: {
        unsigned char data[32];
        for (unsigned char& b : data)
            b = static_cast<unsigned char>(rng());
        // Passes a 32-byte block of drawn bytes, or null one time in ten. Its first argument
        // ranges over -129..129, since % keeps the sign.
        WriteData(anyInt() % 130, rng() % 10 ? exactCopy<const unsigned char>(data, sizeof data) : nullptr);
        break;
    }
    case 45:
        FuelPrintTankReport();
        PrintTankSumPeriodicReport(anyText(), anyText());
        PrintTankPeriodicReport(anyText(), anyText());
        break;
    case 46:
        PrintTankSumPeriodicReportByNumber(anyInt(), anyInt());
        PrintTankPeriodicReportByNumber(int(rng() % 4), int(rng() % 4));
        break;
    case 47:
        Fiscalization(anyText());
        break;
    case 48: {
        Answer a(256);
        ok = a.terminated(GetBadBlocks(rng() % 10 ? a.p : nullptr));
        SetShassi(anyText());
        SetId(anyText());
        break;
    }
    case 49: { // a byte buffer of exactly `length` bytes: no terminating zero
        // The text's bytes are copied without the terminating zero, and its size is passed as the
        // length. One time in ten a null buffer goes with any length, and the first argument is 0
        // three times in four.
        const std::string& t = g_texts[rng() % g_texts.size()];
        if (rng() % 10 == 0)
            LoadJournalCrc(anyInt(), nullptr, anyInt());
        else
            LoadJournalCrc(rng() % 4 ? 0 : anyInt(), exactCopy<const char>(t.data(), t.size()),
                           int(t.size()));
        break;
    }
    case 50: { // what a panel beside the till reads, and the drawer it pushes shut
        // Room is 0..1999 three times in four, otherwise anyInt() % 2^20, which can be negative.
        // Each of the four answers gets its own buffer of that room, at least one byte.
        int room = rng() % 4 ? int(rng() % 2000) : anyInt() % (1 << 20); // a buffer of exactly that room
        Answer a(room > 0 ? size_t(room) : 1);
        long long from = rng() % 2 ? (long long)(rng() % 6000) : (long long)anyInt();
        ok = a.terminated(TillcoreModuleJournalRows(from, rng() % 20 ? a.p : nullptr, room));
        Answer b(room > 0 ? size_t(room) : 1);
        // terminated() comes first in each &&, so every answer is checked even after one has
        // failed.
        ok = b.terminated(TillcoreModuleState(rng() % 20 ? b.p : nullptr, room)) && ok;
        Answer c(room > 0 ? size_t(room) : 1);
        unsigned long long after = rng() % 2 ? rng() % 100 : rng();
        int calls = TillcoreModuleCalls(after, rng() % 20 ? c.p : nullptr, room);
        ok = c.terminated(calls) && ok;
        // The framing is checked only on a zero result with a terminated answer, since
        // callsAnswerFault reads up to the first zero byte.
        if (calls == 0 && ok)
            framing = callsAnswerFault(c.p, after);
        Answer d(room > 0 ? size_t(room) : 1);
        ok = d.terminated(TillcoreModuleResultText(anyInt(), rng() % 20 ? d.p : nullptr, room)) && ok;
        // Half the time the drawer is pushed shut, otherwise opened.
        if (rng() % 2)
            TillcoreModuleCloseDrawer();
        else
            OpenCashDrawer();
        break;
    }
    case 51: { // the log damaged, then read at once (as a panel beside the till reads it)
        damageCallLog();
        Answer c(1 << 16);
        // Half the reads ask for everything after 0, the others for what follows a drawn number
        // below 2000, into a 64 KiB answer.
        unsigned long long after = rng() % 2 ? 0 : rng() % 2000;
        int calls = TillcoreModuleCalls(after, c.p, int(c.size));
        ok = c.terminated(calls);
        if (calls == 0 && ok)
            framing = callsAnswerFault(c.p, after);
        // A call made now is in the log: a fresh one took the damaged one's place.
        int marker = int(rng() % 1000000000);
        Answer d(256);
        GetFiscalInfo2Ex(TILLCORE_INFO_DATE, marker, d.p, int(d.size));
        Answer e(1 << 20);
        // The log is searched only when no fault was found yet and the full read into 1 MiB
        // returned 0. A read that fails reports nothing here.
        if (framing.empty() && TillcoreModuleCalls(0, e.p, int(e.size)) == 0 &&
            !std::strstr(e.p, ("5, " + std::to_string(marker) + ", out, 256").c_str()))
            framing = "a call made after the log was damaged is not in it";
        break;
    }
    case 52: { // texts that end only where the function stops reading
        // Picks a random entry of kTextCalls with the bounds the trace holds for it. Two times in
        // three each text argument is unterminated and exactly as long as its bound; otherwise it
        // is a usual drawn text.
        const auto& [name, call] = kTextCalls[rng() % (sizeof kTextCalls / sizeof *kTextCalls)];
        tc::TextBounds bounds = boundsOf(name);
        call([&](int i) { return rng() % 3 ? unterminated(bounds.bytes[i]) : anyText(); });
        break;
    }
    }
    // The texts are freed only now, after every call of the case has returned.
    freeBuffers();
    // An unterminated answer is reported in place of any framing fault.
    if (!ok)
        return "an answer not terminated within its buffer";
    return framing.empty() ? std::string() : "TillcoreModuleCalls: " + framing;
}

// Splits the answer on TILLCORE_FS and checks the fields nine at a time. "a FS b FS" gives a, b
// and an empty last field that is dropped; an empty answer gives no calls and passes.
std::string callsAnswerFault(const char* answer, unsigned long long after) {
    std::vector<std::string> f(1);
    for (const char* p = answer; *p; ++p) {
        if (*p == TILLCORE_FS)
            f.emplace_back();
        else
            f.back() += *p;
    }
    // A non-empty last field means there are bytes after the final separator.
    if (!f.back().empty())
        return "the answer does not end with FS";
    f.pop_back();
    // For example, 18 fields make two calls, while 17 is reported.
    if (f.size() % 9 != 0)
        return std::to_string(f.size()) + " fields, not nine per call";
    // A field passes when it is non-empty and holds only decimal digits, with one leading '-'
    // allowed when sign is set. "-" alone fails because no digit follows it.
    auto digits = [](const std::string& t, bool sign) {
        size_t from = sign && !t.empty() && t[0] == '-' ? 1 : 0;
        return t.size() > from && t.find_first_not_of("0123456789", from) == std::string::npos;
    };
    // Numbers must rise strictly, starting above after. With after 5, the numbers 6 then 9 pass,
    // while 6 then 6 fail at the second call.
    unsigned long long last = after;
    for (size_t i = 0; i < f.size(); i += 9) {
        std::string at = "call " + std::to_string(i / 9 + 1) + ": ";
        // Every field of the call must hold no byte below 0x20 and no 0x7f. This includes the
        // fourth, sixth and ninth fields, which nothing else checks.
        for (size_t k = 0; k < 9; ++k)
            for (char ch : f[i + k])
                if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f)
                    return at + "field " + std::to_string(k + 1) + " holds a control byte";
        if (!digits(f[i], false) || f[i].size() > 20 || std::stoull(f[i]) <= last)
            return at + "number '" + f[i] + "' not above " + std::to_string(last);
        last = std::stoull(f[i]);
        // The time field must be 23 characters, with '-' at index 4, a space at 10 and '.' at 19;
        // its other characters are not checked.
        if (f[i + 1].size() != 23 || f[i + 1][4] != '-' || f[i + 1][10] != ' ' || f[i + 1][19] != '.')
            return at + "time '" + f[i + 1] + "'";
        // The third, seventh and eighth fields (process id, result and duration) may each be
        // negative.
        if (!digits(f[i + 2], true) || !digits(f[i + 6], true) || !digits(f[i + 7], true))
            return at + "process id, result or duration not a number";
        // The fifth field must be a non-empty run of ASCII letters, digits and underscores.
        if (f[i + 4].empty() ||
            f[i + 4].find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                       "0123456789_") != std::string::npos)
            return at + "function '" + f[i + 4] + "' is not a name";
    }
    return {};
}

} // namespace hostile
