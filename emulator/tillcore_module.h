/* tillcore_module.h - functions of the module emulator beyond the device library's 82: what a
 * real module cannot be asked through its interface (its faults, its clock set freely, its
 * fiscal records as data, a fresh start, what a panel beside the till shows). tillmate-module and
 * tillmate-panel use them; an integrator's test suite may too, to break the module on purpose and
 * check what a till program left on it. Only the emulator's libtillcore.so.1 exports them: a
 * program that must also run on another build of the library looks them up with dlsym.
 *
 * Every function works on the module memory that the device functions use (TILLCORE_DB, else the
 * default path; tillcore(3)), also while other processes have it open, and returns a result code
 * of enum tillcore_result (tillcore.h), TILLCORE_OK (0) on success; the module memory's codes
 * (TILLCORE_MEMORY_CANNOT_OPEN, TILLCORE_MEMORY_DAMAGED, ...) apply as to the device functions.
 * Answers are zero-terminated texts of fields each ended by TILLCORE_FS (0x1C), written into
 * `room` bytes; TILLCORE_ROOM_TOO_SMALL when they do not fit (nothing written then), so a caller
 * grows its buffer and asks again. Faults set here never refuse these functions.
 *
 * Each function is documented in the form of tillcore.h, from which the man pages are made
 * (tillcore_module(3), and a page per function).
 */
#ifndef TILLCORE_MODULE_H
#define TILLCORE_MODULE_H

#ifdef __cplusplus
extern "C" {
#endif

#define TILLCORE_MODULE_EXPORT __attribute__((visibility("default")))

/** TillcoreModulePath - names the module memory file this process uses
 *
 * TILLCORE_DB when set, else $XDG_DATA_HOME/tillmate/module.sqlite, else
 * ~/.local/share/tillmate/module.sqlite. Creates nothing and opens nothing.
 *
 * @param answer  the buffer for the path (no field separator).
 * @param room  its size in bytes.
 * @local
 * @retval TILLCORE_NULL_POINTER  answer is NULL.
 * @retval TILLCORE_MEMORY_CANNOT_OPEN  there is no path (none of the variables, and no HOME).
 * @retval TILLCORE_ROOM_TOO_SMALL  the path and its zero do not fit in room.
 */
TILLCORE_MODULE_EXPORT int TillcoreModulePath(char* answer, int room);

/** TillcoreModuleObserveOnly - makes this process one that only inspects the module
 *
 * From now on faults neither fail, delay nor refuse this process's calls (the answers of codes
 * TILLCORE_INFO_STATE, TILLCORE_INFO_PRINTER_STATUS and TILLCORE_INFO_CARD_SPACE still show them), its calls
 * stay out of the module's call log, and it never makes a module: a missing or empty file answers
 * TILLCORE_MEMORY_CANNOT_OPEN. For tools beside a till (tillmate-module, tillmate-panel); it cannot be
 * undone.
 *
 * @return nothing.
 */
TILLCORE_MODULE_EXPORT void TillcoreModuleObserveOnly(void);

/** TillcoreModuleSetFault - sets a fault that stands from now on for every process on the module
 *
 * The faults and what each refuses and answers are listed in tillcore-codes(7) and
 * tillmate-module(1): paper-out, cover-open, printer-offline, card-full, card-missing,
 * fiscal-memory-full, hardware-error, shift-expired, lost-reply and no-reply take no value;
 * latency takes milliseconds and a jitter; power-cut the time the power stays off; fail makes one
 * device function answer a code of your choice. Setting a fault again replaces it (and its
 * trigger). Faults never change the module's own state; lost-reply, no-reply and power-cut make
 * calls answer TILLCORE_NO_ANSWER. TillcoreModuleArmFault sets a fault for chosen calls.
 *
 * @param name  the fault's name, as above.
 * @param value  NULL or "" for a fault without a value; for latency "MS" or "MS:JITTER" (MS 1 to
 *     60000, JITTER 0 to 60000: a random extra delay of up to JITTER ms per call); for power-cut
 *     "[MS] [after-commit]" (MS 0 to 60000, the time the power stays off; after-commit: the call
 *     the power goes at is carried out first); for fail "FUNCTION CODE" or "FUNCTION CODE once",
 *     CODE 1 to 99999 (once: only the next call of FUNCTION).
 * @retval TILLCORE_NULL_POINTER  name is NULL.
 * @retval TILLCORE_OUT_OF_RANGE  an unknown fault, or fail naming a function that is not one of
 *     the 82 (or LoadJournalCrc, which never asks the module).
 * @retval TILLCORE_BAD_VALUE  a value where none is taken, or a value out of its form or range.
 * @retval TILLCORE_MEMORY_WRITE_FAILED  the fault could not be written.
 * @retval TILLCORE_MEMORY_READ_ONLY  the module memory cannot be written.
 */
TILLCORE_MODULE_EXPORT int TillcoreModuleSetFault(const char* name, const char* value);

/** TillcoreModuleCheckFault - checks a fault's name and value without setting it
 *
 * Checks as TillcoreModuleSetFault does, without opening the module: a tool can refuse a bad
 * fault before it touches anything.
 *
 * @param name  the fault's name.
 * @param value  its value, as for TillcoreModuleSetFault.
 * @local
 * @retval TILLCORE_NULL_POINTER  name is NULL.
 * @retval TILLCORE_OUT_OF_RANGE  an unknown fault or function.
 * @retval TILLCORE_BAD_VALUE  a value where none is taken, or a value out of its form or range.
 */
TILLCORE_MODULE_EXPORT int TillcoreModuleCheckFault(const char* name, const char* value);

/** TillcoreModuleArmFault - sets a fault that fires at chosen device calls
 *
 * Device calls are the calls of the 82 functions but LoadJournalCrc by every process on this
 * module (also those refused for their arguments), not those of a process that only observes
 * (TillcoreModuleObserveOnly). With at 0, after NULL, times 0 and probability 1 the fault stands,
 * as TillcoreModuleSetFault sets it. While a fault waits, counts its times or has a chance, every
 * device call writes its count in the module memory (reading calls take the write lock then); a
 * call without an armed fault costs what it did.
 *
 * @param name  the fault's name, as for TillcoreModuleSetFault.
 * @param value  its value, as for TillcoreModuleSetFault.
 * @param at  the fault fires first at the at-th device call from now, 1 to 2147483647; 0: not
 *     counted.
 * @param after  a device function's name: the fault fires first at the afterCount-th call of that
 *     function from now; NULL: any call. Not together with at.
 * @param afterCount  with after: which call of it, 1 to 2147483647.
 * @param times  the number of calls it fires on, then it removes itself, 1 to 2147483647; 0: once
 *     when at or after is given, else for ever.
 * @param probability  0 to 1, the chance that it fires on each call from its first on (1: every
 *     call).
 * @param seed  any number: the same seed fires on the same calls in every run; it also drives a
 *     latency's jitter.
 * @retval TILLCORE_NULL_POINTER  name is NULL.
 * @retval TILLCORE_OUT_OF_RANGE  an unknown fault or function (in the value or in after).
 * @retval TILLCORE_BAD_VALUE  a bad value, at below 0, at together with after, afterCount below 1
 *     with after, times below 0, or probability outside 0 to 1.
 * @retval TILLCORE_MEMORY_WRITE_FAILED  the fault could not be written.
 * @retval TILLCORE_MEMORY_READ_ONLY  the module memory cannot be written.
 */
TILLCORE_MODULE_EXPORT int TillcoreModuleArmFault(const char* name, const char* value, int at,
                                                  const char* after, int afterCount, int times,
                                                  double probability, long long seed);

/** TillcoreModuleClearFault - clears one fault, or all of them
 *
 * Clearing a fault that is not set is not an error; clearing leaves the module memory exactly as
 * before the fault was set.
 *
 * @param name  a fault's name; "fail FUNCTION" clears that function's failure, "fail" every
 *     failure; "power-off" brings the power back at once after a power cut; NULL or "" clears
 *     every fault.
 * @retval TILLCORE_OUT_OF_RANGE  an unknown fault or function.
 * @retval TILLCORE_MEMORY_WRITE_FAILED  the change could not be written.
 * @retval TILLCORE_MEMORY_READ_ONLY  the module memory cannot be written.
 */
TILLCORE_MODULE_EXPORT int TillcoreModuleClearFault(const char* name);

/** TillcoreModuleFaults - lists the faults set
 *
 * Two fields per fault, in name order: the name ("fail FUNCTION" for a failing function) and its
 * value (empty for faults without one; "CODE" or "CODE once" for a failure; "MS" or "MS:JITTER"
 * for latency). While a power cut keeps the power off: "power-off" and the milliseconds until it
 * comes back. Empty when no fault is set. A fault armed for later calls is listed too
 * (TillcoreModuleArmedFaults tells what it waits for).
 *
 * @param answer  the answer buffer.
 * @param room  its size in bytes.
 * @reads
 * @retval TILLCORE_NULL_POINTER  answer is NULL.
 * @retval TILLCORE_ROOM_TOO_SMALL  the list does not fit in room.
 */
TILLCORE_MODULE_EXPORT int TillcoreModuleFaults(char* answer, int room);

/** TillcoreModuleArmedFaults - lists the faults set, with their triggers
 *
 * Seven fields per fault: 1 and 2 its name and value (as TillcoreModuleFaults); 3 the call from
 * now at which it fires first (empty when it fires from now on); 4 the function whose calls that
 * counts (empty: any device call); 5 the calls it still fires on (empty: for ever); 6 its
 * probability (empty: every call); 7 its seed (empty when it has neither a probability nor a
 * latency's jitter).
 *
 * @param answer  the answer buffer.
 * @param room  its size in bytes.
 * @reads
 * @retval TILLCORE_NULL_POINTER  answer is NULL.
 * @retval TILLCORE_ROOM_TOO_SMALL  the list does not fit in room.
 */
TILLCORE_MODULE_EXPORT int TillcoreModuleArmedFaults(char* answer, int room);

/** TillcoreModuleSetClock - moves the module's clock freely, or back to the host clock
 *
 * Unlike SetDate and SetTime it also works with a document open and before the last fiscal record
 * (the module then refuses a Z report until its clock passes that date). The clock runs on from
 * the moment set.
 *
 * @param yyyymmdd  the date, "yyyymmdd" (years 2000 to 2099); NULL together with hhmm for the host
 *     clock.
 * @param hhmm  the time, "hhmm"; NULL together with yyyymmdd.
 * @retval TILLCORE_NULL_POINTER  only one of the two is NULL.
 * @retval TILLCORE_BAD_DATE  the date or time is malformed or impossible.
 */
TILLCORE_MODULE_EXPORT int TillcoreModuleSetClock(const char* yyyymmdd, const char* hhmm);

/** TillcoreModuleRecords - reads the fiscal (Z) records as data
 *
 * Three fields per record, oldest first: its number; its date "yyyymmdd"; its figures as
 * "key=value" lines (time, training, the shift's counters and totals in cents, quantities in
 * thousandths, tax rates in hundredths of a percent).
 *
 * @param answer  the answer buffer.
 * @param room  its size in bytes.
 * @reads
 * @retval TILLCORE_NULL_POINTER  answer is NULL.
 * @retval TILLCORE_ROOM_TOO_SMALL  the records do not fit in room.
 */
TILLCORE_MODULE_EXPORT int TillcoreModuleRecords(char* answer, int room);

/** TillcoreModuleReset - copies the module memory to a backup file, then makes the module fresh
 *
 * Both happen in one transaction: no other process's call comes between them. The fresh module
 * has no fiscal records, an empty journal and no faults, as a new module file has.
 *
 * @param backupPath  the backup file to write; it must not exist.
 * @retval TILLCORE_NULL_POINTER  backupPath is NULL.
 * @retval TILLCORE_BAD_VALUE  backupPath is empty or names an existing file.
 * @retval TILLCORE_MEMORY_WRITE_FAILED  the copy or the reset failed; the module is unchanged.
 */
TILLCORE_MODULE_EXPORT int TillcoreModuleReset(const char* backupPath);

/** TillcoreModuleBackup - copies the module memory, as it stands between two calls, into a new file
 *
 * Unlike a copy of the file alone, the copy holds the calls still in the module's write-ahead log
 * (-wal); it works while other processes use the module, and on a module that cannot be written.
 * The copy is then opened and checked as every module memory is checked when opened. Answers two
 * fields: the copy's journal length in bytes and its CRC-32 (8 hexadecimal digits).
 *
 * @param path  the file to write; nothing may be there yet.
 * @param answer  the answer buffer (64 bytes suffice).
 * @param room  its size in bytes.
 * @retval TILLCORE_NULL_POINTER  path or answer is NULL.
 * @retval TILLCORE_BAD_VALUE  path is empty or something is at path already.
 * @retval TILLCORE_MEMORY_WRITE_FAILED  the copy cannot be written or fails its checks; nothing is
 *     left at path then.
 * @retval TILLCORE_ROOM_TOO_SMALL  the answer does not fit in room (the copy is made).
 */
TILLCORE_MODULE_EXPORT int TillcoreModuleBackup(const char* path, char* answer, int room);

/** TillcoreModuleState - reads the module as a till shows it, in one look
 *
 * Thirteen fields: 1 mode, TRAINING or FISCAL; 2 the open document, READY, FISCAL RECEIPT or
 * NONFISCAL DOCUMENT; 3 the open receipt's total (0.00 when none); 4 the module's date
 * "yyyymmdd"; 5 its time "hhmmss"; 6 and 7 the customer display's lines; 8 the drawer, 1 open or 0
 * closed; 9 the journal's length in bytes; 10 its CRC-32 (8 hexadecimal digits); 11 the printer's
 * line width; 12 the number of the next receipt; 13 1 when the module memory cannot be written
 * (read-only: only reading calls answer), else 0.
 *
 * @param answer  the answer buffer (256 bytes always suffice).
 * @param room  its size in bytes.
 * @reads
 * @retval TILLCORE_NULL_POINTER  answer is NULL.
 * @retval TILLCORE_ROOM_TOO_SMALL  the state does not fit in room.
 */
TILLCORE_MODULE_EXPORT int TillcoreModuleState(char* answer, int room);

/** TillcoreModuleTotals - reads the module's fiscal memory in figures
 *
 * To compare two copies of one module (tillmate-module sweep does). Seven fields: 1 fiscal
 * receipts completed (sales and goods returns) since the module was made; 2 their sales total; 3
 * their goods returns total (both with 2 decimals); 4 non-fiscal documents ended (counted since
 * this version of the emulator first ended one on the module); 5 Z reports; 6 the open document
 * (READY, FISCAL RECEIPT or NONFISCAL DOCUMENT); 7 the journal's length in bytes.
 *
 * @param answer  the answer buffer (256 bytes always suffice).
 * @param room  its size in bytes.
 * @reads
 * @retval TILLCORE_NULL_POINTER  answer is NULL.
 * @retval TILLCORE_MEMORY_DAMAGED  the module memory fails its checks.
 * @retval TILLCORE_ROOM_TOO_SMALL  the figures do not fit in room.
 */
TILLCORE_MODULE_EXPORT int TillcoreModuleTotals(char* answer, int room);

/** TillcoreModuleJournalRows - reads the journal (the paper roll) in its rows, one per printout
 *
 * From the row holding byte `from`, four fields per row: its offset; its flags
 * (TILLCORE_JOURNAL_ENDS_DOCUMENT, TILLCORE_JOURNAL_TRAINING, or -1 for a row older than the
 * flags); the journal's CRC-32 up to the row's end (8 hexadecimal digits); its text (lines ended
 * by LF). As many whole rows as fit in room, up to the journal's end; from equal to the journal's
 * length answers nothing.
 *
 * @param from  a byte offset in the journal, 0 to its length.
 * @param answer  the answer buffer.
 * @param room  its size in bytes.
 * @reads
 * @retval TILLCORE_NULL_POINTER  answer is NULL.
 * @retval TILLCORE_OUT_OF_RANGE  from lies outside the journal.
 * @retval TILLCORE_ROOM_TOO_SMALL  not even the first row fits in room.
 */
TILLCORE_MODULE_EXPORT int TillcoreModuleJournalRows(long long from, char* answer, int room);
#define TILLCORE_JOURNAL_ENDS_DOCUMENT 1 /* no document was open once the row was printed */
#define TILLCORE_JOURNAL_TRAINING 2      /* printed while the module was in training */

/** TillcoreModuleCloseDrawer - closes the cash drawer, as pushing it shut
 *
 * OpenCashDrawer opens it; TillcoreModuleState shows it.
 *
 * @retval TILLCORE_OK  whenever the module answers.
 */
TILLCORE_MODULE_EXPORT int TillcoreModuleCloseDrawer(void);

/** TillcoreModuleReopen - lets go of the module memory file
 *
 * The next call opens the file at the module's path again: after the file was replaced, moved or
 * removed, or after TILLCORE_DB was changed in this process.
 *
 * @return nothing.
 */
TILLCORE_MODULE_EXPORT void TillcoreModuleReopen(void);

/** TillcoreModuleCalls - reads the recent device calls of every process on this module
 *
 * The module's call log is a file beside the module file (its name with "-calls" appended) that
 * keeps the last 1024 calls. The calls numbered above `after` come oldest first, nine fields
 * each: number; local time "yyyy-mm-dd hh:mm:ss.mmm"; process id; program name; function;
 * arguments (texts quoted and cut at 64 bytes, answer buffers shown as out); result; duration in
 * microseconds; the fault that fired on the call (empty when none). A control byte in a text is
 * written \xNN (and a program name's backslash \\): no text holds a field separator. Calls whose
 * slot in the file makes no sense are left out (TillcoreModuleCallLog counts them). As many whole
 * calls as fit in room; nothing when no process has called on this module yet. Not logged: calls
 * on ":memory:", of processes that only observe, and of processes started with
 * TILLCORE_CALL_LOG=off.
 *
 * @param after  the number of the last call already read; 0 for all.
 * @param answer  the answer buffer.
 * @param room  its size in bytes.
 * @local
 * @retval TILLCORE_NULL_POINTER  answer is NULL.
 * @retval TILLCORE_MEMORY_CANNOT_OPEN  a module of one process (":memory:"), or no module path.
 * @retval TILLCORE_ROOM_TOO_SMALL  not even one call fits in room.
 */
TILLCORE_MODULE_EXPORT int TillcoreModuleCalls(unsigned long long after, char* answer, int room);

/** TillcoreModuleCallLog - reads the state of the module's call log
 *
 * Nine fields: 1 "none" (no process has called on this module yet), "sound", or "damaged" (the
 * file beside the module is not a call log: the next call of a program makes a fresh one); 2 what
 * is wrong with it when damaged (else empty); 3 the newest call's number; 4 when the log was made
 * (local time "yyyy-mm-dd hh:mm:ss.mmm"); 5 how many times a fresh log took the place of a damaged
 * one; 6 and 7 when that last happened and what had happened to the log ("cut to 0 bytes"), both
 * empty when never; 8 how many slots of the ring do not hold the call they should (they are left
 * out of TillcoreModuleCalls' answers); 9 the log's file. A reader that sees field 4 change knows a
 * fresh log began.
 *
 * @param answer  the answer buffer.
 * @param room  its size in bytes.
 * @local
 * @retval TILLCORE_NULL_POINTER  answer is NULL.
 * @retval TILLCORE_MEMORY_CANNOT_OPEN  a module of one process (":memory:"), or no module path.
 * @retval TILLCORE_ROOM_TOO_SMALL  the state does not fit in room.
 */
TILLCORE_MODULE_EXPORT int TillcoreModuleCallLog(char* answer, int room);

/** TillcoreModuleResultText - names what a result code means
 *
 * The text is the code's meaning as tillcore-codes(7) lists it, short enough for a log line
 * ("payment short of the total" for TILLCORE_PAYMENT_SHORT). Every code of enum tillcore_result
 * has one.
 *
 * @param code  a result code.
 * @param answer  the buffer for the text (no field separator).
 * @param room  its size in bytes.
 * @local
 * @retval TILLCORE_NULL_POINTER  answer is NULL.
 * @retval TILLCORE_OUT_OF_RANGE  a code the module never answers.
 * @retval TILLCORE_ROOM_TOO_SMALL  the text does not fit in room.
 */
TILLCORE_MODULE_EXPORT int TillcoreModuleResultText(int code, char* answer, int room);

#ifdef __cplusplus
}
#endif

#endif /* TILLCORE_MODULE_H */
