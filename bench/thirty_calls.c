/* thirty_calls.c - the till program that sweep_bench sweeps: one receipt of 28 items, paid in cash:
 * 30 device calls. Exits 1 at the first call that fails. */
#include <tillcore.h>

int main(void) {
    if (BeginFiscalReceipt() != TILLCORE_OK)
        return 1;
    for (int i = 0; i < 28; ++i)
        if (PrintRecItemDepart("Bread", 1, 1.20, 0, "", 0) != TILLCORE_OK)
            return 1;
    return EndFiscalReceiptCurrEx(40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0) == TILLCORE_OK ? 0 : 1;
}
