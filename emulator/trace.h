// trace.h - the record of each call: with TILLCORE_TRACE naming a file, every call is appended
// to it as one line (local time, function, arguments, result code, duration); and every call of
// a process that uses a module memory file goes into that module's call log (calllog.h).
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "calllog.h"
#include "module.h"

namespace tc {

// How much of each text argument of a function the record may read: for each `const char*`
// parameter in order, the most bytes the function's contract lets it read (its longest text and
// the terminating zero: a text without one there is too long, and the function reads no further
// either), or kCounted when the text is a buffer of as many bytes as the int argument after it
// says (LoadJournalCrc). Functions without text arguments are not listed.
struct TextBounds {
    static constexpr uint16_t kCounted = 0xffff;
    int count = 0;
    uint16_t bytes[6] = {};
};

namespace bounds {
constexpr uint16_t header = kHeaderLineMax + 1, name = kNameMax + 1, item = kItemNameMax + 1,
                   unit = kUnitMax + 1, line = kLineMax + 1, display = kDisplayMax + 1,
                   number = kNumberMax + 1, fuel = kFuelNameMax + 1, barcode = kBarcodeMax + 1,
                   customer = kCustomerTextMax + 1, rate = kRateTextMax + 1;
constexpr uint16_t date = 9, time = 5; // yyyymmdd, hhmm
} // namespace bounds

inline constexpr struct {
    std::string_view function;
    TextBounds bounds;
} kTextBounds[] = {
    {"SetHeaderEx2",
     {6, {bounds::header, bounds::header, bounds::header, bounds::header, bounds::header, bounds::header}}},
    {"SetFooter", {4, {bounds::header, bounds::header, bounds::header, bounds::header}}},
    {"SetFooter2", {2, {bounds::header, bounds::header}}},
    {"SetCurrency", {1, {bounds::name}}},
    {"SetDate", {1, {bounds::date}}},
    {"SetTime", {1, {bounds::time}}},
    {"SetDepartName", {1, {bounds::name}}},
    {"SetCredit", {1, {bounds::name}}},
    {"AllowGoodsReturn", {1, {bounds::number}}},
    {"PrintRecItemDepart", {2, {bounds::item, bounds::unit}}},
    {"ItemReturnEx", {2, {bounds::item, bounds::unit}}},
    {"PrintCommentLine", {1, {bounds::line}}},
    {"PrintNonFiscalLine", {1, {bounds::line}}},
    {"PrintTareItem", {1, {bounds::item}}},
    {"PrintTareItemVoid", {1, {bounds::item}}},
    {"PrintDepositReceive", {1, {bounds::item}}},
    {"PrintDepositRefund", {1, {bounds::item}}},
    {"CustomerDisplay", {2, {bounds::display, bounds::display}}},
    {"PrintErrorMessage", {1, {bounds::line}}},
    {"SetClerk", {1, {bounds::name}}},
    {"PrintBarCodeTG2480", {1, {bounds::barcode}}},
    {"SetPrintVal", {3, {bounds::rate, bounds::date, bounds::date}}},
    {"PrintSumPeriodicReport", {2, {bounds::date, bounds::date}}},
    {"PrintPeriodicReport", {2, {bounds::date, bounds::date}}},
    {"SetFuel", {2, {bounds::fuel, bounds::unit}}},
    {"SetFuelTank", {1, {bounds::fuel}}},
    {"PrRecItemFuelAutomatEx",
     {6,
      {bounds::date, bounds::time, bounds::customer, bounds::customer, bounds::customer, bounds::customer}}},
    {"DiscountAdditionForFuelItem", {1, {bounds::customer}}},
    {"PrintTankSumPeriodicReport", {2, {bounds::date, bounds::date}}},
    {"PrintTankPeriodicReport", {2, {bounds::date, bounds::date}}},
    {"Fiscalization", {1, {bounds::date}}},
    {"SetShassi", {1, {bounds::number}}},
    {"SetId", {1, {bounds::number}}},
    {"LoadJournalCrc", {1, {TextBounds::kCounted}}},
};

consteval TextBounds textBoundsOf(std::string_view function) {
    for (const auto& entry : kTextBounds)
        if (entry.function == function)
            return entry.bounds;
    return {};
}

// A call's arguments as the record shows them: numbers as written, texts quoted (control bytes,
// quotes and backslashes escaped) and cut at 64 bytes ("..." when longer, or longer than the
// function takes), answer buffers "out", data blocks as hexadecimal; each read no further than
// its bounds allow.
class TraceArgs {
public:
    explicit TraceArgs(TextBounds bounds) : bounds_(bounds) {}
    template <class... A> std::string text(A... args) {
        (add(args), ...);
        return std::move(out_);
    }

private:
    void next() { // before each argument: the separator after the one before
        if (std::exchange(any_, true))
            out_ += ", ";
    }
    void add(int v);
    void add(double v);
    void add(bool v);
    void add(const char* v);
    void add(char* v); // an answer buffer
    void add(const unsigned char* v);

    TextBounds bounds_;
    int text_ = 0;                  // the next text argument's place in bounds_
    bool any_ = false;              // an argument was added
    const char* counted_ = nullptr; // a text whose length the next int argument gives...
    size_t countedAt_ = 0;          // ... to be shown here
    std::string out_;
};

// Local time of a wall-clock instant (nanoseconds since 1970): "yyyy-mm-dd hh:mm:ss.mmm".
std::string localTimeText(int64_t ns);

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
