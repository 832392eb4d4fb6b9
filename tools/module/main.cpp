// tillmate-module - inspects, follows and breaks the emulated fiscal module from a terminal.
// Reads go through the device library's information codes; what the 82 functions cannot do
// (faults, clock, records, reset) through the emulator's extension functions.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <map>
#include <thread>

#include "Backup.h"
#include "Commands.h"
#include "Json.h"
#include "ModuleAccess.h"
#include "tillcore.h"
#include "tillcore_module.h"

using namespace module_tool;

namespace {

// Printed by Run for --help, which exits 0, and when no command word is given, which exits 2
// (kExitUsage).
const char kUsage[] = "usage: tillmate-module [--db FILE] [--json] COMMAND\n"
                      "       tillmate-module --help | --version\n"
                      "commands:\n"
                      "  status\n"
                      "  journal [--follow] [--from OFFSET]\n"
                      "  records\n"
                      "  clock set DATE TIME | clock host\n"
                      "  reset [--yes]\n"
                      "  fault list | fault clear [NAME]\n"
                      "  fault set NAME [VALUE] [--at N | --after FUNCTION[:N]] [--times K]\n"
                      "            [--probability P] [--seed S] [--after-commit]\n"
                      "  calls [--follow] [--last N]\n"
                      "  sweep [--fault FAULT]... [--jobs N] [--shard K/N] [--timeout S] [--keep]\n"
                      "        -- COMMAND [ARG...]\n"
                      "  backup FILE\n"
                      "See tillmate-module(1).\n";

// One record for every command's flags: Parse fills it without knowing the command, and Run then
// rejects flags that belong to another command. Option values stay as text and are checked by the
// command that uses them. The words after "--" are kept apart because 'sweep' takes them as its
// COMMAND, while every other command appends them to words.
struct Options {
    std::string db, from;
    bool json = false, yes = false, follow = false, hasFrom = false, help = false, version = false;
    std::vector<std::string> words;
    TriggerOptions trigger;                  // fault set
    std::string last;                        // calls
    bool hasLast = false;                    // calls
    SweepOptions sweep;                      // sweep: its options and COMMAND
    std::vector<std::string> afterSeparator; // the words after "--"
};

// A single pass over argv. Any argument that is empty or does not start with '-' is a command
// word. After "--", every argument goes to afterSeparator, even one that looks like an option.
// "--db FILE" and "--db=FILE" both set db, but a bare "--db=" is not matched and ends as an
// unknown option.
Options Parse(int argc, char** argv) {
    Options o;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes i by reference and moves it past the value, so the loop does not read the value
        // again as an argument. An empty next argument counts as missing, so "--db ''" is a usage
        // failure rather than an empty path.
        auto value = [&](const char* name) {
            if (i + 1 >= argc || !*argv[i + 1])
                Usage(std::string(name) + " needs a value");
            return std::string(argv[++i]);
        };
        // The separator test comes first so that nothing after "--" is ever parsed as an option.
        if (!options)
            o.afterSeparator.push_back(a);
        else if (a.empty() || a[0] != '-')
            o.words.push_back(a);
        else if (a == "--")
            options = false;
        else if (a == "--db")
            o.db = value("--db");
        else if (a.rfind("--db=", 0) == 0 && a.size() > 5)
            o.db = a.substr(5);
        else if (a == "--json")
            o.json = true;
        else if (a == "--yes" || a == "-y")
            o.yes = true;
        else if (a == "--follow" || a == "-f")
            o.follow = true;
        else if (a == "--from")
            o.from = value("--from"), o.hasFrom = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--version")
            o.version = true;
        else if (a == "--at")
            o.trigger.at = value("--at");
        else if (a == "--after")
            o.trigger.after = value("--after");
        else if (a == "--times")
            o.trigger.times = value("--times");
        else if (a == "--probability")
            o.trigger.probability = value("--probability");
        else if (a == "--seed")
            o.trigger.seed = value("--seed");
        else if (a == "--after-commit")
            o.trigger.afterCommit = true;
        else if (a == "--last")
            o.last = value("--last"), o.hasLast = true;
        else if (a == "--fault")
            o.sweep.faults.push_back(value("--fault"));
        else if (a == "--jobs" || a == "-j")
            o.sweep.jobs = value("--jobs");
        else if (a == "--shard")
            o.sweep.shard = value("--shard");
        else if (a == "--timeout")
            o.sweep.timeout = value("--timeout");
        else if (a == "--keep")
            o.sweep.keep = true;
        else
            Usage("unknown option '" + a + "' (see tillmate-module --help)");
    }
    // Checked here only when --from was given; Run later checks that it belongs to 'journal'. The
    // value must be digits only and at most 12 of them, so the std::stoll in Journal cannot
    // overflow. For example, "--from -5" is taken as the value and rejected on its '-'.
    if (o.hasFrom &&
        (o.from.empty() || o.from.size() > 12 || o.from.find_first_not_of("0123456789") != std::string::npos))
        Usage("--from needs a byte offset (0 or more), not '" + o.from + "'");
    return o;
}

// min and max count the command word itself, so clock's Expect(o, 2, 4) allows "clock host" and
// "clock set DATE TIME". Run makes sure words is not empty before any command calls this. A
// message about too many words names words[max], the first word past the limit.
void Expect(const Options& o, size_t min, size_t max) {
    if (o.words.size() < min)
        Usage("'" + o.words[0] + "' needs more arguments");
    if (o.words.size() > max)
        Usage("'" + o.words[0] + "': unexpected '" + o.words[max] + "'");
}

std::string Field(const Fields& f, size_t i) { // counted from 0; empty when missing
    return i < f.size() ? f[i] : std::string();
}

// Only the low byte is used, as two uppercase hex digits: 0x20 gives "20" and 300 gives "2C".
std::string Hex2(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X", v & 0xff);
    return buf;
}

// Reformats only text of exactly 8 characters and does not check that they are digits; "20310704"
// gives "2031-07-04", and any other length comes back unchanged.
std::string DateText(const std::string& yyyymmdd) {
    return yyyymmdd.size() == 8
               ? yyyymmdd.substr(0, 4) + "-" + yyyymmdd.substr(4, 2) + "-" + yyyymmdd.substr(6, 2)
               : yyyymmdd;
}
// Same rule for time: "2359" gives "23:59", and text of any other length comes back unchanged.
std::string TimeText(const std::string& hhmm) {
    return hhmm.size() == 4 ? hhmm.substr(0, 2) + ":" + hhmm.substr(2, 2) : hhmm;
}

// Minutes between the module clock (date and time as the module answers) and the host clock.
long long ClockOffsetMinutes(const std::string& date, const std::string& time) {
    // Malformed module text gives an offset of 0, the same as clocks that agree.
    if (date.size() != 8 || time.size() != 4)
        return 0;
    struct tm m {};
    m.tm_year = std::stoi(date.substr(0, 4)) - 1900;
    m.tm_mon = std::stoi(date.substr(4, 2)) - 1;
    m.tm_mday = std::stoi(date.substr(6, 2));
    m.tm_hour = std::stoi(time.substr(0, 2));
    m.tm_min = std::stoi(time.substr(2, 2));
    time_t now = ::time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    // The module keeps only minutes, so the host's seconds are dropped to make the difference a
    // whole number of minutes.
    local.tm_sec = 0;
    // Both readings go through timegm, so each is taken as a wall-clock reading with no time zone
    // or daylight shift between them. Module 12:30 against host 12:00:45 gives +30. Division
    // truncates toward zero.
    return (static_cast<long long>(timegm(&m)) - static_cast<long long>(timegm(&local))) / 60;
}

// The same "YYYY-MM-DD HH:MM" shape that DateText and TimeText give the module clock, so the two
// can be read side by side.
std::string HostClock() {
    time_t now = ::time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &local);
    return buf;
}

// One object for each fault set. The trigger keys appear only when the library filled them, and
// seed is written only together with probability.
std::string FaultsJson() {
    std::vector<std::string> items;
    for (const SetFaultRow& f : FaultsSet()) {
        JsonObject item;
        item.Text("name", f.name).Text("value", f.value);
        if (!f.firesAt.empty())
            item.Number("fires_at_call", f.firesAt);
        if (!f.after.empty())
            item.Text("after", f.after);
        if (!f.timesLeft.empty())
            item.Number("times_left", f.timesLeft);
        if (!f.probability.empty())
            item.Number("probability", f.probability).Number("seed", f.seed);
        items.push_back(item.str());
    }
    return JsonArray(items);
}

// Faults joined by ", ", each as name, then value, then its trigger in parentheses; "none" when no
// fault is set.
std::string FaultsText() {
    std::string out;
    for (const SetFaultRow& f : FaultsSet()) {
        std::string trigger = TriggerText(f);
        out += (out.empty() ? "" : ", ") + f.name + (f.value.empty() ? "" : " " + f.value) +
               (trigger.empty() ? "" : " (" + trigger + ")");
    }
    return out.empty() ? "none" : out;
}

// The call log's state (TillcoreModuleCallLog): state, what is wrong, newest call, made, fresh
// starts after damage, the last one's time and cause, unreadable slots, file.
Fields CallLog() {
    return ExtensionFields(TillcoreModuleCallLog, "call log");
}

// Reads the call log's fields by position, in the order listed above. "none" and "damaged" end
// early. The restart clause appears only when field 4 is not "0", and the unreadable clause only
// when field 7 is not "0". Fields 1 and 6 are module text, so they go through ToTerminal.
std::string CallLogText() {
    Fields f = CallLog();
    if (Field(f, 0) == "none")
        return "none yet (no program has called on this module)";
    if (Field(f, 0) == "damaged")
        return "damaged (" + ToTerminal(Field(f, 1)) + "); the next call of a program makes a fresh one";
    std::string text = Field(f, 2) + " calls since " + Field(f, 3);
    if (Field(f, 4) != "0")
        text += "; made afresh " + Field(f, 4) + (Field(f, 4) == "1" ? " time" : " times") +
                " after damage, last at " + Field(f, 5) + " (it was " + ToTerminal(Field(f, 6)) + ")";
    if (Field(f, 7) != "0")
        text += "; " + Field(f, 7) + " unreadable, left out";
    return text;
}

// state and file are always written and why only when the log is damaged. The counts appear only
// for "sound", so "none" gives just state and file. last_restart is null when there has been no
// fresh start.
std::string CallLogJson() {
    Fields f = CallLog();
    JsonObject out;
    out.Text("state", Field(f, 0)).Text("file", Field(f, 8));
    if (Field(f, 0) == "damaged")
        out.Text("why", ToUtf8(Field(f, 1)));
    if (Field(f, 0) == "sound") {
        out.Number("calls", Field(f, 2))
            .Text("made", Field(f, 3))
            .Number("restarts", Field(f, 4))
            .Raw("last_restart",
                 Field(f, 4) == "0"
                     ? "null"
                     : JsonObject().Text("at", Field(f, 5)).Text("why", ToUtf8(Field(f, 6))).str())
            .Number("unreadable", Field(f, 7));
    }
    return out.str();
}

// ---- status ------------------------------------------------------------------------------

int Status(const Options& o, const std::string& path) {
    // Every information code is read before anything is printed. A refusal makes Info throw, so
    // the command ends with no half-printed status.
    Fields state = Info(TILLCORE_INFO_STATE), journal = Info(TILLCORE_INFO_JOURNAL_INFO),
           card = Info(TILLCORE_INFO_CARD_SPACE), printer = Info(TILLCORE_INFO_PRINTER_STATUS);
    std::string stateText = Field(state, 0);
    // The mode is fiscal when the state text starts with "FISCAL", and training otherwise.
    bool fiscal = stateText.rfind("FISCAL", 0) == 0;
    // The document is whatever follows the first space. With no space, npos + 1 wraps to 0 and the
    // whole text is compared.
    std::string doc = stateText.substr(std::min(stateText.size(), stateText.find(' ') + 1));
    std::string document = doc == "FISCAL RECEIPT"       ? "fiscal receipt"
                           : doc == "NONFISCAL DOCUMENT" ? "non-fiscal"
                                                         : "none";
    // The first byte of field 1 is read as a raw unsigned value, so bytes above 0x7F stay
    // positive. An empty field gives 0.
    int mask = Field(state, 1).empty() ? 0 : static_cast<unsigned char>(Field(state, 1)[0]);
    std::string date = Field(Info(TILLCORE_INFO_DATE), 0), time = Field(Info(TILLCORE_INFO_TIME), 0);
    long long offset = ClockOffsetMinutes(date, time);
    struct Cash {
        std::string name, amount;
    };
    std::vector<Cash> cash;
    // Currency slot i pairs with cash slot i. A slot whose name is empty is left out, and so is
    // its cash.
    for (int i = 0; i < TILLCORE_CURRENCIES; ++i) {
        std::string name = Field(Info(TILLCORE_INFO_CURRENCY_BASE + i), 1);
        if (!name.empty())
            cash.push_back({name, Field(Info(TILLCORE_INFO_CASH_IN_DRAWER_BASE + i), 1)});
    }
    std::string total = Field(Info(TILLCORE_INFO_RECEIPT_TOTAL), 0),
                turnover = Field(Info(TILLCORE_INFO_DAY_TURNOVER), 0);
    std::string next = Field(Info(TILLCORE_INFO_NEXT_RECEIPT), 0),
                nextDay = Field(Info(TILLCORE_INFO_NEXT_DAY_RECEIPT), 0),
                zCount = Field(Info(TILLCORE_INFO_Z_REPORT_COUNT), 0);
    std::string unit = Field(Info(TILLCORE_INFO_UNIT_NUMBER), 0),
                version = Field(Info(TILLCORE_INFO_UNIT_VERSION), 0);
    bool readOnly = ReadOnly();

    if (o.json) {
        std::vector<std::string> cashJson, bytes, printerJson;
        for (const Cash& c : cash)
            cashJson.push_back(
                JsonObject().Text("currency", ToUtf8(c.name)).Number("amount", c.amount).str());
        // The status bytes are hex text. The leading "0" makes an empty field parse as 0 instead
        // of throwing; "1A" becomes "01A", which is 26.
        for (size_t i = 2; i < 5; ++i)
            bytes.push_back(std::to_string(std::stoi("0" + Field(state, i), nullptr, 16)));
        for (size_t i = 0; i < 4; ++i)
            printerJson.push_back(JsonNumber(Field(printer, i)));
        JsonObject out;
        out.Text("file", path)
            .Bool("read_only", readOnly)
            .Text("unit", ToUtf8(unit))
            .Text("version", ToUtf8(version))
            .Text("mode", fiscal ? "fiscal" : "training")
            .Text("document", document)
            .Number("receipt_total", total)
            .Number("next_receipt", next)
            .Number("next_day_receipt", nextDay)
            .Number("z_reports", zCount)
            .Number("day_turnover", turnover)
            .Raw("clock", JsonObject()
                              .Text("module", DateText(date) + " " + TimeText(time))
                              .Text("host", HostClock())
                              .Raw("offset_minutes", std::to_string(offset))
                              .str())
            .Raw("cash", JsonArray(cashJson))
            .Raw("journal",
                 JsonObject().Number("length", Field(journal, 0)).Text("crc32", Field(journal, 1)).str())
            .Raw("card",
                 JsonObject().Number("free_kb", Field(card, 0)).Number("total_kb", Field(card, 1)).str())
            .Raw("hardware_mask", std::to_string(mask))
            .Raw("status_bytes", JsonArray(bytes))
            .Raw("printer_status", JsonArray(printerJson))
            .Raw("call_log", CallLogJson())
            .Raw("faults", FaultsJson());
        std::cout << out.str() << "\n";
        return 0;
    }
    // Labels are padded to 16 columns so the values line up.
    auto row = [](const char* label, const std::string& value) {
        std::printf("%-16s%s\n", label, value.c_str());
    };
    row("Module file", path + (readOnly ? " (read-only)" : ""));
    row("Unit", ToTerminal(unit) + " (" + ToTerminal(version) + ")");
    row("Mode", fiscal ? "fiscal" : "training");
    // The running total is shown only while a document is open.
    row("Document", document == "none" ? "none" : document + " open, total " + total);
    row("Next receipt", next + " (day " + nextDay + ")");
    row("Z reports", zCount);
    row("Day turnover", turnover);
    // Zero and positive offsets get an explicit "+"; negative ones already carry their "-".
    row("Clock", DateText(date) + " " + TimeText(time) + " (host " + HostClock() + ", " +
                     (offset >= 0 ? "+" : "") + std::to_string(offset) + " min)");
    std::string cashText;
    for (const Cash& c : cash)
        cashText += (cashText.empty() ? "" : ", ") + ToTerminal(c.name) + " " + c.amount;
    row("Cash", cashText);
    row("Journal", Field(journal, 0) + " bytes, CRC-32 " + Field(journal, 1));
    row("Card", Field(card, 0) + " KB free of " + Field(card, 1) + " KB");
    row("Hardware", "mask " + Hex2(mask) + ", status bytes " + Field(state, 2) + " " + Field(state, 3) + " " +
                        Field(state, 4));
    row("Printer status",
        Field(printer, 0) + " " + Field(printer, 1) + " " + Field(printer, 2) + " " + Field(printer, 3));
    row("Faults", FaultsText());
    row("Call log", CallLogText());
    return 0;
}

// ---- journal -----------------------------------------------------------------------------

void PrintPiece(const Options& o, long long offset, const std::string& text) {
    // In JSON, one object per piece on a line of its own, with offset giving the journal byte
    // where the piece starts.
    if (o.json)
        std::cout << JsonObject().Raw("offset", std::to_string(offset)).Text("text", ToUtf8(text)).str()
                  << "\n";
    else
        std::cout << ToTerminal(text);
    std::cout.flush();
}

// The journal as it stands when the command starts, printed as it is read: memory holds a piece of
// it, not all of it.
int Journal(const Options& o) {
    // The length is read once. Without --follow, reading stops there, so text printed while the
    // command runs is not shown. The start is --from if given, else the current end when following
    // (only new text), else 0.
    Fields info = Info(TILLCORE_INFO_JOURNAL_INFO);
    long long length = std::stoll(Field(info, 0));
    long long from = o.hasFrom ? std::stoll(o.from) : o.follow ? length : 0;
    // An offset equal to the length is allowed and prints nothing. Only one past the end is a
    // usage failure.
    if (from > length)
        throw Failure("--from " + o.from + " is beyond the journal's end (" + std::to_string(length) +
                          " bytes)",
                      kExitUsage);
    if (!o.follow) {
        if (o.json) {
            // The JSON object is streamed: it is built with an empty "text" as its last key, and
            // the final two characters (the closing quote and brace) are cut off, so the output
            // stops inside the open string.
            std::string head = JsonObject()
                                   .Raw("from", std::to_string(from))
                                   .Raw("length", std::to_string(length))
                                   .Text("crc32", Field(info, 1))
                                   .Text("text", "")
                                   .str();
            std::cout << head.substr(0, head.size() - 2); // the text's quotes and the brace come after it
        }
        // Each piece is written as soon as it is read. In JSON it is escaped by JsonString and has
        // its own surrounding quotes stripped, so all the pieces join into one string value that
        // the line after the read closes.
        ReadJournal(from, length, [&](const std::string& piece) {
            if (o.json) {
                std::string json = JsonString(ToUtf8(piece));
                std::cout << json.substr(1, json.size() - 2);
            } else {
                std::cout << ToTerminal(piece);
            }
        });
        if (o.json)
            std::cout << "\"}\n";
        return 0;
    }
    // Like tail -f: each document as it is printed, by whichever process prints it.
    long long pos = from;
    for (;;) {
        // Polls the journal's length every 200 ms and never returns. The command ends only by a
        // signal or by a Failure from Info or ReadJournal.
        long long now = std::stoll(Field(Info(TILLCORE_INFO_JOURNAL_INFO), 0));
        // A journal shorter than what was already read can only have started over, so reading
        // begins again at 0.
        if (now < pos) {
            std::cerr << "tillmate-module: the journal starts again (the module was reset)\n";
            pos = 0;
        }
        if (now > pos) {
            long long at = pos;
            // Reads to wherever the journal now ends, and pos becomes the offset reached. at
            // follows each piece's first byte for PrintPiece.
            pos = ReadJournal(pos, -1, [&](const std::string& piece) {
                PrintPiece(o, at, piece);
                at += (long long)piece.size();
            });
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

// ---- records -----------------------------------------------------------------------------

int Records(const Options& o) {
    // The answer comes in groups of three fields: Z number, date, and a block of "key=value"
    // lines. An incomplete group at the end is skipped by the i + 2 bound.
    Fields f = ExtensionFields(TillcoreModuleRecords, "fiscal records");
    std::vector<std::string> items;
    if (!o.json)
        std::printf("%6s  %-10s  %-5s  %8s  %14s  %14s  %14s  %16s\n", "Z", "Date", "Time", "Receipts",
                    "Sales", "Returns", "Day turnover", "Grand total");
    for (size_t i = 0; i + 2 < f.size(); i += 3) {
        std::map<std::string, std::string> figures;
        std::vector<std::pair<std::string, std::string>> ordered;
        size_t pos = 0, nl;
        // Only lines that end in a newline are read, and lines without '=' are skipped. figures is
        // for lookup and keeps the last of any repeated key. ordered keeps every pair in the
        // module's order for the JSON output.
        while ((nl = f[i + 2].find('\n', pos)) != std::string::npos) {
            std::string line = f[i + 2].substr(pos, nl - pos);
            pos = nl + 1;
            size_t eq = line.find('=');
            if (eq != std::string::npos) {
                figures[line.substr(0, eq)] = line.substr(eq + 1);
                ordered.emplace_back(line.substr(0, eq), line.substr(eq + 1));
            }
        }
        // Cents to "units.cents", with the sign written apart so that -5 prints "-0.05". 123456
        // prints "1234.56", and a missing key counts as 0, printing "0.00".
        auto money = [&](const char* key) {
            long long cents = std::atoll(figures[key].c_str());
            char buf[32];
            std::snprintf(buf, sizeof buf, "%s%lld.%02lld", cents < 0 ? "-" : "", std::llabs(cents) / 100,
                          std::llabs(cents) % 100);
            return std::string(buf);
        };
        bool training = figures["training"] == "1";
        std::string time = TimeText(figures["time"]);
        if (o.json) {
            JsonObject figs;
            // Every figure except time and training goes into the JSON as a number, in the order
            // the module gave them.
            for (auto& [k, v] : ordered)
                if (k != "time" && k != "training")
                    figs.Number(k, v);
            items.push_back(JsonObject()
                                .Number("number", f[i])
                                .Text("date", DateText(f[i + 1]))
                                .Text("time", time)
                                .Bool("training", training)
                                .Raw("figures", figs.str())
                                .str());
        } else {
            std::printf("%6s  %-10s  %-5s  %8s  %14s  %14s  %14s  %16s%s\n", f[i].c_str(),
                        DateText(f[i + 1]).c_str(), time.c_str(), figures["receipts"].c_str(),
                        money("sales").c_str(), money("returns").c_str(), money("day_turnover").c_str(),
                        money("grand_total").c_str(), training ? "  training" : "");
        }
    }
    if (o.json)
        std::cout << JsonArray(items) << "\n";
    return 0;
}

// ---- clock -------------------------------------------------------------------------------

// "2031-07-04" or "20310704"; "23:59" or "2359". The module checks that the day exists.
std::string Digits(const std::string& text, size_t want, const char* what) {
    // '-' and ':' are dropped wherever they stand, so "2031-07-04" and "20310704" both give eight
    // digits. The count is then checked against want.
    std::string d;
    for (char c : text)
        if (c >= '0' && c <= '9')
            d += c;
        else if (c != '-' && c != ':')
            d = "x";
    if (d.size() != want)
        Usage(std::string("not a ") + what + ": '" + text + "'");
    return d;
}

// Expect(o, 2, 4) first makes sure words[1] exists, and each verb then checks its own exact count.
// "host" passes no date or time to the library.
int Clock(const Options& o) {
    Expect(o, 2, 4);
    int rc;
    if (o.words[1] == "host") {
        Expect(o, 2, 2);
        rc = TillcoreModuleSetClock(nullptr, nullptr);
    } else if (o.words[1] == "set") {
        Expect(o, 4, 4);
        std::string date = Digits(o.words[2], 8, "date (YYYY-MM-DD)"),
                    time = Digits(o.words[3], 4, "time (HH:MM)");
        rc = TillcoreModuleSetClock(date.c_str(), time.c_str());
        // A date the module rejects is treated as a usage failure (exit 2), not a module failure.
        if (rc == TILLCORE_BAD_DATE)
            Usage("no such date and time: " + o.words[2] + " " + o.words[3] + " (years 2000..2099)");
    } else {
        Usage("clock: 'set DATE TIME' or 'host', not '" + o.words[1] + "'");
    }
    if (rc != 0)
        Refused("clock", rc);
    // The clock is read back through the information codes, so what is printed is what the module
    // now reports.
    std::string shown =
        DateText(Field(Info(TILLCORE_INFO_DATE), 0)) + " " + TimeText(Field(Info(TILLCORE_INFO_TIME), 0));
    if (o.json)
        std::cout << JsonObject().Text("module", shown).Text("host", HostClock()).str() << "\n";
    else
        std::cout << "module clock: " << shown << "\n";
    return 0;
}

// ---- reset -------------------------------------------------------------------------------

int Reset(const Options& o, const std::string& path) {
    Expect(o, 1, 1);
    if (ReadOnly()) // before it asks
        Refused("reset", TILLCORE_MEMORY_READ_ONLY);
    char stamp[32];
    time_t now = ::time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    // The backup is named after the module path and the local time to the second. If that name
    // exists, "-2", "-3" and so on are added until a free name is found, e.g.
    // "PATH.backup-20310704-120000-2".
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string backup = path + ".backup-" + stamp;
    for (int n = 2; ::access(backup.c_str(), F_OK) == 0; ++n)
        backup = path + ".backup-" + stamp + "-" + std::to_string(n);
    if (!o.yes) {
        // Without --yes and with no terminal on stdin, the command fails instead of waiting for an
        // answer. The question goes to stderr, so stdout holds only the result.
        if (!::isatty(STDIN_FILENO))
            Usage("reset asks before it erases the module; without a terminal, say --yes");
        std::cerr << "Make " << path << " a fresh module? Its memory is kept as " << backup << " [y/N] ";
        std::string answer;
        std::getline(std::cin, answer);
        // Only "y", "Y" or "yes" go ahead. Any other answer, including end of input, leaves the
        // module as it is and exits 1.
        if (answer != "y" && answer != "Y" && answer != "yes") {
            std::cerr << "nothing changed\n";
            return 1;
        }
    }
    if (int rc = TillcoreModuleReset(backup.c_str()); rc != 0)
        Refused("reset", rc);
    if (o.json)
        std::cout << JsonObject().Text("backup", backup).str() << "\n";
    else
        std::cout << "fresh module; the old one is kept as " << backup << "\n";
    return 0;
}

// ---- faults ------------------------------------------------------------------------------

struct FaultHelp {
    const char* name;
    const char* value;
    const char* effect;
};

// The help table. It gives the rows of 'fault list', the "known" names in JSON, and the value
// shape in bad-value messages. An empty value column means the fault takes no value.
const FaultHelp kFaults[] = {
    {"paper-out", "", "documents refused (40); 307 and 9 show it"},
    {"cover-open", "", "documents refused (41); 307 and 9 show it"},
    {"printer-offline", "", "documents refused (42); 307 and 9 show it"},
    {"card-full", "", "documents refused (43); 914 answers no free space"},
    {"card-missing", "", "documents refused (44); 914 answers no card"},
    {"fiscal-memory-full", "", "Z report refused (45)"},
    {"hardware-error", "", "documents refused (46); mask bit 0x20 in 9"},
    {"shift-expired", "", "sales refused (47) until a Z report"},
    {"fail", "FUNCTION CODE [once]", "that function answers CODE"},
    {"latency", "MS[:JITTER]", "calls take at least MS ms (up to JITTER more)"},
    {"lost-reply", "", "carried out, then answered 300 (no answer)"},
    {"no-reply", "", "not carried out, answered 300 (no answer)"},
    {"power-cut", "[MS]", "300; open document cancelled at power-up"},
};

int FaultCommand(const Options& o) {
    Expect(o, 2, 100);
    const std::string& verb = o.words[1];
    // rest joins the words after the fault's name: "fault set fail F 12 once" gives name "fail"
    // and rest "F 12 once".
    std::string rest;
    for (size_t i = 3; i < o.words.size(); ++i)
        rest += (rest.empty() ? "" : " ") + o.words[i];
    if (verb == "set") {
        Expect(o, 3, 100);
        const std::string& name = o.words[2];
        int rc = ArmFault(name, rest, o.trigger);
        if (rc == TILLCORE_OUT_OF_RANGE)
            Usage(name == "fail"
                      ? "fail: no device function '" + o.words[3] + "' (LoadJournalCrc cannot fail)"
                      : "no fault '" + name + "'; 'tillmate-module fault list' names them");
        // A bad value is explained from the fault's help row, with ranges added for latency and
        // power-cut. A name not in the table falls through to Refused.
        if (rc == TILLCORE_BAD_VALUE) {
            for (const FaultHelp& f : kFaults)
                if (name == f.name)
                    Usage(*f.value
                              ? name + " takes " + f.value +
                                    (name == "latency"     ? " (MS 1..60000, JITTER 0..60000)"
                                     : name == "power-cut" ? " (MS 0..60000; --after-commit: after the call)"
                                                           : "") +
                                    ", not '" + rest + "'"
                              : name + " takes no value");
        }
        if (rc != 0)
            Refused("fault set", rc);
    } else if (verb == "clear") {
        // The name is joined with the words after it, so a fault stored under a two-word name,
        // such as a "fail" row carrying its function, can be cleared on its own.
        std::string name = o.words.size() > 2 ? o.words[2] + (rest.empty() ? "" : " " + rest) : "";
        int rc = TillcoreModuleClearFault(name.c_str());
        if (rc == TILLCORE_OUT_OF_RANGE)
            Usage("no fault '" + name + "'; 'tillmate-module fault list' names them");
        if (rc != 0)
            Refused("fault clear", rc);
    } else if (verb == "list") {
        Expect(o, 2, 2);
    } else {
        Usage("fault: 'list', 'set' or 'clear', not '" + verb + "'");
    }
    // Whatever the verb, JSON shows the faults now in force and every known name, so set, clear
    // and list all answer in the same shape.
    if (o.json) {
        std::vector<std::string> names;
        for (const FaultHelp& f : kFaults)
            names.push_back(JsonString(f.name));
        std::cout << JsonObject().Raw("faults", FaultsJson()).Raw("known", JsonArray(names)).str() << "\n";
        return 0;
    }
    if (verb != "list") {
        std::cout << "faults in force: " << FaultsText() << "\n";
        return 0;
    }
    std::vector<SetFaultRow> armed = FaultsSet();
    for (const FaultHelp& f : kFaults) {
        std::string state;
        for (const SetFaultRow& a : armed)
            if (a.name == f.name || a.name.rfind(std::string(f.name) + " ", 0) == 0) {
                std::string trigger = TriggerText(a);
                state += (state.empty() ? "" : ", ") +
                         (a.name == f.name ? (a.value.empty() ? (trigger.empty() ? "SET" : "armed") : a.value)
                                           : a.name.substr(5) + " " + a.value) +
                         (trigger.empty() ? "" : " (" + trigger + ")");
            }
        std::printf("%-19s %-21s %-44s %s\n", f.name, f.value, f.effect, state.empty() ? "-" : state.c_str());
    }
    // "power-off" has no help row, so it is reported on a line of its own, with its value as
    // milliseconds.
    for (const SetFaultRow& a : armed)
        if (a.name == "power-off")
            std::printf("the power is off after a power cut: it comes back in %s ms\n", a.value.c_str());
    return 0;
}

int Run(Options o) {
    // --version wins unless --help is also given.
    if (o.version && !o.help) {
        std::cout << "tillmate-module " << TILLMATE_VERSION << "\n";
        return 0;
    }
    if (o.help || o.words.empty()) {
        std::cout << kUsage;
        return o.help ? 0 : kExitUsage;
    }
    const std::string command = o.words[0];
    static const std::vector<std::string> known = {"status", "journal", "records", "clock", "reset",
                                                   "fault",  "calls",   "sweep",   "backup"};
    if (std::find(known.begin(), known.end(), command) == known.end())
        Usage("unknown command '" + command + "' (see tillmate-module --help)");
    // For every command but sweep, the words after "--" become ordinary words, which lets through
    // words that begin with '-'.
    if (command != "sweep") // "--" only ends the options
        o.words.insert(o.words.end(), o.afterSeparator.begin(), o.afterSeparator.end());
    // Every option is checked against the command before the module is opened, so a misplaced flag
    // never touches the module file.
    if (o.hasFrom && command != "journal")
        Usage("--from belongs to 'journal'");
    if (o.follow && command != "journal" && command != "calls")
        Usage("--follow belongs to 'journal' and 'calls'");
    if (o.hasLast && command != "calls")
        Usage("--last belongs to 'calls'");
    if (o.trigger.Any() && !(command == "fault" && o.words.size() > 1 && o.words[1] == "set"))
        Usage("--at, --after, --times, --probability, --seed and --after-commit belong to 'fault set'");
    if ((!o.sweep.faults.empty() || !o.sweep.jobs.empty() || !o.sweep.shard.empty() ||
         !o.sweep.timeout.empty() || o.sweep.keep) &&
        command != "sweep")
        Usage("--fault, --jobs, --shard, --timeout and --keep belong to 'sweep'");
    // Sweep is handed off before the module path is resolved and opened here: it copies the
    // starting module itself and passes the database option along.
    if (command == "sweep") {
        Expect(o, 1, 1);
        o.sweep.db = o.db;
        o.sweep.json = o.json;
        o.sweep.command = o.afterSeparator;
        return Sweep(o.sweep);
    }
    if (o.yes && command != "reset")
        Usage("--yes belongs to 'reset'");
    // Commands that take no words are checked here. clock, reset and fault check their own counts.
    if (command == "status" || command == "journal" || command == "records" || command == "calls")
        Expect(o, 1, 1);
    if (command == "backup")
        Expect(o, 2, 2);
    // The module is opened, and checked by OpenModule, before any command runs, so a damaged file
    // is reported first.
    std::string path = ModulePath(o.db);
    OpenModule(path);
    if (command == "status")
        return Status(o, path);
    if (command == "journal")
        return Journal(o);
    if (command == "records")
        return Records(o);
    if (command == "clock")
        return Clock(o);
    if (command == "reset")
        return Reset(o, path);
    if (command == "backup")
        return Backup(path, o.words[1], o.json);
    if (command == "calls")
        return Calls(o.json, o.follow, o.hasLast ? o.last : std::string());
    // Every other known command has returned by now, so only "fault" is left.
    return FaultCommand(o);
}

} // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    try {
        return Run(Parse(argc, argv));
    } catch (const Failure& f) {
        std::cerr << "tillmate-module: " << f.what() << "\n";
        return f.status;
    } catch (const std::exception& e) {
        std::cerr << "tillmate-module: " << e.what() << "\n";
        return kExitModule;
    }
}
