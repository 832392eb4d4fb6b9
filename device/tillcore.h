/* tillcore.h - the C interface of the Tillmate device library (libtillcore.so.1).
 *
 * The library drives a Quenta fiscal module: its receipt printer, cash drawer, customer display,
 * electronic journal (the paper roll, kept as text) and fiscal memory (one record per Z report).
 * Tillmate ships an emulator of the module as this library; another build of libtillcore.so.1 put
 * first on LD_LIBRARY_PATH takes its place. tillcore(3) tells how a program finds the library, and
 * each function has a man page of its own (`man PrintRecItemDepart`).
 *
 * Conventions of every function:
 * - Result: every function but LoadJournalCrc returns a result code, TILLCORE_OK (0) on success;
 *   any other code (enum tillcore_result) is a refusal, and a refused call changes nothing on the
 *   module and prints nothing. Each function below names the codes its arguments and the module's
 *   state may bring; beside those, any call that reaches the module may answer the codes of the
 *   module memory (TILLCORE_MEMORY_CANNOT_OPEN, TILLCORE_MEMORY_DAMAGED, TILLCORE_INTERNAL_ERROR;
 *   calls that write also TILLCORE_MEMORY_WRITE_FAILED and TILLCORE_MEMORY_READ_ONLY), a call that
 *   prints the printer and card fault codes (TILLCORE_PAPER_OUT to TILLCORE_HARDWARE_ERROR), and,
 *   under faults set from outside (tillcore_module.h), TILLCORE_NO_ANSWER or any code at all.
 * - Indexes of the module's tables start at 0: tax group 0 is the receipt's tax letter A (the
 *   console's "Tax 1" sends 0), department 0 is the first department, currency 0 the home
 *   currency. Fuels, tanks, pumps and nozzles are numbered from 0 as well.
 * - Texts are zero-terminated, 8-bit Windows-1257 (the Baltic code page); lengths are in bytes. A
 *   text may hold no byte below 0x20 and no 0x7F (TILLCORE_BAD_TEXT); a NULL text is
 *   TILLCORE_NULL_POINTER. Where an empty text is refused, the function says so.
 * - Money is a double rounded to cents; quantities to thousandths; tax rates (percent) to
 *   hundredths; currency rates to millionths. NaN, infinities, and values beyond a function's
 *   limits are TILLCORE_BAD_VALUE.
 * - Dates are "yyyymmdd" (years 2000 to 2099), times "hhmm" (24-hour clock).
 * - Information answers (GetFiscalInfo and its variants) are zero-terminated texts of fields, each
 *   ended by TILLCORE_FS (0x1C). The answer buffer a code needs is TILLCORE_ANSWER_SIZE (256)
 *   bytes, TILLCORE_TANK_ANSWER_SIZE (512) for tanks and TILLCORE_JOURNAL_INFO_SIZE (64) for the
 *   journal's length and checksum; GetFiscalInfo2Ex is told its room. The library never writes
 *   past that room: an answer that does not fit is TILLCORE_ROOM_TOO_SMALL with an empty answer.
 *
 * The 82 functions are listed once, in TILLCORE_FUNCTIONS. Each function's signature is written
 * once, in its TILLCORE_FN_<name> macro below its documentation:
 *     X(result type, name, (parameter list), (argument names))
 * and every user of the list (the declarations here, the console's binding table, the recording
 * test fake, the emulator's exports and call trace) expands it with its own X. The documentation
 * comments follow one form that the man pages are made from (scripts/tillcore-doc.py): a line
 * "Name - summary", paragraphs, then @param (each parameter), @prints (what a printing call puts
 * on the paper), @reads (a call that only reads), @retval (each result code with its cause) and
 * @return (for the checksum).
 */
#ifndef TILLCORE_H
#define TILLCORE_H

#ifdef __cplusplus
#include <cstdbool>
extern "C" {
#else
#include <stdbool.h>
#endif

/* The field separator of information answers. */
#define TILLCORE_FS '\x1c'

/* Information codes, the first argument of GetFiscalInfo, GetFiscalInfo2 and GetFiscalInfo2Ex. A
 * code named ..._BASE starts a run: entry i (from 0, or the block number for data blocks) is
 * BASE + i. Each code's comment says what its answer holds, field by field (fields numbered from
 * 1, each ended by TILLCORE_FS); tillcore-codes(7) lists them with their buffer sizes. */
enum tillcore_info_code {
    /** Total of the open fiscal receipt. Fields: 1 the total with 2 decimals (0.00 when no receipt is
     * open). */
    TILLCORE_INFO_RECEIPT_TOTAL = 0,
    /** The day's turnover. Fields: 1 sales minus goods returns since the last Z report, 2 decimals. */
    TILLCORE_INFO_DAY_TURNOVER = 1,
    /** Fields: 1 the number of the next fiscal receipt (from 1, never reset). */
    TILLCORE_INFO_NEXT_RECEIPT = 2,
    /** Fields: 1 the unit number of the module (the text AllowGoodsReturn expects). */
    TILLCORE_INFO_UNIT_NUMBER = 3,
    /** Fields: 1 the module's firmware version text. */
    TILLCORE_INFO_UNIT_VERSION = 4,
    /** Fields: 1 the module's date, "yyyymmdd". */
    TILLCORE_INFO_DATE = 5,
    /** Fields: 1 the module's time, "hhmm". */
    TILLCORE_INFO_TIME = 6,
    /** Fields: 1 the number of Z reports printed (fiscal records). */
    TILLCORE_INFO_Z_REPORT_COUNT = 7,
    /** Fields: 1 the number of the next receipt of the day (1 after a Z report). */
    TILLCORE_INFO_NEXT_DAY_RECEIPT = 8,
    /** The module's state. Fields: 1 "TRAINING " or "FISCAL " followed by "READY", "FISCAL RECEIPT"
     * or "NONFISCAL DOCUMENT"; 2 the hardware mask as one raw byte, empty when no bit is set (0x01
     * printer not ready, 0x02 journal card, 0x04 fiscal memory full, 0x20 hardware error); 3 to 5
     * the extended status bytes as two hexadecimal digits each: byte 1 the printer (0x01 paper out,
     * 0x02 cover open, 0x04 offline), byte 2 the memories (0x01 card full, 0x02 card missing, 0x04
     * fiscal memory full), byte 3 the rest (0x01 hardware error, 0x02 shift older than 24 hours). */
    TILLCORE_INFO_STATE = 9,
    /** The six header lines. Fields: 12, the attribute and the text of each line in turn; the
     * attribute is one raw byte (an empty field for attribute 0). */
    TILLCORE_INFO_HEADER = 10,
    /** The four footer lines. Fields: 8, attribute byte and text of each line, as code 10. */
    TILLCORE_INFO_FOOTER = 11,
    /** The two lines of footer 2. Fields: 4, attribute byte and text of each line, as code 10. */
    TILLCORE_INFO_FOOTER2 = 12,
    /** Fields: 1 "1" when the footer is printed, else "0" (EnableFooter). */
    TILLCORE_INFO_FOOTER_ENABLED = 13,
    /** Fields: 1 "1" when footer 2 is printed, else "0" (EnableFooter2). */
    TILLCORE_INFO_FOOTER2_ENABLED = 14,
    /** Currency i (0 to 3). Fields: 1 i; 2 the name; 3 the rate, the value of one unit in currency 0,
     * with 6 decimals (0.000000 for a currency that is not defined). */
    TILLCORE_INFO_CURRENCY_BASE = 30,
    /** Tax group i (0 to 3, letters A to D). Fields: 1 i; 2 the rate in percent with 2 decimals. */
    TILLCORE_INFO_VAT_BASE = 40,
    /** Cash in the drawer in currency i (0 to 3). Fields: 1 i; 2 the amount with 2 decimals. */
    TILLCORE_INFO_CASH_IN_DRAWER_BASE = 50,
    /** Credit (payment kind) i (0 to 7). Fields: 1 i; 2 the name; 3 the shift's turnover paid with
     * it; 4 its extension (empty); 5 its print flag (1). */
    TILLCORE_INFO_CREDIT_BASE = 60,
    /** Fields: 1 the chassis number (SetShassi). */
    TILLCORE_INFO_CHASSIS_NUMBER = 301,
    /** Fields: 1 the identification number (SetId). */
    TILLCORE_INFO_ID_NUMBER = 302,
    /** FR options and print-currency row 1. Fields: 1 the FR enable flag, 0 or 1 (SetEnableFR); 2 the
     * row's print flag, 0 or 1; 3 its rate text; 4 its first day "yyyymmdd"; 5 its last day; 6 the
     * printer's line width (SetLineFR). */
    TILLCORE_INFO_FR_OPTIONS = 303,
    /** Print-currency row r (0 to 2: rows 1 to 3 of SetPrintVal). Row 0 is answered as
     * TILLCORE_INFO_FR_OPTIONS; rows 1 and 2 as fields: 1 the row number (2 or 3); 2 the print
     * flag; 3 the rate text; 4 the first day; 5 the last day. */
    TILLCORE_INFO_PRINT_CURRENCY_BASE = 303,
    /** Fields: 1 the conversion type of print-currency totals, 0 direct or 1 indirect
     * (SetConvertType). */
    TILLCORE_INFO_CONVERSION_TYPE = 306,
    /** The printer's four real-time status bytes. Fields: 1 to 4, bytes 0 to 3 as decimal numbers:
     * byte 0 0x08 off line; byte 1 the cause (0x04 cover open, 0x20 stopped at paper end, 0x40
     * error); byte 2 the error cause; byte 3 the paper sensor (0x60 paper end). */
    TILLCORE_INFO_PRINTER_STATUS = 307,
    /** Department i (0 to 7). Fields: 1 i; 2 the name; 3 the shift's turnover, 2 decimals. */
    TILLCORE_INFO_DEPARTMENT_BASE = 310,
    /** Fuel n (0 to 9); TILLCORE_FUEL_ABSENT when it is not programmed. Fields: 1 n; 2 the name; 3
     * the tax group; 4 the decimals of quantities; 5 the unit; 6 the price, 2 decimals. */
    TILLCORE_INFO_FUEL_BASE = 320,
    /** Tank n (0 to 9); needs a TILLCORE_TANK_ANSWER_SIZE (512) buffer. Fields, 27: 1 n; 2 the name
     * (empty when the tank is not in use); 3 its fuel; 4 the minimum level; 5 the maximum level;
     * 6 Start (the stock at the last Z report); 7 Replanish (added since); 8 Underflow (drawn below
     * the minimum); 9 Overflow (overfilled); then the quantity sold and its sum for cash (10, 11)
     * and for credits 1 to 8 (12 to 27). Quantities with 3 decimals, sums with 2. */
    TILLCORE_INFO_TANK_BASE = 330,
    /** Pump n (0 to 15). Fields, 10: 1 n; 2 its dec value; 3 to 10 the tank of nozzles 0 to 7 (-1
     * for a nozzle not connected). */
    TILLCORE_INFO_PUMP_BASE = 340,
    /** Pump totals; the parameter of GetFiscalInfo2 or GetFiscalInfo2Ex is the pump (0 to 15,
     * TILLCORE_OUT_OF_RANGE outside). Fields: 1 the pump; then for each nozzle connected or with a
     * total: the nozzle (0 to 7), its quantity totalizer (3 decimals), its money totalizer (2
     * decimals). Totalizers roll over at 100,000,000. */
    TILLCORE_INFO_PUMP_TOTALS = 357,
    /** Data block b (1 to TILLCORE_DATA_BLOCKS: codes 370 to 497; WriteData writes block b with
     * index b - 1). Fields: 1 b; then the block's 32 raw bytes, zero bytes included (not a text). */
    TILLCORE_INFO_DATA_BLOCK_BASE = 369,
    /** Needs a TILLCORE_JOURNAL_INFO_SIZE (64) buffer. Fields: 1 the journal's length in bytes; 2
     * its CRC-32 as 8 upper-case hexadecimal digits (the checksum LoadJournalCrc computes). */
    TILLCORE_INFO_JOURNAL_INFO = 910,
    /** The journal (the paper roll's text, lines ended by LF) from the byte given as parameter, in
     * whole lines that fit in the room less one byte; not split into fields. TILLCORE_END_OF_JOURNAL
     * with an empty answer at its end; TILLCORE_OUT_OF_RANGE for a position outside it;
     * TILLCORE_ROOM_TOO_SMALL when not even one line fits. Read it with GetFiscalInfo2Ex. */
    TILLCORE_INFO_JOURNAL = 911,
    /** The journal card. Fields: 1 free space in KB; 2 total space in KB. */
    TILLCORE_INFO_CARD_SPACE = 914
};

/* Result codes. 0 is success; any other code is a refusal, and a refused call changes nothing on
 * the module (TILLCORE_NO_ANSWER excepted: see there). Each code's comment is its meaning, the
 * first sentence as TillcoreModuleResultText (tillcore_module.h) answers it at run time. */
enum tillcore_result {
    /** Success. */
    TILLCORE_OK = 0,
    /** A required pointer is null: a text, an answer buffer or the data of a block. */
    TILLCORE_NULL_POINTER = 1,
    /** Index or number out of range: a table index, an attribute, a printer setting, a journal
     * position, report numbers, a code argument. */
    TILLCORE_OUT_OF_RANGE = 2,
    /** Bad value: NaN, infinite, negative, zero or too large; also the home currency (index 0) not at rate 1,
     * and an adjustment that would make an item or a receipt zero or less. */
    TILLCORE_BAD_VALUE = 3,
    /** Text too long, empty where not allowed, or holding control bytes (below 0x20, or 0x7F). */
    TILLCORE_BAD_TEXT = 4,
    /** Date or time text malformed or impossible (dates 2000 to 2099). */
    TILLCORE_BAD_DATE = 5,
    /** Unknown information code. */
    TILLCORE_UNKNOWN_INFO_CODE = 6,
    /** No fiscal receipt is open. */
    TILLCORE_NO_RECEIPT_OPEN = 10,
    /** A document is open, and the call is not allowed while one is. */
    TILLCORE_DOCUMENT_OPEN = 11,
    /** No non-fiscal document is open. */
    TILLCORE_NO_NONFISCAL_OPEN = 12,
    /** Nothing to adjust, or the receipt has no item. */
    TILLCORE_NOTHING_TO_ADJUST = 13,
    /** The item or the receipt already carries its adjustment; after the receipt's adjustment no
     * item may be added. */
    TILLCORE_ALREADY_ADJUSTED = 14,
    /** Payment short of the total. */
    TILLCORE_PAYMENT_SHORT = 15,
    /** Non-cash payment above the total, or a return payout that differs from the total. */
    TILLCORE_PAYMENT_MISMATCH = 16,
    /** Not enough cash in the drawer (for change, a payout, money out, or clearing a currency). */
    TILLCORE_DRAWER_SHORT = 17,
    /** Goods returns are not allowed (AllowGoodsReturn). */
    TILLCORE_RETURNS_NOT_ALLOWED = 18,
    /** The text is not this module's unit number. */
    TILLCORE_WRONG_UNIT_NUMBER = 19,
    /** Not allowed after fiscalization. */
    TILLCORE_FISCALIZED = 20,
    /** The journal has nothing more from this position (code 911); the answer is empty. */
    TILLCORE_END_OF_JOURNAL = 21,
    /** Date before the last fiscal record (or after today for fiscalization), or a first date
     * after the last. */
    TILLCORE_DATE_ORDER = 22,
    /** The shift has receipts: print the Z report first. */
    TILLCORE_SHIFT_HAS_RECEIPTS = 23,
    /** No fiscal record in the range. */
    TILLCORE_NO_RECORDS = 24,
    /** No receipt printed yet (copy). */
    TILLCORE_NO_LAST_RECEIPT = 25,
    /** A total or counter would pass its limit. */
    TILLCORE_LIMIT_REACHED = 26,
    /** The attached printer cannot print barcodes (only printer type 4, TG2480, can). */
    TILLCORE_NO_BARCODE_PRINTER = 27,
    /** Barcode data not valid for the symbology. */
    TILLCORE_BAD_BARCODE = 28,
    /** Currency not defined (payment, money in or out). */
    TILLCORE_NO_CURRENCY = 29,
    /** Nozzle not connected to a tank, or tank not in use. */
    TILLCORE_NOZZLE_NOT_CONNECTED = 30,
    /** Replenishment above the tank's maximum level. */
    TILLCORE_TANK_FULL = 31,
    /** No sold item in this receipt matches the return or void. */
    TILLCORE_NO_MATCHING_ITEM = 32,
    /** The fuel is still assigned to a tank. */
    TILLCORE_FUEL_IN_USE = 33,
    /** Paper out: the printer cannot print the document (the emulator's fault paper-out). */
    TILLCORE_PAPER_OUT = 40,
    /** Printer cover open (fault cover-open). */
    TILLCORE_COVER_OPEN = 41,
    /** Printer offline (fault printer-offline). */
    TILLCORE_PRINTER_OFFLINE = 42,
    /** Journal card full (fault card-full). */
    TILLCORE_CARD_FULL = 43,
    /** Journal card missing (fault card-missing). */
    TILLCORE_CARD_MISSING = 44,
    /** Fiscal memory full: no more Z reports (fault fiscal-memory-full). */
    TILLCORE_FISCAL_MEMORY_FULL = 45,
    /** Hardware error (fault hardware-error). */
    TILLCORE_HARDWARE_ERROR = 46,
    /** The shift is older than 24 hours: print the Z report first (fault shift-expired); sales are
     * refused until then. */
    TILLCORE_SHIFT_EXPIRED = 47,
    /** No such fuel programmed. */
    TILLCORE_FUEL_ABSENT = 87,
    /** The answer does not fit in the room given; nothing written (the answer is left empty). */
    TILLCORE_ROOM_TOO_SMALL = 163,
    /** Module memory file cannot be opened or created (no home folder, no permission). */
    TILLCORE_MEMORY_CANNOT_OPEN = 200,
    /** Module memory file damaged or not a module memory; left untouched, every call answers this. */
    TILLCORE_MEMORY_DAMAGED = 201,
    /** Module memory could not be written; nothing changed. */
    TILLCORE_MEMORY_WRITE_FAILED = 202,
    /** Unexpected failure (out of memory); nothing changed. */
    TILLCORE_INTERNAL_ERROR = 203,
    /** Module memory is read-only; nothing changed. Calls that only read are answered. */
    TILLCORE_MEMORY_READ_ONLY = 204,
    /** No answer from the module (a communication failure): the call may or may not have been
     * carried out. Read the module's state before repeating it. The emulator answers it under the
     * faults that lose the module's answer (lost-reply, no-reply, power-cut). */
    TILLCORE_NO_ANSWER = 300
};

/* Sizes of the module's tables and of the answer buffers. */
enum tillcore_size {
    TILLCORE_DEPARTMENTS = 8,
    TILLCORE_CREDITS = 8,
    TILLCORE_TAXES = 4,
    TILLCORE_CURRENCIES = 4,
    TILLCORE_FUELS = 10,
    TILLCORE_TANKS = 10,
    TILLCORE_PUMPS = 16,
    TILLCORE_NOZZLES = 8,
    TILLCORE_DATA_BLOCKS = 128,
    TILLCORE_DATA_BLOCK_SIZE = 32,   /* bytes of one data block */
    TILLCORE_ANSWER_SIZE = 256,      /* the answer buffer of GetFiscalInfo, GetFiscalInfo2, GetBadBlocks */
    TILLCORE_TANK_ANSWER_SIZE = 512, /* ... for the tank codes 330 to 339 */
    TILLCORE_JOURNAL_INFO_SIZE = 64  /* ... for code 910, the journal's length and checksum */
};

/* Codes passed as arguments. SetVoidName: surcharge names follow the void names from this code on.
 * PrRecItemFuelAutomat(Ex): cash items are pay codes 0 to 3, credits follow from
 * TILLCORE_PAY_CODE_CREDIT_BASE on. */
enum tillcore_argument_code { TILLCORE_SURCHARGE_NAME_BASE = 10, TILLCORE_PAY_CODE_CREDIT_BASE = 10 };

#define TILLCORE_DECLARE(result, name, params, args)                                                         \
    __attribute__((visibility("default"))) result name params;

/* clang-format off */

/* ==== Header and footers ==== */

/** SetHeaderEx2 - sets the six header lines printed at the top of every document
 *
 * The lines are printed centred, in order, at the top of receipts, non-fiscal documents, reports
 * and slips; an empty line is left out. GetFiscalInfo code 10 (TILLCORE_INFO_HEADER) reads them
 * back. All six lines are checked before any is set.
 *
 * @param attribute1  print attribute of line 1: one byte, 0 to 255 but not 28 (the field
 *     separator). The module keeps it and answers it with code 10 (attribute 0 as an empty
 *     field); the emulator prints every line alike. The console sends its hexadecimal box, so 41
 *     sends 65.
 * @param line1  text of line 1, at most 38 bytes, may be empty.
 * @param attribute2  line 2's attribute, as attribute1.
 * @param line2  line 2's text, as line1.
 * @param attribute3  line 3's attribute.
 * @param line3  line 3's text.
 * @param attribute4  line 4's attribute.
 * @param line4  line 4's text.
 * @param attribute5  line 5's attribute.
 * @param line5  line 5's text.
 * @param attribute6  line 6's attribute.
 * @param line6  line 6's text.
 * @retval TILLCORE_DOCUMENT_OPEN  a document is open.
 * @retval TILLCORE_NULL_POINTER  a line is NULL.
 * @retval TILLCORE_BAD_TEXT  a line is longer than 38 bytes or holds a control byte.
 * @retval TILLCORE_OUT_OF_RANGE  an attribute is outside 0 to 255, or is 28.
 */
#define TILLCORE_FN_SetHeaderEx2(X) X(int, SetHeaderEx2, (int attribute1, const char* line1, int attribute2, const char* line2, int attribute3, const char* line3, int attribute4, const char* line4, int attribute5, const char* line5, int attribute6, const char* line6), (attribute1, line1, attribute2, line2, attribute3, line3, attribute4, line4, attribute5, line5, attribute6, line6))
TILLCORE_FN_SetHeaderEx2(TILLCORE_DECLARE)

/** SetFooter - sets the four footer lines printed at the end of every document
 *
 * Printed centred at the end of receipts, non-fiscal documents and reports while the footer is
 * enabled (EnableFooter; a fresh module has it on); an empty line is left out. Code 11
 * (TILLCORE_INFO_FOOTER) reads them back. The rules are those of SetHeaderEx2.
 *
 * @param attribute1  print attribute of line 1: 0 to 255 but not 28.
 * @param line1  text of line 1, at most 38 bytes, may be empty.
 * @param attribute2  line 2's attribute.
 * @param line2  line 2's text.
 * @param attribute3  line 3's attribute.
 * @param line3  line 3's text.
 * @param attribute4  line 4's attribute.
 * @param line4  line 4's text.
 * @retval TILLCORE_DOCUMENT_OPEN  a document is open.
 * @retval TILLCORE_NULL_POINTER  a line is NULL.
 * @retval TILLCORE_BAD_TEXT  a line is longer than 38 bytes or holds a control byte.
 * @retval TILLCORE_OUT_OF_RANGE  an attribute is outside 0 to 255, or is 28.
 */
#define TILLCORE_FN_SetFooter(X) X(int, SetFooter, (int attribute1, const char* line1, int attribute2, const char* line2, int attribute3, const char* line3, int attribute4, const char* line4), (attribute1, line1, attribute2, line2, attribute3, line3, attribute4, line4))
TILLCORE_FN_SetFooter(TILLCORE_DECLARE)

/** SetFooter2 - sets the two lines of footer 2, printed after the footer
 *
 * Printed after the footer while footer 2 is enabled (EnableFooter2; a fresh module has it off).
 * Code 12 (TILLCORE_INFO_FOOTER2) reads them back. The rules are those of SetHeaderEx2.
 *
 * @param attribute1  print attribute of line 1: 0 to 255 but not 28.
 * @param line1  text of line 1, at most 38 bytes, may be empty.
 * @param attribute2  line 2's attribute.
 * @param line2  line 2's text.
 * @retval TILLCORE_DOCUMENT_OPEN  a document is open.
 * @retval TILLCORE_NULL_POINTER  a line is NULL.
 * @retval TILLCORE_BAD_TEXT  a line is longer than 38 bytes or holds a control byte.
 * @retval TILLCORE_OUT_OF_RANGE  an attribute is outside 0 to 255, or is 28.
 */
#define TILLCORE_FN_SetFooter2(X) X(int, SetFooter2, (int attribute1, const char* line1, int attribute2, const char* line2), (attribute1, line1, attribute2, line2))
TILLCORE_FN_SetFooter2(TILLCORE_DECLARE)

/** EnableFooter - switches the printing of the footer on or off
 *
 * Allowed with a document open; the next footer printed follows it. Code 13
 * (TILLCORE_INFO_FOOTER_ENABLED) reads it back as "1" or "0".
 *
 * @param enabled  1 prints the footer, 0 leaves it out.
 * @retval TILLCORE_OUT_OF_RANGE  enabled is neither 0 nor 1.
 */
#define TILLCORE_FN_EnableFooter(X) X(int, EnableFooter, (int enabled), (enabled))
TILLCORE_FN_EnableFooter(TILLCORE_DECLARE)

/** EnableFooter2 - switches the printing of footer 2 on or off
 *
 * As EnableFooter, for footer 2; code 14 (TILLCORE_INFO_FOOTER2_ENABLED) reads it back.
 *
 * @param enabled  1 prints footer 2, 0 leaves it out.
 * @retval TILLCORE_OUT_OF_RANGE  enabled is neither 0 nor 1.
 */
#define TILLCORE_FN_EnableFooter2(X) X(int, EnableFooter2, (int enabled), (enabled))
TILLCORE_FN_EnableFooter2(TILLCORE_DECLARE)

/* ==== Tax and currency tables, clock ==== */

/** SetVAT - sets the rate of one tax group
 *
 * Items name their tax group by index; the receipt prints the groups as the letters A to D with
 * their rates and the tax each holds. A fresh module has 21, 12, 5 and 0 percent. Code 40 + index
 * (TILLCORE_INFO_VAT_BASE) reads a rate back. Setting the rate a group already has is always
 * allowed.
 *
 * @param index  tax group from 0 to TILLCORE_TAXES - 1 (3); 0 is letter A. The console's
 *     "Tax 1" row sends 0.
 * @param rate  the rate in percent, 0 to 99.99, rounded to hundredths.
 * @retval TILLCORE_OUT_OF_RANGE  index is outside 0 to 3.
 * @retval TILLCORE_BAD_VALUE  rate is NaN, infinite, negative or above 99.99.
 * @retval TILLCORE_DOCUMENT_OPEN  a document is open.
 * @retval TILLCORE_SHIFT_HAS_RECEIPTS  the rate would change while the shift has receipts (since
 *     the last Z report).
 */
#define TILLCORE_FN_SetVAT(X) X(int, SetVAT, (int index, double rate), (index, rate))
TILLCORE_FN_SetVAT(TILLCORE_DECLARE)

/** SetCurrency - defines, changes or clears one currency of the currency table
 *
 * Currency 0 is the home currency: receipts are totalled in it, change is given in it, and its
 * rate is 1. Currencies 1 to 3 are foreign cash taken at payment (EndFiscalReceiptCurrEx) at their
 * rate. A currency is cleared with an empty name and rate 0. A fresh module has currency 0 "EUR"
 * at rate 1 and no other. Code 30 + index (TILLCORE_INFO_CURRENCY_BASE) reads it back.
 *
 * @param index  currency from 0 to TILLCORE_CURRENCIES - 1 (3); the console's row 1 sends 0.
 * @param name  the currency's name, at most 24 bytes; empty only to clear currencies 1 to 3.
 * @param rate  the value of one unit of this currency in currency 0, 0 to 1,000,000, rounded to
 *     millionths: 1 for currency 0, above 0 for a defined currency, 0 to clear one.
 * @retval TILLCORE_OUT_OF_RANGE  index is outside 0 to 3.
 * @retval TILLCORE_NULL_POINTER  name is NULL.
 * @retval TILLCORE_BAD_TEXT  name is longer than 24 bytes or holds a control byte.
 * @retval TILLCORE_BAD_VALUE  rate is NaN, infinite, negative or too large; currency 0 without a
 *     name or at a rate other than 1; a name without a rate, or a rate without a name.
 * @retval TILLCORE_DOCUMENT_OPEN  a document is open.
 * @retval TILLCORE_SHIFT_HAS_RECEIPTS  the rate would change while the shift has receipts.
 * @retval TILLCORE_DRAWER_SHORT  clearing a currency of which the drawer holds cash.
 */
#define TILLCORE_FN_SetCurrency(X) X(int, SetCurrency, (int index, const char* name, double rate), (index, name, rate))
TILLCORE_FN_SetCurrency(TILLCORE_DECLARE)

/** SetDate - sets the module clock's date, keeping its time of day
 *
 * The module's clock runs on from the date set; documents and Z reports carry it. Code 5
 * (TILLCORE_INFO_DATE) reads it back.
 *
 * @param yyyymmdd  the date, eight digits "yyyymmdd", years 2000 to 2099.
 * @retval TILLCORE_NULL_POINTER  yyyymmdd is NULL.
 * @retval TILLCORE_BAD_DATE  not eight digits, or not a date of 2000 to 2099.
 * @retval TILLCORE_DOCUMENT_OPEN  a document is open.
 * @retval TILLCORE_DATE_ORDER  the date is before the date of the last fiscal record (Z report).
 */
#define TILLCORE_FN_SetDate(X) X(int, SetDate, (const char* yyyymmdd), (yyyymmdd))
TILLCORE_FN_SetDate(TILLCORE_DECLARE)

/** SetTime - sets the module clock's time of day, keeping its date
 *
 * The seconds start at 0. Code 6 (TILLCORE_INFO_TIME) reads it back.
 *
 * @param hhmm  the time, four digits "hhmm": hours 00 to 23, minutes 00 to 59.
 * @retval TILLCORE_NULL_POINTER  hhmm is NULL.
 * @retval TILLCORE_BAD_DATE  not four digits, or not a time of day.
 * @retval TILLCORE_DOCUMENT_OPEN  a document is open.
 */
#define TILLCORE_FN_SetTime(X) X(int, SetTime, (const char* hhmm), (hhmm))
TILLCORE_FN_SetTime(TILLCORE_DECLARE)

/* ==== Printer ==== */

/** SetPrinterTypeEx2 - tells the module which receipt printer is attached and how to drive it
 *
 * Printer types: 0 Epson 210, 1 STAR TYPE 900, 2 Epson 260, 3 BA-T500II, 4 TG2480, 9 Samsung SRP 350
 * (57 mm), 10 Samsung SRP 350 (thermal), 11 Samsung SRP 275; 5 to 8 are reserved. Only type 4
 * prints barcodes (PrintBarCodeTG2480). A fresh module has type 4 and code page 1. No information
 * code reads these settings back; the emulator's paper looks the same for every type.
 *
 * @param printerType  the printer type, 0 to 4 or 9 to 11.
 * @param codePage  the printer's character code page: 0 DOS, 1 Windows-1257. The console sends -1
 *     when its list has no selection, which is refused.
 * @param imageEnabled  1 prints the logo image on documents, 0 does not.
 * @param imageNumber  the logo image, 1 to 16.
 * @param largeImage  1 prints the image large, 0 normal.
 * @retval TILLCORE_OUT_OF_RANGE  a value outside its range (printerType 5 to 8 included).
 * @retval TILLCORE_DOCUMENT_OPEN  a document is open.
 */
#define TILLCORE_FN_SetPrinterTypeEx2(X) X(int, SetPrinterTypeEx2, (int printerType, int codePage, int imageEnabled, int imageNumber, int largeImage), (printerType, codePage, imageEnabled, imageNumber, largeImage))
TILLCORE_FN_SetPrinterTypeEx2(TILLCORE_DECLARE)

/** SetCompressionMode - sets the printer's compression mode
 *
 * The module keeps the value for the printer (a fresh module has 15); no information code reads
 * it back, and the emulator's paper does not change with it. Allowed with a document open.
 *
 * @param mode  the compression mode, 0 to 100.
 * @retval TILLCORE_OUT_OF_RANGE  mode is outside 0 to 100.
 */
#define TILLCORE_FN_SetCompressionMode(X) X(int, SetCompressionMode, (int mode), (mode))
TILLCORE_FN_SetCompressionMode(TILLCORE_DECLARE)

/** SetTillImpuls - sets the two values of the cash drawer's opening impulse
 *
 * The module keeps both values for the drawer (a fresh module has 40 and 40); no information code
 * reads them back. Allowed with a document open.
 *
 * @param first  the first impulse value, 0 to 255.
 * @param second  the second impulse value, 0 to 255.
 * @retval TILLCORE_OUT_OF_RANGE  a value is outside 0 to 255.
 */
#define TILLCORE_FN_SetTillImpuls(X) X(int, SetTillImpuls, (int first, int second), (first, second))
TILLCORE_FN_SetTillImpuls(TILLCORE_DECLARE)

/* ==== Departments, credits, goods return, reset ==== */

/** SetDepartName - names one department
 *
 * Items are sold into a department (PrintRecItemDepart); an item sold without a name is printed
 * with its department's name. Code 310 + index (TILLCORE_INFO_DEPARTMENT_BASE) reads the name and
 * the department's shift turnover.
 *
 * @param index  department from 0 to TILLCORE_DEPARTMENTS - 1 (7); the console's row 8 sends 7.
 * @param name  the name, at most 24 bytes, may be empty.
 * @retval TILLCORE_OUT_OF_RANGE  index is outside 0 to 7.
 * @retval TILLCORE_NULL_POINTER  name is NULL.
 * @retval TILLCORE_BAD_TEXT  name is longer than 24 bytes or holds a control byte.
 * @retval TILLCORE_DOCUMENT_OPEN  a document is open.
 */
#define TILLCORE_FN_SetDepartName(X) X(int, SetDepartName, (int index, const char* name), (index, name))
TILLCORE_FN_SetDepartName(TILLCORE_DECLARE)

/** SetCredit - names one credit (non-cash payment kind)
 *
 * Receipts print the name beside the amount paid with the credit ("Credit n" when the name is
 * empty). Code 60 + index (TILLCORE_INFO_CREDIT_BASE) reads it back with the shift's turnover.
 *
 * @param index  credit from 0 to TILLCORE_CREDITS - 1 (7): the payment argument credit1 is 0.
 * @param name  the name, at most 24 bytes, may be empty.
 * @retval TILLCORE_OUT_OF_RANGE  index is outside 0 to 7.
 * @retval TILLCORE_NULL_POINTER  name is NULL.
 * @retval TILLCORE_BAD_TEXT  name is longer than 24 bytes or holds a control byte.
 * @retval TILLCORE_DOCUMENT_OPEN  a document is open.
 */
#define TILLCORE_FN_SetCredit(X) X(int, SetCredit, (int index, const char* name), (index, name))
TILLCORE_FN_SetCredit(TILLCORE_DECLARE)

/** AllowGoodsReturn - allows or forbids goods-return receipts
 *
 * Goods returns (GoodsReturnCurrEx) need the module's permission, given with its own unit number
 * (code 3, TILLCORE_INFO_UNIT_NUMBER) as a password. A fresh module forbids them.
 *
 * @param unitNumber  the module's unit number to allow returns; the empty text forbids them.
 * @retval TILLCORE_NULL_POINTER  unitNumber is NULL.
 * @retval TILLCORE_WRONG_UNIT_NUMBER  the text is not empty and not the module's unit number.
 */
#define TILLCORE_FN_AllowGoodsReturn(X) X(int, AllowGoodsReturn, (const char* unitNumber), (unitNumber))
TILLCORE_FN_AllowGoodsReturn(TILLCORE_DECLARE)

/** ResetFiscal - cancels the open document
 *
 * An open fiscal receipt is cancelled with its items (its payment is never taken), an open
 * non-fiscal document ended; the paper shows "*** RECEIPT CANCELLED ***" or "*** DOCUMENT
 * CANCELLED ***". With no document open it does nothing and answers 0. Counters, totals and the
 * fiscal memory are never touched.
 *
 * @prints the cancellation line, only when a document was open (only then can a printer or card
 *     fault refuse it).
 * @retval TILLCORE_OK  also when no document was open.
 */
#define TILLCORE_FN_ResetFiscal(X) X(int, ResetFiscal, (void), ())
TILLCORE_FN_ResetFiscal(TILLCORE_DECLARE)

/* ==== Information ==== */

/** GetFiscalInfo - reads one information code into an answer buffer
 *
 * The answer is a zero-terminated text of fields each ended by TILLCORE_FS; what each code answers
 * is in enum tillcore_info_code and tillcore-codes(7). The library writes at most the buffer size
 * the code needs: TILLCORE_ANSWER_SIZE (256) bytes, TILLCORE_TANK_ANSWER_SIZE (512) for the tanks
 * (330 to 339) and TILLCORE_JOURNAL_INFO_SIZE (64) for code 910. The answer is emptied first and
 * stays empty on every refusal. Codes that take a parameter (357 pump totals, 911 journal) are
 * answered for parameter 0: use GetFiscalInfo2Ex for those.
 *
 * @param code  the information code (enum tillcore_info_code).
 * @param answer  the answer buffer, at least as large as the code needs (above).
 * @reads
 * @retval TILLCORE_NULL_POINTER  answer is NULL.
 * @retval TILLCORE_UNKNOWN_INFO_CODE  the module has no such code.
 * @retval TILLCORE_FUEL_ABSENT  a fuel code (320 to 329) of a fuel not programmed.
 * @retval TILLCORE_ROOM_TOO_SMALL  the answer would not fit the code's buffer size; nothing is
 *     written (GetFiscalInfo2Ex can offer more room).
 * @retval TILLCORE_END_OF_JOURNAL  code 911 on an empty journal.
 */
#define TILLCORE_FN_GetFiscalInfo(X) X(int, GetFiscalInfo, (int code, char* answer), (code, answer))
TILLCORE_FN_GetFiscalInfo(TILLCORE_DECLARE)

/** GetFiscalInfo2 - reads one information code with a parameter into an answer buffer
 *
 * As GetFiscalInfo, with the parameter that codes 357 (the pump) and 911 (the journal position)
 * take; other codes ignore it. The buffer sizes are GetFiscalInfo's (256 bytes for code 911).
 *
 * @param code  the information code (enum tillcore_info_code).
 * @param parameter  the pump (0 to 15) for code 357; the byte position in the journal (0 to its
 *     length) for code 911; ignored by other codes.
 * @param answer  the answer buffer, at least as large as the code needs.
 * @reads
 * @retval TILLCORE_NULL_POINTER  answer is NULL.
 * @retval TILLCORE_UNKNOWN_INFO_CODE  the module has no such code.
 * @retval TILLCORE_OUT_OF_RANGE  parameter outside the pumps (357) or the journal (911).
 * @retval TILLCORE_FUEL_ABSENT  a fuel code (320 to 329) of a fuel not programmed.
 * @retval TILLCORE_END_OF_JOURNAL  code 911 at the journal's end; the answer is empty.
 * @retval TILLCORE_ROOM_TOO_SMALL  the answer would not fit the code's buffer size.
 */
#define TILLCORE_FN_GetFiscalInfo2(X) X(int, GetFiscalInfo2, (int code, int parameter, char* answer), (code, parameter, answer))
TILLCORE_FN_GetFiscalInfo2(TILLCORE_DECLARE)

/** GetFiscalInfo2Ex - reads one information code with a parameter into a buffer of a given room
 *
 * As GetFiscalInfo2, but the answer may take up to room bytes (its terminating zero included),
 * for any code. The journal (code 911) is read with it in pieces: from a position, whole lines
 * that fit in room - 1 bytes (at most 1 MiB a call); a program starts at 0 and adds the length of
 * each piece until TILLCORE_END_OF_JOURNAL; on TILLCORE_ROOM_TOO_SMALL it offers more room at the
 * same position. The pieces' CRC-32 (LoadJournalCrc) is the one code 910 answers.
 *
 * @param code  the information code (enum tillcore_info_code).
 * @param parameter  the pump (0 to 15) for code 357; the byte position in the journal (0 to its
 *     length) for code 911; ignored by other codes.
 * @param answer  the answer buffer, at least room bytes.
 * @param room  the bytes the library may write, terminating zero included; above 0.
 * @reads
 * @retval TILLCORE_NULL_POINTER  answer is NULL.
 * @retval TILLCORE_ROOM_TOO_SMALL  room is 0 or less, or the answer (for code 911: the first line
 *     from the position) does not fit; nothing written.
 * @retval TILLCORE_UNKNOWN_INFO_CODE  the module has no such code.
 * @retval TILLCORE_OUT_OF_RANGE  parameter outside the pumps (357) or the journal (911).
 * @retval TILLCORE_FUEL_ABSENT  a fuel code (320 to 329) of a fuel not programmed.
 * @retval TILLCORE_END_OF_JOURNAL  code 911 at the journal's end; the answer is empty.
 */
#define TILLCORE_FN_GetFiscalInfo2Ex(X) X(int, GetFiscalInfo2Ex, (int code, int parameter, char* answer, int room), (code, parameter, answer, room))
TILLCORE_FN_GetFiscalInfo2Ex(TILLCORE_DECLARE)

/* ==== Fiscal receipt ==== */

/** BeginFiscalReceipt - opens a fiscal receipt
 *
 * The receipt takes the next receipt number (code 2). Items follow (PrintRecItemDepart,
 * ItemReturnEx, the fuel items), then an optional receipt adjustment (DiscountAdditionForReceipt)
 * and comment lines, and EndFiscalReceiptCurrEx (a sale) or GoodsReturnCurrEx (a return) closes
 * it; ResetFiscal cancels it. Before fiscalization every document is marked "*** TRAINING ***".
 *
 * @prints the header lines, the training mark, the date and time, the clerk, "RECEIPT n" and a
 *     rule.
 * @retval TILLCORE_DOCUMENT_OPEN  a document is already open.
 * @retval TILLCORE_LIMIT_REACHED  the receipt number would pass 99,999,999.
 * @retval TILLCORE_SHIFT_EXPIRED  the shift is older than 24 hours (fault shift-expired).
 */
#define TILLCORE_FN_BeginFiscalReceipt(X) X(int, BeginFiscalReceipt, (void), ())
TILLCORE_FN_BeginFiscalReceipt(TILLCORE_DECLARE)

/** PrintRecItemDepart - sells an item on the open fiscal receipt
 *
 * The item's amount is quantity times price, rounded to cents; it goes to the tax group's and the
 * department's turnover when the receipt is paid. The arguments are checked before the receipt.
 *
 * @param name  the item's name, at most 56 bytes; empty prints the department's name.
 * @param quantity  above 0, at most 99,999.999, rounded to thousandths.
 * @param price  the unit price, above 0, at most 999,999,999.99, rounded to cents.
 * @param taxIndex  tax group from 0 to 3 (letters A to D); the console sends its "Tax" box less 1.
 * @param unit  the unit printed after the quantity, at most 8 bytes, may be empty.
 * @param departIndex  department from 0 to 7; the console sends its "Depart" box less 1.
 * @prints the name and a line "quantity unit x price   amount letter".
 * @retval TILLCORE_NULL_POINTER  name or unit is NULL.
 * @retval TILLCORE_BAD_TEXT  name above 56 or unit above 8 bytes, or a control byte.
 * @retval TILLCORE_OUT_OF_RANGE  taxIndex outside 0 to 3 or departIndex outside 0 to 7.
 * @retval TILLCORE_BAD_VALUE  quantity or price NaN, infinite, 0 or less, or too large; an amount
 *     that rounds to 0.
 * @retval TILLCORE_LIMIT_REACHED  the amount or the receipt's total would pass 999,999,999.99.
 * @retval TILLCORE_NO_RECEIPT_OPEN  no fiscal receipt is open.
 * @retval TILLCORE_ALREADY_ADJUSTED  the receipt already carries its adjustment.
 * @retval TILLCORE_SHIFT_EXPIRED  the shift is older than 24 hours (fault shift-expired).
 */
#define TILLCORE_FN_PrintRecItemDepart(X) X(int, PrintRecItemDepart, (const char* name, double quantity, double price, int taxIndex, const char* unit, int departIndex), (name, quantity, price, taxIndex, unit, departIndex))
TILLCORE_FN_PrintRecItemDepart(TILLCORE_DECLARE)

/** DiscountAdditionForItem - adjusts the last item of the open receipt
 *
 * A negative value is a discount, a positive one an addition; it applies to the last item sold
 * (an item or a fuel item, not a return or void), once per item. A discount must leave the item
 * above zero. The label printed is the one SetVoidName chose.
 *
 * @param kind  1 percent of the item's amount, 2 a sum, 3 a sum per unit of quantity.
 * @param value  the adjustment, not 0: for kind 1 percent from -99.99 to 99.99, rounded to
 *     hundredths; for kinds 2 and 3 money, rounded to cents.
 * @prints the adjustment line (with the percentage for kind 1).
 * @retval TILLCORE_NO_RECEIPT_OPEN  no fiscal receipt is open.
 * @retval TILLCORE_NOTHING_TO_ADJUST  the receipt has no item, or its last item is a return or void.
 * @retval TILLCORE_ALREADY_ADJUSTED  the item, or the receipt, already carries its adjustment.
 * @retval TILLCORE_OUT_OF_RANGE  kind is not 1, 2 or 3 (checked after the receipt).
 * @retval TILLCORE_BAD_VALUE  value NaN, infinite, too large, rounding to 0, or a discount that
 *     leaves the item at zero or less.
 * @retval TILLCORE_LIMIT_REACHED  the receipt's total would pass 999,999,999.99.
 */
#define TILLCORE_FN_DiscountAdditionForItem(X) X(int, DiscountAdditionForItem, (int kind, double value), (kind, value))
TILLCORE_FN_DiscountAdditionForItem(TILLCORE_DECLARE)

/** DiscountAdditionForReceipt - adjusts the whole open receipt
 *
 * A negative value is a discount, a positive one an addition, of the receipt's subtotal. It is
 * printed with the totals when the receipt is paid (SUBTOTAL, then the adjustment) and shared out
 * over the items' tax groups and departments in proportion. Once per receipt; after it no item,
 * return or item adjustment is accepted.
 *
 * @param kind  1 percent of the subtotal, 2 a sum.
 * @param value  the adjustment, not 0: percent from -99.99 to 99.99 (kind 1) or money (kind 2).
 * @retval TILLCORE_OUT_OF_RANGE  kind is not 1 or 2.
 * @retval TILLCORE_NO_RECEIPT_OPEN  no fiscal receipt is open.
 * @retval TILLCORE_ALREADY_ADJUSTED  the receipt already carries its adjustment.
 * @retval TILLCORE_NOTHING_TO_ADJUST  the receipt has no item, or a subtotal of 0 or less.
 * @retval TILLCORE_BAD_VALUE  value NaN, infinite, too large, rounding to 0, or a discount that
 *     leaves the receipt at zero or less.
 */
#define TILLCORE_FN_DiscountAdditionForReceipt(X) X(int, DiscountAdditionForReceipt, (int kind, double value), (kind, value))
TILLCORE_FN_DiscountAdditionForReceipt(TILLCORE_DECLARE)

/** ItemReturnEx - voids an item sold earlier in the open receipt, with the adjustment it carried
 *
 * The item is matched by name, price, tax group and department among the items of this receipt;
 * the quantity sold there less what was already voided must cover quantity. The void is added as
 * a negative item (with the adjustment's opposite), so the receipt's total falls.
 *
 * @param name  the sold item's name, at most 56 bytes.
 * @param quantity  the quantity to void, above 0, at most 99,999.999.
 * @param price  the sold item's unit price, above 0.
 * @param taxIndex  the sold item's tax group, 0 to 3.
 * @param unit  the unit printed, at most 8 bytes.
 * @param departIndex  the sold item's department, 0 to 7.
 * @param kind  the kind of adjustment the item carried: 0 none, 1 percent, 2 sum, 3 sum per unit.
 * @param value  that adjustment as DiscountAdditionForItem took it; 0 with kind 0.
 * @prints the void label (SetVoidName; "Return" when it is empty), the item line and its
 *     adjustment.
 * @retval TILLCORE_NULL_POINTER  name or unit is NULL.
 * @retval TILLCORE_BAD_TEXT  name above 56 or unit above 8 bytes, or a control byte.
 * @retval TILLCORE_OUT_OF_RANGE  taxIndex, departIndex or kind out of range.
 * @retval TILLCORE_BAD_VALUE  quantity, price or value not acceptable; a value with kind 0.
 * @retval TILLCORE_LIMIT_REACHED  the item's amount would pass 999,999,999.99.
 * @retval TILLCORE_NO_RECEIPT_OPEN  no fiscal receipt is open.
 * @retval TILLCORE_ALREADY_ADJUSTED  the receipt already carries its adjustment.
 * @retval TILLCORE_NO_MATCHING_ITEM  no item of this receipt matches, or too little of it is left.
 */
#define TILLCORE_FN_ItemReturnEx(X) X(int, ItemReturnEx, (const char* name, double quantity, double price, int taxIndex, const char* unit, int departIndex, int kind, double value), (name, quantity, price, taxIndex, unit, departIndex, kind, value))
TILLCORE_FN_ItemReturnEx(TILLCORE_DECLARE)

/** GoodsReturnCurrEx - closes the open receipt as a goods return, paying the total out
 *
 * The customer gets the receipt's total back: the payouts, cash converted at its currency's rate
 * plus credits, must equal the total (within one cent when foreign cash is paid out), and each
 * cash amount must be in the drawer. The turnovers fall by the total and the receipt counts as a
 * return receipt. Returns must be allowed (AllowGoodsReturn).
 *
 * @param cash1  cash paid out in currency 0 (the home currency), 0 or more, rounded to cents.
 * @param credit1  paid out with credit 0, 0 or more.
 * @param credit2  paid out with credit 1.
 * @param credit3  paid out with credit 2.
 * @param credit4  paid out with credit 3.
 * @param credit5  paid out with credit 4.
 * @param credit6  paid out with credit 5.
 * @param credit7  paid out with credit 6.
 * @param credit8  paid out with credit 7.
 * @param cash2  cash paid out in currency 1.
 * @param cash3  cash paid out in currency 2.
 * @param cash4  cash paid out in currency 3.
 * @prints "RETURN TOTAL", the tax breakdown, the payouts, the receipt number and the footer.
 * @retval TILLCORE_NO_RECEIPT_OPEN  no fiscal receipt is open.
 * @retval TILLCORE_NOTHING_TO_ADJUST  the receipt has no item.
 * @retval TILLCORE_BAD_VALUE  an amount NaN, infinite, negative or above 999,999,999.99.
 * @retval TILLCORE_NO_CURRENCY  cash in a currency that is not defined.
 * @retval TILLCORE_LIMIT_REACHED  a sum or a total would pass its limit.
 * @retval TILLCORE_RETURNS_NOT_ALLOWED  goods returns are not allowed.
 * @retval TILLCORE_PAYMENT_MISMATCH  the payouts differ from the total.
 * @retval TILLCORE_DRAWER_SHORT  the drawer holds less cash than paid out in a currency.
 */
#define TILLCORE_FN_GoodsReturnCurrEx(X) X(int, GoodsReturnCurrEx, (double cash1, double credit1, double credit2, double credit3, double credit4, double credit5, double credit6, double credit7, double credit8, double cash2, double cash3, double cash4), (cash1, credit1, credit2, credit3, credit4, credit5, credit6, credit7, credit8, cash2, cash3, cash4))
TILLCORE_FN_GoodsReturnCurrEx(TILLCORE_DECLARE)

/** EndFiscalReceiptCurrEx - pays and closes the open fiscal receipt
 *
 * Cash in currencies 1 to 3 counts at its currency's rate. Credits may not exceed the total; cash
 * and credits together must cover it, and the change (what they pass the total by) is given in
 * currency 0 cash, which the drawer must hold after taking cash1. Closing books the receipt:
 * tax, department and credit turnovers, the day's turnover and the grand total, the drawer, the
 * tank figures and pump totalizers of fuel items; the next receipt number follows.
 *
 * @param cash1  cash in currency 0 (the home currency), 0 or more, rounded to cents.
 * @param credit1  paid with credit 0 (SetCredit index 0), 0 or more.
 * @param credit2  paid with credit 1.
 * @param credit3  paid with credit 2.
 * @param credit4  paid with credit 3.
 * @param credit5  paid with credit 4.
 * @param credit6  paid with credit 5.
 * @param credit7  paid with credit 6.
 * @param credit8  paid with credit 7.
 * @param cash2  cash in currency 1.
 * @param cash3  cash in currency 2.
 * @param cash4  cash in currency 3.
 * @prints the subtotal and receipt adjustment, "TOTAL", the tax breakdown, the payments, the
 *     change, the totals in the print currencies (SetPrintVal), the receipt number and the footer.
 * @retval TILLCORE_NO_RECEIPT_OPEN  no fiscal receipt is open.
 * @retval TILLCORE_NOTHING_TO_ADJUST  the receipt has no item.
 * @retval TILLCORE_BAD_VALUE  an amount NaN, infinite, negative or above 999,999,999.99.
 * @retval TILLCORE_NO_CURRENCY  cash in a currency that is not defined.
 * @retval TILLCORE_LIMIT_REACHED  a sum or a total would pass its limit.
 * @retval TILLCORE_PAYMENT_MISMATCH  the credits exceed the total.
 * @retval TILLCORE_PAYMENT_SHORT  cash and credits together are less than the total.
 * @retval TILLCORE_DRAWER_SHORT  the drawer cannot give the change.
 */
#define TILLCORE_FN_EndFiscalReceiptCurrEx(X) X(int, EndFiscalReceiptCurrEx, (double cash1, double credit1, double credit2, double credit3, double credit4, double credit5, double credit6, double credit7, double credit8, double cash2, double cash3, double cash4), (cash1, credit1, credit2, credit3, credit4, credit5, credit6, credit7, credit8, cash2, cash3, cash4))
TILLCORE_FN_EndFiscalReceiptCurrEx(TILLCORE_DECLARE)

/** PrintCommentLine - prints a comment line on the open fiscal receipt
 *
 * A text longer than the line width (SetLineFR) is wrapped; an empty text prints an empty line.
 *
 * @param text  the comment, at most 120 bytes.
 * @param attribute  print attribute, 0 to 255; the emulator prints every line alike. The console
 *     sends its hexadecimal box.
 * @prints the text.
 * @retval TILLCORE_NULL_POINTER  text is NULL.
 * @retval TILLCORE_BAD_TEXT  text above 120 bytes or holding a control byte.
 * @retval TILLCORE_OUT_OF_RANGE  attribute outside 0 to 255.
 * @retval TILLCORE_NO_RECEIPT_OPEN  no fiscal receipt is open.
 */
#define TILLCORE_FN_PrintCommentLine(X) X(int, PrintCommentLine, (const char* text, int attribute), (text, attribute))
TILLCORE_FN_PrintCommentLine(TILLCORE_DECLARE)

/** PrintCopyOfLastReceipt - prints a copy of the last fiscal receipt
 *
 * The last receipt closed (a sale, a return or an automat sale) is printed again between copy
 * marks; the copy is not a fiscal receipt and moves no total.
 *
 * @prints "*** COPY ***", the last receipt, "*** COPY - NOT A FISCAL RECEIPT ***".
 * @retval TILLCORE_DOCUMENT_OPEN  a document is open.
 * @retval TILLCORE_NO_LAST_RECEIPT  no receipt was closed yet.
 */
#define TILLCORE_FN_PrintCopyOfLastReceipt(X) X(int, PrintCopyOfLastReceipt, (void), ())
TILLCORE_FN_PrintCopyOfLastReceipt(TILLCORE_DECLARE)

/* ==== Non-fiscal documents ==== */

/** BeginNonFiscalReceipt - opens a non-fiscal document
 *
 * Text lines (PrintNonFiscalLine), tare and deposit items follow; EndNonFiscalReceipt ends it.
 *
 * @prints the header lines, the date and time, "NON-FISCAL DOCUMENT" and a rule.
 * @retval TILLCORE_DOCUMENT_OPEN  a document is already open.
 */
#define TILLCORE_FN_BeginNonFiscalReceipt(X) X(int, BeginNonFiscalReceipt, (void), ())
TILLCORE_FN_BeginNonFiscalReceipt(TILLCORE_DECLARE)

/** EndNonFiscalReceipt - ends the open non-fiscal document
 *
 * @prints "NON-FISCAL DOCUMENT" and the footer.
 * @retval TILLCORE_NO_NONFISCAL_OPEN  no non-fiscal document is open.
 */
#define TILLCORE_FN_EndNonFiscalReceipt(X) X(int, EndNonFiscalReceipt, (void), ())
TILLCORE_FN_EndNonFiscalReceipt(TILLCORE_DECLARE)

/** PrintNonFiscalLine - prints a text line on the open non-fiscal document
 *
 * A text longer than the line width is wrapped; an empty text prints an empty line.
 *
 * @param text  the line, at most 120 bytes.
 * @param attribute  print attribute, 0 to 255; the emulator prints every line alike.
 * @prints the text.
 * @retval TILLCORE_NULL_POINTER  text is NULL.
 * @retval TILLCORE_BAD_TEXT  text above 120 bytes or holding a control byte.
 * @retval TILLCORE_OUT_OF_RANGE  attribute outside 0 to 255.
 * @retval TILLCORE_NO_NONFISCAL_OPEN  no non-fiscal document is open.
 */
#define TILLCORE_FN_PrintNonFiscalLine(X) X(int, PrintNonFiscalLine, (const char* text, int attribute), (text, attribute))
TILLCORE_FN_PrintNonFiscalLine(TILLCORE_DECLARE)

/** PrintTareItem - receives tare back on the open non-fiscal document, paying its value out
 *
 * The value (quantity times price, rounded to cents) is paid to the customer from the drawer's
 * currency 0 cash and counted in the shift's tare received.
 *
 * @param name  the tare's name, at most 56 bytes.
 * @param quantity  above 0, at most 99,999.999.
 * @param price  the unit value, above 0, at most 999,999,999.99.
 * @prints "Tare received: name" and the value paid out.
 * @retval TILLCORE_NULL_POINTER  name is NULL.
 * @retval TILLCORE_BAD_TEXT  name above 56 bytes or holding a control byte.
 * @retval TILLCORE_BAD_VALUE  quantity or price not acceptable, or a value that rounds to 0.
 * @retval TILLCORE_LIMIT_REACHED  the value would pass 999,999,999.99.
 * @retval TILLCORE_NO_NONFISCAL_OPEN  no non-fiscal document is open.
 * @retval TILLCORE_DRAWER_SHORT  the drawer holds less currency 0 cash than the value.
 */
#define TILLCORE_FN_PrintTareItem(X) X(int, PrintTareItem, (const char* name, double quantity, double price), (name, quantity, price))
TILLCORE_FN_PrintTareItem(TILLCORE_DECLARE)

/** PrintTareItemVoid - sells tare on the open non-fiscal document, taking its value in
 *
 * The value (quantity times price) goes into the drawer's currency 0 cash and is counted in the
 * shift's tare sold.
 *
 * @param name  the tare's name, at most 56 bytes.
 * @param quantity  above 0, at most 99,999.999.
 * @param price  the unit value, above 0, at most 999,999,999.99.
 * @prints "Tare sold: name" and the value.
 * @retval TILLCORE_NULL_POINTER  name is NULL.
 * @retval TILLCORE_BAD_TEXT  name above 56 bytes or holding a control byte.
 * @retval TILLCORE_BAD_VALUE  quantity or price not acceptable, or a value that rounds to 0.
 * @retval TILLCORE_LIMIT_REACHED  the value, or the drawer, would pass 999,999,999.99.
 * @retval TILLCORE_NO_NONFISCAL_OPEN  no non-fiscal document is open.
 */
#define TILLCORE_FN_PrintTareItemVoid(X) X(int, PrintTareItemVoid, (const char* name, double quantity, double price), (name, quantity, price))
TILLCORE_FN_PrintTareItemVoid(TILLCORE_DECLARE)

/** PrintDepositReceive - takes a deposit in on the open non-fiscal document
 *
 * The value (quantity times price) goes into the drawer's currency 0 cash and is counted in the
 * shift's deposits received.
 *
 * @param name  the deposit's name, at most 56 bytes.
 * @param quantity  above 0, at most 99,999.999.
 * @param price  the unit value, above 0, at most 999,999,999.99.
 * @prints "Deposit in: name" and the value.
 * @retval TILLCORE_NULL_POINTER  name is NULL.
 * @retval TILLCORE_BAD_TEXT  name above 56 bytes or holding a control byte.
 * @retval TILLCORE_BAD_VALUE  quantity or price not acceptable, or a value that rounds to 0.
 * @retval TILLCORE_LIMIT_REACHED  the value, or the drawer, would pass 999,999,999.99.
 * @retval TILLCORE_NO_NONFISCAL_OPEN  no non-fiscal document is open.
 */
#define TILLCORE_FN_PrintDepositReceive(X) X(int, PrintDepositReceive, (const char* name, double quantity, double price), (name, quantity, price))
TILLCORE_FN_PrintDepositReceive(TILLCORE_DECLARE)

/** PrintDepositRefund - refunds a deposit on the open non-fiscal document
 *
 * The value (quantity times price) is paid out of the drawer's currency 0 cash and counted in the
 * shift's deposits refunded.
 *
 * @param name  the deposit's name, at most 56 bytes.
 * @param quantity  above 0, at most 99,999.999.
 * @param price  the unit value, above 0, at most 999,999,999.99.
 * @prints "Deposit out: name" and the value paid out.
 * @retval TILLCORE_NULL_POINTER  name is NULL.
 * @retval TILLCORE_BAD_TEXT  name above 56 bytes or holding a control byte.
 * @retval TILLCORE_BAD_VALUE  quantity or price not acceptable, or a value that rounds to 0.
 * @retval TILLCORE_LIMIT_REACHED  the value would pass 999,999,999.99.
 * @retval TILLCORE_NO_NONFISCAL_OPEN  no non-fiscal document is open.
 * @retval TILLCORE_DRAWER_SHORT  the drawer holds less currency 0 cash than the value.
 */
#define TILLCORE_FN_PrintDepositRefund(X) X(int, PrintDepositRefund, (const char* name, double quantity, double price), (name, quantity, price))
TILLCORE_FN_PrintDepositRefund(TILLCORE_DECLARE)

/** PrintHeader - prints the header lines
 *
 * Allowed with no document or a non-fiscal document open. With every header line empty it prints
 * nothing.
 *
 * @prints the non-empty header lines, centred.
 * @retval TILLCORE_DOCUMENT_OPEN  a fiscal receipt is open.
 */
#define TILLCORE_FN_PrintHeader(X) X(int, PrintHeader, (void), ())
TILLCORE_FN_PrintHeader(TILLCORE_DECLARE)

/* ==== Cash, drawer, display, clerk ==== */

/** MoneyInCurr - puts cash into the drawer (money in) in one currency
 *
 * Counted in the shift's money in; code 50 + currencyIndex (TILLCORE_INFO_CASH_IN_DRAWER_BASE)
 * reads the drawer.
 *
 * @param currencyIndex  currency from 0 to 3; the console's row 1 sends 0.
 * @param amount  above 0, at most 999,999,999.99, rounded to cents.
 * @prints a "MONEY IN" slip with the currency and amount.
 * @retval TILLCORE_OUT_OF_RANGE  currencyIndex outside 0 to 3.
 * @retval TILLCORE_BAD_VALUE  amount NaN, infinite, 0 or less, or too large.
 * @retval TILLCORE_DOCUMENT_OPEN  a document is open.
 * @retval TILLCORE_NO_CURRENCY  the currency is not defined.
 * @retval TILLCORE_LIMIT_REACHED  the drawer would pass 9,999,999,999,999.99.
 */
#define TILLCORE_FN_MoneyInCurr(X) X(int, MoneyInCurr, (int currencyIndex, double amount), (currencyIndex, amount))
TILLCORE_FN_MoneyInCurr(TILLCORE_DECLARE)

/** MoneyOutCurr - takes cash out of the drawer (money out) in one currency
 *
 * Counted in the shift's money out.
 *
 * @param currencyIndex  currency from 0 to 3.
 * @param amount  above 0, at most 999,999,999.99, rounded to cents.
 * @prints a "MONEY OUT" slip with the currency and amount.
 * @retval TILLCORE_OUT_OF_RANGE  currencyIndex outside 0 to 3.
 * @retval TILLCORE_BAD_VALUE  amount NaN, infinite, 0 or less, or too large.
 * @retval TILLCORE_DOCUMENT_OPEN  a document is open.
 * @retval TILLCORE_NO_CURRENCY  the currency is not defined.
 * @retval TILLCORE_DRAWER_SHORT  the drawer holds less of the currency than amount.
 */
#define TILLCORE_FN_MoneyOutCurr(X) X(int, MoneyOutCurr, (int currencyIndex, double amount), (currencyIndex, amount))
TILLCORE_FN_MoneyOutCurr(TILLCORE_DECLARE)

/** CustomerDisplay - shows two lines on the customer display
 *
 * Allowed at any time; the lines stay until the next call (or SetDispTime). TillcoreModuleState
 * (tillcore_module.h) reads them.
 *
 * @param mode  0 (the only mode; the console always sends 0).
 * @param line1  the upper line, at most 20 bytes, may be empty.
 * @param line2  the lower line, at most 20 bytes, may be empty.
 * @retval TILLCORE_OUT_OF_RANGE  mode is not 0.
 * @retval TILLCORE_NULL_POINTER  a line is NULL.
 * @retval TILLCORE_BAD_TEXT  a line above 20 bytes or holding a control byte.
 */
#define TILLCORE_FN_CustomerDisplay(X) X(int, CustomerDisplay, (int mode, const char* line1, const char* line2), (mode, line1, line2))
TILLCORE_FN_CustomerDisplay(TILLCORE_DECLARE)

/** PrintErrorMessage - prints a message line on the paper
 *
 * Allowed with no document or a non-fiscal document open; a long message is wrapped.
 *
 * @param message  the message, at most 120 bytes.
 * @prints "!! " and the message.
 * @retval TILLCORE_NULL_POINTER  message is NULL.
 * @retval TILLCORE_BAD_TEXT  message above 120 bytes or holding a control byte.
 * @retval TILLCORE_DOCUMENT_OPEN  a fiscal receipt is open.
 */
#define TILLCORE_FN_PrintErrorMessage(X) X(int, PrintErrorMessage, (const char* message), (message))
TILLCORE_FN_PrintErrorMessage(TILLCORE_DECLARE)

/** OpenCashDrawer - opens the cash drawer
 *
 * The drawer stays open until it is pushed shut (TillcoreModuleCloseDrawer in the emulator).
 * Allowed with no document or a non-fiscal document open.
 *
 * @retval TILLCORE_DOCUMENT_OPEN  a fiscal receipt is open.
 */
#define TILLCORE_FN_OpenCashDrawer(X) X(int, OpenCashDrawer, (void), ())
TILLCORE_FN_OpenCashDrawer(TILLCORE_DECLARE)

/** SetClerk - sets the clerk printed in the head of documents
 *
 * Documents opened afterwards print "Clerk: name" below the date; an empty name prints nothing.
 *
 * @param attribute  print attribute, 0 to 255 but not 28; the console sends its hexadecimal box.
 * @param name  the clerk's name, at most 24 bytes, may be empty.
 * @retval TILLCORE_OUT_OF_RANGE  attribute outside 0 to 255, or 28.
 * @retval TILLCORE_NULL_POINTER  name is NULL.
 * @retval TILLCORE_BAD_TEXT  name above 24 bytes or holding a control byte.
 * @retval TILLCORE_DOCUMENT_OPEN  a document is open.
 */
#define TILLCORE_FN_SetClerk(X) X(int, SetClerk, (int attribute, const char* name), (attribute, name))
TILLCORE_FN_SetClerk(TILLCORE_DECLARE)

/** SetDispParam - sets the customer display's code page and number form
 *
 * The module keeps both for the display; no information code reads them back.
 *
 * @param codeIndex  the display's code page: 0 DOS, 1 Windows. The console sends -1 when its list
 *     has no selection, which is refused.
 * @param typeIndex  0 decimal, 1 hexadecimal.
 * @retval TILLCORE_OUT_OF_RANGE  a value other than 0 or 1.
 */
#define TILLCORE_FN_SetDispParam(X) X(int, SetDispParam, (int codeIndex, int typeIndex), (codeIndex, typeIndex))
TILLCORE_FN_SetDispParam(TILLCORE_DECLARE)

/** SetDispTime - shows the module's date and time on the customer display
 *
 * Line 1 shows the date "dd.mm.yyyy", line 2 the time "hh:mm", both from the module's clock.
 *
 * @retval TILLCORE_OK  whenever the module answers.
 */
#define TILLCORE_FN_SetDispTime(X) X(int, SetDispTime, (void), ())
TILLCORE_FN_SetDispTime(TILLCORE_DECLARE)

/* ==== Barcode ==== */

/** PrintBarCodeTG2480 - prints a barcode on a TG2480 printer
 *
 * The attached printer must be type 4 (SetPrinterTypeEx2). Symbologies and the data they take:
 * 0 UPC-A (11 or 12 digits), 1 UPC-E (11 or 12 digits starting with 0), 2 EAN-13 (12 or 13
 * digits), 3 EAN-8 (7 or 8 digits), 4 CODE 39 (digits, A to Z, space and - . $ / + %), 5 ITF (an
 * even number of digits), 6 CODABAR (digits, A to D and $ + - . / :), 7 CODE 93 and 8 CODE 128
 * (ASCII). Allowed with no document or a non-fiscal document open.
 *
 * @param symbology  0 to 8, as above (the order of the ESC/POS barcode systems).
 * @param hriPosition  where the human-readable text goes: 0 none, 1 above, 2 below, 3 both.
 * @param height  bar height in dots, 1 to 255.
 * @param width  module width, 1 to 6.
 * @param data  the barcode's data, 1 to 24 bytes.
 * @prints the barcode "[SYMBOLOGY data]" with the text above or below it.
 * @retval TILLCORE_OUT_OF_RANGE  symbology, hriPosition, height or width out of range.
 * @retval TILLCORE_NULL_POINTER  data is NULL.
 * @retval TILLCORE_BAD_TEXT  data empty, above 24 bytes, or holding a control byte.
 * @retval TILLCORE_BAD_BARCODE  data not valid for the symbology.
 * @retval TILLCORE_NO_BARCODE_PRINTER  the printer type is not 4 (TG2480).
 * @retval TILLCORE_DOCUMENT_OPEN  a fiscal receipt is open.
 */
#define TILLCORE_FN_PrintBarCodeTG2480(X) X(int, PrintBarCodeTG2480, (int symbology, int hriPosition, int height, int width, const char* data), (symbology, hriPosition, height, width, data))
TILLCORE_FN_PrintBarCodeTG2480(TILLCORE_DECLARE)

/* ==== Receipt options ==== */

/** SetLineFR - sets the printer's line width
 *
 * Documents are printed at this width: longer lines wrap, totals are flush right. A fresh module
 * has 40. Code 303 (TILLCORE_INFO_FR_OPTIONS) answers it as its last field.
 *
 * @param lineWidth  characters per line, 24 to 64. The console sends 0 for a box that holds no
 *     number, which is refused.
 * @retval TILLCORE_OUT_OF_RANGE  lineWidth outside 24 to 64.
 * @retval TILLCORE_DOCUMENT_OPEN  a document is open.
 */
#define TILLCORE_FN_SetLineFR(X) X(int, SetLineFR, (int lineWidth), (lineWidth))
TILLCORE_FN_SetLineFR(TILLCORE_DECLARE)

/** SetEnableFR - switches the totals in print currencies on or off
 *
 * While on, a paid receipt also prints its total converted into each print currency (SetPrintVal)
 * whose row is set to print and whose period holds the module's date. Code 303 answers it as
 * field 1.
 *
 * @param enabled  1 on, 0 off.
 * @retval TILLCORE_OUT_OF_RANGE  enabled is neither 0 nor 1.
 */
#define TILLCORE_FN_SetEnableFR(X) X(int, SetEnableFR, (int enabled), (enabled))
TILLCORE_FN_SetEnableFR(TILLCORE_DECLARE)

/** SetVoidName - chooses the label printed for discounts and voids, or for additions
 *
 * One number space for both labels: 0 "Void", 1 "Discount", 2 none (a bare "-"; an item void
 * then prints "Return"), for discounts and voids; 10 (TILLCORE_SURCHARGE_NAME_BASE)
 * "Surcharge" and 11 "Service" for additions. No information code reads it back.
 *
 * @param nameCode  0, 1 or 2 for the void label; 10 or 11 for the addition label.
 * @retval TILLCORE_OUT_OF_RANGE  any other code.
 */
#define TILLCORE_FN_SetVoidName(X) X(int, SetVoidName, (int nameCode), (nameCode))
TILLCORE_FN_SetVoidName(TILLCORE_DECLARE)

/** SetPrintVal - sets one print-currency row: a rate and the period in which it prints
 *
 * A paid receipt prints "TOTAL at rate" with its total converted at the rate (multiplied by it
 * when the conversion is direct, divided when indirect, SetConvertType) while the totals in print
 * currencies are on (SetEnableFR), the row's print flag is set and the module's date lies within
 * the period. Codes 303 to 305 (TILLCORE_INFO_PRINT_CURRENCY_BASE) read the rows back.
 *
 * @param row  the row, 1 to 3 (read back with code 302 + row).
 * @param print  true prints the row's total.
 * @param rate  the rate as a decimal text (digits and at most one point), at most 12 bytes; may
 *     be empty when print is false.
 * @param firstDay  the first day of the period, "yyyymmdd".
 * @param lastDay  the last day of the period, "yyyymmdd", not before firstDay.
 * @retval TILLCORE_OUT_OF_RANGE  row outside 1 to 3.
 * @retval TILLCORE_NULL_POINTER  a text is NULL.
 * @retval TILLCORE_BAD_TEXT  rate above 12 bytes or holding a control byte.
 * @retval TILLCORE_BAD_DATE  a day is malformed or impossible.
 * @retval TILLCORE_DATE_ORDER  firstDay is after lastDay.
 * @retval TILLCORE_BAD_VALUE  rate is not a decimal number, or print is true with a rate that is
 *     empty or 0.
 */
#define TILLCORE_FN_SetPrintVal(X) X(int, SetPrintVal, (int row, bool print, const char* rate, const char* firstDay, const char* lastDay), (row, print, rate, firstDay, lastDay))
TILLCORE_FN_SetPrintVal(TILLCORE_DECLARE)

/** SetConvertType - chooses how totals in print currencies are converted
 *
 * Direct multiplies the receipt's total by the row's rate, indirect divides it by the rate. A
 * fresh module converts indirectly. Code 306 (TILLCORE_INFO_CONVERSION_TYPE) reads it back.
 *
 * @param indirect  true indirect, false direct.
 * @retval TILLCORE_OK  whenever the module answers.
 */
#define TILLCORE_FN_SetConvertType(X) X(int, SetConvertType, (bool indirect), (indirect))
TILLCORE_FN_SetConvertType(TILLCORE_DECLARE)

/* ==== Reports ==== */

/** PrintVatTable - prints the tax table
 *
 * @prints the letters A to D with their rates, between the header and the footer.
 * @retval TILLCORE_DOCUMENT_OPEN  a document is open.
 */
#define TILLCORE_FN_PrintVatTable(X) X(int, PrintVatTable, (void), ())
TILLCORE_FN_PrintVatTable(TILLCORE_DECLARE)

/** PrintCurrencyTable - prints the currency table
 *
 * @prints each defined currency (numbered from 1) with its rate.
 * @retval TILLCORE_DOCUMENT_OPEN  a document is open.
 */
#define TILLCORE_FN_PrintCurrencyTable(X) X(int, PrintCurrencyTable, (void), ())
TILLCORE_FN_PrintCurrencyTable(TILLCORE_DECLARE)

/** PrintCreditTable - prints the credit table
 *
 * @prints the eight credit names, numbered from 1.
 * @retval TILLCORE_DOCUMENT_OPEN  a document is open.
 */
#define TILLCORE_FN_PrintCreditTable(X) X(int, PrintCreditTable, (void), ())
TILLCORE_FN_PrintCreditTable(TILLCORE_DECLARE)

/** PrintXReport - prints the X report: the shift so far, changing nothing
 *
 * @prints the next Z number, the shift's counters and totals that are not 0, the turnover per tax
 *     group, department and credit, and the cash in the drawer per currency.
 * @retval TILLCORE_DOCUMENT_OPEN  a document is open.
 */
#define TILLCORE_FN_PrintXReport(X) X(int, PrintXReport, (void), ())
TILLCORE_FN_PrintXReport(TILLCORE_DECLARE)

/** PrintMiniXReport - prints the short X report
 *
 * @prints the shift's receipts, sales, returns, the day's turnover and the currency 0 cash.
 * @retval TILLCORE_DOCUMENT_OPEN  a document is open.
 */
#define TILLCORE_FN_PrintMiniXReport(X) X(int, PrintMiniXReport, (void), ())
TILLCORE_FN_PrintMiniXReport(TILLCORE_DECLARE)

/** PrintZReport - closes the shift into the fiscal memory
 *
 * Books the shift as fiscal record number (Z count + 1) with the module's date, then clears the
 * shift: its counters and turnovers, the day's turnover, the day's receipt number; each tank's
 * stock becomes its Start. The cash stays in the drawer. The records are read back by the
 * periodic reports (and TillcoreModuleRecords).
 *
 * @prints "Z REPORT n" with the shift's figures and the tanks' figures.
 * @retval TILLCORE_DOCUMENT_OPEN  a document is open.
 * @retval TILLCORE_DATE_ORDER  the module's date is before the last record's (set the clock).
 * @retval TILLCORE_LIMIT_REACHED  99,999,999 records are booked.
 * @retval TILLCORE_FISCAL_MEMORY_FULL  the fiscal memory is full (fault fiscal-memory-full).
 */
#define TILLCORE_FN_PrintZReport(X) X(int, PrintZReport, (void), ())
TILLCORE_FN_PrintZReport(TILLCORE_DECLARE)

/** PrintSumPeriodicReport - prints the sum of the fiscal records of a period
 *
 * The records whose date lies from firstDate to lastDate are added up (rates, stocks and the
 * grand total taken from the last).
 *
 * @param firstDate  the first day, "yyyymmdd".
 * @param lastDate  the last day, "yyyymmdd", not before firstDate.
 * @prints "SUM PERIODIC REPORT", the first and last record, and the sums.
 * @retval TILLCORE_NULL_POINTER  a date is NULL.
 * @retval TILLCORE_BAD_DATE  a date is malformed or impossible.
 * @retval TILLCORE_DATE_ORDER  firstDate is after lastDate.
 * @retval TILLCORE_DOCUMENT_OPEN  a document is open.
 * @retval TILLCORE_NO_RECORDS  no record in the period.
 */
#define TILLCORE_FN_PrintSumPeriodicReport(X) X(int, PrintSumPeriodicReport, (const char* firstDate, const char* lastDate), (firstDate, lastDate))
TILLCORE_FN_PrintSumPeriodicReport(TILLCORE_DECLARE)

/** PrintPeriodicReport - prints the fiscal records of a period one by one, then their sum
 *
 * @param firstDate  the first day, "yyyymmdd".
 * @param lastDate  the last day, "yyyymmdd", not before firstDate.
 * @prints "PERIODIC REPORT", each record (marked TRAINING when made in training) and the sums.
 * @retval TILLCORE_NULL_POINTER  a date is NULL.
 * @retval TILLCORE_BAD_DATE  a date is malformed or impossible.
 * @retval TILLCORE_DATE_ORDER  firstDate is after lastDate.
 * @retval TILLCORE_DOCUMENT_OPEN  a document is open.
 * @retval TILLCORE_NO_RECORDS  no record in the period.
 */
#define TILLCORE_FN_PrintPeriodicReport(X) X(int, PrintPeriodicReport, (const char* firstDate, const char* lastDate), (firstDate, lastDate))
TILLCORE_FN_PrintPeriodicReport(TILLCORE_DECLARE)

/** PrintSumPeriodicReportByNumber - prints the sum of the fiscal records of a range of Z numbers
 *
 * @param firstNumber  the first Z report's number, from 1.
 * @param lastNumber  the last Z report's number, not below firstNumber.
 * @prints "SUM PERIODIC REPORT", the first and last record, and the sums.
 * @retval TILLCORE_OUT_OF_RANGE  firstNumber below 1, or lastNumber below firstNumber.
 * @retval TILLCORE_DOCUMENT_OPEN  a document is open.
 * @retval TILLCORE_NO_RECORDS  no record in the range.
 */
#define TILLCORE_FN_PrintSumPeriodicReportByNumber(X) X(int, PrintSumPeriodicReportByNumber, (int firstNumber, int lastNumber), (firstNumber, lastNumber))
TILLCORE_FN_PrintSumPeriodicReportByNumber(TILLCORE_DECLARE)

/** PrintPeriodicReportByNumber - prints the fiscal records of a range of Z numbers, then their sum
 *
 * @param firstNumber  the first Z report's number, from 1.
 * @param lastNumber  the last Z report's number, not below firstNumber.
 * @prints "PERIODIC REPORT", each record and the sums.
 * @retval TILLCORE_OUT_OF_RANGE  firstNumber below 1, or lastNumber below firstNumber.
 * @retval TILLCORE_DOCUMENT_OPEN  a document is open.
 * @retval TILLCORE_NO_RECORDS  no record in the range.
 */
#define TILLCORE_FN_PrintPeriodicReportByNumber(X) X(int, PrintPeriodicReportByNumber, (int firstNumber, int lastNumber), (firstNumber, lastNumber))
TILLCORE_FN_PrintPeriodicReportByNumber(TILLCORE_DECLARE)

/* ==== Fuel tables ==== */

/** SetFuel - programs, changes or removes a fuel
 *
 * A fuel has a name, a unit, a tax group, the decimals its quantities may have, and a price
 * (SetFuelPrice; a new fuel's price is 0 until set). An empty name removes the fuel. A fresh
 * module has fuels 0 "Diesel" and 1 "Petrol 95". Code 320 + fuel (TILLCORE_INFO_FUEL_BASE) reads it
 * back.
 *
 * @param fuel  the fuel, 0 to TILLCORE_FUELS - 1 (9).
 * @param name  at most 16 bytes; empty removes the fuel.
 * @param decimals  decimals of quantities sold, 0 to 3 (not checked when removing).
 * @param tax  the tax group, 0 to 3 (not checked when removing).
 * @param unit  the unit, at most 8 bytes, may be empty.
 * @retval TILLCORE_OUT_OF_RANGE  fuel, decimals or tax out of range.
 * @retval TILLCORE_NULL_POINTER  name or unit is NULL.
 * @retval TILLCORE_BAD_TEXT  name above 16 or unit above 8 bytes, or a control byte.
 * @retval TILLCORE_DOCUMENT_OPEN  a document is open.
 * @retval TILLCORE_FUEL_IN_USE  removing a fuel that a tank in use holds.
 */
#define TILLCORE_FN_SetFuel(X) X(int, SetFuel, (int fuel, const char* name, int decimals, int tax, const char* unit), (fuel, name, decimals, tax, unit))
TILLCORE_FN_SetFuel(TILLCORE_DECLARE)

/** SetFuelPrice - sets a programmed fuel's unit price
 *
 * The price is printed on fuel items; their amount is the sum the dispenser sends.
 *
 * @param fuel  the fuel, 0 to 9.
 * @param price  above 0, at most 999,999.99, rounded to cents.
 * @retval TILLCORE_OUT_OF_RANGE  fuel outside 0 to 9.
 * @retval TILLCORE_BAD_VALUE  price NaN, infinite, 0 or less, or too large.
 * @retval TILLCORE_FUEL_ABSENT  the fuel is not programmed.
 * @retval TILLCORE_DOCUMENT_OPEN  a document is open.
 */
#define TILLCORE_FN_SetFuelPrice(X) X(int, SetFuelPrice, (int fuel, double price), (fuel, price))
TILLCORE_FN_SetFuelPrice(TILLCORE_DECLARE)

/** SetFuelTank - programs a tank, or takes it out of use
 *
 * A tank in use holds one fuel between a minimum and a maximum level; its stock figures (code
 * 330 + tank) are kept when it is reprogrammed or taken out of use (empty name). A fresh module has
 * tanks 0 and 1 in use, levels 500 to 20,000, stock 10,000.
 *
 * @param tank  the tank, 0 to TILLCORE_TANKS - 1 (9).
 * @param name  at most 16 bytes; empty takes the tank out of use.
 * @param fuel  the fuel it holds, 0 to 9 (programmed, unless name is empty).
 * @param minLevel  the minimum level, 0 to 99,999,999.999, rounded to thousandths.
 * @param maxLevel  the maximum level, from minLevel to 99,999,999.999; replenishment may not pass
 *     it (0: no maximum).
 * @retval TILLCORE_OUT_OF_RANGE  tank or fuel outside 0 to 9.
 * @retval TILLCORE_NULL_POINTER  name is NULL.
 * @retval TILLCORE_BAD_TEXT  name above 16 bytes or holding a control byte.
 * @retval TILLCORE_BAD_VALUE  a level NaN, infinite, negative or too large, or minLevel above
 *     maxLevel.
 * @retval TILLCORE_FUEL_ABSENT  naming a tank of a fuel that is not programmed.
 * @retval TILLCORE_DOCUMENT_OPEN  a document is open.
 */
#define TILLCORE_FN_SetFuelTank(X) X(int, SetFuelTank, (int tank, const char* name, int fuel, double minLevel, double maxLevel), (tank, name, fuel, minLevel, maxLevel))
TILLCORE_FN_SetFuelTank(TILLCORE_DECLARE)

/** SetFuelPump - programs a pump: its dec value and the tank behind each nozzle
 *
 * A fresh module has pumps 0 and 1 with nozzle 0 on tank 0 and nozzle 1 on tank 1. Code 340 + pump
 * (TILLCORE_INFO_PUMP_BASE) reads it back. The console sends 2 and -1 for empty cells.
 *
 * @param pump  the pump, 0 to TILLCORE_PUMPS - 1 (15).
 * @param dec  the pump's dec value, 0 to 3, kept for the pump and answered by code 340 + pump.
 * @param nozzle0  the tank of nozzle 0, 0 to 9, or -1 for none.
 * @param nozzle1  the tank of nozzle 1, as nozzle0.
 * @param nozzle2  the tank of nozzle 2.
 * @param nozzle3  the tank of nozzle 3.
 * @param nozzle4  the tank of nozzle 4.
 * @param nozzle5  the tank of nozzle 5.
 * @param nozzle6  the tank of nozzle 6.
 * @param nozzle7  the tank of nozzle 7.
 * @retval TILLCORE_OUT_OF_RANGE  pump, dec or a nozzle's tank out of range.
 * @retval TILLCORE_DOCUMENT_OPEN  a document is open.
 */
#define TILLCORE_FN_SetFuelPump(X) X(int, SetFuelPump, (int pump, int dec, int nozzle0, int nozzle1, int nozzle2, int nozzle3, int nozzle4, int nozzle5, int nozzle6, int nozzle7), (pump, dec, nozzle0, nozzle1, nozzle2, nozzle3, nozzle4, nozzle5, nozzle6, nozzle7))
TILLCORE_FN_SetFuelPump(TILLCORE_DECLARE)

/* ==== Fuel sales ==== */

/** PrRecItemFuel - sells fuel drawn at a pump's nozzle on the open fiscal receipt
 *
 * The fuel is the one in the tank behind the nozzle; the item's amount is the sum the dispenser
 * sends, and the price printed is the fuel's. The tank's figures and the nozzle's totalizers move
 * when the receipt is paid (shared over the payment kinds in proportion).
 *
 * @param pump  the pump, 0 to 15.
 * @param nozzle  the nozzle, 0 to 7.
 * @param quantity  above 0, at most 99,999.999, with no more decimals than the fuel allows.
 * @param sum  the amount from the dispenser, above 0, at most 999,999,999.99.
 * @prints the fuel with pump and nozzle, and "quantity unit x price   sum letter".
 * @retval TILLCORE_NO_RECEIPT_OPEN  no fiscal receipt is open.
 * @retval TILLCORE_ALREADY_ADJUSTED  the receipt already carries its adjustment.
 * @retval TILLCORE_OUT_OF_RANGE  pump or nozzle out of range.
 * @retval TILLCORE_NOZZLE_NOT_CONNECTED  no tank behind the nozzle, or the tank is not in use.
 * @retval TILLCORE_FUEL_ABSENT  the tank's fuel is not programmed.
 * @retval TILLCORE_BAD_VALUE  quantity or sum not acceptable (too many decimals included).
 * @retval TILLCORE_LIMIT_REACHED  the receipt's total would pass 999,999,999.99.
 * @retval TILLCORE_SHIFT_EXPIRED  the shift is older than 24 hours (fault shift-expired).
 */
#define TILLCORE_FN_PrRecItemFuel(X) X(int, PrRecItemFuel, (int pump, int nozzle, double quantity, double sum), (pump, nozzle, quantity, sum))
TILLCORE_FN_PrRecItemFuel(TILLCORE_DECLARE)

/** PrRecItemFuelVoid - voids fuel sold at a pump's nozzle in the open receipt
 *
 * The fuel sold at that pump and nozzle in this receipt, less what was voided there, must cover
 * quantity; the void is added as a negative item with the adjustment's opposite.
 *
 * @param pump  the pump, 0 to 15.
 * @param nozzle  the nozzle, 0 to 7.
 * @param quantity  the quantity to void, as PrRecItemFuel takes it.
 * @param sum  the amount to void, above 0.
 * @param kind  the adjustment the item carried: 0 none, 1 percent, 2 sum, 3 sum per unit.
 * @param discount  that adjustment (as DiscountAdditionForItem takes it); 0 for none.
 * @prints "Void", the fuel line and its adjustment.
 * @retval TILLCORE_NO_RECEIPT_OPEN  no fiscal receipt is open.
 * @retval TILLCORE_ALREADY_ADJUSTED  the receipt already carries its adjustment.
 * @retval TILLCORE_OUT_OF_RANGE  pump, nozzle or kind out of range.
 * @retval TILLCORE_NOZZLE_NOT_CONNECTED  no tank behind the nozzle, or the tank is not in use.
 * @retval TILLCORE_FUEL_ABSENT  the tank's fuel is not programmed.
 * @retval TILLCORE_BAD_VALUE  quantity, sum or discount not acceptable; a discount with kind 0.
 * @retval TILLCORE_NO_MATCHING_ITEM  too little fuel of that nozzle is sold in this receipt.
 */
#define TILLCORE_FN_PrRecItemFuelVoid(X) X(int, PrRecItemFuelVoid, (int pump, int nozzle, double quantity, double sum, int kind, double discount), (pump, nozzle, quantity, sum, kind, discount))
TILLCORE_FN_PrRecItemFuelVoid(TILLCORE_DECLARE)

/** PrRecItemFuelAutomat - sells fuel as a whole receipt, paid by one payment kind (an automat)
 *
 * Opens a fiscal receipt, sells the fuel item with its adjustment, and pays it in full: with cash
 * in a currency (enough foreign cash to cover the total, the rounding given back in currency 0) or
 * with a credit. No document may be open. The console sends pay code 0 when its list has no
 * selection.
 *
 * @param pump  the pump, 0 to 15.
 * @param nozzle  the nozzle, 0 to 7.
 * @param quantity  as PrRecItemFuel takes it.
 * @param sum  the amount from the dispenser, as PrRecItemFuel takes it.
 * @param kind  the item's adjustment: 0 none, 1 percent, 2 sum, 3 sum per unit.
 * @param discount  the adjustment (negative a discount); 0 for none.
 * @param payCode  0 to 3 cash in currency 0 to 3; TILLCORE_PAY_CODE_CREDIT_BASE (10) to 17 credit 0
 *     to 7 (the console's "Credit 1" sends 10).
 * @prints a whole receipt: header, the fuel item, its payment and the footer.
 * @retval TILLCORE_OUT_OF_RANGE  payCode, pump, nozzle or kind out of range.
 * @retval TILLCORE_DOCUMENT_OPEN  a document is open.
 * @retval TILLCORE_LIMIT_REACHED  the receipt number or a total would pass its limit.
 * @retval TILLCORE_NOZZLE_NOT_CONNECTED  no tank behind the nozzle, or the tank is not in use.
 * @retval TILLCORE_FUEL_ABSENT  the tank's fuel is not programmed.
 * @retval TILLCORE_BAD_VALUE  quantity, sum or discount not acceptable.
 * @retval TILLCORE_NO_CURRENCY  cash in a currency that is not defined.
 * @retval TILLCORE_DRAWER_SHORT  the drawer cannot give back the rounding of foreign cash.
 * @retval TILLCORE_SHIFT_EXPIRED  the shift is older than 24 hours (fault shift-expired).
 */
#define TILLCORE_FN_PrRecItemFuelAutomat(X) X(int, PrRecItemFuelAutomat, (int pump, int nozzle, double quantity, double sum, int kind, double discount, int payCode), (pump, nozzle, quantity, sum, kind, discount, payCode))
TILLCORE_FN_PrRecItemFuelAutomat(TILLCORE_DECLARE)

/** PrRecItemFuelAutomatEx - sells fuel as a whole receipt with a customer block
 *
 * As PrRecItemFuelAutomat; the receipt also prints the customer block after the item. The date
 * and time are printed as given (the receipt itself carries the module's clock).
 *
 * @param pump  the pump, 0 to 15.
 * @param nozzle  the nozzle, 0 to 7.
 * @param quantity  as PrRecItemFuel takes it.
 * @param sum  the amount from the dispenser.
 * @param kind  the item's adjustment: 0 none, 1 percent, 2 sum, 3 sum per unit.
 * @param discount  the adjustment; 0 for none.
 * @param payCode  0 to 3 cash in currency 0 to 3, 10 to 17 credit 0 to 7.
 * @param subclient  the sub-client number, 0 or more.
 * @param checkNumber  the check number, 0 or more.
 * @param yyyymmdd  the customer's date, "yyyymmdd".
 * @param hhmm  the customer's time, "hhmm".
 * @param name  the customer's name, at most 40 bytes, may be empty.
 * @param address  the address, at most 40 bytes, may be empty.
 * @param registration  the registration, at most 40 bytes, may be empty.
 * @param remark  a remark, at most 40 bytes, may be empty.
 * @prints a whole receipt: header, the fuel item, "Client s  check c", the date and time, the
 *     customer texts that are not empty, the payment and the footer.
 * @retval TILLCORE_OUT_OF_RANGE  subclient or checkNumber negative; payCode, pump, nozzle or kind
 *     out of range.
 * @retval TILLCORE_NULL_POINTER  a text is NULL.
 * @retval TILLCORE_BAD_TEXT  a customer text above 40 bytes or holding a control byte.
 * @retval TILLCORE_BAD_DATE  the date or time is malformed or impossible.
 * @retval TILLCORE_DOCUMENT_OPEN  a document is open.
 * @retval TILLCORE_LIMIT_REACHED  the receipt number or a total would pass its limit.
 * @retval TILLCORE_NOZZLE_NOT_CONNECTED  no tank behind the nozzle, or the tank is not in use.
 * @retval TILLCORE_FUEL_ABSENT  the tank's fuel is not programmed.
 * @retval TILLCORE_BAD_VALUE  quantity, sum or discount not acceptable.
 * @retval TILLCORE_NO_CURRENCY  cash in a currency that is not defined.
 * @retval TILLCORE_DRAWER_SHORT  the drawer cannot give back the rounding of foreign cash.
 * @retval TILLCORE_SHIFT_EXPIRED  the shift is older than 24 hours (fault shift-expired).
 */
#define TILLCORE_FN_PrRecItemFuelAutomatEx(X) X(int, PrRecItemFuelAutomatEx, (int pump, int nozzle, double quantity, double sum, int kind, double discount, int payCode, int subclient, int checkNumber, const char* yyyymmdd, const char* hhmm, const char* name, const char* address, const char* registration, const char* remark), (pump, nozzle, quantity, sum, kind, discount, payCode, subclient, checkNumber, yyyymmdd, hhmm, name, address, registration, remark))
TILLCORE_FN_PrRecItemFuelAutomatEx(TILLCORE_DECLARE)

/** DiscountAdditionForFuelItem - adjusts the last fuel item, with a comment
 *
 * As DiscountAdditionForItem, for a last item that is a fuel sale; the comment is printed before
 * or after the adjustment line.
 *
 * @param kind  1 percent, 2 sum, 3 sum per unit of quantity.
 * @param discount  the adjustment, not 0: negative a discount, positive an addition.
 * @param comment  at most 40 bytes; empty prints none.
 * @param mode  1 prints the comment before the adjustment line, 2 after it (the console sends 2).
 * @prints the comment and the adjustment line.
 * @retval TILLCORE_NULL_POINTER  comment is NULL.
 * @retval TILLCORE_BAD_TEXT  comment above 40 bytes or holding a control byte.
 * @retval TILLCORE_OUT_OF_RANGE  kind outside 1 to 3 or mode outside 1 to 2.
 * @retval TILLCORE_NO_RECEIPT_OPEN  no fiscal receipt is open.
 * @retval TILLCORE_NOTHING_TO_ADJUST  the last item is not a fuel sale.
 * @retval TILLCORE_ALREADY_ADJUSTED  the item, or the receipt, already carries its adjustment.
 * @retval TILLCORE_BAD_VALUE  discount NaN, infinite, too large, rounding to 0, or leaving the item
 *     at zero or less.
 * @retval TILLCORE_LIMIT_REACHED  the receipt's total would pass 999,999,999.99.
 */
#define TILLCORE_FN_DiscountAdditionForFuelItem(X) X(int, DiscountAdditionForFuelItem, (int kind, double discount, const char* comment, int mode), (kind, discount, comment, mode))
TILLCORE_FN_DiscountAdditionForFuelItem(TILLCORE_DECLARE)

/* ==== Fuel stock, data blocks, tank reports ==== */

/** AddFuel - books a delivery of fuel into a tank (replenishment)
 *
 * Adds to the tank's Replanish figure and so to its stock. Allowed with no document or a
 * non-fiscal document open.
 *
 * @param tank  the tank, 0 to 9.
 * @param quantity  above 0, at most 99,999,999.999, rounded to thousandths.
 * @prints "REPLENISHMENT", the tank and fuel with the quantity, and the new stock.
 * @retval TILLCORE_OUT_OF_RANGE  tank outside 0 to 9.
 * @retval TILLCORE_BAD_VALUE  quantity NaN, infinite, 0 or less, or too large.
 * @retval TILLCORE_NOZZLE_NOT_CONNECTED  the tank is not in use.
 * @retval TILLCORE_FUEL_ABSENT  the tank's fuel is not programmed.
 * @retval TILLCORE_DOCUMENT_OPEN  a fiscal receipt is open.
 * @retval TILLCORE_TANK_FULL  the stock would pass the tank's maximum level.
 * @retval TILLCORE_LIMIT_REACHED  the replenishment total would pass its limit.
 */
#define TILLCORE_FN_AddFuel(X) X(int, AddFuel, (int tank, double quantity), (tank, quantity))
TILLCORE_FN_AddFuel(TILLCORE_DECLARE)

/** FuelOverfilling - books fuel a nozzle delivered beyond the sale
 *
 * The quantity leaves the tank (its Overflow figure) and moves the nozzle's quantity totalizer.
 * Allowed with no document or a non-fiscal document open.
 *
 * @param pump  the pump, 0 to 15.
 * @param nozzle  the nozzle, 0 to 7.
 * @param quantity  above 0, at most 99,999.999, rounded to thousandths.
 * @prints "OVERFILLING" with the pump, nozzle and quantity.
 * @retval TILLCORE_BAD_VALUE  quantity NaN, infinite, 0 or less, or too large.
 * @retval TILLCORE_OUT_OF_RANGE  pump or nozzle out of range.
 * @retval TILLCORE_NOZZLE_NOT_CONNECTED  no tank behind the nozzle, or the tank is not in use.
 * @retval TILLCORE_FUEL_ABSENT  the tank's fuel is not programmed.
 * @retval TILLCORE_DOCUMENT_OPEN  a fiscal receipt is open.
 * @retval TILLCORE_LIMIT_REACHED  the overflow total would pass its limit.
 */
#define TILLCORE_FN_FuelOverfilling(X) X(int, FuelOverfilling, (int pump, int nozzle, double quantity), (pump, nozzle, quantity))
TILLCORE_FN_FuelOverfilling(TILLCORE_DECLARE)

/** WriteData - writes one of the module's 32-byte data blocks
 *
 * The module keeps the bytes as given, zero bytes included; information code 370 + blockIndex
 * (TILLCORE_INFO_DATA_BLOCK_BASE + block number) reads them back. Allowed with a document open.
 *
 * @param blockIndex  the block, 0 to TILLCORE_DATA_BLOCKS - 1 (127): block number less 1.
 * @param data32  TILLCORE_DATA_BLOCK_SIZE (32) bytes, any values.
 * @retval TILLCORE_OUT_OF_RANGE  blockIndex outside 0 to 127.
 * @retval TILLCORE_NULL_POINTER  data32 is NULL.
 */
#define TILLCORE_FN_WriteData(X) X(int, WriteData, (int blockIndex, const unsigned char* data32), (blockIndex, data32))
TILLCORE_FN_WriteData(TILLCORE_DECLARE)

/** FuelPrintTankReport - prints the tank report
 *
 * @prints each tank in use with its fuel, Start, Replenished, Overfilled and Stock.
 * @retval TILLCORE_DOCUMENT_OPEN  a document is open.
 */
#define TILLCORE_FN_FuelPrintTankReport(X) X(int, FuelPrintTankReport, (void), ())
TILLCORE_FN_FuelPrintTankReport(TILLCORE_DECLARE)

/** PrintTankSumPeriodicReport - prints the sum of the tank figures of the fiscal records of a period
 *
 * @param firstDate  the first day, "yyyymmdd".
 * @param lastDate  the last day, "yyyymmdd", not before firstDate.
 * @prints "TANK SUM PERIODIC REPORT", the first and last record, and the tanks' sums.
 * @retval TILLCORE_NULL_POINTER  a date is NULL.
 * @retval TILLCORE_BAD_DATE  a date is malformed or impossible.
 * @retval TILLCORE_DATE_ORDER  firstDate is after lastDate.
 * @retval TILLCORE_DOCUMENT_OPEN  a document is open.
 * @retval TILLCORE_NO_RECORDS  no record in the period.
 */
#define TILLCORE_FN_PrintTankSumPeriodicReport(X) X(int, PrintTankSumPeriodicReport, (const char* firstDate, const char* lastDate), (firstDate, lastDate))
TILLCORE_FN_PrintTankSumPeriodicReport(TILLCORE_DECLARE)

/** PrintTankPeriodicReport - prints the tank figures of the fiscal records of a period, then their sum
 *
 * @param firstDate  the first day, "yyyymmdd".
 * @param lastDate  the last day, "yyyymmdd", not before firstDate.
 * @prints "TANK PERIODIC REPORT", each record's tank figures and the sums.
 * @retval TILLCORE_NULL_POINTER  a date is NULL.
 * @retval TILLCORE_BAD_DATE  a date is malformed or impossible.
 * @retval TILLCORE_DATE_ORDER  firstDate is after lastDate.
 * @retval TILLCORE_DOCUMENT_OPEN  a document is open.
 * @retval TILLCORE_NO_RECORDS  no record in the period.
 */
#define TILLCORE_FN_PrintTankPeriodicReport(X) X(int, PrintTankPeriodicReport, (const char* firstDate, const char* lastDate), (firstDate, lastDate))
TILLCORE_FN_PrintTankPeriodicReport(TILLCORE_DECLARE)

/** PrintTankSumPeriodicReportByNumber - prints the sum of the tank figures of a range of Z numbers
 *
 * @param firstNumber  the first Z report's number, from 1.
 * @param lastNumber  the last Z report's number, not below firstNumber.
 * @prints "TANK SUM PERIODIC REPORT", the first and last record, and the tanks' sums.
 * @retval TILLCORE_OUT_OF_RANGE  firstNumber below 1, or lastNumber below firstNumber.
 * @retval TILLCORE_DOCUMENT_OPEN  a document is open.
 * @retval TILLCORE_NO_RECORDS  no record in the range.
 */
#define TILLCORE_FN_PrintTankSumPeriodicReportByNumber(X) X(int, PrintTankSumPeriodicReportByNumber, (int firstNumber, int lastNumber), (firstNumber, lastNumber))
TILLCORE_FN_PrintTankSumPeriodicReportByNumber(TILLCORE_DECLARE)

/** PrintTankPeriodicReportByNumber - prints the tank figures of a range of Z numbers, then their sum
 *
 * @param firstNumber  the first Z report's number, from 1.
 * @param lastNumber  the last Z report's number, not below firstNumber.
 * @prints "TANK PERIODIC REPORT", each record's tank figures and the sums.
 * @retval TILLCORE_OUT_OF_RANGE  firstNumber below 1, or lastNumber below firstNumber.
 * @retval TILLCORE_DOCUMENT_OPEN  a document is open.
 * @retval TILLCORE_NO_RECORDS  no record in the range.
 */
#define TILLCORE_FN_PrintTankPeriodicReportByNumber(X) X(int, PrintTankPeriodicReportByNumber, (int firstNumber, int lastNumber), (firstNumber, lastNumber))
TILLCORE_FN_PrintTankPeriodicReportByNumber(TILLCORE_DECLARE)

/* ==== Service ==== */

/** Fiscalization - makes the module fiscal from a date
 *
 * Ends training for good: from now on documents carry no training mark, Z reports are fiscal
 * records, and the chassis and identification numbers can no longer change. The shift must have
 * no receipts.
 *
 * @param yyyymmdd  the fiscalization date, "yyyymmdd": not after the module's date, not before the
 *     last fiscal record.
 * @prints "FISCALIZATION" with the date, the chassis and identification numbers.
 * @retval TILLCORE_NULL_POINTER  yyyymmdd is NULL.
 * @retval TILLCORE_BAD_DATE  the date is malformed or impossible.
 * @retval TILLCORE_FISCALIZED  the module is already fiscal.
 * @retval TILLCORE_DOCUMENT_OPEN  a document is open.
 * @retval TILLCORE_SHIFT_HAS_RECEIPTS  the shift has receipts: print the Z report first.
 * @retval TILLCORE_DATE_ORDER  the date is after the module's date or before the last record's.
 */
#define TILLCORE_FN_Fiscalization(X) X(int, Fiscalization, (const char* yyyymmdd), (yyyymmdd))
TILLCORE_FN_Fiscalization(TILLCORE_DECLARE)

/** GetBadBlocks - reads the list of the fiscal memory's bad blocks
 *
 * The answer is the block numbers as fields each ended by TILLCORE_FS, empty when there are none
 * (as on every emulated module); at most TILLCORE_ANSWER_SIZE - 1 bytes are written, and a longer
 * list is cut there.
 *
 * @param answer  an answer buffer of TILLCORE_ANSWER_SIZE (256) bytes.
 * @reads
 * @retval TILLCORE_NULL_POINTER  answer is NULL.
 */
#define TILLCORE_FN_GetBadBlocks(X) X(int, GetBadBlocks, (char* answer), (answer))
TILLCORE_FN_GetBadBlocks(TILLCORE_DECLARE)

/** SetShassi - sets the module's chassis number
 *
 * Only before fiscalization. Code 301 (TILLCORE_INFO_CHASSIS_NUMBER) reads it back.
 *
 * @param number  the chassis number, 1 to 20 bytes.
 * @retval TILLCORE_NULL_POINTER  number is NULL.
 * @retval TILLCORE_BAD_TEXT  number empty, above 20 bytes, or holding a control byte.
 * @retval TILLCORE_FISCALIZED  the module is fiscal.
 */
#define TILLCORE_FN_SetShassi(X) X(int, SetShassi, (const char* number), (number))
TILLCORE_FN_SetShassi(TILLCORE_DECLARE)

/** SetId - sets the module's identification number
 *
 * Only before fiscalization. Code 302 (TILLCORE_INFO_ID_NUMBER) reads it back.
 *
 * @param number  the identification number, 1 to 20 bytes.
 * @retval TILLCORE_NULL_POINTER  number is NULL.
 * @retval TILLCORE_BAD_TEXT  number empty, above 20 bytes, or holding a control byte.
 * @retval TILLCORE_FISCALIZED  the module is fiscal.
 */
#define TILLCORE_FN_SetId(X) X(int, SetId, (const char* number), (number))
TILLCORE_FN_SetId(TILLCORE_DECLARE)

/* ==== Journal ==== */

/** LoadJournalCrc - computes the journal checksum of a text
 *
 * Computed by the library on the host: the module is not asked, so it needs no module file and
 * no fault refuses it (a latency set from outside still holds it back). The checksum is CRC-32 as
 * zlib computes it, the one code 910 answers for the journal, so a program compares the journal
 * it read (GetFiscalInfo2Ex, code 911) with the module's.
 *
 * @param mode  0; any other mode answers 0.
 * @param text  the text; at most length bytes of it are read, up to its first zero byte.
 * @param length  the number of bytes, above 0.
 * @return the CRC-32 of the text, or 0 for a mode other than 0, a NULL text or a length of 0 or
 *     less.
 */
#define TILLCORE_FN_LoadJournalCrc(X) X(unsigned int, LoadJournalCrc, (int mode, const char* text, int length), (mode, text, length))
TILLCORE_FN_LoadJournalCrc(TILLCORE_DECLARE)

#undef TILLCORE_DECLARE

/* The 82 functions in one list, for whoever needs all of them (a binding table, a fake, exports). */
#define TILLCORE_FUNCTIONS(X) \
  TILLCORE_FN_SetHeaderEx2(X) TILLCORE_FN_SetFooter(X) TILLCORE_FN_SetFooter2(X) TILLCORE_FN_EnableFooter(X) \
  TILLCORE_FN_EnableFooter2(X) \
  TILLCORE_FN_SetVAT(X) TILLCORE_FN_SetCurrency(X) TILLCORE_FN_SetDate(X) TILLCORE_FN_SetTime(X) \
  TILLCORE_FN_SetPrinterTypeEx2(X) TILLCORE_FN_SetCompressionMode(X) TILLCORE_FN_SetTillImpuls(X) \
  TILLCORE_FN_SetDepartName(X) TILLCORE_FN_SetCredit(X) TILLCORE_FN_AllowGoodsReturn(X) TILLCORE_FN_ResetFiscal(X) \
  TILLCORE_FN_GetFiscalInfo(X) TILLCORE_FN_GetFiscalInfo2(X) TILLCORE_FN_GetFiscalInfo2Ex(X) \
  TILLCORE_FN_BeginFiscalReceipt(X) TILLCORE_FN_PrintRecItemDepart(X) TILLCORE_FN_DiscountAdditionForItem(X) \
  TILLCORE_FN_DiscountAdditionForReceipt(X) TILLCORE_FN_ItemReturnEx(X) TILLCORE_FN_GoodsReturnCurrEx(X) \
  TILLCORE_FN_EndFiscalReceiptCurrEx(X) TILLCORE_FN_PrintCommentLine(X) TILLCORE_FN_PrintCopyOfLastReceipt(X) \
  TILLCORE_FN_BeginNonFiscalReceipt(X) TILLCORE_FN_EndNonFiscalReceipt(X) TILLCORE_FN_PrintNonFiscalLine(X) \
  TILLCORE_FN_PrintTareItem(X) TILLCORE_FN_PrintTareItemVoid(X) TILLCORE_FN_PrintDepositReceive(X) \
  TILLCORE_FN_PrintDepositRefund(X) TILLCORE_FN_PrintHeader(X) \
  TILLCORE_FN_MoneyInCurr(X) TILLCORE_FN_MoneyOutCurr(X) TILLCORE_FN_CustomerDisplay(X) TILLCORE_FN_PrintErrorMessage(X) \
  TILLCORE_FN_OpenCashDrawer(X) TILLCORE_FN_SetClerk(X) TILLCORE_FN_SetDispParam(X) TILLCORE_FN_SetDispTime(X) \
  TILLCORE_FN_PrintBarCodeTG2480(X) \
  TILLCORE_FN_SetLineFR(X) TILLCORE_FN_SetEnableFR(X) TILLCORE_FN_SetVoidName(X) TILLCORE_FN_SetPrintVal(X) \
  TILLCORE_FN_SetConvertType(X) \
  TILLCORE_FN_PrintVatTable(X) TILLCORE_FN_PrintCurrencyTable(X) TILLCORE_FN_PrintCreditTable(X) TILLCORE_FN_PrintXReport(X) \
  TILLCORE_FN_PrintMiniXReport(X) TILLCORE_FN_PrintZReport(X) TILLCORE_FN_PrintSumPeriodicReport(X) \
  TILLCORE_FN_PrintPeriodicReport(X) TILLCORE_FN_PrintSumPeriodicReportByNumber(X) TILLCORE_FN_PrintPeriodicReportByNumber(X) \
  TILLCORE_FN_SetFuel(X) TILLCORE_FN_SetFuelPrice(X) TILLCORE_FN_SetFuelTank(X) TILLCORE_FN_SetFuelPump(X) \
  TILLCORE_FN_PrRecItemFuel(X) TILLCORE_FN_PrRecItemFuelVoid(X) TILLCORE_FN_PrRecItemFuelAutomat(X) \
  TILLCORE_FN_PrRecItemFuelAutomatEx(X) TILLCORE_FN_DiscountAdditionForFuelItem(X) \
  TILLCORE_FN_AddFuel(X) TILLCORE_FN_FuelOverfilling(X) TILLCORE_FN_WriteData(X) TILLCORE_FN_FuelPrintTankReport(X) \
  TILLCORE_FN_PrintTankSumPeriodicReport(X) TILLCORE_FN_PrintTankPeriodicReport(X) \
  TILLCORE_FN_PrintTankSumPeriodicReportByNumber(X) TILLCORE_FN_PrintTankPeriodicReportByNumber(X) \
  TILLCORE_FN_Fiscalization(X) TILLCORE_FN_GetBadBlocks(X) TILLCORE_FN_SetShassi(X) TILLCORE_FN_SetId(X) \
  TILLCORE_FN_LoadJournalCrc(X)

/* clang-format on */

#ifdef __cplusplus
}
#endif

#endif /* TILLCORE_H */
