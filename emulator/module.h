// module.h - the state a fiscal module keeps, and the result codes it answers with.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tillcore.h"

namespace tc {

// The result codes as the emulator's code spells them: short names for the codes that
// device/tillcore.h names and explains (its enum tillcore_result is the one list).
enum Rc : int {
    OK = TILLCORE_OK,
    E_NULL = TILLCORE_NULL_POINTER,
    E_RANGE = TILLCORE_OUT_OF_RANGE,
    E_VALUE = TILLCORE_BAD_VALUE,
    E_TEXT = TILLCORE_BAD_TEXT,
    E_DATE = TILLCORE_BAD_DATE,
    E_CODE = TILLCORE_UNKNOWN_INFO_CODE,
    E_NO_RECEIPT = TILLCORE_NO_RECEIPT_OPEN,
    E_DOC_OPEN = TILLCORE_DOCUMENT_OPEN,
    E_NO_NONFISCAL = TILLCORE_NO_NONFISCAL_OPEN,
    E_NO_ITEM = TILLCORE_NOTHING_TO_ADJUST,
    E_ADJUSTED = TILLCORE_ALREADY_ADJUSTED,
    E_SHORT = TILLCORE_PAYMENT_SHORT,
    E_BALANCE = TILLCORE_PAYMENT_MISMATCH,
    E_DRAWER = TILLCORE_DRAWER_SHORT,
    E_RETURN_OFF = TILLCORE_RETURNS_NOT_ALLOWED,
    E_UNIT = TILLCORE_WRONG_UNIT_NUMBER,
    E_FISCAL = TILLCORE_FISCALIZED,
    E_END = TILLCORE_END_OF_JOURNAL,
    E_DATE_ORDER = TILLCORE_DATE_ORDER,
    E_SHIFT = TILLCORE_SHIFT_HAS_RECEIPTS,
    E_NO_RECORDS = TILLCORE_NO_RECORDS,
    E_NO_LAST = TILLCORE_NO_LAST_RECEIPT,
    E_OVERFLOW = TILLCORE_LIMIT_REACHED,
    E_PRINTER = TILLCORE_NO_BARCODE_PRINTER,
    E_BARCODE = TILLCORE_BAD_BARCODE,
    E_CURRENCY = TILLCORE_NO_CURRENCY,
    E_NOZZLE = TILLCORE_NOZZLE_NOT_CONNECTED,
    E_CAPACITY = TILLCORE_TANK_FULL,
    E_NO_MATCH = TILLCORE_NO_MATCHING_ITEM,
    E_IN_USE = TILLCORE_FUEL_IN_USE,
    E_FUEL_ABSENT = TILLCORE_FUEL_ABSENT,
    E_ROOM = TILLCORE_ROOM_TOO_SMALL,
    E_DB_OPEN = TILLCORE_MEMORY_CANNOT_OPEN,
    E_DB_DAMAGED = TILLCORE_MEMORY_DAMAGED,
    E_DB_WRITE = TILLCORE_MEMORY_WRITE_FAILED,
    E_INTERNAL = TILLCORE_INTERNAL_ERROR,
    E_DB_READ_ONLY = TILLCORE_MEMORY_READ_ONLY,
    E_NO_ANSWER = TILLCORE_NO_ANSWER,
};

constexpr int kDepartments = TILLCORE_DEPARTMENTS, kCredits = TILLCORE_CREDITS, kTaxes = TILLCORE_TAXES,
              kCurrencies = TILLCORE_CURRENCIES;
constexpr int kFuels = TILLCORE_FUELS, kTanks = TILLCORE_TANKS, kPumps = TILLCORE_PUMPS,
              kNozzles = TILLCORE_NOZZLES, kBlocks = TILLCORE_DATA_BLOCKS;

// Limits that keep every answer inside the binding's buffers.
constexpr size_t kHeaderLineMax = 38; // 6 x (attr, FS, line, FS) stays below 256
constexpr size_t kNameMax = 24;       // department, credit, clerk, currency names
constexpr size_t kFuelNameMax = 16, kUnitMax = 8, kNumberMax = 20;
constexpr size_t kItemNameMax = 56, kLineMax = 120, kDisplayMax = 20;
constexpr size_t kBarcodeMax = 24, kCustomerTextMax = 40, kRateTextMax = 12; // bar code, fuel texts, rate

// Money is held in cents, quantities in thousandths, rates in millionths, tax in hundredths.
constexpr int64_t kMoneyMax = 99999999999;       // 999,999,999.99
constexpr int64_t kQtyMax = 99999999;            // 99,999.999 per item
constexpr int64_t kTotalizerWrap = 100000000000; // pump totalizers roll over like a counter

struct Line {
    int attr = 0x41;
    std::string text;
};

struct Currency {
    std::string name;
    int64_t rateMicro = 0; // value of one unit in currency 1, in millionths
};

struct Department {
    std::string name;
    int64_t turnover = 0;
};

struct Credit {
    std::string name, ext;
    int print = 1;
    int64_t turnover = 0;
};

struct PrintRow { // a currency in which totals are also printed, for a period
    int print = 0;
    std::string rate, from, till;
};

struct Fuel { // absent while its name is empty
    std::string name, unit;
    int tax = 0, decimals = 2;
    int64_t price = 0;
};

struct Tank { // unused while its name is empty; figures in thousandths
    std::string name;
    int fuel = 0;
    int64_t min = 0, max = 0;
    int64_t start = 0, replenish = 0, underflow = 0, overflow = 0;
    std::array<int64_t, 1 + kCredits> soldQty{}, soldSum{}; // [0] cash, [1..8] credits
    int64_t stock() const;
};

struct Pump {
    int dec = 2;
    std::array<int, kNozzles> nozzle{}; // tank number, -1 none
    std::array<int64_t, kNozzles> totalQty{}, totalSum{};
    Pump() { nozzle.fill(-1); }
};

enum ItemKind { I_SALE = 0, I_RETURN = 1, I_FUEL = 2, I_FUEL_VOID = 3 };

struct Item {
    int kind = I_SALE;
    std::string name, unit;
    int64_t qty = 0, price = 0, amount = 0, adj = 0; // amount before adjustment, signed
    int tax = 0, dept = -1, pump = -1, nozzle = -1, tank = -1;
    int adjusted = 0;
};

// The open receipt's items. Only the last one changes in place (it takes the item's
// adjustment), so the sum of those before it is kept as items are added: the receipt total
// costs the same at the 5,000th item as at the first.
class Items {
public:
    size_t size() const { return v_.size(); }
    bool empty() const { return v_.empty(); }
    std::vector<Item>::const_iterator begin() const { return v_.begin(); }
    std::vector<Item>::const_iterator end() const { return v_.end(); }
    const Item& operator[](size_t i) const { return v_[i]; }
    Item& back() { return v_.back(); }
    const Item& back() const { return v_.back(); }
    void push_back(Item it) {
        if (!v_.empty())
            before_ += v_.back().amount + v_.back().adj;
        v_.push_back(std::move(it));
    }
    void clear() {
        v_.clear();
        before_ = 0;
    }
    void resize(size_t n) {
        v_.resize(n);
        before_ = 0;
        for (size_t i = 0; i + 1 < v_.size(); ++i)
            before_ += v_[i].amount + v_[i].adj;
    }
    int64_t sum() const { return v_.empty() ? 0 : before_ + v_.back().amount + v_.back().adj; } // adjusted

private:
    std::vector<Item> v_;
    int64_t before_ = 0; // amounts with adjustments of all items but the last
};

enum DocKind { D_NONE = 0, D_FISCAL = 1, D_NONFISCAL = 2 };

// The open document as the module's state names it.
inline const char* docName(int doc) {
    return doc == D_FISCAL ? "FISCAL RECEIPT" : doc == D_NONFISCAL ? "NONFISCAL DOCUMENT" : "READY";
}

// Shift totals that the Z report books and clears.
enum Tot {
    T_RECEIPTS,
    T_RETURN_RECEIPTS,
    T_SALES,
    T_RETURNS,
    T_ITEM_VOIDS,
    T_DISCOUNTS,
    T_ADDITIONS,
    T_CHANGE,
    T_NONFISCAL,
    T_TARE_IN,
    T_TARE_OUT,
    T_DEPOSIT_IN,
    T_DEPOSIT_OUT,
    T_COPIES,
    T_COUNT
};
extern const char* const kTotNames[T_COUNT];

struct Module {
    // identity and service
    std::string unitNumber, version, chassis, id, fiscalDate; // fiscalDate empty: training
    std::string badBlocks;                                    // FS-terminated block numbers
    int64_t clockOffset = 0;                                  // seconds added to the host clock
    // receipt layout
    std::array<Line, 6> header;
    std::array<Line, 4> footer;
    std::array<Line, 2> footer2;
    int footerOn = 1, footer2On = 0;
    std::array<int64_t, kTaxes> tax{}; // hundredths of a percent
    std::array<Currency, kCurrencies> currency;
    std::array<Department, kDepartments> dept;
    std::array<Credit, kCredits> credit;
    std::string clerk;
    int clerkAttr = 0x41;
    // printer
    int printerType = 4, codePage = 1, imageOn = 0, imageNumber = 1, largeImage = 0;
    int compression = 15, impulse1 = 40, impulse2 = 40;
    std::array<int, 4> printerStatus{};
    int hwMask = 0;
    std::array<int, 3> statusBytes{};
    // options
    int frOn = 0, lineWidth = 40, convertIndirect = 1, voidName = 0, surchargeName = 10;
    std::array<PrintRow, 3> printRow;
    int goodsReturn = 0;
    std::string display1, display2;
    int dispCode = 0, dispType = 0, drawerOpenings = 0;
    int drawerOpen = 0; // opened by OpenCashDrawer, closed from outside (the drawer pushed shut)
    // money and counters
    std::array<int64_t, kCurrencies> drawer{};
    int64_t nextReceipt = 1, dayTurnover = 0, nextDayReceipt = 1, zCount = 0, grandTotal = 0;
    int64_t nonfiscalEnded = 0; // non-fiscal documents ended since the module was made (Z keeps it)
    std::array<int64_t, T_COUNT> tot{};
    std::array<int64_t, kTaxes> taxTurnover{};
    std::array<int64_t, kCurrencies> cashTaken{}; // cash received per currency this shift
    std::array<int64_t, kCurrencies> moneyIn{}, moneyOut{};
    // fuel station
    std::array<Fuel, kFuels> fuel;
    std::array<Tank, kTanks> tank;
    std::array<Pump, kPumps> pump;
    std::array<std::string, kBlocks> block; // 32 raw bytes each
    // open document
    int doc = D_NONE;
    Items items;
    int64_t receiptAdj = 0;
    int receiptAdjusted = 0;
    std::string docText, lastReceipt; // the open receipt's paper, the last receipt's paper
    // journal bookkeeping, kept by the store: the journal's length and CRC-32, and where the
    // open receipt's paper (docText) begins in it (-1 when there is none)
    int64_t docStart = -1;
    int64_t journalLen = 0;
    uint32_t journalCrc = 0;

    bool fiscal() const { return !fiscalDate.empty(); }
    int64_t receiptTotal() const;
};

Module freshModule();

// The module memory keeps the state in sections, one row each, so that an operation writes
// only the sections it changed. An operation names the sections it may change when it runs.
enum Section : unsigned {
    S_PRINTS = 0,           // nothing but the printout, which goes to the journal
    S_IDENTITY = 1u << 0,   // unit, version, service numbers, fiscalization, clock
    S_LAYOUT = 1u << 1,     // header, footers, tax rates, currencies, names, receipt options
    S_DEVICE = 1u << 2,     // printer, status bytes, customer display, the drawer
    S_SHIFT = 1u << 3,      // money and counters: what receipts, cash movements and Z change
    S_FUEL = 1u << 4,       // the fuel table
    S_TANKS = 1u << 5,      // tanks and pumps, with their figures and totalizers
    S_BLOCKS = 1u << 6,     // data blocks
    S_DOC = 1u << 7,        // the open document and its receipt adjustment
    S_LAST = 1u << 8,       // the paper of the last receipt (for its copy)
    S_ITEMS = 1u << 9,      // the open receipt's items: rows of their own, appended one by one
    S_READ_ONLY = 1u << 31, // answers only: no write lock, nothing written
};
constexpr int kSections = 9; // the sections kept as one row each (all but the items)

const char* sectionName(int section); // section: bit number, 0 .. kSections - 1
std::string encodeSection(int section, const Module& m);
bool decodeSection(int section, const std::string& blob, Module& m); // false: unreadable
// Format 1 of the module memory kept one row per field: reads all of them.
bool readFormat1(const std::map<std::string, std::string>& rows, Module& m);
// Values used as indexes or sizes are within their ranges (else the memory was tampered with).
bool sane(const Module& m);

std::string encodeItem(const Item& item);
std::string encodeItems(const Items& items);
bool decodeItems(const std::string& text, Items& items);

} // namespace tc
