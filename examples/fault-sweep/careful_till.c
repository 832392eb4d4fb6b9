/* careful_till.c - a till program that does not trust a failed answer: before it sells it reads the
 * module's next receipt number, and when a call fails it reads it again. Only when the number has
 * not moved did the receipt not happen: then it cancels what may be open and sells it again. When
 * the number has moved the receipt is in the fiscal memory, whatever the answer said.
 *
 * `tillmate-module sweep -- ./careful_till` finds every run ok (see README.md, "Test your till
 * program against faults"); naive_till.c is the program without the check. */
#include <tillcore.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { ATTEMPTS = 3 };

/* The module's next receipt number (information code 2), asked up to ATTEMPTS times: a reading
 * call may go unanswered too. -1 when it never answered. */
static long next_receipt(void) {
    char answer[TILLCORE_ANSWER_SIZE];
    for (int i = 0; i < ATTEMPTS; ++i)
        if (GetFiscalInfo(TILLCORE_INFO_NEXT_RECEIPT, answer) == TILLCORE_OK)
            return strtol(answer, NULL, 10);
    return -1;
}

/* Bread and milk, paid in cash: four device calls. */
static int sell_receipt(void) {
    int rc = BeginFiscalReceipt();
    if (rc == TILLCORE_OK)
        rc = PrintRecItemDepart("Bread", 1, 1.20, 0, "", 0);
    if (rc == TILLCORE_OK)
        rc = PrintRecItemDepart("Milk", 2, 0.89, 0, "", 0);
    if (rc == TILLCORE_OK)
        rc = EndFiscalReceiptCurrEx(5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    return rc;
}

int main(void) {
    long before = next_receipt();
    if (before < 0) {
        fprintf(stderr, "careful_till: the module does not answer\n");
        return 1;
    }
    for (int attempt = 1; attempt <= ATTEMPTS; ++attempt) {
        int rc = sell_receipt();
        if (rc == TILLCORE_OK)
            return 0;
        long now = next_receipt();
        if (now < 0) {
            fprintf(stderr, "careful_till: the module does not answer\n");
            return 1;
        }
        if (now != before) /* the receipt was completed; only its answer was lost */
            return 0;
        fprintf(stderr, "careful_till: the receipt failed (%d); selling it again\n", rc);
        ResetFiscal(); /* cancels a receipt left open (does nothing when none is) */
    }
    return 1;
}
