/* till_steps.c - a till program for the sweep's tests, its steps named on the command line:
 *   begin item end            a fiscal receipt: open, one item (1.20), pay 5.00 in cash
 *   nfbegin nfline nfend      a non-fiscal document
 *   retry-nf                  a non-fiscal document, begun and ended again when ending it fails
 *   ignore                    from here on, a failed step does not stop the program (it exits 0)
 *   hang                      when a step of the rest answers "no answer", sleeps for a minute
 *   damage                    when a step of the rest answers "no answer", lets go of the module
 *                             and leaves its file cut short of a whole page (the module fails its
 *                             checks)
 * Stops at the first failed step with exit status 1, unless `ignore` was given. */
#include <tillcore.h>
#include <tillcore_module.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int hang = 0, damage = 0;

static int step(const char* name) {
    if (strcmp(name, "begin") == 0)
        return BeginFiscalReceipt();
    if (strcmp(name, "item") == 0)
        return PrintRecItemDepart("Bread", 1, 1.20, 0, "", 0);
    if (strcmp(name, "end") == 0)
        return EndFiscalReceiptCurrEx(5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    if (strcmp(name, "nfbegin") == 0)
        return BeginNonFiscalReceipt();
    if (strcmp(name, "nfline") == 0)
        return PrintNonFiscalLine("Hello", 0x41);
    if (strcmp(name, "nfend") == 0)
        return EndNonFiscalReceipt();
    if (strcmp(name, "retry-nf") == 0) {
        int rc = BeginNonFiscalReceipt();
        if (rc == 0 && EndNonFiscalReceipt() != 0) {
            ResetFiscal();
            rc = BeginNonFiscalReceipt();
            rc = rc ? rc : EndNonFiscalReceipt();
        }
        return rc;
    }
    fprintf(stderr, "till_steps: no step '%s'\n", name);
    exit(2);
}

int main(int argc, char** argv) {
    int ignore = 0;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "ignore") == 0 || strcmp(argv[i], "hang") == 0 ||
            strcmp(argv[i], "damage") == 0) {
            ignore |= argv[i][0] == 'i';
            hang |= argv[i][0] == 'h';
            damage |= argv[i][0] == 'd';
            continue;
        }
        int rc = step(argv[i]);
        if (rc == TILLCORE_NO_ANSWER && hang)
            sleep(60);
        if (rc == TILLCORE_NO_ANSWER && damage) {
            char path[4096];
            TillcoreModulePath(path, (int)sizeof path);
            TillcoreModuleReopen();
            FILE* f = fopen(path, "ab");
            fputs("cut", f);
            fclose(f);
            return 0;
        }
        if (rc != 0 && !ignore) {
            fprintf(stderr, "till_steps: %s answered %d\n", argv[i], rc);
            return 1;
        }
    }
    return 0;
}
