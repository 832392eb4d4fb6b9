/* A test of a till program, run against the emulated module: it breaks the module on purpose
 * (tillcore_module.h) and checks what the till program left on it.
 *
 * Run it on a fresh module:   TILLCORE_DB=:memory: ./fault_test
 *
 * The till program under test is till_sell() below: it sells one item and takes the payment. The
 * cases: the printer runs out of paper at the payment, and the till must leave the receipt open
 * with its total so that the payment can be taken again once paper is in (not sell the item a
 * second time); and the drawer cannot give change once, which the till reports. */
#include <tillcore.h>
#include <tillcore_module.h>

#include <stdio.h>
#include <string.h>

/* ---- the till program under test ---------------------------------------------------------- */

/* Takes the payment of the open receipt in cash. */
static int till_pay(double cash) {
    return EndFiscalReceiptCurrEx(cash, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

/* Sells an item: opens a receipt when none is open, sells, pays cash. The module's code of the
 * first refusal, TILLCORE_OK when the receipt is paid. */
static int till_sell(const char* name, double quantity, double price, double cash) {
    char state[TILLCORE_ANSWER_SIZE];
    int rc = GetFiscalInfo(TILLCORE_INFO_STATE, state);
    if (rc != TILLCORE_OK)
        return rc;
    if (!strstr(state, "FISCAL RECEIPT") && (rc = BeginFiscalReceipt()) != TILLCORE_OK)
        return rc;
    if ((rc = PrintRecItemDepart(name, quantity, price, 0, "pcs", 0)) != TILLCORE_OK)
        return rc;
    return till_pay(cash);
}

/* ---- the test ------------------------------------------------------------------------------ */

static int checks, failures;

#define CHECK(condition)                                                                                     \
    do {                                                                                                     \
        ++checks;                                                                                            \
        if (!(condition)) {                                                                                  \
            ++failures;                                                                                      \
            fprintf(stderr, "fault_test.c:%d: failed: %s\n", __LINE__, #condition);                          \
        }                                                                                                    \
    } while (0)

/* Field n (from 1) of the module's state (TillcoreModuleState): 1 mode, 2 document, 3 total of
 * the open receipt, ..., 8 drawer, ..., 12 next receipt number. */
static const char* state_field(int n) {
    static char state[TILLCORE_ANSWER_SIZE], out[64];
    out[0] = '\0';
    if (TillcoreModuleState(state, sizeof state) != TILLCORE_OK)
        return "(no state)";
    const char* start = state;
    for (int i = 1; i < n && start; ++i)
        start = (start = strchr(start, TILLCORE_FS)) ? start + 1 : NULL;
    const char* end = start ? strchr(start, TILLCORE_FS) : NULL;
    if (start && end && (size_t)(end - start) < sizeof out) {
        memcpy(out, start, (size_t)(end - start));
        out[end - start] = '\0';
    }
    return out;
}

/* How many times the journal holds text, from offset 0 (the module's paper roll). */
static int journal_count(const char* text) {
    static char journal[1 << 16];
    int count = 0;
    if (GetFiscalInfo2Ex(TILLCORE_INFO_JOURNAL, 0, journal, sizeof journal) != TILLCORE_OK)
        return -1;
    for (const char* p = journal; (p = strstr(p, text)) != NULL; p += strlen(text))
        ++count;
    return count;
}

static void paper_runs_out_at_the_payment(void) {
    /* The printer runs out of paper after the item is printed. */
    CHECK(BeginFiscalReceipt() == TILLCORE_OK);
    CHECK(PrintRecItemDepart("Coffee beans 1 kg", 2, 7.35, 0, "pcs", 0) == TILLCORE_OK);
    CHECK(TillcoreModuleSetFault("paper-out", NULL) == TILLCORE_OK);
    CHECK(till_pay(20) == TILLCORE_PAPER_OUT);
    /* The receipt is still open with its total, and nothing of the refused payment is printed. */
    CHECK(strcmp(state_field(2), "FISCAL RECEIPT") == 0);
    CHECK(strcmp(state_field(3), "14.70") == 0);
    CHECK(journal_count("TOTAL") == 0);
    /* Paper is in again: the payment, not the sale, is repeated. */
    CHECK(TillcoreModuleClearFault("paper-out") == TILLCORE_OK);
    CHECK(till_pay(20) == TILLCORE_OK);
    CHECK(strcmp(state_field(2), "READY") == 0);
    CHECK(strcmp(state_field(12), "2") == 0);
    CHECK(journal_count("Coffee beans 1 kg") == 1);
    CHECK(journal_count("CHANGE") == 1);
}

static void the_drawer_cannot_give_change_once(void) {
    /* The module answers 17 (not enough cash for the change) to the next payment only. */
    CHECK(TillcoreModuleSetFault("fail", "EndFiscalReceiptCurrEx 17 once") == TILLCORE_OK);
    CHECK(till_sell("Bread", 1, 1.89, 5) == TILLCORE_DRAWER_SHORT);
    CHECK(strcmp(state_field(2), "FISCAL RECEIPT") == 0);
    CHECK(strcmp(state_field(3), "1.89") == 0);
    /* The fault was used up: the next payment goes through. */
    char faults[TILLCORE_ANSWER_SIZE];
    CHECK(TillcoreModuleFaults(faults, sizeof faults) == TILLCORE_OK && faults[0] == '\0');
    CHECK(till_pay(5) == TILLCORE_OK);
    CHECK(strcmp(state_field(12), "3") == 0);
}

int main(void) {
    paper_runs_out_at_the_payment();
    the_drawer_cannot_give_change_once();
    if (failures) {
        fprintf(stderr, "fault_test: %d of %d checks failed\n", failures, checks);
        return 1;
    }
    printf("fault_test: all %d checks passed\n", checks);
    return 0;
}
