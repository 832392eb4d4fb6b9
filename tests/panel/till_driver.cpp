// till_driver - a till program on the emulated module, for the panel's tests: each argument is
// one action done through the C interface, in order, in this process of its own.
//   till_driver DB ACTION...
// Actions: sale:NAME:PRICE (a whole receipt, paid exactly), open:NAME:PRICE (a receipt left open
// with one item), text:LINE (a non-fiscal document of one line), display:LINE1:LINE2, drawer,
// x (an X report), pay:AMOUNT (pays the open receipt in cash), cancel (cancels the open document),
// short (a receipt paid short, then cancelled), reset:BACKUP (a fresh module), sales:N (N receipts
// of one item, as fast as they go), sell-for:MS (such receipts for MS milliseconds), name:NAME (the
// process's name from now on, as ps shows it; before the first call, which reads it).
// Prints each action's result code on a line; exits with the first nonzero one.
#include <sys/prctl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tillcore.h"
#include "tillcore_module.h"

namespace {

std::vector<std::string> Parts(const std::string& action) {
    std::vector<std::string> out(1);
    for (char c : action)
        if (c == ':')
            out.emplace_back();
        else
            out.back() += c;
    return out;
}

int Pay(double cash) {
    return EndFiscalReceiptCurrEx(cash, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

int Run(const std::vector<std::string>& a) {
    const std::string& verb = a[0];
    auto arg = [&](size_t i) { return i < a.size() ? a[i] : std::string(); };
    if (verb == "sale" || verb == "open") {
        int rc = BeginFiscalReceipt();
        rc = rc ? rc : PrintRecItemDepart(arg(1).c_str(), 1, std::atof(arg(2).c_str()), 0, "", 0);
        return rc || verb == "open" ? rc : Pay(std::atof(arg(2).c_str()));
    }
    if (verb == "text") {
        int rc = BeginNonFiscalReceipt();
        rc = rc ? rc : PrintNonFiscalLine(arg(1).c_str(), 0x41);
        return rc ? rc : EndNonFiscalReceipt();
    }
    if (verb == "display")
        return CustomerDisplay(0, arg(1).c_str(), arg(2).c_str());
    if (verb == "drawer")
        return OpenCashDrawer();
    if (verb == "x")
        return PrintXReport();
    if (verb == "pay")
        return Pay(std::atof(arg(1).c_str()));
    if (verb == "cancel")
        return ResetFiscal();
    if (verb == "short") {
        int rc = BeginFiscalReceipt();
        rc = rc ? rc : PrintRecItemDepart("Cheese", 1, 5, 0, "", 0);
        int paid = rc ? rc : Pay(1);
        ResetFiscal();
        return paid;
    }
    if (verb == "reset")
        return TillcoreModuleReset(arg(1).c_str());
    if (verb == "sales" || verb == "sell-for") {
        using Clock = std::chrono::steady_clock;
        auto end = Clock::now() + std::chrono::milliseconds(std::atol(arg(1).c_str()));
        for (long n = 0; verb == "sales" ? n < std::atol(arg(1).c_str()) : Clock::now() < end; ++n) {
            int rc = BeginFiscalReceipt();
            rc = rc ? rc : PrintRecItemDepart("Tea", 1, 1.10, 0, "", 0);
            rc = rc ? rc : Pay(1.10);
            if (rc)
                return rc;
        }
        return 0;
    }
    if (verb == "name")
        return prctl(PR_SET_NAME, arg(1).c_str(), 0, 0, 0) == 0 ? 0 : 98;
    std::fprintf(stderr, "till_driver: unknown action '%s'\n", verb.c_str());
    return 99;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    setenv("TILLCORE_DB", argv[1], 1);
    int first = 0;
    for (int i = 2; i < argc; ++i) {
        int rc = Run(Parts(argv[i]));
        std::printf("%d\n", rc);
        if (rc && !first)
            first = rc;
    }
    return first;
}
