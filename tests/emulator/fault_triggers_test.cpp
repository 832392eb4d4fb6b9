// Faults armed to fire at chosen calls, and the faults that take the answer away: a lost reply (the
// call done, the answer gone), no reply (nothing done), a power cut (an open document cancelled at
// power-up, the journal's chain intact), a latency with jitter.
#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <thread>

#include "module_fixture.h"
#include "tillcore_module.h"

namespace {

// The answer a call gives when a fault took its reply away; the trigger table writes it as N.
constexpr int kNoAnswer = TILLCORE_NO_ANSWER;

// The calls the trigger tables are made of, by a short name.
const std::map<std::string, std::function<int()>>& callsByName() {
    // Built once on first use. Each entry makes one call and returns only its answer code, so the
    // tables can compare codes.
    static const std::map<std::string, std::function<int()>> calls = {
        {"info",
         [] {
             char buf[256];
             // The text GetFiscalInfo writes into buf is ignored; only the code matters.
             return GetFiscalInfo(2, buf);
         }},
        {"blocks",
         [] {
             char buf[256];
             return GetBadBlocks(buf);
         }},
        {"vat", [] { return SetVAT(3, 9); }},
        {"bad vat", [] { return SetVAT(99, 9); }}, // refused for its arguments before the module
        {"crc", [] { return LoadJournalCrc(0, "abc", 3) == 0x352441c2u ? 0 : -1; }},
        {"dept", [] { return SetDepartName(1, "Wine"); }},
        {"fail vat",
         [] { // SetVAT under a standing failure that answers 23
             // The standing "fail" fault set here outlives the call. This is why each case clears
             // the faults a second time after running the calls again.
             return TillcoreModuleSetFault("fail", "SetVAT 23") == 0 ? SetVAT(3, 9) : -1;
         }},
    };
    return calls;
}

// The arguments of TillcoreModuleArmFault in order. at counts calls from arming (1 is the next
// call). after with afterCount picks the afterCount-th call of that function. times is how many
// calls fire; 0 means one when there is a trigger. With at 0, no after and times 0, the fault
// stands until cleared.
struct Arm {
    const char* name;
    const char* value;
    int at;
    const char* after;
    int afterCount;
    int times;
    double probability;
    long long seed;
};

// calls and answers are parallel: answers[i] is what calls[i] must return while the fault is
// armed.
struct TriggerCase {
    const char* what;
    Arm arm;
    std::vector<std::string> calls;
    std::vector<int> answers; // what each call answers
};

// The normal answer of a call: what it answers with no fault.
int normal(const std::string& call) {
    return call == "bad vat" ? TILLCORE_OUT_OF_RANGE : call == "fail vat" ? 23 : 0;
}

std::vector<TriggerCase> triggerCases() {
    // Example "--at 3": calls one and two answer 0, the third N, and the fourth 0 again, since a
    // fault that has fired its times is gone. In "LoadJournalCrc is no call" the crc call does not
    // advance the count, so at 2 lands on the third call.
    const int N = kNoAnswer;
    return {
        {"--at 3", {"no-reply", "", 3, nullptr, 0, 0, 1, 0}, {"info", "info", "info", "info"}, {0, 0, N, 0}},
        {"--at 1 fires at the next call", {"no-reply", "", 1, nullptr, 0, 0, 1, 0}, {"info", "info"}, {N, 0}},
        {"--at 2 --times 2",
         {"no-reply", "", 2, nullptr, 0, 2, 1, 0},
         {"info", "info", "info", "info"},
         {0, N, N, 0}},
        {"--times 2 without a trigger: the next two calls",
         {"no-reply", "", 0, nullptr, 0, 2, 1, 0},
         {"info", "info", "info"},
         {N, N, 0}},
        {"--after GetBadBlocks: its first call",
         {"no-reply", "", 0, "GetBadBlocks", 1, 0, 1, 0},
         {"info", "blocks", "blocks"},
         {0, N, 0}},
        {"--after GetBadBlocks:2 counts only that function",
         {"no-reply", "", 0, "GetBadBlocks", 2, 0, 1, 0},
         {"blocks", "info", "info", "blocks", "blocks"},
         {0, 0, 0, N, 0}},
        {"--after then --times 2: the call after counts too",
         {"no-reply", "", 0, "GetBadBlocks", 1, 2, 1, 0},
         {"info", "blocks", "info", "info"},
         {0, N, N, 0}},
        {"a call refused for its arguments is a call",
         {"no-reply", "", 2, nullptr, 0, 0, 1, 0},
         {"info", "bad vat", "info"},
         {0, N, 0}},
        {"lost reply on a refused call answers no answer too",
         {"lost-reply", "", 1, nullptr, 0, 0, 1, 0},
         {"bad vat", "bad vat"},
         {N, TILLCORE_OUT_OF_RANGE}},
        {"LoadJournalCrc is no call on the module",
         {"no-reply", "", 2, nullptr, 0, 0, 1, 0},
         {"info", "crc", "info"},
         {0, 0, N}},
        {"probability 0 never fires",
         {"no-reply", "", 0, nullptr, 0, 0, 0, 5},
         {"info", "info", "info"},
         {0, 0, 0}},
        {"fail at a call of another function does nothing",
         {"fail", "SetVAT 23", 1, nullptr, 0, 0, 1, 0},
         {"info", "vat"},
         {0, 0}},
        {"fail --at 2 on its function",
         {"fail", "SetVAT 23", 2, nullptr, 0, 0, 1, 0},
         {"info", "vat", "vat"},
         {0, 23, 0}},
        {"a lost reply takes the answer of a call another fault refuses",
         {"lost-reply", "", 0, "SetVAT", 1, 0, 1, 0},
         {"fail vat", "fail vat"},
         {N, 23}},
        {"a standing lost reply loses every answer",
         {"lost-reply", "", 0, nullptr, 0, 0, 1, 0},
         {"vat", "info"},
         {N, N}},
    };
}

} // namespace

class FaultTriggerTest : public ModuleTest {
protected:
    // Passes every field of the Arm straight through and returns the module's answer.
    static int arm(const Arm& a) {
        return TillcoreModuleArmFault(a.name, a.value, a.at, a.after, a.afterCount, a.times, a.probability,
                                      a.seed);
    }
    // Appends "|" after each field, so an empty list gives "" and a list of name/value pairs reads
    // like "no-reply||paper-out||".
    static std::string faults() {
        char buf[1024];
        EXPECT_EQ(TillcoreModuleFaults(buf, sizeof buf), 0);
        std::string out;
        for (const std::string& f : fields(buf))
            out += f + "|";
        return out;
    }
    // The raw fields: seven per armed fault, as the ArmedFaultsSayHowManyCallsRemain test lays
    // them out.
    static std::vector<std::string> armed() {
        char buf[1024];
        EXPECT_EQ(TillcoreModuleArmedFaults(buf, sizeof buf), 0);
        return fields(buf);
    }
    // The whole journal as the module serves it, and whether its CRC-32 is the one TILLCORE_INFO_JOURNAL_INFO
    // answers.
    static std::string journal(bool& crcAgrees) {
        std::string text;
        char piece[4096];
        for (;;) {
            int rc = GetFiscalInfo2Ex(TILLCORE_INFO_JOURNAL, int(text.size()), piece, sizeof piece);
            if (rc == TILLCORE_END_OF_JOURNAL)
                break;
            EXPECT_EQ(rc, 0);
            if (rc != 0 || !*piece)
                break;
            text += piece;
        }
        char crc[16];
        // Formats the checksum as eight upper-case hex digits and compares it with field 2 of the
        // journal info. An empty journal counts as agreeing without any comparison.
        snprintf(crc, sizeof crc, "%08X", LoadJournalCrc(0, text.c_str(), int(text.size())));
        crcAgrees = text.empty() || field(TILLCORE_INFO_JOURNAL_INFO, 2) == crc;
        return text;
    }
    // The search restarts one character after each hit, so overlapping matches are counted too.
    static size_t count(const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }
    // Begins a receipt, then sells one Bread at 1.20. The sale runs only if the begin answered 0,
    // and the first nonzero code is returned.
    static int sellAndBegin() {
        int rc = BeginFiscalReceipt();
        return rc ? rc : PrintRecItemDepart("Bread", 1, 1.20, 0, "", 0);
    }
};

// For each case: arm the fault, make the calls, check that a limited fault removed itself, clear,
// and make the same calls again expecting their normal answers.
TEST_F(FaultTriggerTest, TriggersFireAtTheCallsTheyName) {
    for (const TriggerCase& c : triggerCases()) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(arm(c.arm), 0);
        for (size_t i = 0; i < c.calls.size(); ++i)
            EXPECT_EQ(callsByName().at(c.calls[i])(), c.answers[i]) << "call " << i + 1 << ": " << c.calls[i];
        std::string left = faults();
        // A fault with no call number, no function and no count stands until cleared, so it is
        // still listed and the check is skipped.
        bool standing = c.arm.at == 0 && !c.arm.after && c.arm.times == 0;
        if (!standing) {
            EXPECT_EQ(left.find(std::string(c.arm.name) + "|"), std::string::npos)
                << "a fault that has fired its times removes itself: " << left;
        }
        ASSERT_EQ(TillcoreModuleClearFault(nullptr), 0);
        for (const std::string& call : c.calls)
            EXPECT_EQ(callsByName().at(call)(), normal(call)) << "cleared: " << call;
        // Removes the standing "fail" fault that the "fail vat" call sets for itself.
        ASSERT_EQ(TillcoreModuleClearFault(nullptr), 0); // what a call set itself
    }
}

// A module of one process counts its calls as well, those refused for their arguments included.
TEST_F(FaultTriggerTest, TriggersCountOnAModuleOfOneProcess) {
    // Setting TILLCORE_DB to ":memory:" before reopen() gives the module of one process that this
    // test is about.
    setenv("TILLCORE_DB", ":memory:", 1);
    reopen();
    EXPECT_EQ(callsByName().at("bad vat")(), TILLCORE_OUT_OF_RANGE);
    // The earlier "bad vat" came before arming. So "info" is call 1 and the next "bad vat" is call
    // 2, where the fault fires although the call is refused for its arguments.
    ASSERT_EQ(TillcoreModuleArmFault("no-reply", nullptr, 2, nullptr, 0, 0, 1, 0), 0);
    EXPECT_EQ(callsByName().at("info")(), 0);
    EXPECT_EQ(callsByName().at("bad vat")(), kNoAnswer);
    EXPECT_EQ(callsByName().at("bad vat")(), TILLCORE_OUT_OF_RANGE);
    ASSERT_EQ(TillcoreModuleSetFault("lost-reply", nullptr), 0);
    EXPECT_EQ(callsByName().at("bad vat")(), kNoAnswer) << "a standing lost reply takes every answer";
}

TEST_F(FaultTriggerTest, ProbabilityFiresTheSameCallsForTheSameSeed) {
    // Sixty "info" calls at probability 0.3. Each is marked 'x' when it got no answer and '.'
    // otherwise.
    auto pattern = [](long long seed, int times) {
        EXPECT_EQ(TillcoreModuleArmFault("no-reply", nullptr, 0, nullptr, 0, times, 0.3, seed), 0);
        std::string hit;
        for (int i = 0; i < 60; ++i)
            hit += callsByName().at("info")() == kNoAnswer ? 'x' : '.';
        EXPECT_EQ(TillcoreModuleClearFault("no-reply"), 0);
        return hit;
    };
    std::string first = pattern(7, 0), again = pattern(7, 0), other = pattern(8, 0);
    EXPECT_EQ(first, again) << "the same seed fires on the same calls";
    EXPECT_NE(first, other);
    size_t hits = count(first, "x");
    // About 18 hits are expected out of 60. The bounds 6 and 32 are loose enough for any seed.
    EXPECT_GT(hits, 6u) << first;
    EXPECT_LT(hits, 32u) << first;
    // With times 3 there are exactly three hits. The prefix up to the last hit equals the
    // unlimited run with seed 7, so the limit only cuts short the same sequence of draws.
    std::string limited = pattern(7, 3);
    EXPECT_EQ(count(limited, "x"), 3u) << "--times counts the calls it fired on: " << limited;
    EXPECT_EQ(limited.substr(0, limited.find_last_of('x') + 1),
              first.substr(0, limited.find_last_of('x') + 1));
}

TEST_F(FaultTriggerTest, ArmedFaultsSayHowManyCallsRemain) {
    ASSERT_EQ(TillcoreModuleArmFault("paper-out", nullptr, 3, nullptr, 0, 2, 1, 0), 0);
    ASSERT_EQ(TillcoreModuleArmFault("latency", "5:10", 0, nullptr, 0, 0, 0.5, 42), 0);
    ASSERT_EQ(
        TillcoreModuleArmFault("fail", "EndFiscalReceiptCurrEx 17", 0, "BeginFiscalReceipt", 2, 0, 1, 0), 0);
    ASSERT_EQ(TillcoreModuleSetFault("card-full", nullptr), 0);
    using F = std::vector<std::string>;
    // The faults are listed by name, seven fields each: the name (with the function for "fail"),
    // the value, the calls left to `at` or to the after count, the after function, the times left,
    // the probability and the seed. A standing fault leaves the trigger fields empty, and "fail"
    // shows times 1 for a count of 0.
    EXPECT_EQ(armed(), (F{"card-full",
                          "",
                          "",
                          "",
                          "",
                          "",
                          "", //
                          "fail EndFiscalReceiptCurrEx",
                          "17",
                          "2",
                          "BeginFiscalReceipt",
                          "1",
                          "",
                          "", //
                          "latency",
                          "5:10",
                          "",
                          "",
                          "",
                          "0.5",
                          "42", //
                          "paper-out",
                          "",
                          "3",
                          "",
                          "2",
                          "",
                          ""}));
    ASSERT_EQ(TillcoreModuleClearFault("latency"), 0);
    ASSERT_EQ(TillcoreModuleClearFault("card-full"), 0);
    // Every device call counts, the reads of the status included.
    EXPECT_EQ(field(9, 3), "00") << "call 1: an armed fault that has not fired does not show";
    // After one status read, paper-out has 2 calls to go. Reading the armed list itself is not
    // counted.
    EXPECT_EQ(armed()[9], "2");
    EXPECT_EQ(callsByName().at("info")(), 0);
    EXPECT_EQ(field(9, 3), "01") << "call 3: it fires, and the status shows it";
    EXPECT_EQ(armed()[11], "1") << "it fires on one call more";
    EXPECT_EQ(BeginFiscalReceipt(), TILLCORE_PAPER_OUT) << "call 4";
    // Only "fail" is left. Its after count fell from 2 to 1 because the refused BeginFiscalReceipt
    // still counted as a call of that function.
    EXPECT_EQ(armed(), (F{"fail EndFiscalReceiptCurrEx", "17", "1", "BeginFiscalReceipt", "1", "", ""}))
        << "paper-out used up; the refused BeginFiscalReceipt was a call of it";
    EXPECT_EQ(BeginFiscalReceipt(), 0) << "the failure fires at this call, but fails only its own function";
    EXPECT_EQ(armed(), F{});
    EXPECT_EQ(field(9, 3), "00") << "status byte 1: the printer";
}

// Arming errors that concern the trigger (a misspelled or non-module function, a negative at, at
// together with after, an after count of 0, negative times, a probability outside 0..1 or NaN)
// show only when arming. CheckFault looks at the name and value alone, so for those it answers 0.
TEST_F(FaultTriggerTest, BadArmingIsRefusedAndNothingIsSet) {
    const struct {
        Arm arm;
        int code;  // what arming answers
        int check; // what checking the name and value alone answers
    } bad[] = {
        {{nullptr, nullptr, 1, nullptr, 0, 0, 1, 0}, TILLCORE_NULL_POINTER, TILLCORE_NULL_POINTER},
        {{"paper-jam", nullptr, 1, nullptr, 0, 0, 1, 0}, TILLCORE_OUT_OF_RANGE, TILLCORE_OUT_OF_RANGE},
        {{"no-reply", nullptr, 0, "SetVat", 1, 0, 1, 0}, TILLCORE_OUT_OF_RANGE, 0},
        {{"no-reply", nullptr, 0, "LoadJournalCrc", 1, 0, 1, 0}, TILLCORE_OUT_OF_RANGE, 0},
        {{"no-reply", nullptr, -1, nullptr, 0, 0, 1, 0}, TILLCORE_BAD_VALUE, 0},
        {{"no-reply", nullptr, 2, "SetVAT", 1, 0, 1, 0}, TILLCORE_BAD_VALUE, 0},
        {{"no-reply", nullptr, 0, "SetVAT", 0, 0, 1, 0}, TILLCORE_BAD_VALUE, 0},
        {{"no-reply", nullptr, 1, nullptr, 0, -2, 1, 0}, TILLCORE_BAD_VALUE, 0},
        {{"no-reply", nullptr, 1, nullptr, 0, 0, 1.5, 0}, TILLCORE_BAD_VALUE, 0},
        {{"no-reply", nullptr, 1, nullptr, 0, 0, -0.1, 0}, TILLCORE_BAD_VALUE, 0},
        {{"no-reply", nullptr, 1, nullptr, 0, 0, std::nan(""), 0}, TILLCORE_BAD_VALUE, 0},
        {{"no-reply", "now", 1, nullptr, 0, 0, 1, 0}, TILLCORE_BAD_VALUE, TILLCORE_BAD_VALUE},
        {{"lost-reply", "1", 0, nullptr, 0, 0, 1, 0}, TILLCORE_BAD_VALUE, TILLCORE_BAD_VALUE},
        {{"power-cut", "60001", 0, nullptr, 0, 0, 1, 0}, TILLCORE_BAD_VALUE, TILLCORE_BAD_VALUE},
        {{"power-cut", "after", 0, nullptr, 0, 0, 1, 0}, TILLCORE_BAD_VALUE, TILLCORE_BAD_VALUE},
        {{"power-cut", "10 20", 0, nullptr, 0, 0, 1, 0}, TILLCORE_BAD_VALUE, TILLCORE_BAD_VALUE},
        {{"latency", "10:", 0, nullptr, 0, 0, 1, 0}, TILLCORE_BAD_VALUE, TILLCORE_BAD_VALUE},
        {{"latency", "10:60001", 0, nullptr, 0, 0, 1, 0}, TILLCORE_BAD_VALUE, TILLCORE_BAD_VALUE},
        {{"latency", "0:5", 0, nullptr, 0, 0, 1, 0}, TILLCORE_BAD_VALUE, TILLCORE_BAD_VALUE},
        {{"fail", "SetVat 23", 1, nullptr, 0, 0, 1, 0}, TILLCORE_OUT_OF_RANGE, TILLCORE_OUT_OF_RANGE},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(std::string(b.arm.name ? b.arm.name : "NULL") + " " + (b.arm.value ? b.arm.value : ""));
        EXPECT_EQ(arm(b.arm), b.code);
        EXPECT_EQ(TillcoreModuleCheckFault(b.arm.name, b.arm.value), b.check);
    }
    // Every arming above was refused, so no fault was set.
    EXPECT_EQ(faults(), "");
    // Accepted forms: a power-cut delay with "after-commit", and a latency as base and jitter in
    // milliseconds. The largest delay accepted is 60000, which the power-cut test arms; 60001 is
    // refused.
    EXPECT_EQ(TillcoreModuleCheckFault("power-cut", "250 after-commit"), 0);
    EXPECT_EQ(TillcoreModuleCheckFault("latency", "100:50"), 0);
}

// The failure every fiscal integration meets: the module ended the receipt, its answer was lost.
TEST_F(FaultTriggerTest, LostReplyOnTheReceiptsEndLeavesTheReceiptDoneOnce) {
    // The fault fires on the first EndFiscalReceiptCurrEx. Every read that follows shows the end
    // was carried out once: the document is closed, the number moved from 1 to 2, the turnover is
    // 1.20, and the journal holds one receipt and one TOTAL with its chain agreeing.
    ASSERT_EQ(TillcoreModuleArmFault("lost-reply", nullptr, 0, "EndFiscalReceiptCurrEx", 1, 0, 1, 0), 0);
    ASSERT_EQ(field(2, 1), "1");
    ASSERT_EQ(sellAndBegin(), 0);
    EXPECT_EQ(pay(5), kNoAnswer);
    EXPECT_EQ(field(9, 1), "TRAINING READY") << "no document open";
    EXPECT_EQ(field(2, 1), "2") << "the next receipt number moved";
    EXPECT_EQ(field(1, 1), "1.20") << "the sale is in the day's turnover";
    bool chain = false;
    std::string text = journal(chain);
    EXPECT_EQ(count(text, "RECEIPT 1\n"), 1u) << text;
    EXPECT_EQ(count(text, "TOTAL"), 1u) << text;
    EXPECT_TRUE(chain);
    EXPECT_EQ(faults(), "") << "fired once, gone";
}

TEST_F(FaultTriggerTest, LostReplyLeavesTheAnswerBufferEmptyAndNoReplyDoesNothing) {
    ASSERT_EQ(TillcoreModuleArmFault("lost-reply", nullptr, 1, nullptr, 0, 0, 1, 0), 0);
    char buf[256] = "stale";
    EXPECT_EQ(GetFiscalInfo(2, buf), kNoAnswer);
    // A lost reply overwrites "stale" with an empty string rather than leaving the old contents in
    // the buffer.
    EXPECT_STREQ(buf, "");
    char room[64] = "stale";
    // Armed again because the first at-1 fault fired and removed itself.
    ASSERT_EQ(TillcoreModuleArmFault("lost-reply", nullptr, 1, nullptr, 0, 0, 1, 0), 0);
    EXPECT_EQ(GetFiscalInfo2Ex(TILLCORE_INFO_JOURNAL_INFO, 0, room, sizeof room), kNoAnswer);
    EXPECT_STREQ(room, "");

    ASSERT_EQ(sellAndBegin(), 0);
    // Field 1 of the journal info is the journal's length; it must not change if nothing is
    // printed.
    std::string before = field(TILLCORE_INFO_JOURNAL_INFO, 1);
    ASSERT_EQ(TillcoreModuleArmFault("no-reply", nullptr, 0, "EndFiscalReceiptCurrEx", 1, 0, 1, 0), 0);
    EXPECT_EQ(pay(5), kNoAnswer);
    EXPECT_EQ(field(9, 1), "TRAINING FISCAL RECEIPT") << "not carried out: the receipt is still open";
    EXPECT_EQ(field(TILLCORE_INFO_JOURNAL_INFO, 1), before) << "nothing printed";
    EXPECT_EQ(field(2, 1), "1");
    // The fault fired once, so the retry ends the receipt and the number moves to 2.
    EXPECT_EQ(pay(5), 0) << "the call again, answered this time";
    EXPECT_EQ(field(2, 1), "2");
}

TEST_F(FaultTriggerTest, PowerCutInTheMiddleOfAReceiptCancelsItAtPowerUp) {
    // The drawer, the display and the cash put in are set before the cut, so the checks can tell
    // which state the power-up keeps and which it clears.
    ASSERT_EQ(OpenCashDrawer(), 0);
    ASSERT_EQ(CustomerDisplay(0, "Bread", "1.20"), 0);
    ASSERT_EQ(MoneyInCurr(0, 10), 0);
    ASSERT_EQ(sellAndBegin(), 0);
    ASSERT_EQ(TillcoreModuleArmFault("power-cut", nullptr, 1, nullptr, 0, 0, 1, 0), 0);
    EXPECT_EQ(PrintRecItemDepart("Milk", 2, 0.89, 0, "", 0), kNoAnswer);
    EXPECT_EQ(field(9, 1), "TRAINING READY") << "the open receipt was cancelled";
    EXPECT_EQ(field(2, 1), "1") << "a cancelled receipt takes no number";
    EXPECT_EQ(field(50, 2), "10.00") << "the cash in the drawer stays";
    char state[1024];
    ASSERT_EQ(TillcoreModuleState(state, sizeof state), 0);
    auto s = fields(state);
    ASSERT_GE(s.size(), 8u);
    EXPECT_EQ(s[5], "") << "display cleared";
    EXPECT_EQ(s[6], "");
    EXPECT_EQ(s[7], "1") << "the drawer is still open";
    bool chain = false;
    std::string text = journal(chain);
    EXPECT_TRUE(chain) << "the journal's CRC chain holds";
    EXPECT_NE(text.find("Bread"), std::string::npos);
    EXPECT_EQ(text.find("Milk"), std::string::npos) << "the cut call was not carried out";
    const std::string cancelled =
        std::string(7, ' ') + "*** RECEIPT CANCELLED ***\n" + std::string(13, ' ') + "POWER FAILURE\n\n";
    ASSERT_GT(text.size(), cancelled.size());
    EXPECT_EQ(text.substr(text.size() - cancelled.size()), cancelled) << "the journal ends with it";
    reopen(); // a fresh open checks the whole journal again
    // After a reopen, the length the module reports equals the text read before, so the
    // cancellation block was kept as written.
    EXPECT_EQ(field(TILLCORE_INFO_JOURNAL_INFO, 1), std::to_string(text.size()));
    ASSERT_EQ(sellAndBegin(), 0) << "the next receipt works";
    EXPECT_EQ(pay(5), 0);
    EXPECT_EQ(field(2, 1), "2");
    EXPECT_EQ(count(journal(chain), "RECEIPT 1\n"), 2u)
        << "the number of the cancelled receipt is used again";
}

// "400 after-commit" lets the receipt's end be carried out and then keeps the power off for 400
// ms. Every call in that window answers N and does nothing. "power-off" is the name the cut shows
// under in the fault list.
TEST_F(FaultTriggerTest, PowerCutAfterCommitAndTheTimeThePowerStaysOff) {
    ASSERT_EQ(sellAndBegin(), 0);
    ASSERT_EQ(
        TillcoreModuleArmFault("power-cut", "400 after-commit", 0, "EndFiscalReceiptCurrEx", 1, 0, 1, 0), 0);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(pay(5), kNoAnswer);
    EXPECT_EQ(SetDepartName(2, "Garden"), kNoAnswer) << "no power: no answer";
    char buf[256] = "stale";
    EXPECT_EQ(GetFiscalInfo(TILLCORE_INFO_DEPARTMENT_BASE + 2, buf), kNoAnswer);
    EXPECT_STREQ(buf, "");
    char list[256];
    ASSERT_EQ(TillcoreModuleFaults(list, sizeof list), 0) << "the panel and the tool still read the module";
    EXPECT_EQ(fields(list).at(0), "power-off");
    // Waits until 450 ms after the start, measured from before pay, which is 50 ms beyond the time
    // the power stays off.
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(450))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(field(2, 1), "2") << "the receipt was ended before the power went";
    EXPECT_EQ(field(312, 2), "Household") << "the call while the power was off did nothing";
    EXPECT_EQ(faults(), "") << "the power is back";
    // A cut of 60000 ms outlasts the test, so the power comes back only when "power-off" is
    // cleared.
    ASSERT_EQ(TillcoreModuleArmFault("power-cut", "60000", 1, nullptr, 0, 0, 1, 0), 0);
    EXPECT_EQ(SetDepartName(2, "Garden"), kNoAnswer);
    EXPECT_EQ(SetDepartName(2, "Garden"), kNoAnswer);
    ASSERT_EQ(TillcoreModuleClearFault("power-off"), 0) << "clearing it brings the power back";
    EXPECT_EQ(SetDepartName(2, "Garden"), 0);
}

TEST_F(FaultTriggerTest, LatencyWithJitterAndALatencyAtOneCall) {
    using clock = std::chrono::steady_clock;
    auto timed = [](const std::string& call) {
        auto start = clock::now();
        EXPECT_EQ(callsByName().at(call)(), 0);
        return std::chrono::duration_cast<std::chrono::milliseconds>(clock::now() - start).count();
    };
    // "40:60": every call takes at least 40 ms, and over eight calls the delays must not all be
    // equal.
    ASSERT_EQ(TillcoreModuleSetFault("latency", "40:60"), 0);
    long long shortest = 1000, longest = 0;
    for (int i = 0; i < 8; ++i) {
        long long ms = timed("info");
        shortest = std::min(shortest, ms);
        longest = std::max(longest, ms);
    }
    EXPECT_GE(shortest, 40);
    EXPECT_GT(longest, shortest) << "the delays vary";
    ASSERT_EQ(TillcoreModuleClearFault("latency"), 0);
    // Armed at call 2, the 150 ms delay holds only the second call; the first and third return
    // sooner.
    ASSERT_EQ(TillcoreModuleArmFault("latency", "150", 2, nullptr, 0, 0, 1, 0), 0);
    EXPECT_LT(timed("info"), 150);
    EXPECT_GE(timed("info"), 150) << "the second call";
    EXPECT_LT(timed("info"), 150);
}

TEST_F(FaultTriggerTest, TheCallLogNamesTheFaultThatFired) {
    ASSERT_EQ(TillcoreModuleArmFault("no-reply", nullptr, 2, nullptr, 0, 0, 1, 0), 0);
    // "once" lets the fail fault fire on the one SetVAT call and then go.
    ASSERT_EQ(TillcoreModuleSetFault("fail", "SetVAT 23 once"), 0);
    EXPECT_EQ(callsByName().at("info")(), 0);
    EXPECT_EQ(callsByName().at("info")(), kNoAnswer);
    EXPECT_EQ(callsByName().at("vat")(), 23);
    char buf[1 << 16];
    ASSERT_EQ(TillcoreModuleCalls(0, buf, sizeof buf), 0);
    auto f = fields(buf);
    // Three calls make 27 fields, nine per entry, with entries starting at 0, 9 and 18. Offset 4
    // of an entry names the function, 6 holds its answer, and 8 the fault that fired, which is
    // empty when none did.
    ASSERT_EQ(f.size(), 27u);
    EXPECT_EQ(f[4] + "|" + f[6] + "|" + f[8], "GetFiscalInfo|0|");
    EXPECT_EQ(f[13] + "|" + f[15] + "|" + f[17], "GetFiscalInfo|300|no-reply");
    EXPECT_EQ(f[22] + "|" + f[24] + "|" + f[26], "SetVAT|23|fail");
}

TEST_F(FaultTriggerTest, AFaultTableOfAnOlderVersionTakesArmedFaults) {
    // Touches the module before opening its database directly.
    info(TILLCORE_INFO_JOURNAL_INFO);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    // A fault table with only a name and a value, holding one paper-out row, is written straight
    // into the module's database.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE fault(name TEXT PRIMARY KEY, value TEXT NOT NULL);"
                           "INSERT INTO fault VALUES('paper-out', '')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    EXPECT_EQ(BeginFiscalReceipt(), TILLCORE_PAPER_OUT);
    ASSERT_EQ(TillcoreModuleArmFault("no-reply", nullptr, 2, nullptr, 0, 0, 1, 0), 0);
    // Faults from both forms are listed together, each with an empty value.
    EXPECT_EQ(faults(), "no-reply||paper-out||");
    EXPECT_EQ(callsByName().at("info")(), 0);
    // "info" was call 1, so the no-reply fault fires on this call 2. The next BeginFiscalReceipt
    // meets the standing paper-out from the old table.
    EXPECT_EQ(BeginFiscalReceipt(), kNoAnswer);
    EXPECT_EQ(BeginFiscalReceipt(), TILLCORE_PAPER_OUT);
}

TEST_F(FaultTriggerTest, TotalsCountWhatTheFiscalMemoryHolds) {
    auto totals = [] {
        char buf[256];
        EXPECT_EQ(TillcoreModuleTotals(buf, sizeof buf), 0);
        std::string out;
        for (const std::string& f : fields(buf))
            out += f + "|";
        // Drops the last field. Searching back from size-2 skips the trailing "|", so
        // "…|READY|123|" becomes "…|READY|".
        return out.substr(0, out.rfind('|', out.size() - 2) + 1); // without the journal's length
    };
    EXPECT_EQ(totals(), "0|0.00|0.00|0|0|READY|");
    ASSERT_EQ(sellAndBegin(), 0);
    EXPECT_EQ(totals(), "0|0.00|0.00|0|0|FISCAL RECEIPT|");
    ASSERT_EQ(pay(5), 0);
    // Allows the return receipt that follows; the goods return of 1.20 is made within it.
    ASSERT_EQ(AllowGoodsReturn("QF00012345"), 0);
    ASSERT_EQ(sellAndBegin(), 0);
    ASSERT_EQ(GoodsReturnCurrEx(1.20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), 0);
    ASSERT_EQ(BeginNonFiscalReceipt(), 0);
    ASSERT_EQ(EndNonFiscalReceipt(), 0);
    ASSERT_EQ(BeginNonFiscalReceipt(), 0);
    // The receipts and amounts count the sale and the return. The fourth field counts the one
    // ended non-fiscal document, not the one still open.
    EXPECT_EQ(totals(), "2|1.20|1.20|1|0|NONFISCAL DOCUMENT|") << "the open one is not ended";
    ASSERT_EQ(ResetFiscal(), 0);
    ASSERT_EQ(PrintZReport(), 0);
    // Across ResetFiscal and PrintZReport only the fifth field changes, from 0 to 1, and the state
    // goes back to READY.
    EXPECT_EQ(totals(), "2|1.20|1.20|1|1|READY|") << "a Z report keeps them";
}
