/* naive_till.c - a till program that trusts the answers: it sells a receipt and, when ending the
 * receipt fails, cancels whatever is open and sells the receipt again.
 *
 * That is wrong when the module did end the receipt and only its answer was lost: the sale is then
 * in the fiscal memory twice. `tillmate-module sweep -- ./naive_till` finds it (see README.md,
 * "Test your till program against faults"); careful_till.c is the corrected program. */
#include <tillcore.h>

#include <stdio.h>

static int report(const char* call, int code) {
    if (code != TILLCORE_OK)
        fprintf(stderr, "naive_till: %s answered %d\n", call, code);
    return code;
}

/* Bread and milk, paid in cash: four device calls. */
static int sell_receipt(void) {
    if (report("BeginFiscalReceipt", BeginFiscalReceipt()) ||
        report("PrintRecItemDepart", PrintRecItemDepart("Bread", 1, 1.20, 0, "", 0)) ||
        report("PrintRecItemDepart", PrintRecItemDepart("Milk", 2, 0.89, 0, "", 0)))
        return 1;
    return report("EndFiscalReceiptCurrEx", EndFiscalReceiptCurrEx(5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)) ? 2
                                                                                                        : 0;
}

int main(void) {
    int rc = sell_receipt();
    if (rc == 2) { /* ending failed: start over */
        ResetFiscal();
        rc = sell_receipt();
    }
    return rc == 0 ? 0 : 1;
}
