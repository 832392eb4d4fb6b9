/* tillcore_module.h - functions of the module emulator beyond the device library's 82: what a
 * real module cannot be asked through its interface (its faults, its clock set freely, its
 * fiscal records as data, a fresh start). tillmate-module uses them; an integrator's test bench
 * may too. Only the emulator's libtillcore.so.1 exports them.
 *
 * Every function returns a result code of the emulator (0 success; emulator/README.md) and works
 * on the module memory that the device functions use, also while other processes have it open.
 * Answers are zero-terminated texts of fields each ended by FS (0x1C), written into room bytes;
 * 163 when they do not fit (nothing written then).
 */
#ifndef TILLCORE_MODULE_H
#define TILLCORE_MODULE_H

#ifdef __cplusplus
extern "C" {
#endif

#define TILLCORE_MODULE_EXPORT __attribute__((visibility("default")))

/* The module memory file this process uses (TILLCORE_DB, else the default path); creates
 * nothing. 200 when there is none (no HOME). */
TILLCORE_MODULE_EXPORT int TillcoreModulePath(char* answer, int room);

/* This process only inspects the module from now on: faults neither fail, delay nor refuse its
 * calls (the answers of codes 9, 307 and 914 still show them), its calls stay out of the module's
 * call log, and it never makes a module: a missing or empty file answers 200. */
TILLCORE_MODULE_EXPORT void TillcoreModuleObserveOnly(void);

/* Sets a fault: name as listed in emulator/README.md, value its argument (NULL or "" when it takes
 * none): "latency" takes milliseconds 1..60000, "fail" takes "FUNCTION CODE" or
 * "FUNCTION CODE once". 2 for an unknown name or function, 3 for a bad value. */
TILLCORE_MODULE_EXPORT int TillcoreModuleSetFault(const char* name, const char* value);

/* Clears one fault ("fail FUNCTION" clears one function's failure, "fail" all of them), or every
 * fault when name is NULL or empty. Clearing a fault that is not set is not an error. */
TILLCORE_MODULE_EXPORT int TillcoreModuleClearFault(const char* name);

/* The faults in force, two fields each: name ("fail FUNCTION" for a failure) and value. */
TILLCORE_MODULE_EXPORT int TillcoreModuleFaults(char* answer, int room);

/* Moves the module clock to yyyymmdd hhmm (any order of dates; a document may be open), or back
 * to the host clock when both are NULL. 5 for a malformed date or time. */
TILLCORE_MODULE_EXPORT int TillcoreModuleSetClock(const char* yyyymmdd, const char* hhmm);

/* The fiscal (Z) records, three fields each: number, date yyyymmdd, and the record's figures as
 * "key=value" lines. */
TILLCORE_MODULE_EXPORT int TillcoreModuleRecords(char* answer, int room);

/* Copies the module memory to backupPath (which must not exist; 3 if it does, 202 if the copy
 * fails), then makes the module a fresh one: fiscal records, journal and faults are gone. Both
 * happen in one transaction: no other process's call comes between them. */
TILLCORE_MODULE_EXPORT int TillcoreModuleReset(const char* backupPath);

/* The module as a till shows it, read at once: mode (TRAINING or FISCAL); document (READY,
 * FISCAL RECEIPT or NONFISCAL DOCUMENT); total of the open receipt; module date yyyymmdd; module
 * time hhmmss; customer display line 1; line 2; drawer (1 open, 0 closed); journal length in
 * bytes; journal CRC-32 (8 hex digits); printer line width; number of the next receipt. */
TILLCORE_MODULE_EXPORT int TillcoreModuleState(char* answer, int room);

/* The journal (the paper roll) in its rows, one per printout, from the row holding byte `from`:
 * four fields each: the row's offset; its flags (1: no document was open once it was printed,
 * the document ends there; 2: printed in training; -1 not known, a row older than the flags);
 * the journal's CRC-32 up to the row's end (8 hex digits); the text (lines ended by LF). As
 * many whole rows as fit in room, up to the journal's end (163 when not even one fits); from
 * equal to the journal's length answers nothing; 2 when from lies outside the journal. */
TILLCORE_MODULE_EXPORT int TillcoreModuleJournalRows(long long from, char* answer, int room);
#define TILLCORE_JOURNAL_ENDS_DOCUMENT 1 /* no document was open once the row was printed */
#define TILLCORE_JOURNAL_TRAINING 2      /* printed while the module was in training */

/* Closes the cash drawer that OpenCashDrawer opened, as pushing it shut. */
TILLCORE_MODULE_EXPORT int TillcoreModuleCloseDrawer(void);

/* Lets go of the module memory file: the next call opens the file at the module's path again
 * (after it was replaced or removed). */
TILLCORE_MODULE_EXPORT void TillcoreModuleReopen(void);

/* The recent device calls of every process on this module file (its call log, the file beside it
 * named as it with "-calls" appended; the last 1024 calls), those numbered above `after`, oldest
 * first: nine fields each: number; local time yyyy-mm-dd hh:mm:ss.mmm; process id; program
 * name; function; arguments (texts quoted and cut at 64 bytes, answer buffers shown as out);
 * result; duration in microseconds; the fault that fired on the call (empty when none). A control
 * byte in a text is written \xNN (and a program name's backslash \\): no text holds an FS. Calls
 * whose slot in the file makes no sense are left out. As many whole calls
 * as fit in room (163 when not even one fits). Nothing when no process has called on this module yet; 200 for
 * a module of one process
 * (":memory:") or when there is no module path. */
TILLCORE_MODULE_EXPORT int TillcoreModuleCalls(unsigned long long after, char* answer, int room);

/* The call log's state, nine fields: "none" (no process has called on this module yet), "sound", or
 * "damaged" (the file beside the module is not a call log: the next call of a program makes a fresh
 * one); what is wrong with it when damaged (else empty); the newest call's number; when the log was
 * made (local time yyyy-mm-dd hh:mm:ss.mmm); how many times a fresh log took the place of a damaged
 * one; when that last happened and what had happened to the log ("cut to 0 bytes"), both empty when
 * never; how many slots of the ring do not hold the call they should (they are left out of
 * TillcoreModuleCalls' answers); the log's file. 200 for a module of one process (":memory:") or when
 * there is no module path. */
TILLCORE_MODULE_EXPORT int TillcoreModuleCallLog(char* answer, int room);

/* The meaning of a result code as emulator/README.md lists it ("payment short of the total");
 * 2 for a code the module never answers. */
TILLCORE_MODULE_EXPORT int TillcoreModuleResultText(int code, char* answer, int room);

#ifdef __cplusplus
}
#endif

#endif /* TILLCORE_MODULE_H */
