/* Sells a receipt on the fiscal module and reads it back from the module's journal.
 *
 * Run it on a fresh emulated module:   TILLCORE_DB=:memory: ./sell_receipt
 *
 * The receipt: 2 x coffee beans at 7.35 in tax group B (index 1) and department 1 (index 0), and
 * a loaf of bread, paid with 20.00 cash; the module gives the change. Then it reads the day's
 * turnover and the next receipt number, reads the whole journal in pieces and checks it against
 * the checksum the module keeps. Exits 1 at the first call the module refuses, naming it. */
#include <tillcore.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int failed(const char* call, int code) {
    if (code != TILLCORE_OK)
        fprintf(stderr, "%s: error %d\n", call, code);
    return code != TILLCORE_OK;
}

/* Field n (from 1) of an answer, copied into out; fields end with TILLCORE_FS. */
static const char* field(const char* answer, int n, char* out, size_t size) {
    const char* start = answer;
    for (int i = 1; i < n && start; ++i) {
        start = strchr(start, TILLCORE_FS);
        start = start ? start + 1 : NULL;
    }
    size_t len = 0;
    if (start) {
        const char* end = strchr(start, TILLCORE_FS);
        len = end ? (size_t)(end - start) : strlen(start);
    }
    if (len >= size)
        len = size - 1;
    memcpy(out, start ? start : "", len);
    out[len] = '\0';
    return out;
}

/* The whole journal: pieces of code 911 from position 0 until TILLCORE_END_OF_JOURNAL, the room
 * doubled whenever the next line does not fit. Returns a malloc'd text, NULL on a refusal. */
static char* read_journal(void) {
    size_t capacity = 4096, length = 0;
    char* text = malloc(capacity);
    while (text) {
        int rc =
            GetFiscalInfo2Ex(TILLCORE_INFO_JOURNAL, (int)length, text + length, (int)(capacity - length));
        if (rc == TILLCORE_END_OF_JOURNAL)
            return text;
        if (rc == TILLCORE_ROOM_TOO_SMALL) {
            char* bigger = realloc(text, capacity * 2);
            if (!bigger)
                break;
            text = bigger;
            capacity *= 2;
            continue;
        }
        if (failed("GetFiscalInfo2Ex(journal)", rc))
            break;
        length += strlen(text + length);
    }
    free(text);
    return NULL;
}

int main(void) {
    char answer[TILLCORE_ANSWER_SIZE], value[64];

    if (failed("BeginFiscalReceipt", BeginFiscalReceipt()) ||
        failed("PrintRecItemDepart", PrintRecItemDepart("Coffee beans 1 kg", 2, 7.35, 1, "pcs", 0)) ||
        failed("PrintRecItemDepart", PrintRecItemDepart("Bread", 1, 1.89, 1, "pcs", 0)))
        return 1;
    if (failed("GetFiscalInfo(receipt total)", GetFiscalInfo(TILLCORE_INFO_RECEIPT_TOTAL, answer)))
        return 1;
    printf("receipt total %s\n", field(answer, 1, value, sizeof value));
    /* cash 1, credits 1 to 8, cash 2 to 4 */
    if (failed("EndFiscalReceiptCurrEx", EndFiscalReceiptCurrEx(20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)))
        return 1;

    if (failed("GetFiscalInfo(day turnover)", GetFiscalInfo(TILLCORE_INFO_DAY_TURNOVER, answer)))
        return 1;
    printf("day turnover %s\n", field(answer, 1, value, sizeof value));
    if (failed("GetFiscalInfo(next receipt)", GetFiscalInfo(TILLCORE_INFO_NEXT_RECEIPT, answer)))
        return 1;
    printf("next receipt %s\n", field(answer, 1, value, sizeof value));

    char info[TILLCORE_JOURNAL_INFO_SIZE], crc[16];
    if (failed("GetFiscalInfo(journal info)", GetFiscalInfo(TILLCORE_INFO_JOURNAL_INFO, info)))
        return 1;
    char* journal = read_journal();
    if (!journal)
        return 1;
    printf("journal (%zu bytes):\n%s", strlen(journal), journal);
    char computed[16];
    snprintf(computed, sizeof computed, "%08X", LoadJournalCrc(0, journal, (int)strlen(journal)));
    field(info, 2, crc, sizeof crc);
    free(journal);
    if (strcmp(computed, crc) != 0) {
        fprintf(stderr, "journal checksum %s, the module says %s\n", computed, crc);
        return 1;
    }
    printf("journal checksum %s agrees with the module's\n", computed);
    return 0;
}
