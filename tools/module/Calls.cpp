// Calls.cpp - `tillmate-module calls`: the module's call log in a terminal, as the module panel
// shows it: time, program, function, arguments, result and its meaning, duration, and the fault
// that fired on the call.
#include <chrono>
#include <climits>
#include <cstdio>
#include <iostream>
#include <thread>

#include "Commands.h"
#include "Json.h"
#include "tillcore.h"
#include "tillcore_module.h"

namespace module_tool {

namespace {

constexpr size_t kCallFields = 9; // fields of one call in TillcoreModuleCalls' answer
constexpr size_t kLogMade = 3;    // TillcoreModuleCallLog's field: when the log was made

struct Call {
    unsigned long long number = 0;
    std::string time, pid, program, function, arguments, result, micros, fault;
};

[[noreturn]] void NoCallLog() {
    throw Failure("this module has no call log (a module of one process)", kExitModule);
}

// The calls numbered above `after` that the log still holds, oldest first. One answer holds as
// many as fit in its room: ask again from the last one until nothing more comes.
std::vector<Call> CallsAfter(unsigned long long after) {
    std::vector<Call> out;
    for (;;) {
        auto calls = [after](char* answer, int room) {
            int rc = TillcoreModuleCalls(after, answer, room);
            if (rc == TILLCORE_MEMORY_CANNOT_OPEN)
                NoCallLog();
            return rc;
        };
        Fields f = ExtensionFields(calls, "call log", 1 << 16);
        if (f.size() < kCallFields)
            return out;
        for (size_t i = 0; i + kCallFields <= f.size(); i += kCallFields)
            out.push_back({std::stoull(f[i]), f[i + 1], f[i + 2], f[i + 3], f[i + 4], f[i + 5], f[i + 6],
                           f[i + 7], f[i + 8]});
        after = out.back().number;
    }
}

std::string Meaning(const std::string& result) {
    char text[256] = "";
    long long code = std::atoll(result.c_str());
    if (code < INT_MIN || code > INT_MAX || TillcoreModuleResultText(int(code), text, sizeof text) != 0)
        text[0] = '\0';
    return text;
}

void Print(const Call& c, bool json) {
    if (json) {
        std::cout << JsonObject()
                         .Raw("number", std::to_string(c.number))
                         .Text("time", c.time)
                         .Number("pid", c.pid)
                         .Text("program", ToUtf8(c.program))
                         .Text("function", c.function)
                         .Text("arguments", ToUtf8(c.arguments))
                         .Number("result", c.result)
                         .Text("meaning", Meaning(c.result))
                         .Number("duration_us", c.micros)
                         .Text("fault", c.fault)
                         .str()
                  << "\n";
        return;
    }
    std::string meaning = Meaning(c.result);
    std::cout << c.time << "  " << ToTerminal(c.program) << "[" << c.pid << "]  " << c.function << "("
              << ToTerminal(c.arguments) << ") -> " << c.result << (meaning.empty() ? "" : " " + meaning)
              << "  " << c.micros << "us" << (c.fault.empty() ? "" : "  fault: " + c.fault) << "\n";
}

int CallLogState(char* answer, int room) {
    int rc = TillcoreModuleCallLog(answer, room);
    if (rc == TILLCORE_MEMORY_CANNOT_OPEN)
        NoCallLog();
    return rc;
}

// When the call log was made (a fresh log has another time); empty while there is none or it is
// damaged, until a program's next call makes a fresh one.
std::string LogMade() {
    Fields f = ExtensionFields(CallLogState, "call log");
    return f.size() > kLogMade && f[0] == "sound" ? f[kLogMade] : std::string();
}

} // namespace

std::vector<std::string> LoggedFunctions() {
    std::vector<std::string> out;
    for (const Call& c : CallsAfter(0))
        out.push_back(c.function);
    return out;
}

int Calls(bool json, bool follow, const std::string& last) {
    size_t keep = 0;
    if (!last.empty()) {
        if (last.size() > 9 || last.find_first_not_of("0123456789") != std::string::npos ||
            std::stoul(last) == 0)
            throw Failure("--last needs a number of calls (1 or more), not '" + last + "'", kExitUsage);
        keep = std::stoul(last);
    }
    // Read before the first listing, so that a fresh log begun while it is read is followed from
    // its start. A fresh log (the old one was damaged, cut or replaced) numbers its calls from 1
    // again: when the making time changes, its calls would otherwise all be taken for ones shown.
    std::string made = follow ? LogMade() : std::string();
    std::vector<Call> calls = CallsAfter(0);
    size_t from = keep && calls.size() > keep ? calls.size() - keep : 0;
    unsigned long long seen = 0;
    for (size_t i = from; i < calls.size(); ++i)
        Print(calls[i], json);
    if (!calls.empty())
        seen = calls.back().number;
    std::cout.flush();
    while (follow) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        std::string now = LogMade();
        if (!now.empty() && now != made) {
            if (!made.empty())
                std::cerr << "tillmate-module: a fresh call log began at " << now << "\n";
            made = now;
            seen = 0;
        }
        for (const Call& c : CallsAfter(seen)) {
            Print(c, json);
            seen = c.number;
        }
        std::cout.flush();
    }
    return 0;
}

} // namespace module_tool
